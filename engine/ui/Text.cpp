/*
 * Measures a string and places its lines in the rect, caching both steps. Block keeps one layout
 * without a limit and one wrapped, and compares their stored inputs on each call, so a stale one
 * is redone when next asked for. Lines copies the block in use and adds the baselines; it notices
 * redone blocks through blockGeneration.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom) of an alignment.
int ColumnOf(Text::Alignment alignment) {
    // Relies on the enum's order, three columns per row: MiddleRight is 5, giving column 2 here
    // and row 5 / 3 = 1 in RowOf.
    return static_cast<int>(alignment) % 3;
}
int RowOf(Text::Alignment alignment) {
    return static_cast<int>(alignment) / 3;
}

} // namespace

void Text::SetText(std::string utf8) {
    if (utf8 == text) {
        return;
    }
    text = std::move(utf8);
    // The caches compare this number instead of the whole string, so each change of text must
    // raise it.
    ++textVersion;
    Changed();
}

void Text::SetFont(std::string name) {
    if (name != font) {
        font = std::move(name);
        Changed();
    }
}

void Text::SetFontSize(float size) {
    if (size != fontSize) {
        fontSize = size;
        Changed();
    }
}

void Text::Changed() {
    Rect().MarkLayoutDirty();
}

Font* Text::GetFont() const {
    return FontCache::Find(GetEngine(), font);
}

bool Text::CachedBlock::Matches(const Text& owner, float width) const {
    return textVersion == owner.textVersion && fontSize == owner.fontSize &&
           lineSpacing == owner.lineSpacing && maxWidth == width && font == owner.font;
}

const TextLayout::Block& Text::Block(float maxWidth) const {
    // With two slots, asking for the preferred width (no limit) and then the height (wrapped) does
    // not evict either layout.
    CachedBlock& cache = maxWidth > 0 ? wrapped : unwrapped;
    if (!cache.Matches(*this, maxWidth)) {
        cache.block = TextLayout::Layout(text.empty() ? nullptr : GetFont(), text, fontSize,
                                         maxWidth, lineSpacing);
        cache.textVersion = textVersion;
        cache.font = font;
        cache.fontSize = fontSize;
        cache.lineSpacing = lineSpacing;
        cache.maxWidth = maxWidth;
        ++blockGeneration;
    }
    return cache.block;
}

// The rect width lines wrap to; 0 for no limit.
float Text::WrapWidth() const {
    if (!wrap) {
        return 0;
    }
    const float width = Rect().Width();
    // A rect without width (e.g. one a fitter has yet to size) does not wrap.
    return width > 0 ? width : 0;
}

float Text::PreferredWidth() const {
    // Measuring without a limit keeps the result independent of the rect's width, which a fitter
    // may be setting from it.
    return Block(0).width;
}

float Text::PreferredHeight() const {
    return Block(WrapWidth()).height;
}

const std::vector<Text::Line>& Text::Lines() {
    const float wrapWidth = WrapWidth();
    const TextLayout::Block& block = Block(wrapWidth);
    const engine::Rect area = Rect().LocalRect();
    // The generation alone is not enough: when both blocks are already cached, switching wrap
    // leaves it unchanged, and only placedWrapped tells them apart.
    if (placedGeneration == blockGeneration && placedIn == area && placedAlignment == alignment &&
        placedWrapped == (wrapWidth > 0)) {
        return placed;
    }
    placed = block.lines;
    placedIn = area;
    placedAlignment = alignment;
    placedWrapped = wrapWidth > 0;
    placedGeneration = blockGeneration;

    const int row = RowOf(alignment);
    // With y up, a middle row in an area from -50 and 100 high with a block of 40 gets top -50 +
    // 70 = 20, so the block spans 20 to -20.
    const float top = row == 0   ? area.y + area.height
                      : row == 1 ? area.y + (area.height + block.height) * 0.5f
                                 : area.y + block.height;
    const int column = ColumnOf(alignment);
    float baseline = top - block.ascender;
    for (Line& line : placed) {
        const float x = column == 0   ? area.x
                        : column == 1 ? area.x + (area.width - line.width) * 0.5f
                                      : area.x + area.width - line.width;
        line.baselineLocal = {x, baseline};
        baseline -= block.lineAdvance;
    }
    return placed;
}

std::unique_ptr<Component> Text::Clone() const {
    auto copy = std::make_unique<Text>();
    copy->color = color;
    copy->raycastTarget = raycastTarget;
    copy->font = font;
    copy->fontSize = fontSize;
    copy->alignment = alignment;
    copy->wrap = wrap;
    copy->lineSpacing = lineSpacing;
    copy->text = text;
    // The caches are not copied; theirs start at a version that differs from 1, so the copy lays
    // itself out on first use.
    copy->textVersion = 1;
    return copy;
}

} // namespace engine
