/*
 * Builds the menu page in code: a title, a two by two grid of game cards with small drawn
 * pictures, a bottom bar and two popups. The scene controller is made first, because the cards and
 * the themes button keep a handle to it and load their scenes through it. The popups are collected
 * in a list before the popup manager is made over them, and the settings button is wired last
 * because it needs that manager. Positions inside the pictures are measured from the top left
 * corner with y going down.
 */
#include "app/MenuScene.h"

#include "app/CoinAnimationManager.h"
#include "app/Popup.h"
#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "app/QuitPopup.h"
#include "app/ScenesController.h"
#include "app/ScenesEnum.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

using Larkspur::UiFactory;

// A card's position in this table decides its grid cell and also picks its colour, wash strength
// and picture in AddCard, so those tables must keep the same order. The last number is the scene
// passed to LoadScene on a click.
const MenuScene::GameCard MenuScene::Cards[4] = {
    {"Game1Button", "Tile Stack", "Swipe words out of a falling grid", 1},
    {"Game2Button", "Rim Link", "Link the letters of the wheel", 2},
    {"Game3Button", "Letter Maze", "Trace words through the tiles", 3},
    {"Game4Button", "Photo Clue", "Find the words a picture hides", 4},
};

namespace {

constexpr float Margin = 50;
constexpr float Gap = 40;
// The texts of a card hang from this height too: the picture covers 24 to 354 from the card's top,
// the title 386 to 466, and the blurb begins at 480. A change here moves all of them.
constexpr float ArtHeight = 330;

using engine::Vector2;

// Loads a scene through the scene's controller when it exists.
void LoadThrough(engine::Handle<ScenesController> controller, int scene) {
    if (ScenesController* scenes = controller.Get()) {
        scenes->LoadScene(scene);
    }
}

// The soft wash behind a card's picture: cream with a little of the game's colour.
engine::Color Wash(std::string_view accent, float amount) {
    // An amount of 0 would give plain cream and 1 the full accent; 0.24 mixes 76 parts cream with
    // 24 parts accent.
    return engine::Color::Lerp(UiFactory::Hex(UiFactory::Cream), UiFactory::Hex(accent), amount);
}

// Tile Stack: a stack of letter blocks with a word selected along its bottom row.
void TileStackArt(engine::GameObject& art) {
    // Tiles are placed by their centres, hence the half side in Left and Top. The first centre is
    // (79, 77), and a step of 88 leaves 10 between tiles. The three rows run from 38 to 292, which
    // leaves 38 below them as well.
    constexpr float Side = 78, Step = 88, Left = 40 + Side / 2, Top = 38 + Side / 2;
    // Indexed by column first and from top to bottom within it, so the third entries W, O, R, D
    // make up the selected bottom row.
    const char* columns[4][3] = {{"", "P", "W"}, {"S", "E", "O"}, {"T", "A", "R"}, {"", "K", "D"}};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            const std::string_view letter = columns[column][row];
            // A cell without a letter gets no tile at all, which gives the stack its uneven top.
            if (letter.empty()) {
                continue;
            }
            const bool selected = row == 2;
            const Vector2 at{Left + Step * static_cast<float>(column),
                             Top + Step * static_cast<float>(row)};
            engine::GameObject& tile = UiFactory::LetterTile(
                art, "Tile", letter, selected ? UiFactory::Coral : UiFactory::DeepGreen,
                selected ? UiFactory::Ink : UiFactory::Cream, at, Side);
            if (selected) {
                // Selection shows in the shape too, not by colour alone.
                UiFactory::AddImage(UiFactory::Node(tile, "Ring"), "rounded-outline-24",
                                    UiFactory::Hex(UiFactory::Ink).WithAlpha(0.4f));
            }
        }
    }
}

