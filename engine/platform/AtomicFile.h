#pragma once

#include "engine/json/JSONNode.h"
#include "engine/platform/FileSystem.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class WriteDurability {
    Durable, // fsync the file and its folder: survives a power cut
    Fast,    // no fsync: for caches and benchmarks
};

struct WriteResult {
    bool ok = false;
    FileError error;
    explicit operator bool() const { return ok; }
};

// Whole-file writes that are atomic (the file holds the old or the new content, never a mix, even
// if the process dies mid-write), durable, and keep the previous version as a backup; reads that
// fall back to that backup.
class AtomicFile {
public:
    explicit AtomicFile(FileSystem& fs) : fs(fs) {}

    WriteResult Write(const std::filesystem::path& path, std::string_view content,
                      WriteDurability durability = WriteDurability::Durable);

    std::optional<std::string> ReadPrimary(const std::filesystem::path& path);
    std::optional<std::string> ReadBackup(const std::filesystem::path& path);
    // The primary, or the backup when the primary is missing, unreadable or rejected by `accept`;
    // nullopt when neither is usable. Every fallback is logged.
    std::optional<std::string>
    ReadWithFallback(const std::filesystem::path& path,
                     const std::function<bool(std::string_view)>& accept = {});

    // The first of the primary and the backup that parses as JSON and passes `accept`; nullopt
    // when neither does, or quietly when there is no file at all.
    std::optional<JSONNode>
    ReadJsonWithFallback(const std::filesystem::path& path,
                         const std::function<bool(const JSONNode&)>& accept = {});

    static std::filesystem::path BackupPath(const std::filesystem::path& path);
    static std::filesystem::path TempPath(const std::filesystem::path& path);

private:
    bool WriteWhole(const std::filesystem::path& path, std::string_view content,
                    WriteDurability durability, FileError& error);
    bool RefreshBackup(const std::filesystem::path& path, WriteDurability durability,
                       FileError& error);

    FileSystem& fs;
};

} // namespace engine
