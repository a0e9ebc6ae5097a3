#pragma once

#include "engine/core/Handle.h"

namespace Larkspur {

// The Letter Maze game manager's say over the back key: it registers itself when it is created
// (SetCurrent(this)) and the back key does nothing while AbleToUseButton() is false. The slot
// reads as empty once the manager is destroyed.
class IBackButtonGate {
public:
    virtual ~IBackButtonGate() = default;
    virtual bool AbleToUseButton() const = 0;

    static void SetCurrent(engine::Handle<IBackButtonGate> gate) { current = gate; }
    static IBackButtonGate* Current() { return current.Get(); }

private:
    static inline engine::Handle<IBackButtonGate> current;
};

} // namespace Larkspur
