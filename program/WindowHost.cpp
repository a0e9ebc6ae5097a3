#include "program/WindowHost.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SdlAudio.h"
#include "engine/render/SdlEventMapper.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/ui/Display.h"
#include "engine/ui/UISystem.h"
#include "program/ProcessStats.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace glyphgarden {

namespace {

constexpr std::string_view Tag = "Window";

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

engine::Display DisplayFor(const engine::Letterbox& box) {
    engine::Display display;
    display.widthPx = box.View().width;
    display.heightPx = box.View().height;
    display.safeAreaPx = {0, 0, static_cast<float>(display.widthPx),
                          static_cast<float>(display.heightPx)};
    return display;
}

} // namespace

WindowHost::WindowHost(Parts parts, WindowOptions options)
    : parts(std::move(parts)), options(options) {}

bool WindowHost::DisplayAvailable() {
    return engine::SdlWindow::DisplayAvailable();
}

std::string WindowHost::FiguresJson(const Figures& f) {
    std::ostringstream json;
    json << std::fixed << std::setprecision(2)
         << "{\"startToFirstFrameMs\":" << f.startToFirstFrameMs << ",\"frames\":" << f.frames
         << ",\"frameCpuMs\":" << f.frameCpuMs << ",\"frameWorkMs\":" << f.frameWorkMs
         << ",\"residentKiB\":" << f.residentKiB << ",\"peakResidentKiB\":" << f.peakResidentKiB
         << ",\"renderer\":\"" << f.renderer << "\",\"vsync\":" << (f.vsync ? "true" : "false")
         << "}";
    return json.str();
}

int WindowHost::Run(std::ostream& out, std::ostream& err) {
    engine::SdlWindow::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.software = options.software;
    windowOptions.vsync = options.vsync;
    std::string error;
    auto window = engine::SdlWindow::Open(windowOptions, &error);
    if (!window) {
        err << "glyphgarden: " << error << '\n';
        return 1;
    }
    engine::Engine& engine = parts.engine;
    engine::SdlRenderer renderer(window->Renderer());
    if (window->RendererName() == "software") {
        renderer.SetSoftwareSurface(
            [handle = window->Window()] { return SDL_GetWindowSurface(handle); });
    }
    engine::SdlEventMapper events(&parts.ui.Input(), &parts.keyboard);
    figures = {};
    figures.renderer = window->RendererName();
    figures.vsync = window->VsyncOn();
    engine::Log::Info(Tag, "renderer " + figures.renderer + (figures.vsync ? " with vsync" : ""));

    const auto fit = [&] {
        const engine::Letterbox box = window->CurrentLetterbox();
        events.SetGeometry(box, window->PixelsPerWindowX(), window->PixelsPerWindowY());
        parts.ui.SetDisplay(DisplayFor(box));
    };
    fit();

    bool firstPresented = false;
    // The UISystem subscribed first, so the layout is done by the time this draws.
    engine::Connection draw = engine.OnDraw.Add([&] {
        renderer.Render(engine);
        if (!firstPresented) {
            firstPresented = true;
            figures.startToFirstFrameMs = ProcessStats::MillisecondsSinceStart().value_or(0);
        }
    });

    const auto pause = [&](bool paused) {
        engine.SendPause(paused);
        if (parts.audio != nullptr) {
            parts.audio->SetPaused(paused);
        }
        if (parts.onPause) {
            parts.onPause(paused);
        }
    };

    double last = Seconds();
    double workSeconds = 0;
    double cpuStart = 0;
    bool running = true;
    while (running && !engine.QuitRequested()) {
        const double frameStart = Seconds();
        SDL_Event event;
        // While the window is away, wait for it to come back instead of spinning.
        const bool idle = events.Paused();
        bool gotEvent = idle ? SDL_WaitEventTimeout(&event, 100) != 0 : SDL_PollEvent(&event) != 0;
        while (gotEvent) {
            switch (events.Handle(event)) {
            case engine::SdlEventMapper::HostAction::Quit:
                running = false;
                break;
            case engine::SdlEventMapper::HostAction::Resized:
                fit();
                break;
            case engine::SdlEventMapper::HostAction::Pause:
                pause(true);
                break;
            case engine::SdlEventMapper::HostAction::Resume:
                pause(false);
                break;
            case engine::SdlEventMapper::HostAction::None:
                break;
            }
            gotEvent = SDL_PollEvent(&event) != 0;
        }
        if (!running) {
            break;
        }
        const double now = Seconds();
        const auto delta = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
        last = now;
        parts.ui.DispatchInput();
        parts.keyboard.BeginFrame();
        parts.clock.Advance(std::chrono::duration<double>(delta));
        if (parts.audio != nullptr) {
            parts.audio->Update();
        }
        engine.Tick(delta);
        ++figures.frames;
        if (figures.frames == 1) {
            cpuStart = ProcessStats::CpuMilliseconds();
        } else {
            workSeconds += Seconds() - frameStart;
        }
        if (options.statsFrames > 0 && figures.frames >= options.statsFrames) {
            const auto measured =
                static_cast<double>(std::max<std::int64_t>(1, figures.frames - 1));
            figures.frameCpuMs = (ProcessStats::CpuMilliseconds() - cpuStart) / measured;
            figures.frameWorkMs = workSeconds * 1000.0 / measured;
            figures.residentKiB = ProcessStats::ResidentKiB().value_or(0);
            figures.peakResidentKiB = ProcessStats::PeakResidentKiB().value_or(0);
            out << FiguresJson(figures) << std::endl;
            break;
        }
        // The 60 Hz cap (vsync may already have waited).
        const double spare = FrameCap - (Seconds() - frameStart);
        if (spare > 0.001) {
            SDL_Delay(static_cast<Uint32>(spare * 1000.0));
        }
    }
    draw.Disconnect();
    if (parts.onQuit) {
        parts.onQuit();
    }
    return 0;
}

} // namespace glyphgarden
