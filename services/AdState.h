#pragma once

namespace Larkspur {

// Where one kind of ad stands with its network.
enum class AdState { None = 0, Loading = 1, Loaded = 2, Showing = 3, Shown = 4, Wait = 5 };

// The player's answer about ad personalisation.
enum class ConsentType { Unknown = 0, Personalized = 1, NonPersonalized = 2 };

// The networks the mobile ads manager can hand a kind of ad to.
enum class AdNetwork { None = 0, Local = 1 };

const char* ConsentTypeName(ConsentType consent);
const char* AdStateName(AdState state);

} // namespace Larkspur
