#pragma once

namespace engine {
class AutomationDriver;
}

// Adds the app's fields to the automation driver's `state` reply: `coins` (the wallet's count),
// `popups` (ids of the open popups, bottom first) and `screens` (ids of the screens shown, bottom
// first: the screen manager's current screen, or the Letter Maze / Photo Clue controller's list).
void AddAppState(engine::AutomationDriver& driver);
