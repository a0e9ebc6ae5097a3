#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/LayoutSizes.h"

#include <cstddef>
#include <vector>

namespace engine {

class Engine;
class RectTransform;

// Runs the layout passes lazily: changes mark their layout root dirty, and RebuildDirty (called
// by the UI system before drawing) rebuilds each dirty root once. A root is the outermost of an
// unbroken chain of layout groups above the changed rect, or the rect itself when it has a group
// or a fitter; a change with no layout around it costs nothing.
//
// A rebuild runs per axis, width first, so heights can follow wrapped widths: the groups in the
// subtree measure bottom-up, then fitters size their rects and groups place their children
// top-down.
class LayoutRebuilder {
public:
    explicit LayoutRebuilder(Engine& engine);
    LayoutRebuilder(const LayoutRebuilder&) = delete;
    LayoutRebuilder& operator=(const LayoutRebuilder&) = delete;

    Engine& GetEngine() const { return engine; }

    // Ignored while a rebuild runs: the passes' own writes are not new changes.
    void MarkDirty(RectTransform& rect);
    void RebuildDirty();
    std::size_t PendingCount() const { return dirty.size(); }
    // Roots rebuilt so far (by RebuildDirty or ForceRebuildImmediate).
    std::size_t RebuildCount() const { return rebuilds; }
    bool IsRebuilding() const { return rebuilding; }

    // Lays out the rect's subtree now.
    static void ForceRebuildImmediate(RectTransform& rect);
    // What the rect asks of a group on an axis: its own group's totals as last measured, else
    // its text's size, else 0; then its LayoutElement's overrides.
    static LayoutSizes SizesOf(RectTransform& rect, int axis);
    // Measured now over the rect's subtree (the height with the current widths).
    static float PreferredWidth(RectTransform& rect);
    static float PreferredHeight(RectTransform& rect);

private:
    static void Rebuild(RectTransform& root);
    static RectTransform* RootFor(RectTransform& rect);

    Engine& engine;
    std::vector<Handle<RectTransform>> dirty;
    std::size_t rebuilds = 0;
    bool rebuilding = false;
};

} // namespace engine
