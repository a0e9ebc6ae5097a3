#pragma once

#include <cstdint>

namespace engine {

class Engine;

// Draws the engine's UI trees. The host calls Render once per frame from Engine::OnDraw, after
// the UISystem's layout pass; what is drawn is exactly what UISystem::CollectDrawList lists.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the frame and shows it.
    virtual void Render(Engine& engine) = 0;
    // Frames rendered so far.
    virtual std::int64_t FrameCount() const = 0;
};

} // namespace engine
