#pragma once

#include "engine/json/JSONNode.h"
#include "program/GlyphGardenApp.h"
#include "support/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support {

// One protocol line to the app, its reply parsed; a reply that is not ok fails the test.
inline engine::JSONNode Reply(glyphgarden::GlyphGardenApp& app, const std::string& line) {
    const std::string text = app.Command(line);
    auto node = engine::JSONNode::Parse(text);
    EXPECT_TRUE(node && (*node)["ok"].AsBool()) << line << " -> " << text;
    return node.value_or(engine::JSONNode());
}

// The real app booted in-process and headless over a temporary data folder, with a fixed seed
// and wall clock, and relaunched over the same folder as a player would. Tests change `options`
// before Launch.
class TestApp : public ::testing::Test {
protected:
    TestApp() {
        options.headless = true;
        options.dataDir = folder.Path();
        options.seed = 5;
        options.clock = std::chrono::sys_days{std::chrono::year{2026} / 12 / 23};
    }

    // Ends the running app (its quit path saves) and boots a new one, a few frames in.
    void Launch() {
        app.reset();
        app = std::make_unique<glyphgarden::GlyphGardenApp>(options);
        std::string error;
        ASSERT_TRUE(app->Boot(&error)) << error;
        Command(R"({"cmd":"step","frames":3})");
    }

    engine::JSONNode Command(const std::string& line) { return Reply(*app, line); }
    engine::JSONNode State() { return Command(R"({"cmd":"state"})"); }

    TempFolder folder;
    glyphgarden::AppOptions options;
    std::unique_ptr<glyphgarden::GlyphGardenApp> app;
};

} // namespace testing_support
