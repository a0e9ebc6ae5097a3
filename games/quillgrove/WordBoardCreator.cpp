/*
 * Generates boards on worker threads, at most one per id at a time, and delivers each result
 * through its callback. The StartCreatingBoard overloads end in the first one, which fills a
 * record and starts its thread. The worker shares only that record and posts CheckActiveThreads to
 * the main thread's queue, where finished boards are joined and delivered and restarts get a new
 * seed. activeThreads has no lock, so the public calls belong on the main thread.
 */
#include "games/quillgrove/WordBoardCreator.h"

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Larkspur::Quillgrove {

namespace {
constexpr std::string_view Tag = "WordBoardCreator";
}

WordBoardCreator::~WordBoardCreator() {
    // Workers hold pointers into their records; none may outlive them.
    AbortAll();
}

void WordBoardCreator::OnDestroy() {
    // Stops the workers as soon as the component goes; the destructor's own call then finds an
    // empty list and does nothing.
    AbortAll();
}

int WordBoardCreator::DrawSeed() {
    return GetEngine().GetRandom().Range(0, MaxSeed + 1);
}

bool WordBoardCreator::StartCreatingBoard(const std::string& id, const std::string& category,
                                          const std::vector<std::string>& words,
                                          OnBoardFinished callback, int randomNumberSeed,
                                          std::int64_t restartTime) {
    // A duplicate id is refused and its callback is never called, since aborting finds a record by
    // id alone.
    if (IsCreatingBoard(id)) {
        engine::Log::Error(Tag, "Could not start board creation because the id \"" + id +
                                    "\" already exist.");
        return false;
    }
    auto record = std::make_unique<ActiveThread>();
    record->id = id;
    record->category = category;
    record->words = words;
    record->callback = std::move(callback);
    record->board = std::make_unique<WordBoard>();
    WordBoard& board = *record->board;
    board.id = id;
    board.category = category;
    board.words = words;
    board.randSeed = randomNumberSeed;
    board.rand.Seed(static_cast<std::uint32_t>(randomNumberSeed));
    board.boardState.store(WordBoard::BoardState::Processing);
    board.restartTime = restartTime;

    engine::MainThreadQueue& queue = GetEngine().MainThread();
    const engine::Handle<WordBoardCreator> owner(this);
    // Runs on the worker but only posts. The handle is resolved later, on the main thread, so a
    // creator destroyed in the meantime is skipped.
    const auto wake = [&queue, owner] {
        queue.Post([owner] {
            if (WordBoardCreator* creator = owner.Get()) {
                creator->CheckActiveThreads();
            }
        });
    };
    // The raw pointer stays valid when the list grows or shifts, because the record lives on the
    // heap and only its unique_ptr moves.
    ActiveThread* running = record.get();
    // The record is complete before the thread starts, so the worker sees all of it. `generation`
    // is copied, so changing it later does not affect a running search. A search that ends with
    // another outcome than Finished, such as a stopped one, posts nothing at its end.
    record->thread = std::thread([running, wake, search = generation] {
        WordBoardGenerator::Limits limits;
        limits.stop = &running->stop;
        limits.onRestart = wake;
        if (search && search(*running->board, running->words, limits) ==
                          WordBoardGenerator::Outcome::Finished) {
            wake();
        }
    });
    // A quick worker may post before this line; the check still finds the record, because the main
    // thread's queue cannot run until this call has returned.
    activeThreads.push_back(std::move(record));
    return true;
}

bool WordBoardCreator::StartCreatingBoard(const std::string& id, const std::string& category,
                                          const std::vector<std::string>& words,
                                          OnBoardFinished callback) {
    return StartCreatingBoard(id, category, words, std::move(callback), DrawSeed(),
                              WordBoard::NeverRestart);
}

bool WordBoardCreator::StartCreatingBoard(const std::string& id, const std::string& category,
                                          const std::vector<std::string>& words,
                                          OnBoardFinished callback, std::int64_t restartTime) {
    return StartCreatingBoard(id, category, words, std::move(callback), DrawSeed(), restartTime);
}

// `size` has no influence on the board; the given seed is used instead of a drawn one.
bool WordBoardCreator::StartCreatingBoard(const std::string& id, const std::string& category,
                                          int size, const std::vector<std::string>& words,
                                          int randomNumberSeed, OnBoardFinished callback) {
    (void)size;
    return StartCreatingBoard(id, category, words, std::move(callback), randomNumberSeed,
                              WordBoard::NeverRestart);
}

bool WordBoardCreator::IsCreatingBoard(const std::string& id) const {
    return std::any_of(activeThreads.begin(), activeThreads.end(),
                       [&](const auto& record) { return record->id == id; });
}

std::vector<std::string> WordBoardCreator::CurrentlyCreatingBoards() const {
    std::vector<std::string> ids;
    for (const auto& record : activeThreads) {
        ids.push_back(record->id);
    }
    return ids;
}

// `index` must be in range. The record leaves the list first but stays owned here until the worker
// has ended. The stop flag must be set before the join, which would otherwise wait for the full
// search. The callback is not called.
void WordBoardCreator::Abort(std::size_t index) {
    std::unique_ptr<ActiveThread> record = std::move(activeThreads[index]);
    activeThreads.erase(activeThreads.begin() + static_cast<std::ptrdiff_t>(index));
    record->stop.store(true);
    if (record->thread.joinable()) {
        record->thread.join();
    }
}

void WordBoardCreator::AbortBoardCreation(const std::string& id) {
    for (std::size_t i = 0; i < activeThreads.size(); ++i) {
        if (activeThreads[i]->id == id) {
            Abort(i);
            return;
        }
    }
    engine::Log::Warning(Tag, "Could not abort board creation because the id \"" + id +
                                  "\" does not exist.");
}

void WordBoardCreator::AbortAll() {
    while (!activeThreads.empty()) {
        Abort(activeThreads.size() - 1);
    }
}

void WordBoardCreator::CheckActiveThreads() {
    // Going backwards, an erase shifts only records already visited: removing index 1 of 3 leaves
    // index 0 in place. Restarted boards are appended and wait for a later check.
    for (std::size_t i = activeThreads.size(); i-- > 0;) {
        // A callback may have started or aborted generations.
        if (i >= activeThreads.size()) {
            continue;
        }
        ActiveThread& record = *activeThreads[i];
        // Acquire ordering goes with a releasing store, making what the worker wrote before the
        // state visible here. A board still in Processing matches neither branch and stays listed.
        const WordBoard::BoardState state =
            record.board->boardState.load(std::memory_order_acquire);
        if (state == WordBoard::BoardState::DoneSuccess ||
            state == WordBoard::BoardState::DoneFailed) {
            // The record is off the list before the callback runs, so the callback may start a
            // board with the same id. The board it receives is destroyed at the end of this
            // branch, so anything to be kept must be copied or moved out.
            std::unique_ptr<ActiveThread> done = std::move(activeThreads[i]);
            activeThreads.erase(activeThreads.begin() + static_cast<std::ptrdiff_t>(i));
            done->thread.join();
            if (done->callback) {
                done->callback(*done->board);
            }
        } else if (state == WordBoard::BoardState::Restart) {
            // These are copies because Abort destroys the record. Abort has to come first, or the
            // new start would be refused as a duplicate id. A fresh seed keeps the search from
            // repeating the same attempt.
            const std::string id = record.id, category = record.category;
            const std::vector<std::string> words = record.words;
            OnBoardFinished callback = record.callback;
            const std::int64_t restartTime = record.board->restartTime;
            Abort(i);
            StartCreatingBoard(id, category, words, std::move(callback), DrawSeed(), restartTime);
        }
    }
}

} // namespace Larkspur::Quillgrove
