/*
 * Arranges the hidden words as rows of blank cells, reveals letters in them and flies found board
 * tiles onto them. Setup picks a scale, fills the rows greedily, records the cells of a word in
 * allGridTiles and then replays the found words and hints held in the BoardState. Afterwards
 * DisplayNextHint and FoundWord work on those records, sharing the displayed flag so that hints
 * pass over letters already shown. Initialize must run before Setup, which stops after Reset when
 * the cell pool is absent. Sizes depend on layoutScale, so it is settled before the first row
 * opens.
 */
#include "games/quillgrove/LetterMaze.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "games/quillgrove/BoardState.h"
#include "games/quillgrove/LetterTile.h"

#include <algorithm>

namespace Larkspur::Quillgrove {

namespace {

constexpr int BlankCellsInAdvance = 25;

// Minimum and preferred size are set alike, so a layout group has no room to squeeze the object.
// An existing element is reused, which matters for pooled cells that come back level after level.
engine::LayoutElement& SizedElement(engine::GameObject& object, float width, float height) {
    auto& element = object.GetOrAddComponent<engine::LayoutElement>();
    element.minWidth = element.preferredWidth = width;
    element.minHeight = element.preferredHeight = height;
    element.MarkDirty();
    return element;
}

} // namespace

void LetterMaze::Initialize() {
    engine::GameObject* container = tileContainer ? &tileContainer->GetGameObject() : nullptr;
    tilePool = std::make_unique<ObjectPool>(blankCellTemplate, BlankCellsInAdvance, container);
    allGridTiles.clear();
    currentWords.clear();
    rowObjects.clear();
    // The pool is made even without a container; only the layout components need one.
    if (container == nullptr) {
        return;
    }
    auto& rows = container->GetOrAddComponent<engine::VerticalLayoutGroup>();
    rows.spacing = spaceBetweenRows;
    rows.childAlignment = engine::ChildAlignment::UpperCenter;
    rows.controlChildWidth = true;
    rows.childForceExpandWidth = true;
    rows.controlChildHeight = false;
    rows.childForceExpandHeight = false;
    rows.MarkDirty();
    auto& fitter = container->GetOrAddComponent<engine::SizeFitter>();
    // The container's height follows the rows' preferred height, however many rows a level opens.
    fitter.verticalFit = engine::SizeFitter::FitMode::PreferredSize;
    fitter.MarkDirty();
}

// A dry run of the row filling in Setup. Both must break lines by the same rules, or the scale
// would be chosen for a different number of rows. The count starts at 1 because Setup opens a row
// even without words.
int LetterMaze::RowCount(const std::vector<std::string>& words, float scale) const {
    const float containerWidth = tileContainer ? tileContainer->Width() : 0;
    int rows = 1;
    float w = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const auto length = static_cast<float>(words[k].size());
        // At scale 1 with tile size 90 and letter gap 8, five letters take 450 + 32 = 482. A
        // second such word adds the word gap of 40, making 522; the sum of 1004 overflows a
        // container of 1000 and starts row two.
        float width =
            (tileSize * length + spaceBetweenLetters * std::max(0.0f, length - 1)) * scale;
        if (k > 0) {
            width += spaceBetweenWords * scale;
        }
        // The first word never breaks the line, however wide it is, since that would leave an
        // empty row above it.
        if (w + width > containerWidth && k > 0) {
            ++rows;
            w = 0;
        }
        w += width;
    }
    return rows;
}

// Needs a live tileContainer, which Setup checks first, and a final layoutScale, because height
// and spacing are fixed here.
engine::GameObject& LetterMaze::OpenRow() {
    engine::GameObject& row = tileContainer->GetGameObject().CreateChild("row");
    auto& rect = row.AddComponent<engine::RectTransform>();
    const float cellSize = CellSize();
    rect.sizeDelta = {0, cellSize};
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = spaceBetweenLetters * layoutScale;
    layout.childAlignment = engine::ChildAlignment::MiddleCenter;
    layout.controlChildWidth = false;
    layout.controlChildHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    SizedElement(row, -1, cellSize);
    rowObjects.emplace_back(&row);
    return row;
}

