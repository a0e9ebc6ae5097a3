#pragma once

// The debug switch's shared state: one object for the whole run, held by the debug object and
// every scene controller. Controls count taps with Add() and then Check(); tapping exactly
// UnlockCount times flips the switch, but only while changes are allowed (the admin role).
class DebugModeData {
public:
    static constexpr int UnlockCount = 7;

    bool IsDebugMode = false;
    int counter = 0; // taps counted so far
    bool isCanChange = false;

    void SetChangeRule(bool canChange) { isCanChange = canChange; }
    void Add();
    void Check();
    // As Check(); a flip also loads the Rim Link scene, whose level list it unlocks.
    void CheckAndResetGame2();

private:
    // True when the count matched and the switch flipped.
    bool CheckCount();
};
