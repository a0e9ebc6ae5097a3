#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where Detect looks; tests point these at fixture files.
struct DeviceSources {
    std::filesystem::path productName = "/sys/devices/virtual/dmi/id/product_name";
    std::vector<std::filesystem::path> machineIds = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
};

struct DeviceInfo {
    std::string model;            // e.g. "ThinkPad X1 Carbon", else "Desktop"
    std::string operatingSystem;  // e.g. "Linux 6.1.0 x86_64"
    std::string uniqueIdentifier; // the override, else a digest of the machine id, else "n/a"

    // The machine id itself is never exposed: only a digest salted with the app's name, so it
    // can't be matched against other programs' records.
    static DeviceInfo Detect(std::optional<std::string> guidOverride,
                             const DeviceSources& sources = {});
};

} // namespace engine
