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
    // Quiet text on deep green (7:1), and the dark green scenes rise from (the window's bars).
    static constexpr std::string_view Sage = "#CFE3D4";
    static constexpr std::string_view Night = "#12301F";

    // Type scale, reference units.
    static constexpr float HeadingSize = 72, ButtonSize = 56, BodySize = 44, SmallSize = 36;

    enum class ButtonStyle {
        Primary,   // leaf green
        Secondary, // deep green with cream text
        Light,     // cream with deep green text (on deep green backgrounds)
        Link,      // deep green text on a cream card
    };
    // Transitions: things arriving fade in with ease-out over this long.
    static constexpr float FadeSeconds = 0.25f;

    static engine::Color Hex(std::string_view hex) { return engine::Color::FromHex(hex); }
    static std::string UpperCase(std::string_view text);

    // A root canvas spanning the screen, with a full-screen background in `background`.
    static engine::GameObject& RootCanvas(engine::Scene& scene, std::string name,
                                          std::string_view background = DeepGreen);
    // Dawn light over the top of a deep green screen (soft glows, no taps).
    static void AddDawnGlow(engine::GameObject& canvas);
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
    // Gives an object drawn as a cream rounded card (a popup's container) the card's soft
    // shadow: the object's own image becomes the shadow and a first child "Face" the card, so
    // the object keeps taking the taps.
    static void Elevate(engine::GameObject& card, float radius = 36);
    // An image child of `size` placed by its centre at `position` from the parent's
    // `anchor` point.
    static engine::Image& Icon(engine::GameObject& parent, std::string name, std::string sprite,
                               std::string_view color, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size);
    // An icon in the label's colour before a button's label, the two centred together.
    static engine::Image& AddButtonIcon(engine::Button& button, std::string sprite);
    // A rounded tile with a centred bold letter (upper case, 55 % of the tile's height).
    static engine::GameObject& LetterTile(engine::GameObject& parent, std::string name,
                                          std::string_view letter, std::string_view fill,
                                          std::string_view ink, engine::Vector2 centre, float side,
                                          std::string sprite = "rounded-rect-24");
    // A thin rounded bar from a to b (a traced path between letters), in parent space.
    static engine::GameObject& Link(engine::GameObject& parent, std::string name,
                                    engine::Vector2 from, engine::Vector2 to, float width,
                                    std::string_view color);

    // Finishes a popup frame (a root holding "Dim" and a "Container" card with "Title" and
    // "Body"): a warmer dim, the card's soft shadow, and a round badge with `icon` sitting on
    // the card's top edge, the texts moved down under it. Safe to call twice.
    static void DressPopup(engine::GameObject& root, std::string icon);

    // Fades the object in from clear (ease-out).
    static void FadeIn(engine::GameObject& object);
    // A scene's arrival: a curtain of the bars' colour over the whole canvas that clears with
    // ease-out and then goes away. It takes no taps. Add it last, so it covers everything.
    static void AddCurtain(engine::GameObject& canvas);
    // The flying coin the coin displays copy when their scene gives them no template.
    static engine::GameObject& Coin(engine::GameObject& parent);
};

} // namespace Larkspur