// Empties the rows before destroying them, so that pooled cells and letter tiles survive for the
// next level. The holders made by DisplayLetter are not tracked, as they hang inside the rows.
void LetterMaze::Reset() {
    engine::GameObject& self = GetGameObject();
    if (tilePool) {
        for (const engine::Handle<engine::GameObject>& cell : tilePool->instantiatedObjects) {
            if (cell) {
                cell->SetActive(false);
                engine::RectTransform::MoveUnder(*cell, &self);
            }
        }
    }
    // Covers just the tiles placed by DisplayLetter. Those flown in by FoundWord are not recorded
    // here; LetterBoard::Reset collects them.
    for (auto& [word, places] : allGridTiles) {
        for (GridTile& place : places) {
            if (place.letterTileObject) {
                place.letterTileObject->GetGameObject().SetActive(false);
                engine::RectTransform::MoveUnder(place.letterTileObject->GetGameObject(), &self);
            }
        }
    }
    for (const engine::Handle<engine::GameObject>& row : rowObjects) {
        if (row) {
            row->Destroy();
        }
    }
    rowObjects.clear();
    allGridTiles.clear();
    currentWords.clear();
}

void LetterMaze::Setup(const BoardState& boardState) {
    Reset();
    if (!tileContainer || !tilePool) {
        return;
    }
    // Starts from full size again, so a level laid out small does not shrink the next one.
    layoutScale = 1;
    // Rows are recounted at each scale, since smaller words may fit on fewer rows.
    const auto height = [&](float scale) {
        const auto rows = static_cast<float>(RowCount(boardState.words, scale));
        return (tileSize * rows + spaceBetweenRows * (rows - 1)) * scale;
    };
    // Shrinks in steps of 0.05 until the rows fit or the scale is down to about half, where they
    // may still be too tall. With three rows of 90, gaps of 16 and a limit of 280, the height goes
    // 302, 286.9, 271.8 and stops at 0.9, if the row count stays three.
    while (maxHeight > 0 && layoutScale > 0.5f && height(layoutScale) > maxHeight) {
        layoutScale -= 0.05f;
    }
    if (auto* rows = tileContainer->GetGameObject().GetComponent<engine::VerticalLayoutGroup>()) {
        rows->spacing = spaceBetweenRows * layoutScale;
        rows->MarkDirty();
    }
    const float cellSize = CellSize();
    const float letterGap = spaceBetweenLetters * layoutScale;
    const float wordGap = spaceBetweenWords * layoutScale;
    engine::GameObject* row = &OpenRow();
    const float containerWidth = tileContainer->Width();
    // The gap the row's own spacing leaves around a spacer counts towards the word gap.
    const float spacerWidth = std::max(0.0f, wordGap - 2 * letterGap);
    float w = 0;
    for (std::size_t k = 0; k < boardState.words.size(); ++k) {
        const std::string& word = boardState.words[k];
        const auto length = static_cast<float>(word.size());
        float width = cellSize * length + letterGap * std::max(0.0f, length - 1);
        if (k > 0) {
            width += wordGap;
        }
        if (w + width <= containerWidth) {
            if (k > 0) {
                engine::GameObject& space = row->CreateChild("word_space");
                space.AddComponent<engine::RectTransform>().sizeDelta = {spacerWidth, cellSize};
                SizedElement(space, spacerWidth, cellSize);
            }
        } else if (k > 0) {
            // A wrapped word gets no spacer, yet its width still includes the word gap, just as in
            // RowCount.
            row = &OpenRow();
            w = 0;
        } else {
            // An oversized first word stays in the row already open and is only logged.
            engine::Log::Warning("LetterMaze", "The word \"" + word +
                                                   "\" is to large to fit in the tileContainer "
                                                   "using a size of " +
                                                   std::to_string(static_cast<int>(tileSize)));
        }
        std::vector<GridTile> places;
        for (char letter : word) {
            engine::GameObject* cell = tilePool->GetObject();
            // A missing cell is skipped, so places can be shorter than the word; later code
            // therefore checks against places.size().
            if (cell == nullptr) {
                continue;
            }
            auto* rect = cell->GetComponent<engine::RectTransform>();
            if (rect != nullptr) {
                rect->SetParent(row, false);
                // Scale and size are set anew because a pooled cell may still carry those of an
                // earlier level.
                rect->SetLocalScale({1, 1, 1});
                rect->SetSizeDelta({cellSize, cellSize});
            }
            cell->SetActive(true);
            SizedElement(*cell, cellSize, cellSize);
            GridTile place;
            place.gridTileObject = cell;
            place.letter = letter;
            places.push_back(place);
        }
        allGridTiles[word] = std::move(places);
        // The map sorts by text, so this list keeps the level's word order, which hint indices
        // refer to.
        currentWords.push_back(word);
        w += width;
    }

    // Found words are replayed before hints. A place shown here is skipped by the hint loop, so a
    // letter that was hinted and later found keeps the look of a found word.
    for (std::size_t k = 0; k < boardState.words.size(); ++k) {
        if (k < boardState.foundWords.size() && boardState.foundWords[k]) {
            for (GridTile& place : allGridTiles[boardState.words[k]]) {
                DisplayLetter(place, true);
            }
        }
    }
    for (const auto& [wordIndex, letterIndex] : boardState.hintLettersShown) {
        // Index pairs that do not fit this level's words are dropped; the sign is tested first
        // because the cast would turn a negative into a huge value.
        if (wordIndex < 0 || static_cast<std::size_t>(wordIndex) >= boardState.words.size()) {
            continue;
        }
        std::vector<GridTile>& places = allGridTiles[boardState.words[wordIndex]];
        if (letterIndex >= 0 && static_cast<std::size_t>(letterIndex) < places.size()) {
            DisplayLetter(places[letterIndex], false);
        }
    }
}

