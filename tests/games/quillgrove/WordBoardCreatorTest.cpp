/*
 * Tests the component that searches for word boards on worker threads and hands finished ones back
 * during a tick of the main thread. One test runs the real generator; most others put
 * EndlessSearch into the creator's generation slot, so that a worker is sure to be still running
 * when it is aborted, restarted or destroyed. Workers write to counters owned by the fixture, so
 * they must have stopped before the fixture goes away.
 */
#include "games/quillgrove/WordBoardCreator.h"

#include "engine/core/Log.h"
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using Larkspur::Quillgrove::WordBoard;
using Larkspur::Quillgrove::WordBoardCreator;
using Larkspur::Quillgrove::WordBoardGenerator;
using State = WordBoard::BoardState;

// A search that runs until it is stopped, publishing Restart at once when asked to.
WordBoardCreator::Generation EndlessSearch(bool restart, std::atomic<int>& runs) {
    // The counter is captured by reference and raised from worker threads, so it is atomic and
    // must outlive each run.
    return [restart, &runs](WordBoard& board, const std::vector<std::string>&,
                            const WordBoardGenerator::Limits& limits) {
        ++runs;
        if (restart) {
            // The state is published before the callback, so whoever reacts to the callback
            // already finds Restart on the board.
            board.boardState.store(State::Restart);
            limits.onRestart();
        }
        // Ends only through the stop flag; an owner that joined this worker without setting the
        // flag would wait forever.
        while (!limits.stop->load()) {
            std::this_thread::yield();
        }
        return WordBoardGenerator::Outcome::Stopped;
    };
}

// Compares level and whole text, so a changed wording fails as well as a missing entry.
bool Logged(engine::LogLevel level, const std::string& text) {
    for (const engine::LogEntry& entry : engine::Log::Recent()) {
        if (entry.level == level && entry.text == text) {
            return true;
        }
    }
    return false;
}

class WordBoardCreatorTest : public ::testing::Test, public core_test::EngineFixture {
protected:
    WordBoardCreatorTest() {
        // A scene has to be registered and loaded before there is an active one to create the
        // object in.
        RegisterScenes({{0, "Authoring"}});
        engine.Scenes().LoadScene(0);
        creator = &Active().CreateObject("creator").AddComponent<WordBoardCreator>();
        live = engine::Handle<WordBoardCreator>(creator);
        // Comes last, so entries from the setup cannot satisfy a later check.
        engine::Log::ClearRecent();
    }
    // The workers use this fixture's counters and the test's locals: stop them first.
    ~WordBoardCreatorTest() override {
        // One test destroys the creator itself. The handle then tests false, whereas the raw
        // pointer would still look valid.
        if (live) {
            live->AbortAll();
        }
    }

