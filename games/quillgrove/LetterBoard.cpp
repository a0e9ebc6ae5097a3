/*
 * Builds a square grid of letter tiles, turns pointer positions into a path of neighbouring tiles
 * and draws a line along it. Setup rebuilds the grid and word lists from a BoardState. Press and
 * drag then feed UpdateSelection, which lengthens or shortens the path, and release runs
 * TrySelectWord, which compares the spelled text with the board's words, raises the events and
 * clears the path. selectedLetterTiles and selectedWord must change together, and UpdateLine
 * redraws from the tiles after a change. Initialize has to come first, because without its segment
 * pool no line is drawn.
 */
#include "games/quillgrove/LetterBoard.h"

#include "app/SingletonLookup.h"
#include "app/SoundIds.h"
#include "app/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "games/quillgrove/BoardState.h"
#include "games/quillgrove/LetterTile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace Larkspur::Quillgrove {

namespace {

constexpr int LineSegmentsInAdvance = 5;

// The result is unsigned, 0 to 180 degrees, so callers add the sign by comparing y values. (1, 0)
// against (0, 100) gives cosine 0 and thus 90.
float AngleDegrees(engine::Vector2 from, engine::Vector2 to) {
    const float lengths = from.Length() * to.Length();
    if (lengths <= 0) {
        return 0;
    }
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(engine::Vector2::Dot(from, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

} // namespace

void LetterBoard::Initialize() {
    letterTiles.clear();
    selectedLetterTiles.clear();
    currentWords.clear();
    foundWords.clear();
    selectedWord.clear();
    engine::GameObject* lines = lineContainer ? &lineContainer->GetGameObject() : nullptr;
    lineSegmentPool =
        std::make_unique<ObjectPool>(lineSegmentTemplate, LineSegmentsInAdvance, lines);
    // The end cap is created once and reused; it stays hidden until UpdateLine has a path to
    // finish.
    if (lineEndTemplate) {
        if (engine::GameObject* end = lineEndTemplate()) {
            engine::RectTransform::MoveUnder(*end, lines);
            end->SetActive(false);
            lineEnd = end;
        }
    }
}

// Takes the tiles back from wherever they hang, including found ones that have flown to the answer
// rows. letterTiles keeps its handles here; Setup clears it afterwards.
void LetterBoard::Reset() {
    engine::GameObject& self = GetGameObject();
    for (const engine::Handle<LetterTile>& tile : letterTiles) {
        if (!tile) {
            continue;
        }
        tile->SetSelected(false);
        tile->SetFound(false);
        tile->GetGameObject().SetActive(false);
        // Moved out before the next loop, so that the holders being destroyed no longer contain
        // pooled tiles.
        engine::RectTransform::MoveUnder(tile->GetGameObject(), &self);
    }
    for (const engine::Handle<engine::GameObject>& holder : gridObjects) {
        if (holder) {
            holder->Destroy();
        }
    }
    gridObjects.clear();
    selectedLetterTiles.clear();
    selectedWord.clear();
    // With the selection already empty, this call just hides the old line.
    UpdateLine();
}

void LetterBoard::Setup(const BoardState& boardState) {
    Reset();
    letterTiles.clear();
    selectedLetterTiles.clear();

    // At least 1, because n is a divisor below and in CanSelect.
    const int n = std::max(boardState.wordBoardSize, 1);
    currentBoardSize = n;
    engine::RectTransform* container = letterTileContainer.Get();
    if (container == nullptr) {
        return;
    }
    // n cells have n - 1 gaps between them. With n = 4, spacing 12 and a 400 by 500 container, the
    // gaps take 36, the candidates are 91 and 116, and the smaller one keeps the square cells
    // inside both edges.
    const float gaps = tileSpacing * static_cast<float>(n - 1);
    currentTileSize = std::min((container->Width() - gaps) / static_cast<float>(n),
                               (container->Height() - gaps) / static_cast<float>(n));
    if (auto* grid = container->GetGameObject().GetComponent<engine::GridLayoutGroup>()) {
        grid->cellSize = {currentTileSize, currentTileSize};
        grid->cellSpacing = {tileSpacing, tileSpacing};
        // A fixed count of n columns matches the index / n and index % n arithmetic in CanSelect.
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = n;
        grid->MarkDirty();
    }

    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < cells; ++i) {
        // A cell without a tile gets a holder too, so the grid keeps its shape and gridObjects can
        // be indexed by tile index.
        engine::GameObject& holder = container->GetGameObject().CreateChild("grid_object");
        holder.AddComponent<engine::RectTransform>().sizeDelta = {currentTileSize, currentTileSize};
        gridObjects.emplace_back(&holder);

        const bool hasTile = i < boardState.tileStates.size() &&
                             boardState.tileStates[i] == TileState::UsedButNotFound &&
                             i < boardState.tileLetters.size();
        engine::GameObject* object =
            hasTile && letterTilePool ? letterTilePool->GetObject() : nullptr;
        LetterTile* tile = object != nullptr ? object->GetComponent<LetterTile>() : nullptr;
        if (tile == nullptr) {
            // The null entry keeps letterTiles aligned with the cells; FoundWord treats it as
            // already done.
            letterTiles.emplace_back(nullptr);
            continue;
        }
        tile->SetTileIndex(static_cast<int>(i));
        tile->SetLetter(boardState.tileLetters[i]);
        tile->SetSelected(false);
        tile->SetFound(false);
        auto& rect = *object->GetComponent<engine::RectTransform>();
        rect.SetParent(&holder, false);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetAnchoredPosition({0, 0});
        rect.SetLocalRotationZ(0);
        object->SetActive(true);
        rect.SetLocalScale({0, 0, 1});
        tile->HintTransparentBg(false);
        // The animation receives the factor that fits the tile to its cell: a tile 182 wide in a
        // cell of 91 gets 0.5. A width of zero falls back to the cell size, giving 1.
        const float ownWidth = rect.Width() > 0 ? rect.Width() : currentTileSize;
        tile->PlayAnimation(currentTileSize / ownWidth);
        letterTiles.emplace_back(tile);
    }

    currentWords = boardState.words;
    foundWords.clear();
    // Flags are matched to words by position; a word beyond the end of the flags counts as not
    // found.
    for (std::size_t w = 0; w < boardState.words.size(); ++w) {
        if (w < boardState.foundWords.size() && boardState.foundWords[w]) {
            foundWords.push_back(boardState.words[w]);
        }
    }
}

// Measures how far apart two points one layout unit apart land on the screen. If they land at
// (200, 300) and (202, 300), the scale is 2.
float LetterBoard::ScreenScale() const {
    if (!letterTileContainer) {
        return 1;
    }
    const engine::Vector2 origin = letterTileContainer->LocalToScreen({0, 0});
    return (letterTileContainer->LocalToScreen({1, 0}) - origin).Length();
}

LetterTile* LetterBoard::HitTile(engine::Vector2 p) const {
    // Half the edge of the hit square. A 91 unit cell at scale 1 with an offset of 0.8 gives 36.4
    // each way, leaving a dead border that helps diagonal drags pass between side neighbours.
    const float h = currentTileSize * ScreenScale() * tileTouchOffset * 0.5f;
    for (const engine::Handle<LetterTile>& handle : letterTiles) {
        LetterTile* tile = handle.Get();
        if (tile == nullptr) {
            continue;
        }
        const auto* rect = tile->GetGameObject().GetComponent<engine::RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const engine::Vector2 centre = rect->ScreenPosition();
        if (centre.x - h < p.x && p.x < centre.x + h && centre.y - h < p.y && p.y < centre.y + h) {
            return tile;
        }
    }
    return nullptr;
}

// Any tile may start a path; later ones must touch the last tile by side or corner.
bool LetterBoard::CanSelect(const LetterTile& tile) const {
    if (selectedLetterTiles.empty()) {
        return true;
    }
    const LetterTile* last = selectedLetterTiles.back().Get();
    if (last == nullptr || currentBoardSize <= 0) {
        return false;
    }
    const int n = currentBoardSize;
    // Rows and columns are compared separately because close indices need not be neighbours: with
    // n = 4, cells 3 and 4 are three columns apart and refused, while 5 and 10 touch diagonally.
    const int rows = std::abs(tile.TileIndex() / n - last->TileIndex() / n);
    const int columns = std::abs(tile.TileIndex() % n - last->TileIndex() % n);
    return rows < 2 && columns < 2;
}

// Runs repeatedly while the pointer rests on one tile, so touching the last selected tile again
// must change nothing.
void LetterBoard::UpdateSelection(engine::Vector2 screenPosition) {
    LetterTile* tile = HitTile(screenPosition);
    if (tile == nullptr) {
        return;
    }
    if (!tile->Selected()) {
        if (!tile->Found() && CanSelect(*tile)) {
            AddSelectedLetter(*tile);
            PlaySound(SoundIds::TileSelected);
        }
        return;
    }
    const std::size_t count = selectedLetterTiles.size();
    // Going back to the last tile but one undoes one step. On the path C, A, T, touching A drops
    // T, while touching C does nothing.
    if (count >= 2 && selectedLetterTiles[count - 2].Get() == tile) {
        PlaySound(SoundIds::TileDeselected);
        if (LetterTile* last = selectedLetterTiles.back().Get()) {
            RemoveLastSelectedLetter(*last);
        }
    }
}

// Tiles, text and line are all updated before the event, so handlers see the finished selection.
void LetterBoard::AddSelectedLetter(LetterTile& tile) {
    tile.SetSelected(true);
    selectedLetterTiles.emplace_back(&tile);
    selectedWord.push_back(tile.Letter());
    UpdateLine();
    OnSelectedWordChanged.Invoke(selectedWord);
}

// The tile passed must be the last selected one, since the ends of both lists are popped without
// comparing.
void LetterBoard::RemoveLastSelectedLetter(LetterTile& tile) {
    tile.SetSelected(false);
    if (!selectedLetterTiles.empty()) {
        selectedLetterTiles.pop_back();
    }
    if (!selectedWord.empty()) {
        selectedWord.pop_back();
    }
    UpdateLine();
    OnSelectedWordChanged.Invoke(selectedWord);
}

// The match is exact, in path order and case, and a word found earlier counts as invalid. The
// selection is cleared either way.
void LetterBoard::TrySelectWord() {
    bool found = false;
    const auto word = std::find(currentWords.begin(), currentWords.end(), selectedWord);
    if (word != currentWords.end() &&
        std::find(foundWords.begin(), foundWords.end(), selectedWord) == foundWords.end()) {
        Tiles tiles;
        for (const engine::Handle<LetterTile>& tile : selectedLetterTiles) {
            if (tile) {
                tiles.push_back(tile.Get());
            }
        }
        // Copied: handlers may start the next selection state.
        const std::string spelled = selectedWord;
        FoundWord(spelled, tiles);
        found = true;
    }
    PlaySound(found ? SoundIds::WordCorrect : SoundIds::WordInvalid);

    for (const engine::Handle<LetterTile>& tile : selectedLetterTiles) {
        if (tile) {
            tile->SetSelected(false);
        }
    }
    selectedLetterTiles.clear();
    selectedWord.clear();
    UpdateLine();
    OnSelectedWordChanged.Invoke(selectedWord);
    OnResetBoard.Invoke();
}

// Tiles are marked before the check for a finished board, so the tiles of the final word count
// too.
void LetterBoard::FoundWord(const std::string& word, const Tiles& tiles) {
    foundWords.push_back(word);
    for (LetterTile* tile : tiles) {
        tile->SetFound(true);
    }
    if (OnWordFound.HasSubscribers()) {
        const bool foundAllWords = std::all_of(
            letterTiles.begin(), letterTiles.end(),
            [](const engine::Handle<LetterTile>& tile) { return !tile || tile->Found(); });
        OnWordFound.Invoke(word, tiles, foundAllWords);
    }
}

std::optional<std::vector<engine::RectTransform*>>
LetterBoard::GetTransforms(const std::vector<std::string>& letters) const {
    std::vector<engine::RectTransform*> transforms;
    for (const std::string& letter : letters) {
        if (letter.empty()) {
            return std::nullopt;
        }
        // The cast matters because toupper is undefined for negative char values.
        const auto wanted = std::toupper(static_cast<unsigned char>(letter.front()));
        engine::RectTransform* match = nullptr;
        for (const engine::Handle<LetterTile>& tile : letterTiles) {
            // Found tiles have left the board for the answer rows.
            if (tile && !tile->Found() &&
                std::toupper(static_cast<unsigned char>(tile->Letter())) == wanted) {
                match = tile->GetGameObject().GetComponent<engine::RectTransform>();
                break;
            }
        }
        if (match == nullptr) {
            return std::nullopt;
        }
        transforms.push_back(match);
    }
    return transforms;
}

// Uses the holder rather than the tile, since the holder stays in its cell while the tile is
// scaled or moved. A negative index becomes a huge unsigned value and fails the range test.
engine::Vector2 LetterBoard::HolderPosition(const LetterTile& tile) const {
    const auto index = static_cast<std::size_t>(tile.TileIndex());
    if (!lineContainer || index >= gridObjects.size() || !gridObjects[index]) {
        return {0, 0};
    }
    const auto* holder = gridObjects[index]->GetComponent<engine::RectTransform>();
    return holder != nullptr ? lineContainer->ScreenToLocal(holder->ScreenPosition())
                             : engine::Vector2{0, 0};
}

// Redraws the whole path from nothing: all segments go back to the pool first, so shortening needs
// no special case.
void LetterBoard::UpdateLine() {
    if (lineSegmentPool) {
        lineSegmentPool->ReturnAllObjectsToPool();
    }
    if (lineEnd) {
        lineEnd->SetActive(false);
    }
    if (!enableLine || selectedLetterTiles.empty() || !lineSegmentPool || !lineContainer) {
        return;
    }
    // Line pieces shrink as boards grow: full size at 3 by 3, half size at 6 by 6.
    const float s = 3.0f / static_cast<float>(std::max(currentBoardSize, 1));
    const engine::Vector2 anchor = lineContainer->pivot;
    std::vector<engine::Vector2> points;
    for (const engine::Handle<LetterTile>& tile : selectedLetterTiles) {
        if (tile) {
            points.push_back(HolderPosition(*tile));
        }
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const engine::Vector2 a = points[i - 1];
        const engine::Vector2 b = points[i];
        engine::GameObject* segment = lineSegmentPool->GetObject();
        auto* rect = segment != nullptr ? segment->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr) {
            continue;
        }
        const engine::Vector2 delta = b - a;
        rect->SetAnchors(anchor, anchor);
        rect->SetLocalScale({s, s, 1});
        rect->SetAnchoredPosition(a + delta / 2);
        // The length is divided by s because the scale shrinks it again, and one thickness is
        // added so that joints overlap. With distance 103, s = 0.75 and thickness 20, the size is
        // about 157.3, drawn as 118.
        rect->SetSizeDelta({delta.Length() / s + rect->sizeDelta.y, rect->sizeDelta.y});
        segment->SetActive(true);
        const float angle = AngleDegrees({1, 0}, delta);
        // A segment running downwards needs the negative angle: delta (100, -100) measures 45 and
        // becomes -45.
        rect->SetLocalRotationZ(b.y < a.y ? -angle : angle);
    }
    engine::RectTransform* cap = lineEnd ? lineEnd->GetComponent<engine::RectTransform>() : nullptr;
    if (cap == nullptr || points.empty()) {
        return;
    }
    const engine::Vector2 last = points.back();
    cap->SetAnchors(anchor, anchor);
    cap->SetAnchoredPosition(last);
    lineEnd->SetActive(true);
    lineEnd->SetAsLastSibling();
    // A single tile gives no direction, so the cap is left unturned.
    if (points.size() == 1) {
        cap->SetLocalRotationZ(0);
        cap->SetLocalScale({s, s, 1});
        return;
    }
    const engine::Vector2 previous = points[points.size() - 2];
    // Mirroring the cap for steps to the right keeps its rotation within 90 degrees either way, so
    // it never turns upside down. From (0, 0) to (100, 100), f is -1 and the angle is 45; from (0,
    // 0) to (-100, 100), f is 1 and it is -45.
    const float f = (last - previous).x > 0 ? -1.0f : 1.0f;
    cap->SetLocalScale({s * f, s, 1});
    const float angle = AngleDegrees({s * f, 0}, previous - last);
    cap->SetLocalRotationZ(f * previous.y < f * last.y ? -angle : angle);
}

void LetterBoard::OnPointerDown(engine::PointerEvent& event) {
    UpdateSelection(event.position);
}

void LetterBoard::OnBeginDrag(engine::PointerEvent& event) {
    UpdateSelection(event.position);
}

void LetterBoard::OnDrag(engine::PointerEvent& event) {
    UpdateSelection(event.position);
}

// The release position is ignored; the path gathered by the press and drags decides the word.
void LetterBoard::OnPointerUp(engine::PointerEvent& event) {
    (void)event;
    TrySelectWord();
}

void LetterBoard::PlaySound(std::string_view id) {
    if (auto* sounds = FindInstance<SoundManager>()) {
        sounds->Play(id);
    }
}

} // namespace Larkspur::Quillgrove
