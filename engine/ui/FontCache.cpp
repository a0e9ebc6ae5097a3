/*
 * Opens fonts on first request and keeps the result, found or missing, for the life of the cache.
 * Find is the route from an engine: For picks the cache, the Resources service gives the content
 * folder, and Get does the lookup. The returned pointers belong to the cache and stay valid until
 * it is destroyed.
 */
#include "engine/ui/FontCache.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine {

FontCache::FontCache() {
    if (FT_Init_FreeType(&library) != 0) {
        // Font::Open returns null for a null library, so each Get then reports its font as
        // missing.
        library = nullptr;
        Log::Error("Font", "FreeType did not start; text will measure as empty");
    }
}

FontCache::~FontCache() {
    fonts.clear(); // faces go before the library that made them
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
}

Font* FontCache::Get(std::string_view name, const std::filesystem::path& contentDir) {
    std::string key = contentDir.string();
    // The folder is part of the key, so the same name under two content folders makes two entries.
    key += '\n';
    key += name;
    if (auto found = fonts.find(key); found != fonts.end()) {
        return found->second.get();
    }
    std::unique_ptr<Font> font;
    // A plain file name only: a font name never reaches outside the font folders.
    const bool plainName = !name.empty() && name.find('/') == std::string_view::npos &&
                           name.find('\\') == std::string_view::npos && name != "." && name != "..";
    if (plainName) {
        const std::string file = std::string(name) + ".ttf";
        if (!contentDir.empty()) {
            font = Font::Open(library, contentDir / "fonts" / file, std::string(name));
        }
        if (!font) {
            font = Font::Open(library, systemFontDir / file, std::string(name));
        }
    }
    if (!font) {
        Log::Error("Font",
                   "font '" + std::string(name) + "' not found; its text measures as empty");
    }
    // A null font is stored as well. Changing systemFontDir later therefore does not affect names
    // already looked up.
    return fonts.emplace(std::move(key), std::move(font)).first->second.get();
}

FontCache& FontCache::For(const Engine& engine) {
    FontCache* provided = engine.Services().Find<FontCache>();
    return provided != nullptr ? *provided : Shared();
}

Font* FontCache::Find(const Engine& engine, std::string_view name) {
    const Resources* resources = engine.Services().Find<Resources>();
    return For(engine).Get(name, resources != nullptr ? resources->ContentDir()
                                                      : std::filesystem::path{});
}

FontCache& FontCache::Shared() {
    static FontCache shared;
    return shared;
}

} // namespace engine
