#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The other apps the platform reports as installed, by package id. A desktop has none; a host
// that knows better provides its list as a service.
struct InstalledPackages {
    std::vector<std::string> ids;

    bool Contains(std::string_view id) const {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

} // namespace engine
