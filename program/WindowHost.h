#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
class Keyboard;
class ManualClock;
class SdlAudio;
class UISystem;
} // namespace engine

namespace glyphgarden {

struct WindowOptions {
    int width = 540, height = 960; // window size
    bool software = false;         // SDL's software renderer even with a GPU
    bool vsync = true;
    // Above 0: after the start-up settles, measure that many frames, print the run's figures
    // (one JSON line) and quit.
    int statsFrames = 0;
};

// The windowed run: an SDL window drawing the UI, mouse, touch and keys fed to the engine, the
// real clock moving the frames (capped at 60 Hz), pause on focus loss or minimising, and the
// quit path when the window closes or the game asks. A frame that would look like the last one
// is not drawn again, so an idle screen costs little.
class WindowHost {
public:
    static constexpr double FrameCap = 1.0 / 60.0;
    // Frames the stats run lets pass before it measures (the first screen's fade-in).
    static constexpr int StatsSettleFrames = 90;

    struct Parts {
        engine::Engine& engine;
        engine::UISystem& ui;
        engine::Keyboard& keyboard;
        engine::ManualClock& clock; // the wall clock, set to the real time every frame
        engine::SdlAudio* audio = nullptr;
        // At the start of every frame, before the keyboard and the engine move on: the app's
        // per-frame polls and the pointer dispatch. Without it the host dispatches the pointer.
        std::function<void()> beforeFrame;
        // After Engine::SendPause (the app saves its preferences on a pause).
        std::function<void(bool paused)> onPause;
        // The app's shutdown: quit notification, teardown and saves.
        std::function<void()> onQuit;
    };

    WindowHost(Parts parts, WindowOptions options);

    // Whether a window can be opened here (a display, and SDL video starts).
    static bool DisplayAvailable();
    // Shuts SDL down; once, at the program's end, after every window and sound user is gone.
    static void ReleasePlatform();
    // Opens the window and runs frames until quit; 1 (with the reason on err) when no window
    // opens, else 0.
    int Run(std::ostream& out, std::ostream& err);

    struct Figures {
        double startToFirstFrameMs = 0;   // process start to the first present of a screen
        double startToFirstPresentMs = 0; // process start to the very first present
        std::int64_t frames = 0;          // frames run in all
        // Over the measured frames (a stats run: after the settle):
        std::int64_t measuredFrames = 0, drawnFrames = 0;
        double frameCpuMs = 0;  // process CPU time per frame, mean
        double cpuPercent = 0;  // process CPU time over wall time
        double frameWorkMs = 0; // wall time of a frame's work (not its sleep), mean
        double drawMs = 0;      // wall time of a drawn frame's draw and present, mean
        long residentKiB = 0, peakResidentKiB = 0;
        std::string renderer;
        bool vsync = false;
    };
    const Figures& LastFigures() const { return figures; }
    static std::string FiguresJson(const Figures& figures);

private:
    Parts parts;
    WindowOptions options;
    Figures figures;
};

} // namespace glyphgarden
