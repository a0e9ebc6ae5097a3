/*
 * Holds a picture as one block of packed pixels, with access to single pixels and its memory use.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// An image in memory: 0xAARRGGBB pixels with straight alpha, rows top to bottom.
struct SpriteBitmap {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    SpriteBitmap() = default;
    // A side of zero or less leaves no pixels, though width and height keep the values passed.
    SpriteBitmap(int width, int height)
        : width(width), height(height),
          pixels(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0), 0) {}

    bool Empty() const { return pixels.empty(); }
    // Coordinates are not checked. At width 5, (2, 1) reads index 7.
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    std::uint8_t AlphaAt(int x, int y) const { return static_cast<std::uint8_t>(At(x, y) >> 24); }
    std::size_t Bytes() const { return pixels.size() * sizeof(std::uint32_t); }
};

} // namespace engine
