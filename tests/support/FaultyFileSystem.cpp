/*
 * Passes file operations on to a real file system, but lets an armed fault replace or follow a
 * chosen call. Each faultable operation first asks Next, which counts the call and looks for a
 * match. Without one, the operation is journaled and run; otherwise Inject journals the fault and
 * fills in the error. Most operations share this path through Step, while opening, writing and
 * closing handle it themselves because they deal with descriptors or byte counts.
 */
#include "support/FaultyFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace testing_support {

const char* FaultStepName(FaultStep step) {
    switch (step) {
    case FaultStep::Open:
        return "Open";
    case FaultStep::Write:
        return "Write";
    case FaultStep::ShortWrite:
        return "ShortWrite";
    case FaultStep::Sync:
        return "Sync";
    case FaultStep::Close:
        return "Close";
    case FaultStep::Rename:
        return "Rename";
    case FaultStep::Link:
        return "Link";
    case FaultStep::SyncDirectory:
        return "SyncDirectory";
    case FaultStep::Remove:
        return "Remove";
    case FaultStep::Read:
        return "Read";
    }
    return "?";
}

// These descriptors are still open in the process, since their Close was made to fail before it
// ran. They are released here so that a test does not leak them.
FaultyFileSystem::~FaultyFileSystem() {
    for (const int fd : unclosed) {
        ::close(fd);
    }
}

// Handles from Arm are indexes into the cleared list, so old ones must not be used after this.
// Names of open files and unclosed descriptors are kept, because those descriptors are still open.
void FaultyFileSystem::Reset() {
    faults.clear();
    calls.fill(0);
    fired = 0;
    failNextWrite = false;
    journal.clear();
}

// The result points into the list of faults and is good only until the next Arm or Reset.
const Fault* FaultyFileSystem::Next(FaultStep step) {
    // Write and ShortWrite are one operation, counted together.
    const auto counted = step == FaultStep::ShortWrite ? FaultStep::Write : step;
    const int call = ++calls[static_cast<std::size_t>(counted)];
    // Both slots hold the same number, so Calls gives the same answer for either step. A
    // ShortWrite armed for call 2 goes off on the second write of any kind.
    if (counted == FaultStep::Write) {
        calls[static_cast<std::size_t>(FaultStep::ShortWrite)] = call;
    }
    // The first match in arming order wins. A second fault for the same step and call does not go
    // off, as the count has moved on by the next call.
    for (Armed& armed : faults) {
        const Fault& fault = armed.fault;
        const auto faultCounted =
            fault.step == FaultStep::ShortWrite ? FaultStep::Write : fault.step;
        if (faultCounted == counted && fault.onCall == call) {
            ++fired;
            armed.fired = true;
            return &fault;
        }
    }
    return nullptr;
}

// Returns false in every case, so that callers can return its result directly. The error pointer
// may be null.
bool FaultyFileSystem::Inject(const Fault& fault, engine::FileError* error,
                              const std::string& what) {
    journal.push_back(what + " [fault]");
    if (error != nullptr) {
        error->code = fault.code;
        error->what = what + ": injected " + std::strerror(fault.code);
    }
    return false;
}

// Runs one step through the fault plan: `run` does the real work and returns whether it worked.
template <typename Run>
bool FaultyFileSystem::Step(FaultStep step, engine::FileError* error, const std::string& what,
                            Run run) {
    const Fault* fault = Next(step);
    if (fault == nullptr) {
        journal.push_back(what);
        return run();
    }
    // The result of the real work is dropped, and Inject overwrites any error it has set: the
    // caller sees a failure although the effect is on disk.
    if (fault->timing == FaultTiming::After) {
        run();
    }
    return Inject(*fault, error, what);
}

std::optional<std::string> FaultyFileSystem::ReadAll(const std::filesystem::path& path,
                                                     engine::FileError* error) {
    std::optional<std::string> text;
    const bool ok = Step(FaultStep::Read, error, "read " + path.filename().string(), [&] {
        text = inner.ReadAll(path, error);
        return text.has_value();
    });
    // With an After fault the text has been read, but it must not reach the caller.
    return ok ? text : std::nullopt;
}

