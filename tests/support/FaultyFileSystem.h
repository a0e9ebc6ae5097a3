#pragma once

#include "engine/platform/FileSystem.h"
#include "engine/platform/PosixFileSystem.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// The file operations a fault can be injected into.
enum class FaultStep {
    Open,
    Write,
    ShortWrite, // counts Write calls: that call writes only part of its bytes and reports it
    Sync,
    Close,
    Rename,
    Link,
    SyncDirectory,
    Remove,
    Read,
};
inline constexpr std::size_t FaultStepCount = 10;
const char* FaultStepName(FaultStep step);

enum class FaultTiming {
    Before, // the step does not run
    After,  // the step runs (its effect is on disk) but an error is returned
};

struct Fault {
    FaultStep step = FaultStep::Write;
    int onCall = 1; // 1-based, counted per step since construction or the last Reset
    FaultTiming timing = FaultTiming::Before;
    int code = EIO;
    // ShortWrite only: the next Write call fails (with `code`) instead of carrying on.
    bool failFollowingWrite = false;
    // ShortWrite only: how many bytes that call writes; by default half of them.
    std::size_t shortBytes = HalfOfTheBytes;
    static constexpr std::size_t HalfOfTheBytes = static_cast<std::size_t>(-1);
};

// A FileSystem over a real one that fails exactly where a test tells it to. It counts the calls of
// each step and keeps a journal of them ("rename a.tmp -> a", file names only, " [fault]" when a
// fault went off), so tests can target one call of a step and check the order of steps.
class FaultyFileSystem final : public engine::FileSystem {
public:
    FaultyFileSystem() : inner(posix) {}
    explicit FaultyFileSystem(engine::FileSystem& inner) : inner(inner) {}
    ~FaultyFileSystem() override;
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

    // Returns a handle for HasFired.
    std::size_t Arm(Fault fault) {
        faults.push_back({fault, false});
        return faults.size() - 1;
    }
    // Forgets armed faults, counts and journal.
    void Reset();
    int Calls(FaultStep step) const { return calls[static_cast<std::size_t>(step)]; }
    // How many armed faults have gone off, and whether one of them has.
    int Fired() const { return fired; }
    bool HasFired(std::size_t armed) const { return armed < faults.size() && faults[armed].fired; }
    const std::vector<std::string>& Journal() const { return journal; }

    bool Exists(const std::filesystem::path& path) override { return inner.Exists(path); }
    std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                       engine::FileError* error = nullptr) override;
    bool CreateDirectories(const std::filesystem::path& path,
                           engine::FileError* error = nullptr) override {
        return inner.CreateDirectories(path, error);
    }
    std::optional<int> OpenForWrite(const std::filesystem::path& path,
                                    engine::FileError* error = nullptr) override;
    std::int64_t Write(int fd, const char* data, std::size_t size,
                       engine::FileError* error = nullptr) override;
    bool Sync(int fd, engine::FileError* error = nullptr) override;
    bool Close(int fd, engine::FileError* error = nullptr) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                engine::FileError* error = nullptr) override;
    bool Link(const std::filesystem::path& existing, const std::filesystem::path& newPath,
              engine::FileError* error = nullptr) override;
    bool SyncDirectory(const std::filesystem::path& dir,
                       engine::FileError* error = nullptr) override;
    bool Remove(const std::filesystem::path& path, engine::FileError* error = nullptr) override;
    std::vector<std::string> List(const std::filesystem::path& dir) override {
        return inner.List(dir);
    }

private:
    // Counts a call of `step` and returns the fault armed for it, if any.
    const Fault* Next(FaultStep step);
    bool Inject(const Fault& fault, engine::FileError* error, const std::string& what);
    template <typename Run>
    bool Step(FaultStep step, engine::FileError* error, const std::string& what, Run run);

    engine::PosixFileSystem posix;
    engine::FileSystem& inner;
    struct Armed {
        Fault fault;
        bool fired;
    };
    std::vector<Armed> faults;
    std::array<int, FaultStepCount> calls{};
    int fired = 0;
    bool failNextWrite = false;
    int failNextWriteCode = 0;
    std::vector<std::string> journal;
    std::map<int, std::string> openFiles; // descriptor -> file name, for the journal
    std::set<int> unclosed;               // descriptors a Close failed before running left open
};

} // namespace testing_support
