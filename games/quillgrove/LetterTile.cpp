/*
 * Drives one tile's letter, colours, hint transparency and scale animations. Selection and hints
 * share the background image but not the same part of its colour: selection changes the hue and
 * keeps the alpha, while a hint changes only the alpha. The press and grow routines both write the
 * tile's local scale and raise isAnimations while they run, and a press is skipped while that flag
 * is up. The pop-in instead goes through an engine animation clip.
 */
#include "games/quillgrove/LetterTile.h"

#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Curve.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Larkspur::Quillgrove {

namespace {

constexpr float PressSeconds = 0.1f;
constexpr float PressScale = 0.9f;
constexpr float PopInSeconds = 0.25f;
constexpr float GrowSeconds = 1.5f;

// A straight line from 0 to `to`: both keys carry the line's own slope as tangent, so the curve
// doesn't ease at either end. A rise to 1 over 0.25 s has slope 4. `seconds` is a divisor and must
// not be zero.
engine::Curve LinearRamp(float to, float seconds) {
    const float slope = to / seconds;
    return engine::Curve({{0, 0, slope, slope}, {seconds, to, slope, slope}});
}

} // namespace

// An id that is neither of the two selected-look ids gets white, so a mistyped id shows as white
// instead of failing.
engine::Color LetterTile::DefaultThemeColor(const std::string& id) {
    if (id == SelectedBackgroundColorId) {
        return UiFactory::Hex(UiFactory::Coral);
    }
    if (id == SelectedLetterColorId) {
        return UiFactory::Hex(UiFactory::Ink);
    }
    return engine::Color::White;
}

engine::Color LetterTile::ThemeColor(const std::string& id) {
    // Connection point for the theme shop: its active theme's colour for `id` belongs here once
    // the theme manager exists; until then the default theme's.
    return DefaultThemeColor(id);
}

void LetterTile::SetLetter(char value) {
    letter = value;
    if (letterText) {
        letterText->SetText(std::string(1, value));
    }
}

// There is no test for an unchanged value, so selecting a tile that is already selected replays
// the press. Deselecting restores the stored normal colours and plays nothing.
void LetterTile::SetSelected(bool value) {
    selected = value;
    if (backgroundImage) {
        backgroundImage->sprite = value ? selectedSprite : normalSprite;
        const engine::Color color =
            value ? ThemeColor(SelectedBackgroundColorId) : backgroundNormalColor;
        // The hint transparency is the tile's own; selection leaves it alone.
        backgroundImage->SetColor(color.WithAlpha(backgroundImage->color.a));
    }
    if (letterText) {
        letterText->SetColor(value ? ThemeColor(SelectedLetterColorId) : letterNormalColor);
    }
    if (selectionRing) {
        selectionRing->GetGameObject().SetActive(value);
    }
    // The press takes the tile's current scale as its resting size. Started halfway through
    // another animation, it would return the tile to that halfway scale, hence the flag test.
    if (value && !isAnimations && IsActiveAndEnabled()) {
        StartRoutine(PressAnimation());
    }
}

// Only alpha changes, so the tile keeps its selected or normal colour. The half transparency lasts
// until this is called with false or EnableLetter sets alpha back to 1.
void LetterTile::HintTransparentBg(bool enable) {
    if (backgroundImage) {
        backgroundImage->SetColor(backgroundImage->color.WithAlpha(enable ? 0.5f : 1.0f));
    }
}

void LetterTile::PlayAnimation(float scale) {
    engine::Animation* player = anim.Get();
    if (player == nullptr) {
        // The component is added on first use and kept in `anim`, so later calls reuse it.
        player = &GetGameObject().GetOrAddComponent<engine::Animation>();
        anim = player;
    }
    // The clip is rebuilt on each call because `scale` is baked into its curves. z has no curve
    // and keeps its value.
    animationClip = engine::AnimationClip();
    animationClip.name = "scale";
    animationClip.SetCurve("localScale.x", LinearRamp(scale, PopInSeconds));
    animationClip.SetCurve("localScale.y", LinearRamp(scale, PopInSeconds));
    player->AddClip(animationClip);
    player->Play("scale");
}

// The order matters: the object is activated first, since the routine starts only on an active
// tile, and the scale is zeroed before the routine, which grows from whatever scale it finds.
void LetterTile::EnableLetter(float scale) {
    GetGameObject().SetActive(true);
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>()) {
        rect->SetLocalScale({0, 0, 0});
    }
    if (backgroundImage) {
        backgroundImage->sprite = normalSprite;
        backgroundImage->SetColor(backgroundImage->color.WithAlpha(1.0f));
    }
    if (letterText) {
        letterText->SetColor(letterNormalColor);
    }
    if (IsActiveAndEnabled()) {
        StartRoutine(GrowAnimation(scale));
    }
}

void LetterTile::DestroyLetter() {
    GetGameObject().Destroy();
}

void LetterTile::OnDisable() {
    // Routines stop with the object; a half-run animation must not block the next one.
    isAnimations = false;
}

// Shrinks the tile to 0.9 of its size and back, 0.1 s each way. A tile resting at scale 0.5 goes
// 0.5, 0.45, 0.5.
engine::Routine LetterTile::PressAnimation() {
    auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        co_return;
    }
    // Raised only once the rect is known to exist, so the early exit above can't leave the flag
    // set and block later presses.
    isAnimations = true;
    const engine::Vector3 start = rect->localScale;
    const engine::Vector3 pressed = start * PressScale;
    const engine::Vector3 legs[2][2] = {{start, pressed}, {pressed, start}};
    for (const auto& leg : legs) {
        float t = 0;
        // Time advances before the scale is written, so a leg ends only after a write with a ratio
        // of at least 1 and doesn't stop short of its end.
        while (t < PressSeconds) {
            co_await engine::FixedStep{};
            t += engine::Time::FixedDeltaTime;
            rect->SetLocalScale(engine::Vector3::Lerp(leg[0], leg[1], t / PressSeconds));
        }
    }
    isAnimations = false;
}

engine::Routine LetterTile::GrowAnimation(float scale) {
    auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        co_return;
    }
    isAnimations = true;
    const engine::Vector3 target{scale, scale, scale};
    float t = 0;
    while (t <= GrowSeconds) {
        co_await engine::FixedStep{};
        t += engine::Time::FixedDeltaTime;
        // Interpolates from the current scale, not from a fixed start, so each step closes a share
        // t / GrowSeconds of the gap that is left. At t = 0.75 that is half the remaining gap. The
        // motion is therefore not linear, and its shape depends on the fixed step as well as on
        // GrowSeconds.
        rect->SetLocalScale(engine::Vector3::Lerp(rect->localScale, target, t / GrowSeconds));
    }
    isAnimations = false;
}

} // namespace Larkspur::Quillgrove
