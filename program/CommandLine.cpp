/*
 * Turns the argument strings into AppOptions, or into a one-line error, by means of a table that
 * maps option names to help text and a setter. ParseCommandLine looks up each argument, finds its
 * value and lets the setter check and store it. Rules between options are tested after the loop,
 * so the order of the arguments does not matter to them. HelpText prints the same table, so a new
 * entry is parsed and documented together.
 */
#include "program/CommandLine.h"

#include "engine/platform/Clock.h"

#include <charconv>
#include <functional>
#include <map>

namespace glyphgarden {

namespace {

using Setter = std::function<std::string(AppOptions&, const std::string&)>; // returns an error

// valueName steers the parser as well as the help text: nullptr makes the parser refuse a value
// and pass the setter an empty string. The setter's error is appended to the option name, so it
// has to read on from it, as in "--seed needs a whole number".
struct OptionSpec {
    const char* valueName; // nullptr for flags
    const char* help;
    Setter set;
};

// An empty value arrives from an argument such as "--data-dir=". Whether the folder exists is not
// checked here.
std::string SetPath(std::optional<std::filesystem::path>& field, const std::string& value) {
    if (value.empty()) {
        return "needs a folder";
    }
    field = value;
    return {};
}

// The map sorts by name, so the help lists options alphabetically, whatever order the entries are
// written in.
const std::map<std::string, OptionSpec, std::less<>>& Options() {
    static const std::map<std::string, OptionSpec, std::less<>> options = {
        {"--headless",
         {nullptr, "run without a window, driven by JSON commands on stdin",
          [](AppOptions& o, const std::string&) {
              o.headless = true;
              return std::string();
          }}},
        {"--demo",
         {nullptr, "run the headless demo: walk the app, print the replies, exit",
          [](AppOptions& o, const std::string&) {
              o.demo = true;
              return std::string();
          }}},
        {"--data-dir",
         {"DIR", "private data folder (saves, preferences); default ~/.local/share/glyphgarden",
          [](AppOptions& o, const std::string& v) { return SetPath(o.dataDir, v); }}},
        {"--cache-dir",
         {"DIR", "cache folder; default ~/.cache/glyphgarden",
          [](AppOptions& o, const std::string& v) { return SetPath(o.cacheDir, v); }}},
        {"--content",
         {"DIR", "content folder (levels, word lists, settings)",
          [](AppOptions& o, const std::string& v) { return SetPath(o.contentDir, v); }}},
        {"--seed",
         {"N", "one seed for every random source (0 to 4294967295)",
          [](AppOptions& o, const std::string& v) {
              std::uint32_t seed = 0;
              const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
              // Comparing the end pointer rejects trailing text: "12x" parses as 12 but stops at
              // the x. A number too large, such as 4294967296, sets ec instead, and so does a
              // minus sign.
              if (ec != std::errc() || end != v.data() + v.size() || v.empty()) {
                  return std::string("needs a whole number from 0 to 4294967295");
              }
              o.seed = seed;
              return std::string();
          }}},
        {"--clock",
         {"ISO-8601", "start the wall clock there, e.g. 2026-12-23T08:00:00Z (headless only)",
          [](AppOptions& o, const std::string& v) {
              // The field is assigned before it is tested; a failed parse leaves it empty, and the
              // error makes the parser drop all the options.
              o.clock = engine::ParseIso8601(v);
              return o.clock ? std::string() : std::string("needs an ISO-8601 date and time");
          }}},
        {"--guid",
         {"TEXT", "device identifier",
          [](AppOptions& o, const std::string& v) {
              if (v.empty()) {
                  return std::string("needs a text");
              }
              o.guid = v;
              return std::string();
          }}},
        {"--analytics",
         {"URL", "analytics collection endpoint (http or https); without it events are only logged",
          [](AppOptions& o, const std::string& v) {
              if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
                  return std::string("needs an http or https address");
              }
              o.analytics = v;
              return std::string();
          }}},
        {"--remote",
         {"FILE-or-URL",
          "remote database: a JSON file, or an http(s) address of a hosted one; "
          "default remote.json in the data folder",
          [](AppOptions& o, const std::string& v) {
              const bool web = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
              if (v.empty() || (!web && v.find("://") != std::string::npos)) {
                  return std::string("needs a file or an http or https address");
              }
              o.remote = v;
              return std::string();
          }}},
        {"--remote-token",
         {"TOKEN",
          "auth token of the hosted remote database (better: $GLYPHGARDEN_REMOTE_TOKEN, "
          "which the process list does not show)",
          [](AppOptions& o, const std::string& v) {
              if (v.empty()) {
                  return std::string("needs a text");
              }
              o.remoteToken = v;
              return std::string();
          }}},
        {"--remote-auth",
         {"header|query",
          "send the token as an Authorization header (default) or as the auth "
          "query parameter",
          [](AppOptions& o, const std::string& v) {
              if (v != "header" && v != "query") {
                  return std::string("needs header or query");
              }
              // The test above leaves just two values. Assigning the comparison, instead of only
              // setting true, lets a later "header" undo an earlier "query".
              o.remoteAuthInQuery = v == "query";
              return std::string();
          }}},
        {"--screenshot",
         {"FILE", "write the first screen as a 1080x1920 PNG and exit (no display needed)",
          [](AppOptions& o, const std::string& v) {
              if (v.empty()) {
                  return std::string("needs a file name");
              }
              o.screenshot = v;
              return std::string();
          }}},
        {"--screenshot-dir",
         {"DIR", "where the demo writes its screenshots; default the cache folder's screenshots",
          [](AppOptions& o, const std::string& v) { return SetPath(o.screenshotDir, v); }}},
        {"--stats",
         {nullptr, "open the window, print start-up, frame and memory figures as JSON, exit",
          [](AppOptions& o, const std::string&) {
              o.stats = true;
              return std::string();
          }}},
        {"--software",
         {nullptr, "draw the window with SDL's software renderer",
          [](AppOptions& o, const std::string&) {
              o.software = true;
              return std::string();
          }}},
        {"--help",
         {nullptr, "show this help",
          [](AppOptions& o, const std::string&) {
              o.help = true;
              return std::string();
          }}},
    };
    return options;
}

} // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const auto it = Options().find(name);
        if (it == Options().end()) {
            return {std::nullopt, "unknown option '" + name + "' (see --help)"};
        }
        const OptionSpec& spec = it->second;
        std::string value;
        if (spec.valueName != nullptr) {
            // An inline value counts even when empty: "--guid=" hands the setter an empty string
            // and does not take the next argument.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Advancing i consumes the next argument, so the loop does not read it again as an
                // option. It is taken as it stands, even if it begins with dashes.
                value = args[++i];
            } else {
                return {std::nullopt, name + " needs a value " + spec.valueName};
            }
        } else if (inlineValue) {
            return {std::nullopt, name + " takes no value"};
        }
        if (std::string error = spec.set(options, value); !error.empty()) {
            return {std::nullopt, name + " " + error};
        }
    }
    if (options.clock && !options.headless && !options.demo && !options.screenshot) {
        return {std::nullopt, "--clock needs --headless, --demo or --screenshot"};
    }
    // Each bool converts to 0 or 1, so the sum counts the chosen modes: "--demo --stats" gives 2
    // and is refused. A sum of 0 is valid and leaves the choice to RunGlyphGarden.
    const int modes = int{options.headless} + int{options.demo} +
                      int{options.screenshot.has_value()} + int{options.stats};
    if (modes > 1) {
        return {std::nullopt, "--headless, --demo, --screenshot and --stats go one at a time"};
    }
    return {options, {}};
}

std::string HelpText() {
    std::string text = "Usage: glyphgarden [options]\n\nGlyph Garden: four word-puzzle games.\n\n";
    for (const auto& [name, spec] : Options()) {
        std::string left = "  " + name + (spec.valueName ? std::string(" ") + spec.valueName : "");
        // Pads the left column to 26 characters, or to two spaces past a longer entry. "  --seed
        // N" has 10 characters and grows to 26; "  --remote-auth header|query" has 28 and grows to
        // 30, so its help text still stands clear.
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        text += left + spec.help + "\n";
    }
    return text;
}

} // namespace glyphgarden
