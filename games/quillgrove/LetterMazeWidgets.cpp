/*
 * Builds the reusable pieces of the Letter Maze screens: tiles, blank cells, path strokes, list
 * rows, the title emblem, headings, scroll lists and a two-line button. Pieces that serve as
 * templates are returned inactive, so the caller can fill and place them before they show; the
 * others are ready at once. The rows share MakeRow and differ in the component that receives its
 * parts. Row heights and the list layout depend on each other, since the layout reads its sizes
 * from the rows.
 */
#include "games/quillgrove/LetterMazeWidgets.h"

#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "games/quillgrove/CategoryListItem.h"
#include "games/quillgrove/LetterTile.h"
#include "games/quillgrove/LevelListItem.h"
#include "games/quillgrove/PathSegment.h"

#include <cmath>

namespace Larkspur::Quillgrove {

namespace {

using engine::Vector2;

constexpr Vector2 Centre{0.5f, 0.5f};

engine::Color Hex(std::string_view hex) {
    return UiFactory::Hex(hex);
}

// A list row: a cream card with a picture on the left, a label, and a status mark on the right.
struct Row {
    engine::GameObject* root;
    engine::Image* icon;
    engine::Text* label;
    engine::Image* done;
    engine::Image* locked;
    engine::Button* button;
};

Row MakeRow(engine::GameObject& parent, std::string name) {
    engine::GameObject& card = UiFactory::Card(parent, std::move(name));
    card.GetComponent<engine::RectTransform>()->sizeDelta = {0, LetterMazeWidgets::ListRowHeight};
    // ScrollList controls the height of its children, so it takes the row's height from this
    // element and not from the sizeDelta above.
    auto& element = card.AddComponent<engine::LayoutElement>();
    element.minHeight = element.preferredHeight = LetterMazeWidgets::ListRowHeight;

    engine::GameObject& icon = card.CreateChild("Icon");
    UiFactory::Place(icon, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {124, 124});
    auto& iconImage = UiFactory::AddImage(icon, "", engine::Color::White);
    iconImage.preserveAspect = true;

    engine::Text& label = UiFactory::Label(card, "Label", "", UiFactory::BodySize, UiFactory::Ink,
                                           true, engine::Text::Alignment::MiddleLeft);
    // The picture ends at 24 + 124 = 148, so the text starts 28 after it. On the right, 130 are
    // kept free for the mark, which takes 36 + 80 = 116.
    UiFactory::Stretch(label.GetGameObject(), 176, 0, 130, 0);

    engine::GameObject& done = card.CreateChild("Completed");
    UiFactory::Place(done, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-36, 0}, {80, 80});
    auto& doneImage = UiFactory::AddImage(done, "check", Hex(UiFactory::LeafGreen));

    // Shares its place with the tick. Both images start switched on, and the row's component
    // receives both, so it has to choose which one shows.
    engine::GameObject& lock = card.CreateChild("Locked");
    UiFactory::Place(lock, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-36, 0}, {80, 80});
    auto& lockImage = UiFactory::AddImage(lock, "padlock", Hex(UiFactory::DeepGreen));

    auto& button = card.AddComponent<engine::Button>();
    // The button sits on the card's root, which is not the visible shape, so the "Face" child is
    // named as the graphic it acts on.
    button.targetGraphic = card.FindChild("Face")->GetComponent<engine::Graphic>();
    card.SetActive(false);
    return {&card, &iconImage, &label, &doneImage, &lockImage, &button};
}

} // namespace

