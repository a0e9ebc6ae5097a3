/*
 * Lets Larkspur code name the engine's one-instance component base without qualification.
 */
#pragma once

#include "engine/core/SingletonComponent.h"

namespace Larkspur {

template <class T> using SingletonComponent = engine::SingletonComponent<T>;

} // namespace Larkspur
