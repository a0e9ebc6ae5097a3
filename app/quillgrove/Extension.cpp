#include "app/quillgrove/Extension.h"

#include <random>

namespace Larkspur::Quillgrove {

engine::Random& Extension::Rng() {
    static engine::Random rng(std::random_device{}());
    return rng;
}

} // namespace Larkspur::Quillgrove
