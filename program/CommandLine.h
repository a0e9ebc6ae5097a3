#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace glyphgarden {

struct AppOptions {
    bool headless = false;
    bool demo = false;
    bool help = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> cacheDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::uint32_t> seed;
    std::optional<std::chrono::system_clock::time_point> clock;
    std::optional<std::string> guid;
    std::optional<std::string> analytics;   // collection endpoint
    std::optional<std::string> remote;      // remote database: a JSON file or an http(s) address
    std::optional<std::string> remoteToken; // its auth token (else $GLYPHGARDEN_REMOTE_TOKEN)
    bool remoteAuthInQuery = false;         // the token as the "auth" query parameter
    // Pictures and figures of the game window.
    std::optional<std::filesystem::path> screenshot;    // write the first screen's PNG and exit
    std::optional<std::filesystem::path> screenshotDir; // where the demo writes its pictures
    bool stats = false;    // the window prints its figures after a while and quits
    bool software = false; // the window draws with SDL's software renderer
};

struct CommandLineResult {
    std::optional<AppOptions> options; // none when the command line is malformed
    std::string error;                 // one line saying why
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

} // namespace glyphgarden
