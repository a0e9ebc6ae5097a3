/*
 * Opens popups by id and tracks which are open, in the order shown. Show looks the id up in
 * popupInfos, starts the popup and puts its handle at the end of activePopups; the popup's own
 * Hide reports back through OnPopupHiding, which takes it off again. Closing therefore goes
 * through Hide, and a popup stops counting as open when its fade-out starts, not when it ends.
 */
#include "app/PopupManager.h"

#include "app/PopupIds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Larkspur {

void PopupManager::Awake() {
    activePopups.clear();
    for (const PopupInfo& info : popupInfos) {
        if (Popup* popup = info.popup.Get()) {
            popup->Initialize();
        }
    }
}

// Linear search in list order, so the first of two entries with the same id wins. The pointer goes
// into popupInfos and is valid only until that list changes.
const PopupInfo* PopupManager::FindInfo(std::string_view id) const {
    auto found = std::find_if(popupInfos.begin(), popupInfos.end(),
                              [id](const PopupInfo& info) { return info.popupId == id; });
    return found != popupInfos.end() ? &*found : nullptr;
}

Popup* PopupManager::GetPopup(std::string_view id) const {
    const PopupInfo* info = FindInfo(id);
    return info != nullptr ? info->popup.Get() : nullptr;
}

void PopupManager::Show(std::string_view id) {
    Show(id, {}, nullptr);
}

void PopupManager::Show(std::string_view id, const std::vector<std::any>& inData) {
    Show(id, inData, nullptr);
}

void PopupManager::Show(std::string_view id, const std::vector<std::any>& inData,
                        Popup::PopupClosed popupClosed) {
    const PopupInfo* info = FindInfo(id);
    Popup* popup = info != nullptr ? info->popup.Get() : nullptr;
    // An unknown id and a popup that is gone end in the same error, and popupClosed is not called.
    if (popup == nullptr) {
        engine::Log::Error("PopupController",
                           "Popup with id " + std::string(id) + " does not exist");
        return;
    }
    popup->Show(inData, std::move(popupClosed));
    popup->GetGameObject().SetAsLastSibling();
    // Listed once: showing an open popup again moves it to the top instead of listing it twice,
    // which would leave it listed after its hide.
    const engine::Handle<Popup> handle(popup);
    std::erase(activePopups, handle);
    activePopups.push_back(handle);
}

bool PopupManager::IsOpen(std::string_view id) const {
    Popup* popup = GetPopup(id);
    return popup != nullptr && std::find(activePopups.begin(), activePopups.end(),
                                         engine::Handle<Popup>(popup)) != activePopups.end();
}

bool PopupManager::CloseActivePopup() {
    // Gone popups are dropped first, so back() below is a live one.
    std::erase_if(activePopups, [](const engine::Handle<Popup>& popup) { return !popup; });
    if (activePopups.empty()) {
        return false;
    }
    Popup& top = *activePopups.back();
    if (top.CanAndroidBackClose()) {
        top.Hide(true);
    }
    return true; // a popup that refuses the back key still consumes it
}

// Reaches a popup at any depth of the stack and does not ask CanAndroidBackClose.
void PopupManager::CloseActivePopup(std::string_view id) {
    if (IsOpen(id)) {
        GetPopup(id)->Hide(true);
    }
}

void PopupManager::FirstLauch() {
    Show(PopupIds::Consent);
}

void PopupManager::OnPopupHiding(Popup& popup) {
    // Shown again from its own close callback: it stays listed.
    if (popup.state != Popup::State::Hidding) {
        return;
    }
    const engine::Handle<Popup> handle(&popup);
    auto last = std::find(activePopups.rbegin(), activePopups.rend(), handle);
    if (last != activePopups.rend()) {
        // A reverse iterator's base() points one element further on, so it is advanced first: for
        // B in [A, B, C], base() gives C and next(last).base() gives B.
        activePopups.erase(std::next(last).base());
    }
}

std::vector<std::string> PopupManager::ActivePopupIds() const {
    std::vector<std::string> ids;
    for (const engine::Handle<Popup>& active : activePopups) {
        auto info =
            std::find_if(popupInfos.begin(), popupInfos.end(),
                         [&active](const PopupInfo& entry) { return entry.popup == active; });
        if (active && info != popupInfos.end()) {
            ids.push_back(info->popupId);
        }
    }
    return ids;
}

} // namespace Larkspur
