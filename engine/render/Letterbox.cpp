/*
 * Fits a canvas of limited aspect into an output and converts points between the two. Fit fixes
 * the viewport in whole pixels; the conversions use its offset and the single scale taken from its
 * height, so both axes scale alike.
 */
#include "engine/render/Letterbox.h"

#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight) {
    Letterbox box;
    // At least 1 pixel each way keeps the divisions here and in Scale away from zero.
    box.outputWidth = std::max(1, outputWidth);
    box.outputHeight = std::max(1, outputHeight);
    const float w = static_cast<float>(box.outputWidth);
    const float h = static_cast<float>(box.outputHeight);
    int width = box.outputWidth, height = box.outputHeight;
    if (w / h > MaxAspect) {
        // 1920x1080 is too wide: 1080 * 9/16 = 607.5 rounds to 608, leaving x = 656.
        width = std::max(1, static_cast<int>(std::lround(h * MaxAspect)));
    } else if (w / h < MinAspect) {
        // 400x1200 is too narrow: the height becomes 933 and y = (1200 - 933) / 2 = 133.
        height = std::max(1, static_cast<int>(std::lround(w / MinAspect)));
    }
    box.view = {(box.outputWidth - width) / 2, (box.outputHeight - height) / 2, width, height};
    return box;
}

float Letterbox::Scale() const {
    return static_cast<float>(view.height) / Canvas::ReferenceHeight;
}

Vector2 Letterbox::CanvasSize() const {
    return {static_cast<float>(view.width) / Scale(), Canvas::ReferenceHeight};
}

Vector2 Letterbox::ToCanvas(Vector2 outputPixels) const {
    const float scale = Scale();
    return {(outputPixels.x - static_cast<float>(view.x)) / scale,
            (outputPixels.y - static_cast<float>(view.y)) / scale};
}

Vector2 Letterbox::ToOutput(Vector2 canvas) const {
    const float scale = Scale();
    return {canvas.x * scale + static_cast<float>(view.x),
            canvas.y * scale + static_cast<float>(view.y)};
}

std::optional<Vector2> Letterbox::ToCanvasInside(Vector2 outputPixels) const {
    const Vector2 canvas = ToCanvas(outputPixels);
    const Vector2 size = CanvasSize();
    // The edges count as inside, which matches the range ToCanvasClamped returns.
    if (canvas.x < 0 || canvas.y < 0 || canvas.x > size.x || canvas.y > size.y) {
        return std::nullopt;
    }
    return canvas;
}

Vector2 Letterbox::ToCanvasClamped(Vector2 outputPixels) const {
    const Vector2 canvas = ToCanvas(outputPixels);
    const Vector2 size = CanvasSize();
    return {std::clamp(canvas.x, 0.0f, size.x), std::clamp(canvas.y, 0.0f, size.y)};
}

Rect Letterbox::ToOutput(const Rect& canvas) const {
    // Only the corner takes the viewport's offset; width and height are just scaled.
    const Vector2 min = ToOutput(canvas.Min());
    const float scale = Scale();
    return {min.x, min.y, canvas.width * scale, canvas.height * scale};
}

} // namespace engine
