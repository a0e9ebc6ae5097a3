/*
 * Tests text measuring, line breaking, alignment, font lookup, glyph bitmaps and UTF-8 decoding
 * against real font files. Each test gets its own FontCache, offered to the engine as a service
 * before a Text is made. Expected widths and heights come from font units scaled by size / 2048.
 * Many checks measure one Text against another, so they depend on both using the same font and
 * size.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/TextLayout.h"
#include "support/TempFolder.h"
#include "tests/engine/ui/UiTestScene.h"

#include <filesystem>
#include <gtest/gtest.h>

using engine::Text;
using engine::Vector2;
using Strings = std::vector<std::string>;

namespace {

// DejaVu Sans metrics from the font file: 2048 units per em, ascender 1901, descender -483.
constexpr float LineHeight44 = 44.0f * 2384.0f / 2048.0f;
// About 40.84, against a line height of about 51.22; the difference is the descender. A baseline
// lies this far below the top of its line.
constexpr float Ascender44 = 44.0f * 1901.0f / 2048.0f;

class TextTest : public ::testing::Test, public ui_test::UiScene {
protected:
    engine::FontCache fonts; // a fresh cache per test, so "logged once" starts over
    engine::GameObject& canvas = MakeCanvas();

    TextTest() {
        // The service has to be in place before a Text measures. The log is shared by the whole
        // process, so entries from earlier tests are dropped too.
        engine.Services().Provide<engine::FontCache>(&fonts);
        engine::Log::ClearRecent();
    }

    // A text in a box of that size at the canvas's top-left.
    Text& Make(const std::string& content, float width = 1000, float height = 500) {
        engine::GameObject& object = Place(canvas, "Text", {0, 0, width, height}, false);
        Text& text = object.AddComponent<Text>();
        text.SetText(content);
        return text;
    }
    // Measures in a new Text, leaving the caller's own untouched. Comparing this with a plain Make
    // holds only while a Text's default font and size match the defaults here.
    float WidthOf(const std::string& content, const std::string& font = "DejaVuSans",
                  float size = 44) {
        Text& text = Make(content);
        text.font = font;
        text.fontSize = size;
        return text.PreferredWidth();
    }
    static Strings TextsOf(const std::vector<Text::Line>& lines) {
        Strings out;
        for (const auto& line : lines) {
            out.push_back(line.text);
        }
        return out;
    }
};

TEST_F(TextTest, MeasuresWithTheFontsAdvancesAndKerning) {
    struct Case {
        const char* font;
        const char* text;
        float size;
        float width; // from the font's advance and kerning tables
    };
    // Doubling the size from 44 to 88 doubles the width, so advances scale without being rounded
    // to whole pixels.
    const Case cases[] = {
        {"DejaVuSans", "GLYPH GARDEN", 44, 342.6113f},
        {"DejaVuSans", "GLYPH GARDEN", 88, 685.2227f},
        {"DejaVuSans-Bold", "GLYPH GARDEN", 44, 381.0039f},
        {"DejaVuSans", "A", 44, 30.0996f},
        {"DejaVuSans", "AV", 44, 57.3848f}, // kerned: less than A + V
        {"DejaVuSans", "WORD", 44, 142.5918f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " '" + c.text + "' at " + std::to_string(c.size));
        Text& text = Make(c.text);
        text.font = c.font;
        text.fontSize = c.size;
        EXPECT_NEAR(text.PreferredWidth(), c.width, 0.01f);
        EXPECT_NEAR(text.PreferredHeight(), c.size * 2384.0f / 2048.0f, 0.01f);
    }
    // An empty log shows that both faces were found, as a missing one logs an error.
    EXPECT_TRUE(engine::Log::Recent().empty());
}

TEST_F(TextTest, WidthGrowsWithEveryCharacter) {
    const std::string sentence = "Seed the garden";
    float previous = 0;
    // Some prefixes end in a space, such as "Seed ", so a trailing space has to count towards the
    // preferred width.
    for (std::size_t length = 1; length <= sentence.size(); ++length) {
        const float width = WidthOf(sentence.substr(0, length));
        EXPECT_GT(width, previous) << sentence.substr(0, length);
        previous = width;
    }
}

TEST_F(TextTest, BreaksLinesAtNewlinesAndSpaces) {
    const float oneTwo = WidthOf("one two");
    const float intoThree = WidthOf("one two thr"); // the break falls inside "three"
    struct Case {
        const char* name;
        std::string text;
        float width;
        bool wrap;
        Strings lines;
    };
    // Box widths are built from measured text. One pixel more than "one two" leaves no room for
    // the next word, and one more than "abcd" has to break before "e". The CRLF row would give an
    // extra line if its two characters counted separately.
    const Case cases[] = {
        {"fits on one line", "one two three", 2000, true, {"one two three"}},
        {"wraps at the last space that fits",
         "one two three",
         intoThree,
         true,
         {"one two", "three"}},
        {"drops the spaces at the break",
         "one two   three",
         oneTwo + 1,
         true,
         {"one two", "three"}},
        {"no wrap keeps one line", "one two three", oneTwo + 1, false, {"one two three"}},
        {"a word wider than the box splits",
         "abcdefgh",
         WidthOf("abcd") + 1,
         true,
         {"abcd", "efgh"}},
        {"newlines always break", "one\ntwo", 2000, false, {"one", "two"}},
        {"an empty line is kept", "one\n\ntwo", 2000, true, {"one", "", "two"}},
        {"CRLF counts as one break", "one\r\ntwo", 2000, true, {"one", "two"}},
        {"a trailing newline makes a last empty line", "one\n", 2000, true, {"one", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text& text = Make(c.text, c.width);
        text.wrap = c.wrap;
        const auto& lines = text.Lines();
        EXPECT_EQ(TextsOf(lines), c.lines);
        for (const auto& line : lines) {
            // Measuring the line's text alone shows that spaces dropped at a break are left out of
            // its width too.
            EXPECT_NEAR(line.width, WidthOf(line.text), 0.001f);
            if (c.wrap) {
                // Without wrapping a line may be wider than its box, as in the "no wrap" case, so
                // the limit applies only here.
                EXPECT_LE(line.width, c.width);
            }
        }
        // Empty lines count in full: "one\n" gives two lines, 2 × 51.22 = 102.44.
        EXPECT_NEAR(text.PreferredHeight(), LineHeight44 * static_cast<float>(c.lines.size()),
                    0.01f);
    }
}

TEST_F(TextTest, LinesArePlacedByTheAlignment) {
    // Box 400 × 300 with its pivot at the centre: local x -200..200, y -150..150.
    struct Case {
        Text::Alignment alignment;
        float firstBaselineY;
        // Takes the width because each line is aligned on its own. The lambdas below capture
        // nothing, so they convert to this plain function pointer.
        float (*x)(float lineWidth);
    };
    // Two lines make 102.44. Local y grows upwards, so the first baselines are 150 - 40.84 =
    // 109.16 at the top, 51.22 - 40.84 = 10.38 in the middle and -150 + 102.44 - 40.84 = -88.40 at
    // the bottom.
    const float block = LineHeight44 * 2;
    const Case cases[] = {
        {Text::Alignment::TopLeft, 150 - Ascender44, [](float) { return -200.0f; }},
        {Text::Alignment::MiddleCenter, block / 2 - Ascender44, [](float w) { return -w / 2; }},
        {Text::Alignment::BottomRight, -150 + block - Ascender44, [](float w) { return 200 - w; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Text& text = Make("wide line\nnarrow", 400, 300);
        // Local coordinates are measured from the pivot, so the expected positions hold only with
        // it at the centre.
        text.Rect().pivot = {0.5f, 0.5f};
        text.alignment = c.alignment;
        const auto& lines = text.Lines();
        ASSERT_EQ(lines.size(), 2u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].baselineLocal.y,
                        c.firstBaselineY - LineHeight44 * static_cast<float>(i), 0.01f);
            EXPECT_NEAR(lines[i].baselineLocal.x, c.x(lines[i].width), 0.01f);
        }
    }
}

TEST_F(TextTest, MissingFontMeasuresZeroAndLogsOnce) {
    Text& first = Make("hello");
    first.font = "NoSuchFace";
    Text& second = Make("another");
    second.font = "NoSuchFace";
    EXPECT_EQ(first.PreferredSize(), (Vector2{0, 0}));
    EXPECT_EQ(second.PreferredSize(), (Vector2{0, 0}));
    EXPECT_TRUE(first.Lines().empty());
    EXPECT_EQ(first.GetFont(), nullptr);
    // Taken before the next name is tried, so whatever that logs is not counted. Two texts and
    // several queries have asked for the missing face by now, yet one entry is expected.
    const auto logged = engine::Log::Recent();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, engine::LogLevel::Error);
    EXPECT_NE(logged[0].text.find("NoSuchFace"), std::string::npos);

    Text& sneaky = Make("x");
    sneaky.font = "../dejavu/DejaVuSans"; // names never reach outside the font folders
    EXPECT_EQ(sneaky.PreferredWidth(), 0);
}

TEST_F(TextTest, ContentFontsComeBeforeInstalledOnes) {
    testing_support::TempFolder content;
    // copy_file does not create folders, so this one has to exist first.
    std::filesystem::create_directories(content.Path() / "fonts");
    // A "DejaVuSans" in the content folder that is really the bold face.
    std::filesystem::copy_file(fonts.systemFontDir / "DejaVuSans-Bold.ttf",
                               content.Path() / "fonts" / "DejaVuSans.ttf");
    engine::PosixFileSystem files;
    engine::Resources resources(files, content.Path());
    // Provided before the first measurement, so that the lookup can see the content folder.
    engine.Services().Provide<engine::Resources>(&resources);
    // The width tells which file was used: 381.0039 is the bold face, while the regular one gives
    // 342.6113.
    EXPECT_NEAR(WidthOf("GLYPH GARDEN", "DejaVuSans"), 381.0039f, 0.01f);
    EXPECT_NEAR(WidthOf("GLYPH GARDEN", "DejaVuSans-Bold"), 381.0039f, 0.01f); // installed
    // The fixture's engine outlives these locals, so the pointer is withdrawn before they go. The
    // checks above do not end the test on failure, so this line is still reached.
    engine.Services().Provide<engine::Resources>(nullptr);
}

TEST_F(TextTest, RasterizesGlyphsForRenderers) {
    engine::Font* font = Make("H").GetFont();
    ASSERT_NE(font, nullptr);
    // DejaVu Sans "H" spans x 201..1339 and y 0..1493 of 2048 units.
    const auto glyph = font->Rasterize(U'H', 44);
    ASSERT_TRUE(glyph);
    EXPECT_NEAR(glyph->top, 44 * 1493 / 2048.0f, 1.0f);
    EXPECT_NEAR(glyph->rows, 44 * 1493 / 2048.0f, 1.5f);
    EXPECT_NEAR(glyph->width, 44 * (1339 - 201) / 2048.0f, 1.5f);
    // Fatal on failure, because the lookup below indexes the pixels without a bounds check. Rows
    // are stored one after another, starting at the top.
    ASSERT_EQ(glyph->pixels.size(), static_cast<std::size_t>(glyph->width * glyph->rows));
    auto at = [&](int x, int row) {
        return glyph->pixels[static_cast<std::size_t>(row * glyph->width + x)];
    };
    // A quarter down: two stems with a gap between them.
    const int upper = glyph->rows / 4;
    // Tests one column in from each edge, since the outermost columns may be only partly covered.
    // 128 is about half of full coverage.
    EXPECT_GE(at(1, upper), 128);
    EXPECT_EQ(at(glyph->width / 2, upper), 0);
    EXPECT_GE(at(glyph->width - 2, upper), 128);
    // Somewhere in the middle band, the crossbar inks a whole row.
    bool crossbar = false;
    for (int row = glyph->rows / 3; row < glyph->rows * 2 / 3; ++row) {
        bool full = true;
        for (int x = 0; x < glyph->width; ++x) {
            full = full && at(x, row) >= 128;
        }
        crossbar = crossbar || full;
    }
    EXPECT_TRUE(crossbar);
    // A space is a valid glyph without pixels, unlike size 0, which gives no glyph at all.
    const auto space = font->Rasterize(U' ', 44);
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->pixels.empty());
    EXPECT_FALSE(font->Rasterize(U'H', 0));
}

TEST_F(TextTest, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u32string expected;
    };
    // A rejected sequence gives one U+FFFD per byte, and decoding resumes at the next byte, which
    // is how "z" survives. Read loosely, the last three rows would give U+0000, the surrogate
    // U+D800 and U+110000, just past the U+10FFFF limit.
    const Case cases[] = {
        {"one to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600"},
        {"cut short", "a\xC3", U"a\uFFFD"},
        {"stray continuation", "\x80z", U"\uFFFDz"},
        {"overlong", "\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past Unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::TextLayout::DecodeUtf8(c.utf8), c.expected);
    }
    // A multi-byte character measures as one glyph, not as its bytes.
    EXPECT_NEAR(WidthOf("\xC3\xA9"), WidthOf("e"), 0.001f); // é and e share their advance
    EXPECT_GT(WidthOf("a\xC3"), WidthOf("a"));              // the replacement box is drawn
}

} // namespace
