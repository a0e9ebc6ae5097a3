#pragma once

#include "app/ISaveable.h"
#include "app/SingletonComponent.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/ScopedConnections.h"

#include <string>
#include <string_view>

// The player's coins: one count shared by the four games, the theme shop, the daily gift and
// rewarded ads. The count is process-wide, so it survives scene loads whichever wallet object
// exists; a wallet object loads it from the save store when it is created and saves it there.
class CoinsManager final : public Larkspur::SingletonComponent<CoinsManager>,
                           public Larkspur::ISaveable {
public:
    static constexpr int MaxCoins = 9999;
    static constexpr int MinCoins = 0;

    // The coin count. Writing it directly neither clamps nor refreshes any display.
    static inline int NumCoins = 0;

    // Adds num (negative to spend), clamps to 0..9999 and shows the new count on the coin counter.
    static void IncreaceNumCoins(int num);
    // Adds num and clamps to 0..9999; the caller animates or refreshes the display itself.
    static void IncreaceNumCoinsWithoutAnimation(int num);
    // Adds num, lowers the result to 9999 if above (no lower bound) and refreshes the display.
    void IncreaceNumCoinsAfterAds(int num);

    // The remote coin value: "" does nothing; a text with "-" is parsed whole and added, one with
    // "+" is parsed without its plus signs and added (both clamped); anything else sets the count
    // unclamped. A text that does not parse counts as 0.
    void SetCoins(std::string_view coinsDelta);

    // Hook for the remote settings: they raise it, with the user record's "coins" text, each time
    // the record has been parsed. The live wallet applies it once through SetCoins.
    static engine::Event<const std::string&>& OnRemoteCoinsParsed();

    std::string SaveId() const override { return "coins_manager"; }
    engine::JSONNode Save() override;

    // Settings.
    int startCoinCount = 200;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static int Clamp(long long value);
    static void RefreshDisplay();

    engine::Connection fileLoaded;
    engine::ScopedConnections connections;
};
