// Per-frame overhead of the engine loop with many idle objects.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int ObjectCount = 10'000;

class Idle final : public engine::Component {};

class EmptyUpdate final : public engine::Component {
protected:
    void Update() override { benchmark::ClobberMemory(); }
};

// Frame ticks of 1/60 s, so fixed steps run on most frames as in the app.
template <class T> void FrameLoop(benchmark::State& state) {
    engine::Engine engine;
    engine.Scenes().Register(0, "Bench", [](engine::Scene& scene) {
        for (int i = 0; i < ObjectCount; ++i) {
            scene.CreateObject("Object" + std::to_string(i)).AddComponent<T>();
        }
    });
    engine.Scenes().LoadScene(0);
    engine.Tick(1.0f / 60.0f); // Start for everyone, outside the measurement
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
    }
    state.counters["objects"] = ObjectCount;
}

void IdleComponents(benchmark::State& state) {
    FrameLoop<Idle>(state);
}
void UpdatingComponents(benchmark::State& state) {
    FrameLoop<EmptyUpdate>(state);
}

engine::Routine EveryFrame() {
    for (;;) {
        co_await engine::NextFrame();
    }
}

// The same objects, each also running one routine that waits a frame at a time.
void IdleComponentsWithRoutines(benchmark::State& state) {
    engine::Engine engine;
    engine.Scenes().Register(0, "Bench", [](engine::Scene& scene) {
        for (int i = 0; i < ObjectCount; ++i) {
            scene.CreateObject("Object" + std::to_string(i))
                .AddComponent<Idle>()
                .StartRoutine(EveryFrame());
        }
    });
    engine.Scenes().LoadScene(0);
    engine.Tick(1.0f / 60.0f);
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
    }
    state.counters["objects"] = ObjectCount;
}

} // namespace

BENCHMARK(IdleComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdatingComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleComponentsWithRoutines)->Unit(benchmark::kMicrosecond);
