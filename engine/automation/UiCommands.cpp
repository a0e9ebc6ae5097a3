/*
 * Lets a script work the user interface with taps, raw pointer events and traces over several
 * objects, and adds interface details to object descriptions. Commands put pointer events in the
 * input queue and then step the runner; the hook on beforeFrame hands queued events to the
 * interface at the start of each frame. Targets given by path are turned into screen points first,
 * so they go through the same pointer input as plain coordinates.
 */
#include "engine/automation/UiCommands.h"

#include "engine/automation/AutomationDriver.h"
#include "engine/automation/HeadlessRunner.h"
#include "engine/automation/ObjectFinder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerHandler.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <string>
#include <vector>

namespace engine {

namespace {

using Reply = AutomationDriver::Reply;

// Both coordinates are required; one alone counts as no point.
std::optional<Vector2> PointField(const JSONNode& command) {
    const JSONNode& x = command["x"];
    const JSONNode& y = command["y"];
    if (!x.IsNumber() || !y.IsNumber()) {
        return std::nullopt;
    }
    return Vector2{x.AsFloat(), y.AsFloat()};
}

// The centre of the part of the object that is shown, or why there is none.
std::optional<Vector2> AimAt(Engine& engine, const std::string& path, std::string* error) {
    GameObject* object = ObjectFinder::Find(engine, path);
    if (object == nullptr) {
        *error = "no object at '" + path + "'";
        return std::nullopt;
    }
    const auto shown = UISystem::ShownScreenRect(*object);
    if (!shown) {
        *error = "'" + path + "' is not visible on screen";
        return std::nullopt;
    }
    return shown->Center();
}

// The object must be active and its fading groups must allow input. After that, one live, enabled
// component that wants the pointer is enough.
bool IsInteractable(GameObject& object) {
    if (!object.ActiveInHierarchy() || !FadingGroup::EffectiveInteractable(object)) {
        return false;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        // The cast gives null for components that do not handle the pointer, which are skipped.
        const auto* handler = dynamic_cast<const PointerHandler*>(&component);
        if (handler != nullptr && !component.IsMarkedForDestroy() &&
            component.IsActiveAndEnabled() && handler->WantsPointer()) {
            return true;
        }
    }
    return false;
}

void PointReply(Vector2 point, Reply& reply) {
    reply.fields.Set("x", JSONNode(point.x));
    reply.fields.Set("y", JSONNode(point.y));
}

void Describe(GameObject& object, JSONNode& node) {
    node.Set("visible", JSONNode(UISystem::ShownScreenRect(object).has_value()));
    node.Set("interactable", JSONNode(IsInteractable(object)));
    // The array is x, y, width, height of the whole rectangle, even where only part of it is
    // shown. Objects without a RectTransform get no "rect" field.
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const Rect screen = rect->ScreenRect();
        JSONNode values = JSONNode::MakeArray();
        for (float value : {screen.x, screen.y, screen.width, screen.height}) {
            values.Add(JSONNode(value));
        }
        node.Set("rect", std::move(values));
    }
    if (const auto* text = object.GetComponent<Text>()) {
        node.Set("text", JSONNode(text->GetText()));
    }
}

} // namespace

void AddUiCommands(AutomationDriver& driver, HeadlessRunner& runner, UISystem& ui) {
    // Without this hook, queued events would not reach the interface when a frame is stepped. It
    // and the commands below hold references, so the runner and the interface must outlive them.
    runner.beforeFrame.Add([&ui] { ui.DispatchInput(); });
    PointerInput& input = ui.Input();
    Engine& engine = runner.GetEngine();

    driver.AddCommand("tap", [&runner, &input, &engine](const JSONNode& c) {
        std::optional<Vector2> point;
        std::string error;
        // A path takes precedence, and x and y are then ignored.
        if (c["path"].IsString()) {
            point = AimAt(engine, c["path"].AsString(), &error);
        } else if (!(point = PointField(c))) {
            error = "tap needs a path or x and y";
        }
        if (!point) {
            return Reply::Failure(error);
        }
        Reply reply;
        PointReply(*point, reply);
        // The hit is looked up before the press because the click may change or remove the object.
        // It can differ from the path asked for, such as when a popup covers the target. When
        // nothing is hit the field is left out, but the tap is still sent.
        if (GameObject* hit = input.Raycast(engine, *point)) {
            reply.fields.Set("hit", JSONNode(ObjectFinder::PathOf(*hit)));
        }
        // Down on one frame, up on the next, then a frame for what the click started.
        input.Press(*point);
        runner.Step(1);
        input.Release(*point);
        runner.Step(2);
        return reply;
    });

    using Queue = void (PointerInput::*)(Vector2, int);
    // A table of member functions lets one handler serve all three events. Calls through such a
    // pointer cannot use default arguments, which is why the handler passes the second argument
    // itself.
    const std::pair<const char*, Queue> raw[] = {
        {"press", &PointerInput::Press},
        {"move", &PointerInput::Move},
        {"release", &PointerInput::Release},
    };
    for (const auto& entry : raw) {
        // The function and the name are captured by value, since the table is gone by the time the
        // command runs.
        driver.AddCommand(entry.first, [&runner, &input, queue = entry.second,
                                        name = std::string(entry.first)](const JSONNode& c) {
            const auto point = PointField(c);
            if (!point) {
                return Reply::Failure(name + " needs numbers x and y");
            }
            (input.*queue)(*point, -1);
            // One frame per event, so a script can build a drag from separate commands and look at
            // the state between them.
            runner.Step(1);
            Reply reply;
            PointReply(*point, reply);
            return reply;
        });
    }

    driver.AddCommand("trace", [&runner, &input, &engine](const JSONNode& c) {
        const JSONNode& paths = c["paths"];
        if (!paths.IsArray() || paths.Count() == 0) {
            return Reply::Failure("paths must be a non-empty list of object paths");
        }
        // All paths are resolved before the press, so a bad one fails without sending any input.
        // The points are therefore fixed at the start, and an object that moves during the trace
        // is not followed.
        std::vector<Vector2> points;
        for (const JSONNode& path : paths.Items()) {
            std::string error;
            if (!path.IsString()) {
                return Reply::Failure("paths must be a non-empty list of object paths");
            }
            const auto point = AimAt(engine, path.AsString(), &error);
            if (!point) {
                return Reply::Failure(error);
            }
            points.push_back(*point);
        }
        input.Press(points.front());
        runner.Step(1);
        // Each point gets its own frame and the release one more: three paths take 1 press, 2
        // moves and 1 release, 4 frames in all. A single path skips this loop and is pressed and
        // released in place.
        for (std::size_t i = 1; i < points.size(); ++i) {
            input.Move(points[i]);
            runner.Step(1);
        }
        input.Release(points.back());
        runner.Step(1);
        Reply reply;
        reply.fields.Set("points", JSONNode(static_cast<int>(points.size())));
        return reply;
    });

    // The driver calls this for every object it describes, nested children included when a find
    // asks for all.
    driver.AddObjectDescriber(Describe);
}

} // namespace engine
