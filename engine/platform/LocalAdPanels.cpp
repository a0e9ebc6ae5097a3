/*
 * Builds the object trees for the ad panels out of engine UI parts and hands back handles to the
 * pieces that change later. Small helpers create, place and colour one node each; FullScreen,
 * Card, Art and CardTexts combine them into the frame that interstitial and rewarded ads share.
 * Nothing here keeps state or runs a timer: countdown text and progress are left blank for the
 * caller to fill in. Children are added from back to front, so the order of calls matters.
 */
#include "engine/platform/LocalAdPanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The garden palette.
constexpr std::string_view DeepGreen = "#1F4D3A";
constexpr std::string_view LeafGreen = "#3E8E5E";
constexpr std::string_view Cream = "#FFF6E5";
constexpr std::string_view Coral = "#F2705E";
constexpr std::string_view SunYellow = "#F6C445";
constexpr std::string_view Ink = "#23302A";
constexpr std::string_view Sage = "#CFE3D4";
constexpr float Heading = 72, ButtonText = 56, Body = 44, Small = 36;

Color Hex(std::string_view hex) {
    return Color::FromHex(hex);
}

// Adds a child that fills its parent: the anchors span both axes and the size delta adds nothing.
// Callers that need another layout pass the result to Place.
GameObject& Node(GameObject& parent, std::string name) {
    GameObject& node = parent.CreateChild(std::move(name));
    auto& rect = node.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return node;
}

// Sets the whole layout in one go. Where the anchors coincide, `size` is the size itself; where
// they span the parent, it is added to the span, so -96 on a card 880 wide gives 784.
// GetOrAddComponent lets it serve both bare children and nodes that Node has already stretched.
RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size) {
    auto& rect = object.GetOrAddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Images let taps through unless asked otherwise, so decoration doesn't take them from the control
// it lies on.
Image& AddImage(GameObject& object, std::string sprite, Color color, bool takesTaps = false) {
    auto& image = object.AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = takesTaps;
    return image;
}

// Starts out stretched over the parent, which suits badges and marks; other callers place it
// afterwards. Text doesn't take taps, so they reach whatever lies behind it.
Text& Label(GameObject& parent, std::string name, std::string text, float size,
            std::string_view color, bool bold,
            Text::Alignment alignment = Text::Alignment::MiddleCenter) {
    GameObject& object = Node(parent, std::move(name));
    auto& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    label.fontSize = size;
    label.alignment = alignment;
    label.color = Hex(color);
    label.raycastTarget = false;
    return label;
}

// The sun-yellow pill that marks everything here as an advertisement.
void Badge(GameObject& parent, std::string_view text, Vector2 anchor, Vector2 pivot,
           Vector2 position, Vector2 size) {
    GameObject& badge = parent.CreateChild("AdBadge");
    Place(badge, anchor, anchor, pivot, position, size);
    AddImage(badge, "rounded-rect-36", Hex(SunYellow));
    Label(badge, "Label", std::string(text), Small, Ink, true);
}

// A cream card over its soft shadow, centred.
GameObject& Card(GameObject& parent, Vector2 size) {
    GameObject& card = parent.CreateChild("Card");
    // Sits 40 units below the centre, which leaves more room for the row of badge, countdown and
    // close button above.
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, size);
    // The shadow comes before the face so that it lies behind it, and 8 units lower so that its
    // edge shows. Content added to the card later lies over both.
    GameObject& shadow = Node(card, "Shadow");
    AddImage(shadow, "shadow-36", Color::Black.WithAlpha(0.3f));
    shadow.GetComponent<RectTransform>()->SetAnchoredPosition({0, -8});
    AddImage(Node(card, "Face"), "rounded-rect-36", Hex(Cream), true);
    return card;
}

