#pragma once

#include <string>

// The device as the analytics feed reports it. The identifier also names the player's remote
// record and picks the level order.
struct DeviceInfo {
    std::string guid;
    std::string deviceModel;
    std::string os;
};