// Rim Link: the letter wheel with a word being traced.
void RimLinkArt(engine::GameObject& art) {
    const Vector2 centre{211, 165};
    engine::GameObject& wheel = art.CreateChild("Wheel");
    // Anchored positions grow upwards while the picture's coordinates grow downwards, so y changes
    // sign here. The pivot in the middle makes the given point the wheel's centre.
    UiFactory::Place(wheel, {0, 1}, {0, 1}, {0.5f, 0.5f}, {centre.x, -centre.y}, {284, 284});
    UiFactory::AddImage(wheel, "circle", UiFactory::Hex(UiFactory::DeepGreen));
    const char* letters[5] = {"H", "E", "A", "R", "T"};
    Vector2 spots[5];
    for (int i = 0; i < 5; ++i) {
        // Five letters stand 72 degrees apart. Starting at -90 puts the first at the top, (211,
        // 73), and because y goes down, growing angles run clockwise: the second is at -18
        // degrees, near (298, 137). The 92 radius plus half a 76 tile is 130, inside the wheel's
        // 142.
        const float angle = (-90.0f + 72.0f * static_cast<float>(i)) * 3.14159265f / 180;
        spots[i] = centre + Vector2{std::cos(angle), std::sin(angle)} * 92;
    }
    // Two links join three letters, H, E and A, and the loop below colours those same three with i
    // < 3. A longer trace needs both changed together.
    UiFactory::Link(art, "Trace", spots[0], spots[1], 18, UiFactory::Coral);
    UiFactory::Link(art, "Trace", spots[1], spots[2], 18, UiFactory::Coral);
    for (int i = 0; i < 5; ++i) {
        const bool traced = i < 3;
        UiFactory::LetterTile(art, "Letter", letters[i],
                              traced ? UiFactory::Coral : UiFactory::Cream, UiFactory::Ink,
                              spots[i], 76, "circle");
    }
}

// Letter Maze: a board of tiles with a word traced through neighbours.
void LetterMazeArt(engine::GameObject& art) {
    // As in the tile stack, these are centres: the first is at (113, 67), and a step of 98 leaves
    // 12 between tiles of 86. The three rows cover 24 to 306 of the picture's 330.
    constexpr float Side = 86, Step = 98, Left = 70 + Side / 2, Top = 24 + Side / 2;
    const char* board[3][3] = {{"D", "A", "W"}, {"O", "S", "N"}, {"E", "L", "F"}};
    const auto centre = [&](int row, int column) {
        return Vector2{Left + Step * static_cast<float>(column),
                       Top + Step * static_cast<float>(row)};
    };
    // Row and column pairs in tracing order: they pick D, A, W from the top row and then N below
    // the W. Each stop must neighbour the one before it, as the links are straight lines between
    // centres.
    const int path[4][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}};
    // Four stops need three links, so i ends at 2 and i + 1 stays inside the path. The links are
    // made before the tiles, so that the tiles, as later children, cover the line ends.
    for (int i = 0; i + 1 < 4; ++i) {
        UiFactory::Link(art, "Trace", centre(path[i][0], path[i][1]),
                        centre(path[i + 1][0], path[i + 1][1]), 22, UiFactory::Coral);
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            bool traced = false;
            // A tile counts as traced when any stop of the path names its cell, so the colours
            // follow the path without a second table.
            for (const auto& step : path) {
                traced = traced || (step[0] == row && step[1] == column);
            }
            engine::GameObject& tile = UiFactory::LetterTile(
                art, "Tile", board[row][column], traced ? UiFactory::Coral : UiFactory::Cream,
                UiFactory::Ink, centre(row, column), Side);
            if (traced) {
                UiFactory::AddImage(UiFactory::Node(tile, "Ring"), "rounded-outline-24",
                                    UiFactory::Hex(UiFactory::Ink).WithAlpha(0.4f));
            }
        }
    }
}

// Photo Clue: a picture and the hexagons of the word it hides, half found.
void PhotoClueArt(engine::GameObject& art) {
    engine::GameObject& photo = art.CreateChild("Photo");
    UiFactory::Place(photo, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -26}, {236, 168});
    UiFactory::AddImage(photo, "rounded-rect-24", UiFactory::Hex(UiFactory::DeepGreen));
    UiFactory::Icon(photo, "Sun", "circle", UiFactory::SunYellow, {1, 1}, {-44, -40}, {44, 44});
    UiFactory::Icon(photo, "Leaf", "leaf", UiFactory::Cream, {0.5f, 0.5f}, {-14, -6}, {118, 118});
    constexpr float Width = 84, Height = 73, Step = 92;
    const char* word[4] = {"L", "E", "", ""};
    for (int i = 0; i < 4; ++i) {
        // The first centre is at x = 73 and the fourth at 349, so the row covers 31 to 391. At y =
        // 262 the hexagons begin about 225 down, clear of the photo, which ends at 194.
        const Vector2 at{31 + Width / 2 + Step * static_cast<float>(i), 262};
        // Reading the first character is valid even when there is no letter, since a string
        // literal ends with a null character.
        const bool found = word[i][0] != '\0';
        engine::GameObject& hexagon = UiFactory::LetterTile(
            art, "Hexagon", word[i], found ? UiFactory::SunYellow : UiFactory::DeepGreen,
            UiFactory::Ink, at, Width, found ? "hexagon" : "hexagon-outline");
        // LetterTile takes a single side length, so the tile is made 84 by 84 and then flattened
        // to 73 high. The letter's size is set again from the new height, about 40.
        hexagon.GetComponent<engine::RectTransform>()->SetSizeDelta({Width, Height});
        if (auto* letter = hexagon.FindChild("Letter")) {
            letter->GetComponent<engine::Text>()->SetFontSize(Height * 0.55f);
        }
    }
}

