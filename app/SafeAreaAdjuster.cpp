#include "app/SafeAreaAdjuster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/RectTransform.h"

namespace Larkspur {

SafeAreaAdjuster::AdsHooks& SafeAreaAdjuster::Ads() {
    static AdsHooks hooks;
    return hooks;
}

bool SafeAreaAdjuster::AdsRemoved() {
    return Ads().adsRemoved ? Ads().adsRemoved() : false;
}

bool SafeAreaAdjuster::AdsInitialized() {
    return Ads().adsInitialized ? Ads().adsInitialized() : true;
}

void SafeAreaAdjuster::Start() {
    if (adjustForBannerAd && AdsRemoved()) {
        adjustForBannerAd = false;
    }
    Adjust();
    if (!AdsInitialized()) {
        initializedConnection = Ads().onInitialized.Add([this] {
            initializedConnection.Disconnect();
            Adjust();
        });
        adsConnections += initializedConnection;
    }
    adsConnections += Ads().onAdsRemoved.Add([this] {
        // No banner any more: its room goes too.
        if (AdsRemoved()) {
            adjustForBannerAd = false;
        }
        Adjust();
    });
}

void SafeAreaAdjuster::OnDestroy() {
    adsConnections.DisconnectAll();
}

void SafeAreaAdjuster::Adjust() {
    engine::RectTransform* rect = RectT();
    if (rect == nullptr) {
        return;
    }
    const engine::Display& display = engine::Display::Of(GetEngine());
    const engine::Canvas* canvas = engine::Canvas::Of(GetGameObject());
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : display.ScaleFactor();
    // The safe area's top edge measured from the screen's top (its y, as the area is y-down):
    // the screen height minus that edge in y-up terms.
    float inset = scale > 0 ? display.safeAreaPx.y / scale : 0;
    if (adjustForBannerAd) {
        inset += bottomOffset;
    }
    rect->SetOffsetMin({rect->OffsetMin().x, inset});
}

} // namespace Larkspur