// The children are added from back to front: shadow, face, ring, letter. The tile comes back
// inactive and without a letter, with its parts wired to the LetterTile component.
engine::GameObject& LetterMazeWidgets::LetterTileObject(engine::GameObject& parent) {
    engine::GameObject& root = parent.CreateChild("LetterTile");
    UiFactory::Place(root, Centre, Centre, Centre, {0, 0}, {TileSide, TileSide});

    engine::GameObject& shadow = UiFactory::Node(root, "Shadow");
    UiFactory::AddImage(shadow, "shadow-24", engine::Color::Black.WithAlpha(0.22f));
    shadow.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -8});

    engine::GameObject& face = UiFactory::Node(root, "Face");
    auto& background = UiFactory::AddImage(face, "rounded-rect-24", Hex(UiFactory::Cream));

    engine::GameObject& ring = UiFactory::Node(root, "Ring");
    auto& ringImage = UiFactory::AddImage(ring, "rounded-outline-24", Hex(UiFactory::Ink));
    // Only the ring is off by itself; the tile component receives it as selectionRing.
    ring.SetActive(false);

    // Letters are 55 % of the tile's height.
    engine::Text& letter =
        UiFactory::Label(root, "Letter", "", TileSide * 0.55f, UiFactory::Ink, true);

    auto& animation = root.AddComponent<engine::Animation>();
    root.AddComponentWith<LetterTile>([&](LetterTile& tile) {
        tile.backgroundImage = &background;
        tile.letterText = &letter;
        tile.selectionRing = &ringImage;
        tile.backgroundNormalColor = Hex(UiFactory::Cream);
        tile.letterNormalColor = Hex(UiFactory::Ink);
        // Both states use the same sprite, so selecting a tile does not change its outline shape.
        tile.normalSprite = "rounded-rect-24";
        tile.selectedSprite = "rounded-rect-24";
        tile.anim = &animation;
    });
    root.SetActive(false);
    return root;
}

engine::GameObject& LetterMazeWidgets::BlankCell(engine::GameObject& parent) {
    engine::GameObject& cell = parent.CreateChild("blank_cell");
    // Anchored to the parent's top left corner but pivoted at the centre, so a position set later
    // is that of the cell's middle, counted from that corner.
    UiFactory::Place(cell, {0, 1}, {0, 1}, Centre, {0, 0}, {80, 80});
    UiFactory::AddImage(cell, "rounded-rect-24", Hex(UiFactory::Cream).WithAlpha(0.14f));
    engine::GameObject& edge = UiFactory::Node(cell, "Edge");
    UiFactory::AddImage(edge, "rounded-outline-24", Hex(UiFactory::Cream).WithAlpha(0.3f));
    cell.AddComponent<engine::LayoutElement>();
    cell.SetActive(false);
    return cell;
}

engine::GameObject& LetterMazeWidgets::PathStroke(engine::GameObject& parent) {
    engine::GameObject& stroke = parent.CreateChild("PathSegment");
    // Starts as a square. The user stretches and turns it, as Emblem does; with the pivot in the
    // centre, the position is the stroke's midpoint and it rotates about it.
    UiFactory::Place(stroke, Centre, Centre, Centre, {0, 0}, {StrokeHeight, StrokeHeight});
    auto& mesh = stroke.AddComponent<PathSegment>();
    mesh.color = Hex(UiFactory::Coral);
    // Keeps strokes from catching the drags meant for the board underneath.
    mesh.raycastTarget = false;
    stroke.SetActive(false);
    return stroke;
}

engine::GameObject& LetterMazeWidgets::PathEnd(engine::GameObject& parent) {
    engine::GameObject& end = parent.CreateChild("PathEnd");
    // One and a half times StrokeHeight across, so the dot sticks out a quarter of StrokeHeight on
    // either side of a stroke of that height.
    UiFactory::Place(end, Centre, Centre, Centre, {0, 0},
                     {StrokeHeight * 1.5f, StrokeHeight * 1.5f});
    UiFactory::AddImage(end, "circle", Hex(UiFactory::Coral));
    end.SetActive(false);
    return end;
}

