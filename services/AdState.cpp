/*
 * Gives consent answers and ad states a fixed text, as string literals that callers need not free.
 */
#include "services/AdState.h"

namespace Larkspur {

const char* ConsentTypeName(ConsentType consent) {
    switch (consent) {
    case ConsentType::Personalized:
        return "Personalized";
    case ConsentType::NonPersonalized:
        return "NonPersonalized";
    case ConsentType::Unknown:
        break;
    }
    // Reached for Unknown and for numbers outside the enum. Without a default label, compilers can
    // warn when a new enumerator is not handled.
    return "Unknown";
}

const char* AdStateName(AdState state) {
    switch (state) {
    case AdState::Loading:
        return "Loading";
    case AdState::Loaded:
        return "Loaded";
    case AdState::Showing:
        return "Showing";
    case AdState::Shown:
        return "Shown";
    case AdState::Wait:
        return "Wait";
    case AdState::None:
        break;
    }
    return "None";
}

} // namespace Larkspur
