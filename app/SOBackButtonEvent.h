#pragma once

#include "app/SingletonComponent.h"
#include "engine/core/Event.h"

#include <functional>

// The back key as an event the game managers subscribe to (at creation; they unsubscribe when
// destroyed). One instance lives for the whole run; later copies remove themselves.
class SOBackButtonEvent final : public Larkspur::SingletonComponent<SOBackButtonEvent> {
public:
    using Back = std::function<void()>;

    // The live instance, or null.
    static SOBackButtonEvent* backButtonEvent() { return Exists() ? Instance() : nullptr; }

    engine::Event<> OnBackPressed;

    // Raises OnBackPressed when it has subscribers.
    void PressEvent();

protected:
    void Awake() override;
};
