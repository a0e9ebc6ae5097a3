/*
 * Turns sprite names and picture files into tinted SDL textures and keeps them between frames. A
 * request builds a key, finds or makes the untinted bitmap in `sources`, then finds or makes the
 * texture for that key and tint in `textures`, so several tints share one bitmap. Both are stamped
 * with `frame`, which EndFrame advances and Evict measures age against. `bytes` counts bitmaps and
 * textures together, so it has to change with every insertion and removal. EndFrame may destroy
 * textures handed out earlier.
 */
#include "engine/render/SpriteCache.h"

#include "engine/core/Log.h"
#include "engine/render/LeastRecentlyUsed.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view Tag = "Render";

// The tint is multiplied into the pixels before the upload, so each tint needs its own texture.
// The caller owns the result, which is null on failure.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const SpriteBitmap& bitmap,
                         SpriteCache::Tint tint) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height);
    if (texture == nullptr) {
        Log::Error(Tag, std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    const int pitch = bitmap.width * static_cast<int>(sizeof(std::uint32_t));
    if (tint == SpriteCache::Tint{}) {
        SDL_UpdateTexture(texture, nullptr, bitmap.pixels.data(), pitch);
    } else {
        std::vector<std::uint32_t> tinted(bitmap.pixels.size());
        // Adding 127 rounds to the nearest value: 101 times 128 is 12928, and 13055 / 255 gives
        // 51.
        const auto times = [](std::uint32_t channel, std::uint32_t by) {
            return (channel * by + 127) / 255;
        };
        for (std::size_t i = 0; i < tinted.size(); ++i) {
            const std::uint32_t p = bitmap.pixels[i];
            tinted[i] = times(p >> 24, tint.a) << 24 | times(p >> 16 & 0xFF, tint.r) << 16 |
                        times(p >> 8 & 0xFF, tint.g) << 8 | times(p & 0xFF, tint.b);
        }
        SDL_UpdateTexture(texture, nullptr, tinted.data(), pitch);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The tint goes at the end, so the kind prefix that Evict tests stays in front. Ten characters
// hold the '#', eight hex digits and the terminator.
std::string TintKey(const std::string& key, SpriteCache::Tint tint) {
    char hex[10];
    SDL_snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", tint.r, tint.g, tint.b, tint.a);
    return key + hex;
}

} // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer(renderer) {}

SpriteCache::~SpriteCache() {
    // The renderer must still exist here, as destroying an SDL renderer frees its textures too.
    for (auto& [key, entry] : textures) {
        SDL_DestroyTexture(entry.texture.texture);
    }
}

// Rounds up in steps that grow with the size, so a sprite changing size reuses bitmaps: 65 becomes
// 72 and 257 becomes 272. Zero or less is taken as 1 and becomes 2.
int SpriteCache::QuantizeSize(int pixels) {
    pixels = std::max(1, pixels);
    const int step = pixels <= 64 ? 2 : pixels <= 256 ? 8 : 16;
    return (pixels + step - 1) / step * step;
}

// Runs `make` only for a key that is neither stored nor known to have failed. A failed key is
// remembered, so a bad name or file is not tried again every frame.
template <class Make>
const SpriteCache::Source* SpriteCache::SourceFor(const std::string& key, Make make) {
    if (auto found = sources.find(key); found != sources.end()) {
        found->second.lastUsed = frame;
        return &found->second;
    }
    if (failed.contains(key)) {
        return nullptr;
    }
    std::optional<Source> made = make();
    if (!made) {
        failed.insert(key);
        return nullptr;
    }
    made->lastUsed = frame;
    // Counted before the move below, which takes the pixels out of `made`.
    bytes += made->bitmap.Bytes();
    return &sources.insert_or_assign(key, std::move(*made)).first->second;
}

const SpriteCache::Texture* SpriteCache::Tinted(const std::string& key, const Source& source,
                                                Tint tint) {
    std::string tintedKey = TintKey(key, tint);
    if (auto found = textures.find(tintedKey); found != textures.end()) {
        found->second.lastUsed = frame;
        // The texture does not own this bitmap; the pointer follows the source the caller has just
        // looked up.
        found->second.texture.bitmap = &source.bitmap;
        return &found->second.texture;
    }
    SDL_Texture* texture = MakeTexture(renderer, source.bitmap, tint);
    // Unlike a failed source, this is not remembered, so the next request tries again.
    if (texture == nullptr) {
        return nullptr;
    }
    Entry entry;
    entry.texture = {texture,       source.bitmap.width, source.bitmap.height,
                     source.corner, source.layout,       &source.bitmap};
    entry.bytes = source.bitmap.Bytes();
    entry.lastUsed = frame;
    bytes += entry.bytes;
    return &textures.insert_or_assign(std::move(tintedKey), entry).first->second.texture;
}

const SpriteCache::Texture* SpriteCache::NineSlice(std::string_view name, float scale, Tint tint) {
    // Scales that round to the same thousandth share a bitmap.
    const long milli = std::lround(scale * 1000);
    // The first character keeps nine-slices, exact sizes, rounded sizes and pictures apart in the
    // shared maps.
    const std::string key = "9|" + std::string(name) + "|" + std::to_string(milli);
    const Source* source = SourceFor(key, [&]() -> std::optional<Source> {
        const auto layout = SpriteGenerator::LayoutOf(name);
        auto bitmap = SpriteGenerator::GenerateNineSlice(name, static_cast<float>(milli) / 1000);
        if (!layout || !bitmap) {
            return std::nullopt;
        }
        // Treats the bitmap as two equal corners around a one-pixel middle: a width of 41 gives
        // corners of 20.
        const int corner = (bitmap->width - 1) / 2;
        return Source{std::move(*bitmap), *layout, corner, 0};
    });
    return source != nullptr ? Tinted(key, *source, tint) : nullptr;
}

// Uses the exact size when that is cheap or has proved steady, and otherwise a rounded one, so
// that a sprite being resized does not need a new bitmap for every pixel of change.
const SpriteCache::Texture* SpriteCache::Stretch(std::string_view name, int width, int height,
                                                 Tint tint) {
    width = std::clamp(width, 1, SpriteGenerator::MaxSide);
    height = std::clamp(height, 1, SpriteGenerator::MaxSide);
    const auto keyFor = [&](char kind, int w, int h) {
        return std::string(1, kind) + "|" + std::string(name) + "|" + std::to_string(w) + "x" +
               std::to_string(h);
    };
    // The inner lambda copies `w` and `h`, which end with this call, but refers to `name`, so it
    // must run before Stretch returns.
    const auto make = [&](int w, int h) {
        return [&name, w, h]() -> std::optional<Source> {
            const auto layout = SpriteGenerator::LayoutOf(name);
            auto bitmap = SpriteGenerator::GenerateStretch(name, w, h);
            if (!layout || !bitmap) {
                return std::nullopt;
            }
            return Source{std::move(*bitmap), *layout, 0, 0};
        };
    };
    const std::string exactKey = keyFor('e', width, height);
    // The first time a sprite is drawn at all it is made at its size: most never move.
    const bool firstSight = namesSeen.insert(std::string(name)).second;
    bool exact = exactSizes || firstSight || sources.contains(exactKey);
    if (!exact) {
        Streak& streak = streaks[exactKey];
        // Counts frames in a row, not requests. After a count of 1 in frame 10, requests in frames
        // 11, 11 and 12 give 2, 2 and 3; one in frame 14 starts again at 1.
        streak.frames = streak.lastFrame == frame - 1 ? streak.frames + 1
                        : streak.lastFrame == frame   ? streak.frames
                                                      : 1;
        streak.lastFrame = frame;
        exact = streak.frames >= SteadyFrames;
    }
    if (exact) {
        if (const Source* source = SourceFor(exactKey, make(width, height))) {
            return Tinted(exactKey, *source, tint);
        }
        return nullptr;
    }
    // Rounding up can pass the limit again, hence the second clamp. A request for 100 by 30 uses
    // 104 by 30 if the limit allows.
    const int w = std::min(QuantizeSize(width), SpriteGenerator::MaxSide);
    const int h = std::min(QuantizeSize(height), SpriteGenerator::MaxSide);
    const std::string key = keyFor('s', w, h);
    const Source* source = SourceFor(key, make(w, h));
    return source != nullptr ? Tinted(key, *source, tint) : nullptr;
}

const SpriteCache::Texture* SpriteCache::Picture(const std::filesystem::path& file, Tint tint) {
    const std::string key = "p|" + file.string();
    const Source* source = SourceFor(key, [&]() -> std::optional<Source> {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        SDL_Surface* surface = loaded != nullptr
                                   ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0)
                                   : nullptr;
        // SDL ignores a null surface here, so a failed load and a failed conversion share the
        // warning below.
        SDL_FreeSurface(loaded);
        if (surface == nullptr) {
            Log::Warning(Tag, "cannot load the picture " + file.string() + ": " + IMG_GetError());
            return std::nullopt;
        }
        Source made;
        made.bitmap = SpriteBitmap(surface->w, surface->h);
        // Copied row by row because the surface's rows may be padded, while the bitmap's are not.
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            std::copy(row, row + surface->w,
                      made.bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface->w);
        }
        SDL_FreeSurface(surface);
        made.layout.aspect = made.bitmap.height > 0 ? static_cast<float>(made.bitmap.width) /
                                                          static_cast<float>(made.bitmap.height)
                                                    : 1.0f;
        return made;
    });
    return source != nullptr ? Tinted(key, *source, tint) : nullptr;
}

