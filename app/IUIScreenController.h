#pragma once

#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace Larkspur {

// What the app frame needs from the screen controller of Letter Maze and Photo Clue, which lives
// with those games. The controller registers itself when it is created (SetCurrent(this)); the
// slot reads as empty once the controller is destroyed.
class IUIScreenController {
public:
    virtual ~IUIScreenController() = default;

    // A screen transition is running.
    virtual bool IsAnimating() const = 0;
    // Calls OnBackClicked of the last screen in the list of current screens.
    virtual void BackOnLastScreen() = 0;
    // Ids of the current screens, bottom first.
    virtual std::vector<std::string> CurrentScreenIds() const = 0;

    static void SetCurrent(engine::Handle<IUIScreenController> controller) { current = controller; }
    static IUIScreenController* Current() { return current.Get(); }

private:
    static inline engine::Handle<IUIScreenController> current;
};

} // namespace Larkspur
