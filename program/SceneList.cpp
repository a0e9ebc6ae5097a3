#include "program/SceneList.h"

#include "app/SaveManager.h"
#include "app/ScenesEnum.h"
#include "app/loading.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace glyphgarden {

namespace {

// Every scene carries the long-lived services, so any scene can be the first one loaded (tests and
// the automation driver load scenes directly); later copies remove themselves.
void AddServiceObjects(engine::Scene& scene) {
    scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>();
}

// Scenes whose content the game and shell code fill in; until then each holds its services and a
// root named after the scene.
void AddPlaceholder(engine::Scene& scene) {
    AddServiceObjects(scene);
    scene.CreateObject(scene.Name());
}

int Number(ScenesEnum scene) { return static_cast<int>(scene); }

} // namespace

void SceneList::RegisterAll(engine::SceneManager& scenes) {
    scenes.Register(Number(ScenesEnum::Menu), "AppodealDemo", AddPlaceholder);
    scenes.Register(Number(ScenesEnum::Game1), "TileStack", AddPlaceholder);
    scenes.Register(Number(ScenesEnum::Game2), "Rimlink", AddPlaceholder);
    scenes.Register(Number(ScenesEnum::Game3), "LetterMaze", AddPlaceholder);
    scenes.Register(Number(ScenesEnum::Game4), "PhotoClue", AddPlaceholder);
    scenes.Register(Number(ScenesEnum::Themes), "Themes", AddPlaceholder);
    scenes.Register(StartupScene, StartupSceneName, [](engine::Scene& scene) {
        AddServiceObjects(scene);
        scene.CreateObject("Loading").AddComponent<loading>();
    });
    scenes.Register(ConsentScene, "GDPR", AddPlaceholder);
}

} // namespace glyphgarden
