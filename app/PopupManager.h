#pragma once

#include "app/Popup.h"
#include "app/PopupInfo.h"
#include "app/SingletonComponent.h"
#include "engine/core/Handle.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace Larkspur {

// The scene's popup stack. popupInfos is a scene setting: give it in AddComponentWith's
// configure, with the popups already made, because creation initialises every listed popup.
class PopupManager final : public SingletonComponent<PopupManager> {
public:
    std::vector<PopupInfo> popupInfos;
    // In the order shown; the last one is on top.
    std::vector<engine::Handle<Popup>> activePopups;

    void Show(std::string_view id);
    void Show(std::string_view id, const std::vector<std::any>& inData);
    void Show(std::string_view id, const std::vector<std::any>& inData,
              Popup::PopupClosed popupClosed);
    bool IsOpen(std::string_view id) const;
    // Hides the top popup if it lets the back key close it. False only when none is open.
    bool CloseActivePopup();
    // Hides that popup as cancelled when it is open.
    void CloseActivePopup(std::string_view id);
    void FirstLauch();
    // Every popup calls this as it starts to hide.
    void OnPopupHiding(Popup& popup);

    // The first popup registered under id, or null.
    Popup* GetPopup(std::string_view id) const;
    // Ids of the open popups, bottom first.
    std::vector<std::string> ActivePopupIds() const;

protected:
    void Awake() override;

private:
    const PopupInfo* FindInfo(std::string_view id) const;
};

} // namespace Larkspur
