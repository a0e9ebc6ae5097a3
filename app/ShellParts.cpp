/*
 * Assembles the services, coin counter, wallet and popups of a scene. Settings are given in
 * AddComponentWith callbacks, so they are in place when the component is created. A popup is built
 * in steps: MakePopupFrame makes its objects, AddPopupButton fills the button row, a Popup is
 * attached to the frame, and InfoOf wraps it for the list that AddPopupManager takes. The pointers
 * and references handed around refer to objects in the scene's tree and are valid only while those
 * exist.
 */
#include "app/ShellParts.h"

#include "app/CoinAnimationManager.h"
#include "app/CoinsManager.h"
#include "app/Popup.h"
#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "app/SOBackButtonEvent.h"
#include "app/SaveManager.h"
#include "app/ScenesController.h"
#include "app/SoundIds.h"
#include "app/SoundManager.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/NullAudio.h" // SoundManager owns one; its members need the full type
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

using Larkspur::UiFactory;

namespace {

// Scale-in with a small overshoot, settling at 1.
engine::Curve PopupCurve() {
    // The peak of 1.06 comes at 0.7 of the run: with the 0.25 seconds set in ConfigurePopup, that
    // is 0.175 seconds in. The zero slopes at the last two keys make the scale turn and settle
    // smoothly.
    return engine::Curve({{0, 0, 0, 2.2f}, {0.7f, 1.06f, 0, 0}, {1, 1, 0, 0}});
}

} // namespace

void ShellParts::AddServices(engine::Scene& scene, const Context& context) {
    scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>();
    scene.CreateObject("SoundManager")
        .AddComponentWith<Larkspur::SoundManager>([](Larkspur::SoundManager& sounds) {
            // Id and clip get the same name, so an id added to SoundIds::All needs a clip named
            // like it.
            for (std::string_view id : Larkspur::SoundIds::All) {
                Larkspur::SoundInfo info;
                info.id = std::string(id);
                info.clip = std::string(id);
                sounds.soundInfos.push_back(std::move(info));
            }
            // The background loop: quiet, and off with the music switch.
            Larkspur::SoundInfo music;
            music.id = music.clip = "music";
            music.type = Larkspur::SoundType::Music;
            music.playAndLoopOnStart = true;
            music.clipVolume = 0.35f;
            sounds.soundInfos.push_back(std::move(music));
        });
    scene.CreateObject("SOBackButtonEvent").AddComponent<SOBackButtonEvent>();
    // The callback captures context by reference, so it relies on being run before
    // AddComponentWith returns.
    scene.CreateObject("DebugMode").AddComponentWith<DebugMode>([&](DebugMode& debug) {
        debug.debugModeData = context.debugModeData;
        debug.role = context.role;
    });
}

ScenesController& ShellParts::AddScenesController(engine::Scene& scene, const Context& context) {
    return scene.CreateObject("ScenesController")
        .AddComponentWith<ScenesController>([&](ScenesController& controller) {
            // The same shared object that DebugMode receives in AddServices when both calls get
            // the same context; the flag the controller clears on quit is then the one DebugMode
            // holds.
            controller.debugModeData = context.debugModeData;
        });
}

Larkspur::Tilestack::CoinAnimationManager& ShellParts::AddCoinCounter(engine::GameObject& canvas) {
    engine::GameObject& counter = canvas.CreateChild("CoinCounter");
    // Pinned to the canvas's top right corner, 40 units in from both edges.
    UiFactory::Place(counter, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {280, 104});
    UiFactory::AddImage(counter, "rounded-rect-48", UiFactory::Hex(UiFactory::Cream));

    engine::GameObject& coin = counter.CreateChild("Coin");
    UiFactory::Place(coin, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {72, 72});
    UiFactory::AddImage(coin, "coin", UiFactory::Hex(UiFactory::SunYellow));

    engine::Text& text =
        UiFactory::Label(counter, "CoinsText", "0", UiFactory::BodySize, UiFactory::Ink, true,
                         engine::Text::Alignment::MiddleRight);
    // The coin spans 16 to 88 from the left, so starting at 100 leaves a gap of 12. With 28 kept
    // free on the right, the number has 280 - 100 - 28 = 152 units of width.
    UiFactory::Stretch(text.GetGameObject(), 100, 0, 28, 0);

    return counter.AddComponentWith<Larkspur::Tilestack::CoinAnimationManager>(
        [&](Larkspur::Tilestack::CoinAnimationManager& manager) {
            manager.coinsText = &text;
            manager.animateToMarker = coin.GetComponent<engine::RectTransform>();
        });
}

// Needs the counter that AddCoinCounter returns, so it comes after that call; until then the
// counter has no animationContainer from this code.
void ShellParts::AddCoinFlightLayer(engine::GameObject& canvas,
                                    Larkspur::Tilestack::CoinAnimationManager& counter) {
    engine::GameObject& layer = UiFactory::Node(canvas, "CoinFlights");
    counter.animationContainer = layer.GetComponent<engine::RectTransform>();
}

void ShellParts::AddWallet(engine::Scene& scene) {
    scene.CreateObject("CoinsManager").AddComponent<CoinsManager>();
}

