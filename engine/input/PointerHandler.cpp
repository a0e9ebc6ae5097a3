#include "engine/input/PointerHandler.h"
