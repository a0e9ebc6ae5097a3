#pragma once

#include "app/quillgrove/ObjectPool.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/PointerHandler.h"
#include "engine/ui/Vector2.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace Larkspur::Quillgrove {

class LetterTile;
struct BoardState;

// The square board of letter tiles. The player drags through neighbouring tiles (eight
// directions) to spell a word; the board draws the path and reports the selected letters, the
// end of a selection and every board word spelled. It knows nothing of levels, coins or saving.
class LetterBoard final : public engine::Component, public engine::PointerHandler {
public:
    using Tiles = std::vector<LetterTile*>;

    // Settings.
    engine::Handle<engine::RectTransform> letterTileContainer; // has the grid layout
    float tileTouchOffset = 0.8f; // share of a cell's edge that counts as a hit
    float tileSpacing = 12;
    bool enableLine = true;
    ObjectPool::ObjectTemplate lineSegmentTemplate;
    ObjectPool::ObjectTemplate lineEndTemplate;
    engine::Handle<engine::RectTransform> lineContainer; // laid over the tile container
    // The letter tiles, shared with the answer rows (the game manager's pool).
    std::shared_ptr<ObjectPool> letterTilePool;

    // (word, the tiles of its path, whether every tile of the board is now found)
    engine::Event<const std::string&, const Tiles&, bool> OnWordFound;
    engine::Event<const std::string&> OnSelectedWordChanged;
    engine::Event<> OnResetBoard;

    // State.
    std::vector<engine::Handle<LetterTile>> letterTiles; // per cell; null without a tile
    std::vector<engine::Handle<LetterTile>> selectedLetterTiles;
    std::unique_ptr<ObjectPool> lineSegmentPool;
    engine::Handle<engine::GameObject> lineEnd;
    std::vector<std::string> currentWords;
    std::vector<std::string> foundWords;
    int currentBoardSize = 0;
    float currentTileSize = 0;
    std::string selectedWord;
    std::vector<engine::Handle<engine::GameObject>> gridObjects;

    void Initialize();
    void Setup(const BoardState& boardState);
    void Reset();

    // For each letter, the first tile still on the board that carries it (case-insensitive),
    // in cell order; nullopt when a letter has none.
    std::optional<std::vector<engine::RectTransform*>>
    GetTransforms(const std::vector<std::string>& letters) const;

    // What the pointer events do, by screen position (reference units).
    void UpdateSelection(engine::Vector2 screenPosition);
    void TrySelectWord();

    void OnPointerDown(engine::PointerEvent& event) override;
    void OnBeginDrag(engine::PointerEvent& event) override;
    void OnDrag(engine::PointerEvent& event) override;
    void OnPointerUp(engine::PointerEvent& event) override;
    unsigned HandledPointerEvents() const override {
        return engine::PointerDownEvent | engine::PointerUpEvent | engine::BeginDragEvent |
               engine::DragEvent;
    }

private:
    LetterTile* HitTile(engine::Vector2 screenPosition) const;
    bool CanSelect(const LetterTile& tile) const;
    void AddSelectedLetter(LetterTile& tile);
    void RemoveLastSelectedLetter(LetterTile& tile);
    void FoundWord(const std::string& word, const Tiles& tiles);
    void UpdateLine();
    // A cell holder's centre in the line container's space.
    engine::Vector2 HolderPosition(const LetterTile& tile) const;
    // Screen units per layout unit of the tile container.
    float ScreenScale() const;
    static void PlaySound(std::string_view id);
};

} // namespace Larkspur::Quillgrove
