#pragma once

#include "engine/core/SingletonComponent.h"

namespace Larkspur::Quillgrove {

// The one-instance base of the Letter Maze and Photo Clue components; it behaves as the app's.
template <class T> using SingletonComponent = engine::SingletonComponent<T>;

} // namespace Larkspur::Quillgrove
