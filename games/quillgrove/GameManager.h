#pragma once

#include "app/IBackButtonGate.h"
#include "app/ISaveable.h"
#include "app/quillgrove/ObjectPool.h"
#include "engine/core/Connection.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/ScopedConnections.h"
#include "games/quillgrove/BoardState.h"
#include "games/quillgrove/LetterBoard.h"
#include "games/quillgrove/SingletonComponent.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace Larkspur::Tilestack {
class SelectedWordHandler;
}

namespace Larkspur::Quillgrove {

class LetterMaze;
class LetterTile;

// Runs Letter Maze: the categories and their levels, the daily puzzle, the player's progress,
// hints for coins, points and the category reward, the first level's tutorial hand and the
// remote level command; saves it all under "Game_3_Manager".
class GameManager final : public SingletonComponent<GameManager>,
                          public ISaveable,
                          public IBackButtonGate {
public:
    struct LevelInfo {
        std::string category; // the level's own name: its picture and analytics quest name
        std::vector<std::string> words;
        std::optional<std::string> textAssets; // the board file's text
    };
    struct CategoryInfo {
        std::string name;        // "Level{n}"; the key of board ids
        std::string displayName; // shown to the player
        std::string description; // "5x5": the points per level
        bool isOpenned = false;
        std::string icon; // picture resource
        std::vector<LevelInfo> levelInfos;
    };
    using BoardState = Quillgrove::BoardState;
    // The wall clock's local date and time as a point on a local time line.
    using LocalTime = std::chrono::local_seconds;

    static constexpr std::string_view dailyPuzzleId = "DailyPuzzle";
    static constexpr std::string_view lastLevelStringFormat = "Letter Maze\n{0}\n{1}\n";
    static constexpr std::string_view Id = "Game_3_Manager";
    static constexpr int LevelsPerCategory = 10;
    // Seconds after a found word during which the back key waits.
    static constexpr float ButtonLockSeconds = 2;

    // Settings.
    int adLevelCompleteAmount = 3;
    int startingHints = 0;
    engine::Handle<LetterBoard> letterBoard;
    engine::Handle<LetterMaze> letterMaze;
    ObjectPool::ObjectTemplate letterTileTemplate;
    std::vector<CategoryInfo> categoryInfos;
    std::vector<LevelInfo> dailyPuzzles;
    std::string dailyPuzzleIcon;
    std::string dailyPuzzleDisplayName;
    engine::Handle<engine::Text> hintCostText;
    int hintCost = 10;
    int rewardForCompletingLevel = 10;
    engine::Handle<Tilestack::SelectedWordHandler> wordHandler;
    std::vector<std::string> ListOfCategoriesSprite; // level pictures, by level name
    // Where the tutorial hand is shown (the game screen), how it is made (a fresh copy under
    // the container) and how long the player may be idle before it shows.
    engine::Handle<engine::RectTransform> tutorialContainer;
    ObjectPool::ObjectTemplate tutorialHandTemplate;
    float tutorialDelay = 3;

    // State.
    std::shared_ptr<ObjectPool> LetterTilePool;
    int CurrentHints = 0;
    std::string ActiveCategory;
    std::string ActiveSprite;
    int ActiveLevelIndex = 0;
    int ActiveDailyPuzzleIndex = -1;
    std::map<std::string, BoardState> SavedBoardStates;
    std::map<std::string, bool> CompletedLevels;
    bool AnimatingWord = false;
    LocalTime NextDailyPuzzleAt = MinimumTime();
    int LevelsToCompleteBeforeAd = 0;
    int EarnedCoins = 0;
    bool CurrentLevelProgress = false;
    bool ableToUseButton = true;

    // The board state of the level in play (an entry of SavedBoardStates), or null.
    BoardState* ActiveBoardState();
    const BoardState* ActiveBoardState() const;

    int GamePoints() const { return gamePoints; }
    // Also the points cache the analytics feed reads.
    void SetGamePoints(int value);
    const std::string& LastLevelComplete() const { return lastLevelComplete; }
    // Also the Letter Maze context of the settings popup's support mail.
    void SetLastLevelComplete(std::string value);

    void StartLevel(const std::string& category, int levelIndex);
    void StartDailyPuzzle();
    void DisplayNextHint();
    void RestartBoard();
    void HideCompleteScreen();
    void ShowLeaderboardUI();
    void AddHint() { ++CurrentHints; }
    bool CheckBoard() const;

    CategoryInfo* GetCategoryInfo(std::string_view name);
    const CategoryInfo* GetCategoryInfo(std::string_view name) const;
    bool IsLevelCompleted(const CategoryInfo& category, int levelIndex) const;
    int GetCompletedLevelCount(const CategoryInfo& category) const;
    int GetOpenLevelInCurrentCategory() const;
    // The category after `previousCategories` in the list, the daily puzzle left out; "" when
    // there is none.
    std::string GetNextCategory(std::string_view previousCategories) const;
    static int GetGamePointAmount(const CategoryInfo& category);
    // The level in play, or null.
    const LevelInfo* ActiveLevelInfo() const;
    bool IsDailyPuzzleActive() const { return ActiveCategory == dailyPuzzleId; }

    // The wall clock's local time now.
    LocalTime Now() const;
    // Whether a new daily puzzle may be drawn now.
    bool IsDailyPuzzleAvailable() const { return Now() >= NextDailyPuzzleAt; }

    // The remote level command: category number c (1-based) and the name of a level in it. Every
    // level before that one counts as completed, every later one as not, and the points are
    // counted again from the categories' sizes.
    void ApplyRemoteProgress(int c, const std::string& levelName);

    // The board's found-word event.
    void OnWordFound(const std::string& word, const LetterBoard::Tiles& letterTiles,
                     bool foundAllWords);

    std::string SaveId() const override { return std::string(Id); }
    engine::JSONNode Save() override;

    static LocalTime MinimumTime();
    static std::string FormatDate(LocalTime time);
    // "yyyyMMdd" at midnight; nullopt when it is not exactly such a date.
    static std::optional<LocalTime> ParseDate(std::string_view text);

    bool AbleToUseButton() const override { return ableToUseButton; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnFileLoaded(const std::string& key, const engine::JSONNode& value);
    void LoadProgress(const engine::JSONNode& saved);
    void SyncRemoteProgress();
    void SetupActiveBoard();
    void BoardComplete();
    void CompleteScreenShown(bool wasDaily, bool wasLastLevel);
    void OnBackPressed();
    void StartTutorial();
    engine::Routine TutorialRoutine();
    void DestroyTutorialHand();
    engine::Routine LockButtons();
    std::string ActiveLevelName() const;
    bool IsFirstLevelOfFirstCategory(std::string_view category, int levelIndex) const;

    int gamePoints = 0;
    std::string lastLevelComplete;
    std::string activeBoardId; // key of the active entry of SavedBoardStates; "" for none
    engine::Handle<engine::GameObject> tutorialHand;
    engine::RoutineHandle tutorialRoutine;
    engine::RoutineHandle buttonLock;
    bool tutorialSubscribed = false;
    engine::Connection fileLoaded;
    engine::ScopedConnections connections;
};

} // namespace Larkspur::Quillgrove
