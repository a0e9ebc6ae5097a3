#include "app/CoinsManager.h"

#include "app/CoinAnimationManager.h"
#include "app/SaveManager.h"
#include "app/SingletonLookup.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

constexpr std::string_view Tag = "CoinsManager";
constexpr std::string_view SaveKey = "coins_manager";

// A decimal 32-bit integer with optional white space around it and an optional sign; anything
// else, or a value out of range, gives 0.
int ParseOrZero(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return 0;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return value;
}

} // namespace

int CoinsManager::Clamp(long long value) {
    return static_cast<int>(std::clamp<long long>(value, MinCoins, MaxCoins));
}

void CoinsManager::IncreaceNumCoins(int num) {
    IncreaceNumCoinsWithoutAnimation(num);
    RefreshDisplay();
}

void CoinsManager::IncreaceNumCoinsWithoutAnimation(int num) {
    // Summed wide: an unclamped remote count near the int limit must not overflow.
    NumCoins = Clamp(static_cast<long long>(NumCoins) + num);
}

void CoinsManager::IncreaceNumCoinsAfterAds(int num) {
    const long long sum = static_cast<long long>(NumCoins) + num;
    NumCoins = static_cast<int>(std::clamp<long long>(sum, INT_MIN, MaxCoins));
    RefreshDisplay();
}

void CoinsManager::SetCoins(std::string_view coinsDelta) {
    if (coinsDelta.empty()) {
        return;
    }
    if (coinsDelta.find('-') != std::string_view::npos) {
        IncreaceNumCoins(ParseOrZero(coinsDelta));
        return;
    }
    if (coinsDelta.find('+') != std::string_view::npos) {
        std::string digits(coinsDelta);
        std::erase(digits, '+');
        IncreaceNumCoins(ParseOrZero(digits));
        return;
    }
    NumCoins = ParseOrZero(coinsDelta);
    RefreshDisplay();
}

engine::Event<const std::string&>& CoinsManager::OnRemoteCoinsParsed() {
    static engine::Event<const std::string&> event;
    return event;
}

engine::JSONNode CoinsManager::Save() {
    engine::JSONNode state = engine::JSONNode::MakeObject();
    state.Set("num_coins", engine::JSONNode(NumCoins));
    return state;
}

void CoinsManager::RefreshDisplay() {
    if (auto* display = Larkspur::FindInstance<Larkspur::Tilestack::CoinAnimationManager>()) {
        display->SetCoinsText(NumCoins);
    }
}

void CoinsManager::Awake() {
    if (auto* store = Larkspur::FindInstance<Larkspur::SaveManager>()) {
        store->Register(this);
        fileLoaded =
            store->OnFileLoaded.Add([this](const std::string& key, const engine::JSONNode& value) {
                if (key != SaveKey) {
                    return;
                }
                // A damaged record without a count is treated like no record.
                const engine::JSONNode& saved = value["num_coins"];
                NumCoins = saved.IsNumber() ? saved.AsInt() : startCoinCount;
                fileLoaded.Disconnect();
                RefreshDisplay();
            });
        store->LoadSave(*this);
        fileLoaded.Disconnect();
    } else {
        engine::Log::Warning(Tag, "No save store: the coin count is neither loaded nor saved.");
    }
    RefreshDisplay();
    connections += OnRemoteCoinsParsed().Add([this](const std::string& coinsDelta) {
        // Every live wallet is subscribed; only the registered one applies a delta, so an
        // adjustment is never counted twice.
        if (Instance() == this) {
            SetCoins(coinsDelta);
        }
    });
}

void CoinsManager::OnDestroy() {
    connections.DisconnectAll();
    fileLoaded.Disconnect();
    // The next save writes the count once more and then forgets this object.
    if (Larkspur::SaveManager::Exists()) {
        Larkspur::SaveManager::Instance()->Remove(this);
    }
}