// The row's parts go to a CategoryListItem on the same card, and the debug data is moved into it
// because this function has no further use for it.
engine::GameObject& LetterMazeWidgets::CategoryRow(engine::GameObject& parent,
                                                   std::shared_ptr<DebugModeData> debugModeData) {
    const Row row = MakeRow(parent, "CategoryItem");
    auto& item = row.root->AddComponentWith<CategoryListItem>([&](CategoryListItem& c) {
        c.categoryText = row.label;
        c.iconImage = row.icon;
        c.completedImage = row.done;
        c.lockedImage = row.locked;
        c.debugModeData = std::move(debugModeData);
    });
    // Connected after the item exists, since the click is passed on to it. The handle turns clicks
    // after the item's removal into nothing.
    row.button->onClick.Add([handle = engine::Handle<CategoryListItem>(&item)] {
        if (handle) {
            handle->OnClick();
        }
    });
    return *row.root;
}

// Works like CategoryRow with a LevelListItem, but takes no debug data.
engine::GameObject& LetterMazeWidgets::LevelRow(engine::GameObject& parent) {
    const Row row = MakeRow(parent, "LevelItem");
    auto& item = row.root->AddComponentWith<LevelListItem>([&](LevelListItem& l) {
        l.levelText = row.label;
        l.iconImage = row.icon;
        l.completedImage = row.done;
        l.lockedImage = row.locked;
    });
    row.button->onClick.Add([handle = engine::Handle<LevelListItem>(&item)] {
        if (handle) {
            handle->OnClick();
        }
    });
    return *row.root;
}

// Spells the word as a zigzag of tiles joined by strokes, like a traced path. The word needs at
// least one letter, because size() - 1 is unsigned and would wrap for an empty one.
engine::GameObject& LetterMazeWidgets::Emblem(engine::GameObject& parent, std::string_view word) {
    constexpr float Side = 150, Step = 180, Rise = 70;
    engine::GameObject& emblem = parent.CreateChild("Emblem");
    // For "MAZE" this is 150 + 180 * 3 = 690. The height adds the rise between low and high tiles,
    // 220 in all.
    const float width = Side + Step * static_cast<float>(word.size() - 1);
    emblem.AddComponent<engine::RectTransform>().sizeDelta = {width, Side + Rise};
    // Centres are relative to the emblem's middle, with even letters low and odd ones high. "MAZE"
    // gives (-270, -35), (-90, 35), (90, -35) and (270, 35).
    const auto centre = [&](std::size_t i) {
        return Vector2{-width / 2 + Side / 2 + Step * static_cast<float>(i),
                       i % 2 == 0 ? -Rise / 2 : Rise / 2};
    };
    // Strokes are made before the tiles so that the tiles cover their ends. A one-letter word gets
    // none.
    for (std::size_t i = 1; i < word.size(); ++i) {
        const Vector2 a = centre(i - 1), b = centre(i);
        const Vector2 d = b - a;
        engine::GameObject& stroke = PathStroke(emblem);
        auto* rect = stroke.GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(a + d / 2);
        // From (-270, -35) to (-90, 35) the distance is about 193. The extra length equals the
        // stroke's thickness, so it reaches half a thickness past each centre.
        rect->SetSizeDelta({d.Length() + StrokeHeight * 0.8f, StrokeHeight * 0.8f});
        // The factor turns radians into degrees. A step of (180, 70) gives about 21.25 degrees,
        // and the next one down gives the same angle negated.
        rect->SetLocalRotationZ(std::atan2(d.y, d.x) * 57.29578f);
        // PathStroke returns its object inactive, so it has to be switched on here.
        stroke.SetActive(true);
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        // These are plain pictures without a LetterTile component, so they take no part in the
        // game.
        engine::GameObject& tile = emblem.CreateChild(std::string("EmblemTile") + word[i]);
        UiFactory::Place(tile, Centre, Centre, Centre, centre(i), {Side, Side});
        engine::GameObject& shadow = UiFactory::Node(tile, "Shadow");
        UiFactory::AddImage(shadow, "shadow-24", engine::Color::Black.WithAlpha(0.25f));
        shadow.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -8});
        UiFactory::AddImage(UiFactory::Node(tile, "Face"), "rounded-rect-24",
                            Hex(UiFactory::Coral));
        UiFactory::AddImage(UiFactory::Node(tile, "Ring"), "rounded-outline-24",
                            Hex(UiFactory::Ink));
        // Takes one char per tile, so the word has to consist of single-byte characters.
        UiFactory::Label(tile, "Letter", std::string(1, word[i]), Side * 0.55f, UiFactory::Ink,
                         true);
    }
    return emblem;
}

