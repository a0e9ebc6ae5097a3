#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Engine;

// Reads what is on the screen into a PNG file.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The whole screen at its size; false with the reason on failure.
    virtual bool CapturePng(Engine& engine, const std::filesystem::path& file,
                            std::string* error) = 0;
};

// The current frame drawn again offscreen at the Display's pixel size (works without a window).
class FrameScreenCapture final : public ScreenCapture {
public:
    bool CapturePng(Engine& engine, const std::filesystem::path& file, std::string* error) override;
};

} // namespace engine
