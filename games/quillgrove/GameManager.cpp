/*
 * Carries a player through a letter-board game, from loading saved progress to moving on after a
 * finished level. Awake loads the progress first and only then sets up the maze and board views.
 * StartLevel picks or creates an entry in SavedBoardStates, makes it the active board through
 * activeBoardId and hands it to both views. Words found on the board come back to OnWordFound,
 * which updates that entry and waits for the maze's animation before BoardComplete gives rewards
 * and CompleteScreenShown prepares the next level. CompletedLevels and SavedBoardStates share the
 * same board ids, so the key format must stay the same throughout.
 */
#include "games/quillgrove/GameManager.h"

#include "app/CoinAnimationManager.h"
#include "app/CoinsManager.h"
#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "app/SOBackButtonEvent.h"
#include "app/SaveManager.h"
#include "app/SelectedWordHandler.h"
#include "app/SingletonLookup.h"
#include "app/SoundIds.h"
#include "app/SoundManager.h"
#include "app/quillgrove/ShuffleUtilities.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/BoardPaths.h"
#include "games/quillgrove/LetterMaze.h"
#include "games/quillgrove/LetterTile.h"
#include "games/quillgrove/LocalCalendar.h"
#include "games/quillgrove/ServiceCalls.h"
#include "games/quillgrove/UIScreenController.h"
#include "games/quillgrove/Utilities.h"
#include "services/AnalyticsHelper.h"
#include "services/SocialService.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Larkspur::Quillgrove {

namespace {

constexpr std::string_view Tag = "GameManager";
constexpr int TilesInAdvance = 16;

// Replaces the first occurrence of each marker, {0} before {1}; a marker missing from the format
// is skipped. The 3 in the replace call is the length of a marker. With "{0}\n{1}\n", "Animals"
// and "Bear" the result is "Animals\nBear\n".
std::string Format2(std::string_view format, const std::string& first, const std::string& second) {
    std::string text(format);
    for (const auto& [marker, value] : {std::pair{"{0}", &first}, std::pair{"{1}", &second}}) {
        if (const std::size_t at = text.find(marker); at != std::string::npos) {
            text.replace(at, 3, *value);
        }
    }
    return text;
}

// The sizes are compared first because std::equal is given no end for b and would read past it if
// b were shorter. The characters pass through unsigned char because std::tolower is undefined for
// negative values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A saved flag: a JSON boolean, or the text "true" / "false" in any case.
std::optional<bool> ParseBool(const engine::JSONNode& node) {
    if (node.IsBool()) {
        return node.AsBool();
    }
    if (node.IsString()) {
        if (EqualsIgnoreCase(node.AsStringView(), "true")) {
            return true;
        }
        if (EqualsIgnoreCase(node.AsStringView(), "false")) {
            return false;
        }
    }
    // Anything else yields no value rather than false, so the caller can choose its own default.
    return std::nullopt;
}

} // namespace

GameManager::LocalTime GameManager::MinimumTime() {
    return LocalCalendar::Minimum();
}

GameManager::LocalTime GameManager::Now() const {
    return LocalCalendar::Now(GetEngine());
}

std::string GameManager::FormatDate(LocalTime time) {
    return LocalCalendar::FormatDate(time);
}

std::optional<GameManager::LocalTime> GameManager::ParseDate(std::string_view text) {
    return LocalCalendar::ParseDate(text);
}

// --- Creation and saving ----------------------------------------------------------------------

