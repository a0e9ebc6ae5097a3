#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace glyphgarden::tools {

// The command line of glyphgarden-author. Run returns the exit code: 0 done, 1 the command
// failed, 2 bad usage (the reason and a hint to --help on the error stream).
class AuthorCommandLine {
public:
    static constexpr int UsageError = 2;

    AuthorCommandLine(std::ostream& out, std::ostream& err) : out(out), err(err) {}

    // The arguments after the program name.
    int Run(const std::vector<std::string>& args);

    static std::string HelpText();

    // The content folder when none is given: the nearest "content" folder with Letter Maze word
    // lists in `start` or a folder above it.
    static std::optional<std::filesystem::path> FindContentDir(const std::filesystem::path& start);

private:
    int LetterMaze(const std::vector<std::string>& args);
    int Usage(const std::string& message);

    std::ostream& out;
    std::ostream& err;
};

} // namespace glyphgarden::tools
