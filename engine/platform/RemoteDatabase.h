#pragma once

#include "engine/json/JSONNode.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The answer to a read: the value stored at the path (null when there is none) or a fault.
struct RemoteSnapshot {
    bool ok = false;
    std::string error; // why the read failed; "" when ok
    JSONNode value;

    bool Exists() const { return !value.IsNull(); }
    bool HasChildren() const { return value.IsObject() && value.Count() > 0; }
};

struct RemoteStatus {
    bool ok = false;
    std::string error;
};

// A remote hierarchical key-value store: a tree of JSON values addressed by paths of
// slash-separated child names ("users/abc/coins"). Reads and removals are asynchronous; their
// callbacks always run later on the main thread, never inside the call, also when the call is
// refused at once (an invalid path). Offered through the engine's services.
//
// What a backend reads is bounded: at most MaxBytes of JSON, and a value that nests more than
// MaxDepth arrays or objects fails the read as a whole, so callers never walk deep trees.
class RemoteDatabase {
public:
    using ReadDone = std::function<void(const RemoteSnapshot&)>;
    using RemoveDone = std::function<void(const RemoteStatus&)>;

    static constexpr std::size_t MaxKeyLength = 768;
    static constexpr std::size_t MaxDepth = 32;
    static constexpr std::size_t MaxBytes = 8 * 1024 * 1024;

    virtual ~RemoteDatabase() = default;

    virtual void Read(std::string_view path, ReadDone done) = 0;
    // Removing what is not there succeeds.
    virtual void Remove(std::string_view path, RemoveDone done) = 0;
    // Where the store lives (a file, a base address), for messages. Never holds a credential.
    virtual std::string Link() const = 0;

    // A child name the store accepts: 1 to MaxKeyLength bytes of printable text without
    // '/', '.', '$', '#', '[', ']', '?', '%', '\\' or control characters. Paths are built from
    // remote and local texts, so every piece is checked before it can address anything.
    static bool IsValidKey(std::string_view key);
    // 1 to MaxDepth valid keys joined by '/'.
    static bool IsValidPath(std::string_view path);
    // Whether `value` nests at most `limit` arrays or objects (a scalar nests none).
    static bool IsWithinDepth(const JSONNode& value, std::size_t limit = MaxDepth);
};

} // namespace engine
