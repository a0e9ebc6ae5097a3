#include "engine/platform/RemoteDatabase.h"

#include <algorithm>

namespace engine {

bool RemoteDatabase::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > MaxKeyLength) {
        return false;
    }
    return std::none_of(key.begin(), key.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F ||
               std::string_view("/.$#[]?%\\").find(c) != std::string_view::npos;
    });
}

bool RemoteDatabase::IsValidPath(std::string_view path) {
    std::size_t depth = 0;
    while (true) {
        const std::size_t slash = path.find('/');
        if (!IsValidKey(path.substr(0, slash)) || ++depth > MaxDepth) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(slash + 1);
    }
}

} // namespace engine
