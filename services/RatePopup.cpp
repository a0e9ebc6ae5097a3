/*
 * Builds and runs the rating popup, which asks first whether the player likes the game and then
 * leads to the store or to a support mail. Its three panels lie in the same card, and ShowPanel
 * makes one of them active at a time. Each step reports a number to analytics: 0 on opening, 1 for
 * yes, 2 for no, 3 for rating and 4 for writing.
 */
#include "services/RatePopup.h"

#include "app/ShellParts.h"
#include "app/SingletonLookup.h"
#include "app/UiFactory.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsHelper.h"
#include "services/AppLinks.h"
#include "services/RateController.h"
#include "services/ServicePopups.h"

using Larkspur::UiFactory;

namespace {

// Describes one button of a panel. The action is a plain function pointer, so the lambdas given
// for it must capture nothing; the popup comes in as the argument.
struct PanelButton {
    const char* name;
    const char* label;
    bool primary;
    void (*call)(RatePopup&);
};

// One of the three panels: its own heading, text and two buttons.
engine::GameObject& AddPanel(engine::GameObject& card, std::string name, std::string title,
                             std::string body, const PanelButton (&buttons)[2],
                             engine::Handle<RatePopup> popup) {
    engine::GameObject& panel = UiFactory::Node(card, std::move(name));
    engine::Text& heading = UiFactory::Label(panel, "Title", std::move(title),
                                             UiFactory::ButtonSize, UiFactory::Ink, true);
    UiFactory::Place(heading.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -104}, {-96, 80});
    engine::Text& text =
        UiFactory::Label(panel, "Body", std::move(body), UiFactory::BodySize, UiFactory::Ink, false,
                         engine::Text::Alignment::TopCenter);
    UiFactory::Stretch(text.GetGameObject(), 64, 210, 64, 210);
    engine::GameObject& row = UiFactory::Node(panel, "Buttons");
    UiFactory::Place(row, {0, 0}, {1, 0}, {0.5f, 0}, {0, 48}, {-96, 140});
    for (int slot = 0; slot < 2; ++slot) {
        const PanelButton& entry = buttons[slot];
        engine::Button& button = UiFactory::MakeButton(
            row, entry.name, entry.label,
            entry.primary ? UiFactory::ButtonStyle::Primary : UiFactory::ButtonStyle::Secondary);
        // Each slot takes half of the row: slot 0 spans 0 to 0.5 and slot 1 spans 0.5 to 1.
        auto& rect = UiFactory::Place(button.GetGameObject(), {0.5f * static_cast<float>(slot), 0},
                                      {0.5f * static_cast<float>(slot + 1), 1}, {0.5f, 0.5f},
                                      {0, 0}, {0, 0});
        // Each button is pulled in by 16 on both sides, which leaves a gap of 32 between the two.
        rect.SetOffsetMin({16, 0});
        rect.SetOffsetMax({-16, 0});
        // The click handler keeps a handle, so a click that arrives once the popup is gone does
        // nothing. The function pointer is copied out because the button array is a local of Add.
        button.onClick.Add([popup, call = entry.call] {
            if (RatePopup* live = popup.Get()) {
                call(*live);
            }
        });
    }
    return panel;
}

// Writes no rating state, so the prompt can come up again after the next spacing.
void Later(RatePopup& popup) {
    popup.Hide(true);
}

} // namespace

