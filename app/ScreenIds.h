#pragma once

#include <array>
#include <string_view>

// Screen ids of the screen manager (Tile Stack and Rim Link scenes).
namespace Larkspur::ScreenIds {

inline constexpr std::string_view Main = "main";     // home screen of both games
inline constexpr std::string_view Levels = "levels"; // Tile Stack level list
inline constexpr std::string_view Pack = "pack";     // Rim Link pack list
inline constexpr std::string_view Level = "level";   // Rim Link level list of a category
inline constexpr std::string_view Game = "game";     // the board; the share button shows here

inline constexpr std::array<std::string_view, 5> All = {Main, Levels, Pack, Level, Game};

} // namespace Larkspur::ScreenIds