void AddCard(engine::GameObject& grid, const MenuScene::GameCard& info, int index,
             engine::Handle<ScenesController> controller) {
    engine::GameObject& card = UiFactory::Card(grid, info.objectName);
    // Index 2 gives column 0 and row 1, so the anchors run from (0, 0) to (0.5, 0.5), the lower
    // left quadrant. The row is subtracted because anchors count upwards while row 0 is the upper
    // one.
    const float column = static_cast<float>(index % 2);
    const float row = static_cast<float>(index / 2);
    // One quadrant of the grid, half a gap in from its inner edges.
    auto& rect =
        UiFactory::Place(card, {column * 0.5f, 0.5f - row * 0.5f},
                         {column * 0.5f + 0.5f, 1 - row * 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Only the edges facing another card move in, by 20 each, so two neighbours stand 40 apart and
    // the outer edges stay on the grid's border. Index 2 gets (0, 0) here and (-20, -20) for its
    // upper right corner.
    rect.SetOffsetMin({column == 0 ? 0 : Gap / 2, row == 0 ? Gap / 2 : 0});
    rect.SetOffsetMax({column == 0 ? -Gap / 2 : 0, row == 0 ? 0 : -Gap / 2});

    // Accents, Amounts and Makers are all read with the card's index and no range check, so index
    // must be 0 to 3 and a new card needs an entry in each.
    static constexpr std::string_view Accents[4] = {UiFactory::LeafGreen, UiFactory::SunYellow,
                                                    UiFactory::Coral, UiFactory::DeepGreen};
    static constexpr float Amounts[4] = {0.24f, 0.3f, 0.26f, 0.14f};
    engine::GameObject& art = card.CreateChild("Art");
    UiFactory::Place(art, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, ArtHeight});
    UiFactory::AddImage(art, "rounded-rect-24", Wash(Accents[index], Amounts[index]));
    using ArtMaker = void (*)(engine::GameObject&);
    static constexpr ArtMaker Makers[4] = {TileStackArt, RimLinkArt, LetterMazeArt, PhotoClueArt};
    Makers[index](art);

    engine::Text& title =
        UiFactory::Label(card, "Title", info.title, UiFactory::ButtonSize, UiFactory::Ink, true);
    UiFactory::Place(title.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -ArtHeight - 56},
                     {-40, 80});
    engine::Text& blurb =
        UiFactory::Label(card, "Blurb", info.blurb, UiFactory::SmallSize, UiFactory::Ink, false,
                         engine::Text::Alignment::TopCenter);
    UiFactory::Stretch(blurb.GetGameObject(), 36, ArtHeight + 150, 36, 24);

    auto& button = card.AddComponent<engine::Button>();
    // Relies on the card having a child named Face that carries a Graphic; neither lookup is
    // checked.
    button.targetGraphic = card.FindChild("Face")->GetComponent<engine::Graphic>();
    // The scene number and the handle are copied into the callback, so a later click does not
    // depend on info or on this call's arguments.
    button.onClick.Add([controller, scene = info.scene] { LoadThrough(controller, scene); });
}

Larkspur::PopupInfo AddQuitPopup(engine::GameObject& canvas) {
    const std::string_view id = Larkspur::PopupIds::Quit;
    ShellParts::PopupFrame frame = ShellParts::MakePopupFrame(
        canvas, id, {880, 500}, "Leave the garden?", "Your progress is saved.");
    UiFactory::DressPopup(*frame.root, "leaf");
    engine::Button& confirm = ShellParts::AddPopupButton(frame, "QuitConfirm", "Quit", false, 0, 2);
    engine::Button& cancel = ShellParts::AddPopupButton(frame, "QuitCancel", "Stay", true, 1, 2);
    // The popup component is attached after the buttons are made, and the clicks are connected
    // last, once there is a handle for them to hold.
    auto& popup = ShellParts::AttachPopup<QuitPopup>(frame);
    const engine::Handle<QuitPopup> handle(&popup);
    confirm.onClick.Add([handle] {
        if (handle) {
            handle->Quit();
        }
    });
    cancel.onClick.Add([handle] {
        if (handle) {
            handle->Hide(true);
        }
    });
    return ShellParts::InfoOf(id, popup);
}

