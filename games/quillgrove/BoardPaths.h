#pragma once

#include <string>

namespace Larkspur::Quillgrove {

struct BoardState;

// Whether words can still be traced on a board in play: along neighbouring tiles (eight
// directions) that still carry a letter, no tile twice within a word.
class BoardPaths {
public:
    static bool CanTrace(const BoardState& state, const std::string& word);
    // Every word not yet found can be traced (each on its own; tiles may be shared).
    static bool AllUnfoundTraceable(const BoardState& state);
};

} // namespace Larkspur::Quillgrove
