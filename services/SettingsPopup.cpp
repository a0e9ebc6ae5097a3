/*
 * Builds the settings popup, keeps its switches in step with the stored settings, and carries out
 * its buttons. Add lays out the card and ties each button to a method that ends in SettingsAction,
 * the one place where actions are reported and dispatched. Start subscribes to the switches once,
 * and every showing reads their values again, so changes flow from the switches to the sound
 * manager and preferences and back. The game context texts are static: they outlive any one popup
 * and are read when the support mail is made.
 */
#include "services/SettingsPopup.h"

#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "app/ShellParts.h"
#include "app/SingletonLookup.h"
#include "app/SoundManager.h"
#include "app/UiFactory.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/InstalledPackages.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsHelper.h"
#include "services/AppLinks.h"
#include "services/NotificationSettings.h"
#include "services/RateController.h"
#include "services/SettingsToggle.h"

namespace Larkspur::Tilestack {

namespace {

constexpr float RowTop = 236, RowHeight = 116, ButtonHeight = 100, ButtonGap = 20;

// Rows are stacked downwards from RowTop, RowHeight apart: index 2 sits at -(236 + 2 * 116) = -468
// from the card's top. The name is used twice, for the row object ("MusicToggleRow") and for the
// switch in it ("SettingsMusicToggle").
engine::Handle<SettingsToggle> AddToggleRow(engine::GameObject& card, int index,
                                            std::string_view label, std::string name) {
    engine::GameObject& row = UiFactory::Node(card, std::string(name) + "Row");
    UiFactory::Place(row, {0, 1}, {1, 1}, {0.5f, 1},
                     {0, -RowTop - RowHeight * static_cast<float>(index)}, {-128, RowHeight});
    UiFactory::Label(row, "Label", std::string(label), UiFactory::BodySize, UiFactory::Ink, false,
                     engine::Text::Alignment::MiddleLeft);
    SettingsToggle& toggle = SettingsToggle::Make(row, "Settings" + name);
    return engine::Handle<SettingsToggle>(&toggle);
}

template <class Call>
void AddAction(engine::GameObject& card, int index, std::string name, std::string_view label,
               const char* icon, engine::Handle<SettingsPopup> popup, Call call) {
    engine::Button& button = UiFactory::MakeButton(
        card, std::move(name), label, UiFactory::ButtonStyle::Secondary, UiFactory::BodySize);
    // The 3 is the number of switch rows above the buttons, so it has to change along with them.
    // The first button starts at 236 + 348 + 36 = 620; the fifth (index 4) starts at 620 + 4 * 120
    // = 1100 and ends at 1200, within the 1440 asked for the popup.
    const float top = RowTop + RowHeight * 3 + 36 + (ButtonHeight + ButtonGap) * index;
    UiFactory::Place(button.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -top},
                     {-128, ButtonHeight});
    if (icon != nullptr) {
        UiFactory::AddButtonIcon(button, icon);
    }
    // The click holds a handle, not a pointer, so a tap that comes after the popup is gone does
    // nothing.
    button.onClick.Add([popup, call] {
        if (SettingsPopup* live = popup.Get()) {
            call(*live);
        }
    });
}

} // namespace

