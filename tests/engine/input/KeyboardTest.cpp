/*
 * Checks that queued key presses are played back frame by frame. A press waits until BeginFrame,
 * shows as down and held for that frame, and as released on the next, so every query depends on
 * the BeginFrame call before it.
 */
#include "engine/input/Keyboard.h"

#include <gtest/gtest.h>

using engine::Keyboard;
using engine::KeyCode;

TEST(Keyboard, APressShowsDownOnOneFrameAndUpOnTheNext) {
    Keyboard keys;
    keys.QueuePress(KeyCode::Escape);
    keys.BeginFrame();
    EXPECT_TRUE(keys.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(keys.GetKey(KeyCode::Escape));
    EXPECT_FALSE(keys.GetKeyUp(KeyCode::Escape));
    keys.BeginFrame();
    EXPECT_FALSE(keys.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(keys.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(keys.GetKey(KeyCode::Escape));
    keys.BeginFrame();
    EXPECT_FALSE(keys.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(keys.HasPending());
}

TEST(Keyboard, TwoPressesInOneBatchAreTwoSeparateDowns) {
    Keyboard keys;
    keys.QueuePress(KeyCode::Escape);
    keys.QueuePress(KeyCode::Escape);
    keys.QueuePress(KeyCode::X);
    int downs = 0;
    int xDowns = 0;
    // Six frames are enough for three presses at two frames each, down and then up, whichever way
    // the keys are scheduled.
    for (int frame = 0; frame < 6; ++frame) {
        keys.BeginFrame();
        downs += keys.GetKeyDown(KeyCode::Escape) ? 1 : 0;
        xDowns += keys.GetKeyDown(KeyCode::X) ? 1 : 0;
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(xDowns, 1);
}

// Names match without regard to case, "back" is a second name for Escape, and an unknown or empty
// name gives no key.
TEST(Keyboard, KeyNames) {
    EXPECT_EQ(Keyboard::FromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(Keyboard::FromName("back"), KeyCode::Escape);
    EXPECT_EQ(Keyboard::FromName("x"), KeyCode::X);
    EXPECT_EQ(Keyboard::FromName("Z"), KeyCode::Z);
    EXPECT_FALSE(Keyboard::FromName("xx"));
    EXPECT_FALSE(Keyboard::FromName(""));
}