// The full-screen frame both full-screen ads share: backdrop, glow, badge and close button.
GameObject& FullScreen(GameObject& overlay, std::string name, std::string closeName,
                       std::function<void()> onClose) {
    GameObject& root = Node(overlay, std::move(name));
    // Covers the whole overlay and takes taps, so that touches beside the card don't reach the app
    // under the ad.
    AddImage(Node(root, "Backdrop"), "", Hex(DeepGreen), true);
    GameObject& glow = root.CreateChild("Glow");
    Place(glow, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -170}, {1400, 800});
    AddImage(glow, "gradient-radial", Hex(LeafGreen).WithAlpha(0.5f));
    Badge(root, "ADVERTISEMENT", {0, 1}, {0, 1}, {48, -64}, {400, 80});

    // The close button ends 48 + 112 = 160 units from the right edge; Countdown starts its text at
    // 184 to stay clear of it.
    GameObject& close = root.CreateChild(std::move(closeName));
    Place(close, {1, 1}, {1, 1}, {1, 1}, {-48, -50}, {112, 112});
    Image& face = AddImage(close, "circle", Hex(Cream), true);
    GameObject& cross = close.CreateChild("Icon");
    Place(cross, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 52});
    AddImage(cross, "cross", Hex(Ink));
    auto& button = close.AddComponent<Button>();
    // The face is both the button's graphic and the part that takes taps; the cross above it lets
    // them through. Both components sit on the same object, so the pointer lasts as long as the
    // button.
    button.targetGraphic = &face;
    button.onClick.Add(std::move(onClose));
    return root;
}

Text& Countdown(GameObject& root) {
    Text& countdown =
        Label(root, "Countdown", "", Small, Sage, false, Text::Alignment::MiddleRight);
    // The text box reaches from 184 to 624 units off the right edge, and the badge ends 448 from
    // the left, so the row needs 1072 units of width to stay free of overlap.
    Place(countdown.GetGameObject(), {1, 1}, {1, 1}, {1, 1}, {-184, -64}, {440, 80});
    return countdown;
}

// Must be called after Art: the mark reaches into the picture's top right corner and would be
// covered if it came first.
void TestMark(GameObject& card, bool testing) {
    if (!testing) {
        return;
    }
    GameObject& mark = card.CreateChild("TestMark");
    Place(mark, {1, 1}, {1, 1}, {1, 1}, {-36, -36}, {220, 64});
    AddImage(mark, "rounded-rect-24", Hex(Coral));
    Label(mark, "Label", "TEST AD", Small, Ink, true);
}

// Headline and body hang from the card's top, the sponsor line from its bottom, so a taller card
// opens up space between them. The picture ends at 48 + 420 = 468, the headline runs from 520 to
// 616 and the body from 636 to 806.
void CardTexts(GameObject& card, std::string headline, std::string body, std::string footer) {
    Text& title = Label(card, "Headline", std::move(headline), Heading, Ink, true);
    Place(title.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -520}, {-96, 96});
    Text& text = Label(card, "Body", std::move(body), Body, Ink, false, Text::Alignment::TopCenter);
    Place(text.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -636}, {-128, 170});
    Text& sponsor = Label(card, "Sponsor", std::move(footer), Small, Ink, false);
    Place(sponsor.GetGameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-96, 56});
}

GameObject& Art(GameObject& card, std::string_view fill) {
    GameObject& art = card.CreateChild("Art");
    // A width of 784 on the 880 wide card leaves 48 units on either side, the same as the gap
    // above.
    Place(art, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -48}, {784, 420});
    AddImage(art, "rounded-rect-24", Hex(fill));
    return art;
}

} // namespace

GameObject& LocalAdPanels::Overlay(GameObject& host, std::string name, int sortingOrder) {
    GameObject& overlay = host.CreateChild(std::move(name));
    overlay.AddComponent<RectTransform>();
    auto& canvas = overlay.AddComponent<Canvas>();
    // Lets this canvas sort by its own order, which is what lifts the ads above the app's
    // canvases.
    canvas.overrideSorting = true;
    canvas.sortingOrder = sortingOrder;
    return overlay;
}

