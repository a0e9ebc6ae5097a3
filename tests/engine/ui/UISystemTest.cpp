/*
 * Tests which services a UISystem registers with its engine and when it lays out dirty rects.
 * Construction registers the services and destruction withdraws them, except for a Display that
 * the host had already provided. Layout runs during the draw step, ahead of handlers added later.
 */
#include "engine/ui/UISystem.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

TEST(UISystemTest, ProvidesItsServicesAndTakesThemBack) {
    engine::Engine engine;
    {
        // The inner scope ends this object's life before the lookups that expect null.
        engine::UISystem ui(engine);
        EXPECT_EQ(engine.Services().Find<engine::UISystem>(), &ui);
        EXPECT_EQ(engine.Services().Find<engine::PointerInput>(), &ui.Input());
        EXPECT_EQ(engine.Services().Find<engine::LayoutRebuilder>(), &ui.Layout());
        EXPECT_EQ(engine.Services().Find<engine::Display>(), &ui.GetDisplay());
    }
    EXPECT_EQ(engine.Services().Find<engine::UISystem>(), nullptr);
    EXPECT_EQ(engine.Services().Find<engine::PointerInput>(), nullptr);
    EXPECT_EQ(engine.Services().Find<engine::LayoutRebuilder>(), nullptr);
    EXPECT_EQ(engine.Services().Find<engine::Display>(), nullptr);

    // A host's own Display is used as it is and left in place.
    engine::Display host{720, 1280, {0, 0, 720, 1280}};
    // Has to come before the UISystem is built, which otherwise supplies a Display of its own.
    engine.Services().Provide(&host);
    {
        engine::UISystem ui(engine);
        EXPECT_EQ(&ui.GetDisplay(), &host);
    }
    EXPECT_EQ(engine.Services().Find<engine::Display>(), &host);
}

TEST(UISystemTest, LaysOutDirtyRectsBeforeLaterDrawHandlers) {
    ui_test::UiScene scene;
    GameObject& panel = scene.Place(scene.MakeCanvas(), "List", {0, 0, 500, 1000}, false);
    auto& group = panel.AddComponent<engine::VerticalLayoutGroup>();
    group.spacing = 10;
    group.childForceExpandHeight = false;
    scene.Place(panel, "First", {0, 0, 500, 100});
    GameObject& second = scene.Place(panel, "Second", {0, 0, 500, 100});

    // Starts at a value no layout gives here, so a handler that did not run cannot pass.
    float seenTop = -1;
    scene.engine.OnDraw.Add(
        [&] { seenTop = second.GetComponent<engine::RectTransform>()->ScreenRect().y; });
    scene.engine.Tick(1.0f / 60);
    // Both items were placed at 0, so 110 comes from the layout: the first item's 100 plus the
    // spacing of 10.
    EXPECT_FLOAT_EQ(seenTop, 110);
}

} // namespace
