/*
 * Tests popups and the manager that opens them by id, from the animation of a single popup to the
 * order of the open list. Showing and hiding change the state and the list within the call, while
 * opacity and scale move only as the harness ticks. With one-second animations and quarter-second
 * frames, four ticks finish an animation; tests that wait for an end often run a few more.
 * PopupTest builds the scene, and ProbePopup counts the calls the base makes to its derived class.
 */
#include "app/Popup.h"

#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Curve.h"
#include "engine/ui/Easing.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

#include <any>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Larkspur::Popup;
using Larkspur::PopupManager;
using State = Popup::State;
using testing_support::EngineHarness;

namespace {

// Records what the base hands to derived popups.
class ProbePopup final : public Popup {
public:
    std::vector<std::any> lastInData;
    int showings = 0;
    int hidings = 0;

protected:
    void OnShowing(const std::vector<std::any>& inData) override {
        // Takes a copy, because the tests pass a temporary list and read the data after Show has
        // returned.
        lastInData = inData;
        ++showings;
    }
    void OnHiding() override {
        ++hidings;
        Popup::OnHiding();
    }
};

// "quit" and "consent" popups over a background object, each with a container that scales in
// over one second; frames of a quarter second.
class PopupTest : public ::testing::Test {
protected:
    PopupTest() {
        harness.builder = [this](engine::Scene& scene) {
            engine::GameObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<engine::RectTransform>();
            canvas.CreateChild("Background").AddComponent<engine::RectTransform>();
            quit = &MakePopup(canvas, "QuitPopup");
            consent = &MakePopup(canvas, "ConsentPopup");
            // The manager comes last, since its list needs the popups made above.
            canvas.AddComponentWith<PopupManager>([this](PopupManager& manager) {
                manager.popupInfos = {{std::string(Larkspur::PopupIds::Quit), quit},
                                      {std::string(Larkspur::PopupIds::Consent), consent}};
            });
        };
        harness.LoadScene(0);
    }

    static ProbePopup& MakePopup(engine::GameObject& parent, std::string name) {
        engine::GameObject& object = parent.CreateChild(std::move(name));
        object.AddComponent<engine::RectTransform>();
        auto& container = object.CreateChild("Container").AddComponent<engine::RectTransform>();
        return object.AddComponentWith<ProbePopup>([&](ProbePopup& popup) {
            popup.animDuration = 1;
            // A linear curve makes the scale equal to the elapsed share of the second, so two
            // quarters give 0.5. The fade has an easing of its own and does not follow it.
            popup.animCurve = engine::Curve::Linear();
            popup.animContainer = &container;
        });
    }

    PopupManager& Manager() { return *PopupManager::Instance(); }
    void Quarters(int count = 1) { harness.Tick(count, 0.25f); }
    static float Alpha(Popup& popup) { return popup.CG().alpha; }
    static float Scale(Popup& popup) { return popup.animContainer->localScale.y; }

    EngineHarness harness;
    ProbePopup* quit = nullptr;
    ProbePopup* consent = nullptr;
};

} // namespace

TEST_F(PopupTest, PopupsStartHiddenAndInactive) {
    for (ProbePopup* popup : {quit, consent}) {
        EXPECT_EQ(popup->state, State::Hidden);
        EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(Alpha(*popup), 0);
    }
    EXPECT_TRUE(Manager().activePopups.empty());
}

TEST_F(PopupTest, ShowFadesAndScalesInOnTopThenHideFadesOutAndDeactivates) {
    Manager().Show("quit", {std::any(42)});
    EXPECT_EQ(quit->state, State::Showing);
    EXPECT_TRUE(quit->GetGameObject().ActiveSelf());
    // The canvas holds the background at 0, quit at 1 and consent at 2. Showing quit moves it to
    // the end, so it gets 2 and consent drops to 1.
    EXPECT_EQ(quit->GetGameObject().SiblingIndex(), 2); // above the background and the other
    ASSERT_EQ(quit->lastInData.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(quit->lastInData[0]), 42);
    EXPECT_TRUE(Manager().IsOpen("quit"));

    Quarters(2);
    EXPECT_GT(Alpha(*quit), 0.5f); // eased out
    EXPECT_LT(Alpha(*quit), 1);
    // The scale is exactly halfway while the opacity is already past half, so the two are animated
    // along different curves.
    EXPECT_NEAR(Scale(*quit), 0.5f, 1e-4f);
    Quarters(2);
    EXPECT_EQ(quit->state, State::Shown);
    EXPECT_FLOAT_EQ(Alpha(*quit), 1);

    std::vector<std::any> closedWith;
    // Starts as true so that the false expected below can only come from the callback.
    bool cancelled = true;
    quit->callback = [&](bool c, const std::vector<std::any>& out) {
        cancelled = c;
        closedWith = out;
    };
    quit->Hide(false, {std::any(std::string("yes"))});
    // No frame has run since Hide, so the callback was called from within it.
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(closedWith.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(closedWith[0]), "yes");
    EXPECT_EQ(quit->state, State::Hidding);
    // Leaves the open list at once, although the object stays active until its fade is over.
    EXPECT_FALSE(Manager().IsOpen("quit"));
    Quarters(5);
    EXPECT_EQ(quit->state, State::Hidden);
    EXPECT_FALSE(quit->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(*quit), 0);
}

