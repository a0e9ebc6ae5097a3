/*
 * Builds the draw list, keeps its size and counts the frame.
 */
#include "engine/render/NullRenderer.h"

#include "engine/ui/UISystem.h"

namespace engine {

void NullRenderer::Render(Engine& engine) {
    lastItems = UISystem::CollectDrawList(engine).size();
    ++frames;
}

} // namespace engine
