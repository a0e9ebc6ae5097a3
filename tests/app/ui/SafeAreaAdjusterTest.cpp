/*
 * Tests that a panel's bottom edge is raised by the top inset of the safe area, in canvas units,
 * plus room for a banner while ads are on. The display, the ads functions and forBanner are set
 * before the scene is loaded, since the load already has to produce the right edge; later changes
 * reach the adjuster through the two ads events.
 */
#include "app/SafeAreaAdjuster.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using Larkspur::SafeAreaAdjuster;
using testing_support::EngineHarness;

namespace {

// A stretched panel whose bottom edge follows the safe area; the ads hook is reset after each
// test because it is process-wide.
class SafeAreaAdjusterTest : public ::testing::Test {
protected:
    SafeAreaAdjusterTest() {
        harness.Engine().Services().Provide<engine::Display>(&display);
        harness.builder = [this](engine::Scene& scene) {
            engine::GameObject& panel = scene.CreateObject("Panel");
            rect = &panel.AddComponent<engine::RectTransform>();
            rect->SetAnchors({0, 0}, {1, 1});
            // A left offset other than 0 shows whether an adjustment disturbs the horizontal
            // value.
            rect->SetOffsetMin({12, 0});
            adjuster = &panel.AddComponentWith<SafeAreaAdjuster>([this](SafeAreaAdjuster& a) {
                a.adjustForBannerAd = forBanner;
                a.bottomOffset = 150;
            });
        };
    }
    ~SafeAreaAdjusterTest() override {
        // The tests install functions that refer to their own local variables, which are gone by
        // now, so they must not stay in place for a later test.
        SafeAreaAdjuster::Ads().adsRemoved = nullptr;
        SafeAreaAdjuster::Ads().adsInitialized = nullptr;
        SafeAreaAdjuster::Ads().onInitialized.Clear();
        SafeAreaAdjuster::Ads().onAdsRemoved.Clear();
    }
    float Bottom() const { return rect->OffsetMin().y; }

    // Declared before the harness, whose services hold a pointer to it, so it is destroyed after
    // them.
    engine::Display display;
    EngineHarness harness;
    engine::RectTransform* rect = nullptr;
    SafeAreaAdjuster* adjuster = nullptr;
    bool forBanner = false;
};

} // namespace

TEST_F(SafeAreaAdjusterTest, InsetIsTheTopInsetInCanvasUnitsPlusTheBannerRoom) {
    struct Case {
        const char* name;
        int heightPx;
        float safeTopPx;
        bool forBanner;
        bool adsRemoved;
        float bottom;
    } cases[] = {
        {"no notch", 1920, 0, false, false, 0},
        {"notch", 1920, 80, false, false, 80},
        {"notch at twice the density", 3840, 160, false, false, 80},
        {"banner", 3840, 160, true, false, 230},
        {"banner, ads removed", 1920, 80, true, true, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.heightPx = c.heightPx;
        // The area loses at the top what the inset takes and still ends at the lower screen edge.
        // At 3840 pixels an inset of 160 is scaled by 1920 / 3840 to 80, and the banner's 150
        // brings it to 230.
        display.safeAreaPx = {0, c.safeTopPx, 1080, c.heightPx - c.safeTopPx};
        forBanner = c.forBanner;
        SafeAreaAdjuster::Ads().adsRemoved = [&c] { return c.adsRemoved; };
        harness.LoadScene(0);
        EXPECT_FLOAT_EQ(Bottom(), c.bottom);
        EXPECT_FLOAT_EQ(rect->OffsetMin().x, 12); // the left edge stays
        // With ads removed, the adjuster also clears its own flag.
        EXPECT_EQ(adjuster->adjustForBannerAd, c.forBanner && !c.adsRemoved);
    }
}

TEST_F(SafeAreaAdjusterTest, AdjustsOnceMoreWhenAdsInitialiseAndDropsTheBannerWhenRemoved) {
    bool initialized = false;
    bool removed = false;
    SafeAreaAdjuster::Ads().adsInitialized = [&] { return initialized; };
    SafeAreaAdjuster::Ads().adsRemoved = [&] { return removed; };
    forBanner = true;
    harness.LoadScene(0);
    EXPECT_FLOAT_EQ(Bottom(), 150);

    display.safeAreaPx = {0, 40, 1080, 1880};
    initialized = true;
    SafeAreaAdjuster::Ads().onInitialized.Invoke();
    EXPECT_FLOAT_EQ(Bottom(), 190);
    // Reading the display again would give 150, so an unchanged 190 shows that the second report
    // was ignored.
    display.safeAreaPx = {0, 0, 1080, 1920};
    SafeAreaAdjuster::Ads().onInitialized.Invoke(); // only the first report counts
    EXPECT_FLOAT_EQ(Bottom(), 190);

    removed = true;
    SafeAreaAdjuster::Ads().onAdsRemoved.Invoke();
    // The inset is read anew on removal: the result is 0, not the 40 left by merely taking 150 off
    // 190.
    EXPECT_FLOAT_EQ(Bottom(), 0);
    EXPECT_FALSE(adjuster->adjustForBannerAd);

    harness.LoadScene(1); // destroyed adjusters stop listening
    SafeAreaAdjuster::Ads().onAdsRemoved.Invoke();
}
