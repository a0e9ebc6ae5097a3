/*
 * Stores the scene loader as a handle; passing null clears it.
 */
#include "app/SOInasances.h"

#include "app/ScenesController.h"

void SOInasances::SetScenesController(::ScenesController* controller) {
    slot = engine::Handle<::ScenesController>(controller);
}
