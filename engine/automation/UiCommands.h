#pragma once

namespace engine {

class AutomationDriver;
class HeadlessRunner;
class UISystem;

// Adds the pointer commands (tap, press, move, release, trace) and the UI fields of `find`
// (visible, interactable, rect, text) to the driver, and dispatches the UI's pointer queue at the
// start of every headless frame. `ui` must outlive the runner's frames.
void AddUiCommands(AutomationDriver& driver, HeadlessRunner& runner, UISystem& ui);

} // namespace engine
