/*
 * Forwards a quit to the engine without hiding the popup first.
 */
#include "app/QuitPopup.h"

#include "engine/core/Engine.h"

void QuitPopup::Quit() {
    GetEngine().RequestQuit();
}
