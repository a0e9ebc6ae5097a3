/*
 * Talks to the app in JSON commands to get pictures out of it. FirstScreen sends a wait and then a
 * screenshot command, and turns the reply to the second into an exit status. ShotCommand only
 * builds such a line, for a caller to send.
 */
#include "program/ScreenshotRun.h"

#include "engine/json/JSONNode.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "program/GlyphGardenApp.h"

#include <ostream>

namespace glyphgarden {

namespace {

std::string Command(std::initializer_list<std::pair<const char*, engine::JSONNode>> fields) {
    engine::JSONNode command = engine::JSONNode::MakeObject();
    for (const auto& [name, value] : fields) {
        command.Set(name, value);
    }
    return engine::ConvertToJsonString(command, false);
}

} // namespace

int ScreenshotRun::FirstScreen(GlyphGardenApp& app, const std::filesystem::path& file,
                               std::ostream& err) {
    // The wait has to come first: the picture shows whatever is on screen when its command runs.
    app.Command(Command({{"cmd", "wait"}, {"seconds", SettleSeconds}}));
    const std::string reply =
        app.Command(Command({{"cmd", "screenshot"}, {"file", file.string()}}));
    const auto parsed = engine::JsonReader::Read(reply);
    // A reply that does not parse fails like one without a true "ok", but the message then quotes
    // the raw reply, since there is no "error" field to read.
    if (!parsed || !(*parsed)["ok"].AsBool()) {
        err << "glyphgarden: no screenshot: "
            << (parsed ? (*parsed)["error"].AsString() : std::string("bad reply ") + reply) << '\n';
        return 1;
    }
    return 0;
}

std::string ScreenshotRun::ShotCommand(const std::filesystem::path& folder, std::string_view name) {
    return Command({{"cmd", "screenshot"}, {"file", (folder / name).string()}});
}

// A given folder is used as it stands, not placed under cacheDir; with none, a cacheDir of "/c"
// gives "/c/screenshots".
std::filesystem::path ScreenshotRun::DemoFolder(const std::optional<std::filesystem::path>& given,
                                                const std::filesystem::path& cacheDir) {
    return given.value_or(cacheDir / "screenshots");
}

} // namespace glyphgarden
