#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// The personalised-ads consent page. Yes and No record the answer in the preferences
// ("result_gdpr" = 1 once answered, "result_gdpr_sdk" = 1 for yes, 0 for no) and hide the main
// panel; Close goes on to the menu.
class GDPR final : public engine::Component {
public:
    static constexpr std::string_view Title = "Appodeal Demo";
    static constexpr std::string_view DefaultMainString =
        " personalizes your advertising experience using Appodeal. Appodeal and its partners may "
        "collect and process personal data such as device identifiers, location data, and other "
        "demographic and interest data to provide advertising experience tailored to you. By "
        "consenting to this improved ad experience, you'll see ads that Appodeal and its partners "
        "believe are more relevant to you. Learn more. By agreeing, you confirm that you are over "
        "the age of 16 and would like a personalized ad experience.";

    // Settings.
    engine::Handle<engine::GameObject> mainPanel;
    engine::Handle<engine::GameObject> yesPanel;
    engine::Handle<engine::GameObject> noPanel;
    engine::Handle<engine::Text> text;
    std::string mainString{DefaultMainString};
    std::string privacyPolicyUrl = "https://www.appodeal.com/privacy-policy";

    void Yes();
    void No();
    // Asks the platform to open privacyPolicyUrl in the system browser.
    void OpenPrivacyPolicy();
    void Close();

    // Hook for the platform's URL opening, which subscribes when the app starts.
    static engine::Event<const std::string&>& OnOpenUrl();

protected:
    void Start() override;

private:
    void Answer(bool agreed);
};
