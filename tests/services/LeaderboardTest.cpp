/*
 * Checks how leaderboard scores are reported, stored and shown. SocialService signs in through the
 * engine's game services, passes scores on to them, and opens a popup that lists four boards with
 * the requested one marked. The fixture builds a scene with the service and the popup manager, and
 * much of the checking is done by counting exact log lines. Single tests replace the game services
 * or the file system to make the sign-in or a write fail.
 */
#include "app/PopupManager.h"
#include "app/ShellParts.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/GameServices.h"
#include "engine/ui/Text.h"
#include "services/GameServicesSocial.h"
#include "services/LeaderboardPopup.h"
#include "services/PlatformServiceController.h"
#include "support/EngineHarness.h"
#include "support/FaultyFileSystem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Board = SocialService::Leaderboard;

namespace {

// Every log line written while it lives.
class LogLines {
public:
    LogLines() {
        // The global sink keeps a pointer to this object, so it must stay at one address until the
        // destructor removes the sink.
        engine::Log::SetSink([this](const engine::LogEntry& e) { lines.push_back(e.text); });
    }
    ~LogLines() { engine::Log::SetSink({}); }
    // Counts lines equal to the whole text, not lines that merely contain it.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    std::vector<std::string> lines;
};

// Game services whose sign-in the test opens and closes.
class GatedGameServices final : public engine::GameServices {
public:
    // Keeps a reference, so the wrapped services must outlive this object.
    explicit GatedGameServices(engine::GameServices& inner) : inner(inner) {}
    // With the gate closed the answer is an immediate false and the wrapped services are not
    // asked. The callback may be empty, so it is tested before the call.
    void SignIn(Done done) override {
        if (allow) {
            inner.SignIn(std::move(done));
        } else if (done) {
            done(false);
        }
    }
    // Closing the gate also hides a sign-in the wrapped services already have, and with it the
    // player's id and name.
    bool IsSignedIn() const override { return allow && inner.IsSignedIn(); }
    std::string PlayerId() const override { return IsSignedIn() ? inner.PlayerId() : ""; }
    std::string PlayerName() const override { return IsSignedIn() ? inner.PlayerName() : ""; }
    // Scores pass through even when the gate is closed. A score missing from the wrapped services
    // was therefore held back by the caller, not by this class.
    void ReportScore(std::string_view id, std::int64_t score, Done done) override {
        inner.ReportScore(id, score, std::move(done));
    }
    std::optional<std::int64_t> Score(std::string_view id) const override {
        return inner.Score(id);
    }
    bool allow = false;

private:
    engine::GameServices& inner;
};

// Loads nothing by itself: a test may replace the builder or a service first and then call
// Launch(), where the sign-in takes place.
class LeaderboardTest : public ::testing::Test {
protected:
    // Lets a derived fixture supply its own file system, which must already exist at this point;
    // by default a null pointer is passed on to the harness.
    explicit LeaderboardTest(engine::FileSystem* files = nullptr) : harness(files) {
        harness.builder = [](engine::Scene& scene) {
            PlatformServiceController::AddTo(scene);
            engine::GameObject& canvas = Larkspur::UiFactory::RootCanvas(scene, "Canvas");
            ShellParts::AddPopupManager(scene, {LeaderboardPopup::Add(canvas)});
        };
    }
    void Launch() {
        harness.LoadScene(0);
        harness.Tick(2);
    }
    static SocialService& Social() { return *SocialService::Instance(); }
    // Gives access to the game services beneath the social service, so stored scores can be read
    // directly. The cast to a reference throws std::bad_cast if another implementation is in use.
    static engine::GameServices& Layer() {
        return *dynamic_cast<GameServicesSocial&>(Social()).Layer();
    }
    LeaderboardPopup& Popup() {
        return *dynamic_cast<LeaderboardPopup*>(
            Larkspur::PopupManager::Instance()->GetPopup(LeaderboardPopup::Id));
    }

    // Declared before the harness, so the sink is in place before the engine is made and outlasts
    // its shutdown.
    LogLines log;
    testing_support::EngineHarness harness;
};

} // namespace

TEST_F(LeaderboardTest, SignsInOfflineAtStartWithThePlayerOfTheSettings) {
    Launch();
    EXPECT_EQ(log.Count("Authenticate result: True"), 1);
    EXPECT_TRUE(Social().IsAuthenticated());
    EXPECT_EQ(Social().GetPlayerID(), "local-player");
    EXPECT_EQ(Social().GetPlayerName(), "Gardener");
}

