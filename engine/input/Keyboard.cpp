/*
 * Turns queued key transitions into per-frame key state. Hosts append to one queue; BeginFrame
 * takes as much of it as one frame may show, updates the held, went-down and went-up sets, then
 * lets the back takers claim an Escape press. The getters read those sets until the next
 * BeginFrame.
 */
#include "engine/input/Keyboard.h"

#include <cctype>
#include <string>

namespace engine {

void Keyboard::QueueDown(KeyCode key) {
    pending.push_back({key, true});
}

void Keyboard::QueueUp(KeyCode key) {
    pending.push_back({key, false});
}

void Keyboard::QueuePress(KeyCode key) {
    QueueDown(key);
    QueueUp(key);
}

void Keyboard::BeginFrame() {
    wentDown.reset();
    wentUp.reset();
    std::bitset<KeyCount> touched;
    while (!pending.empty()) {
        const Transition t = pending.front();
        const std::size_t i = Index(t.key);
        // Stopping, rather than skipping this key, keeps the order across keys: with A down, A up,
        // B down queued, B waits for the second frame along with A up.
        if (touched.test(i)) {
            break; // the rest waits for the next frame
        }
        pending.pop_front();
        touched.set(i);
        // A repeated down for a held key reports nothing, yet uses up that key's turn this frame.
        if (t.down && !held.test(i)) {
            held.set(i);
            wentDown.set(i);
        } else if (!t.down && held.test(i)) {
            held.reset(i);
            wentUp.set(i);
        }
    }
    if (wentDown.test(Index(KeyCode::Escape))) {
        for (const auto& [token, taker] : backTakers) {
            if (taker()) {
                // Only the key-down is cleared: GetKey still answers true, and the release still
                // shows as a key-up.
                wentDown.reset(Index(KeyCode::Escape));
                break;
            }
        }
    }
}

int Keyboard::AddBackTaker(std::function<bool()> taker) {
    backTakers.emplace_back(nextTakerToken, std::move(taker));
    return nextTakerToken++;
}

void Keyboard::RemoveBackTaker(int token) {
    std::erase_if(backTakers, [token](const auto& entry) { return entry.first == token; });
}

std::optional<KeyCode> Keyboard::FromName(std::string_view name) {
    std::string lower;
    for (char c : name) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (lower == "escape" || lower == "back") {
        return KeyCode::Escape;
    }
    if (lower == "enter" || lower == "return") {
        return KeyCode::Enter;
    }
    if (lower == "space") {
        return KeyCode::Space;
    }
    if (lower == "backspace") {
        return KeyCode::Backspace;
    }
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (lower[0] - 'a'));
    }
    return std::nullopt;
}

} // namespace engine
