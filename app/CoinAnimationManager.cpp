/*
 * Flies pooled coins into the coin counter and makes the number climb as they land. AnimateCoins
 * starts one CoinRoutine per coin; each bursts outwards, flies to the marker and ends in
 * CountCoinIn, which advances the shown number. SetCoinsText just stores that number, and
 * LateUpdate writes it to the labels. The wallet's count is read here but not changed: it caps the
 * number while coins fly and replaces it when the last one lands.
 */
#include "app/CoinAnimationManager.h"

#include "app/CoinsManager.h"
#include "app/SingletonLookup.h"
#include "app/SoundIds.h"
#include "app/SoundManager.h"
#include "app/UIAnimation.h"
#include "app/UiFactory.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Larkspur::Tilestack {

namespace {

// Where `rect` (a child of the flight container) must sit for its pivot to land on `screen`.
engine::Vector2 AnchoredPositionFor(engine::RectTransform& rect, engine::Vector2 screen) {
    // Lets the rect do the conversion: it is moved to the screen point, its anchored position is
    // read, and the old position is put back. Anchors and pivot must be final before the call, as
    // the result depends on them.
    const engine::Vector2 saved = rect.anchoredPosition;
    rect.SetScreenPosition(screen);
    const engine::Vector2 placed = rect.anchoredPosition;
    rect.anchoredPosition = saved;
    return placed;
}

engine::Vector2 ScreenToContainerSize(engine::Vector2 size,
                                      const engine::RectTransform& container) {
    // Divides out the container's scale, so 100 screen units under a scale of 2 become 50. An axis
    // with scale 0 keeps its size undivided.
    const engine::Vector3 scale = container.WorldScale();
    return {scale.x != 0 ? size.x / scale.x : size.x, scale.y != 0 ? size.y / scale.y : size.y};
}

void PlaySound(std::string_view id, float delay) {
    if (auto* sounds = FindInstance<SoundManager>()) {
        sounds->Play(id, false, delay);
    }
}

} // namespace

void CoinAnimationManager::Awake() {
    if (!coinTemplate) {
        coinTemplate = [this] { return MakeDefaultCoin(); };
    }
    engine::GameObject& container =
        ObjectPool::CreatePoolContainer(GetGameObject(), "pool_container");
    coinPool = std::make_unique<ObjectPool>(coinTemplate, 1, &container);
}

engine::GameObject* CoinAnimationManager::MakeDefaultCoin() {
    return &Larkspur::UiFactory::Coin(GetGameObject());
}

void CoinAnimationManager::SetCoinsText(int value) {
    // Several calls in one frame cost one text update, showing the last value.
    coins = value;
    needUpdate = true;
}

void CoinAnimationManager::LateUpdate() {
    if (!needUpdate) {
        return;
    }
    const std::string shown = std::to_string(coins);
    for (const auto& text : {coinsText, coinsText2}) {
        if (engine::Text* label = text.Get()) {
            label->SetText(shown);
        }
    }
    needUpdate = false;
}

void CoinAnimationManager::OnDisable() {
    // The flights' routines stop with the component; forget them so the next flight starts
    // counting afresh, and show the true count.
    if (numCoinsAnimating > 0) {
        numCoinsAnimating = 0;
        coins = CoinsManager::NumCoins;
        needUpdate = true;
    }
}

void CoinAnimationManager::AnimateCoins(int fromCoinAmount, int toCoinAmount, engine::Rect fromRect,
                                        float explodeForce, float startDelay) {
    // A batch that starts while coins are still flying keeps the running number; resetting it
    // would make the counter jump.
    if (numCoinsAnimating == 0) {
        animCoinsAmount = fromCoinAmount;
    }
    const int perCoin = std::max(1, amountPerCoin);
    // Subtracted in 64 bits so that far-apart amounts cannot overflow, then rounded up: from 0 to
    // 12 at 5 per coin is (12 + 4) / 5 = 3 coins. With 12 in the wallet they show 5, 10 and then
    // 12.
    const long long gained = static_cast<long long>(toCoinAmount) - fromCoinAmount;
    // Nothing flies for a loss: a negative count would wreck the in-flight bookkeeping.
    const int count = gained > 0 ? static_cast<int>((gained + perCoin - 1) / perCoin) : 0;
    if (count == 0) {
        return;
    }
    // The whole batch is counted before its first routine starts, so a coin that counts in at once
    // cannot bring the number to 0 while others are still to come.
    numCoinsAnimating += count;
    for (int i = 0; i < count; ++i) {
        StartRoutine(CoinRoutine(fromRect, explodeForce, startDelay));
    }
    PlaySound(SoundIds::CoinsAwarded, startDelay);
}

