/*
 * Stands in for a share dialog: it checks that the request names a regular file, logs the details
 * and keeps a copy of the request.
 */
#include "engine/platform/ShareSheet.h"

#include "engine/core/Log.h"

#include <system_error>

namespace engine {

namespace {
constexpr std::string_view Tag = "ShareSheet";
}

bool LocalShareSheet::Share(const ShareRequest& request) {
    std::error_code error;
    // With the error argument a failed lookup gives false instead of throwing, so it is refused
    // like a missing file, and last keeps the earlier request.
    if (request.file.empty() || !std::filesystem::is_regular_file(request.file, error)) {
        Log::Warning(Tag, "Nothing to share: no file at " + request.file.string());
        return false;
    }
    Log::Info(Tag, "Ready to share \"" + request.subject + "\": " + request.file.string() +
                       " with the text \"" + request.text + "\"");
    last = request;
    return true;
}

} // namespace engine
