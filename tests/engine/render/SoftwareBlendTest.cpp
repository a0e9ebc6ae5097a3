/*
 * Checks a blended rectangle fill against SDL's software renderer as the reference. Two surfaces
 * get the same painted pixels; one is filled by FillRect, the other through an SDL renderer, and
 * their colour channels are then compared pixel by pixel. The passes cover two 32-bit formats and
 * five alphas, and the last checks look at surfaces that must be refused.
 */
#include "engine/render/SoftwareBlend.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using engine::SoftwareBlend;

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface Make(Uint32 format) {
    return {SDL_CreateRGBSurfaceWithFormat(0, 37, 5, 32, format), &SDL_FreeSurface};
}

// Every pixel a different colour, so each channel and lane is checked.
void Paint(SDL_Surface* surface) {
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int i = 0; i < surface->w * surface->h; ++i) {
        // The odd multiplier wraps in unsigned arithmetic and keeps the low 24 bits distinct for
        // the 185 pixels here; the top byte is then forced to opaque.
        pixels[i] = static_cast<Uint32>(i * 2654435761u) | 0xFF000000u;
    }
}

TEST(SoftwareBlendTest, BlendsAsSdlsOwnBlendedFillDoesWithinRounding) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (Uint8 alpha : {Uint8{1}, Uint8{77}, Uint8{128}, Uint8{254}, Uint8{255}}) {
            Surface ours = Make(format), theirs = Make(format);
            Paint(ours.get());
            Paint(theirs.get());
            // Off the left edge on purpose: the fill is clipped to the surface.
            const SDL_Rect area{-3, 1, 33, 3};
            // The clipped fill covers columns 0 to 29 of rows 1 to 3, so the pixels around it
            // would show a write outside the area.
            ASSERT_TRUE(SoftwareBlend::FillRect(ours.get(), area, 242, 112, 94, alpha));
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs.get());
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, 242, 112, 94, alpha);
            SDL_RenderFillRect(renderer, &area);
            // SDL may queue the fill, so it is presented before the pixels are read.
            SDL_RenderPresent(renderer);
            SDL_DestroyRenderer(renderer);
            const auto* a = static_cast<const Uint32*>(ours->pixels);
            const auto* b = static_cast<const Uint32*>(theirs->pixels);
            for (int i = 0; i < 37 * 5; ++i) {
                for (int shift : {0, 8, 16}) {
                    const int mine = static_cast<int>(a[i] >> shift & 0xFF);
                    const int sdl = static_cast<int>(b[i] >> shift & 0xFF);
                    ASSERT_LE(std::abs(mine - sdl), 2) // SDL truncates twice, this rounds
                        << "pixel " << i << " alpha " << int(alpha) << " format " << format;
                }
            }
        }
    }
    Surface wide{SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565),
                 &SDL_FreeSurface};
    EXPECT_FALSE(SoftwareBlend::FillRect(wide.get(), {0, 0, 4, 4}, 1, 2, 3, 128));
    EXPECT_FALSE(SoftwareBlend::FillRect(nullptr, {0, 0, 4, 4}, 1, 2, 3, 128));
}

} // namespace
