/*
 * Turns lines of JSON into calls on a headless engine and answers each command with one line of
 * JSON. Run reads the lines and HandleLine parses each one, looks its "cmd" up in the command map,
 * runs the handler and wraps the handler's Reply with an "ok" flag. Handlers act through the
 * HeadlessRunner, and the frames they need run before they return, so a reply describes the engine
 * after the command. Quit may be reached in several ways, and the finished flag makes it take
 * effect once and ends the reading loop.
 */
#include "engine/automation/AutomationDriver.h"

#include "engine/automation/HeadlessRunner.h"
#include "engine/automation/ObjectFinder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/json/JsonWriter.h"
#include "engine/platform/Clock.h"

#include <cmath>
#include <istream>
#include <ostream>

namespace engine {

namespace {

// A count field: absent means `fallback`; anything but a whole number in range is an error.
std::optional<int> CountField(const JSONNode& command, std::string_view key, int fallback,
                              int limit) {
    const JSONNode& value = command[key];
    if (value.IsNull()) {
        return fallback;
    }
    // A field of the wrong type is an error and does not fall back to the default, so a mistyped
    // count cannot pass unnoticed.
    if (!value.IsNumber()) {
        return std::nullopt;
    }
    const double number = value.AsDouble();
    // 2.5 fails because its floor is 2, and NaN fails because it is unequal to everything. The
    // range test also guarantees that the cast to int below fits.
    if (number < 0 || number > limit || std::floor(number) != number) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the three levels.
    return "info";
}

} // namespace

// The built-in handlers capture this, so the driver must stay at the same address while its
// commands can be called.
AutomationDriver::AutomationDriver(HeadlessRunner& runner) : runner(runner) {
    AddBuiltins();
}

// Assigning through the map means that a later registration under the same name replaces the
// earlier one, built-in commands included.
void AutomationDriver::AddCommand(std::string name, Command command) {
    commands[std::move(name)] = std::move(command);
}

void AutomationDriver::AddStateProvider(std::function<void(JSONNode&)> provider) {
    stateProviders.push_back(std::move(provider));
}

void AutomationDriver::AddObjectDescriber(std::function<void(GameObject&, JSONNode&)> describer) {
    describers.push_back(std::move(describer));
}

void AutomationDriver::AddBuiltins() {
    constexpr int MaxFrames = 10'000'000;
    AddCommand("step", [this](const JSONNode& c) {
        // Zero is accepted and just reports the current frame number. Step stops early once the
        // app has asked to quit, so the frame in the reply can be lower than the count suggests.
        const auto frames = CountField(c, "frames", 1, MaxFrames);
        if (!frames) {
            return Reply::Failure("frames must be a whole number from 0 to 10000000");
        }
        runner.Step(*frames);
        Reply reply;
        reply.fields.Set("frame", JSONNode(runner.GetEngine().GetTime().FrameCount()));
        return reply;
    });
    AddCommand("wait", [this](const JSONNode& c) {
        const JSONNode& seconds = c["seconds"];
        // Written as !(x >= 0) so that NaN is refused too, which x < 0 would let through. The
        // upper limit bounds the run: 1,000,000 seconds is about 60 million frames at normal time
        // scale.
        if (!seconds.IsNumber() || !(seconds.AsDouble() >= 0) || seconds.AsDouble() > 1e6) {
            return Reply::Failure("seconds must be a number from 0 to 1000000");
        }
        Reply reply;
        reply.fields.Set("frames", JSONNode(runner.Wait(seconds.AsDouble())));
        return reply;
    });
    AddCommand("key", [this](const JSONNode& c) {
        const auto key = Keyboard::FromName(c["key"].AsString());
        if (!key) {
            return Reply::Failure("unknown key '" + c["key"].AsString() + "'");
        }
        // Down on one frame, up on the next, like a real key press.
        runner.Keys().QueuePress(*key);
        runner.Step(2);
        return Reply{};
    });
    AddCommand("find", [this](const JSONNode& c) { return Find(c); });
    AddCommand("state", [this](const JSONNode&) { return State(); });
    AddCommand("load", [this](const JSONNode& c) {
        const JSONNode& scene = c["scene"];
        auto& scenes = runner.GetEngine().Scenes();
        bool known = false;
        if (scene.IsNumber()) {
            known = scenes.LoadScene(scene.AsInt());
        } else if (scene.IsString()) {
            known = scenes.LoadScene(scene.AsString());
        } else {
            return Reply::Failure("scene must be a number or a name");
        }
        if (!known) {
            return Reply::Failure("no scene " + scene.AsString());
        }
        runner.Step(1); // the switch happens at the end of a frame
        return State();
    });
    AddCommand("clock", [this](const JSONNode& c) {
        const auto when = ParseIso8601(c["utc"].AsString());
        if (!when) {
            return Reply::Failure("utc must be an ISO-8601 date and time");
        }
        // Only the wall clock is set and no frame runs. Later frames advance it from this new
        // time.
        runner.Clock().Set(*when);
        Reply reply;
        // The parsed time is written out again, so the caller can see how its text was understood.
        reply.fields.Set("utc", JSONNode(FormatIso8601Utc(*when)));
        return reply;
    });
    AddCommand("pause", [this](const JSONNode& c) {
        if (!c["paused"].IsBool()) {
            return Reply::Failure("paused must be true or false");
        }
        const bool paused = c["paused"].AsBool();
        runner.GetEngine().SendPause(paused);
        if (onPause) {
            onPause(paused);
        }
        return Reply{};
    });
    // The reply is still written: Quit only marks the driver finished, and Run tests that after
    // sending this answer.
    AddCommand("quit", [this](const JSONNode&) {
        Quit();
        return Reply{};
    });
}

AutomationDriver::Reply AutomationDriver::Find(const JSONNode& command) {
    const std::string path = command["path"].AsString();
    if (path.empty()) {
        return Reply::Failure("path is required");
    }
    GameObject* object = ObjectFinder::Find(runner.GetEngine(), path);
    if (object == nullptr) {
        return Reply::Failure("no object at '" + path + "'");
    }
    Reply reply;
    reply.fields = Describe(*object, command["all"].AsBool());
    return reply;
}

// Describers run on the object before its children are added. With all set, each child is a nested
// description made by the same recursion, so the reply grows with the whole subtree; otherwise
// children are listed by name only.
JSONNode AutomationDriver::Describe(GameObject& object, bool all) {
    JSONNode node = JSONNode::MakeObject();
    node.Set("name", JSONNode(object.Name()));
    node.Set("path", JSONNode(ObjectFinder::PathOf(object)));
    node.Set("active", JSONNode(object.ActiveInHierarchy()));
    for (const auto& describer : describers) {
        describer(object, node);
    }
    JSONNode children = JSONNode::MakeArray();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        children.Add(all ? Describe(child, true) : JSONNode(child.Name()));
    }
    node.Set("children", std::move(children));
    return node;
}