void GameManager::Awake() {
    // The level order depends on the device and must be settled before anything reads it.
    ShuffleUtilities::ShuffleThirdGame(categoryInfos);

    // From here on the back key can ask this object, through AbleToUseButton, whether it may act.
    IBackButtonGate::SetCurrent(engine::Handle<IBackButtonGate>(this));
    LetterTilePool =
        std::make_shared<ObjectPool>(letterTileTemplate, TilesInAdvance, &GetGameObject());
    SavedBoardStates.clear();
    CompletedLevels.clear();
    const engine::Handle<GameManager> self(this);
    // The function is stored outside this object, so it holds a handle and returns an empty list
    // once the manager is gone.
    Utilities::sublevelSprites = [self] {
        return self ? self->ListOfCategoriesSprite : std::vector<std::string>();
    };
    if (auto* store = FindInstance<SaveManager>()) {
        store->Register(this);
        // The listener is connected just before LoadSave and dropped right after it, so later load
        // events do not overwrite progress made in play.
        fileLoaded =
            store->OnFileLoaded.Add([this](const std::string& key, const engine::JSONNode& value) {
                OnFileLoaded(key, value);
            });
        store->LoadSave(*this);
        // OnFileLoaded already disconnects when its key arrives; this covers a load that reported
        // nothing for this key.
        fileLoaded.Disconnect();
    } else {
        engine::Log::Warning(Tag,
                             "No save store: Letter Maze progress is neither loaded nor saved.");
        // Without a store the same path runs with an empty node, so the starting values are set
        // and a remote level command is still applied.
        OnFileLoaded(std::string(Id), engine::JSONNode());
    }

    // Falls back when the saved place no longer exists, for instance index 10 in a category that
    // now has 10 levels. On a first run ActiveCategory is still empty, so this is also what opens
    // the first category.
    const CategoryInfo* active = GetCategoryInfo(ActiveCategory);
    if (active == nullptr || ActiveLevelIndex >= static_cast<int>(active->levelInfos.size())) {
        if (!categoryInfos.empty()) {
            categoryInfos.front().isOpenned = true;
        }
        ActiveCategory.clear();
        ActiveSprite.clear();
        ActiveLevelIndex = 0;
    }

    if (LetterMaze* maze = letterMaze.Get()) {
        // The pool is handed over before Initialize so that the view has it from the start; the
        // board below follows the same order.
        maze->letterTilePool = LetterTilePool;
        maze->Initialize();
    }
    if (LetterBoard* board = letterBoard.Get()) {
        board->letterTilePool = LetterTilePool;
        board->Initialize();
        // These listeners capture a bare this, so they are kept in connections and OnDestroy must
        // drop them before the object goes away.
        connections +=
            board->OnWordFound.Add([this](const std::string& word, const LetterBoard::Tiles& tiles,
                                          bool all) { OnWordFound(word, tiles, all); });
        connections += board->OnSelectedWordChanged.Add([this](const std::string& letters) {
            if (wordHandler) {
                wordHandler->SetSelectedLetters(letters);
            }
        });
        connections += board->OnResetBoard.Add([this] {
            if (wordHandler) {
                wordHandler->Clear();
            }
        });
    }

    if (auto* backKey = SOBackButtonEvent::backButtonEvent()) {
        connections += backKey->OnBackPressed.Add([this] { OnBackPressed(); });
    }
    if (auto* counter = FindInstance<Tilestack::CoinAnimationManager>()) {
        counter->SetCoinsText(CoinsManager::NumCoins);
    }
}

void GameManager::Start() {
    if (hintCostText) {
        hintCostText->SetText("HINT (" + std::to_string(hintCost));
    }
    if (wordHandler) {
        wordHandler->Initialize();
    }
}

void GameManager::OnDestroy() {
    connections.DisconnectAll();
    fileLoaded.Disconnect();
    DestroyTutorialHand();
    // Clears the function installed in Awake, so nothing keeps calling into a destroyed manager.
    Utilities::sublevelSprites = nullptr;
    // As in Awake, the store may not be there, so its existence is checked before it is asked for.
    if (SaveManager::Exists()) {
        SaveManager::Instance()->Remove(this);
    }
}

void GameManager::OnFileLoaded(const std::string& key, const engine::JSONNode& value) {
    // The event carries the key of the save it belongs to, and other keys are left for their own
    // listeners.
    if (key != Id) {
        return;
    }
    fileLoaded.Disconnect();
    if (value.IsObject()) {
        LoadProgress(value);
    } else {
        // Starting values for a player without a usable save; -1 means that no daily puzzle has
        // been drawn.
        ActiveDailyPuzzleIndex = -1;
        CurrentHints = startingHints;
        LevelsToCompleteBeforeAd = adLevelCompleteAmount;
    }
    // Runs after the local progress is in place, so a remote command overrides what was loaded.
    SyncRemoteProgress();
}

