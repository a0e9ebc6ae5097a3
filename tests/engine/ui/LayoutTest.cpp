/*
 * Checks where layout groups put their children, how fitted sizes pass up through nested groups,
 * and when rebuilds run. The fixture supplies a canvas and helpers that make a panel, add sized
 * children and read back screen boxes. Single-level placement is table-driven, with a forced
 * rebuild per case; the later tests let the UI system's rebuilder do the work and look at text
 * fitting, batching and rebuild counts. Expected boxes are in screen units with y growing
 * downwards.
 */
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestScene.h"

#include <functional>
#include <gtest/gtest.h>

using engine::ChildAlignment;
using engine::GameObject;
using engine::GridLayoutGroup;
using engine::LayoutElement;
using engine::LayoutGroup;
using engine::LayoutRebuilder;
using engine::Rect;
using engine::RectTransform;
using engine::SizeFitter;

namespace {

// Compares within 0.01 to absorb float rounding. The trace puts the box's name on any of the four
// failures, since the bare numbers would not tell which child was wrong.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

class LayoutTest : public ::testing::Test, public ui_test::UiScene {
protected:
    GameObject& canvas = MakeCanvas();

    // A 1000 × 500 panel at the screen's top-left, so screen rects read as panel offsets.
    GameObject& Panel(const std::string& name = "Panel") {
        return Place(canvas, name, {0, 0, 1000, 500}, false);
    }
    static GameObject& Child(GameObject& parent, const std::string& name, float w, float h) {
        return Place(parent, name, {0, 0, w, h});
    }
    // Gives the child explicit layout sizes in place of those it was made with. A value of -1
    // marks a size the case does not state, such as the flexible width of a child that should not
    // grow.
    static LayoutElement& Element(GameObject& object, float preferredW, float preferredH,
                                  float flexibleW = -1, float minW = -1) {
        auto& element = object.AddComponent<LayoutElement>();
        element.preferredWidth = preferredW;
        element.preferredHeight = preferredH;
        element.flexibleWidth = flexibleW;
        element.minWidth = minW;
        return element;
    }
    static Rect Box(GameObject& object) {
        return object.GetComponent<RectTransform>()->ScreenRect();
    }
};

// One row of the placement table. The number of expected boxes must equal the panel's child count,
// including children that the group leaves out, because boxes are matched to children by index.
struct GroupCase {
    const char* name;
    // Adds the group and the children to the panel.
    std::function<void(GameObject& panel)> build;
    std::vector<Rect> expected; // the children's boxes, in sibling order, from the panel's corner
};

template <class G> G& Group(GameObject& panel, const std::function<void(G&)>& configure) {
    return panel.AddComponentWith<G>(configure);
}

TEST_F(LayoutTest, GroupsPlaceTheirChildren) {
    using H = engine::HorizontalLayoutGroup;
    using V = engine::VerticalLayoutGroup;
    // Panels are 1000 × 500. Options a case does not mention keep the group's defaults, which is
    // why cases wanting untouched sizes turn force-expansion off explicitly.
    const GroupCase cases[] = {
        {"horizontal: padding and spacing, sizes kept",
         [](GameObject& p) {
             // Padding reads left, right, top, bottom. A starts at x 10, y 30, and B at 10 + 100 +
             // 5 = 115.
             Group<H>(p, [](H& g) {
                 g.padding = {10, 20, 30, 40};
                 g.spacing = 5;
                 g.childForceExpandWidth = g.childForceExpandHeight = false;
             });
             Child(p, "A", 100, 50);
             Child(p, "B", 200, 60);
         },
         {{10, 30, 100, 50}, {115, 30, 200, 60}}},
        {"horizontal: centred block, each child centred across",
         [](GameObject& p) {
             // The block is 100 + 5 + 200 = 305 wide in 1000 - 30 = 970, so it starts at 10 + 665
             // / 2 = 342.5. Across, each child is centred in the 430 left by the padding: A at 30
             // + (430 - 50) / 2 = 220, B at 30 + (430 - 60) / 2 = 215.
             Group<H>(p, [](H& g) {
                 g.padding = {10, 20, 30, 40};
                 g.spacing = 5;
                 g.childAlignment = ChildAlignment::MiddleCenter;
                 g.childForceExpandWidth = g.childForceExpandHeight = false;
             });
             Child(p, "A", 100, 50);
             Child(p, "B", 200, 60);
         },
         {{342.5f, 220, 100, 50}, {447.5f, 215, 200, 60}}},
        {"horizontal: controlled and force-expanded share the surplus",
         [](GameObject& p) {
             // Preferred widths add up to 300, leaving 700. Force-expansion gives each child an
             // equal 350 on top of its preferred width, so 450 and 550, not two equal widths.
             // Heights fill the panel's 500 in the same way.
             Group<H>(p, [](H& g) { g.controlChildWidth = g.controlChildHeight = true; });
             Element(Child(p, "A", 1, 1), 100, 40);
             Element(Child(p, "B", 1, 1), 200, 40);
         },
         {{0, 0, 450, 500}, {450, 0, 550, 500}}},
        {"horizontal: only the flexible child grows",
         [](GameObject& p) {
             // With force-expansion off the 700 left over goes to B, which has flexible width 1:
             // 200 + 700 = 900. A stays at its preferred 100, and both keep their preferred height
             // of 40.
             Group<H>(p, [](H& g) {
                 g.controlChildWidth = g.controlChildHeight = true;
                 g.childForceExpandWidth = g.childForceExpandHeight = false;
             });
             Element(Child(p, "A", 1, 1), 100, 40);
             Element(Child(p, "B", 1, 1), 200, 40, 1);
         },
         {{0, 0, 100, 40}, {100, 0, 900, 40}}},
        {"horizontal: too little room shrinks toward the minimums",
         [](GameObject& p) {
             // Preferred widths total 1200 and minimums 400, with 1000 available. The room covers
             // (1000 - 400) / (1200 - 400) = 0.75 of the way from minimum to preferred, so each
             // child gets 200 + 0.75 × 400 = 500. Height is not controlled and stays at 30.
             Group<H>(p, [](H& g) {
                 g.controlChildWidth = true;
                 g.childForceExpandWidth = g.childForceExpandHeight = false;
             });
             Element(Child(p, "A", 1, 30), 600, -1, -1, 200);
             Element(Child(p, "B", 1, 30), 600, -1, -1, 200);
         },
         {{0, 0, 500, 30}, {500, 0, 500, 30}}},
        {"vertical: spacing, controlled heights, widths stretched",
         [](GameObject& p) {
             // Width is still force-expanded, so both children take 1000 - 8 - 12 = 980 rather
             // than their preferred 50. B starts at 6 + 100 + 10 = 116.
             Group<V>(p, [](V& g) {
                 g.padding = {8, 12, 6, 0};
                 g.spacing = 10;
                 g.controlChildWidth = g.controlChildHeight = true;
                 g.childForceExpandHeight = false;
             });
             Element(Child(p, "A", 1, 1), 50, 100);
             Element(Child(p, "B", 1, 1), 50, 150);
         },
         {{8, 6, 980, 100}, {8, 116, 980, 150}}},
        {"vertical: lower-right alignment",
         [](GameObject& p) {
             // The 200-high block ends at the panel's bottom, so it starts at 500 - 200 = 300.
             // Each child is right-aligned by its own width: 1000 - 100 = 900 and 1000 - 300 =
             // 700.
             Group<V>(p, [](V& g) {
                 g.childAlignment = ChildAlignment::LowerRight;
                 g.childForceExpandWidth = g.childForceExpandHeight = false;
             });
             Child(p, "A", 100, 100);
             Child(p, "B", 300, 100);
         },
         {{900, 300, 100, 100}, {700, 400, 300, 100}}},
        {"vertical: ignored and inactive children are left out",
         [](GameObject& p) {
             // B lands at y 100, directly below A, so neither Free nor Hidden takes up a slot.
             // Hidden's expected box is there to keep the indices aligned; the loop below does not
             // compare inactive children.
             Group<V>(p, [](V& g) { g.childForceExpandWidth = g.childForceExpandHeight = false; });
             Child(p, "A", 100, 100);
             Child(p, "Free", 10, 10).AddComponent<LayoutElement>().ignoreLayout = true;
             Child(p, "Hidden", 100, 100).SetActive(false);
             Child(p, "B", 100, 100);
         },
         {{0, 0, 100, 100}, {0, 0, 10, 10}, {0, 0, 100, 100}, {0, 100, 100, 100}}},
        {"grid: fixed columns fill rows from the upper left",
         [](GameObject& p) {
             // Columns step by 100 + 10 from x 5, giving 5, 115 and 225. The fourth cell wraps to
             // y 7 + 80 + 20 = 107.
             Group<GridLayoutGroup>(p, [](GridLayoutGroup& g) {
                 g.cellSize = {100, 80};
                 g.cellSpacing = {10, 20};
                 g.padding = {5, 0, 7, 0};
                 g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
                 g.constraintCount = 3;
             });
             for (int i = 0; i < 5; ++i) {
                 Child(p, "C" + std::to_string(i), 1, 1);
             }
         },
         {{5, 7, 100, 80},
          {115, 7, 100, 80},
          {225, 7, 100, 80},
          {5, 107, 100, 80},
          {115, 107, 100, 80}}},
        {"grid: flexible columns fit the width, block centred",
         [](GameObject& p) {
             // Three 300-wide columns fit in 1000, and four cells need two rows. The 900 × 160
             // block is centred at x 50, y 170. The last row is not centred by itself: its one
             // cell starts at the block's left edge.
             Group<GridLayoutGroup>(p, [](GridLayoutGroup& g) {
                 g.cellSize = {300, 80};
                 g.childAlignment = ChildAlignment::MiddleCenter;
             });
             for (int i = 0; i < 4; ++i) {
                 Child(p, "C" + std::to_string(i), 1, 1);
             }
         },
         {{50, 170, 300, 80}, {350, 170, 300, 80}, {650, 170, 300, 80}, {50, 250, 300, 80}}},
        {"grid: fixed rows",
         [](GameObject& p) {
             // Three cells in two rows need two columns. Cells still run along a row first, so the
             // third one opens the second row.
             Group<GridLayoutGroup>(p, [](GridLayoutGroup& g) {
                 g.cellSize = {100, 100};
                 g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
                 g.constraintCount = 2;
             });
             for (int i = 0; i < 3; ++i) {
                 Child(p, "C" + std::to_string(i), 1, 1);
             }
         },
         {{0, 0, 100, 100}, {100, 0, 100, 100}, {0, 100, 100, 100}}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& panel = Panel(c.name);
        c.build(panel);
        // Lays the panel out at once, so the boxes can be read without ticking the engine.
        LayoutRebuilder::ForceRebuildImmediate(*panel.GetComponent<RectTransform>());
        // Stops here on a mismatch, as the loop below uses one index for both the children and the
        // expected boxes.
        ASSERT_EQ(panel.ChildCount(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            if (panel.Child(i).ActiveInHierarchy()) {
                ExpectRect(Box(panel.Child(i)), c.expected[i], panel.Child(i).Name());
            }
        }
        // Retires this case's panel before the next is built at the same place under the shared
        // canvas.
        panel.SetActive(false);
    }
}

TEST_F(LayoutTest, NestedGroupsMeasureUpThenPlaceDown) {
    // A fitted column of two rows; each row's size comes from its cells.
    GameObject& column = Place(canvas, "Column", {0, 0, 10, 10}, false);
    column.AddComponentWith<engine::VerticalLayoutGroup>([](auto& g) {
        g.padding = {10, 10, 10, 10};
        g.spacing = 4;
        g.controlChildWidth = g.controlChildHeight = true;
        g.childForceExpandWidth = g.childForceExpandHeight = false;
    });
    // The column starts at 10 × 10. The fitter replaces this with the preferred size the group
    // works out from its rows, so the starting size does not show in the result.
    column.AddComponentWith<SizeFitter>([](SizeFitter& f) {
        f.horizontalFit = f.verticalFit = SizeFitter::FitMode::PreferredSize;
    });
    const std::vector<std::vector<float>> rows{{100, 50}, {80, 80, 80}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        GameObject& row = Child(column, "Row" + std::to_string(r), 1, 1);
        row.AddComponentWith<engine::HorizontalLayoutGroup>([](auto& g) {
            g.spacing = 2;
            g.controlChildWidth = g.controlChildHeight = true;
            g.childForceExpandWidth = g.childForceExpandHeight = false;
        });
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            // Cells in the first row are 20 high and in the second 40, so a row that took its
            // height from the wrong cells would show up.
            Element(Child(row, "Cell" + std::to_string(i), 1, 1), rows[r][i], 20 * (r + 1.0f));
        }
    }
    LayoutRebuilder::ForceRebuildImmediate(*column.GetComponent<RectTransform>());

    // Rows 152 and 244 wide (no expanding, so each keeps its own), 20 and 40 high.
    ExpectRect(Box(column), {0, 0, 264, 84}, "column");
    // Row widths are sums of cells and gaps: 100 + 2 + 50 = 152 and 3 × 80 + 2 × 2 = 244. The
    // wider one plus padding makes the column 244 + 20 = 264 wide, and its height is 10 + 20 + 4 +
    // 40 + 10 = 84.
    ExpectRect(Box(*column.FindChild("Row0")), {10, 10, 152, 20}, "first row");
    ExpectRect(Box(*column.FindChild("Row1")), {10, 34, 244, 40}, "second row");
    // Two cells and two gaps precede it in the row: 10 + 2 × (80 + 2) = 174.
    ExpectRect(Box(*column.FindChild("Row1")->FindChild("Cell2")), {174, 34, 80, 40}, "last cell");
    EXPECT_FLOAT_EQ(LayoutRebuilder::PreferredWidth(*column.GetComponent<RectTransform>()), 264);
}

TEST_F(LayoutTest, SizeFitterSizesATextToItsContent) {
    GameObject& label = Place(canvas, "Label", {0, 0, 10, 10}, false);
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("GLYPH GARDEN");
    label.AddComponentWith<SizeFitter>([](SizeFitter& f) {
        f.horizontalFit = f.verticalFit = SizeFitter::FitMode::PreferredSize;
    });
    auto& rect = *label.GetComponent<RectTransform>();
    ui.RebuildLayoutsNow();
    EXPECT_NEAR(rect.Width(), 342.6113f, 0.01f);
    // One line is 44 × 2384 / 2048, about 51.22, high. The two-line text below must come to
    // exactly twice this.
    EXPECT_NEAR(rect.Height(), 44.0f * 2384 / 2048, 0.01f);
    EXPECT_EQ(text.Lines().size(), 1u); // the fitted width does not wrap its own text

    // No rebuild is requested for the new text by hand; setting it has to be enough for the next
    // rebuild to fit the label again.
    text.SetText("GLYPH\nGARDEN");
    ui.RebuildLayoutsNow();
    EXPECT_NEAR(rect.Width(), text.PreferredWidth(), 0.001f);
    EXPECT_LT(rect.Width(), 342.6113f);
    EXPECT_NEAR(rect.Height(), 2 * 44.0f * 2384 / 2048, 0.01f);
}

// Height depends on the wrapped width here, so the width must be settled first. The column keeps
// its 200 and hands it to the paragraph, the text wraps to it, and the resulting height goes back
// up to the column's fitter.
TEST_F(LayoutTest, WrappedTextHeightFollowsTheWidthItIsGiven) {
    GameObject& column = Place(canvas, "Column", {0, 0, 200, 10}, false);
    column.AddComponentWith<engine::VerticalLayoutGroup>([](auto& g) {
        g.controlChildWidth = g.controlChildHeight = true;
        g.childForceExpandHeight = false;
    });
    // Horizontal fit is left alone. Fitting the width as well would let the column follow the
    // text's preferred width instead of holding it at 200.
    column.AddComponentWith<SizeFitter>(
        [](SizeFitter& f) { f.verticalFit = SizeFitter::FitMode::PreferredSize; });
    GameObject& paragraph = Place(column, "Paragraph", {0, 0, 1, 1}, false);
    auto& text = paragraph.AddComponent<engine::Text>();
    text.SetText("words that will not fit in one narrow line");
    ui.RebuildLayoutsNow();

    // The line count is read back rather than fixed, so the height check follows wherever the
    // words break. Four lines, for instance, would need 4 × 51.22, about 204.9.
    const auto lines = text.Lines().size();
    EXPECT_GT(lines, 2u);
    EXPECT_NEAR(Box(paragraph).width, 200, 0.01f);
    EXPECT_NEAR(Box(column).height, static_cast<float>(lines) * 44.0f * 2384 / 2048, 0.01f);
}

TEST_F(LayoutTest, ChangesAreBatchedIntoOneRebuildPerRoot) {
    GameObject& outer = Panel();
    outer.AddComponentWith<engine::VerticalLayoutGroup>(
        [](auto& g) { g.childForceExpandWidth = g.childForceExpandHeight = false; });
    GameObject& inner = Child(outer, "Inner", 300, 200);
    inner.AddComponentWith<engine::HorizontalLayoutGroup>(
        [](auto& g) { g.childForceExpandWidth = g.childForceExpandHeight = false; });
    GameObject& a = Child(inner, "A", 100, 100);
    GameObject& b = Child(inner, "B", 100, 100);
    GameObject& after = Child(outer, "After", 100, 100);
    engine::LayoutRebuilder& rebuilder = ui.Layout();
    // Clears the work queued by building the tree, so the counts below measure only the changes
    // that follow.
    rebuilder.RebuildDirty();
    const std::size_t before = rebuilder.RebuildCount();
    ExpectRect(Box(after), {0, 200, 100, 100}, "after, first pass");

    // Three changes at two depths: two cells of the inner row, and the inner row itself.
    a.GetComponent<RectTransform>()->SetSizeDelta({150, 100});
    b.GetComponent<RectTransform>()->SetSizeDelta({150, 100});
    inner.GetComponent<RectTransform>()->SetSizeDelta({300, 250});
    EXPECT_EQ(rebuilder.PendingCount(), 1u); // all under the outer group
    // The new width of 150 shows at once, but b still sits at x 100, where the old width of a put
    // it. Positions wait for the rebuild.
    ExpectRect(Box(b), {100, 0, 150, 100}, "b, before the rebuild");

    engine.Tick(1.0f / 60); // the UI system rebuilds before drawing
    EXPECT_EQ(rebuilder.RebuildCount(), before + 1);
    // One pass has settled both levels: b follows a's new width of 150, and After follows Inner's
    // new height of 250.
    ExpectRect(Box(b), {150, 0, 150, 100}, "b");
    ExpectRect(Box(after), {0, 250, 100, 100}, "after");
    engine.Tick(1.0f / 60);
    EXPECT_EQ(rebuilder.RebuildCount(), before + 1); // nothing changed, nothing redone

    // Changes nobody reports: a new child, and one switched off.
    Child(inner, "C", 50, 50);
    after.SetActive(false);
    engine.Tick(1.0f / 60); // noticed in the frame's late update
    // Placed after a and b, at 150 + 150 = 300. The tick that noticed the child has also laid it
    // out.
    ExpectRect(Box(*inner.FindChild("C")), {300, 0, 50, 50}, "new child");
    engine.Tick(1.0f / 60);
    // The added child and the switched-off one share a root, so together they cost one more
    // rebuild, and the second tick adds none.
    EXPECT_EQ(rebuilder.RebuildCount(), before + 2);

    // A rect with no layout around it costs nothing.
    Place(canvas, "Loose", {0, 0, 10, 10}).GetComponent<RectTransform>()->SetSizeDelta({5, 5});
    EXPECT_EQ(rebuilder.PendingCount(), 0u);
}

} // namespace
