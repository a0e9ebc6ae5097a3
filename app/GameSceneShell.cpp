/*
 * Assembles the common frame of a scene in a fixed order: services and controller, canvas and
 * header, wallet, the caller's own content, then the coin layer, popup manager and curtain. The
 * filler gets the canvas and content nodes and may append to the popup list before the manager
 * takes it.
 */
#include "app/GameSceneShell.h"

#include "app/CoinAnimationManager.h"
#include "app/ScreenBackButton.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Larkspur::UiFactory;

GameSceneShell::Parts GameSceneShell::Build(engine::Scene& scene,
                                            const ShellParts::Context& context,
                                            const std::string& title, const Filler& fill) {
    ShellParts::AddServices(scene, context);
    ShellParts::AddScenesController(scene, context);

    engine::GameObject& canvas = UiFactory::RootCanvas(scene, scene.Name());
    engine::GameObject& content = UiFactory::Node(canvas, "Content");
    // The heading below covers 170 to 280 units from the top, so this inset of 300 leaves 20
    // clear.
    UiFactory::Stretch(content, 0, 300, 0, 0);

    engine::Button& back = UiFactory::MakeButton(
        canvas, "BackButton", "Back", UiFactory::ButtonStyle::Primary, UiFactory::SmallSize);
    UiFactory::Place(back.GetGameObject(), {0, 1}, {0, 1}, {0, 1}, {40, -40}, {240, 104});
    UiFactory::AddButtonIcon(back, "arrow-left");
    auto& backKey = back.GetGameObject().AddComponent<Larkspur::ScreenBackButton>();
    back.onClick.Add([handle = engine::Handle<Larkspur::ScreenBackButton>(&backKey)] {
        if (handle) {
            handle->OnBackButtonClicked();
        }
    });

    engine::Text& heading = UiFactory::Label(canvas, "SceneTitle", title, UiFactory::HeadingSize,
                                             UiFactory::Cream, true);
    UiFactory::Place(heading.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -170}, {-80, 110});
    auto& counter = ShellParts::AddCoinCounter(canvas);

    ShellParts::AddWallet(scene);

    Parts parts{&canvas, &content};
    std::vector<Larkspur::PopupInfo> popups = {ShellParts::AddNotEnoughCoinsPopup(canvas)};
    // Calling an empty std::function would throw, so a scene without a filler skips this step.
    if (fill) {
        fill(parts, popups);
    }
    ShellParts::AddCoinFlightLayer(canvas, counter);
    // The list is moved away here, so a popup has to be appended inside fill to reach the manager.
    ShellParts::AddPopupManager(scene, std::move(popups));
    UiFactory::AddCurtain(canvas);
    return parts;
}
