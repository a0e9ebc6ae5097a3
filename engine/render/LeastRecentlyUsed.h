#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Over budget, a cache drops its least recently used entries first, never one used in `frame`,
// until `bytes` fits. `drop(iterator)` removes one entry and takes its size off `bytes`.
template <class Map, class Drop>
void DropLeastRecentlyUsed(Map& entries, std::int64_t frame, const std::size_t& bytes,
                           std::size_t budget, Drop drop) {
    if (bytes <= budget) {
        return;
    }
    std::vector<std::pair<std::int64_t, typename Map::key_type>> byAge;
    for (const auto& [key, entry] : entries) {
        if (entry.lastUsed < frame) {
            byAge.emplace_back(entry.lastUsed, key);
        }
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [age, key] : byAge) {
        if (bytes <= budget) {
            break;
        }
        drop(entries.find(key));
    }
}

} // namespace engine
