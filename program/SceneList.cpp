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
#include "services/AnalyticsManager.h"
#include "services/PlatformServiceController.h"

#include <functional>
#include <memory>

namespace glyphgarden {

namespace {

int Number(ScenesEnum scene) {
    return static_cast<int>(scene);
}

// The analytics feed and the leaderboard service ride along with every scene, after the shell's
// own services; later copies remove themselves.
std::function<void(engine::Scene&)> WithServices(std::function<void(engine::Scene&)> build) {
    return [build = std::move(build)](engine::Scene& scene) {
        build(scene);
        AnalyticsManager::AddTo(scene);
        PlatformServiceController::AddTo(scene);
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
    scenes.Register(
        Number(ScenesEnum::Menu), "AppodealDemo",
        WithServices([context](engine::Scene& scene) { MenuScene::Build(scene, *context); }));
    scenes.Register(Number(ScenesEnum::Game1), "TileStack", WithServices(game("Tile Stack")));
    scenes.Register(Number(ScenesEnum::Game2), "Rimlink", WithServices(game("Rim Link")));
    scenes.Register(Number(ScenesEnum::Game3), "LetterMaze", WithServices(game("Letter Maze")));
    scenes.Register(Number(ScenesEnum::Game4), "PhotoClue", WithServices(game("Photo Clue")));
    scenes.Register(Number(ScenesEnum::Themes), "Themes", WithServices(game("Themes")));
    scenes.Register(StartupScene, StartupSceneName, WithServices([context](engine::Scene& scene) {
                        // Every scene carries the services, so any one of them can be loaded first.
                        ShellParts::AddServices(scene, *context);
                        scene.CreateObject("Loading").AddComponent<loading>();
                    }));
    scenes.Register(ConsentScene, "GDPR", WithServices([context](engine::Scene& scene) {
                        ::ConsentScene::Build(scene, *context);
                    }));
}

} // namespace glyphgarden
