#pragma once

#include "app/SafeAreaAdjuster.h"
#include "app/TransitionInfo.h"

#include <string>

namespace Larkspur {

// One screen of the ScreenManager. Shown and hidden with its transitions: forward, a swipe comes
// in from the right and leaves to the left; back, the reverse.
class Screen : public SafeAreaAdjuster {
public:
    std::string id;
    TransitionInfo showTransition;
    TransitionInfo hideTransition;

    const std::string& Id() const { return id; }

    virtual void Initialize() {}
    virtual void Show(bool back, bool immediate);
    virtual void Hide(bool back, bool immediate);

    // Opacity 1/0 with input on/off.
    void SetVisible(bool visible);

private:
    void Transition(TransitionInfo& transition, bool show, bool back, bool immediate);
};

} // namespace Larkspur
