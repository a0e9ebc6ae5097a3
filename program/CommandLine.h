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
    std::optional<std::string> analytics; // collection endpoint
};

struct CommandLineResult {
    std::optional<AppOptions> options; // none when the command line is malformed
    std::string error;                 // one line saying why
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

} // namespace glyphgarden
