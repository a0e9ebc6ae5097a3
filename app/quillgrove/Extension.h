#pragma once

#include "engine/core/Random.h"

#include <cstddef>
#include <utility>
#include <vector>

// Two list operations the app shares.
class Extension {
public:
    // In place: for n from the count down to 2, swaps element n - 1 with one drawn from 0..n-1.
    template <class T> static void Shuffle(std::vector<T>& list) { Shuffle(list, Rng()); }
    template <class T> static void Shuffle(std::vector<T>& list, engine::Random& random) {
        for (std::size_t n = list.size(); n >= 2; --n) {
            const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
            std::swap(list[k], list[n - 1]);
        }
    }

    // A new list of the same elements in the same order (for handles and pointers, the same
    // targets), so the caller can change its copy freely.
    template <class T> static std::vector<T> DeepCopy(const std::vector<T>& list) { return list; }

private:
    // Made at first use, seeded by the platform.
    static engine::Random& Rng();
};
