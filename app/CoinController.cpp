/*
 * Flies coins from rectangles to a target and steps the label up as each lands. AnimateCoins
 * starts one FlyCoin routine per coin, which takes a coin from the pool, places it at its start,
 * animates it to animateTo and then writes an amount worked out beforehand. The routines share no
 * running count: the label climbs because later coins get both longer delays and larger amounts.
 */
#include "app/CoinController.h"

#include "app/SingletonLookup.h"
#include "app/SoundIds.h"
#include "app/SoundManager.h"
#include "app/UIAnimation.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Rimlink {

namespace {

// The mean of the four corners is the centre whatever the pivot or rotation: a box from (0, 0) to
// (100, 40) gives (50, 20).
engine::Vector2 CenterOf(const engine::RectTransform& rect) {
    const auto corners = rect.ScreenCorners();
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

// A child of `container` at that scale looks `worldScale` large on screen.
engine::Vector2 RelativeScale(engine::Vector3 worldScale, const engine::RectTransform& container) {
    const engine::Vector3 parent = container.WorldScale();
    return {parent.x != 0 ? worldScale.x / parent.x : worldScale.x,
            parent.y != 0 ? worldScale.y / parent.y : worldScale.y};
}

} // namespace

void CoinController::Start() {
    Pool();
}

Larkspur::ObjectPool& CoinController::Pool() {
    // Built on first use, as coins may be asked for before Start has run. animationContainer and
    // coinTemplate have to be set by then to be used here.
    if (!coinPool) {
        if (!coinTemplate) {
            coinTemplate = [this] { return MakeDefaultCoin(); };
        }
        engine::RectTransform* container = animationContainer.Get();
        engine::GameObject* parent =
            container != nullptr ? &container->GetGameObject() : &GetGameObject();
        coinPool = std::make_unique<Larkspur::ObjectPool>(coinTemplate, 1, parent);
    }
    return *coinPool;
}

engine::GameObject* CoinController::MakeDefaultCoin() {
    return &Larkspur::UiFactory::Coin(GetGameObject());
}

void CoinController::SetCoinsText(int coins) {
    if (engine::Text* label = coinsText.Get()) {
        label->SetText(std::to_string(coins));
    }
}

void CoinController::AnimateCoins(int fromCoinAmount, int toCoinAmount) {
    engine::RectTransform* container = animationContainer.Get();
    const long long count = static_cast<long long>(toCoinAmount) - fromCoinAmount;
    if (container == nullptr || count <= 0) {
        // Nothing to fly: the label still has to end on the new count.
        SetCoinsText(toCoinAmount);
        return;
    }
    container->GetGameObject().SetActive(true);
    // One coin per unit gained, each starting at the container: from 5 to 8 passes it three times,
    // and the label reads 6, 7, 8.
    AnimateCoins(fromCoinAmount, toCoinAmount,
                 std::vector<engine::RectTransform*>(static_cast<std::size_t>(count), container));
}

void CoinController::AnimateCoins(int fromCoinAmount, int toCoinAmount,
                                  const std::vector<engine::RectTransform*>& fromRects) {
    if (auto* sounds = Larkspur::FindInstance<Larkspur::SoundManager>()) {
        sounds->Play(Larkspur::SoundIds::CoinsAwarded);
    }
    const std::size_t count = fromRects.size();
    const double span = static_cast<double>(toCoinAmount) - fromCoinAmount;
    for (std::size_t i = 0; i < count; ++i) {
        // From 100 to 110 over three rectangles gives 103, 106 and 110: the cast drops the
        // fraction, and the last share is the full span, so the label ends on toCoinAmount.
        const int amount = static_cast<int>(fromCoinAmount + span * static_cast<double>(i + 1) /
                                                                 static_cast<double>(count));
        StartRoutine(FlyCoin(fromRects[i], delayBetweenCoins * static_cast<float>(i), amount));
    }
}

engine::Routine CoinController::FlyCoin(engine::Handle<engine::RectTransform> from,
                                        float startDelay, int amount) {
    engine::RectTransform* container = animationContainer.Get();
    engine::RectTransform* target = animateTo.Get();
    engine::GameObject* coin = Pool().GetObject();
    if (coin != nullptr && container != nullptr && target != nullptr && from) {
        Larkspur::UIAnimation::DestroyAllAnimations(*coin);
        auto& rect = coin->GetOrAddComponent<engine::RectTransform>();
        // Placed over the start rectangle as its twin, then moved under the container.
        rect.SetParent(&container->GetGameObject(), false);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        rect.localRotationZ = 0;
        const engine::Vector2 scale = RelativeScale(from->WorldScale(), *container);
        rect.SetLocalScale({scale.x, scale.y, 1});
        rect.SetSizeDelta({from->Width(), from->Height()});
        rect.SetScreenPosition(CenterOf(*from));

        // Borrows the coin to work out where the target lies in its own anchored coordinates, then
        // puts it back at the start.
        const engine::Vector2 saved = rect.anchoredPosition;
        rect.SetScreenPosition(CenterOf(*target));
        const engine::Vector2 to = rect.anchoredPosition;
        rect.anchoredPosition = saved;
        // The coin's scale ends at 1, so its size has to carry the target's scale: 80 wide at
        // world scale 1.5 in a container of scale 0.5 becomes 80 * 3 = 240, which shows as 120,
        // just as the target does.
        const engine::Vector2 size = engine::Vector2::Scale(
            {target->Width(), target->Height()}, RelativeScale(target->WorldScale(), *container));

        using Larkspur::UIAnimation;
        UIAnimation* moves[] = {&UIAnimation::PositionX(rect, to.x, animationDuration),
                                &UIAnimation::PositionY(rect, to.y, animationDuration),
                                &UIAnimation::ScaleX(rect, 1, animationDuration),
                                &UIAnimation::ScaleY(rect, 1, animationDuration),
                                &UIAnimation::Width(rect, size.x, animationDuration),
                                &UIAnimation::Height(rect, size.y, animationDuration)};
        for (UIAnimation* move : moves) {
            move->style = UIAnimation::Style::EaseOut;
            // The stagger is on the moves and not on the routine, so the coin already sits at its
            // start while it waits.
            move->startDelay = startDelay;
        }
        moves[0]->OnAnimationFinished.Add(
            [](engine::GameObject& landed) { Larkspur::ObjectPool::ReturnObjectToPool(landed); });
        for (UIAnimation* move : moves) {
            move->Play();
        }
    } else if (coin != nullptr) {
        // The coin was taken before the checks, so it has to go back when it cannot fly.
        Larkspur::ObjectPool::ReturnObjectToPool(*coin);
    }
    // Waits as long whether or not a coin flew, so the label still reaches its amount at the usual
    // time.
    co_await engine::WaitSeconds(startDelay + animationDuration);
    SetCoinsText(amount);
}

} // namespace Rimlink
