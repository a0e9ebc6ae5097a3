#pragma once

#include "engine/render/SpriteBitmap.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a named sprite covers the rect it is drawn in.
struct SpriteLayout {
    enum class Kind {
        Stretch,   // one picture scaled to the rect
        NineSlice, // corners kept at their size, edges and centre stretched
    };
    Kind kind = Kind::Stretch;
    // NineSlice: the corner radius, and how far the picture reaches outside the rect (a shadow's
    // blur), both in reference units.
    float corner = 0;
    float outset = 0;
    // NineSlice: the centre (and the straight edges) are plain full-alpha colour, so the renderer
    // fills them instead of stretching pixels; an empty centre is skipped.
    bool solidCentre = false;
    bool solidEdges = false;
    bool emptyCentre = false;
    // Stretch: natural width over height (for preserveAspect).
    float aspect = 1;
};

// Draws the engine's built-in sprites by code: white or grey shapes with anti-aliased edges that
// the renderer tints with the image colour. Shapes are drawn at the pixel size they are shown at,
// so edges stay crisp at every window size.
//
// Names: "rounded-rect-N", "rounded-outline-N" and "shadow-N" (N = corner radius in reference
// units, 1 to 400); "circle", "ring", "hexagon", "hexagon-outline", "gradient-vertical",
// "gradient-horizontal", "gradient-radial" (these fill the rect); "coin", "gift", "hand",
// "padlock", "check", "cross", "star", "arrow-left", "gear", "leaf" (icons, drawn in the largest
// centred square).
class SpriteGenerator {
public:
    static constexpr float OutlineWidth = 10; // reference units, rounded-outline-N
    static constexpr float ShadowBlur = 24;   // reference units, shadow-N
    static constexpr int MaxSide = 4096;      // pixels

    // Nullopt for a name it does not know.
    static std::optional<SpriteLayout> LayoutOf(std::string_view name);
    static bool Knows(std::string_view name) { return LayoutOf(name).has_value(); }

    // The corner block's side in pixels at `scale` pixels per reference unit.
    static int CornerPixels(const SpriteLayout& layout, float scale);
    // A NineSlice sprite as a square of side 2 * CornerPixels + 1: the four corner blocks, and a
    // middle row and column that hold the edges' profile and the centre. Nullopt for other names
    // or a scale that is not positive.
    static std::optional<SpriteBitmap> GenerateNineSlice(std::string_view name, float scale);
    // A Stretch sprite drawn to fill width × height pixels (1 to MaxSide each).
    static std::optional<SpriteBitmap> GenerateStretch(std::string_view name, int width,
                                                       int height);

    // Every fixed name, and the families with the radii the look uses (36, 24, 48).
    static std::vector<std::string> Names();
};

} // namespace engine
