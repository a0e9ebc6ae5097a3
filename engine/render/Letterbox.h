#pragma once

#include "engine/ui/Rect.h"
#include "engine/ui/Vector2.h"

#include <optional>

namespace engine {

// Where the canvas sits in an output of some pixel size: scaled by height, as wide as the output
// allows between a tall phone's shape and the reference's 9:16, centred with bars filling the
// rest (at the sides of a wide output, above and below a very narrow one).
class Letterbox {
public:
    // Width over height the canvas may take: from a 9:21 phone up to the reference 9:16.
    static constexpr float MinAspect = 9.0f / 21.0f;
    static constexpr float MaxAspect = 9.0f / 16.0f;

    struct Viewport {
        int x = 0, y = 0, width = 0, height = 0;
        constexpr bool operator==(const Viewport&) const = default;
    };

    Letterbox() = default;
    // For an output of that many pixels (sizes below 1 count as 1).
    static Letterbox Fit(int outputWidth, int outputHeight);

    const Viewport& View() const { return view; }
    int OutputWidth() const { return outputWidth; }
    int OutputHeight() const { return outputHeight; }
    // Output pixels per reference unit.
    float Scale() const;
    // The canvas's size in reference units (height 1920).
    Vector2 CanvasSize() const;

    // Output pixels (origin top-left, y down) to screen space (reference units, origin top-left,
    // y down), and back. Points on the bars map outside the canvas.
    Vector2 ToCanvas(Vector2 outputPixels) const;
    Vector2 ToOutput(Vector2 canvas) const;
    // As ToCanvas, nullopt for a point on the bars.
    std::optional<Vector2> ToCanvasInside(Vector2 outputPixels) const;
    // As ToCanvas, moved onto the canvas's nearest edge when it is on a bar.
    Vector2 ToCanvasClamped(Vector2 outputPixels) const;
    // A screen-space rect in output pixels.
    Rect ToOutput(const Rect& canvas) const;

private:
    int outputWidth = 1080, outputHeight = 1920;
    Viewport view{0, 0, 1080, 1920};
};

} // namespace engine
