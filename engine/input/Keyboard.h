#pragma once

#include <bitset>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class KeyCode : unsigned char {
    Escape, // also the platform's back key
    Enter,
    Space,
    Backspace,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

// Key state as components see it during one frame. Hosts queue raw transitions; BeginFrame applies
// them, at most one transition per key per frame, so a press and release in one batch still shows
// as a key-down frame followed by a key-up frame.
class Keyboard {
public:
    void QueueDown(KeyCode key);
    void QueueUp(KeyCode key);
    // Down now, up on the following frame.
    void QueuePress(KeyCode key);
    void BeginFrame();
    bool HasPending() const { return !pending.empty(); }

    bool GetKey(KeyCode key) const { return held.test(Index(key)); }
    bool GetKeyDown(KeyCode key) const { return wentDown.test(Index(key)); }
    bool GetKeyUp(KeyCode key) const { return wentUp.test(Index(key)); }

    // A layer over the whole app (a full-screen ad) takes the back key before the app does, as a
    // platform's own overlay would: when a taker answers true to a press of Escape, the press is
    // not seen as a key-down. Takers are asked in the order they were added.
    int AddBackTaker(std::function<bool()> taker);
    void RemoveBackTaker(int token);

    // "escape" (or "back"), "enter", "space", "backspace", "a" … "z"; case-insensitive.
    static std::optional<KeyCode> FromName(std::string_view name);

private:
    static constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    struct Transition {
        KeyCode key;
        bool down;
    };
    std::deque<Transition> pending;
    std::bitset<KeyCount> held, wentDown, wentUp;
    std::vector<std::pair<int, std::function<bool()>>> backTakers;
    int nextTakerToken = 1;
};

} // namespace engine
