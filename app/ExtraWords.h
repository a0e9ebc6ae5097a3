#pragma once

#include "app/UIComponentBase.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <optional>

namespace engine {
class Text;
}

namespace Rimlink {

// The bonus-word button of Rim Link and Tile Stack: shows how many extra words were found and
// shakes sideways when one more is.
class ExtraWords final : public Larkspur::UIComponentBase {
public:
    static constexpr int ShakeSteps = 5;
    static constexpr float ShakeStepDuration = 0.05f;
    static constexpr float ShakeDistance = 10;

    // Settings.
    engine::Handle<engine::Text> extraWordsText;

    void SetNumExtraWordsFound(int count);
    // Starts ShakeContainer, restarting a shake that is still running.
    void Shake();
    // Five 0.05 s steps: right, left, right, left of the rest position, then back onto it.
    engine::Routine ShakeContainer();

private:
    engine::RoutineHandle shaking;
    std::optional<float> restX; // the x a shake started from, kept while shakes overlap
};

} // namespace Rimlink
