#pragma once

#include "engine/json/JSONNode.h"

#include <string>

namespace Larkspur {

// A long-lived manager whose state survives a restart. Its save id names its file and is the one
// top-level key inside it.
class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual std::string SaveId() const = 0;
    // The state to store: an object of ints, bools, strings, lists and nested objects.
    virtual engine::JSONNode Save() = 0;
};

} // namespace Larkspur
