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

#include <memory>

namespace glyphgarden {

namespace {

int Number(ScenesEnum scene) {
    return static_cast<int>(scene);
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
                    [context](engine::Scene& scene) { MenuScene::Build(scene, *context); });
    scenes.Register(Number(ScenesEnum::Game1), "TileStack", game("Tile Stack"));
    scenes.Register(Number(ScenesEnum::Game2), "Rimlink", game("Rim Link"));
    scenes.Register(Number(ScenesEnum::Game3), "LetterMaze", game("Letter Maze"));
    scenes.Register(Number(ScenesEnum::Game4), "PhotoClue", game("Photo Clue"));
    scenes.Register(Number(ScenesEnum::Themes), "Themes", game("Themes"));
    scenes.Register(StartupScene, StartupSceneName, [context](engine::Scene& scene) {
        // Every scene carries the services, so any one of them can be loaded first.
        ShellParts::AddServices(scene, *context);
        scene.CreateObject("Loading").AddComponent<loading>();
    });
    scenes.Register(ConsentScene, "GDPR",
                    [context](engine::Scene& scene) { ::ConsentScene::Build(scene, *context); });
}

} // namespace glyphgarden