// Calling this twice for one place is harmless, as the displayed flag ends the second call. If the
// pool yields no tile, it returns before changing the place, which can then still be revealed
// later.
void LetterMaze::DisplayLetter(GridTile& gridTile, bool isFoundWord) {
    if (gridTile.displayed || !letterTilePool || !gridTile.gridTileObject ||
        gridTile.gridTileObject->Parent() == nullptr) {
        return;
    }
    engine::GameObject* object = letterTilePool->GetObject();
    LetterTile* tile = object != nullptr ? object->GetComponent<LetterTile>() : nullptr;
    if (tile == nullptr) {
        return;
    }
    tile->SetLetter(gridTile.letter);
    tile->SetSelected(false);
    tile->SetFound(false);
    object->SetActive(true);
    gridTile.letterTileObject = tile;
    gridTile.displayed = true;

    const float cellSize = CellSize();
    engine::GameObject& cell = *gridTile.gridTileObject;
    engine::GameObject& holder = cell.Parent()->CreateChild("letter_tile_container");
    holder.AddComponent<engine::RectTransform>().sizeDelta = {cellSize, cellSize};
    SizedElement(holder, cellSize, cellSize);
    // The holder takes over the cell's position in the row and the cell is then hidden, so the
    // word keeps its width and letter order.
    holder.SetSiblingIndex(cell.SiblingIndex());
    cell.SetActive(false);

    auto& rect = *object->GetComponent<engine::RectTransform>();
    rect.SetParent(&holder, false);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetAnchoredPosition({0, 0});
    rect.SetLocalRotationZ(0);
    const float ownWidth = rect.Width() > 0 ? rect.Width() : cellSize;
    // Fits the tile by scale rather than by size: a tile 180 wide in a cell of 90 gets 0.5.
    const float scale = cellSize / ownWidth;
    rect.SetLocalScale({scale, scale, 1});
    tile->HintTransparentBg(!isFoundWord);
}

