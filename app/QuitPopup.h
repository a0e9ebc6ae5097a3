#pragma once

#include "app/Popup.h"

// The menu's "quit" popup: its confirm control calls Quit(), its cancel control hides it.
class QuitPopup final : public Larkspur::Popup {
public:
    // Asks the host to end the app; the save store writes everything as the scenes close.
    void Quit();
};
