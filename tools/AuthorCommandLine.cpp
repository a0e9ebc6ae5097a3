/*
 * Turns the words of a command line into one call of the Letter Maze tool and passes its exit code
 * back. Run picks the tool family, LetterMaze picks the command, and a small parser splits the
 * rest into options and plain arguments. Mistakes in the command line itself end in Usage with
 * code 2 before the tool does any work; faults in the content are left to the tool, which reports
 * them with its own code. For a build without a given folder, the content folder is searched for
 * upwards from the current folder and then from the program's folder.
 */
#include "tools/AuthorCommandLine.h"

#include "tools/LetterMazeSources.h"
#include "tools/LetterMazeTool.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <system_error>

namespace glyphgarden::tools {

namespace {

// "--name value" and "--name=value" options, and the plain arguments between them.
struct Parsed {
    // Keys keep their leading dashes, as in "--seed".
    std::map<std::string, std::string> options;
    std::vector<std::string> plain;
    // Empty after a full parse. When it is set, parsing stopped there and the other two fields
    // hold just what came before, so callers must look at it first.
    std::string error;
};

// Reads from index `first` on, past the command words. `known` lists the options the command
// accepts, dashes included.
Parsed Parse(const std::vector<std::string>& args, std::size_t first,
             const std::vector<std::string>& known) {
    Parsed parsed;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "--" is kept as a plain argument and does not end the options.
        if (arg.rfind("--", 0) != 0 || arg == "--") {
            parsed.plain.push_back(arg);
            continue;
        }
        std::string name = arg, value;
        // Splits at the first equals sign, so "--id=a=b" gives the value "a=b". An inline value
        // may be empty.
        const std::size_t equals = arg.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            parsed.error = "unknown option " + name;
            return parsed;
        }
        // Help takes no following value and may be repeated, so it is handled before both of those
        // checks.
        if (name == "--help") {
            parsed.options[name] = value;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                parsed.error = name + " needs a value";
                return parsed;
            }
            // Takes the next argument whatever it looks like: in "--id --seed" the id becomes
            // "--seed". Advancing the index keeps the value from being read again as an argument.
            value = args[++i];
        }
        if (parsed.options.count(name) != 0) {
            parsed.error = name + " is given twice";
            return parsed;
        }
        parsed.options[name] = value;
    }
    return parsed;
}

// Keeps empty parts, so that a doubled comma is noticed later and not swallowed: "CAT,,DOG" gives
// CAT, an empty part and DOG. The loop condition includes the end of the text, so a trailing comma
// gives a last empty part and empty text gives one.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

// The seed range, the default id and the exit codes stated here are set by the code below and in
// the header, so a change to one needs the other.
std::string AuthorCommandLine::HelpText() {
    return "glyphgarden-author: the content tools of Glyph Garden.\n"
           "\n"
           "Usage:\n"
           "  glyphgarden-author lettermaze board --category NAME --words W1,W2,... "
           "[--seed N] [--id ID]\n"
           "      Print one Letter Maze board file laying out the words (letters A to Z).\n"
           "      --seed N   0 to 2147483646; the same seed gives the same board (default: "
           "random)\n"
           "      --id ID    written into the file's first field (default: NAME_0)\n"
           "  glyphgarden-author lettermaze check FILE...\n"
           "      Check board files: fields, size, n x n cells, and every word traceable on its\n"
           "      own path of neighbouring cells, each letter serving exactly one word.\n"
           "  glyphgarden-author lettermaze build [--content DIR]\n"
           "      Regenerate every Letter Maze board file, picture and the category catalogue\n"
           "      from the word lists in DIR/QuillgroveWordLists (default: the nearest content\n"
           "      folder in or above the current folder or the program's folder).\n"
           "  glyphgarden-author --help\n"
           "\n"
           "Exit codes: 0 done, 1 the command failed (the reason is printed), 2 bad usage.\n";
}

// Returns the code so that a caller can report and leave in one statement.
int AuthorCommandLine::Usage(const std::string& message) {
    err << "glyphgarden-author: " << message << "\nTry 'glyphgarden-author --help'.\n";
    return UsageError;
}

std::optional<std::filesystem::path>
AuthorCommandLine::FindContentDir(const std::filesystem::path& start) {
    std::error_code ec;
    // Made absolute first, since a relative path such as "." has no chain of parents to climb.
    std::filesystem::path folder = std::filesystem::absolute(start, ec);
    while (!ec && !folder.empty()) {
        const std::filesystem::path candidate = folder / "content";
        // A separate error code, so that a candidate that cannot be examined counts as not found
        // and the climb goes on; an error in `ec` would end the loop.
        std::error_code missing;
        if (std::filesystem::is_directory(candidate / LetterMazeSources::Folder, missing)) {
            return candidate;
        }
        // The root folder is its own parent, so without this test the loop would not end there.
        if (folder == folder.parent_path()) {
            break;
        }
        folder = folder.parent_path();
    }
    return std::nullopt;
}