// The order matters: the frame gives the card, the component takes the switches, and only then is
// there a handle for the button callbacks to hold. The result is neither initialized nor listed
// here; ServicePopups::FindOrAdd does both for a popup it adds.
PopupInfo SettingsPopup::Add(engine::GameObject& canvas) {
    ShellParts::PopupFrame frame =
        ShellParts::MakePopupFrame(canvas, Id, {880, 1440}, "Settings", "");
    UiFactory::DressPopup(*frame.root, "gear");
    engine::GameObject& card = *frame.container;

    engine::Button& close = ShellParts::AddPopupButton(frame, "SettingsClose", "Close", true, 0, 1);
    // Start and SyncToggles reach the switches only through these three handles, so they are
    // filled while the component is being added.
    auto& popup = frame.root->AddComponentWith<SettingsPopup>([&](SettingsPopup& p) {
        ShellParts::ConfigurePopup(p, frame);
        p.musicToggle = AddToggleRow(card, 0, "Music", "MusicToggle");
        p.soundToggle = AddToggleRow(card, 1, "Sound effects", "SoundToggle");
        p.notificationToggle = AddToggleRow(card, 2, "Daily reminders", "NotificationToggle");
    });
    const engine::Handle<SettingsPopup> handle(&popup);
    AddAction(card, 0, "SettingsRate", "Rate us", "star", handle,
              [](SettingsPopup& p) { p.Rate(); });
    AddAction(card, 1, "SettingsLike", "Like us", "leaf", handle,
              [](SettingsPopup& p) { p.FacebookLike(); });
    AddAction(card, 2, "SettingsSupport", "Contact support", nullptr, handle,
              [](SettingsPopup& p) { p.SendEmail(); });
    AddAction(card, 3, "SettingsDataPrivacy", "Data privacy", nullptr, handle,
              [](SettingsPopup& p) { p.OpenDataPrivacy(); });
    AddAction(card, 4, "SettingsPrivacyPolicy", "Privacy policy", nullptr, handle,
              [](SettingsPopup& p) { p.OpenPrivacy(); });
    close.onClick.Add([handle] {
        if (handle) {
            handle->Hide(true);
        }
    });
    return ShellParts::InfoOf(Id, popup);
}

// Games count from 1 and slots from 0, so game 4 writes slot 3. A number outside 1 to 4 is
// ignored.
void SettingsPopup::SetGameContext(int game, std::string text) {
    if (game >= 1 && game <= static_cast<int>(gameContexts.size())) {
        gameContexts[static_cast<std::size_t>(game - 1)] = std::move(text);
    }
}

// An unknown game gets a static empty string, so the returned reference is valid in either case.
// For a known game it refers to the live slot, and a later SetGameContext shows through it.
const std::string& SettingsPopup::GameContext(int game) {
    static const std::string none;
    if (game < 1 || game > static_cast<int>(gameContexts.size())) {
        return none;
    }
    return gameContexts[static_cast<std::size_t>(game - 1)];
}

// Slots are searched by game number, not by when they were written: with texts for games 2 and 4,
// only game 2's is returned. Clearing a finished game's text is what lets a later one through.
std::string SettingsPopup::GetData() {
    for (const std::string& context : gameContexts) {
        if (!context.empty()) {
            return context + "\n";
        }
    }
    return {};
}

// A context from GetData already ends in a line break, so "Level 3\n" is followed by two blank
// lines before the device line. An empty context still leaves the device and GUID lines in place.
std::string SettingsPopup::SupportMailBody(std::string_view context, std::string_view deviceModel,
                                           std::string_view guid) {
    std::string body = "Tell us what you need help with\r\n\n";
    body += context;
    body += "\n\nDevice: ";
    body += deviceModel;
    body += "\nGUID: ";
    body += guid;
    body += "\n";
    return body;
}

// Put together afresh on each call, so the mail carries the context as it stands at the tap.
std::string SettingsPopup::SupportMailLink() const {
    const AppLinks::Device device = AppLinks::SupportDevice(GetEngine());
    return AppLinks::MailLink(supportEmail, SupportSubject,
                              SupportMailBody(GetData(), device.model, device.guid));
}

// The values are set without notifying; otherwise each refresh would run the change handlers and
// write the settings back. With no sound manager, the music and effects switches keep the state
// they have.
void SettingsPopup::SyncToggles() {
    if (const SoundManager* sound = FindInstance<SoundManager>()) {
        if (SettingsToggle* music = musicToggle.Get()) {
            music->SetIsOnWithoutNotify(sound->IsMusicOn());
        }
        if (SettingsToggle* effects = soundToggle.Get()) {
            effects->SetIsOnWithoutNotify(sound->IsSoundEffectsOn());
        }
    }
    if (SettingsToggle* reminders = notificationToggle.Get()) {
        reminders->SetIsOnWithoutNotify(NotificationSettings::NotificationEnable(
            GetEngine().Services().Find<engine::Preferences>()));
    }
}

