/*
 * Checks that replacing a file through a backup and a rename survives a failure at any step. A
 * clean run first counts how often each file system call is made, then the write is repeated with
 * a fault at each counted call, and the disk is inspected after every run. The primary must hold
 * the complete old or new text, the backup must not be lost, and the next write must succeed. The
 * remaining tests cover the order of syncs and renames, fast writes, and reading with fallback to
 * the backup.
 */
#include "engine/platform/AtomicFile.h"

#include "engine/core/Log.h"
#include "engine/platform/PosixFileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using testing_support::Fault;
using testing_support::FaultStep;
using testing_support::FaultTiming;
using testing_support::FaultyFileSystem;

// Three different texts, so the content found on disk tells which version a file holds, and a torn
// write matches none of them.
const std::string OldBackup = "{\"version\":1}";
const std::string OldPrimary = "{\"version\":2}";
const std::string NewContent = "{\"version\":3,\"padding\":\"" + std::string(200, 'x') + "\"}";

// Reads through the standard library instead of the faulty file system, so that inspection neither
// triggers an armed fault nor adds to the call counts. A missing file gives no value, which is
// distinct from an empty one.
std::optional<std::string> Contents(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Put(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    // A separate, fault-free file system lists the folder, for the same reason.
    return engine::PosixFileSystem().List(dir);
}

// Searches all recent entries, so callers clear the log just before the action they examine.
bool LoggedAbout(engine::LogLevel level, const std::string& needle) {
    for (const auto& entry : engine::Log::Recent()) {
        if (entry.level == level && entry.text.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What is on disk before the faulty write, and how hard links behave there.
enum class Start { NoFile, OldFile, LinksRefused, LinkMadeButFails };

const char* StartName(Start start) {
    switch (start) {
    case Start::NoFile:
        return "no file";
    case Start::OldFile:
        return "old file";
    case Start::LinksRefused:
        return "old file, links refused";
    case Start::LinkMadeButFails:
        return "old file, link made but reported failed";
    }
    return "?";
}

// When the fault strikes and the error code it reports. Before means that the call has no effect;
// After means that it takes effect but still reports failure.
struct Mode {
    FaultTiming timing;
    int code;
};

class FaultTable : public ::testing::Test {
protected:
    void Prepare(Start start) {
        // The whole folder is rebuilt so that leftovers of one case cannot leak into the next. The
        // faulty file system is reset before the start's own link fault is armed, so that this
        // fault is in place when the write begins.
        std::filesystem::remove_all(folder.Path() / "data");
        std::filesystem::create_directory(dir);
        if (start != Start::NoFile) {
            Put(file, OldPrimary);
            Put(dir / "save.json.bak", OldBackup);
        }
        fs.Reset();
        if (start == Start::LinksRefused) {
            fs.Arm({FaultStep::Link, 1, FaultTiming::Before, EPERM});
        } else if (start == Start::LinkMadeButFails) {
            fs.Arm({FaultStep::Link, 1, FaultTiming::After, EIO});
        }
    }

    // The calls a clean write makes, per step, from this start.
    std::array<int, testing_support::FaultStepCount> CleanCalls(Start start) {
        // The start's link fault is active here too, and the write still has to succeed by making
        // the backup another way. The counts therefore include the calls of that detour, and each
        // of them later gets its own fault.
        Prepare(start);
        EXPECT_TRUE(engine::AtomicFile(fs).Write(file, NewContent));
        std::array<int, testing_support::FaultStepCount> counts{};
        for (std::size_t i = 0; i < counts.size(); ++i) {
            counts[i] = fs.Calls(static_cast<FaultStep>(i));
        }
        return counts;
    }

    // Runs one write with one fault on top of the given start, then checks the result, the log,
    // both files and the leftovers, and finally a second write without faults.
    void Check(Start start, const Fault& fault) {
        SCOPED_TRACE(std::string(StartName(start)) + ", " + FaultStepName(fault.step) + " call " +
                     std::to_string(fault.onCall) +
                     (fault.timing == FaultTiming::After ? ", after" : ", before") + ", code " +
                     std::to_string(fault.code) + (fault.failFollowingWrite ? ", then fail" : "") +
                     (fault.shortBytes == 0 ? ", no bytes" : ""));
        Prepare(start);
        // Armed after Prepare, because Prepare resets the file system. The handle lets the test
        // confirm below that the fault was reached; a case that missed it would pass without
        // testing anything.
        const auto armed = fs.Arm(fault);
        engine::Log::ClearRecent();
        const auto result = engine::AtomicFile(fs).Write(file, NewContent);

        ASSERT_TRUE(fs.HasFired(armed)) << "the fault was never reached";
        // A missing hard link is worked around and a short write is carried on (unless it wrote
        // nothing); all else fails.
        const bool carriedOn = fault.step == FaultStep::ShortWrite && !fault.failFollowingWrite &&
                               fault.shortBytes != 0;
        const bool stepFailed = fault.step != FaultStep::Link && !carriedOn;
        EXPECT_EQ(result.ok, !stepFailed);
        if (stepFailed) {
            EXPECT_EQ(result.error.code, fault.code);
            EXPECT_TRUE(LoggedAbout(engine::LogLevel::Error, file.string()));
        }

        const auto primary = Contents(file);
        const auto backup = Contents(dir / "save.json.bak");
        if (result.ok) {
            // Success requires the complete new text, even when a link fault or a short write
            // happened on the way.
            EXPECT_EQ(primary, NewContent);
        } else if (start == Start::NoFile) {
            EXPECT_TRUE(!primary || *primary == NewContent) << *primary;
        } else {
            ASSERT_TRUE(primary) << "the primary went missing";
            // Both versions are allowed because the fault can strike after the rename, for example
            // while the folder is synced. The write then reports failure although the new file is
            // in place.
            EXPECT_TRUE(*primary == OldPrimary || *primary == NewContent) << *primary;
        }
        if (start == Start::NoFile) {
            EXPECT_FALSE(backup);
        } else if (result.ok) {
            EXPECT_EQ(backup, OldPrimary);
        } else {
            ASSERT_TRUE(backup) << "the backup went missing";
            // The backup is replaced before the primary, so a failed write may leave either the
            // older backup or one that already holds the current primary.
            EXPECT_TRUE(*backup == OldBackup || *backup == OldPrimary) << *backup;
        }
        if (fault.step != FaultStep::Remove) { // a failed removal is the one leftover we allow
            for (const auto& name : FilesIn(dir)) {
                EXPECT_TRUE(name == "save.json" || name == "save.json.bak") << name << " left";
            }
        }

        // Whatever the fault left behind, the next write succeeds and backs up what was there.
        fs.Reset();
        // Taken after the faulty write, since that may have left either version; the second write
        // must back up exactly this one.
        const auto before = Contents(file);
        ASSERT_TRUE(engine::AtomicFile(fs).Write(file, "{\"version\":4}"));
        EXPECT_EQ(Contents(file), "{\"version\":4}");
        if (before) {
            EXPECT_EQ(Contents(dir / "save.json.bak"), before);
        }
        // The exact count also proves that a temporary file left by a failed removal is gone after
        // the next write.
        EXPECT_EQ(FilesIn(dir).size(), before ? 2u : 1u);
    }

    // Members are initialised in this order: dir needs folder and file needs dir, so they must not
    // be rearranged.
    testing_support::TempFolder folder;
    std::filesystem::path dir = folder.Path() / "data";
    std::filesystem::path file = dir / "save.json";
    FaultyFileSystem fs;
};

TEST_F(FaultTable, EveryFaultLeavesTheOldOrTheNewFileAndIsReported) {
    const Mode modes[] = {{FaultTiming::Before, EIO},
                          {FaultTiming::After, EIO},
                          {FaultTiming::Before, ENOSPC},
                          {FaultTiming::After, ENOSPC}};
    int cases = 0;
    for (const Start start :
         {Start::NoFile, Start::OldFile, Start::LinksRefused, Start::LinkMadeButFails}) {
        // The counts are taken per start, because a missing file or a failing link changes which
        // calls are made.
        const auto counts = CleanCalls(start);
        for (std::size_t s = 0; s < counts.size(); ++s) {
            const auto step = static_cast<FaultStep>(s);
            if (step == FaultStep::Link && start != Start::OldFile) {
                continue; // already failing in these starts
            }
            for (int call = 1; call <= counts[s]; ++call) {
                if (step == FaultStep::ShortWrite) {
                    // In order: a short write that is carried on, two where the following write
                    // fails with EIO or ENOSPC, and one that writes no bytes. The first should
                    // succeed and the other three should fail.
                    Check(start, {step, call, FaultTiming::Before, EIO, false});
                    Check(start, {step, call, FaultTiming::Before, EIO, true});
                    Check(start, {step, call, FaultTiming::Before, ENOSPC, true});
                    Check(start, {step, call, FaultTiming::Before, EIO, false, 0});
                    cases += 4;
                    continue;
                }
                for (const Mode& mode : modes) {
                    Check(start, {step, call, mode.timing, mode.code, false});
                    ++cases;
                }
            }
        }
    }
    // Guards against the table silently shrinking (e.g. a clean run that stopped counting).
    EXPECT_GE(cases, 100);
}

class AtomicFileTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    std::filesystem::path file = folder.Path() / "save.json";
    FaultyFileSystem fs;
    // Built on fs, so it has to be declared after it.
    engine::AtomicFile atomic{fs};
};

TEST_F(AtomicFileTest, BackupHoldsThePreviousVersion) {
    ASSERT_TRUE(atomic.Write(file, "one"));
    EXPECT_FALSE(Contents(folder.Path() / "save.json.bak"));
    ASSERT_TRUE(atomic.Write(file, "two"));
    ASSERT_TRUE(atomic.Write(file, "three"));
    EXPECT_EQ(atomic.ReadPrimary(file), "three");
    // The backup is one version behind: after the third write "one" is gone and "two" is kept.
    EXPECT_EQ(atomic.ReadBackup(file), "two");
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"save.json", "save.json.bak"}));
}

