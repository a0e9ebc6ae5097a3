/*
 * Builds the ask-a-friend popup and runs its share action. Add makes the frame, the two buttons
 * and the component, FindOrAdd hands Add to ServicePopups as the builder, and Share hides the
 * popup, starts the screenshot share and reports the event.
 */
#include "services/HelpPopup.h"

#include "app/PopupManager.h"
#include "app/ShellParts.h"
#include "app/SingletonLookup.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "services/AnalyticsHelper.h"
#include "services/ScreenshotShare.h"
#include "services/ServicePopups.h"

using Larkspur::UiFactory;

Larkspur::PopupInfo HelpPopup::Add(engine::GameObject& canvas) {
    ShellParts::PopupFrame frame = ShellParts::MakePopupFrame(
        canvas, Id, {880, 700}, "Ask a friend",
        "Stuck on a word? Send a picture of this puzzle to a friend and solve it together.");
    UiFactory::DressPopup(*frame.root, "leaf");
    engine::Button& later = ShellParts::AddPopupButton(frame, "HelpClose", "Not now", false, 0, 2);
    engine::Button& share = ShellParts::AddPopupButton(frame, "HelpShare", "Share", true, 1, 2);
    auto& popup = ShellParts::AttachPopup<HelpPopup>(frame);
    // The click handlers hold a handle, not a reference, so a click after the popup is destroyed
    // is ignored.
    const engine::Handle<HelpPopup> handle(&popup);
    later.onClick.Add([handle] {
        if (handle) {
            handle->Hide(true);
        }
    });
    share.onClick.Add([handle] {
        if (handle) {
            handle->Share();
        }
    });
    return ShellParts::InfoOf(Id, popup);
}

HelpPopup* HelpPopup::FindOrAdd(Larkspur::PopupManager& popups) {
    return ServicePopups::FindOrAdd<HelpPopup>(popups, Id, &HelpPopup::Add);
}

std::string HelpPopup::Message() const {
    // The separating space comes only with a link, so an empty shortLink leaves no trailing blank.
    return shortLink.empty() ? std::string(ShareText) : std::string(ShareText) + " " + shortLink;
}

void HelpPopup::Share() {
    Hide(false);
    // The popup goes inactive once it has faded out, so the scene's popup manager carries on.
    Larkspur::PopupManager* popups = Larkspur::FindInstance<Larkspur::PopupManager>();
    const ScreenshotShare::Message message{std::string(ShareSubject), Message()};
    // The routine needs an active component to run on; without one the share goes through a direct
    // call.
    if (popups != nullptr && popups->IsActiveAndEnabled()) {
        popups->StartRoutine(
            ScreenshotShare::Run(GetEngine(), engine::Handle<Larkspur::Popup>(this), message));
    } else {
        ScreenshotShare::CaptureAndShare(GetEngine(), message);
    }
    // Reported however the share turns out, since no result is looked at here.
    AnalyticsHelper::AskFriend();
}