TEST_F(PopupTest, UnregisteredIdLogsAndOpensNothing) {
    Manager().Show("quit");
    engine::Log::ClearRecent();
    // Ids are compared with case, so this is unknown although quit is registered, and the popup
    // already open is left alone.
    Manager().Show("Quit");
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_EQ(engine::Log::Recent()[0].text, "[PopupController] Popup with id Quit does not exist");
    EXPECT_EQ(Manager().ActivePopupIds(), std::vector<std::string>{"quit"});
}

TEST_F(PopupTest, BackKeyClosesOnlyATopPopupThatAllowsIt) {
    struct Case {
        const char* name;
        bool openConsent;
        bool consentAllowsBack;
        // The result tells whether a popup was open, not whether it closed: a top popup that
        // refuses still gives true, and only an empty list gives false.
        bool expectedResult;
        std::vector<std::string> openAfter;
    } cases[] = {
        {"nothing open", false, true, false, {}},
        {"top refuses", true, false, true, {"quit", "consent"}},
        {"top allows", true, true, true, {"quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.LoadScene(0);
        // Set after the load, because loading builds new popups and points consent at the new one.
        consent->canAndroidBackClose = c.consentAllowsBack;
        if (c.openConsent) {
            Manager().Show("quit");
            Manager().Show("consent");
            // Lets both popups finish opening, so a refused close can be told by the state still
            // being Shown.
            Quarters(4);
        }
        EXPECT_EQ(Manager().CloseActivePopup(), c.expectedResult);
        EXPECT_EQ(Manager().ActivePopupIds(), c.openAfter);
        if (c.openConsent) {
            EXPECT_EQ(quit->state, State::Shown);
            EXPECT_EQ(consent->state, c.consentAllowsBack ? State::Hidding : State::Shown);
        }
    }
}

TEST_F(PopupTest, CloseCallbackRunsOnceWhileStillListed) {
    int calls = 0;
    bool listedDuringCallback = false;
    Manager().Show("consent", {}, [&](bool cancelled, const std::vector<std::any>&) {
        ++calls;
        EXPECT_TRUE(cancelled);
        // The manager takes the popup off its list only after the callback, so code in it still
        // sees the popup as open.
        listedDuringCallback = Manager().IsOpen("consent");
    });
    Manager().CloseActivePopup("consent");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(listedDuringCallback);
    EXPECT_EQ(consent->hidings, 1);
    EXPECT_FALSE(Manager().IsOpen("consent"));

    // Further requests to hide, during the fade, after it, or through the manager for an id that
    // is not open, must run neither the callback nor OnHiding a second time.
    consent->Hide(true); // while hiding
    Quarters(5);
    consent->Hide(false); // once hidden
    Manager().CloseActivePopup("consent");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(consent->hidings, 1);
}

TEST_F(PopupTest, HideDuringShowFadesOutFromFullOpacityAndStopsTheScale) {
    Manager().Show("quit");
    Quarters();
    const float scaleWhenCut = Scale(*quit);
    EXPECT_LT(Alpha(*quit), 1);
    quit->Hide(true);
    Quarters();
    // The fade-out starts from 1, not from the opacity reached so far. One quarter in, the value
    // is therefore 1 minus the eased quarter, however far the fade-in had got.
    EXPECT_FLOAT_EQ(Alpha(*quit), 1 - engine::easing::EaseOut(0.25f));
    EXPECT_FLOAT_EQ(Scale(*quit), scaleWhenCut);
    Quarters(4);
    EXPECT_EQ(quit->state, State::Hidden);
    // Hiding stops the scale for good, so it is still the value it had when the show was cut
    // short.
    EXPECT_FLOAT_EQ(Scale(*quit), scaleWhenCut);
}

TEST_F(PopupTest, ShowingAgainWhileHidingEndsShown) {
    Manager().Show("quit");
    Quarters(4);
    quit->Hide(true);
    Quarters(2);
    Manager().Show("quit");
    // Covers both the half of the fade-out that was left and a whole fade-in, so a leftover hide
    // would have had time to switch the popup off.
    Quarters(6);
    EXPECT_EQ(quit->state, State::Shown);
    EXPECT_TRUE(quit->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(*quit), 1);
    EXPECT_EQ(Manager().ActivePopupIds(), std::vector<std::string>{"quit"});
}

TEST_F(PopupTest, ShowingAnOpenPopupAgainListsItOnceOnTop) {
    Manager().Show("quit");
    Manager().Show("consent");
    Manager().Show("quit");
    // Showing an open popup moves its entry to the end instead of adding a second one.
    EXPECT_EQ(Manager().ActivePopupIds(), (std::vector<std::string>{"consent", "quit"}));
    quit->Hide(true);
    // If the list held a duplicate, quit would still appear here.
    EXPECT_EQ(Manager().ActivePopupIds(), std::vector<std::string>{"consent"});
}

TEST_F(PopupTest, FirstLaunchOpensConsent) {
    Manager().FirstLauch();
    EXPECT_EQ(Manager().ActivePopupIds(), std::vector<std::string>{"consent"});
    EXPECT_EQ(consent->state, State::Showing);
}
