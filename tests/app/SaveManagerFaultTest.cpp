/*
 * Saves a probe component through the real store while the file system below it fails at one
 * chosen step, then reads the file back to see which version survived. Every case takes the same
 * path: version 1 is saved cleanly, version 2 meets the fault, and version 3 is saved once the
 * fault is lifted. The version number found on disk therefore tells which of the three saves
 * produced the file.
 */
#include "app/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/json/Base64.h"
#include "support/EngineHarness.h"
#include "support/FaultyFileSystem.h"
#include "support/SaveProbe.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using testing_support::Fault;
using testing_support::FaultStep;
using testing_support::FaultTiming;

namespace {

// Text that does not decode or parse gives -1, which no version in this test uses, so a damaged
// file cannot pass for an old one.
int VersionOnDisk(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto plain = engine::Base64Decode(text.str());
    const auto node = plain ? engine::JSONNode::Parse(*plain) : std::nullopt;
    return node ? testing_support::SaveProbe::VersionOf((*node)["probe"], 3) : -1;
}

} // namespace

// A write that fails at any step keeps the previous file and is reported as a failed save.
TEST(SaveManagerFaults, AFailedWriteKeepsTheOldFileAndReportsFailure) {
    struct Case {
        FaultStep step;
        FaultTiming timing;
        int code;
    };
    const Case cases[] = {
        {FaultStep::Open, FaultTiming::Before, ENOSPC},
        {FaultStep::Write, FaultTiming::Before, ENOSPC},
        {FaultStep::Write, FaultTiming::Before, EIO},
        {FaultStep::Sync, FaultTiming::After, EIO},
        {FaultStep::Close, FaultTiming::After, EIO},
        {FaultStep::Rename, FaultTiming::Before, EIO},
        {FaultStep::SyncDirectory, FaultTiming::After, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing_support::FaultStepName(c.step));
        // A new file system and harness for each case keep faults and files apart. The harness
        // holds a pointer to the file system, so the file system is declared first and destroyed
        // last.
        testing_support::FaultyFileSystem files;
        testing_support::EngineHarness harness(&files);
        harness.builder = [](engine::Scene& scene) {
            scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>();
        };
        harness.LoadScene(0);
        auto* store = Larkspur::SaveManager::Instance();
        auto& probe = harness.Engine()
                          .Scenes()
                          .ActiveScene()
                          ->CreateObject("P")
                          .AddComponent<testing_support::SaveProbe>("probe");
        store->Register(&probe);
        probe.version = 1;
        ASSERT_TRUE(store->Save());

        files.Reset();
        // The final rename is the second one: the first refreshes the backup.
        files.Arm({c.step, c.step == FaultStep::Rename ? 2 : 1, c.timing, c.code});
        probe.version = 2;
        // Emptied so that any message found after the save comes from the failing save and not
        // from start-up.
        engine::Log::ClearRecent();
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->LastSaveSucceeded());
        EXPECT_GE(files.Fired(), 1);
        EXPECT_FALSE(engine::Log::Recent().empty());
        // Timing alone decides what is accepted: the Open, Write and Rename cases must still read
        // 1, while Sync, Close and SyncDirectory may read 1 or 2.
        const int onDisk = VersionOnDisk(harness.DataDir() / "probe.json");
        // A fault after the final rename may leave the new copy in place; never anything else.
        EXPECT_TRUE(onDisk == 1 || (onDisk == 2 && c.timing == FaultTiming::After)) << onDisk;

        files.Reset();
        probe.version = 3;
        EXPECT_TRUE(store->Save()); // the next save goes through
        EXPECT_EQ(VersionOnDisk(harness.DataDir() / "probe.json"), 3);
    }
}
