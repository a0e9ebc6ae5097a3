#include "engine/input/PointerEvent.h"
