/*
 * Hands addresses to the opener service the engine provides, and builds the mail links and device
 * details that a support mail needs. Escape does the encoding that MailLink relies on, and nothing
 * here keeps state between calls.
 */
#include "services/AppLinks.h"

#include "app/SingletonLookup.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"
#include "services/AnalyticsManager.h"

bool AppLinks::Open(engine::Engine& engine, std::string_view url) {
    if (auto* opener = engine.Services().Find<engine::UrlOpener>()) {
        return opener->Open(url);
    }
    engine::LoggingUrlOpener logOnly;
    return logOnly.Open(url);
}

std::string AppLinks::Escape(std::string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size() * 3);
    for (const char c : text) {
        // A plain char may be signed: 0xC3 would then be negative, and the shift below would index
        // outside the table.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                           byte == '.' || byte == '~';
        if (plain) {
            escaped += c;
        } else {
            // High nibble first: '&' is 0x26 and becomes "%26".
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0F];
        }
    }
    return escaped;
}

std::string AppLinks::MailLink(std::string_view address, std::string_view subject,
                               std::string_view body) {
    // The address goes in as given, while escaping keeps an '&' in the subject from starting a new
    // field.
    return "mailto:" + std::string(address) + "?subject=" + Escape(subject) +
           "&body=" + Escape(body);
}

AppLinks::Device AppLinks::SupportDevice(engine::Engine& engine) {
    Device device;
    if (const AnalyticsManager* analytics = Larkspur::FindInstance<AnalyticsManager>()) {
        device.model = analytics->deviceInfo.deviceModel;
        device.guid = analytics->deviceInfo.guid;
    }
    // Each field falls back on its own: a model from analytics can pair with the platform's
    // identifier, and a field that neither source fills stays empty.
    if (const auto* platform = engine.Services().Find<engine::DeviceInfo>()) {
        if (device.model.empty()) {
            device.model = platform->model;
        }
        if (device.guid.empty()) {
            device.guid = platform->uniqueIdentifier;
        }
    }
    return device;
}
