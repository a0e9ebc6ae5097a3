// One Save() of the store with the app's nine save files, one of them a 1,000-record game save.
#include "app/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineHarness.h"
#include "support/SaveProbe.h"

#include <benchmark/benchmark.h>

namespace {

// The scene, the store and its registrations are built once, so the timed loop holds nothing but
// Save(). Arg 0 selects fast writes and arg 1 durable ones.
void BM_SaveNineSaveables(benchmark::State& state) {
    const bool durable = state.range(0) != 0;
    testing_support::EngineHarness harness;
    // Set before LoadScene(0), since loading the scene is what creates the store that Instance()
    // returns below.
    harness.builder = [&](engine::Scene& scene) {
        auto& store = scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>();
        store.durability =
            durable ? engine::WriteDurability::Durable : engine::WriteDurability::Fast;
    };
    harness.LoadScene(0);
    auto* store = Larkspur::SaveManager::Instance();
    engine::Scene& scene = *harness.Engine().Scenes().ActiveScene();
    const char* ids[] = {"coins_manager",      "sound_manager",      "theme_manager",
                         "daily_gift_manager", "mobile_ads_manager", "Game_1_Manager",
                         "Game_2_Manager",     "Game_3_Manager",     "Game_4_Manager"};
    for (const char* id : ids) {
        // The id is wrapped in a std::string because comparing two C strings with == would compare
        // addresses. One probe gets 1,000 records and the other eight get 5 each, 1,040 in all.
        const int records = std::string(id) == "Game_3_Manager" ? 1000 : 5;
        store->Register(
            &scene.CreateObject(id).AddComponent<testing_support::SaveProbe>(id, records));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->Save());
    }
    state.SetLabel(durable ? "durable (fsync)" : "atomic, no fsync");
}

} // namespace

BENCHMARK(BM_SaveNineSaveables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