Larkspur::PopupInfo RatePopup::Add(engine::GameObject& canvas) {
    ShellParts::PopupFrame frame = ShellParts::MakePopupFrame(canvas, Id, {880, 700}, "", "");
    UiFactory::DressPopup(*frame.root, "star");
    auto& popup = ShellParts::AttachPopup<RatePopup>(frame);
    const engine::Handle<RatePopup> handle(&popup);
    engine::GameObject& card = *frame.container;

    const PanelButton mainButtons[2] = {
        {"RateDislike", "No", false, [](RatePopup& p) { p.ShowDislikePanel(); }},
        {"RateLike", "Yes!", true, [](RatePopup& p) { p.ShowRatePanel(); }}};
    const PanelButton rateButtons[2] = {
        {"RateLater", "Later", false, Later},
        {"RateGameButton", "Rate", true, [](RatePopup& p) { p.RateGame(); }}};
    const PanelButton dislikeButtons[2] = {
        {"RateDislikeLater", "Later", false, Later},
        {"RateContact", "Email us", true, [](RatePopup& p) { p.ContactUs(); }}};
    // The popup stores each panel for ShowPanel to switch. Which one is seen first is settled in
    // OnShowing, not by the order here.
    popup.mainPanel = &AddPanel(card, "MainPanel", "Enjoying Glyph Garden?",
                                "Tell us how the garden is growing for you.", mainButtons, handle);
    popup.ratePanel = &AddPanel(card, "RatePanel", "Thank you!",
                                "A few stars on the store help other players find the garden.",
                                rateButtons, handle);
    popup.dislikePanel =
        &AddPanel(card, "DislikePanel", "Sorry to hear that",
                  "Write to us and tell us what we can do better.", dislikeButtons, handle);
    return ShellParts::InfoOf(Id, popup);
}

RatePopup* RatePopup::FindOrAdd(Larkspur::PopupManager& popups) {
    return ServicePopups::FindOrAdd<RatePopup>(popups, Id, &RatePopup::Add);
}

std::string RatePopup::ContactMailBody(std::string_view deviceModel, std::string_view guid) {
    std::string body = "Tell us what you need help with\r\n\n\nDevice: ";
    body += deviceModel;
    body += "\nGUID: ";
    body += guid;
    return body;
}

void RatePopup::ShowPanel(const engine::Handle<engine::GameObject>& panel) {
    for (const engine::Handle<engine::GameObject>* each : {&mainPanel, &ratePanel, &dislikePanel}) {
        if (engine::GameObject* object = each->Get()) {
            // Compares the addresses of the handles, not the objects they point to, so the
            // argument has to be one of the three members themselves. A copy of a handle would
            // match none and switch all the panels off.
            object->SetActive(each == &panel);
        }
    }
}

void RatePopup::OnShowing(const std::vector<std::any>& inData) {
    (void)inData;
    // The popup is reused, and its last showing may have ended on another panel, so each opening
    // goes back to the question.
    ShowPanel(mainPanel);
    AnalyticsHelper::RateAction(0);
}

void RatePopup::ShowRatePanel() {
    AnalyticsHelper::RateAction(1);
    ShowPanel(ratePanel);
}

void RatePopup::ShowDislikePanel() {
    AnalyticsHelper::RateAction(2);
    ShowPanel(dislikePanel);
}

void RatePopup::RateGame() {
    AnalyticsHelper::RateAction(3);
    // Stored before the store page opens, so the choice is already recorded when the player leaves
    // the app. Without a controller the same key is written directly, and the value 1 is what
    // makes RateController::ShowPopup refuse from then on.
    if (RateController* rating = Larkspur::FindInstance<RateController>()) {
        rating->SetRateState(true);
    } else if (auto* prefs = GetEngine().Services().Find<engine::Preferences>()) {
        prefs->SetInt(std::string(RateController::RateKey), 1);
    }
    AppLinks::Open(GetEngine(), storeUrl);
    Hide(false);
}

void RatePopup::ContactUs() {
    AnalyticsHelper::RateAction(4);
    // The device's model and id go into the mail text, so support can tell which installation the
    // message is about. Unlike RateGame, this leaves the rating state alone, and the prompt may
    // return later.
    const AppLinks::Device device = AppLinks::SupportDevice(GetEngine());
    AppLinks::Open(GetEngine(), AppLinks::MailLink(supportEmail, SupportSubject,
                                                   ContactMailBody(device.model, device.guid)));
    Hide(false);
}