void GameManager::LoadProgress(const engine::JSONNode& saved) {
    CurrentHints = saved["currentHints"].AsInt();
    for (const engine::JSONNode& entry : saved["savedBoardStates"].Items()) {
        // Entries that cannot be turned into a board state are skipped. If two share an id, the
        // later one wins.
        if (std::optional<BoardState> state = BoardState::CreateBoardStateFromJson(entry)) {
            // The id is copied out first because the state it belongs to is moved into the map in
            // the next statement.
            std::string id = state->wordBoardId;
            SavedBoardStates.insert_or_assign(std::move(id), std::move(*state));
        }
    }
    ActiveCategory = saved["activeCategory"].AsString();
    ActiveLevelIndex = saved["activeLevelIndex"].AsInt();
    ActiveDailyPuzzleIndex = saved["ActiveDailyPuzzleIndex"].AsInt();
    if (ActiveDailyPuzzleIndex < -1 ||
        ActiveDailyPuzzleIndex >= static_cast<int>(dailyPuzzles.size())) {
        // A puzzle the list no longer has: a new one is drawn when the player next asks.
        ActiveDailyPuzzleIndex = -1;
    }
    LevelsToCompleteBeforeAd = saved["LevelsToCompleteBeforeAd"].AsInt();
    SetGamePoints(saved["gamePoints"].AsInt());

    const std::string next = saved["NextDailyPuzzleAt"].AsString();
    // The current time is the default, so a missing or unreadable date makes a new puzzle
    // available at once instead of locking the player out.
    NextDailyPuzzleAt = Now();
    if (!next.empty()) {
        if (std::optional<LocalTime> parsed = ParseDate(next)) {
            NextDailyPuzzleAt = *parsed;
        } else {
            engine::Log::Warning(Tag, "Unreadable NextDailyPuzzleAt \"" + next +
                                          "\"; the daily puzzle is available now.");
        }
    }
    const engine::JSONNode& opened = saved["oppendCategory"];
    for (std::size_t i = 0; i < categoryInfos.size(); ++i) {
        // The flags are matched to categories by position, not by name, so the list must have the
        // same order as when it was saved. A missing or unreadable flag leaves the first category
        // open and the others closed.
        categoryInfos[i].isOpenned = ParseBool(opened[i]).value_or(i == 0);
    }
    for (const engine::JSONNode& id : saved["completedLevels"].Items()) {
        if (id.IsString()) {
            // Only finished levels are listed in the save; a level without an entry counts as not
            // completed.
            CompletedLevels[id.AsString()] = true;
        }
    }
}

// More than a read of the state: at the end it also resets the cached points and the last level's
// text, while gamePoints itself keeps its value.
engine::JSONNode GameManager::Save() {
    engine::JSONNode state = engine::JSONNode::MakeObject();
    state.Set("currentHints", CurrentHints);
    state.Set("activeCategory", ActiveCategory);
    state.Set("activeLevelIndex", ActiveLevelIndex);
    state.Set("ActiveDailyPuzzleIndex", ActiveDailyPuzzleIndex);
    // Stored as a date without a time of day. Completing a puzzle sets this to a midnight, so
    // nothing is lost when it is read back.
    state.Set("NextDailyPuzzleAt", FormatDate(NextDailyPuzzleAt));
    state.Set("LevelsToCompleteBeforeAd", LevelsToCompleteBeforeAd);
    engine::JSONNode opened = engine::JSONNode::MakeArray();
    for (const CategoryInfo& category : categoryInfos) {
        opened.Add(category.isOpenned);
    }
    state.Set("oppendCategory", std::move(opened));
    engine::JSONNode boards = engine::JSONNode::MakeArray();
    for (const auto& [id, board] : SavedBoardStates) {
        boards.Add(BoardState::ConvertBoardStateToJson(board));
    }
    state.Set("savedBoardStates", std::move(boards));
    engine::JSONNode completed = engine::JSONNode::MakeArray();
    for (const auto& [id, done] : CompletedLevels) {
        // ApplyRemoteProgress also stores entries with the value false, and these must not be
        // written as completed.
        if (done) {
            completed.Add(id);
        }
    }
    state.Set("completedLevels", std::move(completed));
    state.Set("gamePoints", gamePoints);

    // Readers of the points fall back to this file from now on.
    AnalyticsHelper::IQ = 0;
    SetLastLevelComplete("");
    return state;
}

void GameManager::SetGamePoints(int value) {
    gamePoints = value;
    AnalyticsHelper::IQ = value;
}

void GameManager::SetLastLevelComplete(std::string value) {
    lastLevelComplete = std::move(value);
    ServiceCalls::SetSupportText(lastLevelComplete);
}

void GameManager::SyncRemoteProgress() {
    if (!ServiceCalls::NeedSyncGame3()) {
        return;
    }
    int c = 0;
    std::string levelName;
    // c and levelName are used only when the call reports success.
    if (ServiceCalls::GetDataForGame3(c, levelName)) {
        ApplyRemoteProgress(c, levelName);
    }
}

