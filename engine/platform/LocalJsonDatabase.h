#pragma once

#include "engine/platform/AtomicFile.h"
#include "engine/platform/RemoteDatabase.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class FileSystem;
class MainThreadQueue;

// The remote database as one JSON document on disk (the default, so the app works offline and an
// operator's commands can be written by hand). The file is read afresh for every call, so edits
// made while the app runs are seen; a missing file is an empty database. Removals rewrite the
// file atomically and prune parents they leave empty. Callbacks run from the main-thread queue.
class LocalJsonDatabase final : public RemoteDatabase {
public:
    LocalJsonDatabase(FileSystem& fs, std::filesystem::path file, MainThreadQueue& queue);

    void Read(std::string_view path, ReadDone done) override;
    void Remove(std::string_view path, RemoveDone done) override;
    std::string Link() const override { return file.string(); }

    const std::filesystem::path& File() const { return file; }

    // Setting: a larger file is a fault, like a damaged one.
    std::size_t maxBytes = MaxBytes;

private:
    // The document (an empty object when there is no file), or nullopt with the reason.
    std::optional<JSONNode> Load(std::string& error);

    FileSystem& fs;
    AtomicFile atomic;
    std::filesystem::path file;
    MainThreadQueue& queue;
};

} // namespace engine
