#pragma once

#include "engine/render/Renderer.h"

#include <cstddef>

namespace engine {

// The headless renderer: draws nothing, but walks the same draw list a real one would, so
// headless runs pay for (and can count) what a frame would draw.
class NullRenderer final : public Renderer {
public:
    void Render(Engine& engine) override;
    std::int64_t FrameCount() const override { return frames; }
    // Graphics in the last frame's draw list.
    std::size_t LastItemCount() const { return lastItems; }

private:
    std::int64_t frames = 0;
    std::size_t lastItems = 0;
};

} // namespace engine
