/*
 * Turns raw presses, moves and releases into down, drag, up and click calls on components. Hosts
 * queue events; Dispatch applies them in order against a map holding one entry per pointer that is
 * down. A press raycasts for the topmost graphic and fixes the objects that will get the rest of
 * the gesture; moves and the release then go to those objects, wherever the pointer is. Handlers
 * run in the middle of this and may destroy objects or cancel presses, so state is copied or
 * removed from the map before they are called.
 */
#include "engine/input/PointerInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerHandler.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <utility>

namespace engine {

namespace {

// Pairs the raw handler pointer with a handle to the component it was cast from; the handle tells
// whether the pointer may still be used.
struct Receiver {
    Handle<Component> component;
    PointerHandler* handler;
};

std::vector<Receiver> ReceiversOn(GameObject& object, unsigned kind) {
    std::vector<Receiver> found;
    // A group that is not interactable silences the whole object, so FindTarget moves on to its
    // parent.
    if (!FadingGroup::EffectiveInteractable(object)) {
        return found;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsMarkedForDestroy() || !component.IsActiveAndEnabled()) {
            continue;
        }
        auto* handler = dynamic_cast<PointerHandler*>(&component);
        if (handler != nullptr && handler->WantsPointer() &&
            (handler->HandledPointerEvents() & kind) != 0) {
            found.push_back({Handle<Component>(&component), handler});
        }
    }
    return found;
}

// The nearest object from `from` up with a handler for `kind`.
GameObject* FindTarget(GameObject* from, unsigned kind) {
    // Uses the same filter as Send, so an object whose handlers are all disabled or unwilling is
    // passed over. A null start, from a raycast that hit nothing, gives null.
    for (GameObject* at = from; at != nullptr; at = at->Parent()) {
        if (!at->IsMarkedForDestroy() && !ReceiversOn(*at, kind).empty()) {
            return at;
        }
    }
    return nullptr;
}

// Delivers to every willing handler on the object, not just the first. The filter runs again at
// this point, so a handler disabled since the press gets nothing, and one that lists DragEvent but
// not BeginDragEvent gets only the drags.
void Send(const Handle<GameObject>& target, unsigned kind, const PointerEvent& event) {
    GameObject* object = target.Get();
    if (object == nullptr || object->IsMarkedForDestroy()) {
        return;
    }
    // Collected first: a handler may add or remove components on the way.
    for (const Receiver& receiver : ReceiversOn(*object, kind)) {
        // An earlier receiver in this loop may have destroyed this one.
        if (receiver.component.Get() == nullptr || receiver.component->IsMarkedForDestroy()) {
            continue;
        }
        // Each receiver gets its own copy, so changes it makes reach neither the next receiver nor
        // the stored pointer state.
        PointerEvent copy = event;
        switch (kind) {
        case PointerDownEvent:
            receiver.handler->OnPointerDown(copy);
            break;
        case PointerUpEvent:
            receiver.handler->OnPointerUp(copy);
            break;
        case PointerClickEvent:
            receiver.handler->OnPointerClick(copy);
            break;
        case BeginDragEvent:
            receiver.handler->OnBeginDrag(copy);
            break;
        case DragEvent:
            receiver.handler->OnDrag(copy);
            break;
        case EndDragEvent:
            receiver.handler->OnEndDrag(copy);
            break;
        default:
            break;
        }
    }
}

bool Hits(const Graphic& graphic, Vector2 screen, const std::optional<Rect>& clip) {
    if (clip && !clip->Contains(screen)) {
        return false;
    }
    const RectTransform& rect = graphic.Rect();
    const Vector3 scale = rect.WorldScale();
    if (scale.x == 0 || scale.y == 0) {
        return false; // collapsed to a line or a point
    }
    // Taking the point into local space allows a plain rectangle test whatever the graphic's
    // transform.
    return rect.LocalRect().Contains(rect.ScreenToLocal(screen));
}

} // namespace

void PointerInput::Press(Vector2 screen, int pointerId) {
    queue.push_back({Kind::Press, screen, pointerId});
}

void PointerInput::Move(Vector2 screen, int pointerId) {
    queue.push_back({Kind::Move, screen, pointerId});
}

void PointerInput::Release(Vector2 screen, int pointerId) {
    queue.push_back({Kind::Release, screen, pointerId});
}

void PointerInput::Dispatch(Engine& engine) {
    // Events queued by handlers during this dispatch wait for the next one.
    std::deque<Queued> batch;
    batch.swap(queue);
    for (const Queued& item : batch) {
        switch (item.kind) {
        case Kind::Press:
            ApplyPress(engine, item.position, item.pointerId);
            break;
        case Kind::Move:
            if (auto it = pointers.find(item.pointerId); it != pointers.end()) {
                // A handler called by ApplyMove may call CancelAll and erase this entry, so the
                // move works on a copy. The second lookup writes it back only if the press still
                // exists, and a cancelled press is not revived.
                Pointer copy = it->second;
                ApplyMove(copy, item.position);
                if (auto again = pointers.find(item.pointerId); again != pointers.end()) {
                    again->second = copy;
                }
            }
            break;
        case Kind::Release:
            ApplyRelease(engine, item.pointerId, item.position);
            break;
        }
    }
}

