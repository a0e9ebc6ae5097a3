/*
 * Finds the canvas an object belongs to and derives size and layer order from its place in the
 * tree. The lookups walk up through the parents and skip disabled canvases, so turning one off can
 * make a nested canvas a root. Nothing is cached; each call walks again.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Canvas* EnabledCanvasOn(const GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->Enabled() ? canvas : nullptr;
}

} // namespace

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
        if (Canvas* canvas = EnabledCanvasOn(*at)) {
            return canvas;
        }
    }
    return nullptr;
}

float Canvas::ScaleFactor() const {
    return Display::Of(GetEngine()).ScaleFactor();
}

// A root canvas takes its size from the Display: 720×1280 pixels give a scale of 2/3 and a size of
// 1080×1920.
Vector2 Canvas::Size() const {
    if (IsRootCanvas()) {
        return Display::Of(GetEngine()).SizeInScreenUnits();
    }
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    return rect != nullptr ? rect->LocalRect().Size() : Vector2{};
}

// Unlike Of, the walk goes on to the top, so the last enabled canvas found wins. This canvas is
// the result when none is above it, even if it is itself disabled.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const GameObject* at = GetGameObject().Parent(); at != nullptr; at = at->Parent()) {
        if (Canvas* canvas = EnabledCanvasOn(*at)) {
            root = canvas;
        }
    }
    return root;
}

bool Canvas::IsRootCanvas() const {
    const GameObject* parent = GetGameObject().Parent();
    return parent == nullptr || Of(*parent) == nullptr;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting || IsRootCanvas()) {
        return sortingOrder;
    }
    // Of cannot return null here, because IsRootCanvas has just found a canvas above. The
    // recursion ends at an overriding or root canvas.
    return Of(*GetGameObject().Parent())->EffectiveSortingOrder();
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas()) {
        return;
    }
    auto& rect = GetGameObject().GetOrAddComponent<RectTransform>();
    // Anchors and pivot have y up, so (0, 1) is the top-left corner.
    const Vector2 topLeft{0, 1};
    const Vector2 size = Size();
    if (rect.anchorMin == topLeft && rect.anchorMax == topLeft && rect.pivot == topLeft &&
        rect.anchoredPosition == Vector2{} && rect.sizeDelta == size) {
        return; // already fitted: no layout pass
    }
    rect.anchorMin = rect.anchorMax = rect.pivot = topLeft;
    rect.anchoredPosition = {};
    rect.sizeDelta = size;
    rect.MarkLayoutDirty();
}

std::unique_ptr<Component> Canvas::Clone() const {
    auto copy = std::make_unique<Canvas>();
    copy->overrideSorting = overrideSorting;
    copy->sortingOrder = sortingOrder;
    return copy;
}

void Canvas::Awake() {
    FitToScreen();
}

} // namespace engine
