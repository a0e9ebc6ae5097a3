#pragma once

#include "app/ISaveable.h"
#include "engine/core/Component.h"

#include <string>

namespace testing_support {

// A saving component for store tests: its state is `records` small objects that all carry the
// same `version`, so a torn or mixed file shows up as records that disagree.
class SaveProbe final : public engine::Component, public Larkspur::ISaveable {
public:
    explicit SaveProbe(std::string id, int records = 3) : id(std::move(id)), records(records) {}

    std::string SaveId() const override { return id; }
    engine::JSONNode Save() override;

    // Checks a loaded value against the shape Save() writes; returns the version, or -1.
    static int VersionOf(const engine::JSONNode& value, int records);

    int version = 0;
    int saveCalls = 0;

private:
    std::string id;
    int records;
};

} // namespace testing_support