// Rewrites progress as if the player had just finished the named level, which itself counts as
// completed. With c = 2 and a name found at index 3, all of category 1 and levels 0 to 3 of
// category 2 are done, and the rest are reset. The command replaces local progress, so levels
// finished beyond that point are lost.
void GameManager::ApplyRemoteProgress(int c, const std::string& levelName) {
    if (c < 1 || c > static_cast<int>(categoryInfos.size())) {
        engine::Log::Warning(Tag, "Ignored the remote level command for category " +
                                      std::to_string(c) + ": there is no such category.");
        return;
    }
    // The number in the name is taken from the position, so the list must hold Level1, Level2 and
    // so on in that order.
    ActiveCategory = "Level" + std::to_string(c);
    const CategoryInfo& target = categoryInfos[static_cast<std::size_t>(c - 1)];
    // If no level has that name, the index stays -1 and the comparison below marks no level of
    // category c as done.
    ActiveLevelIndex = -1;
    for (std::size_t i = 0; i < target.levelInfos.size(); ++i) {
        if (EqualsIgnoreCase(target.levelInfos[i].category, levelName)) {
            ActiveLevelIndex = static_cast<int>(i);
            break;
        }
    }
    int points = 0;
    for (std::size_t d = 0; d < categoryInfos.size(); ++d) {
        CategoryInfo& category = categoryInfos[d];
        const int number = static_cast<int>(d) + 1;
        category.isOpenned = number <= c;
        for (std::size_t i = 0; i < category.levelInfos.size(); ++i) {
            // This key, such as "Level2_3", has to equal the one FormatBoardId builds, because
            // IsLevelCompleted looks levels up by that.
            const std::string id = "Level" + std::to_string(number) + "_" + std::to_string(i);
            const bool done =
                number < c || (number == c && static_cast<int>(i) <= ActiveLevelIndex);
            CompletedLevels[id] = done;
            if (done) {
                points += GetGamePointAmount(category);
            }
        }
    }
    // The total is set, not added, so applying the same command twice gives the same points. Ten
    // 5x5 levels and four 6x6 levels give 250 + 144 = 394.
    SetGamePoints(points);
    if (auto* social = FindInstance<SocialService>()) {
        social->SetLeaderboardScore(SocialService::Leaderboard::Iq, gamePoints);
    }
}

// --- Catalogue queries ------------------------------------------------------------------------

GameManager::CategoryInfo* GameManager::GetCategoryInfo(std::string_view name) {
    for (CategoryInfo& category : categoryInfos) {
        if (category.name == name) {
            return &category;
        }
    }
    return nullptr;
}

const GameManager::CategoryInfo* GameManager::GetCategoryInfo(std::string_view name) const {
    // The cast is used only to share the search; the non-const overload changes nothing itself.
    return const_cast<GameManager*>(this)->GetCategoryInfo(name);
}

bool GameManager::IsLevelCompleted(const CategoryInfo& category, int levelIndex) const {
    // Uses find because a lookup should not create an entry, and checks the value because an entry
    // can hold false.
    const auto entry = CompletedLevels.find(Utilities::FormatBoardId(category.name, levelIndex));
    return entry != CompletedLevels.end() && entry->second;
}

int GameManager::GetCompletedLevelCount(const CategoryInfo& category) const {
    int count = 0;
    for (std::size_t i = 0; i < category.levelInfos.size(); ++i) {
        count += IsLevelCompleted(category, static_cast<int>(i)) ? 1 : 0;
    }
    return count;
}

// Counts completed levels, not open ones, and looks only at the first LevelsPerCategory indexes.
// GetCompletedLevelCount instead goes by the real length of the category's list.
int GameManager::GetOpenLevelInCurrentCategory() const {
    const CategoryInfo* category = GetCategoryInfo(ActiveCategory);
    if (category == nullptr) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < LevelsPerCategory; ++i) {
        count += IsLevelCompleted(*category, i) ? 1 : 0;
    }
    return count;
}

std::string GameManager::GetNextCategory(std::string_view previousCategories) const {
    for (std::size_t i = 0; i < categoryInfos.size(); ++i) {
        if (categoryInfos[i].name != previousCategories) {
            continue;
        }
        for (std::size_t j = i + 1; j < categoryInfos.size(); ++j) {
            if (categoryInfos[j].name != dailyPuzzleId) {
                return categoryInfos[j].name;
            }
        }
        return "";
    }
    return "";
}

