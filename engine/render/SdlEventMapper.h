#pragma once

#include "engine/input/Keyboard.h"
#include "engine/render/Letterbox.h"

#include <cstdint>
#include <map>
#include <optional>

union SDL_Event;

namespace engine {

class PointerInput;

// Turns SDL events into engine input: the left mouse button and touch fingers become pointer
// presses, moves and releases in screen space (through the letterbox), keys become key codes
// (Escape and the Android back key are the back key), and window events come back as what the
// host should do. A press on a bar is ignored; a drag that leaves the canvas is held at its edge.
class SdlEventMapper {
public:
    // Redraw: the window's pixels were lost (uncovered) and the frame must be drawn again.
    enum class HostAction { None, Resized, Redraw, Pause, Resume, Quit };

    SdlEventMapper(PointerInput* pointer, Keyboard* keyboard);

    // Where the canvas is, and how many output pixels make one window coordinate (more than one
    // on high-density screens).
    void SetGeometry(const Letterbox& box, float pixelsPerWindowX = 1, float pixelsPerWindowY = 1);

    HostAction Handle(const SDL_Event& event);
    bool Paused() const { return paused; }

    static std::optional<KeyCode> KeyFor(std::int32_t sdlKey);

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromTouch(float x, float y) const;
    // A pointer id for a finger: the lowest free number from 0.
    int FingerId(std::int64_t finger, bool allocate);
    HostAction PauseChange(bool pause);

    PointerInput* pointer;
    Keyboard* keyboard;
    Letterbox box;
    float perWindowX = 1, perWindowY = 1;
    bool mouseDown = false;
    bool paused = false;
    std::map<std::int64_t, int> fingers;
};

} // namespace engine
