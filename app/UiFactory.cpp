#include "app/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cctype>

namespace Larkspur {

std::string UiFactory::UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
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

engine::GameObject& UiFactory::Node(engine::GameObject& parent, std::string name) {
    engine::GameObject& node = parent.CreateChild(std::move(name));
    auto& rect = node.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return node;
}

engine::RectTransform& UiFactory::Place(engine::GameObject& object, engine::Vector2 anchorMin,
                                        engine::Vector2 anchorMax, engine::Vector2 pivot,
                                        engine::Vector2 position, engine::Vector2 size) {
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
    label.raycastTarget = false;
    return label;
}

engine::Button& UiFactory::MakeButton(engine::GameObject& parent, std::string name,
                                      std::string_view label, ButtonStyle style, float textSize) {
    engine::GameObject& object = parent.CreateChild(std::move(name));
    std::string_view fill = LeafGreen;
    std::string_view ink = OnLeaf;
    switch (style) {
    case ButtonStyle::Primary:
        break;
    case ButtonStyle::Secondary:
        fill = DeepGreen;
        ink = Cream;
        break;
    case ButtonStyle::Link:
        fill = Cream;
        ink = DeepGreen;
        break;
    }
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
    engine::GameObject& shadow = Node(card, "Shadow");
    AddImage(shadow, "rounded-rect-36", engine::Color::Black.WithAlpha(0.25f));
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

} // namespace Larkspur
