#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// Rectangle fills written straight into a 32-bit surface: SDL's own software blend fill works a
// channel at a time and is several times slower, which shows on full-screen dims, and its opaque
// fill streams past the cache, which costs microseconds on every small rect.
class SoftwareBlend {
public:
    // Blends the colour over `area` (clipped to the surface) the way SDL_BLENDMODE_BLEND does
    // (a = 255 simply fills).
    // False, having drawn nothing, when the surface is not ARGB8888, RGB888 or XRGB8888.
    static bool FillRect(SDL_Surface* surface, const SDL_Rect& area, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b, std::uint8_t a);
};

} // namespace engine
