#pragma once

#include "engine/core/Handle.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/Vector2.h"

#include <deque>
#include <map>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// Pointer input as a service the host feeds. Events are queued and applied by Dispatch at the
// start of the next frame, in order. A press beyond DragThreshold from where it went down becomes
// a drag, and a drag is never a click. One pointer is followed at a time unless
// multiTouchEnabled: presses of other pointers are ignored while one is down.
class PointerInput {
public:
    static constexpr float DragThreshold = 10; // reference units

    void Press(Vector2 screen, int pointerId = -1);
    void Move(Vector2 screen, int pointerId = -1);
    void Release(Vector2 screen, int pointerId = -1);
    bool HasPending() const { return !queue.empty(); }

    // Applies the queued events (the host calls this before Engine::Tick).
    void Dispatch(Engine& engine);
    // The topmost raycast target under the point: canvases by sort order (higher first), then
    // reverse draw order. Skips inactive and disabled graphics, those under a FadingGroup that
    // does not block raycasts or is at alpha 0, and points clipped away by a scroll viewport.
    GameObject* Raycast(Engine& engine, Vector2 screen);
    // Every raycast target under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Engine& engine, Vector2 screen);

    bool IsPressed(int pointerId = -1) const;
    // Pointers currently down.
    std::size_t PressedCount() const { return pointers.size(); }
    // Ends every press without clicks (e.g. on a scene change or pause): up and end-drag are sent.
    void CancelAll();

    bool multiTouchEnabled = false;

private:
    enum class Kind { Press, Move, Release };
    struct Queued {
        Kind kind;
        Vector2 position;
        int pointerId;
    };
    struct Pointer {
        PointerEvent event;
        Handle<GameObject> pressed;   // took the down (gets the up)
        Handle<GameObject> clickable; // would take a click
        Handle<GameObject> dragger;   // takes the drag, found when it starts
    };

    void ApplyPress(Engine& engine, Vector2 position, int pointerId);
    void ApplyMove(Pointer& pointer, Vector2 position);
    void ApplyRelease(Engine& engine, int pointerId, Vector2 position);

    std::deque<Queued> queue;
    std::map<int, Pointer> pointers;
};

} // namespace engine
