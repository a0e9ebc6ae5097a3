/*
 * Builds UI objects by creating a child, giving it a rectangle and attaching an image, text or
 * button; the larger builders are put together from Node, Place, Stretch, AddImage and Label. No
 * state is kept between calls, and palette strings become colours through Hex on each use. Child
 * names link the methods: AddButtonIcon looks for the "Label" that MakeButton creates, and
 * DressPopup takes the "Face" that Elevate adds as the sign of a finished popup. Sibling order
 * matters as well, since later children cover earlier ones.
 */
#include "app/UiFactory.h"

#include "app/UIAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace Larkspur {

std::string UiFactory::UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        // toupper accepts only EOF and values that fit an unsigned char, so a negative char has to
        // be converted first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

engine::GameObject& UiFactory::RootCanvas(engine::Scene& scene, std::string name,
                                          std::string_view background) {
    engine::GameObject& root = scene.CreateObject(std::move(name));
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>();
    engine::GameObject& back = Node(root, "Background");
    AddImage(back, "", Hex(background));
    return root;
}

void UiFactory::AddDawnGlow(engine::GameObject& canvas) {
    engine::GameObject& glow = canvas.CreateChild("Glow");
    // Anchored to the middle of the top edge. With its centre 170 below that edge and a height of
    // 800, the glow reaches 230 above the screen and 570 down into it.
    Place(glow, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -170}, {1400, 800});
    AddImage(glow, "gradient-radial", Hex(LeafGreen).WithAlpha(0.5f));
    engine::GameObject& sun = canvas.CreateChild("Sunrise");
    Place(sun, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -40}, {900, 400});
    AddImage(sun, "gradient-radial", Hex(SunYellow).WithAlpha(0.16f));
}

engine::GameObject& UiFactory::Node(engine::GameObject& parent, std::string name) {
    engine::GameObject& node = parent.CreateChild(std::move(name));
    auto& rect = node.AddComponent<engine::RectTransform>();
    // Anchors on the parent's opposite corners with no size difference make the rectangle match
    // the parent and follow its size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return node;
}

engine::RectTransform& UiFactory::Place(engine::GameObject& object, engine::Vector2 anchorMin,
                                        engine::Vector2 anchorMax, engine::Vector2 pivot,
                                        engine::Vector2 position, engine::Vector2 size) {
    // Get-or-add lets this work both on a bare child and on a Node that already has a rectangle.
    // With equal anchors, size is the actual size; with anchors apart, it is added to the span
    // between them.
    auto& rect = object.GetOrAddComponent<engine::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

engine::RectTransform& UiFactory::Stretch(engine::GameObject& object, float left, float top,
                                          float right, float bottom) {
    auto& rect = object.GetOrAddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({left, bottom});
    // Offsets grow to the right and upwards, so insets from the right and top edges are negated:
    // an inset of 64 becomes -64. A negative inset pushes that edge outside the parent.
    rect.SetOffsetMax({-right, -top});
    return rect;
}

engine::Image& UiFactory::AddImage(engine::GameObject& object, std::string sprite,
                                   engine::Color color, bool raycastTarget) {
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}

engine::Text& UiFactory::Label(engine::GameObject& parent, std::string name, std::string text,
                               float size, std::string_view color, bool bold,
                               engine::Text::Alignment alignment) {
    engine::GameObject& object = Node(parent, std::move(name));
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    label.fontSize = size;
    label.alignment = alignment;
    label.color = Hex(color);
    // Text takes no taps, so a label lying over a button leaves them to the button's image.
    label.raycastTarget = false;
    return label;
}

engine::Button& UiFactory::MakeButton(engine::GameObject& parent, std::string name,
                                      std::string_view label, ButtonStyle style, float textSize) {
    engine::GameObject& object = parent.CreateChild(std::move(name));
    // These defaults are the Primary colours, which is why that case below only breaks.
    std::string_view fill = LeafGreen;
    std::string_view ink = OnLeaf;
    switch (style) {
    case ButtonStyle::Primary:
        break;
    case ButtonStyle::Secondary:
        fill = DeepGreen;
        ink = Cream;
        break;
    case ButtonStyle::Light:
    case ButtonStyle::Link:
        fill = Cream;
        ink = DeepGreen;
        break;
    }
    // The image is the button's tap area and its target graphic, so it is created with
    // raycastTarget on. Link differs from Light in its sprite and in a label that keeps its case
    // and is not bold.
    engine::Image& image =
        AddImage(object, style == ButtonStyle::Link ? "" : "rounded-rect-48", Hex(fill), true);
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    Label(object, "Label", style == ButtonStyle::Link ? std::string(label) : UpperCase(label),
          textSize, ink, style != ButtonStyle::Link);
    return button;
}

engine::GameObject& UiFactory::Card(engine::GameObject& parent, std::string name) {
    engine::GameObject& card = parent.CreateChild(std::move(name));
    card.AddComponent<engine::RectTransform>();
    // The shadow is created before the face so that the face covers it, leaving visible what the 8
    // unit downward shift uncovers. The card itself gets a rectangle but no size; the caller
    // places it.
    engine::GameObject& shadow = Node(card, "Shadow");
    AddImage(shadow, "shadow-36", engine::Color::Black.WithAlpha(0.25f));
    shadow.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -8});
    engine::GameObject& face = Node(card, "Face");
    AddImage(face, "rounded-rect-36", Hex(Cream), true);
    return card;
}

