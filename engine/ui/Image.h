#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A sprite (or a plain rectangle) tinted by the colour.
class Image final : public Graphic {
public:
    std::string sprite; // a sprite name the renderer knows; "" draws a plain rectangle
    bool preserveAspect = false;
    float fillAmount = 1; // 0..1, share drawn from the left

    std::unique_ptr<Component> Clone() const override;
};

} // namespace engine
