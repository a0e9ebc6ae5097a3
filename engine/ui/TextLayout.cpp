/*
 * Turns UTF-8 into measured lines. Decode yields code points plus their byte offsets; Layout
 * splits these into paragraphs at line feeds and fills each line greedily until a visible
 * character overflows. Widths are summed over code points, while the text of a line is cut from
 * the original bytes through the offsets.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

constexpr char32_t Replacement = 0xFFFD;
// Room for rounding between a measured width and the rect width set from it.
constexpr float WidthTolerance = 0.01f;

// Code points and where each starts in the UTF-8 text (one extra entry: the end).
struct Decoded {
    std::u32string codepoints;
    // For "aéb" this holds 0, 1, 3, 4.
    std::vector<std::size_t> offsets;
};

Decoded Decode(std::string_view text) {
    Decoded out;
    out.codepoints.reserve(text.size());
    out.offsets.reserve(text.size() + 1);
    std::size_t i = 0;
    while (i < text.size()) {
        out.offsets.push_back(i);
        const auto lead = static_cast<unsigned char>(text[i]);
        // Stays 0 for a byte that cannot start a sequence, such as a stray continuation byte,
        // which makes it invalid below.
        std::size_t length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            // The lead byte gives the top bits and each continuation byte adds six: C3 A9 starts
            // as 3 and becomes (3 << 6) | 0x29 = 0xE9.
            value = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        }
        // The length test keeps the loop below from reading past the end when a sequence is cut
        // short.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past Unicode are malformed too.
        valid =
            valid && value >= minimum && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        if (!valid) {
            value = Replacement;
            // Stepping over one byte only lets decoding resume at the next, so in E2 41 the "A"
            // survives after one replacement.
            length = 1;
        }
        out.codepoints.push_back(value);
        i += length;
    }
    // The end entry lets a line that runs to the last code point look up where its bytes stop.
    out.offsets.push_back(text.size());
    return out;
}

} // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view utf8) {
    return Decode(utf8).codepoints;
}

float TextLayout::Measure(Font& font, std::u32string_view run, float size) {
    float width = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        width += font.Advance(run[i], size);
        if (i > 0) {
            width += font.Kerning(run[i - 1], run[i], size);
        }
    }
    return width;
}

TextLayout::Block TextLayout::Layout(Font* font, std::string_view utf8, float size, float maxWidth,
                                     float lineSpacing) {
    Block block;
    // The negated test also turns away a NaN size. The block returned has no lines and zero
    // height.
    if (font == nullptr || utf8.empty() || !(size > 0)) {
        return block;
    }
    const Decoded decoded = Decode(utf8);
    const std::u32string& cps = decoded.codepoints;
    const Font::LineMetrics metrics = font->Metrics(size);
    block.ascender = metrics.ascender;
    block.lineAdvance = metrics.lineHeight * lineSpacing;
    const bool limited = maxWidth > 0;

    auto emit = [&](std::size_t from, std::size_t to) {
        Line line;
        // Malformed bytes stay in the line's text as they came; only the measuring sees
        // replacements.
        line.text.assign(
            utf8.substr(decoded.offsets[from], decoded.offsets[to] - decoded.offsets[from]));
        line.width = Measure(*font, std::u32string_view(cps).substr(from, to - from), size);
        block.width = std::max(block.width, line.width);
        block.lines.push_back(std::move(line));
    };

    std::size_t paragraphStart = 0;
    // Equality is allowed so that text ending in a line feed gets a final empty line.
    while (paragraphStart <= cps.size()) {
        std::size_t paragraphEnd = cps.find(U'\n', paragraphStart);
        const bool last = paragraphEnd == std::u32string::npos;
        if (last) {
            paragraphEnd = cps.size();
        }
        std::size_t end = paragraphEnd;
        // Drops the carriage return of a CRLF ending, which would otherwise be measured and kept
        // in the line.
        if (end > paragraphStart && cps[end - 1] == U'\r') {
            --end;
        }
        std::size_t lineStart = paragraphStart;
        // A blank paragraph never enters the loop below, so its empty line is emitted here.
        if (lineStart == end) {
            emit(lineStart, end);
        }
        while (lineStart < end) {
            // Walk forward until a visible character would overflow the limit.
            float width = 0;
            std::size_t breakAt = end;
            std::size_t nextStart = end;
            std::size_t lastSpace = std::u32string::npos;
            bool seenWord = false;
            bool wrapped = false;
            // Spaces add width but do not trigger a break, so they may hang past the limit. The
            // first character of a line cannot overflow either, which guarantees progress when the
            // limit is narrower than one glyph.
            for (std::size_t j = lineStart; j < end; ++j) {
                const char32_t cp = cps[j];
                float advance = font->Advance(cp, size);
                if (j > lineStart) {
                    advance += font->Kerning(cps[j - 1], cp, size);
                }
                if (cp == U' ') {
                    if (seenWord) {
                        // Spaces before the first visible character are not break points, so an
                        // indent is not split from its word here.
                        lastSpace = j;
                    }
                } else if (limited && j > lineStart &&
                           width + advance > maxWidth + WidthTolerance) {
                    wrapped = true;
                    // With glyphs 10 wide, no kerning and a limit of 55, "abc def" overflows at
                    // "e" and breaks at the space, index 3; "abcdefg" has no space and splits
                    // before "f".
                    breakAt = lastSpace != std::u32string::npos ? lastSpace : j;
                    nextStart = breakAt;
                    break;
                } else {
                    seenWord = true;
                }
                width += advance;
            }
            if (wrapped) {
                // In a run of several spaces lastSpace is the final one, so the earlier ones are
                // trimmed here.
                while (breakAt > lineStart && cps[breakAt - 1] == U' ') {
                    --breakAt;
                }
                while (nextStart < end && cps[nextStart] == U' ') {
                    ++nextStart;
                }
            }
            emit(lineStart, breakAt);
            lineStart = nextStart;
        }
        if (last) {
            break;
        }
        paragraphStart = paragraphEnd + 1;
    }
    const auto count = static_cast<float>(block.lines.size());
    // Spacing stretches only the later lines: height 20 and spacing 1.5 over three lines give 20 +
    // 2 * 30 = 80. Each paragraph emits at least one line, so count is 1 or more.
    block.height = metrics.lineHeight + (count - 1) * block.lineAdvance;
    return block;
}

} // namespace engine
