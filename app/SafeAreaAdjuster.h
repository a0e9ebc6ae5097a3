#pragma once

#include "app/UIComponentBase.h"
#include "engine/core/Event.h"
#include "engine/core/ScopedConnections.h"

#include <functional>

namespace Larkspur {

// Lifts the rectangle's bottom edge by the device's top inset (plus bottomOffset while a banner
// may show), in canvas units. Base of screens.
class SafeAreaAdjuster : public UIComponentBase {
public:
    bool adjustForBannerAd = false;
    float bottomOffset = 0; // canvas units, the banner's height

    // Hook filled by the ads service: whether ads are removed / the ad network is initialised,
    // and the events it raises on those changes. Defaults: not removed, initialised.
    struct AdsHooks {
        std::function<bool()> adsRemoved;
        std::function<bool()> adsInitialized;
        engine::Event<> onInitialized;
        engine::Event<> onAdsRemoved;
    };
    static AdsHooks& Ads();

    // Sets the bottom edge offset from the safe area now.
    void Adjust();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static bool AdsRemoved();
    static bool AdsInitialized();

    engine::ScopedConnections adsConnections;
    engine::Connection initializedConnection;
};

} // namespace Larkspur
