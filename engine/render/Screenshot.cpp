/*
 * Draws the engine's UI into an offscreen target of any size. When the requested shape needs
 * another canvas width, Capture lays the UI out for it, renders, and then puts the earlier display
 * and layout back. Save writes the captured result as a PNG.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Engine.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Display.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

std::unique_ptr<OffscreenTarget> Screenshot::Capture(Engine& engine, int width, int height,
                                                     std::string* error) {
    auto target = OffscreenTarget::Create(width, height, error);
    if (!target) {
        return nullptr;
    }
    UISystem* ui = engine.Services().Find<UISystem>();
    const Letterbox box = Letterbox::Fit(width, height);
    Display* previous = engine.Services().Find<Display>();
    // A copy, so the values survive SetDisplay below.
    const Display saved = Display::Of(engine);
    // Layout depends only on the canvas's width in reference units.
    const bool relayout =
        ui != nullptr && std::abs(saved.SizeInScreenUnits().x - box.CanvasSize().x) > 0.5f;
    if (relayout) {
        // The display takes the size of the letterboxed view without its bars, so the layout gets
        // the canvas width the renderer will use.
        Display shaped;
        shaped.widthPx = box.View().width;
        shaped.heightPx = box.View().height;
        shaped.safeAreaPx = {0, 0, static_cast<float>(shaped.widthPx),
                             static_cast<float>(shaped.heightPx)};
        ui->SetDisplay(shaped);
    }
    if (ui != nullptr) {
        ui->FitCanvases();
        ui->RebuildLayoutsNow();
    }
    {
        // The inner block ends this renderer before the target is returned.
        SdlRenderer renderer(target->Renderer());
        renderer.SetStillPicture(true);
        renderer.SetSoftwareSurface([surface = target->Surface()] { return surface; });
        renderer.Render(engine);
    }
    if (relayout) {
        // If the service now points to another Display, the earlier one is provided again;
        // otherwise the saved values are set.
        if (previous != nullptr && previous != engine.Services().Find<Display>()) {
            engine.Services().Provide<Display>(previous);
            ui->FitCanvases();
        } else {
            ui->SetDisplay(saved);
        }
        ui->RebuildLayoutsNow();
    }
    return target;
}

bool Screenshot::Save(Engine& engine, const std::filesystem::path& file, int width, int height,
                      std::string* error) {
    const auto target = Capture(engine, width, height, error);
    // A null target means Create has already filled in `error`.
    return target != nullptr && target->SavePng(file, error);
}

} // namespace engine
