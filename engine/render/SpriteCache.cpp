#include "engine/render/SpriteCache.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view Tag = "Render";

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const SpriteBitmap& bitmap) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height);
    if (texture == nullptr) {
        Log::Error(Tag, std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, bitmap.pixels.data(),
                      bitmap.width * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

} // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer(renderer) {}

SpriteCache::~SpriteCache() {
    for (auto& [key, entry] : entries) {
        SDL_DestroyTexture(entry.texture.texture);
    }
}

int SpriteCache::QuantizeSize(int pixels) {
    pixels = std::max(1, pixels);
    const int step = pixels <= 64 ? 2 : pixels <= 256 ? 8 : 16;
    return (pixels + step - 1) / step * step;
}

const SpriteCache::Texture* SpriteCache::Use(Entry& entry) {
    entry.lastUsed = frame;
    return &entry.texture;
}

const SpriteCache::Texture* SpriteCache::Add(std::string key, const SpriteBitmap& bitmap,
                                             const SpriteLayout& layout, int corner) {
    SDL_Texture* texture = MakeTexture(renderer, bitmap);
    if (texture == nullptr) {
        failed.insert(std::move(key));
        return nullptr;
    }
    Entry entry;
    entry.texture = {texture, bitmap.width, bitmap.height, corner, layout};
    entry.bytes = bitmap.Bytes();
    entry.lastUsed = frame;
    bytes += entry.bytes;
    auto [at, inserted] = entries.insert_or_assign(std::move(key), entry);
    return &at->second.texture;
}

const SpriteCache::Texture* SpriteCache::NineSlice(std::string_view name, float scale) {
    // Scales that round to the same thousandth share a texture.
    const long milli = std::lround(scale * 1000);
    std::string key = "9|" + std::string(name) + "|" + std::to_string(milli);
    if (auto found = entries.find(key); found != entries.end()) {
        return Use(found->second);
    }
    if (failed.contains(key)) {
        return nullptr;
    }
    const auto layout = SpriteGenerator::LayoutOf(name);
    const auto bitmap = SpriteGenerator::GenerateNineSlice(name, static_cast<float>(milli) / 1000);
    if (!layout || !bitmap) {
        failed.insert(std::move(key));
        return nullptr;
    }
    return Add(std::move(key), *bitmap, *layout, (bitmap->width - 1) / 2);
}

const SpriteCache::Texture* SpriteCache::Stretch(std::string_view name, int width, int height) {
    width = std::min(QuantizeSize(width), SpriteGenerator::MaxSide);
    height = std::min(QuantizeSize(height), SpriteGenerator::MaxSide);
    std::string key =
        "s|" + std::string(name) + "|" + std::to_string(width) + "x" + std::to_string(height);
    if (auto found = entries.find(key); found != entries.end()) {
        return Use(found->second);
    }
    if (failed.contains(key)) {
        return nullptr;
    }
    const auto layout = SpriteGenerator::LayoutOf(name);
    const auto bitmap = SpriteGenerator::GenerateStretch(name, width, height);
    if (!layout || !bitmap) {
        failed.insert(std::move(key));
        return nullptr;
    }
    return Add(std::move(key), *bitmap, *layout, 0);
}

const SpriteCache::Texture* SpriteCache::Picture(const std::filesystem::path& file) {
    std::string key = "p|" + file.string();
    if (auto found = entries.find(key); found != entries.end()) {
        return Use(found->second);
    }
    if (failed.contains(key)) {
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* surface =
        loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (surface == nullptr) {
        Log::Warning(Tag, "cannot load the picture " + file.string() + ": " + IMG_GetError());
        failed.insert(std::move(key));
        return nullptr;
    }
    SpriteBitmap bitmap(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        std::copy(row, row + surface->w,
                  bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface->w);
    }
    SDL_FreeSurface(surface);
    SpriteLayout layout;
    layout.aspect = bitmap.height > 0 ? static_cast<float>(bitmap.width) /
                                            static_cast<float>(bitmap.height)
                                      : 1.0f;
    return Add(std::move(key), bitmap, layout, 0);
}

void SpriteCache::Evict(bool overBudgetOnly) {
    if (!overBudgetOnly) {
        for (auto at = entries.begin(); at != entries.end();) {
            if (frame - at->second.lastUsed > IdleFrames) {
                bytes -= at->second.bytes;
                SDL_DestroyTexture(at->second.texture.texture);
                at = entries.erase(at);
            } else {
                ++at;
            }
        }
    }
    if (bytes <= BudgetBytes) {
        return;
    }
    // Oldest first, but never what this frame drew.
    std::vector<std::pair<std::int64_t, std::string>> byAge;
    for (const auto& [key, entry] : entries) {
        if (entry.lastUsed < frame) {
            byAge.emplace_back(entry.lastUsed, key);
        }
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [age, key] : byAge) {
        if (bytes <= BudgetBytes) {
            break;
        }
        auto at = entries.find(key);
        bytes -= at->second.bytes;
        SDL_DestroyTexture(at->second.texture.texture);
        entries.erase(at);
    }
}

void SpriteCache::EndFrame() {
    Evict(frame % 60 != 0);
    ++frame;
}

} // namespace engine
