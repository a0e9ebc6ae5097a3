/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time, using tables
 * built at compile time. The encoder looks up two characters per 12 bits; the decoder ORs four
 * pre-shifted values into a 24-bit group and gathers errors in one flag bit. Both handle the final
 * group apart, since only it can be short or padded.
 */
#include "engine/json/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters per 12 input bits halves the lookups of the encoder.
constexpr std::array<std::array<char, 2>, 4096> MakePairs() {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (int i = 0; i < 4096; ++i) {
        // The high 6 bits give the first character and the low 6 the second: 0x4D6 is 19 and 22,
        // so "TW".
        pairs[i] = {Alphabet[i >> 6], Alphabet[i & 63]};
    }
    return pairs;
}

constexpr auto Pairs = MakePairs();

// Bit 31 lies above the 24 data bits, so it survives the ORs without being mistaken for data.
constexpr std::uint32_t Invalid = 0x80000000u;

// One table per position in a group, pre-shifted so a group decodes with four loads and ORs;
// a character outside the alphabet sets the Invalid bit.
constexpr std::array<std::array<std::uint32_t, 256>, 4> MakeDecode() {
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (int position = 0; position < 4; ++position) {
        tables[position].fill(Invalid);
        for (std::uint32_t value = 0; value < 64; ++value) {
            const auto c = static_cast<unsigned char>(Alphabet[value]);
            // Shifts are 18, 12, 6 and 0 for positions 0 to 3.
            tables[position][c] = value << (18 - 6 * position);
        }
    }
    return tables;
}

constexpr auto Decode = MakeDecode();

std::uint32_t Lookup(int position, char c) {
    return Decode[position][static_cast<unsigned char>(c)];
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    std::string out((size + 2) / 3 * 4, '\0');
    char* dst = out.data();
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3, dst += 4) {
        const std::uint32_t group = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) |
                                    std::uint32_t{in[i + 2]};
        // "Man" is 0x4D616E: 0x4D6 gives "TW" and 0x16E gives "Fu".
        std::memcpy(dst, Pairs[group >> 12].data(), 2);
        std::memcpy(dst + 2, Pairs[group & 0xFFF].data(), 2);
    }
    const std::size_t left = size - i;
    if (left > 0) {
        // Missing bytes count as zero bits: "M" alone is 0x4D0000, giving "TQ==".
        const std::uint32_t group =
            (std::uint32_t{in[i]} << 16) | (left == 2 ? std::uint32_t{in[i + 1]} << 8 : 0u);
        dst[0] = Alphabet[group >> 18];
        dst[1] = Alphabet[(group >> 12) & 63];
        dst[2] = left == 2 ? Alphabet[(group >> 6) & 63] : '=';
        dst[3] = '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    const std::size_t size = text.size();
    if (size % 4 != 0) {
        return std::nullopt;
    }
    if (size == 0) {
        return std::string();
    }
    const char* src = text.data();
    // The size is at least 4 here, so both reads are in range. An '=' anywhere else is outside the
    // alphabet and sets Invalid.
    const std::size_t padding = src[size - 1] != '=' ? 0 : (src[size - 2] == '=' ? 2 : 1);
    std::string out(size / 4 * 3 - padding, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());

    // Collects every group's Invalid bit for a single test after the loop; bytes written from bad
    // input are dropped with the string.
    std::uint32_t bad = 0;
    const std::size_t fullGroups = size / 4 - 1;
    for (std::size_t g = 0; g < fullGroups; ++g, src += 4, dst += 3) {
        const std::uint32_t group =
            Lookup(0, src[0]) | Lookup(1, src[1]) | Lookup(2, src[2]) | Lookup(3, src[3]);
        bad |= group;
        dst[0] = static_cast<unsigned char>(group >> 16);
        dst[1] = static_cast<unsigned char>(group >> 8);
        dst[2] = static_cast<unsigned char>(group);
    }

    // The last group may carry padding, whose unused bits must be zero.
    std::uint32_t group = Lookup(0, src[0]) | Lookup(1, src[1]);
    if (padding < 2) {
        group |= Lookup(2, src[2]);
    }
    if (padding < 1) {
        group |= Lookup(3, src[3]);
    }
    bad |= group;
    if ((bad & Invalid) != 0) {
        return std::nullopt;
    }
    // With two '=' only the top 8 bits are data. "TQ==" gives 0x4D0000 and passes; "TR==" gives
    // 0x4D1000 and is refused, so each byte string has just one accepted spelling.
    const std::uint32_t unused = padding == 2 ? 0xFFFFu : (padding == 1 ? 0xFFu : 0u);
    if ((group & unused) != 0) {
        return std::nullopt;
    }
    dst[0] = static_cast<unsigned char>(group >> 16);
    if (padding < 2) {
        dst[1] = static_cast<unsigned char>(group >> 8);
    }
    if (padding < 1) {
        dst[2] = static_cast<unsigned char>(group);
    }
    return out;
}

} // namespace engine
