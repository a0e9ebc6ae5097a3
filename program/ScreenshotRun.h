#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace glyphgarden {

class GlyphGardenApp;

// Pictures of the app without a display, through the automation driver's `screenshot` command.
class ScreenshotRun {
public:
    // Game time the start-up is given to settle before the picture.
    static constexpr double SettleSeconds = 1.0;

    // Runs the booted app until its first screen settles, writes `file` (1080×1920 PNG) and
    // returns 0; 1 with the reason on err when the picture cannot be written.
    static int FirstScreen(GlyphGardenApp& app, const std::filesystem::path& file,
                           std::ostream& err);
    // The protocol line that writes a 1080×1920 screenshot to folder/name.
    static std::string ShotCommand(const std::filesystem::path& folder, std::string_view name);
    // The folder the headless demo writes its screenshots to: the one given, else the cache
    // folder's "screenshots".
    static std::filesystem::path DemoFolder(const std::optional<std::filesystem::path>& given,
                                            const std::filesystem::path& cacheDir);
};

} // namespace glyphgarden
