/*
 * Renders lines of text into SDL textures and keeps them for reuse. Get looks a line up by font
 * file, size, colour and text; on a miss it takes the font from FontAt, renders the line and
 * stores the texture. Each hit stamps the entry with the current frame, and EndFrame uses these
 * stamps and the byte total to drop lines, so it should run once per frame after drawing.
 */
#include "engine/render/TextCache.h"

#include "engine/core/Log.h"
#include "engine/render/LeastRecentlyUsed.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view Tag = "Render";
// Fonts are opened at 18 dpi, so a point is a quarter pixel.
constexpr unsigned QuarterDpi = 18;
// Caps text at 1024 pixels.
constexpr int MaxQuarterPixels = 4 * 1024;

} // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer(renderer) {
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) {
        Log::Error(Tag, std::string("SDL_ttf does not start: ") + TTF_GetError());
    }
}

TextCache::~TextCache() {
    // Textures and fonts go first: fonts have to be closed before TTF_Quit, and the renderer must
    // still exist here.
    for (auto& [key, entry] : lines) {
        SDL_DestroyTexture(entry.line.texture);
    }
    for (auto& [file, face] : faces) {
        TTF_CloseFont(face.font);
    }
    if (ttfReady) {
        TTF_Quit();
    }
}

// Rounds to the nearest quarter pixel, so 13.1 becomes 52, which is 13 pixels, and close sizes
// share a texture. Zero, negative and NaN sizes give 0.
int TextCache::QuarterPixels(float pixelSize) {
    if (!(pixelSize > 0)) {
        return 0;
    }
    return static_cast<int>(std::min<long>(std::lround(pixelSize * 4), MaxQuarterPixels));
}

// Keeps one open font per file and resizes it on demand, so the returned font has the requested
// size only until the next call for that file. A file that failed to open is remembered and not
// tried again.
_TTF_Font* TextCache::FontAt(const std::filesystem::path& file, int quarterPixels) {
    const std::string key = file.string();
    auto found = faces.find(key);
    if (found == faces.end()) {
        if (failedFonts.contains(key)) {
            return nullptr;
        }
        TTF_Font* font = TTF_OpenFontDPI(key.c_str(), quarterPixels, QuarterDpi, QuarterDpi);
        if (font == nullptr) {
            Log::Error(Tag, "cannot open the font " + key + ": " + TTF_GetError());
            failedFonts.insert(key);
            return nullptr;
        }
        // Light hinting with unrounded advances keeps the pen where the engine's layout puts it.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
        TTF_SetFontKerning(font, 1);
        found = faces.emplace(key, Face{font, quarterPixels}).first;
    }
    Face& face = found->second;
    if (face.quarterPixels != quarterPixels) {
        if (TTF_SetFontSizeDPI(face.font, quarterPixels, QuarterDpi, QuarterDpi) != 0) {
            return nullptr;
        }
        face.quarterPixels = quarterPixels;
    }
    return face.font;
}

// The returned line belongs to the cache and stays valid until EndFrame drops it; adding other
// lines does not move it, as unordered_map keeps its elements in place. Null means there is
// nothing to draw or something failed.
const TextCache::Line* TextCache::Get(const std::filesystem::path& fontFile, float pixelSize,
                                      std::string_view text, std::uint32_t rgb) {
    const int quarter = QuarterPixels(pixelSize);
    if (!ttfReady || text.empty() || quarter < 4) {
        return nullptr;
    }
    std::string key = fontFile.string();
    key += '\n';
    key += std::to_string(quarter);
    key += '\n';
    // The top byte is masked off because rendering ignores it too; otherwise equal colours could
    // get separate textures.
    key += std::to_string(rgb & 0xFFFFFF);
    key += '\n';
    key += text;
    if (auto found = lines.find(key); found != lines.end()) {
        found->second.lastUsed = frame;
        return &found->second.line;
    }
    TTF_Font* font = FontAt(fontFile, quarter);
    if (font == nullptr) {
        return nullptr;
    }
    const std::string line(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(),
                                                  SDL_Color{static_cast<Uint8>(rgb >> 16),
                                                            static_cast<Uint8>(rgb >> 8),
                                                            static_cast<Uint8>(rgb), 255});
    if (surface == nullptr) {
        return nullptr; // e.g. a line of spaces only: nothing to draw
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    Entry entry;
    // The ascent is stored now because the shared font may have another size later.
    entry.line = {texture, surface->w, surface->h, static_cast<float>(TTF_FontAscent(font)),
                  static_cast<float>(quarter) / 4};
    entry.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    entry.lastUsed = frame;
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        Log::Error(Tag, std::string("cannot make a text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    bytes += entry.bytes;
    return &lines.insert_or_assign(std::move(key), entry).first->second.line;
}

void TextCache::Drop(std::unordered_map<std::string, Entry>::iterator at) {
    bytes -= at->second.bytes;
    SDL_DestroyTexture(at->second.line.texture);
    lines.erase(at);
}

void TextCache::EndFrame() {
    // The idle sweep walks all lines, so it runs only every 60th frame; the budget is checked
    // every frame.
    if (frame % 60 == 0) {
        for (auto at = lines.begin(); at != lines.end();) {
            // Taken before Drop, which erases the entry and invalidates its iterator.
            auto next = std::next(at);
            if (frame - at->second.lastUsed > IdleFrames) {
                Drop(at);
            }
            at = next;
        }
    }
    DropLeastRecentlyUsed(lines, frame, bytes, BudgetBytes, [this](auto at) { Drop(at); });
    ++frame;
}

} // namespace engine
