#pragma once

#include "app/UIComponentBase.h"
#include "engine/core/Handle.h"
#include "engine/ui/Curve.h"

#include <any>
#include <functional>
#include <vector>

namespace engine {
class RectTransform;
}

namespace Larkspur {

// A modal panel opened through the PopupManager: fades in while its container scales in, fades
// out when hidden and then deactivates. Derived popups read their input in OnShowing and call
// the base OnHiding.
class Popup : public UIComponentBase {
public:
    enum class State { Shown = 0, Hidden = 1, Showing = 2, Hidding = 3 };
    // (cancelled, outData), called once per showing, as the fade-out starts.
    using PopupClosed = std::function<void(bool cancelled, const std::vector<std::any>& outData)>;

    bool canAndroidBackClose = true;
    float animDuration = 0.3f;
    engine::Curve animCurve;
    engine::Handle<engine::RectTransform> animContainer;
    bool isInitialized = false;
    State state = State::Hidden;
    PopupClosed callback;

    bool CanAndroidBackClose() const { return canAndroidBackClose; }

    // Opacity 0, Hidden (and inactive).
    virtual void Initialize();
    bool Show();
    // Restarts the show from any state. Always true.
    bool Show(const std::vector<std::any>& inData, PopupClosed popupClosed);
    void Hide(bool cancelled);
    // Does nothing when already hidden or hiding.
    void Hide(bool cancelled, const std::vector<std::any>& outData);

protected:
    virtual void OnShowing(const std::vector<std::any>& inData);
    // Tells the popup manager; overrides call this base.
    virtual void OnHiding();
};

} // namespace Larkspur