engine::GameObject& UiFactory::Coin(engine::GameObject& parent) {
    engine::GameObject& coin = parent.CreateChild("coin");
    auto& image = coin.AddComponent<engine::Image>();
    image.sprite = "coin";
    image.color = Hex(SunYellow);
    image.raycastTarget = false;
    image.Rect().sizeDelta = {72, 72};
    return coin;
}

void UiFactory::Elevate(engine::GameObject& card, float radius) {
    auto* image = card.GetComponent<engine::Image>();
    if (image == nullptr) {
        return;
    }
    // The radius is cut to a whole number and selects both sprites: 36 gives "rounded-rect-36" and
    // "shadow-36", so sprites must exist under both names.
    const std::string sprite = "rounded-rect-" + std::to_string(static_cast<int>(radius));
    engine::GameObject& face = Node(card, "Face");
    // The card sits 8 units above its shadow, as if lit from above.
    Stretch(face, 0, -8, 0, 8);
    // The face must copy the colour before the object's own image turns into the translucent black
    // shadow below; in the reverse order the card would be drawn in the shadow's colour.
    AddImage(face, sprite, image->color);
    // Content already in the card, such as a title, would be hidden if the face stayed last.
    face.SetAsFirstSibling();
    image->sprite = "shadow-" + std::to_string(static_cast<int>(radius));
    image->color = engine::Color::Black.WithAlpha(0.3f);
}

engine::Image& UiFactory::Icon(engine::GameObject& parent, std::string name, std::string sprite,
                               std::string_view color, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& icon = parent.CreateChild(std::move(name));
    Place(icon, anchor, anchor, {0.5f, 0.5f}, position, size);
    return AddImage(icon, std::move(sprite), Hex(color));
}

engine::Image& UiFactory::AddButtonIcon(engine::Button& button, std::string sprite) {
    engine::GameObject& object = button.GetGameObject();
    engine::GameObject* labelObject = object.FindChild("Label");
    auto* label = labelObject != nullptr ? labelObject->GetComponent<engine::Text>() : nullptr;
    // Icon size follows the label's font. Font size 100 with text 200 wide gives side 110, gap
    // 38.5 and total 348.5, so the icon's centre lies at (110 - 348.5) / 2 = -119.25, which puts
    // its left edge at -174.25, half the total left of centre.
    const float side = label != nullptr ? label->fontSize * 1.1f : ButtonSize;
    const float gap = side * 0.35f;
    const float textWidth = label != nullptr ? label->PreferredWidth() : 0;
    const float total = side + gap + textWidth;
    engine::Image& icon = AddImage(object.CreateChild("Icon"), std::move(sprite),
                                   label != nullptr ? label->color : Hex(Cream));
    Place(icon.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {(side - total) / 2, 0},
          {side, side});
    if (labelObject != nullptr) {
        // The label's centre moves right by half the icon and its gap.
        Stretch(*labelObject, side + gap, 0, 0, 0);
    }
    return icon;
}

