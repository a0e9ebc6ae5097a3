/*
 * Answers reads and removals by parsing the whole JSON file, walking it key by key and posting the
 * outcome to the queue. The disk work is finished before the call returns, and just the callback
 * is deferred. No document is held between calls, so a failed write leaves nothing in memory to
 * undo. A bad path or a failed load takes the same route to the callback, with the reason in its
 * error text.
 */
#include "engine/platform/LocalJsonDatabase.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/json/JsonWriter.h"
#include "engine/platform/FileSystem.h"

#include <vector>

namespace engine {

namespace {

constexpr std::string_view Tag = "LocalJsonDatabase";

// Splits at the slashes, so "a/b/c" gives "a", "b" and "c". There is at least one key even without
// a slash, which lets Remove call back() on the result. The views point into the caller's text and
// must not outlive it.
std::vector<std::string_view> Keys(std::string_view path) {
    std::vector<std::string_view> keys;
    for (std::size_t slash; (slash = path.find('/')) != std::string_view::npos;) {
        keys.push_back(path.substr(0, slash));
        path.remove_prefix(slash + 1);
    }
    keys.push_back(path);
    return keys;
}

} // namespace

LocalJsonDatabase::LocalJsonDatabase(FileSystem& fs, std::filesystem::path file,
                                     MainThreadQueue& queue)
    : fs(fs), atomic(fs), file(std::move(file)), queue(queue) {}

std::optional<JSONNode> LocalJsonDatabase::Load(std::string& error) {
    // Only the file itself counts. Its backup is the document before the last removal, so
    // falling back to it (or reading it after the file was deleted) would bring back commands
    // that were already consumed.
    if (!fs.Exists(file)) {
        return JSONNode::MakeObject();
    }
    FileError readError;
    const auto text = fs.ReadAll(file, &readError);
    if (!text) {
        error = "cannot read " + file.filename().string() + ": " + readError.what;
        return std::nullopt;
    }
    // Checked before parsing, so an oversized text is not parsed; a file of exactly maxBytes still
    // passes.
    if (text->size() > maxBytes) {
        error = file.filename().string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    auto parsed = JSONNode::Parse(*text);
    if (!parsed) {
        error = file.filename().string() + " is not valid JSON";
    }
    return parsed;
}

void LocalJsonDatabase::Read(std::string_view path, ReadDone done) {
    RemoteSnapshot snapshot;
    std::string error;
    if (!IsValidPath(path)) {
        snapshot.error = "invalid path";
    } else if (auto document = Load(error)) {
        JSONNode* node = &*document;
        // In {"a":{"b":1}} the path "a/b" ends on 1, while "a/x" and "a/b/c" end on null. Null
        // counts as a successful read that leaves the snapshot's value at its default.
        for (std::string_view key : Keys(path)) {
            node = node->IsObject() ? node->Find(key) : nullptr;
            if (node == nullptr) {
                break;
            }
        }
        if (node != nullptr && !IsWithinDepth(*node)) {
            snapshot.error = "the value nests deeper than " + std::to_string(MaxDepth) + " levels";
        } else {
            snapshot.ok = true;
            if (node != nullptr) {
                // Moving out of the tree is fine because this document belongs to the call and is
                // not written back.
                snapshot.value = std::move(*node);
            }
        }
    } else {
        snapshot.error = error;
    }
    if (!snapshot.ok) {
        Log::Warning(Tag, "Read failed: " + snapshot.error + ".");
    }
    queue.Post([done = std::move(done), snapshot = std::move(snapshot)] {
        if (done) {
            done(snapshot);
        }
    });
}

void LocalJsonDatabase::Remove(std::string_view path, RemoveDone done) {
    RemoteStatus status;
    std::string error;
    if (!IsValidPath(path)) {
        status.error = "invalid path";
    } else if (auto document = Load(error)) {
        // The chain of objects down to the parent of the removed child.
        std::vector<JSONNode*> chain = {&*document};
        const std::vector<std::string_view> keys = Keys(path);
        // Entry i of the chain is the object reached after i keys, with the root at 0. A missing
        // or non-object step adds a null, which ends the loop and skips the removal. With a single
        // key the loop does not run and the root is the parent.
        for (std::size_t i = 0; i + 1 < keys.size() && chain.back() != nullptr; ++i) {
            JSONNode* child = chain.back()->IsObject() ? chain.back()->Find(keys[i]) : nullptr;
            chain.push_back(child != nullptr && child->IsObject() ? child : nullptr);
        }
        // Set before the removal is tried, so removing something that is not there succeeds
        // without touching the file.
        status.ok = true;
        if (chain.back() != nullptr && chain.back()->Remove(keys.back())) {
            // Empty parents go too, as in a hosted tree where a node exists only with a value.
            for (std::size_t i = chain.size() - 1; i > 0 && chain[i]->Count() == 0; --i) {
                // Removing "a/b/c" from {"a":{"b":{"c":1}}} empties b, then a, and leaves {}. The
                // root itself stays, since the loop stops at 0.
                chain[i - 1]->Remove(keys[i - 1]);
            }
            const WriteResult written = atomic.Write(file, ConvertToJsonString(*document, false));
            if (!written) {
                status.ok = false;
                status.error = written.error.what;
            }
        }
    } else {
        status.error = error;
    }
    if (!status.ok) {
        Log::Warning(Tag, "Remove failed: " + status.error + ".");
    }
    queue.Post([done = std::move(done), status = std::move(status)] {
        if (done) {
            done(status);
        }
    });
}

} // namespace engine