// Board numbers outside 0 to 3, tried here with 4 and -1, lead to the ability board instead of
// failing.
TEST_F(LeaderboardTest, IdsMapZeroToTwoAndEverythingElseToTheAbilityBoard) {
    Launch();
    const auto& social = dynamic_cast<GameServicesSocial&>(Social());
    const struct {
        int board;
        std::string id;
    } cases[] = {{0, social.leaderboardBrilliance}, {1, social.leaderboardIntelligence},
                 {2, social.leaderboardIq},         {3, social.leaderboardAbility},
                 {4, social.leaderboardAbility},    {-1, social.leaderboardAbility}};
    for (const auto& c : cases) {
        EXPECT_EQ(social.GetId(static_cast<Board>(c.board)), c.id) << c.board;
        EXPECT_EQ(c.id.size(), 18u);
    }
}

TEST_F(LeaderboardTest, ScoresAreKeptPerBoardAcrossARestart) {
    Launch();
    Social().SetLeaderboardScore(Board::Brilliance, 120);
    Social().SetLeaderboardScore(Board::Iq, 40);
    Social().SetLeaderboardScore(Board::Brilliance, 90); // a lower score keeps the best
    // The lower score counts as a success too, so three calls give three lines, although the
    // stored best stays 120.
    EXPECT_EQ(log.Count("Leaderboard update success: True"), 3);

    harness.Restart();
    Launch();
    const auto id = [](Board board) { return Social().GetId(board); };
    EXPECT_EQ(Layer().Score(id(Board::Brilliance)), 120);
    EXPECT_EQ(Layer().Score(id(Board::Iq)), 40);
    // A board without a report has no value at all, which differs from a score of 0.
    EXPECT_EQ(Layer().Score(id(Board::Intelligence)), std::nullopt);
    EXPECT_EQ(Layer().Score(id(Board::Ability)), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(harness.DataDir() / "leaderboards.json"));
}

// Rows follow the board numbers, so the IQ board is row 2. A board with no score shows a text
// instead of a number.
TEST_F(LeaderboardTest, ThePopupListsTheFourBoardsWithTheAskedOneMarked) {
    Launch();
    Social().SetLeaderboardScore(Board::Brilliance, 120);
    Social().SetLeaderboardScore(Board::Iq, 40);
    Social().ShowLeaderboardUI(Board::Iq);
    // The popup opens over several frames, so the test lets them pass before it looks.
    harness.Tick(30);

    ASSERT_TRUE(Larkspur::PopupManager::Instance()->IsOpen(LeaderboardPopup::Id));
    LeaderboardPopup& popup = Popup();
    ASSERT_EQ(popup.rows.size(), 4u);
    const char* titles[] = {"Brilliance", "Intelligence", "IQ", "Ability"};
    const char* games[] = {"Tile Stack", "Rim Link", "Letter Maze", "Photo Clue"};
    const char* scores[] = {"120", "No score yet", "40", "No score yet"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(popup.rows[i].title->GetText(), titles[i]);
        EXPECT_EQ(popup.rows[i].game->GetText(), games[i]);
        EXPECT_EQ(popup.rows[i].score->GetText(), scores[i]);
        EXPECT_EQ(popup.rows[i].highlight->ActiveSelf(), i == 2) << "row " << i;
    }
    EXPECT_EQ(popup.playerText->GetText(), "Player: Gardener");

    Larkspur::PopupManager::Instance()->CloseActivePopup(); // the back key closes it
    harness.Tick(30);
    EXPECT_FALSE(Larkspur::PopupManager::Instance()->IsOpen(LeaderboardPopup::Id));
    // The same popup object is shown again, so the mark has to move from row 2 to row 0 rather
    // than be added to it.
    Social().ShowLeaderboardUI(Board::Brilliance);
    harness.Tick(30);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(popup.rows[i].highlight->ActiveSelf(), i == 0) << "row " << i;
    }
}