engine::GameObject& UiFactory::LetterTile(engine::GameObject& parent, std::string name,
                                          std::string_view letter, std::string_view fill,
                                          std::string_view ink, engine::Vector2 centre, float side,
                                          std::string sprite) {
    engine::GameObject& tile = parent.CreateChild(std::move(name));
    // The centre is given from the parent's top left corner with y down, while anchored positions
    // have y up, so (100, 50) becomes (100, -50).
    Place(tile, {0, 1}, {0, 1}, {0.5f, 0.5f}, {centre.x, -centre.y}, {side, side});
    AddImage(tile, std::move(sprite), Hex(fill));
    Label(tile, "Letter", UpperCase(letter), side * 0.55f, ink, true);
    return tile;
}

engine::GameObject& UiFactory::Link(engine::GameObject& parent, std::string name,
                                    engine::Vector2 from, engine::Vector2 to, float width,
                                    std::string_view color) {
    engine::GameObject& link = parent.CreateChild(std::move(name));
    const engine::Vector2 delta = to - from;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // The bar is centred on the midpoint and is one width longer than the distance, so it extends
    // half a width past both points. From (0, 0) to (100, 100) with width 10 it is about 151.4
    // long, centred at (50, -50) and turned by -45 degrees. Equal points give an unrotated square
    // of side width.
    auto& rect = Place(link, {0, 1}, {0, 1}, {0.5f, 0.5f},
                       {(from.x + to.x) / 2, -(from.y + to.y) / 2}, {length + width, width});
    // Positions are given y down; rotation is counter-clockwise with y up.
    rect.localRotationZ = -std::atan2(delta.y, delta.x) * 180 / std::numbers::pi_v<float>;
    // Half the width as radius gives round ends: width 10 uses radius 5. The lower bound of 1
    // keeps widths under 2 from asking for radius 0.
    AddImage(link, "rounded-rect-" + std::to_string(std::max(1, static_cast<int>(width / 2))),
             Hex(color));
    return link;
}

void UiFactory::DressPopup(engine::GameObject& root, std::string icon) {
    engine::GameObject* card = root.FindChild("Container");
    // A "Face" child means the popup is already dressed, so a repeated call adds no second badge
    // or shadow.
    if (card == nullptr || card->FindChild("Face") != nullptr) {
        return;
    }
    if (engine::GameObject* dim = root.FindChild("Dim")) {
        if (auto* image = dim->GetComponent<engine::Image>()) {
            image->color = Hex(Night).WithAlpha(0.72f);
        }
    }
    Elevate(*card);
    engine::GameObject& badge = card->CreateChild("Badge");
    // Centred on the card's top edge, the 148 unit badge reaches 74 units into the card, which is
    // why the title and body are moved below.
    Place(badge, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {148, 148});
    AddImage(badge, "circle", Hex(SunYellow));
    Icon(badge, "Icon", std::move(icon), DeepGreen, {0.5f, 0.5f}, {0, 0}, {84, 84});
    if (engine::GameObject* title = card->FindChild("Title")) {
        title->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -104});
    }
    if (engine::GameObject* body = card->FindChild("Body")) {
        Stretch(*body, 64, 204, 64, 204);
    }
}

void UiFactory::FadeIn(engine::GameObject& object) {
    // Starts from 0 whatever the current alpha is. The style and start flag are set before Play,
    // as the run uses them.
    UIAnimation& fade = UIAnimation::Alpha(object, 0, 1, FadeSeconds);
    fade.style = UIAnimation::Style::EaseOut;
    fade.startOnFirstFrame = true;
    fade.Play();
}

void UiFactory::AddCurtain(engine::GameObject& canvas) {
    engine::GameObject& curtain = Node(canvas, "SceneCurtain");
    engine::Image& image = AddImage(curtain, "", Hex(Night));
    // Both ends share the same colour and differ only in alpha, so the curtain clears without a
    // shift in hue.
    UIAnimation& clear =
        UIAnimation::Color(image, Hex(Night), Hex(Night).WithAlpha(0), FadeSeconds);
    clear.style = UIAnimation::Style::EaseOut;
    clear.startOnFirstFrame = true;
    // Added before Play so that the end of the run cannot be missed. The curtain is deactivated,
    // not destroyed, and stays as a child of the canvas.
    clear.OnAnimationFinished.Add([](engine::GameObject& object) { object.SetActive(false); });
    clear.Play();
}

} // namespace Larkspur
