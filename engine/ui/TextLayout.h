#pragma once

#include "engine/ui/Vector2.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

// Breaks UTF-8 text into lines with a font's metrics: at every "\n", and, when a width limit is
// given, at the last space that keeps a line within it (a word longer than the limit is split
// between characters). Lines broken at spaces drop those spaces.
class TextLayout {
public:
    struct Line {
        std::string text;
        Vector2 baselineLocal; // pen start on the baseline; filled in by whoever places the block
        float width = 0;
    };
    struct Block {
        std::vector<Line> lines;
        float width = 0;       // widest line
        float height = 0;      // first line's height plus a line advance for each further line
        float ascender = 0;    // first baseline below the block's top
        float lineAdvance = 0; // baseline to baseline
    };

    // maxWidth <= 0 means no limit. A null font gives an empty block.
    static Block Layout(Font* font, std::string_view utf8, float size, float maxWidth,
                        float lineSpacing);
    // Width of one run without breaks.
    static float Measure(Font& font, std::u32string_view run, float size);
    // Malformed sequences decode as U+FFFD, one per bad byte.
    static std::u32string DecodeUtf8(std::string_view utf8);
};

} // namespace engine
