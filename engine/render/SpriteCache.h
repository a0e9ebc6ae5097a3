#pragma once

#include "engine/render/SpriteGenerator.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The sprite textures of one SDL renderer: generated sprites and pictures loaded from files,
// each kept as a bitmap and as textures already tinted with the colours they are drawn in
// (software renderers blend plain textures many times faster than colour-modulated ones).
// Everything is made on first use and dropped when unused for a while or over budget.
class SpriteCache {
public:
    static constexpr std::int64_t IdleFrames = 600; // ten seconds at 60 Hz
    static constexpr std::int64_t RoundedIdleFrames = 30;
    static constexpr std::size_t BudgetBytes = std::size_t{24} << 20;
    // A stretch sprite shown at one size for this many frames in a row is made at exactly that
    // size, so it is copied pixel for pixel (several times cheaper than a scaled copy).
    static constexpr int SteadyFrames = 3;

    // The colour a texture is made in, alpha included.
    struct Tint {
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
        constexpr bool operator==(const Tint&) const = default;
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int corner = 0; // nine-slice corner block in pixels
        SpriteLayout layout;
        // The untinted pixels (valid until the next EndFrame).
        const SpriteBitmap* bitmap = nullptr;
    };

    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // A nine-slice sprite generated for `scale` pixels per reference unit.
    const Texture* NineSlice(std::string_view name, float scale, Tint tint);
    // A stretch sprite for width × height pixels: made at exactly that size the first time the
    // sprite is asked for, and after it has been asked for at one size for SteadyFrames frames
    // (or always, with exact sizes on); otherwise at about that size, rounded up a little, so an
    // animated size does not make a texture every frame.
    const Texture* Stretch(std::string_view name, int width, int height, Tint tint);
    // For pictures drawn once (screenshots): every stretch sprite at its exact size at once.
    void SetExactSizes(bool exact) { exactSizes = exact; }
    // A PNG or JPEG file; null (logged once) when it does not load.
    const Texture* Picture(const std::filesystem::path& file, Tint tint);

    // Call once per drawn frame: drops what has not been used lately.
    void EndFrame();
    std::size_t Count() const { return textures.size(); }
    std::size_t Bytes() const { return bytes; }

    // Sizes are rounded up to a step that grows with the size (at most about 3 %).
    static int QuantizeSize(int pixels);

private:
    struct Source {
        SpriteBitmap bitmap;
        SpriteLayout layout;
        int corner = 0;
        std::int64_t lastUsed = 0;
    };
    struct Entry {
        Texture texture;
        std::size_t bytes = 0;
        std::int64_t lastUsed = 0;
    };
    template <class Make> const Source* SourceFor(const std::string& key, Make make);
    const Texture* Tinted(const std::string& key, const Source& source, Tint tint);
    void Evict(bool overBudgetOnly);

    SDL_Renderer* renderer;
    std::unordered_map<std::string, Source> sources;
    std::unordered_map<std::string, Entry> textures;
    std::unordered_set<std::string> failed;
    struct Streak {
        std::int64_t lastFrame = -1;
        int frames = 0;
    };
    std::unordered_map<std::string, Streak> streaks; // exact sizes asked for, frames in a row
    std::unordered_set<std::string> namesSeen;
    bool exactSizes = false;
    std::size_t bytes = 0; // sources and textures
    std::int64_t frame = 0;
};

} // namespace engine
