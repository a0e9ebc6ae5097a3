#pragma once

#include "engine/render/SpriteBitmap.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// A software renderer drawing into a surface in memory: screenshots and tests, no display needed.
class OffscreenTarget {
public:
    // Null (with the reason) when the surface or the renderer cannot be made.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height,
                                                   std::string* error = nullptr);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SDL_Renderer* Renderer() const { return renderer; }
    SDL_Surface* Surface() const { return surface; }
    int Width() const { return width; }
    int Height() const { return height; }

    // The pixel at (x, y) as 0xAARRGGBB (what has been drawn so far).
    std::uint32_t PixelAt(int x, int y) const;
    SpriteBitmap Pixels() const;
    // Writes the surface as a PNG (parent folders are made); false with the reason on failure.
    bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    int width, height;
};

} // namespace engine
