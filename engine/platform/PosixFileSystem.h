#pragma once

#include "engine/platform/FileSystem.h"

namespace engine {

// FileSystem over the POSIX calls (open, write, fsync, rename, link, fsync on the folder).
// Calls interrupted by a signal are retried, except close, which must never be repeated.
class PosixFileSystem final : public FileSystem {
public:
    bool Exists(const std::filesystem::path& path) override;
    std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                       FileError* error = nullptr) override;
    bool CreateDirectories(const std::filesystem::path& path, FileError* error = nullptr) override;
    std::optional<int> OpenForWrite(const std::filesystem::path& path,
                                    FileError* error = nullptr) override;
    std::int64_t Write(int fd, const char* data, std::size_t size,
                       FileError* error = nullptr) override;
    bool Sync(int fd, FileError* error = nullptr) override;
    bool Close(int fd, FileError* error = nullptr) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                FileError* error = nullptr) override;
    bool Link(const std::filesystem::path& existing, const std::filesystem::path& newPath,
              FileError* error = nullptr) override;
    bool SyncDirectory(const std::filesystem::path& dir, FileError* error = nullptr) override;
    bool Remove(const std::filesystem::path& path, FileError* error = nullptr) override;
    std::vector<std::string> List(const std::filesystem::path& dir) override;
};

} // namespace engine