// Multiplies the two numbers around the first 'x': "5x5" gives 5 * 5 = 25. Text without an 'x', or
// without a number directly at the start or right after the 'x', gives 0, so "5 x 5" is worth
// nothing. Characters after the second number are ignored.
int GameManager::GetGamePointAmount(const CategoryInfo& category) {
    const std::string_view text = category.description;
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return 0;
    }
    int a = 0, b = 0;
    const auto first = std::from_chars(text.data(), text.data() + x, a);
    const auto second = std::from_chars(text.data() + x + 1, text.data() + text.size(), b);
    if (first.ec != std::errc() || second.ec != std::errc()) {
        return 0;
    }
    return a * b;
}

const GameManager::LevelInfo* GameManager::ActiveLevelInfo() const {
    const CategoryInfo* category = GetCategoryInfo(ActiveCategory);
    // The index can be -1, for example once the last category is finished, so both ends of the
    // range are checked.
    if (category == nullptr || ActiveLevelIndex < 0 ||
        ActiveLevelIndex >= static_cast<int>(category->levelInfos.size())) {
        return nullptr;
    }
    return &category->levelInfos[static_cast<std::size_t>(ActiveLevelIndex)];
}

std::string GameManager::ActiveLevelName() const {
    const LevelInfo* level = ActiveLevelInfo();
    return level != nullptr ? level->category : std::string();
}

// Looks the entry up by id on every call instead of keeping a pointer, since entries are erased
// when a board is completed, replaced or outdated. Don't hold the result across such a step.
GameManager::BoardState* GameManager::ActiveBoardState() {
    if (activeBoardId.empty()) {
        return nullptr;
    }
    const auto entry = SavedBoardStates.find(activeBoardId);
    return entry != SavedBoardStates.end() ? &entry->second : nullptr;
}

const GameManager::BoardState* GameManager::ActiveBoardState() const {
    return const_cast<GameManager*>(this)->ActiveBoardState();
}

bool GameManager::IsFirstLevelOfFirstCategory(std::string_view category, int levelIndex) const {
    return levelIndex == 0 && !categoryInfos.empty() && categoryInfos.front().name == category;
}

// --- Levels -----------------------------------------------------------------------------------

void GameManager::StartLevel(const std::string& category, int levelIndex) {
    const CategoryInfo* info = GetCategoryInfo(category);
    if (info == nullptr || levelIndex < 0 ||
        levelIndex >= static_cast<int>(info->levelInfos.size())) {
        engine::Log::Error(Tag, "There is no level " + std::to_string(levelIndex) +
                                    " in the category \"" + category + "\".");
        return;
    }
    if (IsFirstLevelOfFirstCategory(category, levelIndex)) {
        StartTutorial();
        // One listener is enough however often the first level is started. Each change of the
        // selection then removes the hand and starts the idle wait again.
        if (!tutorialSubscribed && letterBoard) {
            tutorialSubscribed = true;
            connections += letterBoard->OnSelectedWordChanged.Add(
                [this](const std::string&) { StartTutorial(); });
        }
    }
    ActiveLevelIndex = levelIndex;
    // CompleteScreenShown passes ActiveCategory itself as the argument, in which case this assigns
    // the string to itself and leaves it unchanged.
    ActiveCategory = category;
    if (wordHandler) {
        wordHandler->Clear();
    }

    const std::string id = Utilities::FormatBoardId(info->name, levelIndex);
    const LevelInfo& level = info->levelInfos[static_cast<std::size_t>(levelIndex)];
    std::optional<std::string_view> text;
    if (level.textAssets) {
        // A view into the level's own string; the catalogue entry outlives the load call. A level
        // without text passes an empty optional.
        text = *level.textAssets;
    }
    const std::optional<WordBoard> board = Utilities::LoadWordBoardData(text, id);
    if (!board) {
        engine::Log::Error(Tag, "Could not load WordBoard with the boardId: " + id);
        return;
    }
    auto saved = SavedBoardStates.find(id);
    if (saved != SavedBoardStates.end() &&
        (saved->second.wordBoardSize != board->size || saved->second.words != board->words)) {
        // The shipped board changed since this state was saved; it cannot be played on it.
        engine::Log::Warning(Tag, "The saved state of " + id +
                                      " no longer fits its board; "
                                      "the level starts afresh.");
        SavedBoardStates.erase(saved);
        // The erased iterator is no longer valid; pointing it at the end makes the next test
        // create a new state.
        saved = SavedBoardStates.end();
    }
    if (saved == SavedBoardStates.end()) {
        SavedBoardStates.emplace(id, BoardState::CreateNewBoardState(*board));
    }
    // Set only once the entry exists, because SetupActiveBoard finds the state through this id.
    activeBoardId = id;
    SetupActiveBoard();
    SetLastLevelComplete(Format2(lastLevelStringFormat, info->displayName, level.category));
}

