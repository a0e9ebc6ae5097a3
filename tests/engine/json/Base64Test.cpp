/*
 * Checks Base64 encoding and decoding against known vectors, random bytes and malformed text,
 * where the decoder has to return no value rather than a partial result.
 */
#include "engine/json/Base64.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using engine::Base64Decode;
using engine::Base64Encode;

TEST(Base64Test, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain);
    }
    // These bits split into the 6-bit values 62, 63, 62, 63, which covers the two non-alphanumeric
    // symbols.
    EXPECT_EQ(Base64Encode("\xFB\xFF\xBF"), "+/+/");
}

TEST(Base64Test, RandomBytesRoundTripAtEveryLength) {
    std::mt19937 random(99);
    for (std::size_t length = 0; length <= 64; ++length) {
        std::string bytes(length, '\0');
        for (char& b : bytes) {
            b = static_cast<char>(random() % 256);
        }
        const std::string encoded = Base64Encode(bytes);
        // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 =
        // 8.
        EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(encoded), bytes) << length;
    }
}

TEST(Base64Test, RejectsInvalidText) {
    // Besides bad lengths, padding and symbols, unused trailing bits must be zero: "Zg==" is
    // valid, but "Zh==" sets one of the four bits that the single decoded byte leaves over.
    const char* cases[] = {
        "Zg",    "Zg=",      "Zm9",  "Z",        "Zg===",   "====",     "Z===",
        "Zm9v=", "Zg==Zg==", "Zm=v", "=Zm9",     "Zm9v\n",  "Zm 9",     "Zm9-",
        "Zm9_",  "Zh==",     "Zm9=", "Zm9vYh==", "Zm9\x80", "Zm9vY===",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Base64Decode(text).has_value()) << text;
    }
    // The explicit length keeps the NUL in the input; as a plain C string it would end after
    // "Zm9".
    EXPECT_FALSE(Base64Decode(std::string("Zm9\0", 4)).has_value());
}

} // namespace
