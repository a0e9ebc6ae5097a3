/*
 * Measures parsing, writing and key lookup of JSON nodes. Reading and writing use the same
 * generated save document, while lookup builds a flat object of its own; in each case the input is
 * ready before timing starts.
 */
#include "engine/json/JSONNode.h"
#include "engine/json/JsonWriter.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using engine::JSONNode;

// A save-like document of about 1 MB: player state plus 1,000 level records.
JSONNode MakeSave() {
    static const char* const words[] = {"GARDEN", "LEAF", "ROOT", "SEED", "BLOOM", "STEM",
                                        "PETAL",  "MOSS", "FERN", "VINE", "BUD",   "SOIL"};
    JSONNode save = JSONNode::MakeObject();
    JSONNode coins = JSONNode::MakeObject();
    coins.Set("num_coins", 200);
    coins.Set("lifetime_coins", std::int64_t{123456789});
    save.Set("coins_manager", std::move(coins));
    save.Set("version", 7);
    // The inner quotes make the writer escape and the parser unescape.
    save.Set("player_name", "Gardener \"Ivy\"");
    JSONNode levels = JSONNode::MakeArray();
    // Values depend only on the loop indices, so the document is the same on each run.
    for (int i = 0; i < 1000; ++i) {
        JSONNode level = JSONNode::MakeObject();
        level.Set("level", i);
        level.Set("stars", i % 4);
        level.Set("completed", i % 3 != 0);
        level.Set("best_time_ms", 40000 + i * 37);
        level.Set("hints_used", i % 5);
        level.Set("bonus_found", i % 2 == 0);
        // Dividing by a power of two keeps the fraction exact in binary, yet long in decimal: i =
        // 1 gives 0.500244140625.
        level.Set("score_ratio", 0.5 + i / 4096.0);
        level.Set("theme", words[i % 12]);
        level.Set("difficulty", i % 3 == 0 ? "relaxed" : "challenging");
        // The day runs from 10 to 29, so it needs no zero padding; i = 25 gives 15.
        level.Set("completed_at", "2024-05-" + std::to_string(10 + i % 20) + "T12:34:56Z");
        JSONNode stats = JSONNode::MakeObject();
        stats.Set("attempts", 1 + i % 7);
        stats.Set("shuffles", i % 4);
        stats.Set("longest_word", words[(i + 3) % 12]);
        stats.Set("perfect", i % 9 == 0);
        level.Set("stats", std::move(stats));
        JSONNode hints = JSONNode::MakeArray();
        for (int h = 0; h < 8; ++h) {
            // Steps of 7 modulo 26 keep the eight letters distinct: level 0 gets A, H, O, V, C, J,
            // Q, X.
            hints.Add(std::string(1, static_cast<char>('A' + (i + h * 7) % 26)));
        }
        level.Set("hint_letters", std::move(hints));
        JSONNode found = JSONNode::MakeArray();
        for (int w = 0; w < 30; ++w) {
            // The twelve words repeat within thirty entries, but the suffix keeps the strings
            // distinct: level 0 has LEAF1 and later LEAF13.
            found.Add(std::string(words[(i + w) % 12]) + std::to_string(w));
        }
        level.Set("found_words", std::move(found));
        JSONNode times = JSONNode::MakeArray();
        for (int w = 0; w < 30; ++w) {
            // Stays within 1200 to 10199; i = 2 and w = 3 give 1313.
            times.Add(1200 + (i * 31 + w * 17) % 9000);
        }
        level.Set("word_times_ms", std::move(times));
        JSONNode grid = JSONNode::MakeArray();
        for (int row = 0; row < 6; ++row) {
            JSONNode cells = JSONNode::MakeArray();
            for (int column = 0; column < 6; ++column) {
                // The 36 cells run past Z and wrap to A; in level 0, row 1, column 2 is I.
                cells.Add(std::string(1, static_cast<char>('A' + (i + row * 6 + column) % 26)));
            }
            grid.Add(std::move(cells));
        }
        level.Set("grid", std::move(grid));
        levels.Add(std::move(level));
    }
    save.Set("levels", std::move(levels));
    return save;
}

void BM_JsonRead(benchmark::State& state) {
    // Made with the same arguments as in BM_JsonWrite, so the text parsed here is the text written
    // there.
    const std::string text = engine::ConvertToJsonString(MakeSave(), false);
    for (auto _ : state) {
        auto node = JSONNode::Parse(text);
        benchmark::DoNotOptimize(node);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["doc_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonRead);

void BM_JsonWrite(benchmark::State& state) {
    const JSONNode save = MakeSave();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = engine::ConvertToJsonString(save, false);
        // Each pass writes the same document, so the last size holds for all of them in the byte
        // total.
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_JsonWrite);

void BM_JsonLookupLargeObject(benchmark::State& state) {
    JSONNode object = JSONNode::MakeObject();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        object.Set("key" + std::to_string(i), i);
    }
    // Picks a key from the middle, key4 of 8 or key5000 of 10000, so a scan from either end would
    // have to pass about half the entries.
    const std::string key = "key" + std::to_string(count / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(object[key].AsInt());
    }
}
// A small and a large object show how lookup cost grows with the number of keys.
BENCHMARK(BM_JsonLookupLargeObject)->Arg(8)->Arg(10000);

} // namespace
