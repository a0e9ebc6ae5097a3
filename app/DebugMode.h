#pragma once

#include "app/DebugModeData.h"
#include "app/SingletonComponent.h"

#include <memory>

// The debug switch's service object: the first one survives scene loads and decides, by its role,
// whether the switch may be used this run; later copies remove themselves.
class DebugMode final : public Larkspur::SingletonComponent<DebugMode> {
public:
    enum class Role { User = 0, Admin = 1 };

    // Settings.
    std::shared_ptr<DebugModeData> debugModeData;
    Role role = Role::User;

protected:
    void Awake() override;
};
