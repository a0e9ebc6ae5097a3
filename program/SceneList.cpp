#include "program/SceneList.h"

#include "app/ConsentScene.h"
#include "app/GameSceneShell.h"
#include "app/MenuScene.h"
#include "app/ScenesEnum.h"
#include "app/ShellParts.h"
#include "app/loading.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "games/quillgrove/LetterMazeScene.h"
#include "services/AnalyticsManager.h"
#include "services/AndroidNotificationSender.h"
#include "services/AppodealController.h"
#include "services/MobileAdsManager.h"
#include "services/PlatformServiceController.h"
#include "services/RateController.h"
#include "services/ServerSettingsController.h"
#include "services/SettingsPopup.h"

#include <functional>
#include <memory>

namespace glyphgarden {

namespace {

int Number(ScenesEnum scene) {
    return static_cast<int>(scene);
}

// The analytics feed, the leaderboard service, the remote settings, the ads, the rating prompt
// and the reminders ride along with every scene, after the shell's own services; later copies
// remove themselves.
std::function<void(engine::Scene&)> WithServices(std::function<void(engine::Scene&)> build) {
    return [build = std::move(build)](engine::Scene& scene) {
        build(scene);
        AnalyticsManager::AddTo(scene);
        PlatformServiceController::AddTo(scene);
        ServerSettingsController::AddTo(scene);
        // After the remote settings, whose game settings they follow.
        Larkspur::MobileAdsManager::AddTo(scene);
        AppodealController::AddTo(scene);
        RateController::AddTo(scene);
        AndroidNotificationSender::AddTo(scene);
    };
}

} // namespace

void SceneList::RegisterAll(engine::SceneManager& scenes) {
    // One context for the run: the debug switch's state is shared by every scene.
    auto context = std::make_shared<ShellParts::Context>();
    const auto game = [context](const char* title) {
        return [context, title](engine::Scene& scene) {
            GameSceneShell::Build(scene, *context, title);
        };
    };
    scenes.Register(Number(ScenesEnum::Menu), "AppodealDemo",
                    WithServices([context](engine::Scene& scene) {
                        MenuScene::Build(scene, *context, &Larkspur::Tilestack::SettingsPopup::Add);
                    }));
    scenes.Register(Number(ScenesEnum::Game1), "TileStack", WithServices(game("Tile Stack")));
    scenes.Register(Number(ScenesEnum::Game2), "Rimlink", WithServices(game("Rim Link")));
    scenes.Register(Number(ScenesEnum::Game3), "LetterMaze",
                    WithServices([context](engine::Scene& scene) {
                        Larkspur::Quillgrove::LetterMazeScene::Build(scene, *context);
                    }));
    scenes.Register(Number(ScenesEnum::Game4), "PhotoClue", WithServices(game("Photo Clue")));
    scenes.Register(Number(ScenesEnum::Themes), "Themes", WithServices(game("Themes")));
    scenes.Register(StartupScene, StartupSceneName, WithServices([context](engine::Scene& scene) {
                        // Every scene carries the services, so any one of them can be loaded first.
                        ShellParts::AddServices(scene, *context);
                        // A remote coin command may be read while start-up or consent is shown.
                        ShellParts::AddWallet(scene);
                        scene.CreateObject("Loading").AddComponent<loading>();
                    }));
    scenes.Register(ConsentScene, "GDPR", WithServices([context](engine::Scene& scene) {
                        ::ConsentScene::Build(scene, *context);
                        ShellParts::AddWallet(scene);
                    }));
}

} // namespace glyphgarden
