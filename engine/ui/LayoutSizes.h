#pragma once

namespace engine {

// What a rect asks of a layout group on one axis: the least it needs, the size it would like, and
// its share of any space left over (0 takes none).
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

} // namespace engine
