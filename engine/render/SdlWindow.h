#pragma once

#include "engine/render/Letterbox.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// The game's window: portrait and resizable, with an SDL renderer: accelerated when there is a GPU
// (on Linux, a DRM render node or an NVIDIA device) unless software is asked for, else SDL's
// software renderer drawing straight into the window. Opening it starts SDL's video; closing it
// stops it again.
class SdlWindow {
public:
    struct Options {
        int width = 540, height = 960; // window size in screen coordinates
        std::string title = "Glyph Garden";
        bool vsync = true;
        bool software = false; // SDL's software renderer even when a GPU is there
        bool hidden = false;
    };

    // Whether a window can be opened: a display to talk to (on desktop Linux, DISPLAY or
    // WAYLAND_DISPLAY set) and SDL's video starts. Video stays started (until SDL_Quit).
    static bool DisplayAvailable();
    // Null with the reason when SDL video, the window or the renderer cannot be made.
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    // The renderer's output in pixels, letterboxed.
    Letterbox CurrentLetterbox() const;
    // Output pixels per window coordinate (above 1 on high-density screens).
    float PixelsPerWindowX() const;
    float PixelsPerWindowY() const;
    const std::string& RendererName() const { return rendererName; }
    bool VsyncOn() const { return vsync; }

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer);

    SDL_Window* window;
    SDL_Renderer* renderer;
    std::string rendererName;
    bool vsync = false;
};

} // namespace engine
