/*
 * Checks a typed key-value store that keeps its values in memory and writes them to a JSON file on
 * Save. Each test opens stores on one path through a file system that can be told to fail, and
 * opening another store there stands for a restart. A dirty flag decides whether Save writes at
 * all, and it stays set when writing fails. The engine's recent log entries show whether trouble
 * was reported, so tests clear them just before the step they watch.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/PosixFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace {

using testing_support::FaultStep;
using testing_support::FaultTiming;

// Counts every level other than Info, from whatever has been logged since the last ClearRecent.
bool Warned() {
    for (const auto& entry : engine::Log::Recent()) {
        if (entry.level != engine::LogLevel::Info) {
            return true;
        }
    }
    return false;
}

class PreferencesTest : public ::testing::Test {
protected:
    // Each call loads from disk again, so it sees only what was saved and not the unsaved changes
    // of another store.
    engine::Preferences Open() { return engine::Preferences(fs, file); }

    testing_support::TempFolder folder;
    // The initializer uses `folder`, which therefore has to be declared first.
    std::filesystem::path file = folder.Path() / "preferences.json";
    testing_support::FaultyFileSystem fs;
};

TEST_F(PreferencesTest, AKeyHasOneTypeAndOtherTypesReadAsTheDefault) {
    auto prefs = Open();
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);
    EXPECT_EQ(prefs.GetString("missing", "none"), "none");
    prefs.SetInt("coins", 250);
    prefs.SetFloat("volume", 0.5f);
    prefs.SetString("guid", "abc");
    EXPECT_EQ(prefs.GetInt("coins"), 250);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
    EXPECT_EQ(prefs.GetString("guid"), "abc");
    // No conversion between types: "coins" holds the int 250, yet reading it as a float gives the
    // default.
    EXPECT_EQ(prefs.GetFloat("coins", -1), -1);
    EXPECT_EQ(prefs.GetString("volume", "d"), "d");
    EXPECT_EQ(prefs.GetInt("guid", -1), -1);

    prefs.SetString("coins", "many"); // a new type replaces the old value
    EXPECT_EQ(prefs.GetInt("coins", -1), -1);
    EXPECT_EQ(prefs.GetString("coins"), "many");
}

TEST_F(PreferencesTest, HasDeleteAndDeleteAll) {
    auto prefs = Open();
    prefs.SetInt("a", 1);
    // An empty string is still a stored value, so the key exists.
    prefs.SetString("b", "");
    EXPECT_TRUE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("a", 9), 9);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
}

TEST_F(PreferencesTest, ValuesSurviveASaveAndAReload) {
    // Texts that break careless escaping. The backslash followed by u0041 must come back as those
    // six characters and not as "A". The length 10 keeps the zero byte: 3 + 1 + 6. The last entry
    // resembles the file's own layout and must stay a plain string.
    const std::string odd[] = {
        "",
        "quote \" and backslash \\ and \\u0041",
        "line one\nline two\ttab\r\n",
        "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\xB8",
        std::string("nul\0inside", 10),
        "{\"ints\":{\"x\":1}}",
    };
    {
        auto prefs = Open();
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        // The comparison after reloading is exact, so the text form needs enough digits to restore
        // the same float, down to the smallest subnormal.
        prefs.SetFloat("third", 1.0f / 3.0f);
        prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs.SetFloat("negative", -1234.5f);
        for (std::size_t i = 0; i < std::size(odd); ++i) {
            prefs.SetString("s" + std::to_string(i), odd[i]);
        }
        prefs.SetString("key \"with\" \\ odd\ncharacters", "v");
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.Dirty());
    }
    const auto prefs = Open();
    EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
    EXPECT_EQ(prefs.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(prefs.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs.GetFloat("negative"), -1234.5f);
    for (std::size_t i = 0; i < std::size(odd); ++i) {
        EXPECT_EQ(prefs.GetString("s" + std::to_string(i)), odd[i]) << i;
    }
    EXPECT_EQ(prefs.GetString("key \"with\" \\ odd\ncharacters"), "v");
    // Loading is not a change, so a freshly opened store has nothing to save.
    EXPECT_FALSE(prefs.Dirty());
}

TEST_F(PreferencesTest, TheFileIsJsonGroupedByType) {
    auto prefs = Open();
    prefs.SetInt("result_gdpr", 1);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetString("guid", "g");
    ASSERT_TRUE(prefs.Save());
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto root = engine::JSONNode::Parse(text);
    ASSERT_TRUE(root) << text;
    EXPECT_EQ((*root)["ints"]["result_gdpr"].AsInt(), 1);
    // 0.1f widened to double is about 0.10000000149, which differs from 0.1. Equality holds only
    // if the file contains the shortest text that restores the float.
    EXPECT_EQ((*root)["floats"]["volume"].AsDouble(), 0.1); // stored in its short form
    EXPECT_EQ((*root)["strings"]["guid"].AsString(), "g");
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenSomethingChanged) {
    auto prefs = Open();
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(fs.Calls(FaultStep::Open), 0) << "nothing to save";
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    // Taken as a baseline, so the test doesn't depend on how many files one save opens.
    const int opens = fs.Calls(FaultStep::Open);
    prefs.SetInt("a", 1);    // same value
    prefs.DeleteKey("none"); // nothing to delete
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(fs.Calls(FaultStep::Open), opens);
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheChangesForTheNextSave) {
    auto prefs = Open();
    prefs.SetInt("level", 3);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("level", 4);
    // Counting from the calls made so far, this hits the first sync of the next save and reports a
    // full disk. The save after that runs normally.
    fs.Arm({FaultStep::Sync, fs.Calls(FaultStep::Sync) + 1, FaultTiming::Before, ENOSPC});
    engine::Log::ClearRecent();
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(Warned());
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(Open().GetInt("level"), 3) << "the last good file is untouched";
    // No setter is called in between: the flag left set by the failure is what makes this save
    // write.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Open().GetInt("level"), 4);
}

TEST_F(PreferencesTest, NonFiniteFloatsAreRefusedSoTheFileStaysValid) {
    auto prefs = Open();
    prefs.SetFloat("volume", 0.25f);
    // JSON has no form for NaN or infinity. A refused value leaves an existing key as it was and
    // doesn't create a new one.
    prefs.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("gain", std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_FALSE(prefs.HasKey("gain"));
}

TEST_F(PreferencesTest, ADamagedFileFallsBackToTheBackupOrStartsEmpty) {
    {
        auto prefs = Open();
        // Two saves are needed: the second puts 20 in the main file and leaves the first one's 10
        // in the backup.
        prefs.SetInt("coins", 10);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("coins", 20);
        ASSERT_TRUE(prefs.Save());
    }
    std::ofstream(file, std::ios::trunc) << "{\"ints\":{\"coins\":2"; // torn
    engine::Log::ClearRecent();
    // 10 proves that the backup was read; 20 is lost with the torn file, and the cut-off 2 must
    // not be taken as a value.
    EXPECT_EQ(Open().GetInt("coins"), 10);
    EXPECT_TRUE(Warned());

    // Valid JSON, but an array where an object is expected, so the backup is unusable too and the
    // store starts empty.
    std::ofstream(folder.Path() / "preferences.json.bak", std::ios::trunc) << "[1,2]";
    engine::Log::ClearRecent();
    const auto prefs = Open();
    EXPECT_FALSE(prefs.HasKey("coins"));
    // Falling back to empty doesn't count as a change, so a Save right after it would have nothing
    // to write.
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_TRUE(Warned());
}

TEST_F(PreferencesTest, MissingFileStartsEmptyWithoutWarnings) {
    // A first start without a file is normal; entries from earlier tests must not be mistaken for
    // a warning about it.
    engine::Log::ClearRecent();
    const auto prefs = Open();
    EXPECT_FALSE(prefs.HasKey("anything"));
    EXPECT_FALSE(Warned());
}

} // namespace
