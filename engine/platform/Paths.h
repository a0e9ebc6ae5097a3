#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct PathOptions {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> cacheDir;
    std::string appName = "glyphgarden";
};

// The app's private folders: data (saves and preferences) and cache (things that can be rebuilt).
class Paths {
public:
    // Explicit folders win; otherwise $XDG_DATA_HOME/<app> (default ~/.local/share/<app>) and
    // $XDG_CACHE_HOME/<app> (default ~/.cache/<app>). Both are created; nullopt with the reason
    // when either can't be.
    static std::optional<Paths> Resolve(const PathOptions& options, std::string* error = nullptr);

    const std::filesystem::path& DataDir() const { return dataDir; }
    const std::filesystem::path& CacheDir() const { return cacheDir; }

private:
    Paths(std::filesystem::path dataDir, std::filesystem::path cacheDir)
        : dataDir(std::move(dataDir)), cacheDir(std::move(cacheDir)) {}

    std::filesystem::path dataDir;
    std::filesystem::path cacheDir;
};

} // namespace engine
