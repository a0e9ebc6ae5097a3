#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "games/quillgrove/WordBoardCreator.h"
#include "games/quillgrove/WordBoardGenerator.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

using Larkspur::Quillgrove::WordBoard;
using Larkspur::Quillgrove::WordBoardCreator;
using Larkspur::Quillgrove::WordBoardGenerator;

// Word sets for n x n boards: between (n - 1)^2 + 1 and n^2 letters, in words of 3 to 7 random
// letters (the search does not care which letters, only how long the words are).
std::vector<std::vector<std::string>> WordSets(int n, int count, std::uint32_t seed) {
    engine::Random random(seed);
    std::vector<std::vector<std::string>> sets;
    for (int s = 0; s < count; ++s) {
        const int low = (n - 1) * (n - 1) + 1, high = n * n;
        int letters = random.Range(low, high + 1);
        std::vector<std::string> words;
        while (letters > 0) {
            int length = std::min(letters, random.Range(3, 8));
            if (letters - length > 0 && letters - length < 3) {
                length = letters - 3 >= 3 ? letters - 3 : letters;
            }
            std::string word;
            for (int i = 0; i < length; ++i) {
                word += static_cast<char>('A' + random.Range(0, 26));
            }
            words.push_back(std::move(word));
            letters -= length;
        }
        sets.push_back(std::move(words));
    }
    return sets;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// One core: every set is generated on this thread. A generation that reaches the restart time
// starts again with a new seed, as WordBoardCreator does; the latency of a set is the time until
// it has a board, restarts included.
void BM_GeneratorLatency(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::int64_t restartTime = state.range(1) == 0 ? WordBoard::NeverRestart : state.range(1);
    const int count = n <= 6 ? 2000 : 400;
    const auto sets = WordSets(n, count, 1234u + static_cast<std::uint32_t>(n));
    std::vector<double> latencies;
    int restartedSets = 0, restarts = 0, failed = 0;
    engine::Random seeds(99);
    for (auto _ : state) {
        latencies.clear();
        restartedSets = restarts = failed = 0;
        for (const auto& words : sets) {
            const auto start = std::chrono::steady_clock::now();
            bool restarted = false;
            while (true) {
                WordBoard board;
                board.randSeed = seeds.Range(0, WordBoardCreator::MaxSeed + 1);
                board.rand.Seed(static_cast<std::uint32_t>(board.randSeed));
                board.restartTime = restartTime;
                WordBoardGenerator::Limits limits;
                limits.stopOnRestart = true;
                if (WordBoardGenerator::Generate(board, words, limits) ==
                    WordBoardGenerator::Outcome::Finished) {
                    failed += board.boardState.load() != WordBoard::BoardState::DoneSuccess;
                    benchmark::DoNotOptimize(board.wordTiles.data());
                    break;
                }
                restarted = true;
                ++restarts;
            }
            restartedSets += restarted;
            latencies.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    state.counters["sets"] = static_cast<double>(sets.size());
    state.counters["median_us"] = Percentile(latencies, 0.5);
    state.counters["p99_us"] = Percentile(latencies, 0.99);
    state.counters["max_us"] = Percentile(latencies, 1.0);
    state.counters["restart_share_pct"] = 100.0 * restartedSets / static_cast<double>(sets.size());
    state.counters["restarts"] = restarts;
    state.counters["failed"] = failed;
}
BENCHMARK(BM_GeneratorLatency)
    ->ArgNames({"n", "restart_ms"})
    ->ArgsProduct({{3, 4, 5, 6, 7, 8}, {1}})
    ->Args({5, 0})
    ->Args({8, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole road through the component: start, the worker thread, the main-thread queue and
// the callback, for one 5 x 5 word set.
void BM_CreatorRoundTrip(benchmark::State& state) {
    engine::Engine engine;
    engine.Scenes().Register(0, "Authoring", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);
    WordBoardCreator& creator =
        engine.Scenes().ActiveScene()->CreateObject("creator").AddComponent<WordBoardCreator>();
    const std::vector<std::string> words = {"TIGER", "MONKEY", "PARROT", "GORILLA"};
    int seed = 0;
    for (auto _ : state) {
        bool done = false;
        creator.StartCreatingBoard(
            "Level3_0", "Level3", words, [&](const WordBoard&) { done = true; }, ++seed, 1);
        while (!done) {
            engine.Tick(0.0f);
            std::this_thread::yield(); // on one core the worker needs the time
        }
    }
}
BENCHMARK(BM_CreatorRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
