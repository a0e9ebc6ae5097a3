#pragma once

#include <string>

// The player as the analytics feed reports it; field names are the collection form's.
struct PlayerData {
    bool isLogged = false;
    std::string player_id;
    std::string player_name;
    bool isLoggedFB = false;
    std::string player_id_fb;
    std::string player_name_fb;
    int play_time = 0;  // seconds of running, across runs
    int total_time = 0; // seconds since the first start
    int ads_b = 0;      // banners shown
    int ads_rv = 0;     // rewarded videos shown
    int ads_int = 0;    // interstitials shown
};
