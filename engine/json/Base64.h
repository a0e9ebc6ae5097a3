#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// RFC 4648 Base64 with the standard alphabet and '=' padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict: the length must be a multiple of 4, only alphabet characters, '=' only as the last one
// or two characters, and the unused bits of the final group zero. Anything else gives nullopt.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace engine
