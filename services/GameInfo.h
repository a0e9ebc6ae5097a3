#pragma once

#include <string>

// The event being posted; a fresh one is made for every event.
struct GameInfo {
    std::string game;
    std::string level;
    std::string pack;
    std::string quest;
    std::string word;
    std::string action;
    int brilliance = 0;   // game 1's points
    int intelligence = 0; // game 2's
    int iq = 0;           // game 3's
    int ability = 0;      // game 4's
    std::string filename;
};
