#pragma once

#include "app/ShellParts.h"
#include "games/quillgrove/LetterMazeCatalogue.h"

#include <functional>
#include <optional>

namespace engine {
class Scene;
}

namespace Larkspur::Quillgrove {

// Builds scene 3, Letter Maze, inside the game shell: the five screens with the board and the
// answer rows, the game manager over the shipped catalogue and the screen controller.
class LetterMazeScene {
public:
    struct Settings {
        // Null: the catalogue shipped in the content folder.
        std::optional<LetterMazeCatalogue> catalogue;
        int startingHints = 0;
        int adLevelCompleteAmount = 3;
    };

    static void Build(engine::Scene& scene, const ShellParts::Context& context);
    static void Build(engine::Scene& scene, const ShellParts::Context& context,
                      const Settings& settings);
};

} // namespace Larkspur::Quillgrove
