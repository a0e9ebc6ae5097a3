#pragma once

#include "engine/ui/Vector2.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class JSONNode;
class Resources;
} // namespace engine

// The tutorial's settings asset ("TutorialData"): how long a new player may look before the
// hand shows them the way, and the hand itself (its two pictures, size, fingertip and offset).
class TutorialData {
public:
    static constexpr std::string_view ResourceName = "TutorialData";

    struct Hand {
        std::string fingerUp = "hand";   // sprite while the finger is lifted
        std::string fingerDown = "hand"; // sprite while it presses
        std::string pressMark = "ring";  // drawn under the fingertip while it presses
        std::string color = "#FFFFFF";
        std::string pressColor = "#F2705E";
        engine::Vector2 size{150, 150};
        engine::Vector2 fingertip{0.46f, 0.97f}; // the pivot, in the picture's 0..1 box (y up)
        engine::Vector3 offset{0, 0, 0};
    };

    float tutorialDelay = 3;
    Hand tutorialHand;

    // The asset from the engine's resources; the defaults (logged) when it is missing.
    static TutorialData Load(const engine::Resources* resources);
    static TutorialData FromJson(const engine::JSONNode& asset);

    // A fresh copy of the hand under `parent`: a "TutorialHand" object with its TutorialHand,
    // clear until it plays.
    engine::GameObject& MakeHand(engine::GameObject& parent) const;
};