    // Ticks until `done` holds, for at most a few seconds of real time.
    template <class F> bool TickUntil(F done) {
        // The sleep gives the workers real time to run; 5000 rounds of at least 1 ms bound the
        // wait, so a lost callback fails the test instead of hanging it.
        for (int i = 0; i < 5000 && !done(); ++i) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    WordBoardCreator* creator = nullptr;
    engine::Handle<WordBoardCreator> live;
    std::atomic<int> runs{0};
};

TEST_F(WordBoardCreatorTest, TheFinishedBoardReachesItsCallbackOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::optional<WordBoard> finished;
    bool onMain = false;
    ASSERT_TRUE(creator->StartCreatingBoard(
        "Level2_0", "Level2", {"WHALE", "DOLPHIN", "CRAB"},
        [&](const WordBoard& board) {
            // Keeps a copy, so the result can be examined after the callback has returned.
            finished = board;
            onMain = std::this_thread::get_id() == mainThread;
        },
        12345, WordBoard::NeverRestart));
    EXPECT_TRUE(creator->IsCreatingBoard("Level2_0"));
    EXPECT_EQ(creator->CurrentlyCreatingBoards(), std::vector<std::string>{"Level2_0"});

    ASSERT_TRUE(TickUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(finished->boardState.load(), State::DoneSuccess);
    EXPECT_EQ(finished->id, "Level2_0");
    EXPECT_EQ(finished->category, "Level2");
    // The words have 5 + 7 + 4 = 16 letters, which fill a square of side 4.
    EXPECT_EQ(finished->size, 4);
    EXPECT_EQ(finished->randSeed, 12345);
    EXPECT_FALSE(creator->IsCreatingBoard("Level2_0"));
    EXPECT_TRUE(creator->CurrentlyCreatingBoards().empty());
}

TEST_F(WordBoardCreatorTest, ARunningIdCannotStartTwice) {
    creator->generation = EndlessSearch(false, runs);
    EXPECT_TRUE(creator->StartCreatingBoard("a", "Level1", {"CAT"}, nullptr));
    EXPECT_TRUE(creator->StartCreatingBoard("b", "Level1", {"DOG"}, nullptr, 1000));
    // The id alone decides; other words under a running id are still refused, and the first search
    // goes on.
    EXPECT_FALSE(creator->StartCreatingBoard("a", "Level1", {"EMU"}, nullptr));
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[WordBoardCreator] Could not start board creation because the id \"a\" "
                       "already exist."));
    EXPECT_EQ(creator->CurrentlyCreatingBoards(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(WordBoardCreatorTest, AbortStopsTheWorkerAndDropsItsBoard) {
    creator->generation = EndlessSearch(false, runs);
    int called = 0;
    for (const char* id : {"a", "b", "c"}) {
        creator->StartCreatingBoard(id, "Level1", {"CAT"}, [&](const WordBoard&) { ++called; });
    }
    creator->AbortBoardCreation("b");
    EXPECT_EQ(creator->CurrentlyCreatingBoards(), (std::vector<std::string>{"a", "c"}));

    // The first abort already removed "b", so the second finds nothing and leaves a warning, not
    // an error.
    creator->AbortBoardCreation("b");
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "[WordBoardCreator] Could not abort board creation because the id \"b\" "
                       "does not exist."));
    creator->AbortAll();
    EXPECT_TRUE(creator->CurrentlyCreatingBoards().empty());
    // Gives a wrongly kept result the chance to arrive before the callbacks are counted.
    Tick(3);
    EXPECT_EQ(called, 0);
}

TEST_F(WordBoardCreatorTest, APassedRestartTimeStartsAgainWithANewSeed) {
    creator->generation = EndlessSearch(true, runs);
    int called = 0;
    // Seed 42 and restart time 5 come last. Each run asks for a restart at once, so three runs
    // mean that the search was started again at least twice.
    ASSERT_TRUE(creator->StartCreatingBoard(
        "Level3_0", "Level3", {"TIGER", "MONKEY"}, [&](const WordBoard&) { ++called; }, 42, 5));
    ASSERT_TRUE(TickUntil([&] { return runs.load() >= 3; }));
    // Must hold before front() is used below, which needs a list that is not empty.
    ASSERT_EQ(creator->CurrentlyCreatingBoards(), std::vector<std::string>{"Level3_0"});
    const WordBoardCreator::ActiveThread& again = *creator->ActiveThreads().front();
    EXPECT_EQ(again.category, "Level3");
    EXPECT_EQ(again.words, (std::vector<std::string>{"TIGER", "MONKEY"}));
    // A restart keeps the category, words and restart time and replaces only the seed; the same
    // seed would repeat the same search.
    EXPECT_EQ(again.board->restartTime, 5);
    EXPECT_NE(again.board->randSeed, 42);
    EXPECT_EQ(called, 0);
}

TEST_F(WordBoardCreatorTest, DestroyingTheCreatorStopsEveryWorker) {
    creator->generation = EndlessSearch(false, runs);
    int called = 0;
    creator->StartCreatingBoard("a", "Level1", {"CAT"}, [&](const WordBoard&) { ++called; });
    creator->StartCreatingBoard("b", "Level1", {"DOG"}, [&](const WordBoard&) { ++called; });
    creator->Destroy();
    Tick(2); // the destroy flush joins the workers; a hang here is the fault
    EXPECT_EQ(called, 0);
}

} // namespace