std::vector<GameObject*> PointerInput::RaycastAll(Engine& engine, Vector2 screen) {
    std::vector<GameObject*> hits;
    const auto items = UISystem::CollectDrawList(engine, true);
    // The list is in draw order, so walking it backwards puts what was drawn last, on top, first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Graphic& graphic = *it->graphic;
        GameObject& object = graphic.GetGameObject();
        if (graphic.raycastTarget && FadingGroup::EffectiveBlocksRaycasts(object) &&
            Hits(graphic, screen, it->clip)) {
            hits.push_back(&object);
        }
    }
    return hits;
}

GameObject* PointerInput::Raycast(Engine& engine, Vector2 screen) {
    const auto hits = RaycastAll(engine, screen);
    return hits.empty() ? nullptr : hits.front();
}

bool PointerInput::IsPressed(int pointerId) const {
    return pointers.contains(pointerId);
}

void PointerInput::CancelAll() {
    // The map is emptied before anything is sent: handlers already see the pointers as up, and a
    // nested CancelAll finds nothing to end twice. Queued events stay queued; a later move or
    // release of a cancelled pointer is ignored.
    auto ended = std::exchange(pointers, {});
    for (auto& [id, pointer] : ended) {
        Send(pointer.pressed, PointerUpEvent, pointer.event);
        if (pointer.event.dragging) {
            Send(pointer.dragger, EndDragEvent, pointer.event);
        }
    }
}

// Starts following a pointer. It is recorded even when nothing was hit, so without multi-touch a
// press on empty space also keeps other pointers out until it ends.
void PointerInput::ApplyPress(Engine& engine, Vector2 position, int pointerId) {
    if (pointers.contains(pointerId)) {
        ApplyRelease(engine, pointerId, position); // a lost release: end the old press first
    }
    if (!multiTouchEnabled && !pointers.empty()) {
        return; // another pointer is being followed
    }
    Pointer pointer;
    pointer.event.pointerId = pointerId;
    pointer.event.position = position;
    pointer.event.pressPosition = position;
    GameObject* hit = Raycast(engine, position);
    // All three targets are fixed at press time and may differ: in a list, a button can take the
    // down and click while an ancestor takes the drag.
    pointer.pressed = FindTarget(hit, PointerDownEvent);
    pointer.clickable = FindTarget(hit, PointerClickEvent);
    pointer.dragger = FindTarget(hit, DragEvent);
    // Stored before sending, so that a down handler sees IsPressed as true and can cancel the
    // press.
    pointers[pointerId] = pointer;
    Send(pointer.pressed, PointerDownEvent, pointer.event);
}

void PointerInput::ApplyMove(Pointer& pointer, Vector2 position) {
    PointerEvent& event = pointer.event;
    event.delta = position - event.position;
    event.position = position;
    // Measured from the press point, not along the path, and strictly greater: from (100, 100), a
    // move to (106, 108) is exactly 10 away and no drag yet, while (107, 108) starts one. That
    // same move sends both begin-drag and drag.
    if (!event.dragging && Vector2::Distance(position, event.pressPosition) > DragThreshold) {
        event.dragging = true; // from here on it is no click, with or without a drag handler
        Send(pointer.dragger, BeginDragEvent, event);
    }
    if (event.dragging) {
        Send(pointer.dragger, DragEvent, event);
    }
}

void PointerInput::ApplyRelease(Engine& engine, int pointerId, Vector2 position) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) {
        return;
    }
    Pointer pointer = it->second;
    // Erased before any handler runs; the local copy carries the rest of the gesture.
    pointers.erase(it);
    // A release elsewhere counts as a last move first. A press at (0, 0) released at (0, 30) with
    // no move between therefore sends begin-drag, drag, up and end-drag, and no click.
    if (position != pointer.event.position) {
        ApplyMove(pointer, position);
    }
    pointer.event.delta = {};
    Send(pointer.pressed, PointerUpEvent, pointer.event);
    // The raycast is repeated after the up was sent, so the click depends on what is under the
    // pointer now: it needs the same click target as at the press.
    if (!pointer.event.dragging && pointer.clickable &&
        FindTarget(Raycast(engine, position), PointerClickEvent) == pointer.clickable.Get()) {
        Send(pointer.clickable, PointerClickEvent, pointer.event);
    }
    if (pointer.event.dragging) {
        Send(pointer.dragger, EndDragEvent, pointer.event);
    }
}

} // namespace engine
