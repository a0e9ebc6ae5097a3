/*
 * Saves the engine's picture by handing Screenshot::Save the pixel size held by the engine's
 * Display, and passes its result straight back.
 */
#include "engine/platform/ScreenCapture.h"

#include "engine/render/Screenshot.h"
#include "engine/ui/Display.h"

namespace engine {

bool FrameScreenCapture::CapturePng(Engine& engine, const std::filesystem::path& file,
                                    std::string* error) {
    const Display& display = Display::Of(engine);
    return Screenshot::Save(engine, file, display.widthPx, display.heightPx, error);
}

} // namespace engine
