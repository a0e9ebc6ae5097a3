/*
 * Turns board text into WordBoard objects and supplies the ids, the time and the picture lookup
 * that go with them. LoadWordBoard fetches the text and passes it to LoadWordBoardData, which has
 * ParseWordBoard check it and logs the reason if it fails. The one piece of shared state is the
 * sublevelSprites hook, which the shorter GetSublevelSprite reads.
 */
#include "games/quillgrove/Utilities.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>

namespace Larkspur::Quillgrove {

namespace {

constexpr std::string_view Tag = "Utilities";
// A minimum, not an exact count: further fields are accepted.
constexpr std::size_t FieldCount = 5;
constexpr std::size_t GroupLength = 3;

// Empty pieces are kept: "A__B" split at "_" gives "A", "" and "B", and an empty text gives one
// empty piece, so the result is never empty. The pieces are views into `text`, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// `error` may be null, in which case the reason is dropped.
bool Fail(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return false;
}

} // namespace

std::optional<WordBoard> Utilities::ParseWordBoard(std::string_view text, std::string_view id,
                                                   std::string* error) {
    const std::vector<std::string_view> fields = Split(text, ',');
    if (fields.size() < FieldCount) {
        Fail(error, "it has " + std::to_string(fields.size()) +
                        (fields.size() == 1 ? " field, " : " fields, ") +
                        std::to_string(FieldCount) + " are needed");
        return std::nullopt;
    }

    const std::string_view sizeText = engine::Strings::Trim(fields[2]);
    std::int32_t size = 0;
    const auto [end, status] =
        std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    // std::from_chars stops at the first character it cannot use, so the end is compared as well:
    // "4x" would otherwise pass as 4. A number too large for 32 bits is caught by `status`.
    if (sizeText.empty() || status != std::errc() || end != sizeText.data() + sizeText.size() ||
        size <= 0) {
        Fail(error, "its size \"" + std::string(fields[2]) + "\" is not a positive number");
        return std::nullopt;
    }

    const std::string_view cells = fields[4];
    // The division drops an incomplete last group: 50 characters make 16 cells, which fits size 4.
    const std::size_t cellCount = cells.size() / GroupLength;
    // Squared in 64 bits, because a size such as 50000 gives 2500000000, more than 32 signed bits
    // hold. Checking this before the board is built keeps every row and column index within
    // wordTiles.
    const auto expected = static_cast<std::int64_t>(size) * size;
    if (static_cast<std::int64_t>(cellCount) != expected) {
        Fail(error, "it has " + std::to_string(cellCount) + " cells, a board of size " +
                        std::to_string(size) + " has " + std::to_string(expected));
        return std::nullopt;
    }

    WordBoard board;
    board.id = std::string(id);
    board.category = std::string(fields[1]);
    board.size = size;
    for (std::string_view word : Split(fields[3], '_')) {
        // An empty field arrives as one empty piece and is reported as having no words. "CAT_"
        // yields "CAT" and an empty piece, and the whole board is rejected.
        if (word.empty()) {
            Fail(error, fields[3].empty()
                            ? std::string("it has no words")
                            : "its word list \"" + std::string(fields[3]) + "\" has an empty word");
            return std::nullopt;
        }
        board.words.emplace_back(word);
    }

    board.wordTiles.reserve(cellCount);
    for (std::size_t i = 0; i < cellCount; ++i) {
        const std::string_view group = cells.substr(i * GroupLength, GroupLength);
        WordTile tile;
        // Any flag other than "1" counts as false. "11A" is a used cell with the letter A; "000"
        // is neither used nor lettered, though its third character is still stored.
        tile.used = group[0] == '1';
        tile.hasLetter = group[1] == '1';
        tile.letter = group[2];
        board.wordTiles.push_back(tile);
    }
    return board;
}

std::optional<WordBoard> Utilities::LoadWordBoardData(std::optional<std::string_view> textAsset,
                                                      std::string_view id) {
    // Missing text is not an error and stays silent; only text that fails to parse is logged.
    if (!textAsset) {
        return std::nullopt;
    }
    std::string error;
    std::optional<WordBoard> board = ParseWordBoard(*textAsset, id, &error);
    if (!board) {
        engine::Log::Error(Tag, "The board file of \"" + std::string(id) +
                                    "\" is malformed: " + error + ".");
    }
    return board;
}

std::optional<WordBoard> Utilities::LoadWordBoard(std::string_view boardId) {
    engine::Engine* running = engine::Engine::TryCurrent();
    const engine::Resources* resources =
        running != nullptr ? running->Services().Find<engine::Resources>() : nullptr;
    // Having no engine or no content service is logged, whereas a board file that is not found
    // returns nullopt silently below.
    if (resources == nullptr) {
        engine::Log::Error(Tag,
                           "No content to load the board \"" + std::string(boardId) + "\" from.");
        return std::nullopt;
    }
    const std::optional<std::string> text =
        resources->LoadText(std::string(BoardFilesFolder) + std::string(boardId));
    if (!text) {
        return std::nullopt;
    }
    // The view into the local text is enough, since the parser copies what it keeps into the
    // board's own strings.
    return LoadWordBoardData(std::string_view(*text), boardId);
}

void Utilities::SaveWordBoard(const WordBoard& wordBoard, std::string_view directoryInResources) {
    (void)directoryInResources;
    engine::Log::Error(Tag, "Could not save the board \"" + wordBoard.id +
                                "\": boards can only be saved in the authoring tool.");
}

std::string Utilities::FormatBoardId(std::string_view category, int index) {
    std::string id = std::string(category) + "_" + std::to_string(index);
    // Replacing after joining covers spaces anywhere in the category. "My Words" and "My_Words"
    // therefore produce the same id for the same index.
    std::replace(id.begin(), id.end(), ' ', '_');
    return id;
}

double Utilities::SystemTimeInMilliseconds() {
    if (engine::Engine* running = engine::Engine::TryCurrent()) {
        if (const engine::Clock* clock = running->Services().Find<engine::Clock>()) {
            return static_cast<double>(clock->UnixMillis());
        }
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Unlike a count of whole milliseconds, this may carry a fraction.
    return std::chrono::duration<double, std::milli>(now).count();
}

std::optional<std::string> Utilities::GetSublevelSprite(std::string_view name,
                                                        const std::vector<std::string>& pictures) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string& picture : pictures) {
        std::string_view stem = picture;
        // The folder is cut off before the extension, so a dot in a folder name cannot be taken
        // for the start of the extension. "QuillgrovePictures/forest_animals.png" becomes
        // "forest_animals.png" and then "forest_animals". Only `name` was lowered, so a picture
        // with capitals in its file name does not match.
        if (const std::size_t slash = stem.find_last_of('/'); slash != std::string_view::npos) {
            stem.remove_prefix(slash + 1);
        }
        if (const std::size_t dot = stem.find_last_of('.'); dot != std::string_view::npos) {
            stem = stem.substr(0, dot);
        }
        if (stem == lower) {
            return picture;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Utilities::GetSublevelSprite(std::string_view name) {
    // Calling an empty std::function would throw, so an unset hook is answered with nullopt.
    if (!sublevelSprites) {
        return std::nullopt;
    }
    return GetSublevelSprite(name, sublevelSprites());
}

} // namespace Larkspur::Quillgrove
