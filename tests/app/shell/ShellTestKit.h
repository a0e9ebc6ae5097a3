#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "support/EngineHarness.h"

#include <algorithm>
#include <string>
#include <vector>

namespace shell_testing {

// Frames with a keyboard the components find in the engine's services, as a host provides one.
class KeyFrames {
public:
    explicit KeyFrames(testing_support::EngineHarness& harness) : harness(harness) {
        harness.Engine().Services().Provide<engine::Keyboard>(&keys);
    }
    ~KeyFrames() {
        if (harness.Engine().Services().Find<engine::Keyboard>() == &keys) {
            harness.Engine().Services().Provide<engine::Keyboard>(nullptr);
        }
    }
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            keys.BeginFrame();
            harness.Tick();
        }
    }
    // Down on one frame, up on the next; one more frame lets a scene switch it asked for land.
    void Press(engine::KeyCode key) {
        keys.QueuePress(key);
        Frames(3);
    }

    engine::Keyboard keys;

private:
    testing_support::EngineHarness& harness;
};

// Every log line written while it lives, information included.
class LogLines {
public:
    LogLines() {
        engine::Log::SetSink(
            [this](const engine::LogEntry& entry) { lines.push_back(entry.text); });
    }
    ~LogLines() { engine::Log::SetSink({}); }
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<std::string> lines;
};

} // namespace shell_testing
