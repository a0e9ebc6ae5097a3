#pragma once

#include "engine/core/Component.h"
#include "games/quillgrove/WordBoard.h"
#include "games/quillgrove/WordBoardGenerator.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Larkspur::Quillgrove {

// Builds boards from word lists, one worker thread per board, for the authoring side (nothing in
// the game starts one). A worker that ends or reaches its restart time wakes the owner through
// the engine's main-thread queue; finished boards are handed to their callbacks there, and a
// generation past its restart time starts again under the same id with a new seed.
class WordBoardCreator : public engine::Component {
public:
    // Called on the main thread with the finished board; its boardState tells DoneSuccess from
    // DoneFailed.
    using OnBoardFinished = std::function<void(const WordBoard& board)>;

    struct ActiveThread {
        std::string id;
        std::string category;
        std::vector<std::string> words;
        std::thread thread;
        std::unique_ptr<WordBoard> board;
        OnBoardFinished callback;
        std::atomic<bool> stop{false};
    };

    // The search a worker runs on its board.
    using Generation = std::function<WordBoardGenerator::Outcome(
        WordBoard& board, const std::vector<std::string>& words,
        const WordBoardGenerator::Limits& limits)>;

    static constexpr int MaxSeed = 2147483646;

    // Setting: WordBoardGenerator's search; tests put a search of their own here. Each
    // generation keeps the one set when it started.
    Generation generation = [](WordBoard& board, const std::vector<std::string>& words,
                               const WordBoardGenerator::Limits& limits) {
        return WordBoardGenerator::Generate(board, words, limits);
    };

    WordBoardCreator() = default;
    ~WordBoardCreator() override;

    // False (logged) when a generation with this id is running.
    bool StartCreatingBoard(const std::string& id, const std::string& category,
                            const std::vector<std::string>& words, OnBoardFinished callback,
                            int randomNumberSeed, std::int64_t restartTime);
    // A random seed; never restarts.
    bool StartCreatingBoard(const std::string& id, const std::string& category,
                            const std::vector<std::string>& words, OnBoardFinished callback);
    // A random seed.
    bool StartCreatingBoard(const std::string& id, const std::string& category,
                            const std::vector<std::string>& words, OnBoardFinished callback,
                            std::int64_t restartTime);
    // `size` is not used: the size follows from the words. Never restarts.
    bool StartCreatingBoard(const std::string& id, const std::string& category, int size,
                            const std::vector<std::string>& words, int randomNumberSeed,
                            OnBoardFinished callback);

    bool IsCreatingBoard(const std::string& id) const;
    // Stops the worker and drops its board; logged when no generation has this id.
    void AbortBoardCreation(const std::string& id);
    void AbortAll();
    // The ids of the running generations, in start order.
    std::vector<std::string> CurrentlyCreatingBoards() const;

    // Hands finished boards to their callbacks and restarts generations past their restart time,
    // from the last record to the first. Runs when a worker wakes the main thread.
    void CheckActiveThreads();

    // The running generations, in start order.
    const std::vector<std::unique_ptr<ActiveThread>>& ActiveThreads() const {
        return activeThreads;
    }

protected:
    void OnDestroy() override;

private:
    int DrawSeed();
    void Abort(std::size_t index);

    std::vector<std::unique_ptr<ActiveThread>> activeThreads;
};

} // namespace Larkspur::Quillgrove
