#pragma once

#include "engine/json/JSONNode.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class HeadlessRunner;

// The line protocol of headless runs: one JSON command per line in, one JSON reply per line out.
// The engine's own commands are built in; the app adds its state and object details through
// providers, and later layers add commands of their own.
class AutomationDriver {
public:
    struct Reply {
        bool ok = true;
        std::string error;
        JSONNode fields = JSONNode::MakeObject();

        static Reply Failure(std::string error) { return {false, std::move(error), {}}; }
    };
    using Command = std::function<Reply(const JSONNode& command)>;

    explicit AutomationDriver(HeadlessRunner& runner);

    void AddCommand(std::string name, Command command);
    // Adds fields to the `state` reply.
    void AddStateProvider(std::function<void(JSONNode& state)> provider);
    // Adds fields to the `find` reply of one object.
    void AddObjectDescriber(std::function<void(GameObject& object, JSONNode& reply)> describer);

    // Called for `pause` and `quit`, after the engine has been told.
    std::function<void(bool paused)> onPause;
    std::function<void()> onQuit;

    std::string HandleLine(std::string_view line);
    // Reads commands until `quit` or the end of input (which quits too). Returns the exit status.
    int Run(std::istream& in, std::ostream& out);
    bool Finished() const { return finished; }

private:
    void AddBuiltins();
    Reply Find(const JSONNode& command);
    JSONNode Describe(GameObject& object, bool all);
    Reply State();
    void Quit();

    HeadlessRunner& runner;
    std::map<std::string, Command, std::less<>> commands;
    std::vector<std::function<void(JSONNode&)>> stateProviders;
    std::vector<std::function<void(GameObject&, JSONNode&)>> describers;
    bool finished = false;
};

} // namespace engine
