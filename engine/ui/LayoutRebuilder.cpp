/*
 * Collects layout roots as rects change, then rebuilds them in one batch. MarkDirty stores handles
 * in the dirty list. RebuildDirty resolves them, drops roots that lie under other roots and passes
 * the rest to Rebuild. Rebuild works one axis at a time through Walk and the components' own
 * CalculateLayout and SetLayout. The rebuilding flag is raised during these passes, so writes made
 * by groups and fitters don't queue more work. ForceRebuildImmediate shares the same passes and
 * flag but leaves the dirty list alone.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace {

// Gives null for a missing component and for a disabled one alike, so callers need a single test
// and a switched-off group or fitter takes no part in layout.
template <class T> T* Enabled(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component != nullptr && component->IsActiveAndEnabled() ? component : nullptr;
}

// Calls `visit` on the rect and its active descendants that have RectTransforms, parents first
// (or children first when `postOrder`).
void Walk(RectTransform& rect, bool postOrder, const std::function<void(RectTransform&)>& visit) {
    if (!postOrder) {
        visit(rect);
    }
    const GameObject& object = rect.GetGameObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject& child = object.Child(i);
        if (!child.ActiveInHierarchy() || child.IsMarkedForDestroy()) {
            continue;
        }
        // A child without a RectTransform ends the walk on that branch, so rects deeper below it
        // are not visited.
        if (RectTransform* childRect = child.GetComponent<RectTransform>()) {
            Walk(*childRect, postOrder, visit);
        }
    }
    if (postOrder) {
        visit(rect);
    }
}

// Children go first because SizesOf reports a nested group's totals as last measured, so an outer
// group needs its inner groups measured before it.
void Measure(RectTransform& root, int axis) {
    Walk(root, true, [axis](RectTransform& rect) {
        if (LayoutGroup* group = Enabled<LayoutGroup>(rect.GetGameObject())) {
            group->CalculateLayout(axis);
        }
    });
}

// Keeps the rebuilder's flag up while the passes write, restoring it after.
class RebuildScope {
public:
    // Saving the earlier value lets scopes nest: a ForceRebuildImmediate made during RebuildDirty
    // leaves the flag up when it ends. A null flag turns the scope into a no-op.
    explicit RebuildScope(bool* flag) : flag(flag), previous(flag != nullptr && *flag) {
        if (flag != nullptr) {
            *flag = true;
        }
    }
    ~RebuildScope() {
        if (flag != nullptr) {
            *flag = previous;
        }
    }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

private:
    bool* flag;
    bool previous;
};

} // namespace

LayoutRebuilder::LayoutRebuilder(Engine& engine) : engine(engine) {}

// With a text inside group A, A inside group B and B inside a plain panel, the loop moves the root
// to A, then B, and stops at the panel. Only groups continue the chain; a fitter counts just on
// the rect itself. Null means no layout is affected.
RectTransform* LayoutRebuilder::RootFor(RectTransform& rect) {
    const GameObject& object = rect.GetGameObject();
    RectTransform* root = nullptr;
    if (Enabled<LayoutGroup>(object) != nullptr || Enabled<SizeFitter>(object) != nullptr) {
        root = &rect;
    }
    // A change may alter what the rect asks of the groups above it, all the way up the chain.
    for (RectTransform* up = rect.ParentRect(); up != nullptr; up = up->ParentRect()) {
        if (Enabled<LayoutGroup>(up->GetGameObject()) == nullptr) {
            break;
        }
        root = up;
    }
    return root;
}

void LayoutRebuilder::MarkDirty(RectTransform& rect) {
    if (rebuilding) {
        return;
    }
    RectTransform* root = RootFor(rect);
    if (root == nullptr) {
        return;
    }
    // A handle rather than a pointer is stored because the root may be destroyed before
    // RebuildDirty runs, which checks for null on Get.
    const Handle<RectTransform> handle(root);
    if (std::find(dirty.begin(), dirty.end(), handle) == dirty.end()) {
        dirty.push_back(handle);
    }
}

void LayoutRebuilder::RebuildDirty() {
    if (rebuilding || dirty.empty()) {
        return;
    }
    std::vector<RectTransform*> roots;
    for (const Handle<RectTransform>& handle : dirty) {
        RectTransform* rect = handle.Get();
        if (rect != nullptr && !rect->IsMarkedForDestroy() &&
            rect->GetGameObject().ActiveInHierarchy()) {
            roots.push_back(rect);
        }
    }
    // The live roots are already copied out, so the list can be emptied before the passes run.
    dirty.clear();
    // A root inside another root's subtree is laid out by that one's pass.
    auto covered = [&roots](const RectTransform* rect) {
        for (const GameObject* up = rect->GetGameObject().Parent(); up != nullptr;
             up = up->Parent()) {
            for (const RectTransform* other : roots) {
                if (&other->GetGameObject() == up) {
                    return true;
                }
            }
        }
        return false;
    };
    // Each root is tested against the full list, not just those kept so far, so the order of
    // marking doesn't matter. For nested roots A, B and C, only A remains.
    std::vector<RectTransform*> outermost;
    for (RectTransform* rect : roots) {
        if (!covered(rect)) {
            outermost.push_back(rect);
        }
    }
    RebuildScope scope(&rebuilding);
    for (RectTransform* rect : outermost) {
        Rebuild(*rect);
        ++rebuilds;
    }
}

void LayoutRebuilder::ForceRebuildImmediate(RectTransform& rect) {
    // Without a registered rebuilder the layout still runs; only the flag and the counter are
    // skipped.
    LayoutRebuilder* owner = rect.GetEngine().Services().Find<LayoutRebuilder>();
    RebuildScope scope(owner != nullptr ? &owner->rebuilding : nullptr);
    Rebuild(rect);
    if (owner != nullptr) {
        ++owner->rebuilds;
    }
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    for (int axis = 0; axis < 2; ++axis) {
        // The second round measures heights only after the first has written widths, which is what
        // lets wrapped text report the right height.
        Measure(root, axis);
        Walk(root, false, [axis](RectTransform& rect) {
            const GameObject& object = rect.GetGameObject();
            // The fitter goes before the group on the same object, so the group places its
            // children in the fitted size.
            if (SizeFitter* fitter = Enabled<SizeFitter>(object)) {
                fitter->SetLayout(axis);
            }
            if (LayoutGroup* group = Enabled<LayoutGroup>(object)) {
                group->SetLayout(axis);
            }
        });
    }
    // This waits until both axes are written, so the groups record the finished layout rather than
    // a half-done one.
    Walk(root, false, [](RectTransform& rect) {
        if (LayoutGroup* group = Enabled<LayoutGroup>(rect.GetGameObject())) {
            group->RememberLaidOutState();
        }
    });
}

LayoutSizes LayoutRebuilder::SizesOf(RectTransform& rect, int axis) {
    const GameObject& object = rect.GetGameObject();
    LayoutSizes sizes;
    if (const LayoutGroup* group = Enabled<LayoutGroup>(object)) {
        sizes = group->Totals(axis);
    } else if (const Text* text = Enabled<Text>(object)) {
        sizes.preferred = axis == 0 ? text->PreferredWidth() : text->PreferredHeight();
    }
    if (const LayoutElement* element = Enabled<LayoutElement>(object)) {
        const float min = axis == 0 ? element->minWidth : element->minHeight;
        const float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
        const float flexible = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        // A negative override means "not set", while 0 is a real value that replaces the measured
        // one.
        if (min >= 0) {
            sizes.min = min;
        }
        if (preferred >= 0) {
            sizes.preferred = preferred;
        }
        if (flexible >= 0) {
            sizes.flexible = flexible;
        }
    }
    // Preferred never ends below min. A group preferring 100 with a LayoutElement minWidth of 120
    // and no preferred override yields 120.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

float LayoutRebuilder::PreferredWidth(RectTransform& rect) {
    // Measuring first refreshes the group totals that SizesOf reads; nothing is resized here.
    Measure(rect, 0);
    return SizesOf(rect, 0).preferred;
}

float LayoutRebuilder::PreferredHeight(RectTransform& rect) {
    Measure(rect, 1);
    return SizesOf(rect, 1).preferred;
}

} // namespace engine
