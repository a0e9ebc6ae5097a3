// Setting up a Letter Maze level: the board file parsed, the board state made, the board's tiles
// and the answer rows taken from their pools and laid out, on the shipped boards of each size.
#include "engine/core/Engine.h"
#include "engine/ui/LayoutRebuilder.h"
#include "games/quillgrove/GameManager.h"
#include "program/GlyphGardenApp.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

namespace {

using Larkspur::Quillgrove::GameManager;

void BM_LetterMazeLevelSetup(benchmark::State& state) {
    const int category = static_cast<int>(state.range(0));
    testing_support::TempFolder folder;
    glyphgarden::AppOptions options;
    options.headless = true;
    options.dataDir = folder.Path();
    options.seed = 1;
    options.clock = std::chrono::sys_days{std::chrono::year{2026} / 12 / 23};
    auto app = std::make_unique<glyphgarden::GlyphGardenApp>(options);
    std::string error;
    if (!app->Boot(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->Command(R"({"cmd":"load","scene":3})");
    app->Command(R"({"cmd":"step","frames":2})");
    GameManager* manager = GameManager::Instance();
    auto* layout = app->GetEngine().Services().Find<engine::LayoutRebuilder>();
    if (manager == nullptr || layout == nullptr) {
        state.SkipWithError("no Letter Maze scene");
        return;
    }
    const std::string name = "Level" + std::to_string(category);
    const GameManager::CategoryInfo* info = manager->GetCategoryInfo(name);
    if (info == nullptr || info->levelInfos.empty()) {
        state.SkipWithError("no such category");
        return;
    }
    const int levels = static_cast<int>(info->levelInfos.size());
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new level each time, as a player meets it: no saved state yet.
        manager->SavedBoardStates.clear();
        app->GetEngine().Tick(1.0f / 60.0f); // last round's cells are freed
        state.ResumeTiming();
        manager->StartLevel(name, level);
        layout->RebuildDirty();
        level = (level + 1) % levels;
    }
    state.SetLabel(info->description + " boards");
}
BENCHMARK(BM_LetterMazeLevelSetup)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

} // namespace
