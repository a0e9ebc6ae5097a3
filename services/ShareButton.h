#pragma once

#include "engine/core/Component.h"
#include "engine/core/ScopedConnections.h"

// Put on a button (a game screen's share button): a tap opens the ask-a-friend popup "help",
// built in the scene when its popup list has none.
class ShareButton final : public engine::Component {
public:
    void Share();

protected:
    void Awake() override;

private:
    engine::ScopedConnections connections;
};
