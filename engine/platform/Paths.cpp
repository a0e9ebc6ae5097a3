/*
 * Works out the app's data and cache folders and makes sure both can be used before handing them
 * out. Resolve checks the app name, picks each folder from the options or the environment, then
 * creates and tests them. Failures come back as nullopt, with the reason written when the caller
 * passed a string for it.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// An unset or empty HOME falls back to the user's entry in the password database. That entry's
// strings live in the local buffer, so the path is copied out before returning.
std::optional<std::filesystem::path> HomeDir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home);
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the fallback under the home folder.
std::optional<std::filesystem::path> XdgDir(const char* variable, const char* underHome) {
    if (const char* value = std::getenv(variable); value != nullptr) {
        std::filesystem::path dir(value);
        // An empty variable fails this test too and gets the fallback.
        if (dir.is_absolute()) {
            return dir;
        }
    }
    const auto home = HomeDir();
    if (!home) {
        return std::nullopt;
    }
    return *home / underHome;
}

bool Prepare(const std::filesystem::path& dir, std::string_view role, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Catches a path that exists as something other than a folder.
    if (!ec && !std::filesystem::is_directory(dir, ec)) {
        ec = std::make_error_code(std::errc::not_a_directory);
    }
    // Creating files in a folder takes both write and search permission.
    if (!ec && ::access(dir.c_str(), W_OK | X_OK) != 0) {
        ec = std::error_code(errno, std::generic_category());
    }
    if (ec) {
        if (error != nullptr) {
            *error = "cannot use " + dir.string() + " as the " + std::string(role) +
                     " folder: " + ec.message();
        }
        return false;
    }
    return true;
}

} // namespace

std::optional<Paths> Paths::Resolve(const PathOptions& options, std::string* error) {
    const std::filesystem::path app(options.appName);
    // Rejects names such as "a/b", "/x" or "..", which would lead outside a folder directly under
    // the base. The check applies even when both folders are given explicitly.
    if (app.empty() || app.has_parent_path() || app == "." || app == "..") {
        if (error != nullptr) {
            *error = "the app name must be a plain folder name";
        }
        return std::nullopt;
    }
    // An explicit folder is used as it stands, without the app name added.
    auto dataDir = options.dataDir;
    if (!dataDir) {
        if (auto base = XdgDir("XDG_DATA_HOME", ".local/share")) {
            dataDir = *base / options.appName;
        }
    }
    auto cacheDir = options.cacheDir;
    if (!cacheDir) {
        if (auto base = XdgDir("XDG_CACHE_HOME", ".cache")) {
            cacheDir = *base / options.appName;
        }
    }
    if (!dataDir || !cacheDir) {
        if (error != nullptr) {
            *error = "no home folder to keep the app's files in";
        }
        return std::nullopt;
    }
    // Stops at the first failure, so the reason concerns that folder. When the cache folder fails,
    // the data folder has already been created and stays.
    if (!Prepare(*dataDir, "data", error) || !Prepare(*cacheDir, "cache", error)) {
        return std::nullopt;
    }
    return Paths(std::move(*dataDir), std::move(*cacheDir));
}

} // namespace engine
