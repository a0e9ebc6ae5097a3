#pragma once

#include "engine/core/Connection.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Display.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Graphic;

// The UI's per-engine services: pointer input, the layout rebuilder and (when the host provides
// none) a headless Display. Made by the host after the Engine and before any renderer, because it
// subscribes to Engine::OnDraw to fit the canvases and rebuild dirty layouts so that later draw
// handlers see laid-out rects. Provides itself, its PointerInput and its LayoutRebuilder in the
// ServiceRegistry, and takes them out again when destroyed (which must come before the Engine).
class UISystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    Engine& GetEngine() { return engine; }
    PointerInput& Input() { return input; }
    LayoutRebuilder& Layout() { return *layout; }
    // The Display in use: the host's service if there is one, else this system's own.
    const Display& GetDisplay() const;
    // Replaces the own Display (headless runs at other sizes) and refits the canvases.
    void SetDisplay(const Display& display);

    // Applies queued pointer events (what the host calls at the start of each frame).
    void DispatchInput();
    void RebuildLayoutsNow();
    void FitCanvases();

    // One graphic to draw, back to front. The clip is the screen rect it is limited to (scroll
    // viewports above it), if any.
    struct DrawItem {
        Graphic* graphic = nullptr;
        Canvas* layer = nullptr; // the root or sort-overriding canvas it draws in
        std::optional<Rect> clip;
    };
    // Active, enabled graphics under a canvas with their effective alpha above 0, in draw order:
    // layers by sort order (ties in tree order, the active scene before the persistent one), and
    // within a layer parents before children and earlier siblings first. includeClear keeps the
    // graphics whose own colour is clear (only a FadingGroup at 0 hides them), as raycasts want.
    static std::vector<DrawItem> CollectDrawList(Engine& engine, bool includeClear = false);
    // The screen rect that clips the object (the intersection of the scroll viewports above it),
    // or nullopt when nothing clips it.
    static std::optional<Rect> ClipRectOf(const GameObject& object);
    // The part of the object's screen rect that is shown: active, effective alpha above 0 (its
    // graphic's, or its FadingGroups' when it has no graphic), under a canvas, and inside the
    // screen and its clip rect. Nullopt when none of it is.
    static std::optional<Rect> ShownScreenRect(const GameObject& object);

private:
    Engine& engine;
    Display ownDisplay;
    PointerInput input;
    std::unique_ptr<LayoutRebuilder> layout;
    Connection drawConnection;
};

} // namespace engine
