#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

// Text lines rendered with SDL_ttf into textures of one renderer, one per font, size, colour and
// string (software renderers blend plain textures far faster than colour-modulated ones), kept
// while they are drawn and dropped after a while unused. Sizes go in quarter pixels, with the
// advances unhinted so a line's width matches the engine's FreeType layout.
class TextCache {
public:
    static constexpr std::int64_t IdleFrames = 300;
    static constexpr std::size_t BudgetBytes = std::size_t{16} << 20;

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        float ascent = 0; // baseline below the texture's top, pixels
        float pixelSize = 0;
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for an empty line, a font that does not open or a size below a pixel (logged once).
    // The colour is 0xRRGGBB.
    const Line* Get(const std::filesystem::path& fontFile, float pixelSize, std::string_view text,
                    std::uint32_t rgb = 0xFFFFFF);
    // The size Get really renders at for a wanted size.
    static float RoundedSize(float pixelSize) {
        return static_cast<float>(QuarterPixels(pixelSize)) / 4;
    }

    void EndFrame();
    std::size_t Count() const { return lines.size(); }
    std::size_t Bytes() const { return bytes; }

private:
    struct Face {
        _TTF_Font* font = nullptr;
        int quarterPixels = 0; // the size it is set to
    };
    struct Entry {
        Line line;
        std::size_t bytes = 0;
        std::int64_t lastUsed = 0;
    };
    static int QuarterPixels(float pixelSize);
    _TTF_Font* FontAt(const std::filesystem::path& file, int quarterPixels);
    void Drop(std::unordered_map<std::string, Entry>::iterator at);

    SDL_Renderer* renderer;
    bool ttfReady = false;
    std::unordered_map<std::string, Face> faces;
    std::unordered_set<std::string> failedFonts;
    std::unordered_map<std::string, Entry> lines;
    std::size_t bytes = 0;
    std::int64_t frame = 0;
};

} // namespace engine
