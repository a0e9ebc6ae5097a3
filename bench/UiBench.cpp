// UI costs: rebuilding the layout of a scroll list, and one headless frame of the menu scene.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "program/GlyphGardenApp.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A scroll view whose content is a vertical list of `count` rows, each an image with a label.
void BM_ScrollListLayoutRebuild(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    // Declared after the engine it is built on, so it is destroyed before it.
    engine::UISystem ui(engine);
    // The builder is empty: the scene exists only so that there is an active scene to create the
    // canvas in.
    engine.Scenes().Register(0, "Bench", [](engine::Scene&) {});
    engine.Scenes().LoadScene(0);
    engine::GameObject& canvas = engine.Scenes().ActiveScene()->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& view = canvas.CreateChild("Scroll");
    auto& viewRect = view.AddComponent<engine::RectTransform>();
    viewRect.SetSizeDelta({1000, 1600});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    engine::GameObject& content = view.CreateChild("Content");
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    auto& list = content.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 12;
    list.controlChildHeight = true;
    list.controlChildWidth = true;
    list.childForceExpandHeight = false;
    // The fitter ties the content's height to what the list asks for. With 200 rows of 140 and a
    // spacing of 12 that is 200 × 140 + 199 × 12 = 30,388 units, before any padding, and this is
    // the height the timed loop reads.
    content.AddComponent<engine::SizeFitter>().verticalFit =
        engine::SizeFitter::FitMode::PreferredSize;
    scroll.content = &contentRect;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& row = content.CreateChild("Row" + std::to_string(i));
        row.AddComponent<engine::Image>().sprite = "rounded-rect-24";
        row.AddComponent<engine::LayoutElement>().preferredHeight = 140;
        engine::GameObject& label = row.CreateChild("Label");
        label.AddComponent<engine::Text>().SetText("Level " + std::to_string(i + 1));
    }
    // One whole frame runs before the loop, so first-frame work on the new objects stays out of
    // the figure.
    engine.Tick(1.0f / 60.0f);
    for (auto _ : state) {
        // Nothing changes between iterations. The rebuild is called directly because a plain Tick
        // would also time the rest of the engine's frame.
        engine::LayoutRebuilder::ForceRebuildImmediate(contentRect);
        benchmark::DoNotOptimize(contentRect.Height());
    }
    state.SetLabel(std::to_string(count) + " rows");
}

// One frame of the menu scene as the headless app runs it (update, layout, no drawing).
void BM_MenuFrameHeadless(benchmark::State& state) {
    testing_support::TempFolder data;
    glyphgarden::AppOptions options;
    options.headless = true;
    options.dataDir = data.Path();
    options.seed = 1;
    glyphgarden::GlyphGardenApp app(options);
    std::string error;
    // After a failed start the benchmark reports the error and leaves before any command reaches
    // the app.
    if (!app.Boot(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The load and the 60 settling frames are untimed, so that what the menu does just after
    // loading does not weigh on the per-frame result.
    app.Command(R"({"cmd":"load","scene":0})");
    app.Command(R"({"cmd":"step","frames":60})");
    for (auto _ : state) {
        // The frame is asked for as a JSON command, so the time includes handling that text as
        // well as the frame itself.
        app.Command(R"({"cmd":"step","frames":1})");
    }
}

} // namespace

BENCHMARK(BM_ScrollListLayoutRebuild)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMicrosecond);
