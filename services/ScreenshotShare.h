#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Engine;
}

namespace Larkspur {
class Popup;
}

// Shares a picture of the screen: waits until `covering` (the popup that asked, if any) is off
// the screen, then for the end of the frame and one more frame, writes the whole screen as
// "shared img.png" in the cache folder and hands it to the platform's share sheet (the engine's
// ShareSheet service, else the local one that says where the file is).
class ScreenshotShare {
public:
    static constexpr const char* FileName = "shared img.png";

    struct Message {
        std::string subject;
        std::string text;
    };

    static engine::Routine Run(engine::Engine& engine, engine::Handle<Larkspur::Popup> covering,
                               Message message);
    // The capture and the hand-over, at once; false (logged) when either failed.
    static bool CaptureAndShare(engine::Engine& engine, const Message& message);
};
