#pragma once

#include "engine/core/Component.h"
#include "engine/core/ScopedConnections.h"

#include <string>

namespace Larkspur {

// Plays soundId through the sound player on every click of the button on its object (add the
// Button first).
class ButtonSound final : public engine::Component {
public:
    std::string soundId;

protected:
    void Awake() override;

private:
    engine::ScopedConnections connections;
};

} // namespace Larkspur