void SpriteCache::Evict(bool overBudgetOnly) {
    const auto idle = [this](std::int64_t lastUsed) { return frame - lastUsed > IdleFrames; };
    // Sizes made for an animation (rounded, not exact) go soon after it ends.
    const auto idleEntry = [&](const std::string& key, std::int64_t lastUsed) {
        return key.starts_with("s|") ? frame - lastUsed > RoundedIdleFrames : idle(lastUsed);
    };
    // The idle sweep walks all three maps, so EndFrame asks for it only now and then.
    if (!overBudgetOnly) {
        for (auto at = textures.begin(); at != textures.end();) {
            if (idleEntry(at->first, at->second.lastUsed)) {
                bytes -= at->second.bytes;
                SDL_DestroyTexture(at->second.texture.texture);
                at = textures.erase(at);
            } else {
                ++at;
            }
        }
        std::erase_if(streaks, [&](const auto& entry) { return idle(entry.second.lastFrame); });
        // A request stamps the source before its texture, so a source is never older than its
        // textures. With the same limits for both, no remaining texture loses its bitmap here.
        for (auto at = sources.begin(); at != sources.end();) {
            if (idleEntry(at->first, at->second.lastUsed)) {
                bytes -= at->second.bitmap.Bytes();
                at = sources.erase(at);
            } else {
                ++at;
            }
        }
    }
    // Textures only: their bitmaps stay for a remake.
    DropLeastRecentlyUsed(textures, frame, bytes, BudgetBytes, [this](auto at) {
        // The size and the SDL texture are read from the entry, so both steps come before the
        // erase.
        bytes -= at->second.bytes;
        SDL_DestroyTexture(at->second.texture.texture);
        textures.erase(at);
    });
}

// Call once after a frame's requests. Frames divisible by 60 get the full sweep, the others only
// the budget check. Advancing `frame` last means that entries used in this frame have age zero
// during eviction.
void SpriteCache::EndFrame() {
    Evict(frame % 60 != 0);
    ++frame;
}

} // namespace engine
