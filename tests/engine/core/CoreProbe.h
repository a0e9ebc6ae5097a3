#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace core_test {

// Lines like "A.Awake", in call order.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // The lines that start with `prefix` ("A." for one probe's calls).
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
};

// Records every lifecycle call as "<label>.<Call>" and runs an optional hook for it.
class Probe : public engine::Component {
public:
    Probe(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}

    std::map<std::string, std::function<void(Probe&)>> on; // hooks, by call name
    int updates = 0;
    int fixedUpdates = 0;
    int value = 0;

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        ++updates;
        Record("Update");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        Record("FixedUpdate");
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnApplicationPause(bool paused) override {
        Record(paused ? "Pause(true)" : "Pause(false)");
    }
    void OnApplicationQuit() override { Record("Quit"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const std::string& call) {
        journal.Add(label + "." + call);
        if (auto hook = on.find(call); hook != on.end() && hook->second) {
            hook->second(*this);
        }
    }

    Journal& journal;
    std::string label;
};

// An engine whose scenes run the builders in `builders`. The journal is declared first so it
// outlives the engine's shutdown calls.
class EngineFixture {
public:
    Journal journal;
    engine::Engine engine;
    std::map<int, std::function<void(engine::Scene&)>> builders;

    void RegisterScenes(std::initializer_list<std::pair<int, const char*>> scenes) {
        for (const auto& [number, name] : scenes) {
            engine.Scenes().Register(number, name, [this, number = number](engine::Scene& scene) {
                if (auto builder = builders.find(number);
                    builder != builders.end() && builder->second) {
                    builder->second(scene);
                }
            });
        }
    }
    engine::Scene& Active() { return *engine.Scenes().ActiveScene(); }
    void Tick(int frames = 1, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(seconds);
        }
    }
};

} // namespace core_test
