/*
 * Renders a two-colour canvas to pictures and checks them pixel by pixel, first through Screenshot
 * directly and then through the automation driver's JSON command. The fixture builds the scene
 * once per test, and the driver runs the same engine, so both routes picture the same canvas. The
 * green and red halves meet at the canvas's middle, which makes the split's column in a picture
 * tell which layout was used. Files go into the fixture's temporary folder.
 */
#include "engine/render/Screenshot.h"

#include "engine/automation/AutomationDriver.h"
#include "engine/automation/HeadlessRunner.h"
#include "engine/automation/RenderCommands.h"
#include "engine/input/Keyboard.h"
#include "engine/json/JsonReader.h"
#include "engine/platform/Clock.h"
#include "support/TempFolder.h"
#include "tests/engine/ui/UiTestScene.h"

#include <SDL_image.h>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>

using engine::Color;
using engine::GameObject;
using engine::JSONNode;

namespace {

// A canvas whose right half is red and left half green, so a relayout shows in the picture.
class ScreenshotTest : public ::testing::Test, public ui_test::UiScene {
protected:
    testing_support::TempFolder folder;
    engine::ManualClock clock{std::chrono::system_clock::time_point{}};
    engine::Keyboard keyboard;
    // Members are built in the order they are declared, so the clock and keyboard must stay above
    // the runner, the runner above the driver, and the canvas above the reference to its right
    // half.
    engine::HeadlessRunner runner{engine, clock, keyboard};
    engine::AutomationDriver driver{runner};
    GameObject& canvas = MakeCanvas();
    engine::RectTransform& right = *Fill(canvas, "Right").GetComponent<engine::RectTransform>();

    ScreenshotTest() {
        Fill(canvas, "Left").GetComponent<engine::Image>()->color = Color{0, 1, 0, 1};
        canvas.FindChild("Left")->GetComponent<engine::RectTransform>()->anchorMax = {0.5f, 1};
        right.anchorMin = {0.5f, 0};
        right.GetGameObject().GetComponent<engine::Image>()->color = Color{1, 0, 0, 1};
        engine::AddRenderCommands(driver, engine);
    }
    JSONNode Send(const std::string& line) {
        // A reply that is not valid JSON becomes an empty node, so the checks on its fields fail
        // instead of the test stopping here.
        return engine::JsonReader::Read(driver.HandleLine(line)).value_or(JSONNode());
    }
    // 0xRRGGBB of a PNG's pixel.
    static std::uint32_t PngPixel(SDL_Surface* png, int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        // Rows are pitch bytes apart, which can be more than width times pixel size, so the row is
        // found by pitch.
        const auto* row = static_cast<const Uint8*>(png->pixels) + y * png->pitch;
        Uint32 value = 0;
        // Copies just the pixel's own bytes, since a PNG may load with 3 or 4 per pixel. The lower
        // bytes of the value are filled first, which suits a little-endian machine.
        std::memcpy(&value, row + x * png->format->BytesPerPixel, png->format->BytesPerPixel);
        SDL_GetRGB(value, png->format, &r, &g, &b);
        return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    }
};

TEST_F(ScreenshotTest, WritesAPngOfTheFrameThatReadsBackAtItsSize) {
    const auto file = folder.Path() / "shots" / "frame.png";
    std::string error;
    ASSERT_TRUE(engine::Screenshot::Save(engine, file, 108, 192, &error)) << error;
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 108);
    EXPECT_EQ(png->h, 192);
    EXPECT_EQ(PngPixel(png, 20, 96), 0x00FF00u);
    EXPECT_EQ(PngPixel(png, 90, 96), 0xFF0000u);
    SDL_FreeSurface(png);
}

TEST_F(ScreenshotTest, AnotherShapeIsLaidOutForThePictureAndPutBackAfterwards) {
    // 1200 × 1920 is wider than 9:16: the canvas stays 1080 wide between bars. 1080 × 2400 is a
    // tall phone: the canvas is 864 units wide and the layout follows.
    auto wide = engine::Screenshot::Capture(engine, 1200, 1920);
    ASSERT_TRUE(wide);
    // At 1200 × 1920 the scale is 1 and each bar is (1200 - 1080) / 2 = 60 px. The split is at 60
    // + 540 = 600, so columns 560 and 640 lie on either side of it. The mask drops the top byte
    // and leaves RRGGBB.
    EXPECT_EQ(wide->PixelAt(60 + 500, 960) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(wide->PixelAt(60 + 580, 960) & 0xFFFFFF, 0xFF0000u);
    auto tall = engine::Screenshot::Capture(engine, 1080, 2400);
    ASSERT_TRUE(tall);
    // The split moved with the narrower canvas (432 units = 540 px), so 560 px is red.
    EXPECT_EQ(tall->PixelAt(520, 1200) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(tall->PixelAt(560, 1200) & 0xFFFFFF, 0xFF0000u);
    // Capturing at other sizes must leave the live display and its layout as they were: the split
    // is back at 540, half of 1080.
    EXPECT_EQ(engine::Display::Of(engine).widthPx, 1080);
    EXPECT_EQ(engine::Display::Of(engine).heightPx, 1920);
    EXPECT_FLOAT_EQ(right.ScreenRect().x, 540);
}

TEST_F(ScreenshotTest, TheDriverCommandChecksItsFieldsAndWritesTheFile) {
    const std::string file = (folder.Path() / "cmd.png").string();
    struct Case {
        std::string line;
        bool ok;
    };
    // Each refused line has one thing wrong: the file missing, empty or unwritable, or a size that
    // is not a positive whole number. The good line must stay last, at index 6, because it is sent
    // again below.
    const Case cases[] = {
        {R"({"cmd":"screenshot"})", false},
        {R"({"cmd":"screenshot","file":""})", false},
        {R"({"cmd":"screenshot","file":")" + file + R"(","width":"wide"})", false},
        {R"({"cmd":"screenshot","file":")" + file + R"(","height":0})", false},
        {R"({"cmd":"screenshot","file":")" + file + R"(","width":10.5})", false},
        {R"({"cmd":"screenshot","file":"/proc/none/x.png"})", false},
        {R"({"cmd":"screenshot","file":")" + file + R"(","width":54,"height":96})", true},
    };
    for (const Case& c : cases) {
        const JSONNode reply = Send(c.line);
        EXPECT_EQ(reply["ok"].AsBool(), c.ok) << c.line;
        EXPECT_EQ(reply["error"].AsString().empty(), c.ok) << c.line;
    }
    const JSONNode reply = Send(cases[6].line);
    EXPECT_EQ(reply["width"].AsInt(), 54);
    EXPECT_EQ(reply["file"].AsString(), file);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

} // namespace
