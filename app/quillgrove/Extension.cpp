/*
 * Holds the one generator behind Shuffle calls that pass none.
 */
#include "app/quillgrove/Extension.h"

#include <random>

engine::Random& Extension::Rng() {
    static engine::Random rng(std::random_device{}());
    return rng;
}
