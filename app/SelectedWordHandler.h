#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Vector2.h"

#include <string>

namespace engine {
class FadingGroup;
class Text;
} // namespace engine

namespace Larkspur::Tilestack {

// Shows the letters being traced above the board; fades out when the trace ends, with a shake
// first when the word was refused.
class SelectedWordHandler final : public engine::Component {
public:
    // Settings.
    engine::Handle<engine::FadingGroup> container;
    engine::Handle<engine::Text> selectedLettersText;
    float shakeForce = 10;
    int shakeAmount = 3;
    float shakeAnimDuration = 0.5f;
    float fadeAnimDuration = 0.5f;

    // Hidden, at the container's current (home) position.
    void Initialize();
    // Fully shown at home with these letters; cancels a running fade or shake.
    void SetSelectedLetters(std::string letters);
    void FadeOut();
    void ShakeAndFadeOut();
    // Hidden and empty.
    void Clear();

protected:
    void Awake() override;

private:
    void StopEffects();
    engine::Routine ShakeThenFade();
    engine::Vector2 home{0, 0};
};

} // namespace Larkspur::Tilestack