TEST_F(LeaderboardTest, ASceneWithoutTheBoardsInItsPopupListGetsThemBuiltOnItsCanvas) {
    // Replaces the fixture's builder before Launch(), giving a scene whose popup list has just the
    // coins popup.
    harness.builder = [](engine::Scene& scene) {
        PlatformServiceController::AddTo(scene);
        engine::GameObject& canvas = Larkspur::UiFactory::RootCanvas(scene, "Menu");
        ShellParts::AddPopupManager(scene, {ShellParts::AddNotEnoughCoinsPopup(canvas)});
    };
    Launch();
    Social().ShowLeaderboardUI(Board::Ability);
    harness.Tick(30);
    auto& popups = *Larkspur::PopupManager::Instance();
    EXPECT_EQ(popups.ActivePopupIds(), std::vector<std::string>{"leaderboard"});
    ASSERT_NE(popups.GetPopup(LeaderboardPopup::Id), nullptr);
    // The parent shows that the popup was put on the canvas the scene already had.
    EXPECT_EQ(popups.GetPopup(LeaderboardPopup::Id)->GetGameObject().Parent()->Name(), "Menu");
    EXPECT_TRUE(Popup().rows[3].highlight->ActiveSelf());

    popups.CloseActivePopup();
    harness.Tick(30);
    Social().ShowLeaderboardUI(Board::Ability);
    // The two entries are the coins popup and the leaderboard; building it again on the second
    // request would make three.
    EXPECT_EQ(popups.popupInfos.size(), 2u) << "built once";
}

TEST_F(LeaderboardTest, SignedOutDropsScoresOpensNothingAndRetriesTheSignIn) {
    // Uses a score file and a player of its own, apart from the services the engine would use by
    // default.
    engine::LocalGameServices local(harness.Files(), harness.DataDir() / "boards.json",
                                    {"p-1", "Ivy"});
    GatedGameServices gated(local);
    // Must come before Launch(), so that the sign-in at start already meets the closed gate.
    harness.Engine().Services().Provide<engine::GameServices>(&gated);
    Launch();

    EXPECT_EQ(log.Count("Authenticate result: False"), 1);
    EXPECT_EQ(Social().GetPlayerID(), "");
    EXPECT_EQ(Social().GetPlayerName(), "");
    Social().SetLeaderboardScore(Board::Intelligence, 75);
    EXPECT_EQ(log.Count("Cannot report leaderboard score: not authenticated"), 1);

    Social().ShowLeaderboardUI(Board::Intelligence);
    harness.Tick(30);
    EXPECT_FALSE(Larkspur::PopupManager::Instance()->IsOpen(LeaderboardPopup::Id));
    // One failure from the start and one from the request to show the board, which tries to sign
    // in again.
    EXPECT_EQ(log.Count("Authenticate result: False"), 2);

    gated.allow = true;
    Social().ShowLeaderboardUI(Board::Intelligence); // signs in, still opens nothing
    EXPECT_EQ(log.Count("Authenticate result: True"), 1);
    EXPECT_EQ(local.Score(Social().GetId(Board::Intelligence)), std::nullopt)
        << "the dropped score is not sent later";
    // Both service objects are locals that end before the fixture's engine does, so the engine's
    // pointer to them is cleared here.
    harness.Engine().Services().Provide<engine::GameServices>(nullptr);
}

TEST_F(LeaderboardTest, ASecondServiceInALaterSceneRemovesItselfAndTheFirstStaysSignedIn) {
    Launch();
    SocialService* first = &Social();
    // The second scene runs the same builder, so it creates another service, which must give way
    // to the first.
    harness.Engine().Scenes().LoadScene(1);
    harness.Tick(3);
    EXPECT_EQ(&Social(), first);
    EXPECT_TRUE(first->IsAuthenticated());
    EXPECT_EQ(log.Count("Authenticate result: True"), 1) << "no second sign-in";
    // Looks through the root objects of the active scene. The surviving service isn't among them,
    // so the expected count is 0, not 1.
    int live = 0;
    const engine::Scene& scene = *harness.Engine().Scenes().ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        live += scene.Root(i).GetComponent<SocialService>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(live, 0) << "the later copy is gone; the first lives in the persistent scene";
}

// Made before the harness that uses it.
struct FaultyFiles {
    testing_support::FaultyFileSystem faulty;
};

// Base classes are constructed in the order written, so the file system exists when its address is
// passed to LeaderboardTest and is destroyed after the harness.
class LeaderboardWriteFailureTest : protected FaultyFiles, public LeaderboardTest {
protected:
    LeaderboardWriteFailureTest() : LeaderboardTest(&faulty) {}
};

TEST_F(LeaderboardWriteFailureTest, AScoreThatCannotBeWrittenIsReportedAsAFailure) {
    Launch();
    // The fault is set after the launch, so start-up runs without it and the failing rename hits
    // the saving of the score.
    faulty.Reset();
    faulty.Arm({testing_support::FaultStep::Rename});
    Social().SetLeaderboardScore(Board::Ability, 30);
    EXPECT_EQ(log.Count("Leaderboard update success: False"), 1);
    // A failed write must leave no score in memory either, or the board would show a value that is
    // lost on the next start.
    EXPECT_EQ(Layer().Score(Social().GetId(Board::Ability)), std::nullopt);
}
