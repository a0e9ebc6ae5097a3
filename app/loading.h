#pragma once

#include "engine/core/Component.h"

// The start-up scene's one job: the consent page until it has been answered, then the menu.
class loading final : public engine::Component {
protected:
    void Start() override;
};
