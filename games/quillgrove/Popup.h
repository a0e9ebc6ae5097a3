#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace Larkspur::Quillgrove {

// A simple panel that dims the screen behind it and scales its content in, and the reverse.
class Popup : public engine::Component {
public:
    // Settings.
    float backgroundAlpha = 0.35f;
    float animationDuration = 250; // milliseconds
    engine::Handle<engine::Image> background;
    engine::Handle<engine::RectTransform> uiContainer;

    bool isShowing = false;

    void Show();
    void Hide();
};

} // namespace Larkspur::Quillgrove