TEST_F(AtomicFileTest, DurableSyncsEachFileBeforeItsRenameAndTheFolderLast) {
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "hard links" : "no hard links");
        Put(file, "old");
        fs.Reset();
        if (!links) {
            fs.Arm({FaultStep::Link, 1, FaultTiming::Before, EPERM});
        }
        ASSERT_TRUE(atomic.Write(file, "new"));
        const auto& steps = fs.Journal();
        const auto at = [&](const std::string& step) {
            // A step that is missing from the journal gets the index past the end, so a skipped
            // sync fails the comparison with its close.
            return std::find(steps.begin(), steps.end(), step) - steps.begin();
        };
        int written = 0;
        for (const std::string& step : steps) {
            if (!step.starts_with("open ")) {
                continue;
            }
            const std::string name = step.substr(5);
            // Matching up to the arrow compares the whole name; otherwise "save.json" would also
            // match a rename of save.json.bak.tmp.
            const auto renamed = std::find_if(steps.begin(), steps.end(), [&](const auto& s) {
                return s.starts_with("rename " + name + " ->");
            });
            ASSERT_NE(renamed, steps.end()) << name;
            EXPECT_LT(at("sync " + name), at("close " + name)) << name;
            EXPECT_LT(at("close " + name), renamed - steps.begin()) << name;
            ++written;
        }
        // With hard links the backup is a second name for the existing file, so just the new
        // content is opened for writing. Without them the old content is copied into a file of its
        // own, which needs the same sync, close and rename.
        EXPECT_EQ(written, links ? 1 : 2);
        EXPECT_EQ(Contents(folder.Path() / "save.json.bak"), "old");
        // The backup has to be in place before the primary is replaced, or a crash between the two
        // renames would leave the old version without its backup.
        EXPECT_LT(at("rename save.json.bak.tmp -> save.json.bak"),
                  at("rename save.json.tmp -> save.json"));
        // On POSIX systems a rename is durable once the folder itself is synced, so this has to
        // follow both renames.
        EXPECT_EQ(steps.back(), "syncdir");
    }
}

