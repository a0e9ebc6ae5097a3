/*
 * Runs the app in an SDL window and measures what its frames cost. Each turn of the loop in Run
 * drains the SDL events, passes on pointer input, sets the clock, ticks the engine and sleeps off
 * what is left of the frame. Drawing is not called from the loop but hangs on the engine's OnDraw
 * event, where the handler shares the forceDraw flag and the figures with it. Closing the window,
 * a quit request from the engine and the end of a stats run all leave through the same disconnect
 * and onQuit steps.
 */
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

// Performance counter ticks divided by their rate; the starting point is arbitrary, so only
// differences between two calls mean anything.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The safe area covers the whole letterboxed view, with no insets: a 1080 by 1920 view gives {0,
// 0, 1080, 1920}.
engine::Display DisplayFor(const engine::Letterbox& box) {
    engine::Display display;
    display.widthPx = box.View().width;
    display.heightPx = box.View().height;
    display.safeAreaPx = {0, 0, static_cast<float>(display.widthPx),
                          static_cast<float>(display.heightPx)};
    return display;
}

} // namespace

// Parts holds references and raw pointers, so the engine, UI, keyboard, clock and audio must
// outlive this host.
WindowHost::WindowHost(Parts parts, WindowOptions options)
    : parts(std::move(parts)), options(options) {}

bool WindowHost::DisplayAvailable() {
    return engine::SdlWindow::DisplayAvailable();
}

void WindowHost::ReleasePlatform() {
    SDL_Quit();
}

