#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ScopedConnections.h"

#include <chrono>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace Larkspur::Quillgrove {

// Starts the daily puzzle; until a new one may be drawn it is disabled (and dimmed) and counts
// down.
class DailyPuzzleButton final : public engine::Component {
public:
    // Settings.
    engine::Handle<engine::Text> timeText;
    engine::Handle<engine::Button> button;
    // Optional: shown instead of the countdown while a puzzle is waiting.
    engine::Handle<engine::Text> note;

    // "01:05:09" for 1 h 5 min 9 s.
    static std::string FormatCountdown(std::chrono::seconds left);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::ScopedConnections connections;
};

} // namespace Larkspur::Quillgrove
