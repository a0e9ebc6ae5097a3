#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What the player hands to another app: a file, with a subject and a text to go with it.
struct ShareRequest {
    std::filesystem::path file;
    std::string subject;
    std::string text;
};

// The platform's share sheet.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // False (logged) when there is nothing to share: the file is missing.
    virtual bool Share(const ShareRequest& request) = 0;
};

// The desktop's share sheet: there is no sheet to open, so it says where the file is, so the
// player can send it on themselves.
class LocalShareSheet final : public ShareSheet {
public:
    bool Share(const ShareRequest& request) override;
    // The last request that was shared.
    const std::optional<ShareRequest>& Last() const { return last; }

private:
    std::optional<ShareRequest> last;
};

} // namespace engine
