#pragma once

namespace engine {

class AutomationDriver;
class Engine;

// Adds `screenshot` {file, width?, height?} to the driver: renders the current frame with the
// software renderer (no display needed) at 1080×1920 or the size given, writes a PNG (making its
// folder) and replies with the file and the size.
void AddRenderCommands(AutomationDriver& driver, Engine& engine);

} // namespace engine