std::optional<int> FaultyFileSystem::OpenForWrite(const std::filesystem::path& path,
                                                  engine::FileError* error) {
    const Fault* fault = Next(FaultStep::Open);
    const std::string what = "open " + path.filename().string();
    if (fault != nullptr) {
        if (fault->timing == FaultTiming::After) {
            // The file is created or truncated, but the caller never learns the descriptor.
            if (const auto opened = inner.OpenForWrite(path)) {
                inner.Close(*opened);
            }
        }
        Inject(*fault, error, what);
        return std::nullopt;
    }
    journal.push_back(what);
    const auto fd = inner.OpenForWrite(path, error);
    if (fd) {
        // Later calls get only the descriptor, so the name is remembered here for their journal
        // entries.
        openFiles[*fd] = path.filename().string();
    }
    return fd;
}

std::int64_t FaultyFileSystem::Write(int fd, const char* data, std::size_t size,
                                     engine::FileError* error) {
    const std::string what = "write " + openFiles[fd];
    const Fault* fault = Next(FaultStep::Write);
    // Second half of a ShortWrite with failFollowingWrite. A fault armed for this very call goes
    // first and, unless it is a ShortWrite itself, leaves the pending failure for a later write.
    // This failure does not add to Fired.
    if (fault == nullptr && failNextWrite) {
        failNextWrite = false;
        Fault following;
        following.code = failNextWriteCode;
        Inject(following, error, what);
        return -1;
    }
    if (fault == nullptr) {
        journal.push_back(what);
        return inner.Write(fd, data, size, error);
    }
    if (fault->step == FaultStep::ShortWrite) {
        journal.push_back(what + " [short]");
        failNextWrite = fault->failFollowingWrite;
        failNextWriteCode = fault->code;
        // For 10 bytes the default writes 5; a shortBytes of 100 is cut to 10. The real count is
        // returned without an injected error, so the caller has to notice the shortfall and write
        // the rest.
        const std::size_t part = fault->shortBytes == Fault::HalfOfTheBytes
                                     ? size / 2
                                     : std::min(fault->shortBytes, size);
        return inner.Write(fd, data, part, error);
    }
    // All the bytes reach the file, yet the caller is told that the write failed.
    if (fault->timing == FaultTiming::After) {
        inner.Write(fd, data, size);
    }
    Inject(*fault, error, what);
    return -1;
}

bool FaultyFileSystem::Sync(int fd, engine::FileError* error) {
    return Step(FaultStep::Sync, error, "sync " + openFiles[fd],
                [&] { return inner.Sync(fd, error); });
}

bool FaultyFileSystem::Close(int fd, engine::FileError* error) {
    // Copied before the entry is erased. The entry goes even if the close fails, as the system may
    // give the same number to a later file.
    const std::string name = openFiles[fd];
    openFiles.erase(fd);
    const Fault* fault = Next(FaultStep::Close);
    if (fault == nullptr) {
        journal.push_back("close " + name);
        return inner.Close(fd, error);
    }
    if (fault->timing == FaultTiming::After) {
        inner.Close(fd);
    } else {
        // The real descriptor stays open, so it is noted for the destructor to close.
        unclosed.insert(fd);
    }
    return Inject(*fault, error, "close " + name);
}

bool FaultyFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                              engine::FileError* error) {
    return Step(FaultStep::Rename, error,
                "rename " + from.filename().string() + " -> " + to.filename().string(),
                [&] { return inner.Rename(from, to, error); });
}

bool FaultyFileSystem::Link(const std::filesystem::path& existing,
                            const std::filesystem::path& newPath, engine::FileError* error) {
    return Step(FaultStep::Link, error,
                "link " + existing.filename().string() + " -> " + newPath.filename().string(),
                [&] { return inner.Link(existing, newPath, error); });
}

// The journal entry is a bare "syncdir" without the folder's name, so tests compare it the same
// way for every folder.
bool FaultyFileSystem::SyncDirectory(const std::filesystem::path& dir, engine::FileError* error) {
    return Step(FaultStep::SyncDirectory, error, "syncdir",
                [&] { return inner.SyncDirectory(dir, error); });
}

bool FaultyFileSystem::Remove(const std::filesystem::path& path, engine::FileError* error) {
    return Step(FaultStep::Remove, error, "remove " + path.filename().string(),
                [&] { return inner.Remove(path, error); });
}

} // namespace testing_support
