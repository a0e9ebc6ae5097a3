#pragma once

#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Image;
class Text;

// Builds the local ad network's panels with the engine's UI, in the app's garden look: a deep
// green full-screen backdrop that takes every tap, a sun-yellow "Advertisement" badge, a cream
// card and a round close button; the banner is a cream strip with the same badge.
class LocalAdPanels {
public:
    struct Panel {
        GameObject* root = nullptr;
        Handle<Text> countdown;
        Handle<Image> progress; // the rewarded video's bar (fillAmount 0..1)
    };

    // A root canvas (its own sorting order) under `host`.
    static GameObject& Overlay(GameObject& host, std::string name, int sortingOrder);
    static Panel Interstitial(GameObject& overlay, std::string_view prefix,
                              std::string_view networkName, bool testing,
                              std::function<void()> onClose);
    static Panel Rewarded(GameObject& overlay, std::string_view prefix,
                          std::string_view networkName, bool testing,
                          std::function<void()> onClose);
    static Panel Banner(GameObject& overlay, std::string_view prefix, std::string_view networkName,
                        bool testing, bool background, float height);
};

} // namespace engine
