#pragma once

#include "engine/platform/RemoteDatabase.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class FileSystem;
class MainThreadQueue;
class Web;
} // namespace engine

// Builds the remote database the program was started with: a REST client for an http or https
// address, otherwise a JSON document (the file given, or remote.json in the data folder).
class RemoteDatabaseSetup {
public:
    // Read when no token is given on the command line, so the secret need not show in the
    // process list.
    static constexpr const char* TokenVariable = "GLYPHGARDEN_REMOTE_TOKEN";
    static constexpr const char* DefaultFile = "remote.json";

    struct Choice {
        std::optional<std::string> address; // a file or an http(s) address
        std::optional<std::string> authToken;
        bool authInQuery = false; // the token as the "auth" query parameter, not a header
        std::uint32_t seed = 0;   // for the retry jitter
    };

    static bool IsWebAddress(std::string_view address);
    // Null with the reason when the choice cannot be used (a token for a plain-http host).
    static std::unique_ptr<engine::RemoteDatabase>
    Open(const Choice& choice, const std::filesystem::path& dataDir, engine::FileSystem& fs,
         engine::MainThreadQueue& queue, engine::Web& web, std::string* error);
};
