#pragma once

#include "engine/core/Handle.h"

#include <string>

namespace Larkspur {

class Popup;

// One entry of a scene's popup list.
struct PopupInfo {
    std::string popupId;
    engine::Handle<Popup> popup;
};

} // namespace Larkspur
