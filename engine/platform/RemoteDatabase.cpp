/*
 * Holds the checks shared by database backends: whether a key or path may address the store, and
 * whether a value is shallow enough to hand on. IsValidPath applies IsValidKey to each piece
 * between slashes.
 */
#include "engine/platform/RemoteDatabase.h"

#include <algorithm>

namespace engine {

bool RemoteDatabase::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > MaxKeyLength) {
        return false;
    }
    return std::none_of(key.begin(), key.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative and fall below 0x20; with it,
        // UTF-8 names pass.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F ||
               std::string_view("/.$#[]?%\\").find(c) != std::string_view::npos;
    });
}

bool RemoteDatabase::IsValidPath(std::string_view path) {
    std::size_t depth = 0;
    while (true) {
        const std::size_t slash = path.find('/');
        // An empty piece is an invalid key, so "", "/a", "a/" and "a//b" all fail. The depth is
        // counted per valid key: 32 keys pass, the 33rd fails.
        if (!IsValidKey(path.substr(0, slash)) || ++depth > MaxDepth) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(slash + 1);
    }
}

bool RemoteDatabase::IsWithinDepth(const JSONNode& value, std::size_t limit) {
    // The reader already stops at its own, larger depth, so this recursion is bounded.
    if (value.IsArray()) {
        // Testing the limit first keeps `limit - 1` from wrapping around. [[1]] passes with limit
        // 2 but fails with limit 1, where the inner array meets 0.
        return limit > 0 &&
               std::all_of(value.Items().begin(), value.Items().end(),
                           [&](const JSONNode& item) { return IsWithinDepth(item, limit - 1); });
    }
    if (value.IsObject()) {
        return limit > 0 && std::all_of(value.Members().begin(), value.Members().end(),
                                        [&](const JSONNode::Member& member) {
                                            return IsWithinDepth(member.second, limit - 1);
                                        });
    }
    return true;
}

} // namespace engine