// The id becomes the root object's name. Root holds the dimming layer and the card as siblings,
// and the title, body and button row are children of the card, so they move and scale with it.
ShellParts::PopupFrame ShellParts::MakePopupFrame(engine::GameObject& canvas, std::string_view id,
                                                  engine::Vector2 size, std::string_view title,
                                                  std::string_view body) {
    engine::GameObject& root = UiFactory::Node(canvas, std::string(id));
    engine::GameObject& dim = UiFactory::Node(root, "Dim");
    UiFactory::AddImage(dim, "", engine::Color::Black.WithAlpha(0.6f), true);

    engine::GameObject& card = UiFactory::Node(root, "Container");
    UiFactory::Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    UiFactory::AddImage(card, "rounded-rect-36", UiFactory::Hex(UiFactory::Cream), true);

    engine::Text& heading = UiFactory::Label(card, "Title", std::string(title),
                                             UiFactory::ButtonSize, UiFactory::Ink, true);
    // Anchored across the card's top edge, where a negative width means that much less than the
    // card: 880 wide gives 880 - 96 = 784. The title takes the band from 48 to 128 below the top.
    UiFactory::Place(heading.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -48}, {-96, 80});
    engine::Text& text =
        UiFactory::Label(card, "Body", std::string(body), UiFactory::BodySize, UiFactory::Ink,
                         false, engine::Text::Alignment::TopCenter);
    // The insets clear both neighbours by 32: the title ends 128 below the top, and the button row
    // ends 48 + 140 = 188 above the bottom. A card 640 high leaves 640 - 160 - 220 = 260 for the
    // text, so a long body needs a taller card.
    UiFactory::Stretch(text.GetGameObject(), 64, 160, 64, 220);

    engine::GameObject& buttons = UiFactory::Node(card, "Buttons");
    UiFactory::Place(buttons, {0, 0}, {1, 0}, {0.5f, 0}, {0, 48}, {-96, 140});
    return {&root, &card, &buttons};
}

void ShellParts::ConfigurePopup(Larkspur::Popup& popup, const PopupFrame& frame) {
    // The card is the animated part, not the root, so the dimming layer stays outside the
    // scale-in.
    popup.animContainer = frame.container->GetComponent<engine::RectTransform>();
    popup.animDuration = 0.25f;
    popup.animCurve = PopupCurve();
}

engine::Button& ShellParts::AddPopupButton(const PopupFrame& frame, std::string name,
                                           std::string_view label, bool primary, int slot,
                                           int slots) {
    engine::Button& button = UiFactory::MakeButton(*frame.buttons, std::move(name), label,
                                                   primary ? UiFactory::ButtonStyle::Primary
                                                           : UiFactory::ButtonStyle::Secondary);
    // Each slot takes an equal share of the row; the lower bound of 1 avoids a division by zero.
    // Slots count from 0, so slot must stay below slots for the button to lie inside the row.
    const float share = 1.0f / static_cast<float>(std::max(1, slots));
    const float gap = slots > 1 ? 16 : 0;
    engine::RectTransform& rect =
        UiFactory::Place(button.GetGameObject(), {share * static_cast<float>(slot), 0},
                         {share * static_cast<float>(slot + 1), 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Insets the button on both sides of its share. In a row 784 wide, two slots get 392 each,
    // less 16 on either side, which gives 360-wide buttons 32 apart. A lone button has no gap and
    // fills the row.
    rect.SetOffsetMin({gap, 0});
    rect.SetOffsetMax({-gap, 0});
    return button;
}

Larkspur::PopupInfo ShellParts::InfoOf(std::string_view id, Larkspur::Popup& popup) {
    return {std::string(id), engine::Handle<Larkspur::Popup>(&popup)};
}

Larkspur::PopupManager& ShellParts::AddPopupManager(engine::Scene& scene,
                                                    std::vector<Larkspur::PopupInfo> popups) {
    // The list is moved into the manager. Each entry only holds a handle, so the popups must
    // already have been made on a canvas.
    return scene.CreateObject("PopupManager")
        .AddComponentWith<Larkspur::PopupManager>(
            [&](Larkspur::PopupManager& manager) { manager.popupInfos = std::move(popups); });
}

Larkspur::PopupInfo ShellParts::AddNotEnoughCoinsPopup(engine::GameObject& canvas) {
    const std::string_view id = Larkspur::PopupIds::NotEnoughCoins;
    PopupFrame frame = MakePopupFrame(
        canvas, id, {880, 640}, "Not enough coins",
        "Finish levels, find bonus words or collect the daily gift to earn more coins.");
    UiFactory::DressPopup(*frame.root, "coin");
    // Slot 0 of 1, so the button spans the whole row.
    engine::Button& ok = AddPopupButton(frame, "NotEnoughCoinsClose", "OK", true, 0, 1);
    auto& popup = AttachPopup<Larkspur::Popup>(frame);
    // Captures a handle instead of the reference, so a click after the popup is gone does nothing.
    ok.onClick.Add([handle = engine::Handle<Larkspur::Popup>(&popup)] {
        if (handle) {
            handle->Hide(true);
        }
    });
    return InfoOf(id, popup);
}