// Fast gives up durability across a power loss but still makes the backup and replaces the
// primary.
TEST_F(AtomicFileTest, FastWritesSkipEverySync) {
    Put(file, "old");
    ASSERT_TRUE(atomic.Write(file, "new", engine::WriteDurability::Fast));
    EXPECT_EQ(fs.Calls(FaultStep::Sync), 0);
    EXPECT_EQ(fs.Calls(FaultStep::SyncDirectory), 0);
    EXPECT_EQ(Contents(file), "new");
    EXPECT_EQ(Contents(folder.Path() / "save.json.bak"), "old");
}

TEST_F(AtomicFileTest, WritingIntoAMissingFolderFails) {
    // The parent folder is not created on demand; the write reports the system's own error code.
    const auto result = atomic.Write(folder.Path() / "absent" / "save.json", "x");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error.code, ENOENT);
}

// One state of the two files, the text that should be returned and whether a warning naming the
// file is due. An absent text means that the file does not exist.
struct FallbackCase {
    const char* name;
    std::optional<std::string> primary, backup;
    bool primaryUnreadable;
    std::optional<std::string> expected;
    bool warns;
};

TEST_F(AtomicFileTest, ReadWithFallbackUsesTheBackupOnlyWhenThePrimaryIsUnusable) {
    const FallbackCase cases[] = {
        {"primary good", "good 2", "good 1", false, "good 2", false},
        {"primary damaged", "torn", "good 1", false, "good 1", true},
        {"primary missing", std::nullopt, "good 1", false, "good 1", true},
        {"primary unreadable", "good 2", "good 1", true, "good 1", true},
        {"both damaged", "torn", "torn too", false, std::nullopt, true},
        {"nothing saved yet", std::nullopt, std::nullopt, false, std::nullopt, false},
    };
    const auto accept = [](std::string_view text) { return text.starts_with("good"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        std::filesystem::remove(folder.Path() / "save.json.bak");
        if (c.primary) {
            Put(file, *c.primary);
        }
        if (c.backup) {
            Put(folder.Path() / "save.json.bak", *c.backup);
        }
        fs.Reset();
        if (c.primaryUnreadable) {
            // The first read is that of the primary. Its content on disk is good, so the fallback
            // here comes from the read error and not from the accept check.
            fs.Arm({FaultStep::Read, 1, FaultTiming::Before, EIO});
        }
        engine::Log::ClearRecent();
        EXPECT_EQ(atomic.ReadWithFallback(file, accept), c.expected);
        EXPECT_EQ(LoggedAbout(engine::LogLevel::Warning, file.string()), c.warns);
    }
}

} // namespace
