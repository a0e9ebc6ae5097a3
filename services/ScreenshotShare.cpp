/*
 * Takes a picture of the screen once the popup that asked for it has gone, and passes the file on
 * for sharing. Run does the waiting and then calls CaptureAndShare, which can also be called
 * directly when nothing covers the screen. Capture and sharing each use a registered engine
 * service or a local fallback.
 */
#include "services/ScreenshotShare.h"

#include "app/Popup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/ShareSheet.h"

namespace {
constexpr std::string_view Tag = "ShareScreenshot";
}

// `engine` is held by reference across the waits, so it must outlive the routine; the message is a
// copy.
engine::Routine ScreenshotShare::Run(engine::Engine& engine,
                                     engine::Handle<Larkspur::Popup> covering, Message message) {
    // The picture shows the puzzle, not the popup that asked for it.
    co_await engine::WaitUntil([covering] {
        // The handle is resolved at each check, so a popup destroyed while waiting ends the wait
        // too.
        const Larkspur::Popup* popup = covering.Get();
        return popup == nullptr || popup->state == Larkspur::Popup::State::Hidden;
    });
    co_await engine::EndOfFrame();
    co_await engine::NextFrame();
    CaptureAndShare(engine, message);
}

bool ScreenshotShare::CaptureAndShare(engine::Engine& engine, const Message& message) {
    const auto* paths = engine.Services().Find<engine::Paths>();
    if (paths == nullptr) {
        engine::Log::Error(Tag, "No cache folder; nothing shared.");
        return false;
    }
    const std::filesystem::path file = paths->CacheDir() / FileName;
    engine::ScreenCapture* capture = engine.Services().Find<engine::ScreenCapture>();
    // The fallback lives on the stack until the function returns, so the pointer to it stays valid
    // for the capture below.
    engine::FrameScreenCapture frameCapture;
    if (capture == nullptr) {
        capture = &frameCapture;
    }
    std::string error;
    // The file name is fixed, so an older picture may still be there; returning on failure keeps
    // it from being shared as the new one.
    if (!capture->CapturePng(engine, file, &error)) {
        engine::Log::Error(Tag, "The screen could not be captured: " + error);
        return false;
    }
    engine::ShareSheet* sheet = engine.Services().Find<engine::ShareSheet>();
    engine::LocalShareSheet localSheet;
    if (sheet == nullptr) {
        sheet = &localSheet;
    }
    return sheet->Share({file, message.subject, message.text});
}
