/*
 * Pairs an SDL surface in memory with a software renderer that draws into it. Create makes both or
 * neither, the object then owns them, and PixelAt, Pixels and SavePng read the surface directly.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <system_error>

namespace engine {

namespace {

// Callers may pass null when they do not want the reason.
void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

} // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height,
                                                         std::string* error) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        SetError(error, "bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    // In this format each pixel is one 32-bit value laid out as 0xAARRGGBB, which lets PixelAt
    // return it unchanged.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        SetError(error, std::string("cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SetError(error, std::string("cannot make a software renderer: ") + SDL_GetError());
        // The renderer does not own the surface, so it is freed here by hand.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(surface, renderer));
}

OffscreenTarget::OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer)
    : surface(surface), renderer(renderer), width(surface->w), height(surface->h) {}

OffscreenTarget::~OffscreenTarget() {
    // The renderer goes first because it still refers to the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

std::uint32_t OffscreenTarget::PixelAt(int x, int y) const {
    // Outside the picture the result is 0, the same value as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    // The pitch is a row's length in bytes and may include padding, so the row is found with a
    // byte pointer before the cast to pixels.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

SpriteBitmap OffscreenTarget::Pixels() const {
    SpriteBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)] = PixelAt(x, y);
        }
    }
    return bitmap;
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file, std::string* error) const {
    std::error_code ignored;
    if (file.has_parent_path()) {
        // A failure here is not reported by itself; writing the file then fails and supplies the
        // reason.
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // The picture is opaque: the bars and the backgrounds cover every pixel.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (opaque == nullptr) {
        SetError(error, std::string("cannot convert the frame: ") + SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(opaque, file.c_str()) == 0;
    if (!saved) {
        SetError(error, "cannot write " + file.string() + ": " + IMG_GetError());
    }
    SDL_FreeSurface(opaque);
    return saved;
}

} // namespace engine
