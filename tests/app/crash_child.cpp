// Saves in a loop through the real app until it is killed. After each completed save it prints
// "ack N" so the parent knows which version is acknowledged.
#include "app/SaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "program/GlyphGardenApp.h"
#include "support/SaveProbe.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gg_crash_child DATA_DIR RECORDS\n";
        return 2;
    }
    glyphgarden::AppOptions options;
    options.dataDir = argv[1];
    options.seed = 1;
    options.headless = true;
    glyphgarden::GlyphGardenApp app(options);
    std::string error;
    if (!app.Boot(&error)) {
        std::cerr << error << '\n';
        return 1;
    }
    app.Command(R"({"cmd":"load","scene":0})");
    auto* store = Larkspur::SaveManager::Instance();
    engine::Scene* scene = app.GetEngine().Scenes().ActiveScene();
    if (store == nullptr || scene == nullptr) {
        return 1;
    }
    auto& probe = scene->CreateObject("Probe").AddComponent<testing_support::SaveProbe>(
        "crash_probe", std::stoi(argv[2]));
    store->Register(&probe);
    for (int version = 1;; ++version) {
        probe.version = version;
        // The pause path writes every save file and then the preferences, as a phone would.
        app.Command(R"({"cmd":"pause","paused":true})");
        app.Command(R"({"cmd":"pause","paused":false})");
        if (!store->LastSaveSucceeded()) {
            return 1;
        }
        std::printf("ack %d\n", version);
        std::fflush(stdout);
    }
}
