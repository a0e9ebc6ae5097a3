/*
 * Presses random buttons from a routine that loops until it is stopped: wait, gather the
 * candidates, pick one, click it. StartSpam seeds the component's own generator before the routine
 * starts, and the picks draw from that generator alone. The running routine is also what IsRunning
 * reports, which keeps a second start from reseeding or doubling the presses.
 */
#include "app/ButtonSpam.h"

#include "app/ButtonSpamIgnore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Larkspur {

void ButtonSpam::Start() {
    if (startOnAwake) {
        StartSpam();
    }
}

void ButtonSpam::Update() {
    const auto* keys = GetEngine().Services().Find<engine::Keyboard>();
    if (keys != nullptr && keys->GetKeyDown(engine::KeyCode::X) && !IsRunning()) {
        StartSpam();
    }
}

void ButtonSpam::StartSpam() {
    if (IsRunning()) {
        return;
    }
    // value_or evaluates its argument either way, so a number is drawn from the engine's generator
    // even when seed is set.
    const std::uint32_t used = seed.value_or(GetEngine().GetRandom().NextUInt());
    random.Seed(used);
    engine::Log::Info("", "Seed: " + std::to_string(used));
    routine = StartRoutine(Spam());
}

void ButtonSpam::StopSpam() {
    StopRoutine(routine);
}

std::vector<engine::Button*> ButtonSpam::Candidates() const {
    std::vector<engine::Button*> found;
    const auto collect = [&](engine::GameObject& object) {
        // The marker shields just its own object: the walk still goes on to the children, whose
        // buttons need markers of their own.
        if (!object.ActiveInHierarchy() || object.GetComponent<ButtonSpamIgnore>() != nullptr) {
            return;
        }
        for (engine::Button* button : object.GetComponents<engine::Button>()) {
            const engine::Graphic* graphic = button->TargetGraphic();
            if (button->IsInteractable() && (graphic == nullptr || graphic->IsVisible())) {
                found.push_back(button);
            }
        }
    };
    auto& scenes = GetEngine().Scenes();
    for (engine::Scene* scene : {scenes.ActiveScene(), &scenes.PersistentScene()}) {
        if (scene == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            engine::GameObject& root = scene->Root(i);
            collect(root);
            root.ForEachDescendant(collect);
        }
    }
    return found;
}

engine::Routine ButtonSpam::Spam() {
    for (;;) {
        co_await engine::WaitSeconds(clickInterval);
        // Gathered afresh for each press, because a click can close or destroy buttons and these
        // are raw pointers.
        const auto buttons = Candidates();
        if (buttons.empty()) {
            continue;
        }
        const int pick = random.Range(0, static_cast<int>(buttons.size()));
        ++clicks;
        buttons[static_cast<std::size_t>(pick)]->Click();
    }
}

} // namespace Larkspur
