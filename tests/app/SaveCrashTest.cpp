// Kills a saving child process at random moments and checks that what it leaves on disk is always
// a whole, acknowledged or in-flight version, never garbage and never lost.
#include "engine/json/Base64.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/PosixFileSystem.h"
#include "support/SaveProbe.h"
#include "support/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Records = 200;

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Spawn(const std::filesystem::path& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string records = std::to_string(Records);
        execl(GG_CRASH_CHILD_EXE, GG_CRASH_CHILD_EXE, dataDir.c_str(), records.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads what the child prints until its first whole acknowledgement line (or its end).
void ReadUntilFirstAck(int fd, std::string& text) {
    char buffer[256];
    while (text.find("ack ") == std::string::npos ||
           text.find('\n', text.find("ack ")) == std::string::npos) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Reads everything else the child printed and returns the last acknowledged version (0 for none).
int LastAck(int fd, std::string text) {
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    int last = 0;
    for (std::size_t at = text.rfind("ack "); at != std::string::npos;) {
        const auto end = text.find('\n', at);
        if (end != std::string::npos) { // a line cut by the kill doesn't count
            last = std::stoi(text.substr(at + 4, end - at - 4));
            break;
        }
        at = at == 0 ? std::string::npos : text.rfind("ack ", at - 1);
    }
    return last;
}

// The version in the primary save file, -1 if it doesn't parse as a whole save, 0 if absent.
int FileVersion(const std::filesystem::path& file) {
    engine::PosixFileSystem fs;
    if (!fs.Exists(file)) {
        return 0;
    }
    const auto text = fs.ReadAll(file);
    if (!text) {
        return -1;
    }
    auto node = engine::JSONNode::Parse(*text);
    if (!node) {
        if (auto plain = engine::Base64Decode(*text)) {
            node = engine::JSONNode::Parse(*plain);
        }
    }
    if (!node) {
        return -1;
    }
    return testing_support::SaveProbe::VersionOf((*node)["crash_probe"], Records);
}

} // namespace

TEST(SaveCrash, KilledAtRandomMomentsLeavesAWholeVersion) {
    const char* env = std::getenv("GG_CRASH_KILLS");
    const int kills = env != nullptr ? std::max(1, std::atoi(env)) : 200;
    testing_support::TempFolder folder;
    const auto saveFile = folder.Path() / "crash_probe.json";
    const auto prefsFile = folder.Path() / "preferences.json";
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMs(2, 90);
    std::uniform_int_distribution<int> afterAckMs(0, 40);
    int onDisk = 0; // the version the last check found
    int acknowledgedRuns = 0;
    for (int kill = 0; kill < kills; ++kill) {
        Child child = Spawn(folder.Path());
        ASSERT_GT(child.pid, 0);
        // Half the kills land anywhere from the start; the other half once the child has saved,
        // so slow (sanitizer) start-ups cannot leave the test without acknowledged runs.
        std::string printed;
        if (kill % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        } else {
            ReadUntilFirstAck(child.out, printed);
            std::this_thread::sleep_for(std::chrono::milliseconds(afterAckMs(random)));
        }
        ::kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        const int ack = LastAck(child.out, std::move(printed));
        close(child.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself at kill " << kill;

        const int version = FileVersion(saveFile);
        SCOPED_TRACE("kill " + std::to_string(kill) + ", acknowledged " + std::to_string(ack));
        ASSERT_NE(version, -1) << "torn or unreadable save file";
        if (ack > 0) {
            ++acknowledgedRuns;
            EXPECT_TRUE(version == ack || version == ack + 1) << "found version " << version;
        } else {
            EXPECT_TRUE(version == onDisk || version == 1) << "found version " << version;
        }
        if (std::filesystem::exists(prefsFile)) {
            engine::PosixFileSystem fs;
            const auto prefs = fs.ReadAll(prefsFile);
            ASSERT_TRUE(prefs && engine::JSONNode::Parse(*prefs)) << "torn preferences file";
        }
        onDisk = version;
    }
    // The runs killed after their first acknowledgement must all count, or the test shows nothing.
    EXPECT_GE(acknowledgedRuns, kills / 2);
}
