/*
 * Gathers what the host machine can tell about itself: a model, a system description and an
 * identifier. Detect reads its files through FirstLine and tries the machine-id files in order
 * until one gives text; a source that can't be read leaves a fallback value in place, so one
 * missing file doesn't spoil the rest.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Strings.h"
#include "engine/platform/PosixFileSystem.h"

#include <cstdint>
#include <cstdio>
#include <sys/utsname.h>

namespace engine {

namespace {

std::string FirstLine(const std::filesystem::path& file) {
    PosixFileSystem fs;
    const auto text = fs.ReadAll(file);
    if (!text) {
        return {};
    }
    // Without a newline find returns npos and substr keeps the whole text; "abc\nxyz" gives "abc".
    return std::string(Strings::Trim(std::string_view(*text).substr(0, text->find('\n'))));
}

// FNV-1a, 64 bits: stable across builds and platforms, unlike std::hash.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // The cast stops bytes above 127 from sign-extending where char is signed, which would
        // change the upper hash bits and so the result.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) {
        return "Unknown";
    }
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

} // namespace

DeviceInfo DeviceInfo::Detect(std::optional<std::string> guidOverride,
                              const DeviceSources& sources) {
    DeviceInfo info;
    info.model = FirstLine(sources.productName);
    if (info.model.empty()) {
        info.model = "Desktop";
    }
    info.operatingSystem = OperatingSystem();
    if (guidOverride && !guidOverride->empty()) {
        info.uniqueIdentifier = std::move(*guidOverride);
        return info;
    }
    info.uniqueIdentifier = "n/a";
    for (const auto& file : sources.machineIds) {
        const std::string machineId = FirstLine(file);
        if (!machineId.empty()) {
            // Sixteen hex digits and the terminator; the zero padding keeps small hashes at the
            // same length.
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx",
                          static_cast<unsigned long long>(Fnv1a(machineId + "glyphgarden")));
            info.uniqueIdentifier = hex;
            break;
        }
    }
    return info;
}

} // namespace engine