void CoinAnimationManager::AnimateExtraWordsCoins(int from, int to) {
    engine::Rect fromRect;
    if (engine::RectTransform* marker = extraWordsMarker.Get()) {
        fromRect = marker->ScreenRect();
    }
    AnimateCoins(from, to, fromRect, 0, delayBeforeExtraWordsCoins);
}

engine::Routine CoinAnimationManager::CoinRoutine(engine::Rect fromRect, float explodeForce,
                                                  float startDelay) {
    if (startDelay > 0) {
        co_await engine::WaitSeconds(startDelay);
    }
    engine::RectTransform* container = animationContainer.Get();
    engine::GameObject* coin =
        container != nullptr ? coinPool->GetObject(container->GetGameObject()) : nullptr;
    // A coin that cannot fly must still count in, or numCoinsAnimating would not return to 0 and
    // later batches would go on from an old number.
    if (coin == nullptr) {
        CountCoinIn();
        co_return;
    }
    UIAnimation::DestroyAllAnimations(*coin);
    auto& rect = coin->GetOrAddComponent<engine::RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetLocalScale({1, 1, 1});
    rect.SetSizeDelta(ScreenToContainerSize(fromRect.Size(), *container));
    rect.SetScreenPosition(fromRect.Center());

    auto& random = GetEngine().GetRandom();
    const auto [dx, dy] = random.UnitVector2();
    // With explodeForce 0, as for the extra-words coins, the random part still moves the coin up
    // to explodeForceOffset away.
    const float force = explodeForce + random.Range(0.0f, explodeForceOffset);
    const float burst = std::max(0.0f, explodeAnimationDuration + random.Range(-0.05f, 0.05f));
    const engine::Vector2 burstTo = rect.anchoredPosition + engine::Vector2(dx, dy) * force;
    for (UIAnimation* move : {&UIAnimation::PositionX(rect, burstTo.x, burst),
                              &UIAnimation::PositionY(rect, burstTo.y, burst)}) {
        move->style = UIAnimation::Style::EaseOut;
        move->Play();
    }
    co_await engine::WaitSeconds(burst);

    const float flight = std::max(0.0f, animationDuration + random.Range(-0.1f, 0.1f));
    engine::RectTransform* marker = animateToMarker.Get();
    if (marker != nullptr && coin->ActiveInHierarchy()) {
        const engine::Rect target = marker->ScreenRect();
        const engine::Vector2 to = AnchoredPositionFor(rect, target.Center());
        const engine::Vector2 size = ScreenToContainerSize(target.Size(), *container);
        UIAnimation* moves[] = {&UIAnimation::PositionX(rect, to.x, flight),
                                &UIAnimation::PositionY(rect, to.y, flight),
                                &UIAnimation::Width(rect, size.x, flight),
                                &UIAnimation::Height(rect, size.y, flight)};
        for (UIAnimation* move : moves) {
            move->style = UIAnimation::Style::EaseIn;
        }
        // Hooked on one of the four equally long moves, so the coin goes back to the pool once and
        // not four times.
        moves[0]->OnAnimationFinished.Add(
            [](engine::GameObject& landed) { ObjectPool::ReturnObjectToPool(landed); });
        for (UIAnimation* move : moves) {
            move->Play();
        }
    } else {
        ObjectPool::ReturnObjectToPool(*coin);
    }
    // Timed 0.1 seconds before landing: a 0.5 second flight starts the sound after 0.4. The sound
    // and the count follow even when there was no marker to fly to.
    PlaySound(SoundIds::Coin, std::max(0.0f, flight - 0.1f));
    co_await engine::WaitSeconds(flight);
    CountCoinIn();
}

void CoinAnimationManager::CountCoinIn() {
    numCoinsAnimating = std::max(0, numCoinsAnimating - 1);
    animCoinsAmount += std::max(1, amountPerCoin);
    // The running number can overshoot, since the last coin of a batch may stand for less than
    // amountPerCoin; the wallet's count then wins.
    if (numCoinsAnimating == 0 || CoinsManager::NumCoins < animCoinsAmount) {
        SetCoinsText(CoinsManager::NumCoins);
    } else {
        SetCoinsText(animCoinsAmount);
    }
}

} // namespace Larkspur::Tilestack
