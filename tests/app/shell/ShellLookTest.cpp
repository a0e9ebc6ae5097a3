/*
 * Boots the app headless in a temporary folder and checks how its scenes look: that text stands
 * out from the colour beneath it, and that the consent text fits its box. The contrast check walks
 * the object tree of the active scene, asks BackdropOf for the colour under a shown text and
 * compares the two through Contrast and Luminance. The tests drive the app by commands, so a scene
 * has to be loaded before its objects are looked up.
 */
#include "app/PopupManager.h"
#include "engine/automation/ObjectFinder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "program/GlyphGardenApp.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

double Luminance(engine::Color c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, black on white gives 1.05 / 0.05 = 21.
double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// An image below 0.9 alpha lets what lies under it show through, so it does not count as a
// backdrop and the search goes on past it.
const engine::Image* OpaqueImageOn(const engine::GameObject& object) {
    const auto* image = object.GetComponent<engine::Image>();
    return image != nullptr && image->color.a >= 0.9f ? image : nullptr;
}

// The colour drawn right under the text's centre: an earlier sibling covering it, or an
// ancestor, level by level up the tree.
std::optional<engine::Color> BackdropOf(engine::GameObject& text) {
    const engine::Vector2 center =
        text.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    for (engine::GameObject* node = &text; node->Parent() != nullptr; node = node->Parent()) {
        engine::GameObject& parent = *node->Parent();
        // Later siblings draw over earlier ones, so counting down from the nearest finds the
        // topmost cover first. For a text at index 3 the order is 2, 1, 0, then the parent, then
        // the parent's own earlier siblings.
        for (int i = node->SiblingIndex() - 1; i >= 0; --i) {
            engine::GameObject& sibling = parent.Child(static_cast<std::size_t>(i));
            const auto* image = sibling.ActiveInHierarchy() ? OpaqueImageOn(sibling) : nullptr;
            if (image != nullptr && image->Rect().ScreenRect().Contains(center)) {
                return image->color;
            }
        }
        if (const auto* image = OpaqueImageOn(parent)) {
            return image->color;
        }
    }
    return std::nullopt;
}

class ShellLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        glyphgarden::AppOptions options;
        options.headless = true;
        options.dataDir = folder.Path();
        options.seed = 1;
        options.clock = std::chrono::sys_days{std::chrono::year{2026} / 12 / 23};
        app = std::make_unique<glyphgarden::GlyphGardenApp>(options);
        std::string error;
        ASSERT_TRUE(app->Boot(&error)) << error;
    }

    void Load(const std::string& scene) {
        app->Command(R"({"cmd":"load","scene":")" + scene + "\"}");
    }
    engine::GameObject* Find(const std::string& name) {
        return engine::ObjectFinder::Find(app->GetEngine(), name);
    }

    // Every shown text of the active scene, against what is drawn under it.
    void ExpectReadableTexts() {
        engine::Scene& scene = *app->GetEngine().Scenes().ActiveScene();
        int checked = 0;
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            scene.Root(r).ForEachDescendant([&](engine::GameObject& object) {
                const auto* text = object.GetComponent<engine::Text>();
                if (text == nullptr || !object.ActiveInHierarchy() || text->GetText().empty()) {
                    return;
                }
                const auto backdrop = BackdropOf(object);
                // Inside the lambda a failed ASSERT leaves only this call, so the walk still goes
                // on to the next object.
                ASSERT_TRUE(backdrop) << engine::ObjectFinder::PathOf(object);
                // 4.5 is the WCAG AA minimum for text of normal size.
                EXPECT_GE(Contrast(text->color, *backdrop), 4.5)
                    << engine::ObjectFinder::PathOf(object) << " \"" << text->GetText() << '"';
                ++checked;
            });
        }
        // Without a minimum, a scene that failed to load or shows no text would pass with nothing
        // checked.
        EXPECT_GE(checked, 3) << scene.Name();
    }

    // Declared before the app, so it is destroyed after it and the data folder outlives its user.
    testing_support::TempFolder folder;
    std::unique_ptr<glyphgarden::GlyphGardenApp> app;
};

TEST_F(ShellLookTest, EveryTextOfTheShellScenesHasEnoughContrast) {
    Load("GDPR");
    ExpectReadableTexts();
    // One panel is open at a time, so that the texts of one are not measured with the other open
    // as well.
    for (const char* panel : {"YesPanel", "NoPanel"}) {
        engine::GameObject* canvas = app->GetEngine().Scenes().ActiveScene()->FindObject("GDPR");
        ASSERT_NE(canvas, nullptr);
        canvas->FindChild(panel)->SetActive(true);
        ExpectReadableTexts();
        canvas->FindChild(panel)->SetActive(false);
    }
    for (const char* scene : {"AppodealDemo", "TileStack", "Themes"}) {
        Load(scene);
        ExpectReadableTexts();
    }
    // The loop above ended on another scene, so this one is loaded again before its popups are
    // shown.
    Load("AppodealDemo");
    for (const char* popup : {"quit", "settings"}) {
        Larkspur::PopupManager::Instance()->Show(popup);
        ExpectReadableTexts();
        Larkspur::PopupManager::Instance()->CloseActivePopup();
    }
    Load("Rimlink");
    Larkspur::PopupManager::Instance()->Show("not_enough_coins");
    ExpectReadableTexts();
}

TEST_F(ShellLookTest, TheConsentTextIsThePagesTextAndFitsItsPanel) {
    Load("GDPR");
    app->Command(R"({"cmd":"step","frames":1})");
    engine::GameObject* object = Find("ConsentText");
    ASSERT_NE(object, nullptr);
    auto& text = *object->GetComponent<engine::Text>();
    // rfind limited to position 0 is a test for how the text starts; it does not search further
    // in.
    EXPECT_EQ(text.GetText().rfind("Appodeal Demo personalizes your advertising experience", 0),
              0u);
    EXPECT_NE(text.GetText().find("over the age of 16"), std::string::npos);
    // Heights need a font. The wording has been checked by now, so only the fit is skipped.
    if (text.GetFont() == nullptr) {
        GTEST_SKIP() << "no DejaVu font to measure with";
    }
    // A height of 0 would pass the fit check below without proving anything.
    EXPECT_GT(text.PreferredHeight(), 0);
    EXPECT_LE(text.PreferredHeight(), text.Rect().Height());
}

} // namespace
