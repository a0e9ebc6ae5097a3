/*
 * Adds the command that saves the engine's current picture to an image file. It checks the file
 * name and both sizes before it renders, and runs no frame of its own, so the picture shows the
 * state the previous commands left.
 */
#include "engine/automation/RenderCommands.h"

#include "engine/automation/AutomationDriver.h"
#include "engine/render/Screenshot.h"

#include <string>

namespace engine {

namespace {

using Reply = AutomationDriver::Reply;

// A size field: absent gives the default; otherwise a whole number of pixels in range.
bool SizeField(const JSONNode& command, const char* name, int fallback, int* out) {
    const JSONNode& field = command[name];
    if (field.IsNull()) {
        *out = fallback;
        return true;
    }
    if (!field.IsNumber()) {
        return false;
    }
    const double value = field.AsDouble();
    // The range is tested first, so the cast to int fits. 2.5 becomes 2, differs from the original
    // and is refused.
    if (value < 1 || value > 8192 || value != static_cast<double>(static_cast<int>(value))) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

} // namespace

void AddRenderCommands(AutomationDriver& driver, Engine& engine) {
    // The engine is captured by reference and must outlive the driver's use of this command.
    driver.AddCommand("screenshot", [&engine](const JSONNode& command) {
        const JSONNode& file = command["file"];
        if (!file.IsString() || file.AsString().empty()) {
            return Reply::Failure("screenshot needs a file");
        }
        int width = 0, height = 0;
        // Either size may be left out and then takes its own default, so giving only a width does
        // not keep the proportions.
        if (!SizeField(command, "width", Screenshot::DefaultWidth, &width) ||
            !SizeField(command, "height", Screenshot::DefaultHeight, &height)) {
            return Reply::Failure("width and height must be whole numbers from 1 to 8192");
        }
        std::string error;
        if (!Screenshot::Save(engine, file.AsString(), width, height, &error)) {
            return Reply::Failure(error);
        }
        Reply reply;
        reply.fields.Set("file", JSONNode(file.AsString()));
        reply.fields.Set("width", JSONNode(width));
        reply.fields.Set("height", JSONNode(height));
        return reply;
    });
}

} // namespace engine