AutomationDriver::Reply AutomationDriver::State() {
    Reply reply;
    auto& scenes = runner.GetEngine().Scenes();
    reply.fields.Set("scene", JSONNode(scenes.ActiveSceneNumber()));
    reply.fields.Set("sceneName", JSONNode(scenes.ActiveSceneName()));
    // Providers write straight into the reply, in the order they were added, after the scene
    // fields and before the log.
    for (const auto& provider : stateProviders) {
        provider(reply.fields);
    }
    JSONNode log = JSONNode::MakeArray();
    for (const LogEntry& entry : Log::Recent()) {
        JSONNode line = JSONNode::MakeObject();
        line.Set("level", JSONNode(LevelName(entry.level)));
        line.Set("text", JSONNode(entry.text));
        log.Add(std::move(line));
    }
    reply.fields.Set("log", std::move(log));
    return reply;
}

// Called by the quit command, by HandleLine when the app itself asked to end, and by Run when
// input stops. The flag is set before the engine and the hook are told, so a nested or repeated
// call returns at once and both hear of the quit once.
void AutomationDriver::Quit() {
    if (finished) {
        return;
    }
    finished = true;
    runner.GetEngine().SendQuit();
    if (onQuit) {
        onQuit();
    }
}

// The checks run from the text inwards: valid JSON, an object with a "cmd" text, a known name,
// then an app still running. An unknown command is therefore reported as such even after the app
// has quit. Each path ends in a single reply.
std::string AutomationDriver::HandleLine(std::string_view line) {
    Reply reply;
    std::string parseError;
    const auto command = JSONNode::Parse(line, &parseError);
    if (!command) {
        reply = Reply::Failure("malformed JSON: " + parseError);
    } else if (!command->IsObject() || !(*command)["cmd"].IsString()) {
        reply = Reply::Failure("a command is an object with a \"cmd\" text");
    } else if (auto it = commands.find((*command)["cmd"].AsString()); it == commands.end()) {
        reply = Reply::Failure("unknown command '" + (*command)["cmd"].AsString() + "'");
    } else if (finished) {
        reply = Reply::Failure("the app has quit");
    } else {
        reply = it->second(*command);
        // The app asked to end (its quit control): quit as the command would, after replying.
        if (runner.GetEngine().QuitRequested()) {
            Quit();
        }
    }
    JSONNode out = JSONNode::MakeObject();
    out.Set("ok", JSONNode(reply.ok));
    if (reply.ok) {
        // Fields are sent on success only; a failed reply carries just "ok" and the error text.
        for (const auto& [key, value] : reply.fields.Members()) {
            out.Set(key, value);
        }
    } else {
        out.Set("error", JSONNode(reply.error));
    }
    return ConvertToJsonString(out, false);
}

// The finished flag is tested before getline, so after a quit the loop ends without waiting for
// another line.
int AutomationDriver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!finished && std::getline(in, line)) {
        // Blank lines get no reply. The \r in the set covers an empty line with a Windows line
        // ending.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        // Flushed per reply because a caller that waits for the answer before sending its next
        // command would otherwise hang.
        out << HandleLine(line) << '\n' << std::flush;
    }
    // Covers the end of input; after a quit command it does nothing.
    Quit();
    return 0;
}

} // namespace engine