int AuthorCommandLine::Run(const std::vector<std::string>& args) {
    if (args.empty()) {
        return Usage("no command given");
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << HelpText();
        return 0;
    }
    if (args[0] == "lettermaze") {
        return LetterMaze(args);
    }
    return Usage("unknown command \"" + args[0] + "\"");
}

int AuthorCommandLine::LetterMaze(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        return Usage("lettermaze needs a command: board, check or build");
    }
    const std::string& command = args[1];
    LetterMazeTool tool(out, err);
    if (command == "--help") {
        out << HelpText();
        return 0;
    }
    if (command == "board") {
        const Parsed parsed = Parse(args, 2, {"--category", "--words", "--seed", "--id", "--help"});
        if (!parsed.error.empty()) {
            return Usage("lettermaze board: " + parsed.error);
        }
        // Help wins over missing options and stray arguments, but not over a parse error, which
        // has already returned above.
        if (parsed.options.count("--help") != 0) {
            out << HelpText();
            return 0;
        }
        if (!parsed.plain.empty()) {
            return Usage("lettermaze board: unexpected argument \"" + parsed.plain[0] + "\"");
        }
        const auto category = parsed.options.find("--category");
        const auto words = parsed.options.find("--words");
        if (category == parsed.options.end() || words == parsed.options.end()) {
            return Usage("lettermaze board needs --category NAME and --words W1,W2,...");
        }
        // Stays empty when no seed is given, which the tool must tell apart from a given seed of
        // 0.
        std::optional<int> seed;
        if (const auto given = parsed.options.find("--seed"); given != parsed.options.end()) {
            int value = 0;
            const std::string& text = given->second;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The number must use up the whole text: "12x" parses as 12 but stops at the x and is
            // refused. Values too large for an int set the error code, and "-1" parses but falls
            // to the range test.
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
                value < 0 || value > 2147483646) {
                return Usage("lettermaze board: --seed needs a whole number from 0 to "
                             "2147483646");
            }
            seed = value;
        }
        std::vector<std::string> wordList;
        // Words are only put in upper case here. Empty, repeated or otherwise unfit words go on to
        // the tool, which refuses them with code 1.
        for (std::string word : SplitList(words->second)) {
            for (char& c : word) {
                // The cast to unsigned char is needed because toupper is undefined for negative
                // values, which bytes beyond ASCII can be where char is signed.
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            wordList.push_back(std::move(word));
        }
        const auto id = parsed.options.find("--id");
        // The id becomes the first field of a comma-separated line, so a comma would shift the
        // later fields and a line break would split the line.
        if (id != parsed.options.end() &&
            (id->second.empty() || id->second.find_first_of(",\r\n") != std::string::npos)) {
            return Usage("lettermaze board: --id may not be empty or hold a comma or line break");
        }
        const std::string boardId =
            id != parsed.options.end() ? id->second : category->second + "_0";
        return tool.Board(boardId, category->second, wordList, seed);
    }
    if (command == "check") {
        const Parsed parsed = Parse(args, 2, {"--help"});
        if (!parsed.error.empty()) {
            return Usage("lettermaze check: " + parsed.error);
        }
        if (parsed.options.count("--help") != 0) {
            out << HelpText();
            return 0;
        }
        if (parsed.plain.empty()) {
            return Usage("lettermaze check needs at least one board file");
        }
        return tool.Check({parsed.plain.begin(), parsed.plain.end()});
    }
    if (command == "build") {
        const Parsed parsed = Parse(args, 2, {"--content", "--help"});
        if (!parsed.error.empty()) {
            return Usage("lettermaze build: " + parsed.error);
        }
        if (parsed.options.count("--help") != 0) {
            out << HelpText();
            return 0;
        }
        if (!parsed.plain.empty()) {
            return Usage("lettermaze build: unexpected argument \"" + parsed.plain[0] + "\"");
        }
        std::optional<std::filesystem::path> content;
        if (const auto given = parsed.options.find("--content"); given != parsed.options.end()) {
            // Reached with "--content=" or an empty argument. Whether a named folder really holds
            // word lists is not looked at here.
            if (given->second.empty()) {
                return Usage("lettermaze build: --content needs a folder");
            }
            content = given->second;
        } else {
            std::error_code ec;
            content = FindContentDir(std::filesystem::current_path(ec));
            if (!content) {
                // The link to the running program exists on Linux; where it cannot be read, the
                // search ends with the message below. The current folder is tried first, so a
                // content tree being worked in wins over the one beside the program.
                const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
                if (!ec) {
                    content = FindContentDir(program.parent_path());
                }
            }
            if (!content) {
                return Usage("lettermaze build: no content folder with Letter Maze word lists "
                             "found; give one with --content DIR");
            }
        }
        return tool.Build(*content);
    }
    return Usage("unknown lettermaze command \"" + command + "\"");
}

} // namespace glyphgarden::tools
