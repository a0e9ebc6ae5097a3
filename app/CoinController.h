#pragma once

#include "app/ObjectPool.h"
#include "app/SingletonComponent.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace Rimlink {

// The coin display of the level-complete overlays: coins fly from given rectangles (or from the
// animation container) to the label, which counts up as each one lands.
class CoinController final : public Larkspur::SingletonComponent<CoinController> {
public:
    // Settings.
    engine::Handle<engine::Text> coinsText;
    engine::Handle<engine::RectTransform> animateTo;
    engine::Handle<engine::RectTransform> animationContainer;
    // Makes one flying coin; by default a coin image.
    Larkspur::ObjectPool::ObjectTemplate coinTemplate;
    float animationDuration = 0.5f;
    float delayBetweenCoins = 0.08f;

    std::unique_ptr<Larkspur::ObjectPool> coinPool;

    void SetCoinsText(int coins);
    // (to - from) coins, all from the animation container, which is shown first.
    void AnimateCoins(int fromCoinAmount, int toCoinAmount);
    // One coin from each rectangle, delayBetweenCoins apart; coin i (of N) sets the label to
    // from + (to - from) * (i + 1) / N as it lands.
    void AnimateCoins(int fromCoinAmount, int toCoinAmount,
                      const std::vector<engine::RectTransform*>& fromRects);

protected:
    void Start() override;

private:
    Larkspur::ObjectPool& Pool();
    engine::Routine FlyCoin(engine::Handle<engine::RectTransform> from, float startDelay,
                            int amount);
    engine::GameObject* MakeDefaultCoin();
};

} // namespace Rimlink
