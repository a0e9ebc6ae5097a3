/*
 * Passes the game's requests on to the advertising, rating, settings, server and tutorial
 * services. Ads and support text go through static calls; the rating and server controllers are
 * looked up on each call, and a missing one gives false.
 */
#include "games/quillgrove/ServiceCalls.h"

#include "app/SingletonLookup.h"
#include "engine/core/GameObject.h"
#include "services/AppodealController.h"
#include "services/RateController.h"
#include "services/ServerSettingsController.h"
#include "services/SettingsPopup.h"
#include "services/TutorialHand.h"

namespace Larkspur::Quillgrove {

namespace {
constexpr int LetterMazeGame = 3;
}

void ServiceCalls::ShowBanner(bool levelCompleteScreen) {
    AppodealController::ShowBanner(levelCompleteScreen);
}

void ServiceCalls::HideBanner() {
    AppodealController::HideBanner();
}

void ServiceCalls::ShowInterstitial() {
    AppodealController::ShowInterstitial();
}

void ServiceCalls::ResetTimerForLevelComplete() {
    AppodealController::ResetTimerForLevelComplete();
}

// False means either that there is no rating controller or that its ShowPopup returned false.
bool ServiceCalls::ShowRatePopup() {
    auto* rating = FindInstance<RateController>();
    return rating != nullptr && rating->ShowPopup();
}

void ServiceCalls::SetSupportText(const std::string& text) {
    Tilestack::SettingsPopup::SetGameContext(LetterMazeGame, text);
}

bool ServiceCalls::NeedSyncGame3() {
    const auto* remote = FindInstance<ServerSettingsController>();
    return remote != nullptr && remote->NeedSyncGame3;
}

// Both outputs are reset first, so a false result leaves 0 and an empty name, not values from an
// earlier call. The function doesn't itself clear NeedSyncGame3.
bool ServiceCalls::GetDataForGame3(int& categoryNumber, std::string& levelName) {
    categoryNumber = 0;
    levelName.clear();
    auto* remote = FindInstance<ServerSettingsController>();
    if (remote == nullptr || !remote->NeedSyncGame3) {
        return false;
    }
    // The command's integer is the category number, its text the level's name.
    remote->GetDataForGame3(categoryNumber, levelName);
    return true;
}

// `hand` must carry a TutorialHand for `onComplete` to be passed on. Otherwise the object is
// destroyed and the callback is dropped without being called, so a caller must not use `hand`
// afterwards or wait for the callback.
void ServiceCalls::PlayTutorialHand(engine::GameObject& hand,
                                    const std::vector<engine::RectTransform*>& targets,
                                    std::function<void()> onComplete) {
    if (auto* tutorial = hand.GetComponent<TutorialHand>()) {
        tutorial->StartAnimation(targets, std::move(onComplete));
    } else {
        hand.Destroy(); // not a hand: nothing to play
    }
}

} // namespace Larkspur::Quillgrove
