/*
 * Builds small UI trees in a real engine and records the pointer events that reach them. UiScene
 * owns the engine, its UISystem and one loaded scene; a test makes a canvas, hangs rects below it,
 * and asks which object a point hits. Recorders write to a log the test owns, so recorders sharing
 * one log show the order in which different objects were called.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/PointerHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <string>
#include <vector>

namespace ui_test {

// Writes "<object>.<Event>" for each pointer event of the kinds it handles.
class Recorder : public engine::Component, public engine::PointerHandler {
public:
    // The log is kept by reference and must outlive the recorder.
    Recorder(std::vector<std::string>& log, unsigned kinds = engine::AllPointerEvents)
        : log(log), kinds(kinds) {}

    // Copies taken at the time of each call, in the order of this recorder's own log entries.
    std::vector<engine::PointerEvent> events;

    void OnPointerDown(engine::PointerEvent& e) override { Note("Down", e); }
    void OnBeginDrag(engine::PointerEvent& e) override { Note("BeginDrag", e); }
    void OnDrag(engine::PointerEvent& e) override { Note("Drag", e); }
    void OnPointerUp(engine::PointerEvent& e) override { Note("Up", e); }
    void OnPointerClick(engine::PointerEvent& e) override { Note("Click", e); }
    void OnEndDrag(engine::PointerEvent& e) override { Note("EndDrag", e); }
    // The handlers don't check `kinds` themselves; it takes effect only through the caller of this
    // method.
    unsigned HandledPointerEvents() const override { return kinds; }

private:
    void Note(const char* what, const engine::PointerEvent& e) {
        log.push_back(GetGameObject().Name() + "." + what);
        events.push_back(e);
    }
    std::vector<std::string>& log;
    unsigned kinds;
};

// An engine with a UISystem and one loaded, empty scene to build UI in.
class UiScene {
public:
    engine::Engine engine;
    // Declared after `engine` because it is built from it, and so destroyed before it.
    engine::UISystem ui{engine};

    UiScene() {
        engine.Scenes().Register(0, "Ui", [](engine::Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    // Relies on the load in the constructor; there must be an active scene.
    engine::Scene& Scene() { return *engine.Scenes().ActiveScene(); }

    engine::GameObject& MakeCanvas(const std::string& name = "Canvas") {
        engine::GameObject& object = Scene().CreateObject(name);
        object.AddComponent<engine::Canvas>();
        return object;
    }

    // A child whose rect is `r` measured from the parent's top-left corner (x right, y down).
    static engine::GameObject& Place(engine::GameObject& parent, const std::string& name,
                                     engine::Rect r, bool withImage = true) {
        engine::GameObject& object = parent.CreateChild(name);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
        // Anchors and pivot share the top-left corner and y points up, so a rect at (10, 20) gets
        // the position (10, -20).
        rect.anchoredPosition = {r.x, -r.y};
        rect.sizeDelta = {r.width, r.height};
        if (withImage) {
            object.AddComponent<engine::Image>();
        }
        return object;
    }

    // A child stretched over the whole parent.
    static engine::GameObject& Fill(engine::GameObject& parent, const std::string& name,
                                    bool withImage = true) {
        engine::GameObject& object = parent.CreateChild(name);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        // With the anchors on opposite corners this is added to the parent's size, so zero means
        // equal size.
        rect.sizeDelta = {0, 0};
        if (withImage) {
            object.AddComponent<engine::Image>();
        }
        return object;
    }

    // A miss gives an empty string, so a test compares names in both cases.
    std::string HitName(engine::Vector2 point) {
        engine::GameObject* hit = ui.Input().Raycast(engine, point);
        return hit != nullptr ? hit->Name() : "";
    }
};

} // namespace ui_test
