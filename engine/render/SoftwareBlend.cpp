/*
 * Writes a solid or translucent colour directly into the pixels of a 32-bit surface. The area is
 * clipped first; an opaque colour is then stored row by row, while a translucent one is blended,
 * four pixels at a time where SSE2 is compiled in and singly for the rest of the row. Both
 * blending paths share the same weights and rounding, so a pixel comes out the same whichever one
 * handles it.
 */
#include "engine/render/SoftwareBlend.h"

#include <SDL.h>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255, exact for x in 0..65025 + 255.
inline std::uint32_t Div255(std::uint32_t x) {
    // Gives the quotient without a division: 254 becomes 255 >> 8 = 0, and 255 becomes 256 >> 8 =
    // 1.
    return (x + 1 + (x >> 8)) >> 8;
}

} // namespace

bool SoftwareBlend::FillRect(SDL_Surface* surface, const SDL_Rect& area, std::uint8_t r,
                             std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (surface == nullptr) {
        return false;
    }
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) {
        return false; // SDL_PIXELFORMAT_XRGB8888 is RGB888
    }
    const int left = std::max(area.x, 0), top = std::max(area.y, 0);
    const int right = std::min(area.x + area.w, surface->w);
    const int bottom = std::min(area.y + area.h, surface->h);
    // Nothing visible to draw counts as success, and returning here avoids a needless lock.
    if (right <= left || bottom <= top || a == 0) {
        return true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    if (a == 255) {
        // Plain stores: SDL's own fill streams past the cache, which is slow for small rects.
        const std::uint32_t pixel =
            0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
        for (int y = top; y < bottom; ++y) {
            // The pitch is in bytes and may include padding after the row, so the offset is added
            // before the cast to pixels.
            auto* row = reinterpret_cast<std::uint32_t*>(
                static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
            std::fill(row + left, row + right, pixel);
        }
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        return true;
    }
    // The 128 in each weight makes the truncating division round. Source 200 at alpha 128 over 100
    // gives 100 * 127 + 25728 = 38428, hence 150.
    const std::uint32_t inverse = 255u - a;
    // Per channel: (destination * (255 - a) + source * a) / 255, rounded. Every 32-bit format it
    // takes keeps its bytes in A, R, G, B order from the top, so one set of weights serves.
    const std::uint32_t weighted[4] = {b * a + 128u, g * a + 128u, r * a + 128u, 255u * a + 128u};
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        int x = left;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi16(1);
        const __m128i keep = _mm_set1_epi16(static_cast<short>(inverse));
        // Lanes hold B, G, R, A of two pixels (little-endian byte order).
        const __m128i add =
            _mm_set_epi16(static_cast<short>(weighted[3]), static_cast<short>(weighted[2]),
                          static_cast<short>(weighted[1]), static_cast<short>(weighted[0]),
                          static_cast<short>(weighted[3]), static_cast<short>(weighted[2]),
                          static_cast<short>(weighted[1]), static_cast<short>(weighted[0]));
        // Each lane is an unsigned 16-bit number. The largest sum is 65025 + 128, and the division
        // adds at most 255 more, giving 65408, so nothing wraps.
        const auto blend = [&](__m128i wide) {
            wide = _mm_add_epi16(_mm_mullo_epi16(wide, keep), add);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(wide, one), _mm_srli_epi16(wide, 8)),
                                  8);
        };
        // The clipped left edge can fall on any pixel, so loads and stores are the unaligned kind.
        for (; x + 4 <= right; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i low = blend(_mm_unpacklo_epi8(pixels, zero));
            const __m128i high = blend(_mm_unpackhi_epi8(pixels, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
        }
#endif
        // Finishes the last one to three pixels of a row, or does the whole row without SSE2.
        for (; x < right; ++x) {
            const std::uint32_t d = row[x];
            std::uint32_t out = 0;
            for (int channel = 0; channel < 4; ++channel) {
                const std::uint32_t value = d >> (8 * channel) & 0xFF;
                out |= Div255(value * inverse + weighted[channel]) << (8 * channel);
            }
            row[x] = out;
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return true;
}

} // namespace engine
