#pragma once

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Button;
}

namespace Larkspur {

// A soak-test driver, no part of normal play: presses a random interactable, visible button every
// clickInterval seconds. Its seed is logged ("Seed: N") so a run that breaks can be repeated.
// Starts by itself when startOnAwake is set, or on the X key. Skips controls marked with
// ButtonSpamIgnore.
class ButtonSpam final : public engine::Component {
public:
    // Settings.
    bool startOnAwake = false;
    float clickInterval = 0.25f;
    std::optional<std::uint32_t> seed; // none: drawn from the engine's generator

    void StartSpam();
    void StopSpam();
    bool IsRunning() const { return routine.Running(); }
    int ClickCount() const { return clicks; }

    // The buttons a press may go to now.
    std::vector<engine::Button*> Candidates() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Spam();

    engine::Random random;
    engine::RoutineHandle routine;
    int clicks = 0;
};

} // namespace Larkspur
