#pragma once

#include "engine/json/JSONNode.h"
#include "engine/platform/FileSystem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Read-only content shipped with the app in one folder. Resource paths are relative and may not
// leave that folder: absolute paths and ".." are refused.
class Resources {
public:
    Resources(FileSystem& fs, std::filesystem::path contentDir);

    // "Levels/Maze/level1" is the first of level1, level1.txt, level1.json, level1.csv that exists
    // in contentDir/Levels/Maze; nullopt (logged) when none does.
    std::optional<std::string> LoadText(std::string_view resourcePath) const;
    // Names of the text resources in `folder`, without extension, sorted and without repeats.
    std::vector<std::string> ListTexts(std::string_view folder) const;
    // contentDir/settings/<name>.json parsed; nullopt (logged) when missing or malformed.
    std::optional<JSONNode> LoadSettings(std::string_view name) const;

    const std::filesystem::path& ContentDir() const { return contentDir; }

private:
    std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                                 bool allowEmpty) const;

    FileSystem& fs;
    std::filesystem::path contentDir;
};

} // namespace engine
