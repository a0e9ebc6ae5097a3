/*
 * Checks how the data and cache folders are chosen: explicit folders first, then the XDG
 * variables, then defaults below HOME. Resolve also creates the folders, so failure to create one
 * is tested too. Since the choice depends on process-wide environment variables, a guard object
 * records each change and undoes it when the test ends.
 */
#include "engine/platform/Paths.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable, which differs from setting it to an empty string.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied at once, because the pointer from getenv may not survive the
        // setenv below.
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Newest first, because one name can be saved several times. After setting a variable to A
        // and then B, the list holds the original and A; undoing B first and A second ends at the
        // original.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

class PathsTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    // Declared after the folder and so destroyed before it: the variables stop pointing into the
    // folder before it goes away.
    ScopedEnv env;
};

TEST_F(PathsTest, ExplicitFoldersWinAndAreCreated) {
    env.Set("XDG_DATA_HOME", (folder.Path() / "xdg-data").c_str());
    const auto paths =
        engine::Paths::Resolve({folder.Path() / "d" / "deep", folder.Path() / "c", "glyphgarden"});
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->DataDir(), folder.Path() / "d" / "deep");
    EXPECT_EQ(paths->CacheDir(), folder.Path() / "c");
    EXPECT_TRUE(std::filesystem::is_directory(paths->DataDir()));
    EXPECT_TRUE(std::filesystem::is_directory(paths->CacheDir()));
    // An unused candidate must not be created as a side effect.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "xdg-data"));
}

TEST_F(PathsTest, XdgVariablesAndHomeDefaults) {
    struct Case {
        const char* name;
        const char* xdgData; // relative to the temporary folder; nullptr unsets
        const char* xdgCache;
        const char* expectedData;
        const char* expectedCache;
    };
    // An empty variable counts as unset, so the last two cases expect the same folders.
    const Case cases[] = {
        {"xdg set", "xd", "xc", "xd/gg", "xc/gg"},
        {"xdg unset", nullptr, nullptr, "home/.local/share/gg", "home/.cache/gg"},
        {"xdg empty", "", "", "home/.local/share/gg", "home/.cache/gg"},
    };
    env.Set("HOME", (folder.Path() / "home").c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Null and empty both come out as an empty string, so the calls below look at the case
        // again to tell unsetting from setting to empty.
        const auto absolute = [&](const char* v) -> std::string {
            return v == nullptr || *v == '\0' ? std::string(v ? v : "")
                                              : (folder.Path() / v).string();
        };
        const std::string data = absolute(c.xdgData), cache = absolute(c.xdgCache);
        env.Set("XDG_DATA_HOME", c.xdgData ? data.c_str() : nullptr);
        env.Set("XDG_CACHE_HOME", c.xdgCache ? cache.c_str() : nullptr);
        std::string error;
        const auto paths = engine::Paths::Resolve({std::nullopt, std::nullopt, "gg"}, &error);
        ASSERT_TRUE(paths) << error;
        EXPECT_EQ(paths->DataDir(), folder.Path() / c.expectedData);
        EXPECT_EQ(paths->CacheDir(), folder.Path() / c.expectedCache);
        EXPECT_TRUE(std::filesystem::is_directory(paths->DataDir()));
    }
}

TEST_F(PathsTest, AFolderThatCannotBeCreatedIsAnError) {
    std::ofstream(folder.Path() / "file") << "in the way";
    std::string error;
    // A regular file stands where a parent folder is needed, so creating the data folder must
    // fail, and the message has to name the path.
    EXPECT_FALSE(
        engine::Paths::Resolve({folder.Path() / "file" / "data", folder.Path() / "c"}, &error));
    EXPECT_NE(error.find((folder.Path() / "file" / "data").string()), std::string::npos) << error;
    // Without this, text left from the first failure could satisfy the next check.
    error.clear();
    // Here the data folder can be created, so the error can only come from the cache path, which
    // is taken by a regular file.
    EXPECT_FALSE(engine::Paths::Resolve({folder.Path() / "d", folder.Path() / "file"}, &error));
    EXPECT_NE(error.find("cache"), std::string::npos) << error;
}

} // namespace
