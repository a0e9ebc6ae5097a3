#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What went wrong with a file operation: an errno-style code (ENOSPC, EIO, ...) and a readable
// reason that names the operation and the path.
struct FileError {
    int code = 0;
    std::string what;
};

// The one small interface all file access goes through. The steps of an atomic write are exposed
// one by one so that tests can inject a fault at each of them.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool Exists(const std::filesystem::path& path) = 0;
    // nullopt when the file is missing or unreadable.
    virtual std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                               FileError* error = nullptr) = 0;
    virtual bool CreateDirectories(const std::filesystem::path& path,
                                   FileError* error = nullptr) = 0;

    // Creates or truncates the file and returns a descriptor for Write, Sync and Close.
    virtual std::optional<int> OpenForWrite(const std::filesystem::path& path,
                                            FileError* error = nullptr) = 0;
    // The number of bytes written, which may be fewer than asked; -1 on error.
    virtual std::int64_t Write(int fd, const char* data, std::size_t size,
                               FileError* error = nullptr) = 0;
    virtual bool Sync(int fd, FileError* error = nullptr) = 0;
    // The descriptor is released even when this reports an error; never close it twice.
    virtual bool Close(int fd, FileError* error = nullptr) = 0;
    // Atomically replaces `to`.
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                        FileError* error = nullptr) = 0;
    // A hard link. Some file systems have none, so callers must be ready to copy instead.
    virtual bool Link(const std::filesystem::path& existing, const std::filesystem::path& newPath,
                      FileError* error = nullptr) = 0;
    virtual bool SyncDirectory(const std::filesystem::path& dir, FileError* error = nullptr) = 0;
    // A missing file is not an error.
    virtual bool Remove(const std::filesystem::path& path, FileError* error = nullptr) = 0;
    // Names of the regular files in `dir`, sorted; empty when the folder can't be read.
    virtual std::vector<std::string> List(const std::filesystem::path& dir) = 0;
};

} // namespace engine
