#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Font;

// A UTF-8 label measured with the font's FreeType metrics at fontSize reference units, the same
// numbers headless and windowed. Lines break at "\n" and, when wrap is on, at spaces to fit the
// rect's width. Changing the text (or a setter's value) marks the layout dirty; after writing the
// fields directly, call Rect().MarkLayoutDirty().
class Text final : public Graphic {
public:
    enum class Alignment {
        TopLeft,
        TopCenter,
        TopRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        BottomLeft,
        BottomCenter,
        BottomRight
    };
    using Line = TextLayout::Line;

    std::string font = "DejaVuSans"; // or "DejaVuSans-Bold"
    float fontSize = 44;
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1; // times the font's line height

    void SetText(std::string utf8);
    const std::string& GetText() const { return text; }
    void SetFont(std::string name);
    void SetFontSize(float size);

    // Width: the widest line when breaking only at "\n". Height: the lines as wrapped to the
    // current rect width (or unwrapped when wrap is off). Zero for a missing font.
    Vector2 PreferredSize() const { return {PreferredWidth(), PreferredHeight()}; }
    float PreferredWidth() const;
    float PreferredHeight() const;

    // The lines placed in the rect by the alignment: each with its pen start on the baseline in
    // local space (pivot origin, y up) and its width. Lines may overflow the rect.
    const std::vector<Line>& Lines();
    // Null when the font is missing.
    Font* GetFont() const;

    std::unique_ptr<Component> Clone() const override;

private:
    struct CachedBlock {
        std::uint64_t textVersion = ~std::uint64_t{0};
        std::string font;
        float fontSize = -1, lineSpacing = -1, maxWidth = -1;
        TextLayout::Block block;
        bool Matches(const Text& text, float width) const;
    };

    // Laid out without a width limit, or wrapped to maxWidth (> 0).
    const TextLayout::Block& Block(float maxWidth) const;
    float WrapWidth() const;
    void Changed();

    std::string text;
    std::uint64_t textVersion = 0;
    mutable CachedBlock unwrapped, wrapped;
    mutable std::uint64_t blockGeneration = 0; // bumped whenever a cached block is redone
    // Lines() output and what it was placed for.
    std::vector<Line> placed;
    engine::Rect placedIn{0, 0, -1, -1};
    Alignment placedAlignment = Alignment::MiddleCenter;
    bool placedWrapped = false;
    std::uint64_t placedGeneration = ~std::uint64_t{0};
};

} // namespace engine