// The settings popup when the program passes in none: its frame and a close button.
Larkspur::PopupInfo AddSettingsPopup(engine::GameObject& canvas) {
    // Must equal the string that the settings button passes to Show in Build, or the button would
    // ask for a popup that is not listed.
    constexpr std::string_view id = "settings";
    ShellParts::PopupFrame frame =
        ShellParts::MakePopupFrame(canvas, id, {880, 900}, "Settings", "");
    UiFactory::DressPopup(*frame.root, "gear");
    engine::Button& close = ShellParts::AddPopupButton(frame, "SettingsClose", "Close", true, 0, 1);
    auto& popup = ShellParts::AttachPopup<Larkspur::Popup>(frame);
    close.onClick.Add([handle = engine::Handle<Larkspur::Popup>(&popup)] {
        if (handle) {
            handle->Hide(true);
        }
    });
    return ShellParts::InfoOf(id, popup);
}

} // namespace

void MenuScene::Build(engine::Scene& scene, const ShellParts::Context& context,
                      const PopupMaker& settingsPopup) {
    ShellParts::AddServices(scene, context);
    // Taken before any button is made, since the callbacks of the cards and the themes button copy
    // this handle.
    const engine::Handle<ScenesController> controller(
        &ShellParts::AddScenesController(scene, context));

    engine::GameObject& canvas = UiFactory::RootCanvas(scene, scene.Name());
    UiFactory::AddDawnGlow(canvas);
    engine::Text& title = UiFactory::Label(canvas, "SceneTitle", "Glyph Garden",
                                           UiFactory::HeadingSize, UiFactory::Cream, true);
    UiFactory::Place(title.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -172}, {-80, 100});
    engine::Text& tagline = UiFactory::Label(canvas, "Tagline", "Four word games, one garden",
                                             UiFactory::SmallSize, UiFactory::Sage);
    UiFactory::Place(tagline.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -276}, {-80, 56});
    auto& counter = ShellParts::AddCoinCounter(canvas);

    engine::GameObject& grid = UiFactory::Node(canvas, "Games");
    // The tagline ends 332 below the top, so the grid's 380 leaves 48 there. The bar reaches 198
    // above the bottom edge, so 240 leaves 42.
    UiFactory::Stretch(grid, Margin, 380, Margin, 240);
    for (int i = 0; i < 4; ++i) {
        AddCard(grid, Cards[i], i, controller);
    }

    engine::GameObject& bar = UiFactory::Node(canvas, "BottomBar");
    // With anchors at both sides the width is a difference from the parent's: -100 keeps 50 free
    // on the left and on the right.
    UiFactory::Place(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, Margin + 8}, {-2 * Margin, 140});
    engine::Button& themes =
        UiFactory::MakeButton(bar, "ThemesButton", "Themes", UiFactory::ButtonStyle::Primary);
    auto& themesRect = UiFactory::Stretch(themes.GetGameObject(), 0, 0, 0, 0);
    // After Stretch has set zero insets, the anchors cut the button to the left half and its right
    // edge gives up 20. The settings button does the same on its left, which leaves the usual 40
    // between them.
    themesRect.SetAnchors({0, 0}, {0.5f, 1});
    themesRect.SetOffsetMax({-Gap / 2, 0});
    UiFactory::AddButtonIcon(themes, "star");
    themes.onClick.Add(
        [controller] { LoadThrough(controller, static_cast<int>(ScenesEnum::Themes)); });

    engine::Button& settings =
        UiFactory::MakeButton(bar, "SettingsButton", "Settings", UiFactory::ButtonStyle::Light);
    auto& settingsRect = UiFactory::Stretch(settings.GetGameObject(), 0, 0, 0, 0);
    settingsRect.SetAnchors({0.5f, 0}, {1, 1});
    settingsRect.SetOffsetMin({Gap / 2, 0});
    UiFactory::AddButtonIcon(settings, "gear");

    // A maker passed in replaces the built-in settings popup; the popup it returns has to be
    // listed under the id "settings" to be found by the button.
    std::vector<Larkspur::PopupInfo> popups = {
        AddQuitPopup(canvas), settingsPopup ? settingsPopup(canvas) : AddSettingsPopup(canvas)};
    ShellParts::AddCoinFlightLayer(canvas, counter);
    ShellParts::AddWallet(scene);
    auto& manager = ShellParts::AddPopupManager(scene, std::move(popups));
    // Connected only now because the manager is made from the finished popup list, long after the
    // button itself.
    settings.onClick.Add([handle = engine::Handle<Larkspur::PopupManager>(&manager)] {
        if (handle) {
            handle->Show("settings");
        }
    });
    UiFactory::AddCurtain(canvas);
}
