/*
 * Wraps POSIX calls and std::filesystem so that callers get a bool, an optional or a count, with
 * the details of a failure in an optional FileError. Most system calls pass through
 * RetryOnInterrupt and, on failure, go to Fail while errno still describes them. A descriptor from
 * OpenForWrite belongs to the caller, who passes it to Write and Sync and finally to Close;
 * ReadAll and SyncDirectory open and close their own. The class keeps no state between calls.
 */
#include "engine/platform/PosixFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// Fills `error` from errno (or `code`) and returns false, so failures read as one line.
bool Fail(FileError* error, std::string_view operation, const std::filesystem::path& path,
          int code = errno) {
    // Callers may pass null when they only need the result; the return value is false either way.
    if (error != nullptr) {
        error->code = code;
        error->what = std::string(operation) + " " + path.string() + ": " +
                      std::error_code(code, std::generic_category()).message();
    }
    return false;
}

// Works for calls that report failure as -1 with the reason in errno. A failure other than EINTR
// is returned with errno untouched, so the caller can hand it straight to Fail.
template <typename Call> auto RetryOnInterrupt(Call call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
}

// Write, Sync and Close know only the number, so this stands in for a path in Fail: descriptor 7
// gives "write descriptor 7: ...".
std::filesystem::path DescriptorName(int fd) {
    return "descriptor " + std::to_string(fd);
}

} // namespace

bool PosixFileSystem::Exists(const std::filesystem::path& path) {
    // The `struct` keyword is required because stat is also the name of a function. Links are
    // followed, so a link whose target is gone counts as absent, as does a path that can't be
    // examined.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<std::string> PosixFileSystem::ReadAll(const std::filesystem::path& path,
                                                    FileError* error) {
    const int fd = RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) {
        Fail(error, "open", path);
        return std::nullopt;
    }
    std::string text;
    struct stat info {};
    // The size is only a hint that saves reallocations. The loop below reads to the end whatever
    // fstat said, so a file that grows, or one that reports size 0, is still read in full.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        text.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[16384];
    for (;;) {
        // A 40000-byte regular file typically arrives as 16384, 16384 and 7232 bytes, and then a
        // read of 0 marks the end. Opening a folder read-only succeeds, but this read then fails,
        // so a folder gives nullopt.
        const ssize_t n = RetryOnInterrupt([&] { return ::read(fd, buffer, sizeof buffer); });
        if (n < 0) {
            // Fail has to run before close, which could overwrite errno.
            Fail(error, "read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool PosixFileSystem::CreateDirectories(const std::filesystem::path& path, FileError* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        return Fail(error, "create folder", path, ec.value());
    }
    // An existing non-folder at `path` need not be reported by create_directories, so the result
    // is checked too. ENOTDIR is passed explicitly because errno wasn't set by this check.
    if (!std::filesystem::is_directory(path, ec)) {
        return Fail(error, "create folder", path, ENOTDIR);
    }
    return true;
}

std::optional<int> PosixFileSystem::OpenForWrite(const std::filesystem::path& path,
                                                 FileError* error) {
    // O_TRUNC empties an existing file as soon as it is opened, before anything is written. The
    // mode 0644 applies only to a newly created file and is reduced by the process umask.
    const int fd = RetryOnInterrupt(
        [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); });
    if (fd < 0) {
        Fail(error, "open", path);
        return std::nullopt;
    }
    return fd;
}

// May write fewer than `size` bytes, so the caller must go on from the returned count until all is
// written. Retrying is harmless here: write fails with EINTR only when nothing was transferred.
std::int64_t PosixFileSystem::Write(int fd, const char* data, std::size_t size, FileError* error) {
    const ssize_t n = RetryOnInterrupt([&] { return ::write(fd, data, size); });
    if (n < 0) {
        Fail(error, "write", DescriptorName(fd));
        return -1;
    }
    return n;
}

// Write may leave the data in the system's cache; this waits until it has been handed to the
// storage device. The file's name is a separate matter, which SyncDirectory covers.
bool PosixFileSystem::Sync(int fd, FileError* error) {
    if (RetryOnInterrupt([&] { return ::fsync(fd); }) != 0) {
        return Fail(error, "fsync", DescriptorName(fd));
    }
    return true;
}

bool PosixFileSystem::Close(int fd, FileError* error) {
    // Linux releases the descriptor even when close is interrupted; retrying could close a
    // descriptor another thread has just been given.
    if (::close(fd) != 0 && errno != EINTR) {
        return Fail(error, "close", DescriptorName(fd));
    }
    return true;
}

// Replaces an existing `to` in one step, so readers see the old file or the new one. Both paths
// must be on the same file system, otherwise the call fails.
bool PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                             FileError* error) {
    if (RetryOnInterrupt([&] { return ::rename(from.c_str(), to.c_str()); }) != 0) {
        return Fail(error, "rename " + from.string() + " to", to);
    }
    return true;
}

// Adds a second name for the same file. Unlike Rename it fails when `newPath` already exists, so
// it can't overwrite anything.
bool PosixFileSystem::Link(const std::filesystem::path& existing,
                           const std::filesystem::path& newPath, FileError* error) {
    if (RetryOnInterrupt([&] { return ::link(existing.c_str(), newPath.c_str()); }) != 0) {
        return Fail(error, "link " + existing.string() + " to", newPath);
    }
    return true;
}

bool PosixFileSystem::SyncDirectory(const std::filesystem::path& dir, FileError* error) {
    // The parent path of a bare file name such as "save.json" is empty, which here means the
    // current folder.
    const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : dir;
    const int fd = RetryOnInterrupt(
        [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) {
        return Fail(error, "open folder", folder);
    }
    const bool synced = RetryOnInterrupt([&] { return ::fsync(fd); }) == 0;
    // Saved at once because close may change errno before Fail builds the message.
    const int code = errno;
    ::close(fd);
    return synced || Fail(error, "fsync folder", folder, code);
}

bool PosixFileSystem::Remove(const std::filesystem::path& path, FileError* error) {
    // A file that is already gone counts as removed. errno is looked at only after a failure,
    // since success leaves an old value in it.
    if (RetryOnInterrupt([&] { return ::unlink(path.c_str()); }) != 0 && errno != ENOENT) {
        return Fail(error, "remove", path);
    }
    return true;
}

std::vector<std::string> PosixFileSystem::List(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder gives an empty list, and an error midway ends the scan with
    // the names found so far; neither is reported.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec` so that one entry whose type can't be read is skipped without
        // ending the scan.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            names.push_back(it->path().filename().string());
        }
    }
    // Directory order is unspecified; sorting makes the result the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
