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

// The textures of one SDL renderer: generated sprites and pictures loaded from files, made on
// first use and dropped when they have not been drawn for a while or the cache grows too big.
class SpriteCache {
public:
    static constexpr std::int64_t IdleFrames = 600; // ten seconds at 60 Hz
    static constexpr std::size_t BudgetBytes = std::size_t{24} << 20;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int corner = 0; // nine-slice corner block in pixels
        SpriteLayout layout;
    };

    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // A nine-slice sprite generated for `scale` pixels per reference unit.
    const Texture* NineSlice(std::string_view name, float scale);
    // A stretch sprite generated at about width × height pixels (sizes are rounded up a little so
    // an animated size does not make a texture every frame).
    const Texture* Stretch(std::string_view name, int width, int height);
    // A PNG or JPEG file; null (logged once) when it does not load.
    const Texture* Picture(const std::filesystem::path& file);

    // Call once per drawn frame: drops what has not been used lately.
    void EndFrame();
    std::size_t Count() const { return entries.size(); }
    std::size_t Bytes() const { return bytes; }

    // Sizes are rounded up to a step that grows with the size (at most about 3 %).
    static int QuantizeSize(int pixels);

private:
    struct Entry {
        Texture texture;
        std::size_t bytes = 0;
        std::int64_t lastUsed = 0;
    };
    const Texture* Use(Entry& entry);
    const Texture* Add(std::string key, const SpriteBitmap& bitmap, const SpriteLayout& layout,
                       int corner);
    void Evict(bool overBudgetOnly);

    SDL_Renderer* renderer;
    std::unordered_map<std::string, Entry> entries;
    std::unordered_set<std::string> failed;
    std::size_t bytes = 0;
    std::int64_t frame = 0;
};

} // namespace engine
