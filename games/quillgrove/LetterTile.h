#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Color.h"

#include <string>

namespace engine {
class Animation;
class Image;
class Text;
} // namespace engine

namespace Larkspur::Quillgrove {

// One letter on a square tile: on the board, in the answer rows, on the picture-clue boards.
// Pooled; the owner moves it between cells and shows or hides it.
class LetterTile final : public engine::Component {
public:
    // Theme item ids of the selected look.
    static constexpr const char* SelectedBackgroundColorId = "main-color";
    static constexpr const char* SelectedLetterColorId = "secondary-color";

    // Settings.
    engine::Handle<engine::Image> backgroundImage;
    engine::Handle<engine::Text> letterText;
    engine::Color backgroundNormalColor = engine::Color::White;
    engine::Color letterNormalColor = engine::Color::White;
    std::string normalSprite;
    std::string selectedSprite;
    // Drawn over the tile while it is selected, so a selection never shows by colour alone.
    engine::Handle<engine::Image> selectionRing;
    engine::Handle<engine::Animation> anim;

    // State.
    bool isAnimations = false; // the press or grow animation is running
    engine::AnimationClip animationClip;

    int TileIndex() const { return tileIndex; }
    void SetTileIndex(int value) { tileIndex = value; }
    bool Selected() const { return selected; }
    bool Found() const { return found; }
    void SetFound(bool value) { found = value; }
    char Letter() const { return letter; }
    // Also shows it on the letter text.
    void SetLetter(char value);

    engine::Text* LetterText() const { return letterText.Get(); }
    engine::Image* Image() const { return backgroundImage.Get(); }

    void SetSelected(bool value);
    // Half-transparent background for a hint letter.
    void HintTransparentBg(bool enable);
    // Pops the tile in: x and y scale from 0 to `scale` over 0.25 s.
    void PlayAnimation(float scale);
    // Shows the tile again, growing from nothing towards `scale` over 1.5 s.
    void EnableLetter(float scale);
    void DestroyLetter();

    // Used in the selected look when no theme says otherwise.
    static engine::Color DefaultThemeColor(const std::string& id);

protected:
    void OnDisable() override;

private:
    engine::Routine PressAnimation();
    engine::Routine GrowAnimation(float scale);
    static engine::Color ThemeColor(const std::string& id);

    int tileIndex = 0;
    bool selected = false;
    bool found = false;
    char letter = '\0';
};

} // namespace Larkspur::Quillgrove
