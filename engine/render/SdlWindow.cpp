#include "engine/render/SdlWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// A GPU the desktop can draw with. Without one, GL runs on a CPU rasteriser that costs more memory
// and time than SDL's own software renderer, so that one is used instead.
bool HasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    for (const char* folder : {"/dev/dri", "/dev"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("renderD") || name.starts_with("nvidia")) {
                return true;
            }
        }
    }
    return false;
#else
    return true;
#endif
}

bool HasDisplayVariable() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
#else
    return true;
#endif
}

} // namespace

bool SdlWindow::DisplayAvailable() {
    if (!HasDisplayVariable()) {
        return false;
    }
    // Started once and kept: the window that follows would only start it again (connecting to
    // the display takes a good part of the start-up). SDL_Quit ends it.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("no video: ") + SDL_GetError());
        return nullptr;
    }
    // Keep the desktop compositor running, and let touch and mouse stay apart.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const bool software = options.software || !HasGpu();
    if (software) {
        // The window's own pixels, not a GL texture standing in for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window == nullptr) {
        SetError(error, std::string("cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    Uint32 rendererFlags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync) {
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (renderer == nullptr && !software) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        SetError(error, std::string("cannot make a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto opened = std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        opened->rendererName = info.name != nullptr ? info.name : "";
        // The software renderer copies to the window without waiting for the display.
        opened->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    }
    return opened;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : window(window), renderer(renderer) {}

SdlWindow::~SdlWindow() {
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Letterbox SdlWindow::CurrentLetterbox() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return Letterbox::Fit(width, height);
}

float SdlWindow::PixelsPerWindowX() const {
    int output = 0, unused = 0, size = 0;
    SDL_GetRendererOutputSize(renderer, &output, &unused);
    SDL_GetWindowSize(window, &size, &unused);
    return size > 0 ? static_cast<float>(output) / static_cast<float>(size) : 1.0f;
}

float SdlWindow::PixelsPerWindowY() const {
    int output = 0, unused = 0, size = 0;
    SDL_GetRendererOutputSize(renderer, &unused, &output);
    SDL_GetWindowSize(window, &unused, &size);
    return size > 0 ? static_cast<float>(output) / static_cast<float>(size) : 1.0f;
}

} // namespace engine
