#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

// Leaving the app for a web page, a store page or a mail, and the addresses it leaves for.
class AppLinks {
public:
    // Through the platform's UrlOpener service; without one the address is only logged (as in
    // headless runs). False when it was refused or could not be handed on.
    static bool Open(engine::Engine& engine, std::string_view url);

    // Percent-escapes everything but letters, digits and "-_.~", so spaces become "%20" and
    // line breaks "%0D%0A".
    static std::string Escape(std::string_view text);
    // "mailto:<address>?subject=<subject>&body=<body>", subject and body escaped.
    static std::string MailLink(std::string_view address, std::string_view subject,
                                std::string_view body);

    // What a support mail says about the device: its model and the app's device identifier
    // (the analytics manager's, else the platform's).
    struct Device {
        std::string model;
        std::string guid;
    };
    static Device SupportDevice(engine::Engine& engine);
};
