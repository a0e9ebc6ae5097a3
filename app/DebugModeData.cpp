/*
 * Counts taps and, at a check, compares the total with UnlockCount and clears it, so that each
 * allowed check begins a new count.
 */
#include "app/DebugModeData.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <string>

void DebugModeData::Add() {
    if (!isCanChange) {
        return;
    }
    ++counter;
    engine::Log::Info("", "Count: " + std::to_string(counter));
}

bool DebugModeData::CheckCount() {
    if (!isCanChange) {
        return false;
    }
    // The match is exact: an eighth tap before the check misses the 7, and the count still goes
    // back to 0.
    const bool matched = counter == UnlockCount;
    if (matched) {
        IsDebugMode = !IsDebugMode;
        engine::Log::Info("",
                          std::string("Debug mode status: ") + (IsDebugMode ? "true" : "false"));
    }
    counter = 0;
    engine::Log::Info("", "Count: 0");
    return matched;
}

void DebugModeData::Check() {
    CheckCount();
}

void DebugModeData::CheckAndResetGame2() {
    if (!CheckCount()) {
        return;
    }
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
        engine->Scenes().LoadScene("Rimlink");
    }
}
