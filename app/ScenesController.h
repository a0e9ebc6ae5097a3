#pragma once

#include "app/DebugModeData.h"
#include "app/ScenesEnum.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <string>

// One per scene: loads scenes by their numbers and, on the menu, turns the back key into the
// "quit" popup. The first controller of a scene registers itself in SOInasances; a second one
// removes itself.
class ScenesController final : public engine::Component {
public:
    // Settings.
    std::shared_ptr<DebugModeData> debugModeData;

    void LoadScene(ScenesEnum scene);
    // Scene 0 (the menu) also hides the banner ad.
    void LoadScene(int scene);
    // The active scene's number and name.
    int GetLevelCount() const;
    std::string GetLevelName() const;

    // Hook for the ads service: raised by LoadScene(0) to hide the banner.
    static engine::Event<>& OnHideBanner();

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
};
