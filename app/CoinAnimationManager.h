#pragma once

#include "app/ObjectPool.h"
#include "app/SingletonComponent.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Rect.h"

#include <memory>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace Larkspur::Tilestack {

// The app-wide coin counter and its flying coins. The wallet refreshes it on every change; coin
// rewards fly coins from a screen rectangle into it, and the counter climbs as each one lands.
class CoinAnimationManager final : public SingletonComponent<CoinAnimationManager> {
public:
    // Settings.
    engine::Handle<engine::Text> coinsText;
    engine::Handle<engine::Text> coinsText2;                  // may be absent
    engine::Handle<engine::RectTransform> animationContainer; // where flying coins move
    engine::Handle<engine::RectTransform> animateToMarker;    // the counter the coins fly to
    engine::Handle<engine::RectTransform> extraWordsMarker;   // the extra-words button
    // Makes one flying coin; by default a coin image.
    ObjectPool::ObjectTemplate coinTemplate;
    int amountPerCoin = 5;
    float animationDuration = 0.5f;
    float explodeAnimationDuration = 0.25f;
    float delayBeforeExtraWordsCoins = 0.3f;
    float explodeForceOffset = 60;

    // State.
    std::unique_ptr<ObjectPool> coinPool;
    int numCoinsAnimating = 0;
    int animCoinsAmount = 0; // the count shown during a flight
    bool needUpdate = false;
    int coins = 0; // the count to show

    // The texts show `coins` at the end of the frame.
    void SetCoinsText(int coins);
    // Flies ceil((to - from) / amountPerCoin) coins from fromRect (screen space) to the counter.
    void AnimateCoins(int fromCoinAmount, int toCoinAmount, engine::Rect fromRect,
                      float explodeForce, float startDelay);
    // From the extra-words button, without a burst, after delayBeforeExtraWordsCoins.
    void AnimateExtraWordsCoins(int from, int to);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Routine CoinRoutine(engine::Rect fromRect, float explodeForce, float startDelay);
    void CountCoinIn();
    engine::GameObject* MakeDefaultCoin();
};

} // namespace Larkspur::Tilestack
