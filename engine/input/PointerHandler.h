#pragma once

#include "engine/input/PointerEvent.h"

namespace engine {

// Kinds of pointer event, as bits for PointerHandler::HandledPointerEvents.
enum PointerEventKind : unsigned {
    PointerDownEvent = 1u << 0,
    PointerUpEvent = 1u << 1,
    PointerClickEvent = 1u << 2,
    BeginDragEvent = 1u << 3,
    DragEvent = 1u << 4,
    EndDragEvent = 1u << 5,
    AllPointerEvents = (1u << 6) - 1,
};

// Mixin for components that take pointer events. Down, up and click go to the nearest handler
// from the hit object up; drags go to the nearest handler of drags from the pressed object up, so
// a button inside a scrolling list lets drags through to the list.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}

    // False while the handler ignores pointers (e.g. not interactable): events pass it by.
    virtual bool WantsPointer() const { return true; }
    // The PointerEventKind bits this handler reacts to; others pass it by to an ancestor.
    virtual unsigned HandledPointerEvents() const { return AllPointerEvents; }
};

} // namespace engine