void GameManager::SetupActiveBoard() {
    BoardState* state = ActiveBoardState();
    if (state == nullptr) {
        engine::Log::Warning(Tag, "No activeBoardState when SetupActiveBoard was called.");
        return;
    }
    if (letterBoard) {
        letterBoard->Setup(*state);
    }
    if (letterMaze) {
        letterMaze->Setup(*state);
    }
}

// Plays the drawn puzzle again until NextDailyPuzzleAt, and after that draws a new one. The index
// comes from dailyPuzzles but StartLevel looks it up in categoryInfos, so that list needs a
// "DailyPuzzle" category with matching levels.
void GameManager::StartDailyPuzzle() {
    if (dailyPuzzles.empty()) {
        return;
    }
    const std::string daily(dailyPuzzleId);
    if (ActiveDailyPuzzleIndex != -1 && Now() < NextDailyPuzzleAt) {
        StartLevel(daily, ActiveDailyPuzzleIndex);
        return;
    }
    if (ActiveDailyPuzzleIndex != -1) {
        const CategoryInfo* category = GetCategoryInfo(dailyPuzzleId);
        const std::string id = Utilities::FormatBoardId(
            category != nullptr ? category->name : daily, ActiveDailyPuzzleIndex);
        // The old puzzle's board and completed mark are removed because the new draw may land on
        // the same index, which must then start afresh.
        SavedBoardStates.erase(id);
        CompletedLevels.erase(id);
        if (activeBoardId == id) {
            activeBoardId.clear();
        }
    }
    ActiveDailyPuzzleIndex =
        GetEngine().GetRandom().Range(0, static_cast<int>(dailyPuzzles.size()));
    StartLevel(daily, ActiveDailyPuzzleIndex);
}

// Hints are paid for in coins here; CurrentHints is not touched. Having exactly hintCost coins is
// enough, so 10 coins at a cost of 10 leave none.
void GameManager::DisplayNextHint() {
    BoardState* state = ActiveBoardState();
    if (state == nullptr) {
        return;
    }
    if (CoinsManager::NumCoins >= hintCost) {
        int wordIndex = -1, letterIndex = -1;
        if (letterMaze &&
            letterMaze->DisplayNextHint(state->nextHintIndex, wordIndex, letterIndex)) {
            // Coins are taken only after the maze reports that it showed a letter, so a board with
            // nothing left to hint costs nothing.
            CoinsManager::IncreaceNumCoins(-hintCost);
            AnalyticsHelper::SpendCoin(hintCost, 3, 0, ActiveCategory, ActiveLevelName(), "");
            state->hintLettersShown.emplace_back(wordIndex, letterIndex);
        }
        // Leaves here even when no hint was shown, as the popup below is only about missing coins.
        return;
    }
    if (auto* popups = FindInstance<PopupManager>()) {
        popups->Show(PopupIds::NotEnoughCoins);
    }
}

// Puts found tiles back to UsedButNotFound and leaves other tile states alone. The hints already
// shown stay in the state, so the player keeps what was paid for.
void GameManager::RestartBoard() {
    BoardState* state = ActiveBoardState();
    if (state == nullptr) {
        return;
    }
    std::fill(state->foundWords.begin(), state->foundWords.end(), false);
    for (TileState& tile : state->tileStates) {
        if (tile == TileState::Found) {
            tile = TileState::UsedButNotFound;
        }
    }
    SetupActiveBoard();
}

