#pragma once

#include "engine/core/Component.h"

namespace Larkspur {

// Marks a control the button spammer must never press (quit, purchases, external links).
class ButtonSpamIgnore final : public engine::Component {};

} // namespace Larkspur
