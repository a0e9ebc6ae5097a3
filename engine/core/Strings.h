#pragma once

#include <string_view>

namespace engine {

// Small text helpers the parsers share.
class Strings {
public:
    // Without leading and trailing white space (space, tab, line breaks, vertical tab, form feed).
    static std::string_view Trim(std::string_view text);
    // The value of one hexadecimal digit (either case), or -1.
    static int HexDigit(char c);
};

} // namespace engine