void GameManager::OnWordFound(const std::string& word, const LetterBoard::Tiles& letterTiles,
                              bool foundAllWords) {
    BoardState* state = ActiveBoardState();
    if (state == nullptr) {
        return;
    }
    for (const LetterTile* tile : letterTiles) {
        // A negative index turns into a huge unsigned value here, so the single range test below
        // rejects it too.
        const auto index = static_cast<std::size_t>(tile->TileIndex());
        if (index < state->tileStates.size()) {
            state->tileStates[index] = TileState::Found;
        }
    }
    AnalyticsHelper::WordFound(3, 0, ActiveCategory, ActiveLevelName(), word, "");
    for (std::size_t i = 0; i < state->words.size() && i < state->foundWords.size(); ++i) {
        if (state->words[i] == word) {
            state->foundWords[i] = true;
        }
    }
    AnimatingWord = true;
    // An earlier lock has to be stopped or it would release the button too soon. With words found
    // at 0 and 1.5 seconds, the first routine would unlock at 2 seconds; restarted, the lock lasts
    // until 3.5.
    StopRoutine(buttonLock);
    buttonLock = StartRoutine(LockButtons());

    const engine::Handle<GameManager> self(this);
    // Runs when the maze has finished with the word, which may be after this object is gone, hence
    // the handle. The board is completed only then, so the complete screen does not cut into the
    // animation.
    const auto arrived = [self, foundAllWords](engine::GameObject&, const std::vector<std::any>&) {
        if (!self) {
            return;
        }
        if (foundAllWords) {
            self->BoardComplete();
        }
        self->AnimatingWord = false;
    };
    if (letterMaze) {
        letterMaze->FoundWord(word, letterTiles, arrived);
    } else {
        // With no maze there is nothing to wait for, and a finished board must still be completed.
        arrived(GetGameObject(), {});
    }
}

engine::Routine GameManager::LockButtons() {
    ableToUseButton = false;
    co_await engine::WaitSeconds(ButtonLockSeconds);
    ableToUseButton = true;
}

void GameManager::BoardComplete() {
    // Copied because activeBoardId is cleared below, before the id is last used.
    const std::string id = activeBoardId;
    EarnedCoins = 0;
    bool hintAwarded = false;
    const CategoryInfo* category = GetCategoryInfo(ActiveCategory);
    const bool daily = IsDailyPuzzleActive();
    const bool lastLevel = category != nullptr &&
                           ActiveLevelIndex == static_cast<int>(category->levelInfos.size()) - 1;
    if (!daily && category != nullptr) {
        const auto done = CompletedLevels.find(id);
        const bool first = done == CompletedLevels.end() || !done->second;
        // This level is not marked as completed yet, so 1 is added for it: 9 done out of 10 gives
        // 9 + 1 == 10.
        const bool categoryDone =
            GetCompletedLevelCount(*category) + 1 == static_cast<int>(category->levelInfos.size());
        if (!first) {
            CurrentLevelProgress = false;
        } else {
            SetGamePoints(gamePoints + GetGamePointAmount(*category));
            // Read here because the board state is erased further down. Replays earn no points and
            // leave this at 0.
            EarnedCoins = ActiveBoardState() != nullptr ? ActiveBoardState()->wordBoardSize : 0;
            if (auto* social = FindInstance<SocialService>()) {
                social->SetLeaderboardScore(SocialService::Leaderboard::Iq, gamePoints);
            }
            CurrentLevelProgress = true;
            // The current level is not counted yet, so 9 finished levels mean this is the tenth
            // and the category reward is due.
            if (GetOpenLevelInCurrentCategory() >= LevelsPerCategory - 1) {
                CoinsManager::IncreaceNumCoinsWithoutAnimation(rewardForCompletingLevel);
                AnalyticsHelper::ReceiveCoin(rewardForCompletingLevel, 3, 0, ActiveCategory,
                                             ActiveLevelName(), "");
            }
        }
        AnalyticsHelper::CompleteLevel(3, 0, ActiveCategory, ActiveLevelName(), "");
        // Both conditions are needed: replaying a finished level while 9 of 10 are done also makes
        // categoryDone true, but must not award a hint.
        hintAwarded = categoryDone && first;
        if (hintAwarded) {
            ++CurrentHints;
        }
    } else if (daily) {
        // The next puzzle opens at the coming local midnight. A daily puzzle gives a hint but no
        // points or coins.
        NextDailyPuzzleAt = LocalCalendar::NextMidnight(Now());
        CurrentLevelProgress = false;
        ++CurrentHints;
        hintAwarded = true;
    }
    // Must come after the checks above, which rely on this level not being marked yet.
    CompletedLevels[id] = true;
    activeBoardId.clear();
    // The finished state is dropped, so playing the level again starts with a fresh board.
    SavedBoardStates.erase(id);
    --LevelsToCompleteBeforeAd;

    const engine::Handle<GameManager> self(this);
    if (auto* screens = FindInstance<UIScreenController>()) {
        screens->Show(
            UIScreenController::CompleteScreenId, false,
            [self, daily, lastLevel] {
                if (self) {
                    self->CompleteScreenShown(daily, lastLevel);
                }
            },
            std::any(hintAwarded));
    } else {
        CompleteScreenShown(daily, lastLevel);
    }
    if (auto* store = FindInstance<SaveManager>()) {
        // Asked for after the completed level and the rewards are recorded, so a save made now
        // includes them.
        store->CheckSave();
    }
}

