#pragma once

#include "engine/render/OffscreenTarget.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Engine;

// The current frame drawn with SDL's software renderer into memory, at any size: the canvas is
// letterboxed in it as in a window. When the size's shape gives the canvas another width than
// the engine's Display does, the UI is laid out for the picture and put back afterwards.
class Screenshot {
public:
    static constexpr int DefaultWidth = 1080, DefaultHeight = 1920;

    // Null with the reason when the target cannot be made.
    static std::unique_ptr<OffscreenTarget> Capture(Engine& engine, int width, int height,
                                                    std::string* error = nullptr);
    // Capture, then write a PNG; false with the reason on failure.
    static bool Save(Engine& engine, const std::filesystem::path& file, int width = DefaultWidth,
                     int height = DefaultHeight, std::string* error = nullptr);
};

} // namespace engine