void SettingsPopup::Start() {
    // A second run would add a second set of handlers, and each flip would then be handled twice.
    if (subscribed) {
        return;
    }
    subscribed = true;
    SyncToggles();
    const engine::Handle<SettingsPopup> self(this);
    // Ties one switch to one handler method and keeps the connection with the popup. A switch that
    // is missing is skipped, and the others still work.
    const auto subscribe = [&](engine::Handle<SettingsToggle> toggle,
                               void (SettingsPopup::*handler)(bool)) {
        if (SettingsToggle* live = toggle.Get()) {
            connections += live->onValueChanged.Add([self, handler](bool isOn) {
                if (SettingsPopup* popup = self.Get()) {
                    (popup->*handler)(isOn);
                }
            });
        }
    };
    subscribe(musicToggle, &SettingsPopup::OnMusicValueChanged);
    subscribe(soundToggle, &SettingsPopup::OnSoundEffectsValueChanged);
    subscribe(notificationToggle, &SettingsPopup::OnNotificationValueChanged);
}

void SettingsPopup::OnShowing(const std::vector<std::any>& inData) {
    (void)inData;
    // Switched elsewhere since the last showing, the switches still tell the truth.
    SyncToggles();
    AnalyticsHelper::OpenSettingsPreview();
}

void SettingsPopup::OnMusicValueChanged(bool isOn) {
    if (SoundManager* sound = FindInstance<SoundManager>()) {
        sound->SetSoundTypeOnOff(SoundType::Music, isOn);
    }
}

void SettingsPopup::OnSoundEffectsValueChanged(bool isOn) {
    if (SoundManager* sound = FindInstance<SoundManager>()) {
        sound->SetSoundTypeOnOff(SoundType::SoundEffect, isOn);
    }
}

void SettingsPopup::OnNotificationValueChanged(bool isOn) {
    NotificationSettings::SetNotificationEnable(GetEngine().Services().Find<engine::Preferences>(),
                                                isOn);
}

// The ids follow neither the order of the buttons nor their indices: "Rate us" is the top button
// but id 3. The report goes out before the switch, so an id outside 0 to 4 is reported and then
// does nothing.
void SettingsPopup::SettingsAction(int id) {
    AnalyticsHelper::SettingsAction(id);
    switch (id) {
    case 0:
        if (PopupManager* popups = FindInstance<PopupManager>()) {
            popups->Show(PopupIds::Consent);
        }
        break;
    case 1:
        AppLinks::Open(GetEngine(), privacyPolicyUrl);
        break;
    case 2:
        AppLinks::Open(GetEngine(), SupportMailLink());
        break;
    case 3:
        // The rating is recorded before the store opens. When no controller is found, the mark
        // goes straight into the preferences under the controller's own key.
        if (RateController* rating = FindInstance<RateController>()) {
            rating->SetRateState(true);
        } else if (auto* prefs = GetEngine().Services().Find<engine::Preferences>()) {
            prefs->SetInt(std::string(RateController::RateKey), 1);
        }
        AppLinks::Open(GetEngine(), storeUrl);
        break;
    case 4: {
        const auto* installed = GetEngine().Services().Find<engine::InstalledPackages>();
        // Without the package service the app counts as not installed, and the web address is
        // opened.
        const bool app = installed != nullptr && installed->Contains(SocialAppPackage);
        AppLinks::Open(GetEngine(), app ? socialAppUrl : socialWebUrl);
        break;
    }
    default:
        break;
    }
}

// This and the four methods after it only give names to the action ids, so a changed id must be
// changed here and in the switch of SettingsAction.
void SettingsPopup::OpenDataPrivacy() {
    SettingsAction(0);
}

void SettingsPopup::OpenPrivacy() {
    SettingsAction(1);
}

void SettingsPopup::SendEmail() {
    SettingsAction(2);
}

void SettingsPopup::Rate() {
    SettingsAction(3);
}

void SettingsPopup::FacebookLike() {
    SettingsAction(4);
}

} // namespace Larkspur::Tilestack
