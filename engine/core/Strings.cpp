/*
 * Trims and decodes text without allocating; Trim returns a view into the caller's characters,
 * which must outlive it.
 */
#include "engine/core/Strings.h"

namespace engine {

std::string_view Strings::Trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    // Both ends are inclusive positions: for " ab " that is 2 - 1 + 1 = 2 characters.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

int Strings::HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace engine
