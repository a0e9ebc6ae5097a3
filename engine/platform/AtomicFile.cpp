#include "engine/platform/AtomicFile.h"

#include "engine/core/Log.h"

#include <cerrno>

namespace engine {

namespace {

constexpr std::string_view Tag = "Files";

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const auto parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// A file system that fails without saying why still has to produce a failure the caller sees.
void EnsureReason(FileError& error) {
    if (error.code == 0) {
        error.code = EIO;
    }
    if (error.what.empty()) {
        error.what = "unknown error";
    }
}

} // namespace

std::optional<JSONNode>
AtomicFile::ReadJsonWithFallback(const std::filesystem::path& path,
                                 const std::function<bool(const JSONNode&)>& accept) {
    std::optional<JSONNode> parsed;
    const bool usable = ReadWithFallback(path, [&](std::string_view text) {
                            parsed = JSONNode::Parse(text);
                            return parsed && (!accept || accept(*parsed));
                        }).has_value();
    return usable ? parsed : std::nullopt;
}

std::filesystem::path AtomicFile::BackupPath(const std::filesystem::path& path) {
    return WithSuffix(path, ".bak");
}

std::filesystem::path AtomicFile::TempPath(const std::filesystem::path& path) {
    return WithSuffix(path, ".tmp");
}

// Writes `content` to a fresh file at `path` through the open/write/sync/close steps.
bool AtomicFile::WriteWhole(const std::filesystem::path& path, std::string_view content,
                            WriteDurability durability, FileError& error) {
    const auto fd = fs.OpenForWrite(path, &error);
    if (!fd) {
        return false;
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const std::int64_t n = fs.Write(*fd, content.data() + done, content.size() - done, &error);
        if (n <= 0) {
            if (n == 0) {
                error = {EIO, "write to " + path.string() + " made no progress"};
            }
            FileError ignored;
            fs.Close(*fd, &ignored);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (durability == WriteDurability::Durable && !fs.Sync(*fd, &error)) {
        FileError ignored;
        fs.Close(*fd, &ignored);
        return false;
    }
    // A failed close can mean the data never reached the disk (e.g. on network file systems).
    return fs.Close(*fd, &error);
}

// Makes the backup hold the current primary. The primary itself is never touched, so it exists
// at every moment; the backup is replaced by one atomic rename.
bool AtomicFile::RefreshBackup(const std::filesystem::path& path, WriteDurability durability,
                               FileError& error) {
    const auto backup = BackupPath(path);
    const auto staging = TempPath(backup);
    // A leftover staging file could be a hard link to the primary: it must be gone before
    // anything opens that name for writing, or the truncation would hit the primary.
    if (!fs.Remove(staging, &error)) {
        return false;
    }
    FileError linkError;
    if (!fs.Link(path, staging, &linkError)) {
        // No hard links here (or the link failed half-way): copy the bytes instead.
        if (!fs.Remove(staging, &error)) {
            return false;
        }
        const auto current = fs.ReadAll(path, &error);
        if (!current || !WriteWhole(staging, *current, durability, error)) {
            return false;
        }
    }
    // When the backup already is the primary (a hard link left by an earlier failed write),
    // rename succeeds without doing anything and the staging name stays behind.
    return fs.Rename(staging, backup, &error) && fs.Remove(staging, &error);
}

WriteResult AtomicFile::Write(const std::filesystem::path& path, std::string_view content,
                              WriteDurability durability) {
    WriteResult result;
    FileError& error = result.error;
    const auto temp = TempPath(path);
    bool ok = WriteWhole(temp, content, durability, error);
    if (ok && fs.Exists(path)) {
        ok = RefreshBackup(path, durability, error);
    }
    if (ok) {
        ok = fs.Rename(temp, path, &error);
    }
    if (!ok) {
        EnsureReason(error);
        Log::Error(Tag, "Could not save " + path.string() + ": " + error.what);
        FileError cleanup;
        if (!fs.Remove(temp, &cleanup) || !fs.Remove(TempPath(BackupPath(path)), &cleanup)) {
            Log::Warning(Tag, "Could not clean up after it: " + cleanup.what);
        }
        return result;
    }
    // The rename is in place but not durable until the folder itself is synced.
    if (durability == WriteDurability::Durable && !fs.SyncDirectory(FolderOf(path), &error)) {
        EnsureReason(error);
        Log::Error(Tag, "Saved " + path.string() + " but could not make it durable: " + error.what);
        return result;
    }
    result.ok = true;
    return result;
}

std::optional<std::string> AtomicFile::ReadPrimary(const std::filesystem::path& path) {
    return fs.ReadAll(path);
}

std::optional<std::string> AtomicFile::ReadBackup(const std::filesystem::path& path) {
    return fs.ReadAll(BackupPath(path));
}

std::optional<std::string>
AtomicFile::ReadWithFallback(const std::filesystem::path& path,
                             const std::function<bool(std::string_view)>& accept) {
    const auto usable = [&](const std::optional<std::string>& text) {
        return text && (!accept || accept(*text));
    };
    FileError error;
    auto primary = fs.ReadAll(path, &error);
    if (usable(primary)) {
        return primary;
    }
    const auto backup = BackupPath(path);
    const bool primaryExists = primary || fs.Exists(path);
    if (!primaryExists && !fs.Exists(backup)) {
        return std::nullopt; // nothing was ever saved here
    }
    if (primary) {
        Log::Warning(Tag, path.string() + " is damaged; trying the backup.");
    } else if (primaryExists) {
        Log::Warning(Tag,
                     "Cannot read " + path.string() + " (" + error.what + "); trying the backup.");
    } else {
        Log::Warning(Tag, path.string() + " is missing; trying the backup.");
    }
    auto fallback = fs.ReadAll(backup, &error);
    if (usable(fallback)) {
        Log::Warning(Tag, "Recovered " + path.string() + " from its backup.");
        return fallback;
    }
    Log::Error(Tag, "No usable copy of " + path.string() + ".");
    return std::nullopt;
}

} // namespace engine
