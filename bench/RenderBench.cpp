// Start-up to the first drawn frame, the software renderer's cost per menu frame, and the
// start-up work the window adds (sprites, synthesised sounds).
#include "engine/core/Engine.h"
#include "engine/platform/PosixFileSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SoundSynth.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteGenerator.h"
#include "program/GlyphGardenApp.h"
#include "program/ProcessStats.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// An app booted on a temporary folder; a returning player (consent answered) starts on the menu.
struct BootedApp {
    testing_support::TempFolder folder;
    std::unique_ptr<glyphgarden::GlyphGardenApp> app;

    explicit BootedApp(bool returning, glyphgarden::AppHost host = glyphgarden::AppHost::Headless) {
        if (returning) {
            std::filesystem::create_directories(folder.Path() / "data");
            engine::PosixFileSystem files;
            engine::Preferences prefs(files, folder.Path() / "data" / "preferences.json");
            prefs.SetInt("result_gdpr", 1);
            prefs.Save();
        }
        glyphgarden::AppOptions options;
        options.dataDir = folder.Path() / "data";
        options.cacheDir = folder.Path() / "cache";
        options.seed = 1;
        app = std::make_unique<glyphgarden::GlyphGardenApp>(options, host);
        std::string error;
        if (!app->Boot(&error)) {
            std::abort();
        }
    }
    void Step(int frames) {
        app->Command(R"({"cmd":"step","frames":)" + std::to_string(frames) + "}");
    }
};

// Construction of the app to the first present of its first screen (frame 2: the start-up scene
// hands over at the end of frame 1), with the window's own start-up work: the mixer and the
// synthesised sounds, and the renderer with its sprites, at the window's size. The window
// itself is left out (`glyphgarden --stats` measures the whole way from the process's start).
// Arg 0: first run (consent page), 1: returning (menu).
void StartToFirstFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const bool returning = state.range(0) == 1;
    for (auto _ : state) {
        auto booted = std::make_unique<BootedApp>(returning, glyphgarden::AppHost::Window);
        auto target = engine::OffscreenTarget::Create(540, 960);
        auto renderer = std::make_unique<engine::SdlRenderer>(target->Renderer());
        renderer->SetSoftwareSurface([&target] { return target->Surface(); });
        booted->Step(2);
        renderer->Render(booted->app->GetEngine());
        benchmark::DoNotOptimize(target->PixelAt(540, 960));
        state.PauseTiming(); // closing down is not start-up
        renderer.reset();
        target.reset();
        booted->app.reset();
        booted.reset();
        state.ResumeTiming();
    }
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(StartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// One menu frame drawn by the software renderer at 540 × 960 (the window's default size).
// Arg 0: draw only; 1: the engine frame (update, layout) and the draw; 2: draw with the quit
// popup open (a full-screen dim over the menu).
void MenuFrameSoftware(benchmark::State& state) {
    BootedApp booted(true);
    booted.Step(60);
    if (state.range(0) == 2) {
        booted.app->Command(R"({"cmd":"key","key":"escape"})");
        booted.Step(60);
    }
    auto target = engine::OffscreenTarget::Create(540, 960);
    engine::SdlRenderer renderer(target->Renderer());
    renderer.SetSoftwareSurface([&target] { return target->Surface(); });
    engine::Engine& engine = booted.app->GetEngine();
    renderer.Render(engine); // textures made outside the measurement
    for (auto _ : state) {
        if (state.range(0) == 1) {
            engine.Tick(1.0f / 60);
        }
        renderer.Render(engine);
        benchmark::DoNotOptimize(target->PixelAt(270, 480));
    }
    state.counters["items"] = static_cast<double>(renderer.LastFrame().items);
    state.counters["drawCalls"] = static_cast<double>(renderer.LastFrame().drawCalls);
    state.counters["textureKiB"] = static_cast<double>(renderer.LastFrame().textureBytes) / 1024;
    state.counters["rssMiB"] =
        static_cast<double>(glyphgarden::ProcessStats::ResidentKiB().value_or(0)) / 1024;
}
BENCHMARK(MenuFrameSoftware)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// An idle menu frame in the window: the engine's frame and the renderer finding that nothing
// changed (so it neither draws nor presents).
void MenuIdleFrame(benchmark::State& state) {
    BootedApp booted(true);
    booted.Step(60);
    auto target = engine::OffscreenTarget::Create(540, 960);
    engine::SdlRenderer renderer(target->Renderer());
    renderer.SetSoftwareSurface([&target] { return target->Surface(); });
    engine::Engine& engine = booted.app->GetEngine();
    renderer.Render(engine);
    std::int64_t drawn = 0;
    for (auto _ : state) {
        engine.Tick(1.0f / 60);
        drawn += renderer.RenderChanged(engine) ? 1 : 0;
    }
    state.counters["drawnFrames"] = static_cast<double>(drawn);
}
BENCHMARK(MenuIdleFrame)->Unit(benchmark::kMicrosecond);

// Every app sound synthesised (what the window does once at start-up).
void SynthesiseAppSounds(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : engine::SoundSynth::PresetNames()) {
            benchmark::DoNotOptimize(engine::SoundSynth::Render(*engine::SoundSynth::Preset(name)));
        }
    }
}
BENCHMARK(SynthesiseAppSounds)->Unit(benchmark::kMillisecond);

// The sprites a menu frame needs, generated for a canvas scale (0.5 = 540 × 960, 1 = 1080 × 1920).
void GenerateMenuSprites(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0)) / 100;
    for (auto _ : state) {
        for (const char* name : {"rounded-rect-36", "rounded-rect-48", "shadow-36"}) {
            benchmark::DoNotOptimize(engine::SpriteGenerator::GenerateNineSlice(name, scale));
        }
        const int coin = static_cast<int>(72 * scale), badge = static_cast<int>(200 * scale);
        benchmark::DoNotOptimize(engine::SpriteGenerator::GenerateStretch("coin", coin, coin));
        benchmark::DoNotOptimize(engine::SpriteGenerator::GenerateStretch("circle", badge, badge));
    }
}
BENCHMARK(GenerateMenuSprites)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