LocalAdPanels::Panel LocalAdPanels::Interstitial(GameObject& overlay, std::string_view prefix,
                                                 std::string_view networkName, bool testing,
                                                 std::function<void()> onClose) {
    // The prefix makes the object names predictable: "Ad" gives "AdInterstitial" and
    // "AdInterstitialClose".
    const std::string name = std::string(prefix) + "Interstitial";
    GameObject& root = FullScreen(overlay, name, name + "Close", std::move(onClose));
    Text& countdown = Countdown(root);
    GameObject& card = Card(root, {880, 1040});
    GameObject& art = Art(card, LeafGreen);
    GameObject& leaf = art.CreateChild("Leaf");
    Place(leaf, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-20, -10}, {260, 260});
    AddImage(leaf, "leaf", Hex(Cream));
    GameObject& sun = art.CreateChild("Sun");
    Place(sun, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-110, -100}, {96, 96});
    AddImage(sun, "circle", Hex(SunYellow));
    TestMark(card, testing);
    CardTexts(card, "Your ad here",
              "This space shows an advertisement. It closes by itself in a few seconds.",
              "Sponsored by " + std::string(networkName));
    // The progress handle stays empty because an interstitial has no bar.
    return {&root, Handle<Text>(&countdown), {}};
}

LocalAdPanels::Panel LocalAdPanels::Rewarded(GameObject& overlay, std::string_view prefix,
                                             std::string_view networkName, bool testing,
                                             std::function<void()> onClose) {
    const std::string name = std::string(prefix) + "Rewarded";
    GameObject& root = FullScreen(overlay, name, name + "Close", std::move(onClose));
    // 140 units taller than the interstitial's card, to make room for the bar and the countdown
    // between body and sponsor line.
    GameObject& card = Card(root, {880, 1180});
    GameObject& art = Art(card, DeepGreen);
    GameObject& prize = art.CreateChild("Prize");
    Place(prize, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
    AddImage(prize, "coin", Hex(SunYellow));
    TestMark(card, testing);
    CardTexts(card, "Watch to the end",
              "Your reward comes when the countdown ends. Closing early gives nothing.",
              "Sponsored by " + std::string(networkName));

    GameObject& track = card.CreateChild("Progress");
    // Measured from the card's bottom: the sponsor line ends at 96, the countdown takes 130 to 210
    // and the bar 250 to 290. On a card of 1180 the bar's top is 890 below the card's top, clear
    // of the body text that ends at 806.
    Place(track, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 250}, {720, 40});
    AddImage(track, "rounded-rect-24", Hex(Ink).WithAlpha(0.15f));
    GameObject& fill = Node(track, "Fill");
    Image& bar = AddImage(fill, "rounded-rect-24", Hex(LeafGreen));
    // Starts empty; the caller raises it towards 1 as the countdown runs.
    bar.fillAmount = 0;
    Text& countdown = Label(card, "Countdown", "", ButtonText, Ink, true);
    Place(countdown.GetGameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 130}, {-96, 80});
    return {&root, Handle<Text>(&countdown), Handle<Image>(&bar)};
}

LocalAdPanels::Panel LocalAdPanels::Banner(GameObject& overlay, std::string_view prefix,
                                           std::string_view networkName, bool testing,
                                           bool background, float height) {
    GameObject& root = overlay.CreateChild(std::string(prefix) + "Banner");
    // Spans the full width at the bottom edge, with a fixed height growing upwards from the pivot.
    Place(root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, height});
    // Without its background the strip still takes the taps meant for it.
    AddImage(root, "", background ? Hex(Cream) : Color::Clear, true);
    GameObject& edge = root.CreateChild("Edge");
    Place(edge, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 4});
    // The edge line is made even without a background, only fully transparent, so the tree has the
    // same shape either way.
    AddImage(edge, "", Hex(DeepGreen).WithAlpha(background ? 0.25f : 0));
    Badge(root, "AD", {0, 0.5f}, {0, 0.5f}, {32, 0}, {104, 64});
    Text& label =
        Label(root, "Label",
              "Advertisement \xC2\xB7 " + std::string(networkName) + (testing ? " (test)" : ""),
              Body, Ink, false, Text::Alignment::MiddleLeft);
    auto& rect = label.Rect();
    // The badge covers 32 to 136 from the left, so the text begins 32 units after it and stops 32
    // short of the right edge.
    rect.SetOffsetMin({168, 0});
    rect.SetOffsetMax({-32, 0});
    // A banner has no countdown or bar, so both handles stay empty.
    return {&root, {}, {}};
}

} // namespace engine