bool LetterMaze::DisplayNextHint(int& nextHintIndex, int& wordIndex, int& letterIndex) {
    const int k = static_cast<int>(currentWords.size());
    for (int i = 0; i < k; ++i) {
        // The double modulo also brings a negative start into range: with three words, -1 becomes
        // 2. Starting at 2, the words are tried in the order 2, 0, 1. With no words the loop body
        // never runs, so nothing is divided by zero.
        const int w = ((nextHintIndex + i) % k + k) % k;
        std::vector<GridTile>& places = allGridTiles[currentWords[static_cast<std::size_t>(w)]];
        for (std::size_t j = 0; j < places.size(); ++j) {
            if (!places[j].displayed) {
                DisplayLetter(places[j], false);
                // The next hint starts at the following word, which spreads hints over the words
                // instead of finishing one first. If word 0 of three was served, the index becomes
                // 1.
                nextHintIndex = (w + 1) % k;
                wordIndex = w;
                letterIndex = static_cast<int>(j);
                return true;
            }
        }
    }
    wordIndex = -1;
    letterIndex = -1;
    return false;
}

// Pairs the tiles with the word's places in order, so letterTiles must follow the spelling.
void LetterMaze::FoundWord(const std::string& word, const std::vector<LetterTile*>& letterTiles,
                           Tween::OnTweenFinished onTweenFinished) {
    const auto entry = allGridTiles.find(word);
    if (entry == allGridTiles.end()) {
        engine::Log::Error("LetterMaze", "There is no word \"" + word +
                                             "\" on the LetterMaze. Hidding the GameTiles.");
        for (LetterTile* tile : letterTiles) {
            tile->GetGameObject().SetActive(false);
        }
        if (onTweenFinished) {
            // Nothing will fly: the caller still hears that the word has arrived.
            onTweenFinished(GetGameObject(), {});
        }
        return;
    }
    std::vector<GridTile>& places = entry->second;
    const std::size_t count = std::min(places.size(), letterTiles.size());
    for (std::size_t j = 0; j < count; ++j) {
        GridTile& place = places[j];
        // Set before the flight lands, so a hint requested meanwhile does not reveal the same
        // letter.
        place.displayed = true;
        engine::RectTransform* target = nullptr;
        // A hinted place has its blank cell hidden, so the flight aims at the hint's tile, which
        // now stands in the row.
        if (place.letterTileObject) {
            target = place.letterTileObject->GetGameObject().GetComponent<engine::RectTransform>();
        } else if (place.gridTileObject) {
            target = place.gridTileObject->GetComponent<engine::RectTransform>();
        }
        if (target == nullptr) {
            continue;
        }
        // Only the first letter carries the callback; otherwise the caller would hear of the same
        // word once per letter.
        TransitionAnimateOver(*letterTiles[j], *target, j == 0 ? onTweenFinished : nullptr);
    }
}

void LetterMaze::TransitionAnimateOver(LetterTile& tile, engine::RectTransform& target,
                                       Tween::OnTweenFinished onFinished) {
    auto& rect = *tile.GetGameObject().GetComponent<engine::RectTransform>();
    // Reparenting comes before the start values are read, because localScale is relative to the
    // parent.
    if (animationContainer) {
        rect.SetParent(&animationContainer->GetGameObject(), true);
    }
    using Style = Tween::TweenStyle;
    const float cellSize = CellSize();
    const float width = rect.Width() > 0 ? rect.Width() : cellSize;
    const float height = rect.Height() > 0 ? rect.Height() : cellSize;
    const engine::Vector2 from = rect.ScreenPosition();
    const engine::Vector2 to = target.ScreenPosition();
    Tween::ScaleX(rect, Style::EaseOut, rect.localScale.x, cellSize / width, FlightMilliseconds);
    Tween::ScaleY(rect, Style::EaseOut, rect.localScale.y, cellSize / height, FlightMilliseconds);
    Tween::PositionX(rect, Style::EaseOut, from.x, to.x, FlightMilliseconds);
    // The four tweens share one duration, and the callback hangs on one of them so that it is not
    // run four times for a tile.
    Tween::PositionY(rect, Style::EaseOut, from.y, to.y, FlightMilliseconds)
        ->SetFinishCallback(std::move(onFinished), {});
}

} // namespace Larkspur::Quillgrove
