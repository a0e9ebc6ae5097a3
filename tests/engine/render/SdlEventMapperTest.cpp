/*
 * Feeds hand-made SDL events to the mapper and checks what comes out on its three sides: pointer
 * input for the UI, key presses for the keyboard, and the host action that Handle returns. Pointer
 * positions go from window coordinates to output pixels and then through the letterbox to the
 * canvas, where a button counts clicks. The mapper only records input; the UI acts on it at
 * DispatchInput and the keyboard at BeginFrame, so a test must call these before it looks at the
 * result. The mapper also remembers whether it is paused, which makes the order of window events
 * matter.
 */
#include "engine/render/SdlEventMapper.h"

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestScene.h"

#include <SDL.h>
#include <gtest/gtest.h>

using engine::KeyCode;
using engine::SdlEventMapper;
using HostAction = engine::SdlEventMapper::HostAction;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    // SDL_Event is a union, so the position must go into the member that belongs to the type.
    // Zeroing the event first also leaves the mouse id at 0, which is not the id SDL gives to
    // mouse events made from touches.
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
    SDL_Event event{};
    event.type = type;
    // Finger positions are fractions of the window from 0 to 1, not window coordinates as for the
    // mouse.
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// A landscape window on a double-density screen: 960 × 540 window coordinates are 1920 × 1080
// pixels, and the canvas sits in the middle 608 pixels. A button covers the canvas's centre.
class SdlEventMapperTest : public ::testing::Test, public ui_test::UiScene {
protected:
    engine::Keyboard keyboard;
    // The mapper is given pointers to the scene's input and to the keyboard, so the keyboard is
    // declared before it and outlives it.
    SdlEventMapper mapper{&ui.Input(), &keyboard};
    engine::GameObject& canvas = MakeCanvas();
    engine::Button& button =
        Place(canvas, "Button", {440, 860, 200, 200}).AddComponent<engine::Button>();
    int clicks = 0;

    SdlEventMapperTest() {
        // The two factors of 2 turn window coordinates into output pixels before the letterbox is
        // applied.
        mapper.SetGeometry(engine::Letterbox::Fit(1920, 1080), 2, 2);
        button.onClick.Add([this] { ++clicks; });
    }
    void Send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events) {
            mapper.Handle(event);
        }
        // Dispatched once after the whole batch, so a press and a release sent together reach the
        // UI in the same dispatch and must still count as a click.
        ui.DispatchInput();
    }
};

TEST_F(SdlEventMapperTest, MouseAndTouchTapsLandOnTheCanvasThroughTheLetterbox) {
    // Window (480, 270) is output (960, 540): the canvas's centre.
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 480, 270), Mouse(SDL_MOUSEBUTTONUP, 482, 271)});
    EXPECT_EQ(clicks, 1);
    // Half of the window each way is the same centre point as the mouse tap above.
    Send({Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Finger(SDL_FINGERUP, 0.5f, 0.5f)});
    EXPECT_EQ(clicks, 2);
    // Other buttons, and mouse events SDL made up from touches, are not pointer events.
    SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 480, 270);
    // SDL marks mouse events that it makes from touches with this id. Taking them as well would
    // report one tap twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 480, 270, SDL_BUTTON_RIGHT), synthetic});
    EXPECT_FALSE(ui.Input().IsPressed());
    EXPECT_EQ(clicks, 2);
}

TEST_F(SdlEventMapperTest, PressesOnTheBarsAreIgnoredAndDragsOffTheCanvasStillRelease) {
    // Window x 100 is output x 200, left of the canvas's edge at 656. As no press was taken, the
    // later release over the button has nothing to complete and gives no click.
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 100, 270)}); // left bar
    EXPECT_FALSE(ui.Input().IsPressed());
    Send({Mouse(SDL_MOUSEBUTTONUP, 480, 270)});
    EXPECT_EQ(clicks, 0);

    Send({Mouse(SDL_MOUSEBUTTONDOWN, 480, 270)});
    EXPECT_TRUE(ui.Input().IsPressed());
    EXPECT_TRUE(button.IsPressed());
    // Window x 900 is output x 1800, beyond the canvas's right edge at 1264. The release must get
    // through even there, or the button would stay held.
    Send({Mouse(SDL_MOUSEMOTION, 900, 270), Mouse(SDL_MOUSEBUTTONUP, 900, 270)});
    EXPECT_FALSE(ui.Input().IsPressed());
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 0); // a drag is never a click
}

TEST_F(SdlEventMapperTest, KeysMapToKeyCodesWithEscapeAndAndroidBackAsTheBackKey) {
    struct Case {
        SDL_Keycode key;
        std::optional<KeyCode> code;
    };
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
                          {SDLK_RETURN, KeyCode::Enter},  {SDLK_F1, std::nullopt},
                          {SDLK_0, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(SdlEventMapper::KeyFor(c.key), c.code) << c.key;
    }
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    mapper.Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK, 1)); // auto-repeat is not a new press
    mapper.Handle(Key(SDL_KEYUP, SDLK_AC_BACK));
    // The press and the release arrived before any frame began, yet they are handed out one per
    // frame, so a quick tap is not lost. The third frame finds nothing pending, which shows that
    // the repeat was not queued.
    keyboard.BeginFrame();
    EXPECT_TRUE(keyboard.GetKeyDown(KeyCode::Escape));
    keyboard.BeginFrame();
    EXPECT_TRUE(keyboard.GetKeyUp(KeyCode::Escape));
    keyboard.BeginFrame();
    EXPECT_FALSE(keyboard.HasPending());
}

TEST_F(SdlEventMapperTest, WindowEventsBecomeOnePauseAndResumeEachAndQuit) {
    struct Step {
        SDL_Event event;
        HostAction action;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Step steps[] = {
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED), HostAction::Resized},
        {Window(SDL_WINDOWEVENT_EXPOSED), HostAction::Redraw},
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), HostAction::Pause},
        {Window(SDL_WINDOWEVENT_MINIMIZED), HostAction::None}, // already paused
        {Window(SDL_WINDOWEVENT_RESTORED), HostAction::Resume},
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), HostAction::None},
        {quit, HostAction::Quit},
    };
    // All steps go through one mapper in this order. Focus loss followed by minimising gives a
    // single Pause, and restoring followed by focus gain a single Resume.
    for (const Step& step : steps) {
        EXPECT_EQ(mapper.Handle(step.event), step.action) << int(step.event.window.event);
    }
    // Losing the window mid-press ends the press, so no button stays held.
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 480, 270)});
    ASSERT_TRUE(button.IsPressed());
    // The steps above ended resumed, so this focus loss is reported as a new Pause. The button
    // lets go only at the dispatch after it, and without a click.
    EXPECT_EQ(mapper.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST)), HostAction::Pause);
    ui.DispatchInput();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 0);
}

} // namespace
