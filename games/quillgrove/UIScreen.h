#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <any>
#include <string>

namespace engine {
class FadingGroup;
}

namespace Larkspur::Quillgrove {

// A full-screen screen of the Letter Maze and Photo Clue scenes; the screen controller fades it
// in and out and hands it the back key while it is on top.
class UIScreen : public engine::Component {
public:
    // Settings.
    std::string id;
    engine::Handle<engine::FadingGroup> canvasGroup;
    int referenceHeight = 1920;
    int bannerHeight = 130;

    // Once, when the scene starts (every screen but the start screen).
    virtual void Initialize() {}
    // Each time the screen is shown, before it fades in.
    virtual void OnShowing(const std::any& data) { (void)data; }
    // The back key while this screen is on top.
    virtual void OnBackClicked() {}
};

} // namespace Larkspur::Quillgrove
