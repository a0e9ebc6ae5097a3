#pragma once

#include "app/quillgrove/ObjectPool.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "games/quillgrove/Tween.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace Larkspur::Quillgrove {

class LetterTile;
struct BoardState;

// The answer rows above the board: one row of blank cells per hidden word, laid out greedily
// into lines. Found words fly in from the board; hints reveal single letters.
class LetterMaze final : public engine::Component {
public:
    // One letter place of one word.
    struct GridTile {
        engine::Handle<engine::GameObject> gridTileObject; // the blank cell
        engine::Handle<LetterTile> letterTileObject;       // shown over it once revealed
        bool displayed = false;
        char letter = '\0';
    };

    // Settings.
    ObjectPool::ObjectTemplate blankCellTemplate;
    engine::Handle<engine::RectTransform> tileContainer;
    engine::Handle<engine::RectTransform> animationContainer; // above everything of the screen
    float tileSize = 90;
    float spaceBetweenLetters = 8;
    float spaceBetweenWords = 40;
    float spaceBetweenRows = 16;
    // The rows' greatest height; a level whose rows would be taller is laid out smaller (down
    // to half size). 0: no limit.
    float maxHeight = 0;
    // The letter tiles, shared with the board (the game manager's pool).
    std::shared_ptr<ObjectPool> letterTilePool;

    // State.
    std::unique_ptr<ObjectPool> tilePool;
    std::vector<std::string> currentWords;
    std::map<std::string, std::vector<GridTile>> allGridTiles;
    std::vector<engine::Handle<engine::GameObject>> rowObjects;

    void Initialize();
    void Setup(const BoardState& boardState);
    // Reveals the leftmost hidden letter of the next word in turn from nextHintIndex; false (and
    // (-1, -1)) when every letter is already shown.
    bool DisplayNextHint(int& nextHintIndex, int& wordIndex, int& letterIndex);
    // Flies the board tiles of a found word into its row; the first letter's flight ends with
    // onTweenFinished.
    void FoundWord(const std::string& word, const std::vector<LetterTile*>& letterTiles,
                   Tween::OnTweenFinished onTweenFinished);
    void Reset();

    // Flight time of a found letter, milliseconds.
    static constexpr float FlightMilliseconds = 400;

    // The size the current level's cells are laid out at (tileSize, or smaller to fit).
    float CellSize() const { return tileSize * layoutScale; }

private:
    // Rows the greedy layout makes of the words at this scale.
    int RowCount(const std::vector<std::string>& words, float scale) const;
    engine::GameObject& OpenRow();
    void DisplayLetter(GridTile& gridTile, bool isFoundWord);
    void TransitionAnimateOver(LetterTile& tile, engine::RectTransform& target,
                               Tween::OnTweenFinished onFinished);

    float layoutScale = 1;
};

} // namespace Larkspur::Quillgrove
