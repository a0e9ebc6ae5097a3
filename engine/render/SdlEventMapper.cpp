/*
 * Sorts SDL events into those the host must act on, returned as a HostAction, and input, which is
 * queued on the keyboard or passed to the pointer while None is returned. Positions first become
 * output pixels, by one rule for the mouse and another for touch, then canvas points through the
 * letterbox, so SetGeometry has to run before the first press and again after a resize. The finger
 * map and the mouse flag remember which presses landed on the canvas; moves and releases without
 * such a press are dropped, and pausing forgets them.
 */
#include "engine/render/SdlEventMapper.h"

#include "engine/input/PointerInput.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

namespace {
// Negative, so it cannot collide with finger ids, which start at 0. FingerId answers -2 for a
// finger it does not know.
constexpr int MousePointer = -1;
}

SdlEventMapper::SdlEventMapper(PointerInput* pointer, Keyboard* keyboard)
    : pointer(pointer), keyboard(keyboard) {}

void SdlEventMapper::SetGeometry(const Letterbox& letterbox, float pixelsPerWindowX,
                                 float pixelsPerWindowY) {
    box = letterbox;
    perWindowX = pixelsPerWindowX > 0 ? pixelsPerWindowX : 1;
    perWindowY = pixelsPerWindowY > 0 ? pixelsPerWindowY : 1;
}

Vector2 SdlEventMapper::FromWindow(float x, float y) const {
    // With two output pixels to a window coordinate, a click at 100 becomes 200.
    return {x * perWindowX, y * perWindowY};
}

Vector2 SdlEventMapper::FromTouch(float x, float y) const {
    // SDL reports touches as fractions of the window, so 0.5 on an output 1080 pixels wide is 540,
    // and the pixels per window coordinate play no part.
    return {x * static_cast<float>(box.OutputWidth()), y * static_cast<float>(box.OutputHeight())};
}

int SdlEventMapper::FingerId(std::int64_t finger, bool allocate) {
    if (auto found = fingers.find(finger); found != fingers.end()) {
        return found->second;
    }
    if (!allocate) {
        return -2;
    }
    int id = 0;
    // Tries 0, 1, 2 and so on until no held finger has the number: with 0 and 1 held and 0 lifted,
    // the next finger gets 0 again.
    while (std::any_of(fingers.begin(), fingers.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers[finger] = id;
    return id;
}

std::optional<KeyCode> SdlEventMapper::KeyFor(std::int32_t sdlKey) {
    switch (sdlKey) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    default:
        break;
    }
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        // SDL's letter codes run in sequence, so SDLK_c becomes A + 2. KeyCode must keep its
        // letters in the same unbroken order.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    }
    return std::nullopt;
}

SdlEventMapper::HostAction SdlEventMapper::PauseChange(bool pause) {
    // Leaving the window can bring both a lost focus and a minimise; the second finds the state
    // unchanged and yields None, so the host is not told to pause twice.
    if (pause == paused) {
        return HostAction::None;
    }
    paused = pause;
    if (pause && pointer != nullptr) {
        // A release may never come while the window is away.
        if (mouseDown || !fingers.empty()) {
            pointer->CancelAll();
        }
        mouseDown = false;
        fingers.clear();
    }
    return pause ? HostAction::Pause : HostAction::Resume;
}

SdlEventMapper::HostAction SdlEventMapper::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        return HostAction::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
        return PauseChange(true);
    case SDL_APP_DIDENTERFOREGROUND:
        return PauseChange(false);
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return HostAction::Resized;
        case SDL_WINDOWEVENT_EXPOSED:
            return HostAction::Redraw;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return PauseChange(true);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            return PauseChange(false);
        case SDL_WINDOWEVENT_CLOSE:
            return HostAction::Quit;
        default:
            return HostAction::None;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key keeps sending down events marked as repeats; skipping them leaves one
        // QueueDown for each press.
        if (keyboard != nullptr && event.key.repeat == 0) {
            if (const auto key = KeyFor(event.key.keysym.sym)) {
                if (event.type == SDL_KEYDOWN) {
                    keyboard->QueueDown(*key);
                } else {
                    keyboard->QueueUp(*key);
                }
            }
        }
        return HostAction::None;
    default:
        break;
    }
    if (pointer == nullptr) {
        return HostAction::None;
    }
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also make mouse events out of touches. Taking those here would press twice for
        // one finger.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            const auto at = box.ToCanvasInside(
                FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            if (at) {
                mouseDown = true;
                pointer->Press(*at, MousePointer);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
            pointer->Move(box.ToCanvasClamped(FromWindow(static_cast<float>(event.motion.x),
                                                         static_cast<float>(event.motion.y))),
                          MousePointer);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (mouseDown && event.button.which != SDL_TOUCH_MOUSEID &&
            event.button.button == SDL_BUTTON_LEFT) {
            // The release is passed on even when the button comes up over a bar, or the pointer
            // would stay pressed.
            mouseDown = false;
            pointer->Release(box.ToCanvasClamped(FromWindow(static_cast<float>(event.button.x),
                                                            static_cast<float>(event.button.y))),
                             MousePointer);
        }
        break;
    case SDL_FINGERDOWN: {
        const auto at = box.ToCanvasInside(FromTouch(event.tfinger.x, event.tfinger.y));
        // A finger gets an id only when it lands on the canvas. One that starts on a bar stays
        // unknown, so its motion and lift are ignored.
        if (at) {
            pointer->Press(*at, FingerId(event.tfinger.fingerId, true));
        }
        break;
    }
    case SDL_FINGERMOTION: {
        const int id = FingerId(event.tfinger.fingerId, false);
        if (id >= 0) {
            pointer->Move(box.ToCanvasClamped(FromTouch(event.tfinger.x, event.tfinger.y)), id);
        }
        break;
    }
    case SDL_FINGERUP: {
        const int id = FingerId(event.tfinger.fingerId, false);
        if (id >= 0) {
            // The id was read above, before this frees its number for the next finger.
            fingers.erase(event.tfinger.fingerId);
            pointer->Release(box.ToCanvasClamped(FromTouch(event.tfinger.x, event.tfinger.y)), id);
        }
        break;
    }
    default:
        break;
    }
    return HostAction::None;
}

} // namespace engine
