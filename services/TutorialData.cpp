/*
 * Reads the tutorial's settings over built-in defaults and builds the pointing hand from them.
 * Load fetches the asset and hands it to FromJson, which replaces only the values that are present
 * and well formed. MakeHand then creates the object, its two finger pictures and the TutorialHand
 * that will animate them.
 */
#include "services/TutorialData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Color.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/TutorialHand.h"

namespace {

// A missing, non-text or empty value leaves the default in place.
void ReadText(const engine::JSONNode& node, std::string& into) {
    if (node.IsString() && !node.AsString().empty()) {
        into = node.AsString();
    }
}

// Both numbers must be there, or neither is taken: [120] or [120, "x"] keeps the default pair.
// Further elements are ignored.
void ReadPair(const engine::JSONNode& node, float& x, float& y) {
    if (node.IsArray() && node.Count() >= 2 && node[0].IsNumber() && node[1].IsNumber()) {
        x = node[0].AsFloat();
        y = node[1].AsFloat();
    }
}

// The picture is stretched over its parent, so the size of the hand is set in one place. It takes
// no raycasts, which lets taps reach what lies under the hand.
engine::Image& Picture(engine::GameObject& parent, std::string name, const std::string& sprite,
                       const std::string& color) {
    engine::GameObject& object = parent.CreateChild(std::move(name));
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = engine::Color::FromHex(color);
    image.raycastTarget = false;
    return image;
}

} // namespace

TutorialData TutorialData::Load(const engine::Resources* resources) {
    if (resources != nullptr) {
        if (auto asset = resources->LoadSettings(ResourceName)) {
            return FromJson(*asset);
        }
    }
    engine::Log::Warning("TutorialData", "No tutorial settings; using the built-in hand.");
    return {};
}

TutorialData TutorialData::FromJson(const engine::JSONNode& asset) {
    TutorialData data;
    // Zero is accepted and means no wait; a negative delay keeps the default of 3.
    if (asset["tutorialDelay"].IsNumber() && asset["tutorialDelay"].AsFloat() >= 0) {
        data.tutorialDelay = asset["tutorialDelay"].AsFloat();
    }
    const engine::JSONNode& hand = asset["tutorialHand"];
    Hand& h = data.tutorialHand;
    ReadText(hand["fingerUp"], h.fingerUp);
    ReadText(hand["fingerDown"], h.fingerDown);
    ReadText(hand["pressMark"], h.pressMark);
    ReadText(hand["color"], h.color);
    ReadText(hand["pressColor"], h.pressColor);
    ReadPair(hand["size"], h.size.x, h.size.y);
    ReadPair(hand["fingertip"], h.fingertip.x, h.fingertip.y);
    ReadPair(hand["offset"], h.offset.x, h.offset.y);
    return data;
}

engine::GameObject& TutorialData::MakeHand(engine::GameObject& parent) const {
    const Hand& h = tutorialHand;
    engine::GameObject& object = parent.CreateChild("TutorialHand");
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the pivot on the fingertip, moving the hand to a point puts the fingertip there, not
    // the picture's middle. At the default size that is 0.46 * 150 = 69 from the left and 0.97 *
    // 150 = 145.5 from the bottom.
    rect.SetPivot(h.fingertip);
    rect.SetSizeDelta(h.size);
    object.AddComponent<engine::FadingGroup>().SetAlpha(0);
    auto& animation = object.AddComponent<engine::Animation>();

    engine::Image& up = Picture(object, "FingerUp", h.fingerUp, h.color);
    engine::Image& down = Picture(object, "FingerDown", h.fingerDown, h.color);
    // Pressing shows in the shape too: the hand dips a little and a ring marks the touch.
    down.Rect().SetLocalScale({0.92f, 0.92f, 1});
    // The ring is a child of the pressed picture, so it appears and disappears with it and needs
    // no switching of its own.
    engine::GameObject& mark = down.GetGameObject().CreateChild("Press");
    auto& markRect = mark.AddComponent<engine::RectTransform>();
    markRect.SetAnchors(h.fingertip, h.fingertip);
    // Both sides come from the width, which keeps the ring square for a hand of any shape: 150 *
    // 0.45 = 67.5 by default.
    markRect.SetSizeDelta({h.size.x * 0.45f, h.size.x * 0.45f});
    auto& ring = mark.AddComponent<engine::Image>();
    ring.sprite = h.pressMark;
    ring.color = engine::Color::FromHex(h.pressColor);
    ring.raycastTarget = false;
    // The hand starts with the finger lifted, matching what StartAnimation shows first.
    down.GetGameObject().SetActive(false);

    object.AddComponentWith<TutorialHand>([&](TutorialHand& hand) {
        hand.offset = h.offset;
        hand.anim = engine::Handle<engine::Animation>(&animation);
        hand.fingerUp = engine::Handle<engine::Image>(&up);
        hand.fingerDown = engine::Handle<engine::Image>(&down);
    });
    return object;
}
