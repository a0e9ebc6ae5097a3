#pragma once

#include "engine/ui/Vector2.h"

#include <memory>
#include <string>
#include <string_view>

class DebugModeData;

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace Larkspur::Quillgrove {

// The pieces the Letter Maze scene is drawn with: tiles, blank cells, path strokes, list rows
// and buttons, in the garden look.
class LetterMazeWidgets {
public:
    // Edge of a letter tile before it is scaled to its cell.
    static constexpr float TileSide = 200;
    // Height of a path stroke on a 3 x 3 board (thinner on larger ones).
    static constexpr float StrokeHeight = 64;
    static constexpr float ListRowHeight = 170;

    // A letter tile (LetterTile with its face, selection ring, letter and animation), under
    // `parent`, inactive.
    static engine::GameObject& LetterTileObject(engine::GameObject& parent);
    // A blank answer cell, inactive.
    static engine::GameObject& BlankCell(engine::GameObject& parent);
    // A stroke of the traced path, and its round end.
    static engine::GameObject& PathStroke(engine::GameObject& parent);
    static engine::GameObject& PathEnd(engine::GameObject& parent);

    // A category row (CategoryListItem), inactive.
    static engine::GameObject& CategoryRow(engine::GameObject& parent,
                                           std::shared_ptr<DebugModeData> debugModeData);
    // A level row (LevelListItem), inactive.
    static engine::GameObject& LevelRow(engine::GameObject& parent);

    // The game's emblem: the letters of `word` on traced tiles, zigzagging along a path.
    static engine::GameObject& Emblem(engine::GameObject& parent, std::string_view word);

    // A screen's heading.
    static engine::Text& Heading(engine::GameObject& screen, std::string text, float top);
    // A vertical scrolling list filling `screen` below `top`; returns the list's content.
    static engine::GameObject& ScrollList(engine::GameObject& screen, std::string name, float top);

    // A large button with a small line above its label.
    static engine::Button& TwoLineButton(engine::GameObject& parent, std::string name,
                                         std::string_view label, std::string_view topLine,
                                         bool primary, engine::Text** topText);
};

} // namespace Larkspur::Quillgrove
