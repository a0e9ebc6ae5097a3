/*
 * Checks addresses and passes accepted ones to the desktop's xdg-open in a separate process. Open
 * runs IsAllowed, then the subclass's Launch, and records the address only if Launch returns true.
 * SystemUrlOpener keeps the ids of its child processes so that finished ones can be collected
 * later.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

namespace {

constexpr std::string_view Tag = "UrlOpener";

// Only text is lowered, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            return false;
        }
    }
    for (const std::string_view scheme : {"https://", "http://", "mailto:"}) {
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) {
            return true;
        }
    }
    return false;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning(Tag, "Refused to open an address that is not http, https or mailto.");
        return false;
    }
    std::string address(url);
    if (!Launch(address)) {
        return false;
    }
    opened.push_back(std::move(address));
    return true;
}

SystemUrlOpener::~SystemUrlOpener() {
    ReapFinished();
}

void SystemUrlOpener::ReapFinished() {
    std::erase_if(children, [](pid_t child) {
        int status = 0;
        // WNOHANG gives 0 while the child still runs, so its id stays. An ended child or an error
        // gives another value and drops it. Uncollected children would remain as zombies.
        return waitpid(child, &status, WNOHANG) != 0;
    });
}

bool SystemUrlOpener::Launch(const std::string& url) {
    // Openers hand the address to the browser or mail program and end at once; they are reaped
    // on the next call rather than waited for.
    ReapFinished();
    // argv needs writable strings, hence the local copies; they must last until posix_spawnp
    // returns.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int result = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself rather than setting errno. Zero means that the
    // process was created, not that a page opened.
    if (result != 0) {
        Log::Error(Tag, std::string("Could not start xdg-open: ") + std::strerror(result));
        return false;
    }
    children.push_back(child);
    Log::Info(Tag, "Opened " + url);
    return true;
}

bool LoggingUrlOpener::Launch(const std::string& url) {
    Log::Info(Tag, "Would open " + url);
    return true;
}

} // namespace engine
