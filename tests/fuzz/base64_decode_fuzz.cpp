// Any bytes: decoding is strict, so whatever decodes must encode back to exactly the input,
// and any bytes must encode and decode back unchanged.
#include "engine/json/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = engine::Base64Decode(input)) {
        if (engine::Base64Encode(*decoded) != input) {
            std::abort();
        }
    }
    const auto back = engine::Base64Decode(engine::Base64Encode(input));
    if (!back || *back != input) {
        std::abort();
    }
    return 0;
}