// Chooses what follows the finished level. Index 3 in the middle of a category leads to index 4;
// the last level leads to index 0 of the next category, which is opened. A daily puzzle moves on
// to the category after it in the list.
void GameManager::CompleteScreenShown(bool wasDaily, bool wasLastLevel) {
    int next = ActiveLevelIndex + 1;
    if (wasDaily || wasLastLevel) {
        ActiveCategory = GetNextCategory(ActiveCategory);
        if (CategoryInfo* following = GetCategoryInfo(ActiveCategory)) {
            following->isOpenned = true;
        }
        // With no category left, -1 keeps StartLevel from running and tells HideCompleteScreen to
        // show the category list.
        ActiveLevelIndex = ActiveCategory.empty() ? -1 : 0;
        next = 0;
    }
    if (ActiveLevelIndex != -1) {
        StartLevel(ActiveCategory, next);
    }
}

void GameManager::HideCompleteScreen() {
    if (auto* sounds = FindInstance<SoundManager>()) {
        sounds->Play(SoundIds::BtnClick);
    }
    // The interstitial is requested only if the rating popup was not shown, so the player does not
    // get both.
    if (!ServiceCalls::ShowRatePopup()) {
        ServiceCalls::ShowInterstitial();
    }
    if (auto* screens = FindInstance<UIScreenController>()) {
        screens->HideOverlay(UIScreenController::CompleteScreenId, false,
                             Tween::TweenStyle::EaseIn);
        // CompleteScreenShown has already set up the next level, so the game screen only needs to
        // be shown.
        screens->Show(ActiveLevelIndex == -1 ? UIScreenController::CategoriesScreenId
                                             : UIScreenController::GameScreenId);
    }
}

void GameManager::ShowLeaderboardUI() {
    if (auto* social = FindInstance<SocialService>()) {
        social->ShowLeaderboardUI(SocialService::Leaderboard::Iq);
    }
}

bool GameManager::CheckBoard() const {
    const BoardState* state = ActiveBoardState();
    // With no board in play there is nothing that could be untraceable, so the answer is true.
    return state == nullptr || BoardPaths::AllUnfoundTraceable(*state);
}

// --- Back key and tutorial --------------------------------------------------------------------

void GameManager::OnBackPressed() {
    DestroyTutorialHand();
    // Goes to the service directly and not through SetLastLevelComplete, so lastLevelComplete
    // keeps its text.
    ServiceCalls::SetSupportText("");
}

// Cancels any pending wait and removes the current hand before waiting again, so at most one hand
// is on screen. It serves as the start, as the restart on a selection change and as the repeat
// after the hand has played.
void GameManager::StartTutorial() {
    StopRoutine(tutorialRoutine);
    DestroyTutorialHand();
    if (IsActiveAndEnabled()) {
        tutorialRoutine = StartRoutine(TutorialRoutine());
    }
}

void GameManager::DestroyTutorialHand() {
    if (tutorialHand) {
        tutorialHand->Destroy();
    }
    tutorialHand = nullptr;
}

engine::Routine GameManager::TutorialRoutine() {
    co_await engine::WaitSeconds(tutorialDelay);
    // Checked after the delay because these objects may have gone away while the routine was
    // waiting.
    if (!letterBoard || !tutorialContainer || !tutorialHandTemplate) {
        co_return;
    }
    // The hand follows the tiles of these four letters in this order; if the board gives no
    // targets for them, no hand is made.
    const auto targets = letterBoard->GetTransforms({"B", "E", "A", "R"});
    if (!targets) {
        co_return;
    }
    engine::GameObject* hand = tutorialHandTemplate();
    if (hand == nullptr) {
        co_return;
    }
    engine::RectTransform::MoveUnder(*hand, &tutorialContainer->GetGameObject());
    // Stored before the animation starts, so that DestroyTutorialHand can remove the hand at any
    // point while it plays.
    tutorialHand = hand;
    const engine::Handle<GameManager> self(this);
    // When the animation ends the cycle starts over with a new delay, provided the manager still
    // exists.
    ServiceCalls::PlayTutorialHand(*hand, *targets, [self] {
        if (self) {
            self->StartTutorial();
        }
    });
}

} // namespace Larkspur::Quillgrove
