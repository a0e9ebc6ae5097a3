#pragma once

// Scene numbers of the app's scene list; code that moves between scenes uses these.
enum class ScenesEnum {
    Menu = 0,
    Game1 = 1,
    Game2 = 2,
    Game3 = 3,
    Game4 = 4,
    Themes = 5,
};