// The two fixed decimals apply to the floating-point figures only (16.6667 prints as 16.67);
// counts and KiB values stay whole numbers.
std::string WindowHost::FiguresJson(const Figures& f) {
    std::ostringstream json;
    json << std::fixed << std::setprecision(2)
         << "{\"startToFirstFrameMs\":" << f.startToFirstFrameMs
         << ",\"startToFirstPresentMs\":" << f.startToFirstPresentMs << ",\"frames\":" << f.frames
         << ",\"measuredFrames\":" << f.measuredFrames << ",\"drawnFrames\":" << f.drawnFrames
         << ",\"frameCpuMs\":" << f.frameCpuMs << ",\"cpuPercent\":" << f.cpuPercent
         << ",\"frameWorkMs\":" << f.frameWorkMs << ",\"drawMs\":" << f.drawMs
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
    // The surface is fetched through a callback rather than stored, because SDL invalidates a
    // window's surface when the window is resized.
    if (window->RendererName() == "software") {
        renderer.SetSoftwareSurface(
            [handle = window->Window()] { return SDL_GetWindowSurface(handle); });
    }
    engine::SdlEventMapper events(&parts.ui.Input(), &parts.keyboard);
    // Cleared here so that a further Run on the same host does not add to the earlier figures.
    figures = {};
    figures.renderer = window->RendererName();
    figures.vsync = window->VsyncOn();
    engine::Log::Info(Tag, "renderer " + figures.renderer + (figures.vsync ? " with vsync" : ""));

    // Input mapping and UI layout take their geometry from the same letterbox, so a pointer
    // position lands on what is drawn there. Updating one without the other would shift the
    // touches.
    const auto fit = [&] {
        const engine::Letterbox box = window->CurrentLetterbox();
        events.SetGeometry(box, window->PixelsPerWindowX(), window->PixelsPerWindowY());
        parts.ui.SetDisplay(DisplayFor(box));
    };
    // Needed before the first frame, which must not depend on a resize event having arrived.
    fit();

    // What the stats run adds up once the start-up has settled.
    bool measuring = false;
    double drawSeconds = 0, workSeconds = 0, wallStart = 0, cpuStart = 0;
    // Starts true so the first frame is drawn whatever the renderer thinks has changed, and stays
    // true until a draw really happens.
    bool forceDraw = true;
    // The UISystem subscribed first, so the layout is done by the time this draws.
    engine::Connection draw = engine.OnDraw.Add([&] {
        const double start = Seconds();
        if (!renderer.RenderChanged(engine, forceDraw)) {
            return;
        }
        forceDraw = false;
        // Zero stands for "not recorded yet", so each start-up time is taken once. The first
        // present may be an empty picture; the first frame also needs at least one drawn item.
        if (figures.startToFirstPresentMs == 0) {
            figures.startToFirstPresentMs = ProcessStats::MillisecondsSinceStart().value_or(0);
        }
        if (figures.startToFirstFrameMs == 0 && renderer.LastFrame().items > 0) {
            figures.startToFirstFrameMs = ProcessStats::MillisecondsSinceStart().value_or(0);
        }
        if (measuring) {
            ++figures.drawnFrames;
            drawSeconds += Seconds() - start;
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
    bool running = true;
    while (running && !engine.QuitRequested()) {
        const double frameStart = Seconds();
        SDL_Event event;
        // While the window is away, wait for it to come back instead of spinning.
        const bool away = events.Paused();
        // While paused this blocks for up to 100 ms, so without events the loop still turns about
        // ten times a second and can notice a quit request from the engine.
        bool gotEvent = away ? SDL_WaitEventTimeout(&event, 100) != 0 : SDL_PollEvent(&event) != 0;
        while (gotEvent) {
            switch (events.Handle(event)) {
            case engine::SdlEventMapper::HostAction::Quit:
                // The rest of the queue is still drained, then the check after the inner loop
                // leaves before another tick.
                running = false;
                break;
            case engine::SdlEventMapper::HostAction::Resized:
                fit();
                forceDraw = true;
                break;
            case engine::SdlEventMapper::HostAction::Redraw:
                forceDraw = true;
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
        // A long stall must not reach the game as one huge step: after 3 s without a frame the
        // engine advances 0.25 s. Negative differences become 0.
        const auto delta = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
        last = now;
        // One or the other, never both: a beforeFrame callback takes over the pointer dispatch.
        if (parts.beforeFrame) {
            parts.beforeFrame();
        } else {
            parts.ui.DispatchInput();
        }
        // Comes after the event loop, which feeds the keyboard, and before the tick, in which the
        // game reads it.
        parts.keyboard.BeginFrame();
        parts.clock.Set(std::chrono::system_clock::now());
        if (parts.audio != nullptr) {
            parts.audio->Update();
        }
        engine.Tick(delta);
        ++figures.frames;
        if (measuring) {
            ++figures.measuredFrames;
            workSeconds += Seconds() - frameStart;
        }
        // Placed after the counting above, so the frame that ends the settling is not measured
        // itself. With statsFrames at 300, measuring covers frames 91 to 390 and the run ends
        // there.
        if (options.statsFrames > 0 && !measuring && figures.frames >= StatsSettleFrames) {
            measuring = true;
            wallStart = Seconds();
            cpuStart = ProcessStats::CpuMilliseconds();
        }
        if (measuring && figures.measuredFrames >= options.statsFrames) {
            const auto measured = static_cast<double>(figures.measuredFrames);
            const double cpuMs = ProcessStats::CpuMilliseconds() - cpuStart;
            const double wallMs = (Seconds() - wallStart) * 1000.0;
            // For example, 600 ms of CPU time over 300 frames and 5000 ms of wall time gives 2 ms
            // per frame and 12 percent.
            figures.frameCpuMs = cpuMs / measured;
            figures.cpuPercent = wallMs > 0 ? cpuMs / wallMs * 100.0 : 0.0;
            figures.frameWorkMs = workSeconds * 1000.0 / measured;
            // Averaged over drawn frames, not measured ones, as unchanged frames skip the draw; an
            // idle screen may have drawn none, hence the guard against dividing by zero.
            figures.drawMs = figures.drawnFrames > 0
                                 ? drawSeconds * 1000.0 / static_cast<double>(figures.drawnFrames)
                                 : 0.0;
            figures.residentKiB = ProcessStats::ResidentKiB().value_or(0);
            figures.peakResidentKiB = ProcessStats::PeakResidentKiB().value_or(0);
            out << FiguresJson(figures) << std::endl;
            break;
        }
        // The 60 Hz cap (vsync may already have waited).
        const double spare = FrameCap - (Seconds() - frameStart);
        // A frame that took 4 ms leaves about 12.67 ms, cut to a 12 ms delay. A remainder of 1 ms
        // or less is not slept at all.
        if (spare > 0.001) {
            SDL_Delay(static_cast<Uint32>(spare * 1000.0));
        }
    }
    // The handler captures this function's locals by reference, so it must be gone before they
    // are, and before onQuit starts tearing the app down.
    draw.Disconnect();
    if (parts.onQuit) {
        parts.onQuit();
    }
    return 0;
}

} // namespace glyphgarden
