/*
 * Runs the file system wrapper against a real temporary folder, with no faults simulated. One test
 * covers whole-file reading, listing and removal; the other follows the steps of a careful write,
 * from opening through syncing to renaming. Failures are expected as a false, empty or -1 result,
 * with the errno value in an optional error object.
 */
#include "engine/platform/PosixFileSystem.h"

#include "support/TempFolder.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(PosixFileSystem, ReadsListsAndRemoves) {
    testing_support::TempFolder folder;
    engine::PosixFileSystem fs;
    std::ofstream(folder.Path() / "b.txt") << "bee";
    // The explicit length keeps the zero byte; a plain literal would end after "a".
    std::ofstream(folder.Path() / "a.txt") << std::string("a\0b", 3);
    std::filesystem::create_directory(folder.Path() / "sub");

    EXPECT_EQ(fs.ReadAll(folder.Path() / "a.txt"), std::string("a\0b", 3));
    // Names come back sorted, though b.txt was made first, and the folder "sub" is left out.
    EXPECT_EQ(fs.List(folder.Path()), (std::vector<std::string>{"a.txt", "b.txt"}));

    engine::FileError error;
    EXPECT_FALSE(fs.ReadAll(folder.Path() / "none", &error));
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_NE(error.what.find("none"), std::string::npos) << error.what;
    EXPECT_FALSE(fs.ReadAll(folder.Path() / "sub"));

    EXPECT_TRUE(fs.Remove(folder.Path() / "b.txt"));
    EXPECT_FALSE(fs.Exists(folder.Path() / "b.txt"));
    EXPECT_TRUE(fs.Remove(folder.Path() / "b.txt")) << "missing is not an error";
    EXPECT_TRUE(fs.List(folder.Path() / "none").empty());
}

TEST(PosixFileSystem, WriteStepsAndLinks) {
    testing_support::TempFolder folder;
    engine::PosixFileSystem fs;
    const auto file = folder.Path() / "f";
    const auto fd = fs.OpenForWrite(file);
    ASSERT_TRUE(fd);
    EXPECT_EQ(fs.Write(*fd, "hello", 5), 5);
    EXPECT_TRUE(fs.Sync(*fd));
    EXPECT_TRUE(fs.Close(*fd));
    // The name h exists only because Link made g and Rename moved it, so reading h below proves
    // both steps.
    EXPECT_TRUE(fs.Link(file, folder.Path() / "g"));
    EXPECT_TRUE(fs.Rename(folder.Path() / "g", folder.Path() / "h"));
    EXPECT_TRUE(fs.SyncDirectory(folder.Path()));
    EXPECT_EQ(fs.ReadAll(folder.Path() / "h"), "hello");

    engine::FileError error;
    // Unlike a rename, a link must not replace an existing name.
    EXPECT_FALSE(fs.Link(file, folder.Path() / "h", &error));
    EXPECT_EQ(error.code, EEXIST);
    EXPECT_EQ(fs.Write(-1, "x", 1, &error), -1);
    EXPECT_EQ(error.code, EBADF);
    EXPECT_FALSE(fs.OpenForWrite(folder.Path() / "no" / "f", &error));
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_FALSE(fs.SyncDirectory(folder.Path() / "no", &error));
}

} // namespace
