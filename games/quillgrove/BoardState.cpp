/*
 * Builds the progress record for a fresh board and turns it into JSON and back. Loading checks the
 * values that serve as indexes or must match in number, and a failure goes through Reject, which
 * logs the board id and yields nullopt. The words are read before the hints because hint pairs are
 * checked against them, and the list sizes are compared last, when the lists are complete. The
 * keys and encodings have to agree between the two JSON functions.
 */
#include "games/quillgrove/BoardState.h"

#include "engine/core/Log.h"
#include "games/quillgrove/WordBoard.h"

#include <charconv>

namespace Larkspur::Quillgrove {

namespace {

constexpr std::string_view Tag = "BoardState";

// The whole text has to be one decimal int: "12" passes, while "", "12x", " 12", "+12" and a
// number too large for int give nullopt. "-3" parses, so the caller tests the sign.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Returns nullopt so that the loader can log and leave in a single return statement.
std::optional<BoardState> Reject(const std::string& id, const std::string& reason) {
    engine::Log::Error(Tag, "Could not read the saved board state \"" + id + "\": " + reason + ".");
    return std::nullopt;
}

} // namespace

BoardState BoardState::CreateNewBoardState(const WordBoard& wordBoard) {
    BoardState state;
    state.wordBoardId = wordBoard.id;
    state.wordBoardSize = wordBoard.size;
    state.words = wordBoard.words;
    state.nextHintIndex = 0;
    // Sized from the words, since the loader rejects a state whose two counts differ.
    state.foundWords.assign(wordBoard.words.size(), false);
    state.tileStates.reserve(wordBoard.wordTiles.size());
    state.tileLetters.reserve(wordBoard.wordTiles.size());
    // Both lists get an entry for each tile, lettered or not, which keeps them parallel and
    // indexable by cell.
    for (const WordTile& tile : wordBoard.wordTiles) {
        state.tileLetters.push_back(tile.hasLetter ? tile.letter : '\0');
        state.tileStates.push_back(tile.hasLetter ? TileState::UsedButNotFound
                                                  : TileState::NotUsed);
    }
    return state;
}

engine::JSONNode BoardState::ConvertBoardStateToJson(const BoardState& boardState) {
    engine::JSONNode json = engine::JSONNode::MakeObject();
    json.Set("wordBoardId", boardState.wordBoardId);
    json.Set("wordBoardSize", boardState.wordBoardSize);
    json.Set("nextHintIndex", boardState.nextHintIndex);
    engine::JSONNode words = engine::JSONNode::MakeArray();
    for (const std::string& word : boardState.words) {
        words.Add(word);
    }
    json.Set("words", std::move(words));
    engine::JSONNode found = engine::JSONNode::MakeArray();
    for (bool flag : boardState.foundWords) {
        found.Add(flag);
    }
    json.Set("foundWords", std::move(found));
    engine::JSONNode states = engine::JSONNode::MakeArray();
    for (TileState state : boardState.tileStates) {
        // Stored as the enum's number, so renumbering TileState would change the meaning of
        // existing saves.
        states.Add(static_cast<int>(state));
    }
    json.Set("tileStates", std::move(states));
    engine::JSONNode letters = engine::JSONNode::MakeArray();
    for (const char& letter : boardState.tileLetters) {
        // The explicit length of 1 keeps '\0' as a one-character string. Read as a C string it
        // would be empty, and the loader would then reject the board.
        letters.Add(std::string_view(&letter, 1));
    }
    json.Set("tileLetters", std::move(letters));
    engine::JSONNode hints = engine::JSONNode::MakeArray();
    for (const auto& [wordIndex, letterIndex] : boardState.hintLettersShown) {
        hints.Add(std::to_string(wordIndex) + "," + std::to_string(letterIndex));
    }
    json.Set("hintLetters", std::move(hints));
    return json;
}

std::optional<BoardState> BoardState::CreateBoardStateFromJson(const engine::JSONNode& json) {
    BoardState state;
    // Read first, so that the rejections below can name the board.
    state.wordBoardId = json["wordBoardId"].AsString();
    state.wordBoardSize = json["wordBoardSize"].AsInt();
    state.nextHintIndex = json["nextHintIndex"].AsInt();
    for (const engine::JSONNode& word : json["words"].Items()) {
        state.words.push_back(word.AsString());
    }
    for (const engine::JSONNode& flag : json["foundWords"].Items()) {
        state.foundWords.push_back(flag.AsBool());
    }
    for (const engine::JSONNode& tile : json["tileStates"].Items()) {
        const int value = tile.AsInt();
        // Checked before the cast, so that the stored value is one of the three enumerators, 0 to
        // 2.
        if (value < static_cast<int>(TileState::NotUsed) ||
            value > static_cast<int>(TileState::UsedButNotFound)) {
            return Reject(state.wordBoardId, "tile state " + std::to_string(value));
        }
        state.tileStates.push_back(static_cast<TileState>(value));
    }
    for (const engine::JSONNode& letter : json["tileLetters"].Items()) {
        const std::string text = letter.AsString();
        if (text.size() != 1) {
            return Reject(state.wordBoardId, "tile letter \"" + text + "\" is not one character");
        }
        state.tileLetters.push_back(text[0]);
    }
    for (const engine::JSONNode& hint : json["hintLetters"].Items()) {
        const std::string text = hint.AsString();
        // Without a comma both indexes stay empty and the text is rejected below. The second part
        // runs to the end of the text, so "1,2,3" fails because "2,3" is not an int.
        const std::size_t comma = text.find(',');
        const std::optional<int> wordIndex =
            comma == std::string::npos ? std::nullopt
                                       : ParseInt(std::string_view(text).substr(0, comma));
        const std::optional<int> letterIndex =
            comma == std::string::npos ? std::nullopt
                                       : ParseInt(std::string_view(text).substr(comma + 1));
        // The word index is shown to be in range before it is used to look up the word's length.
        // If word 0 has five letters, "0,4" passes and "0,5" is rejected.
        if (!wordIndex || !letterIndex || *wordIndex < 0 ||
            static_cast<std::size_t>(*wordIndex) >= state.words.size() || *letterIndex < 0 ||
            static_cast<std::size_t>(*letterIndex) >= state.words[*wordIndex].size()) {
            return Reject(state.wordBoardId, "hint letter \"" + text + "\"");
        }
        state.hintLettersShown.emplace_back(*wordIndex, *letterIndex);
    }

    // Squared in 64 bits: a size of 50000 gives 2500000000, which does not fit a 32-bit int.
    const auto cells = static_cast<std::int64_t>(state.wordBoardSize) * state.wordBoardSize;
    // The sign needs its own test because squaring hides it: a size of -3 with 9 cells would
    // otherwise match.
    if (state.wordBoardSize < 0 || static_cast<std::int64_t>(state.tileStates.size()) != cells ||
        state.tileLetters.size() != state.tileStates.size()) {
        return Reject(state.wordBoardId,
                      "its cells do not match its size " + std::to_string(state.wordBoardSize));
    }
    if (state.foundWords.size() != state.words.size()) {
        return Reject(state.wordBoardId, "its found flags do not match its words");
    }
    // With an empty word list the index also ends up as 0, although there is no word 0.
    if (state.nextHintIndex < 0 ||
        static_cast<std::size_t>(state.nextHintIndex) >= state.words.size()) {
        state.nextHintIndex = 0;
    }
    return state;
}

} // namespace Larkspur::Quillgrove
