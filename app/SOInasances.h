#pragma once

#include "engine/core/Handle.h"

class ScenesController;

// Where game code finds the scene loader: the current scene's controller, set by the controller
// when it is created.
class SOInasances {
public:
    // The current scene's controller, or null when it is gone.
    static ::ScenesController* ScenesController() { return slot.Get(); }
    static void SetScenesController(::ScenesController* controller);

private:
    static inline engine::Handle<::ScenesController> slot;
};
