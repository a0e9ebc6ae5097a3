// Any bytes as a Letter Maze board file, and as a saved board state: loading fails cleanly or
// gives a board whose fresh state survives a save/load cycle.
#include "engine/json/JSONNode.h"
#include "games/quillgrove/BoardState.h"
#include "games/quillgrove/Utilities.h"
#include "games/quillgrove/WordBoard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Larkspur::Quillgrove;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto board = Utilities::ParseWordBoard(text, "fuzz")) {
        const BoardState fresh = BoardState::CreateNewBoardState(*board);
        const auto again = BoardState::CreateBoardStateFromJson(
            BoardState::ConvertBoardStateToJson(fresh));
        if (!again || !(*again == fresh)) {
            std::abort();
        }
    }
    if (const auto json = engine::JSONNode::Parse(text)) {
        if (const auto state = BoardState::CreateBoardStateFromJson(*json)) {
            // What loads must save and load back unchanged.
            const auto again = BoardState::CreateBoardStateFromJson(
                BoardState::ConvertBoardStateToJson(*state));
            if (!again || !(*again == *state)) {
                std::abort();
            }
        }
    }
    return 0;
}