engine::Text& LetterMazeWidgets::Heading(engine::GameObject& screen, std::string text, float top) {
    engine::Text& heading = UiFactory::Label(screen, "Heading", std::move(text),
                                             UiFactory::HeadingSize, UiFactory::Cream, true);
    // The negated top makes the parameter a distance downwards. The width leaves 40 free on each
    // side.
    UiFactory::Place(heading.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-80, 96});
    return heading;
}

// Returns the inner content object, which is where rows belong; the view that clips and scrolls is
// its parent. The top parameter is the space left above the view, usually for a heading.
engine::GameObject& LetterMazeWidgets::ScrollList(engine::GameObject& screen, std::string name,
                                                  float top) {
    engine::GameObject& view = UiFactory::Node(screen, std::move(name));
    UiFactory::Stretch(view, 60, top, 60, 40);
    // A clear backdrop, so drags that start between rows still scroll.
    UiFactory::AddImage(view, "", engine::Color::Clear, true);
    engine::GameObject& content = view.CreateChild("Content");
    // Full width, fixed to the top edge with the pivot there, so the list grows downwards as rows
    // are added and its first row stays at the top.
    auto& rect = UiFactory::Place(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 28;
    layout.padding.top = 12;
    layout.padding.bottom = 24;
    layout.controlChildWidth = true;
    layout.childForceExpandWidth = true;
    // Rows get their preferred height and, with the expansion off, no share of spare space. Three
    // rows of height h come to 12 + 3h + 2 * 28 + 24, or 3h + 92.
    layout.controlChildHeight = true;
    layout.childForceExpandHeight = false;
    auto& fitter = content.AddComponent<engine::SizeFitter>();
    // Sets the content's height to that sum, which gives the ScrollRect its range. Without it the
    // height would stay at the zero given above.
    fitter.verticalFit = engine::SizeFitter::FitMode::PreferredSize;
    view.AddComponentWith<engine::ScrollRect>([&](engine::ScrollRect& scroll) {
        scroll.content = &rect;
        scroll.horizontal = false;
        scroll.vertical = true;
    });
    return content;
}

engine::Button& LetterMazeWidgets::TwoLineButton(engine::GameObject& parent, std::string name,
                                                 std::string_view label, std::string_view topLine,
                                                 bool primary, engine::Text** topText) {
    engine::Button& button = UiFactory::MakeButton(parent, std::move(name), label,
                                                   primary ? UiFactory::ButtonStyle::Primary
                                                           : UiFactory::ButtonStyle::Secondary);
    engine::GameObject& object = button.GetGameObject();
    engine::GameObject* mainLabel = object.FindChild("Label");
    // Starts 70 below the top, exactly where the small line ends: it begins at 22 and is 48 high.
    UiFactory::Stretch(*mainLabel, 20, 70, 20, 20);
    engine::Text& top =
        UiFactory::Label(object, "TopText", UiFactory::UpperCase(topLine), UiFactory::SmallSize,
                         primary ? UiFactory::OnLeaf : UiFactory::Cream, false);
    UiFactory::Place(top.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -22}, {-40, 48});
    // The output is optional; pass null when the upper line will not change later.
    if (topText != nullptr) {
        *topText = &top;
    }
    return button;
}

} // namespace Larkspur::Quillgrove
