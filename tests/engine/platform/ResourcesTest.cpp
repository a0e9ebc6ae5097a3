/*
 * Builds a small content tree in a temporary folder and checks how Resources finds texts and JSON
 * settings in it by name. Lookups go through the real file system, and failures are observed in
 * two places: the empty result and the warning left in the recent log. Tests that look for a
 * warning clear that log first, since earlier entries would count as well.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"
#include "engine/platform/PosixFileSystem.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Put("Levels/Maze/level1.txt", "maze one");
        Put("Levels/Maze/level2.json", "{\"n\":2}");
        Put("Levels/Maze/level2.csv", "a,b"); // .json is looked for first
        Put("Levels/Maze/words", "plain");
        Put("Levels/Maze/words.txt", "shadowed by the bare name");
        Put("Levels/Maze/.hidden.txt", "x");
        Put("Levels/Maze/picture.png", "not text");
        // A lookup tries the bare name first and here meets a directory, which it must pass over
        // to reach level3.csv.
        std::filesystem::create_directories(content / "Levels/Maze/level3");
        Put("Levels/Maze/level3.csv", "folder of the same name skipped");
        Put("settings/game.json", "{\"speed\":2.5,\"name\":\"maze\"}");
        Put("settings/broken.json", "{\"speed\":");
        // Lands beside the content folder but still inside the temporary one. The target of the
        // escaping paths really exists, so a failed load shows refusal and not mere absence.
        Put("../outside.txt", "secret");
    }
    // Creates the parent folders first, because opening a stream for writing does not make them.
    void Put(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((content / relative).parent_path());
        std::ofstream(content / relative) << text;
    }
    bool Warned() {
        const auto recent = engine::Log::Recent();
        return std::any_of(recent.begin(), recent.end(), [](const engine::LogEntry& e) {
            return e.level == engine::LogLevel::Warning;
        });
    }

    testing_support::TempFolder folder;
    std::filesystem::path content = folder.Path() / "content";
    engine::PosixFileSystem fs;
    engine::Resources resources{fs, content};
};

TEST_F(ResourcesTest, LoadTextTriesTheExtensionsInOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"Levels/Maze/level1", "maze one"},
        {"Levels/Maze/level2", "{\"n\":2}"},
        {"Levels/Maze/words", "plain"},
        {"Levels/Maze/level3", "folder of the same name skipped"},
        {"Levels/Maze/level1.txt", "maze one"},
        {"./Levels/Maze/level1", "maze one"},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_EQ(resources.LoadText(name), text) << name;
    }
}

TEST_F(ResourcesTest, MissingAndEscapingPathsAreRefusedWithAWarning) {
    // An absolute path without its extension: if it were accepted, trying the extensions would
    // find outside.txt.
    const std::string outside = (folder.Path() / "outside").string();
    for (const char* name :
         {"Levels/Maze/level9", "", "../outside", "Levels/../../outside", outside.c_str()}) {
        engine::Log::ClearRecent();
        EXPECT_FALSE(resources.LoadText(name)) << name;
        EXPECT_TRUE(Warned()) << name;
    }
    EXPECT_TRUE(resources.ListTexts("..").empty());
    EXPECT_FALSE(resources.LoadSettings("../outside"));
}

TEST_F(ResourcesTest, ListTextsGivesSortedNamesWithoutExtensions) {
    // level2 and words each have two files but are listed once. The hidden file and the picture
    // are left out, and level3 comes from its .csv.
    EXPECT_EQ(resources.ListTexts("Levels/Maze"),
              (std::vector<std::string>{"level1", "level2", "level3", "words"}));
    EXPECT_TRUE(resources.ListTexts("Levels/None").empty());
}

TEST_F(ResourcesTest, LoadSettingsParsesJsonAndReportsBadFiles) {
    const auto settings = resources.LoadSettings("game");
    ASSERT_TRUE(settings);
    // 2.5 has an exact float representation, so plain equality is enough.
    EXPECT_EQ((*settings)["speed"].AsFloat(), 2.5f);
    EXPECT_EQ((*settings)["name"].AsString(), "maze");
    // One file holds JSON that breaks off and the other does not exist; both give no settings and
    // leave a warning.
    for (const char* name : {"broken", "absent"}) {
        engine::Log::ClearRecent();
        EXPECT_FALSE(resources.LoadSettings(name)) << name;
        EXPECT_TRUE(Warned()) << name;
    }
}

} // namespace
