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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

using Larkspur::UiFactory;

const MenuScene::GameCard MenuScene::Cards[4] = {
    {"Game1Button", "Tile Stack", "Swipe words out of a falling grid", 1},
    {"Game2Button", "Rim Link", "Link the letters of the wheel", 2},
    {"Game3Button", "Letter Maze", "Trace words through the tiles", 3},
    {"Game4Button", "Photo Clue", "Find the words a picture hides", 4},
};

namespace {

constexpr float Margin = 50;
constexpr float Gap = 40;

// Loads a scene through the scene's controller when it exists.
void LoadThrough(engine::Handle<ScenesController> controller, int scene) {
    if (ScenesController* scenes = controller.Get()) {
        scenes->LoadScene(scene);
    }
}

void AddCard(engine::GameObject& grid, const MenuScene::GameCard& info, int index,
             engine::Handle<ScenesController> controller) {
    engine::GameObject& card = UiFactory::Card(grid, info.objectName);
    const float column = static_cast<float>(index % 2);
    const float row = static_cast<float>(index / 2);
    // One quadrant of the grid, half a gap in from its inner edges.
    auto& rect =
        UiFactory::Place(card, {column * 0.5f, 0.5f - row * 0.5f},
                         {column * 0.5f + 0.5f, 1 - row * 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect.SetOffsetMin({column == 0 ? 0 : Gap / 2, row == 0 ? Gap / 2 : 0});
    rect.SetOffsetMax({column == 0 ? -Gap / 2 : 0, row == 0 ? 0 : -Gap / 2});

    engine::GameObject& badge = card.CreateChild("Badge");
    UiFactory::Place(badge, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -64}, {200, 200});
    UiFactory::AddImage(badge, "circle", UiFactory::Hex(UiFactory::DeepGreen));
    UiFactory::Label(badge, "Number", std::to_string(info.scene), UiFactory::HeadingSize,
                     UiFactory::Cream, true);

    engine::Text& title =
        UiFactory::Label(card, "Title", info.title, UiFactory::ButtonSize, UiFactory::Ink, true);
    UiFactory::Place(title.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -300}, {-40, 80});
    engine::Text& blurb =
        UiFactory::Label(card, "Blurb", info.blurb, UiFactory::SmallSize, UiFactory::Ink, false,
                         engine::Text::Alignment::TopCenter);
    UiFactory::Stretch(blurb.GetGameObject(), 36, 400, 36, 24);

    auto& button = card.AddComponent<engine::Button>();
    button.targetGraphic = card.FindChild("Face")->GetComponent<engine::Graphic>();
    button.onClick.Add([controller, scene = info.scene] { LoadThrough(controller, scene); });
}

Larkspur::PopupInfo AddQuitPopup(engine::GameObject& canvas) {
    const std::string_view id = Larkspur::PopupIds::Quit;
    ShellParts::PopupFrame frame = ShellParts::MakePopupFrame(
        canvas, id, {880, 600}, "Leave the garden?", "Your progress is saved.");
    engine::Button& confirm = ShellParts::AddPopupButton(frame, "QuitConfirm", "Quit", false, 0, 2);
    engine::Button& cancel = ShellParts::AddPopupButton(frame, "QuitCancel", "Stay", true, 1, 2);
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

// Opened by the settings button; the settings service gives it its content and behaviour.
Larkspur::PopupInfo AddSettingsPopup(engine::GameObject& canvas) {
    constexpr std::string_view id = "settings";
    ShellParts::PopupFrame frame =
        ShellParts::MakePopupFrame(canvas, id, {880, 900}, "Settings", "");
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

void MenuScene::Build(engine::Scene& scene, const ShellParts::Context& context) {
    ShellParts::AddServices(scene, context);
    const engine::Handle<ScenesController> controller(
        &ShellParts::AddScenesController(scene, context));

    engine::GameObject& canvas = UiFactory::RootCanvas(scene, scene.Name());
    engine::Text& title = UiFactory::Label(canvas, "SceneTitle", "Glyph Garden",
                                           UiFactory::HeadingSize, UiFactory::Cream, true);
    UiFactory::Place(title.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -170}, {-80, 110});
    auto& counter = ShellParts::AddCoinCounter(canvas);

    engine::GameObject& grid = UiFactory::Node(canvas, "Games");
    UiFactory::Stretch(grid, Margin, 330, Margin, 250);
    for (int i = 0; i < 4; ++i) {
        AddCard(grid, Cards[i], i, controller);
    }

    engine::GameObject& bar = UiFactory::Node(canvas, "BottomBar");
    UiFactory::Place(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, Margin}, {-2 * Margin, 150});
    engine::Button& themes =
        UiFactory::MakeButton(bar, "ThemesButton", "Themes", UiFactory::ButtonStyle::Primary);
    auto& themesRect = UiFactory::Stretch(themes.GetGameObject(), 0, 0, 0, 0);
    themesRect.SetAnchors({0, 0}, {0.5f, 1});
    themesRect.SetOffsetMax({-Gap / 2, 0});
    themes.onClick.Add(
        [controller] { LoadThrough(controller, static_cast<int>(ScenesEnum::Themes)); });

    engine::Button& settings =
        UiFactory::MakeButton(bar, "SettingsButton", "Settings", UiFactory::ButtonStyle::Secondary);
    auto& settingsRect = UiFactory::Stretch(settings.GetGameObject(), 0, 0, 0, 0);
    settingsRect.SetAnchors({0.5f, 0}, {1, 1});
    settingsRect.SetOffsetMin({Gap / 2, 0});

    std::vector<Larkspur::PopupInfo> popups = {AddQuitPopup(canvas), AddSettingsPopup(canvas)};
    ShellParts::AddCoinFlightLayer(canvas, counter);
    ShellParts::AddWallet(scene);
    auto& manager = ShellParts::AddPopupManager(scene, std::move(popups));
    settings.onClick.Add([handle = engine::Handle<Larkspur::PopupManager>(&manager)] {
        if (handle) {
            handle->Show("settings");
        }
    });
}
