/*
 * Chooses the remote database for the run from the start-up choice. Open settles the token first,
 * then branches on IsWebAddress: a web address gives a REST client, anything else a local JSON
 * file. The rule about where a token may be sent applies on the web branch alone, since the file
 * store takes no token. The caller owns the returned object.
 */
#include "services/RemoteDatabaseSetup.h"

#include "engine/core/Log.h"
#include "engine/platform/LocalJsonDatabase.h"
#include "engine/platform/RestDatabase.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

constexpr std::string_view Tag = "RemoteDatabase";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

bool RemoteDatabaseSetup::IsWebAddress(std::string_view address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

std::unique_ptr<engine::RemoteDatabase>
RemoteDatabaseSetup::Open(const Choice& choice, const std::filesystem::path& dataDir,
                          engine::FileSystem& fs, engine::MainThreadQueue& queue, engine::Web& web,
                          std::string* error) {
    std::string token = choice.authToken.value_or("");
    // An empty token in the choice still counts as given, so the environment variable is not
    // consulted then.
    if (!choice.authToken) {
        if (const char* variable = std::getenv(TokenVariable)) {
            token = variable;
        }
    }
    if (choice.address && IsWebAddress(*choice.address)) {
        if (!token.empty() && !engine::RestDatabase::MaySendToken(*choice.address)) {
            if (error != nullptr) {
                *error = "the remote database token is only sent over https";
            }
            return nullptr;
        }
        engine::RestOptions options;
        options.baseUrl = *choice.address;
        options.authToken = std::move(token);
        options.authStyle = choice.authInQuery ? engine::RestOptions::AuthStyle::QueryParameter
                                               : engine::RestOptions::AuthStyle::Header;
        options.seed = choice.seed;
        return std::make_unique<engine::RestDatabase>(web, std::move(options));
    }
    if (!token.empty()) {
        engine::Log::Info(Tag, "The remote database is a local file; its token is not used.");
    }
    // A given path is used as it stands; only the default name is placed under `dataDir`.
    const std::filesystem::path file =
        choice.address ? std::filesystem::path(*choice.address) : dataDir / DefaultFile;
    return std::make_unique<engine::LocalJsonDatabase>(fs, file, queue);
}
