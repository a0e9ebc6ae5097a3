/*
 * Registers the UI services with the engine, keeps root canvases fitted and layouts rebuilt, and
 * flattens the scene trees into a back-to-front draw list. Both the draw handler and DispatchInput
 * fit the canvases first and rebuild dirty layouts second, so that rects are current before
 * drawing or pointer handling. The static queries keep no state of their own and walk the object
 * trees afresh on each call. CollectDrawList and ShownScreenRect share ClipRectOf, so a graphic is
 * drawn and reported as shown under the same clip.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine {

namespace {

Canvas* EnabledCanvasOn(const GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->Enabled() ? canvas : nullptr;
}

// The active scene first, so on equal sort orders the persistent scene's overlays draw on top.
template <class Visit> void ForEachRoot(Engine& engine, Visit visit) {
    Scene* scenes[] = {engine.Scenes().ActiveScene(), &engine.Scenes().PersistentScene()};
    for (Scene* scene : scenes) {
        if (scene == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            visit(scene->Root(i));
        }
    }
}

// One layer per canvas that sorts on its own. Sorting moves whole layers, so the items inside keep
// the tree order in which they were collected.
struct Layer {
    Canvas* canvas;
    int order;
    std::vector<UISystem::DrawItem> items;
};

// Walks the tree depth first and passes down the index of the layer being filled; -1 means that no
// enabled canvas has been met yet, so graphics there are skipped. An index is used instead of a
// reference because a push_back deeper in the recursion can reallocate the vector.
void CollectFrom(GameObject& object, int layer, std::vector<Layer>& layers, bool includeClear) {
    if (!object.ActiveInHierarchy() || object.IsMarkedForDestroy()) {
        return;
    }
    // A nested canvas without overrideSorting opens no layer, so its graphics join the layer of
    // the canvas above it.
    if (Canvas* canvas = EnabledCanvasOn(object);
        canvas && (layer < 0 || canvas->overrideSorting)) {
        layers.push_back({canvas, canvas->sortingOrder, {}});
        layer = static_cast<int>(layers.size()) - 1;
    }
    if (layer >= 0) {
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->IsActiveAndEnabled()) {
                continue;
            }
            const float alpha =
                includeClear ? FadingGroup::EffectiveAlpha(object) : graphic->EffectiveAlpha();
            if (alpha > 0) {
                auto& layerRef = layers[static_cast<std::size_t>(layer)];
                layerRef.items.push_back({graphic, layerRef.canvas, UISystem::ClipRectOf(object)});
            }
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectFrom(object.Child(i), layer, layers, includeClear);
    }
}

// Stops at the first enabled canvas on each branch. A disabled canvas does not stop the descent,
// so an enabled one below it is fitted as a root.
void FitRootCanvases(GameObject& object) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (Canvas* canvas = EnabledCanvasOn(object)) {
        canvas->FitToScreen();
        return; // canvases below it are nested
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        FitRootCanvases(object.Child(i));
    }
}

// Whether `object` is the viewport of a scroll rect on itself or on its parent.
const RectTransform* ViewportAt(const GameObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return nullptr;
    }
    const GameObject* owners[] = {&object, object.Parent()};
    for (const GameObject* owner : owners) {
        if (owner == nullptr) {
            continue;
        }
        const auto* scroll = owner->GetComponent<ScrollRect>();
        // Comparing the pointers keeps a sibling of the viewport, which has the same parent, from
        // being taken for it.
        if (scroll != nullptr && scroll->Enabled() && scroll->Viewport() == rect) {
            return rect;
        }
    }
    return nullptr;
}

} // namespace

UISystem::UISystem(Engine& engine)
    : engine(engine), layout(std::make_unique<LayoutRebuilder>(engine)) {
    ServiceRegistry& services = engine.Services();
    // A Display the host has already registered stays in use; ownDisplay is the fallback.
    if (services.Find<Display>() == nullptr) {
        services.Provide<Display>(&ownDisplay);
    }
    services.Provide<UISystem>(this);
    services.Provide<PointerInput>(&input);
    services.Provide<LayoutRebuilder>(layout.get());
    drawConnection = engine.OnDraw.Add([this] {
        FitCanvases();
        RebuildLayoutsNow();
    });
}

UISystem::~UISystem() {
    // The draw handler captures this, so it is cut before the services are withdrawn and the
    // members destroyed.
    drawConnection.Disconnect();
    ServiceRegistry& services = engine.Services();
    // A service is withdrawn only while the registry still points at this system's own object, so
    // a replacement registered later by someone else stays in place.
    if (services.Find<LayoutRebuilder>() == layout.get()) {
        services.Provide<LayoutRebuilder>(nullptr);
    }
    if (services.Find<PointerInput>() == &input) {
        services.Provide<PointerInput>(nullptr);
    }
    if (services.Find<UISystem>() == this) {
        services.Provide<UISystem>(nullptr);
    }
    if (services.Find<Display>() == &ownDisplay) {
        services.Provide<Display>(nullptr);
    }
}

const Display& UISystem::GetDisplay() const {
    return Display::Of(engine);
}

void UISystem::SetDisplay(const Display& display) {
    ownDisplay = display;
    // Registers the own Display even if the host's was in use until now. The canvases are refitted
    // at once, while dirty layouts wait for the next rebuild.
    engine.Services().Provide<Display>(&ownDisplay);
    FitCanvases();
}

void UISystem::DispatchInput() {
    // Rects as the last draw saw them, plus anything changed since.
    FitCanvases();
    RebuildLayoutsNow();
    input.Dispatch(engine);
}

void UISystem::RebuildLayoutsNow() {
    layout->RebuildDirty();
}

void UISystem::FitCanvases() {
    ForEachRoot(engine, [](GameObject& root) { FitRootCanvases(root); });
}

std::vector<UISystem::DrawItem> UISystem::CollectDrawList(Engine& engine, bool includeClear) {
    std::vector<Layer> layers;
    ForEachRoot(engine, [&](GameObject& root) { CollectFrom(root, -1, layers, includeClear); });
    // The stable sort keeps layers of equal order as they were collected: orders 0, 5, 0 come out
    // as the first 0, the second 0, then 5.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });
    std::vector<DrawItem> items;
    for (Layer& layer : layers) {
        items.insert(items.end(), layer.items.begin(), layer.items.end());
    }
    return items;
}

std::optional<Rect> UISystem::ClipRectOf(const GameObject& object) {
    std::optional<Rect> clip;
    // The walk starts at the parent, so a viewport does not clip graphics on its own object.
    for (const GameObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
        const RectTransform* viewport = ViewportAt(*at);
        if (viewport == nullptr) {
            continue;
        }
        // The first viewport found sets the clip and those further up shrink it: x spans of 0 to
        // 100 and 60 to 200 leave 60 to 100.
        const Rect bounds = viewport->ScreenRect();
        // Viewports that do not overlap leave a rect of negative size, which contains no point.
        clip =
            clip ? clip->Intersection(bounds).value_or(Rect{bounds.x, bounds.y, -1, -1}) : bounds;
    }
    return clip;
}

std::optional<Rect> UISystem::ShownScreenRect(const GameObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (!object.ActiveInHierarchy() || rect == nullptr || Canvas::Of(object) == nullptr) {
        return std::nullopt;
    }
    // -1 stands for "no enabled graphic seen" and so differs from a graphic at alpha 0: the first
    // falls back to the fading groups below, the second hides the object. With several graphics
    // the most opaque one decides.
    float alpha = -1;
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) {
            alpha = std::max(alpha, graphic->EffectiveAlpha());
        }
    }
    if (alpha < 0) {
        alpha = FadingGroup::EffectiveAlpha(object);
    }
    if (alpha <= 0) {
        return std::nullopt;
    }
    const Vector2 screen = Display::Of(object.GetEngine()).SizeInScreenUnits();
    std::optional<Rect> shown = rect->ScreenRect().Intersection({0, 0, screen.x, screen.y});
    // Without a clip the cut against the screen stands as the result; if that cut left nothing,
    // the clip is not applied.
    if (const auto clip = ClipRectOf(object); shown && clip) {
        shown = shown->Intersection(*clip);
    }
    return shown;
}

} // namespace engine
