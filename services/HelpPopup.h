#pragma once

#include "app/Popup.h"
#include "app/PopupInfo.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Larkspur {
class PopupManager;
}

// The ask-a-friend popup "help": its share button hides it, shares a picture of the puzzle with
// a short message and a link to the app, and sends the "AskFriend" event.
class HelpPopup final : public Larkspur::Popup {
public:
    static constexpr std::string_view Id = "help";
    static constexpr std::string_view ShareSubject = "Glyph Garden";
    static constexpr std::string_view ShareText =
        "Can you help me find all the words? #glyphgarden";

    // Builds the popup (object "help") on `canvas`; add the result to the scene's list.
    static Larkspur::PopupInfo Add(engine::GameObject& canvas);
    // The scene's help popup, built on first use when its list has none.
    static HelpPopup* FindOrAdd(Larkspur::PopupManager& popups);

    // Setting: the short link to the app that follows the text.
    std::string shortLink = "https://larkspur.example/glyphgarden";

    // The text that goes with the picture.
    std::string Message() const;
    void Share();
};
