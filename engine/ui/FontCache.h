#pragma once

#include "engine/ui/Font.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Engine;

// Open fonts by name, each opened once. A name is looked up as <content>/fonts/<name>.ttf, then
// in the installed fonts folder. A font that is in neither is logged once and then reads as
// missing (null) without further noise.
class FontCache {
public:
    static constexpr const char* DefaultSystemFontDir = "/usr/share/fonts/truetype/dejavu";

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when missing. An empty contentDir skips the content folder.
    Font* Get(std::string_view name, const std::filesystem::path& contentDir = {});
    // The cache for an engine: its FontCache service when one is provided, else the shared one.
    // The content folder comes from the engine's Resources service.
    static FontCache& For(const Engine& engine);
    static Font* Find(const Engine& engine, std::string_view name);
    // The cache used by engines that provide none (main thread only, like all UI).
    static FontCache& Shared();

    std::filesystem::path systemFontDir = DefaultSystemFontDir;

private:
    FT_LibraryRec_* library = nullptr;
    // Key: content folder and name; a null entry remembers a font that is missing.
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
};

} // namespace engine
