#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/Text.h"
#include "engine/ui/Vector2.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
} // namespace engine

namespace Larkspur {

// Makes the app's UI objects in its look: the garden palette, rounded shapes by sprite name, the
// type scale, upper case on buttons. Scene builders compose screens from these.
class UiFactory {
public:
    // Palette (the default theme).
    static constexpr std::string_view DeepGreen = "#1F4D3A"; // headers, menu background
    static constexpr std::string_view LeafGreen = "#3E8E5E"; // primary buttons
    static constexpr std::string_view Cream = "#FFF6E5";     // cards, tiles
    static constexpr std::string_view Coral = "#F2705E";     // selection
    static constexpr std::string_view SunYellow = "#F6C445"; // coins, rewards
    static constexpr std::string_view Ink = "#23302A";       // letters, text on cream
    // Text on leaf green: neither ink nor cream reaches 4.5:1 there, black does.
    static constexpr std::string_view OnLeaf = "#000000";

    // Type scale, reference units.
    static constexpr float HeadingSize = 72, ButtonSize = 56, BodySize = 44, SmallSize = 36;

    enum class ButtonStyle {
        Primary,   // leaf green
        Secondary, // deep green with cream text
        Link,      // deep green text on a cream card
    };

    static engine::Color Hex(std::string_view hex) { return engine::Color::FromHex(hex); }
    static std::string UpperCase(std::string_view text);

    // A root canvas spanning the screen, with a full-screen background in `background`.
    static engine::GameObject& RootCanvas(engine::Scene& scene, std::string name,
                                          std::string_view background = DeepGreen);
    // An empty UI object under `parent`, spanning it.
    static engine::GameObject& Node(engine::GameObject& parent, std::string name);

    // Anchors, pivot, position and size in one call.
    static engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 anchorMin,
                                        engine::Vector2 anchorMax, engine::Vector2 pivot,
                                        engine::Vector2 position, engine::Vector2 size);
    // Spans the parent with insets from each edge.
    static engine::RectTransform& Stretch(engine::GameObject& object, float left, float top,
                                          float right, float bottom);

    static engine::Image& AddImage(engine::GameObject& object, std::string sprite,
                                   engine::Color color, bool raycastTarget = false);
    // A text child spanning `parent` (place it afterwards to change that).
    static engine::Text&
    Label(engine::GameObject& parent, std::string name, std::string text, float size,
          std::string_view color, bool bold = false,
          engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter);
    // A button with an upper-case label child named "Label".
    static engine::Button& MakeButton(engine::GameObject& parent, std::string name,
                                      std::string_view label, ButtonStyle style,
                                      float textSize = ButtonSize);
    // A cream card (radius 36) over its soft shadow: children "Shadow" and "Face" (the image that
    // takes taps); add content after them. Place the returned object.
    static engine::GameObject& Card(engine::GameObject& parent, std::string name);
    // The flying coin the coin displays copy when their scene gives them no template.
    static engine::GameObject& Coin(engine::GameObject& parent);
};

} // namespace Larkspur
