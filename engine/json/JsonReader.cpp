/*
 * Turns JSON text into a tree of JSONNode values by recursive descent, with one extension: inside
 * an array, a bare token that is neither a number nor a literal becomes a string. Read moves one
 * cursor through the text, and ParseValue picks a parser by the next character; containers call
 * back into it with a growing depth. Elements being built wait on two shared stacks, where a
 * container owns the entries above the mark taken on entry and moves them out when it closes.
 * Parsers write straight into a null node, and a failure is recorded once while false travels back
 * to Read.
 */
#include "engine/json/JsonReader.h"

#include "engine/core/Strings.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <limits>
#include <new>

namespace engine {

namespace {

// The values are separate bits because one character can play several roles: a tab is StringStop,
// Space and TokenEnd at once.
enum CharFlags : unsigned char {
    StringStop = 1, // ends a run of plain string bytes: quote, backslash, control characters
    Space = 2,
    TokenEnd = 4, // ends a bare array token
    TokenBad = 8, // may not appear in a bare array token
};

// Runs at compile time, so classifying a character costs a single table lookup. Flags are combined
// with |= because the groups overlap.
constexpr std::array<unsigned char, 256> MakeFlags() {
    std::array<unsigned char, 256> flags{};
    for (int c = 0; c < 0x20; ++c) {
        flags[c] |= StringStop;
    }
    flags['"'] |= StringStop | TokenBad;
    flags['\\'] |= StringStop;
    for (unsigned char c : {' ', '\t', '\n', '\r'}) {
        flags[c] |= Space | TokenEnd;
    }
    flags[','] |= TokenEnd;
    flags[']'] |= TokenEnd;
    for (unsigned char c : {'{', '}', '[', ':'}) {
        flags[c] |= TokenBad;
    }
    return flags;
}

constexpr std::array<unsigned char, 256> Flags = MakeFlags();

bool Has(char c, unsigned char flag) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    return (Flags[static_cast<unsigned char>(c)] & flag) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first quote, backslash or control character in [p, end), or end. Eight bytes at a time:
// most strings are short, and a per-byte loop mispredicts its exit on every one of them.
const char* FindStringStop(const char* p, const char* end) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    if constexpr (std::endian::native == std::endian::little) {
        // A full word is loaded only while eight bytes remain, so the read never passes end. The
        // byte loop below handles the tail, and the whole text on big-endian machines, where the
        // lowest bits would not be the first character.
        while (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            const std::uint64_t quote = word ^ (ones * '"');
            const std::uint64_t slash = word ^ (ones * '\\');
            // Per byte: high bit set where the byte is zero (after the xor) or below 0x20. Only
            // the lowest hit is exact, which is the one needed.
            const std::uint64_t hits = (((quote - ones) & ~quote) | ((slash - ones) & ~slash) |
                                        ((word - ones * 0x20) & ~word)) &
                                       highs;
            if (hits != 0) {
                // Each hit is the top bit of its byte, so a quote at p[2] sets bit 23 and 23 / 8
                // gives 2.
                return p + std::countr_zero(hits) / 8;
            }
            p += 8;
        }
    }
    while (p < end && !Has(*p, StringStop)) {
        ++p;
    }
    return p;
}

// A strict JSON number found by ScanNumber. The leading digits are accumulated on the way so
// short integers need no second pass.
struct NumberScan {
    const char* last = nullptr; // nullptr when no number starts at the scanned position
    bool fractional = false;
    int digits = 0; // integer digits; the first 19 are accumulated into magnitude
    std::uint64_t magnitude = 0;
};

// Checks the grammar without converting the value: "-12.5e3" gives digits 2, magnitude 12 and
// fractional true. Text after a complete number is not an error here; last points at it and the
// caller decides.
NumberScan ScanNumber(const char* p, const char* end) {
    NumberScan scan;
    if (p < end && *p == '-') {
        ++p;
    }
    if (p == end || !IsDigit(*p)) {
        return scan;
    }
    // A leading zero must stand alone. For "012" the scan ends after the 0 with last on the 1, so
    // callers see leftover text rather than the number 12.
    if (*p == '0') {
        ++p;
        scan.digits = 1;
    } else {
        for (; p < end && IsDigit(*p); ++p) {
            // Nineteen digits reach at most 9999999999999999999, which still fits in 64 unsigned
            // bits; a twentieth could wrap.
            if (scan.digits < 19) {
                scan.magnitude = scan.magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
            }
            ++scan.digits;
        }
    }
    if (p < end && *p == '.') {
        ++p;
        if (p == end || !IsDigit(*p)) {
            // Returning before last is set marks the number as malformed, so "1." and "1e" are
            // rejected rather than cut back to 1.
            return scan;
        }
        while (p < end && IsDigit(*p)) {
            ++p;
        }
        scan.fractional = true;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) {
            ++p;
        }
        if (p == end || !IsDigit(*p)) {
            return scan;
        }
        while (p < end && IsDigit(*p)) {
            ++p;
        }
        // An exponent counts as fractional too, so "1e3" is stored as the double 1000.0, not as an
        // integer.
        scan.fractional = true;
    }
    scan.last = p;
    return scan;
}

// Whether an out-of-range number is too large (rather than too small) for a double, judged by
// its decimal magnitude. The two limits are hundreds of orders apart, so an estimate suffices.
bool Overflows(const char* p, const char* end) {
    // The text has already passed ScanNumber, so a digit follows the sign and another follows any
    // exponent mark; that is why characters are read here without a bounds check.
    if (*p == '-') {
        ++p;
    }
    long long wholeDigits = 0;
    bool leading = true;
    for (; p < end && IsDigit(*p); ++p) {
        // Leading zeros carry no magnitude: the 0 of "0.5" leaves wholeDigits at 0, and the zeros
        // after the point are counted instead.
        leading = leading && *p == '0';
        wholeDigits += leading ? 0 : 1;
    }
    long long fractionZeros = 0;
    if (p < end && *p == '.') {
        for (++p; p < end && *p == '0'; ++p) {
            ++fractionZeros;
        }
        while (p < end && IsDigit(*p)) {
            ++p;
        }
    }
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-') {
            ++p;
        }
        for (; p < end; ++p) {
            // The cap keeps a very long exponent from overflowing long long while leaving it far
            // beyond the range of a double.
            exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000LL);
        }
        exponent = negative ? -exponent : exponent;
    }
    // "1e400" gives 1 + 400 = 401, too large; "0.001e-400" gives -400 - 2 = -402, too small.
    const long long magnitude = wholeDigits > 0 ? wholeDigits + exponent : exponent - fractionZeros;
    return magnitude > 0;
}

// Four hex digits at p (p + 4 <= end checked by the caller), or -1.
long ReadHex4(const char* p) {
    long value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = Strings::HexDigit(p[i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

// Picks the shortest form for the code point: 0x1F600 becomes F0 9F 98 80. Surrogate halves do not
// get here, because ParseEscape joins or rejects them first.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        const char bytes[] = {static_cast<char>(0xC0 | (code >> 6)),
                              static_cast<char>(0x80 | (code & 0x3F))};
        out.append(bytes, 2);
    } else if (code < 0x10000) {
        const char bytes[] = {static_cast<char>(0xE0 | (code >> 12)),
                              static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (code & 0x3F))};
        out.append(bytes, 3);
    } else {
        const char bytes[] = {static_cast<char>(0xF0 | (code >> 18)),
                              static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
                              static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (code & 0x3F))};
        out.append(bytes, 4);
    }
}

bool StartsWith(const char* p, const char* end, std::string_view word) {
    // The length test comes first so that memcmp stays inside the input.
    return static_cast<std::size_t>(end - p) >= word.size() &&
           std::memcmp(p, word.data(), word.size()) == 0;
}

} // namespace

std::optional<JSONNode> JsonReader::Read(std::string_view text, std::string* error) {
    try {
        JsonReader reader(text);
        JSONNode root;
        reader.SkipSpace();
        bool ok = reader.ParseValue(root, 0);
        if (ok) {
            reader.SkipSpace();
            // Fail returns false, so this both records the error and clears ok when something
            // other than white space follows the value.
            ok = reader.cursor == reader.end || reader.Fail("unexpected text after the value");
        }
        if (ok) {
            return root;
        }
        // Every path that returns false has gone through Fail, so reason is set here.
        if (error) {
            *error = std::string(reader.reason) + " at offset " + std::to_string(reader.failedAt);
        }
    } catch (const std::exception&) {
        // Allocation failures while building the tree end up here, so the caller gets nullopt
        // instead of an exception.
        if (error) {
            *error = "out of memory";
        }
    }
    return std::nullopt;
}

std::optional<JSONNode> JsonReader::ReadNumber(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // Must come before the scan: an empty view may have a null data pointer, which would equal the
    // null last of a failed scan and pass as a number.
    if (text.empty()) {
        return std::nullopt;
    }
    const NumberScan scan = ScanNumber(first, last);
    // The number must fill the whole text. Surrounding white space is not skipped, so " 1" gives
    // nullopt.
    if (scan.last != last) {
        return std::nullopt;
    }
    JSONNode number;
    StoreNumber(number, first, last, scan.fractional, scan.digits, scan.magnitude);
    return number;
}

// Expects a null node and a range accepted by ScanNumber, and does not fail: what cannot be held
// as an integer becomes a double, clamped to the finite range.
void JsonReader::StoreNumber(JSONNode& out, const char* first, const char* last, bool fractional,
                             int digits, std::uint64_t magnitude) {
    const bool negative = *first == '-';
    out.type = JSONType::Number;
    // "-0" stays a double so the sign survives a write/read cycle.
    if (!fractional && (magnitude != 0 || !negative)) {
        // Up to 18 digits stay below the int64 maximum of about 9.22e18, so the scanned magnitude
        // can be used and negated without a range check.
        if (digits <= 18) {
            const auto value = static_cast<std::int64_t>(magnitude);
            out.integer = true;
            out.whole = negative ? -value : value;
            return;
        }
        // Longer integers are converted again with a range check. 9223372036854775807 stays an
        // integer, while 9223372036854775808 falls through to the double below.
        std::int64_t whole = 0;
        const auto result = std::from_chars(first, last, whole);
        if (result.ec == std::errc() && result.ptr == last) {
            out.integer = true;
            out.whole = whole;
            return;
        }
    }
    constexpr double largest = std::numeric_limits<double>::max();
    double real = 0.0;
    const auto result = std::from_chars(first, last, real);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow with the same error and leaves real unchanged,
        // so the text itself must tell them apart. "1e400" becomes the largest double and "1e-400"
        // becomes 0, each with its sign kept.
        real = Overflows(first, last) ? largest : 0.0;
        real = negative ? -real : real;
    } else if (result.ec != std::errc() || std::isnan(real)) {
        real = 0.0;
    } else if (std::isinf(real)) {
        real = negative ? -largest : largest;
    }
    out.integer = false;
    out.real = real;
}

bool JsonReader::ParseStringValue(JSONNode& out) {
    // Without escapes the text is copied once, straight from the input.
    const char* first = cursor + 1;
    const char* stop = FindStringStop(first, end);
    if (stop < end && *stop == '"') {
        out.SetText(std::string_view(first, static_cast<std::size_t>(stop - first)));
        cursor = stop + 1;
        return true;
    }
    // An escape or an error stopped the quick scan. The cursor has not moved, so ParseString
    // starts again from the opening quote.
    if (!ParseString(unescaped)) {
        return false;
    }
    out.SetText(unescaped);
    return true;
}

bool JsonReader::Fail(const char* why) {
    return Fail(why, cursor);
}

bool JsonReader::Fail(const char* why, const char* at) {
    // Only the first failure is kept, so the message names the innermost cause and its byte offset
    // from the start of the text.
    if (!reason) {
        reason = why;
        failedAt = static_cast<std::size_t>(at - start);
    }
    return false;
}

void JsonReader::SkipSpace() {
    // Compact text has no white space at all: the first compare settles the common case.
    while (cursor < end && *cursor <= ' ' && Has(*cursor, Space)) {
        ++cursor;
    }
}

// The caller must have skipped white space and must pass a null node: the parsers set fields
// directly and release nothing that out held. On success the cursor is just past the value.
bool JsonReader::ParseValue(JSONNode& out, int depth) {
    if (cursor == end) {
        return Fail("expected a value");
    }
    switch (*cursor) {
    case '{':
        return ParseObject(out, depth);
    case '[':
        return ParseArray(out, depth);
    case '"':
        return ParseStringValue(out);
    case 't':
    case 'f':
    case 'n':
        return ParseLiteral(out);
    default:
        return ParseNumber(out);
    }
}

bool JsonReader::ParseLiteral(JSONNode& out) {
    if (StartsWith(cursor, end, "true")) {
        out.type = JSONType::Bool;
        out.boolean = true;
        cursor += 4;
    } else if (StartsWith(cursor, end, "false")) {
        out.type = JSONType::Bool;
        out.boolean = false;
        cursor += 5;
    } else if (StartsWith(cursor, end, "null")) {
        // Nothing is stored, because out is already null on entry.
        cursor += 4;
    } else {
        return Fail("unknown literal");
    }
    return true;
}

bool JsonReader::ParseNumber(JSONNode& out) {
    const NumberScan scan = ScanNumber(cursor, end);
    if (!scan.last) {
        // Reading *cursor is valid because ParseValue has already ruled out the end of the text.
        return Fail(*cursor == '-' || IsDigit(*cursor) ? "invalid number" : "unexpected character");
    }
    StoreNumber(out, cursor, scan.last, scan.fractional, scan.digits, scan.magnitude);
    cursor = scan.last;
    return true;
}

bool JsonReader::ParseArray(JSONNode& out, int depth) {
    // Bounds the recursion, and with it the use of the call stack. The outermost container has
    // depth 0, so MaxDepth nested levels are accepted.
    if (depth >= MaxDepth) {
        return Fail("nesting too deep");
    }
    ++cursor;
    SkipSpace();
    // Kept as an index, since nested arrays may reallocate the stack and would invalidate an
    // iterator.
    const std::size_t mark = itemStack.size();
    // Only a bracket right after the opening one makes an empty array. In "[1,]" the loop runs
    // again, and ParseItem fails on the empty token.
    if (cursor < end && *cursor == ']') {
        ++cursor;
    } else {
        while (true) {
            SkipSpace();
            if (cursor < end && (*cursor == '[' || *cursor == '{')) {
                // A nested container grows the shared stack, so it is read into a local.
                JSONNode item;
                if (!ParseValue(item, depth + 1)) {
                    return false;
                }
                itemStack.push_back(std::move(item));
            } else if (!ParseItem(itemStack.emplace_back(), depth + 1)) {
                return false;
            }
            SkipSpace();
            if (cursor == end) {
                return Fail("unterminated array");
            }
            if (*cursor == ']') {
                ++cursor;
                break;
            }
            if (*cursor != ',') {
                return Fail("expected ',' or ']'");
            }
            ++cursor;
        }
    }
    const auto first = itemStack.begin() + static_cast<std::ptrdiff_t>(mark);
    // The vector is built with one allocation of the final size. The type is set only afterwards,
    // so if this throws, out is still null and its destructor does not touch an unbuilt vector.
    new (&out.items) std::vector<JSONNode>(std::make_move_iterator(first),
                                           std::make_move_iterator(itemStack.end()));
    out.type = JSONType::Array;
    // Drops the moved-from nodes and brings the stack back to mark, which the enclosing array
    // relies on for its own range.
    itemStack.erase(first, itemStack.end());
    return true;
}

bool JsonReader::ParseItem(JSONNode& out, int depth) {
    if (cursor < end && *cursor == '"') {
        return ParseStringValue(out);
    }
    if (cursor < end && (*cursor == '{' || *cursor == '[')) {
        return ParseValue(out, depth);
    }
    // Numbers, the common case, are scanned once; only other tokens need the bare-token rules.
    if (cursor < end && (*cursor == '-' || IsDigit(*cursor))) {
        const NumberScan scan = ScanNumber(cursor, end);
        // The number must be the whole token. In "[12, 12px]" the first item is the number 12,
        // while the second stops at p and falls through to become the string "12px".
        if (scan.last && (scan.last == end || Has(*scan.last, TokenEnd))) {
            StoreNumber(out, cursor, scan.last, scan.fractional, scan.digits, scan.magnitude);
            cursor = scan.last;
            return true;
        }
    }
    const char* first = cursor;
    const char* last = first;
    while (last < end && !Has(*last, TokenEnd)) {
        if (Has(*last, TokenBad)) {
            // The offset is that of the offending character, not of the token's start: "[a:b]"
            // fails at offset 2.
            return Fail("unexpected character", last);
        }
        ++last;
    }
    if (last == first) {
        return Fail("expected a value");
    }
    const std::string_view token(first, static_cast<std::size_t>(last - first));
    // Compares the whole token, because ParseLiteral checks only a prefix: "nullable" stays a
    // string instead of being read as null with text left over.
    if (token == "true" || token == "false" || token == "null") {
        return ParseLiteral(out);
    }
    out.SetText(token);
    cursor = last;
    return true;
}

bool JsonReader::ParseObject(JSONNode& out, int depth) {
    if (depth >= MaxDepth) {
        return Fail("nesting too deep");
    }
    ++cursor;
    SkipSpace();
    const std::size_t mark = memberStack.size();
    // Small objects collect on the stack with a linear duplicate check; past the index threshold
    // they move into a real object whose index keeps Set fast.
    JSONNode large;
    if (cursor < end && *cursor == '}') {
        ++cursor;
    } else {
        while (true) {
            SkipSpace();
            if (cursor == end || *cursor != '"') {
                return Fail("expected a quoted key");
            }
            // Scalars are read straight into their slot on the stack; containers into a local,
            // since they grow the stack themselves.
            const std::size_t slot = memberStack.size();
            if (!ParseString(memberStack.emplace_back().first)) {
                return false;
            }
            SkipSpace();
            if (cursor == end || *cursor != ':') {
                return Fail("expected ':'");
            }
            ++cursor;
            SkipSpace();
            std::size_t target = mark;
            // Needs no bounds check, since the search ends at the new key itself if no earlier one
            // matches. Ending at slot therefore means the key is new.
            while (memberStack[target].first != memberStack[slot].first) {
                ++target;
            }
            const bool nested = cursor < end && (*cursor == '[' || *cursor == '{');
            if (large.IsObject() || target != slot || nested) {
                std::string key = std::move(memberStack[slot].first);
                // The entry must leave the stack before the value is parsed, because a nested
                // object places its own members from the current top.
                memberStack.pop_back();
                JSONNode value;
                if (!ParseValue(value, depth + 1)) {
                    return false;
                }
                if (large.IsObject()) {
                    large.Set(std::move(key), std::move(value));
                } else if (target != slot) {
                    // For {"a":1,"b":2,"a":3} target is the first "a", which becomes 3 and keeps
                    // its place before "b". The index is still valid because nested objects shrink
                    // the stack back to their own mark.
                    memberStack[target].second = std::move(value); // a repeated key: last wins
                } else {
                    memberStack.emplace_back(std::move(key), std::move(value));
                }
            } else if (!ParseValue(memberStack[slot].second, depth + 1)) {
                return false;
            }
            // Repeated keys add no entry, so this counts distinct members. The sixteenth triggers
            // the move, and later members go through Set, which handles duplicates itself.
            if (!large.IsObject() && memberStack.size() - mark >= JSONNode::IndexThreshold) {
                large = JSONNode::AdoptMembers(memberStack.data() + mark,
                                               memberStack.data() + memberStack.size());
                // With the stack back at mark, the linear search for each later key compares that
                // key only with itself.
                memberStack.resize(mark);
            }
            SkipSpace();
            if (cursor == end) {
                return Fail("unterminated object");
            }
            if (*cursor == '}') {
                ++cursor;
                break;
            }
            if (*cursor != ',') {
                return Fail("expected ',' or '}'");
            }
            ++cursor;
        }
    }
    if (large.IsObject()) {
        out = std::move(large);
    } else {
        out = JSONNode::AdoptMembers(memberStack.data() + mark,
                                     memberStack.data() + memberStack.size());
        // The entries were moved from but still occupy the stack; the enclosing object needs its
        // own members on top again.
        memberStack.resize(mark);
    }
    return true;
}

bool JsonReader::ParseString(std::string& out) {
    out.clear();
    const char* p = cursor + 1;
    // Start of the plain bytes not yet copied. They are appended in one piece at each escape and
    // at the closing quote.
    const char* run = p;
    while (true) {
        p = FindStringStop(p, end);
        if (p == end) {
            // Reported at the cursor, which is the opening quote, or the position after the last
            // escape if there was one.
            return Fail("unterminated string");
        }
        if (*p == '"') {
            out.append(run, static_cast<std::size_t>(p - run));
            cursor = p + 1;
            return true;
        }
        if (*p != '\\') {
            return Fail("control character in string", p);
        }
        out.append(run, static_cast<std::size_t>(p - run));
        cursor = p;
        if (!ParseEscape(out)) {
            return false;
        }
        // ParseEscape leaves the cursor after the escape, where both the scan and the next run
        // begin.
        p = run = cursor;
    }
}

bool JsonReader::ParseEscape(std::string& out) {
    // cursor is on the backslash.
    if (end - cursor < 2) {
        return Fail("unterminated string");
    }
    const char kind = cursor[1];
    // Pairs of characters: the one after the backslash, then the one it stands for. The loop steps
    // by two up to the terminating zero.
    const char* simple = "\"\"\\\\//b\bf\fn\nr\rt\t";
    for (const char* s = simple; *s; s += 2) {
        if (*s == kind) {
            out.push_back(s[1]);
            cursor += 2;
            return true;
        }
    }
    if (kind != 'u') {
        return Fail("invalid escape");
    }
    // Six characters cover the backslash, the u and four digits, which is the bound ReadHex4
    // needs.
    if (end - cursor < 6) {
        return Fail("truncated \\u escape");
    }
    const long high = ReadHex4(cursor + 2);
    if (high < 0) {
        return Fail("invalid \\u escape");
    }
    std::uint32_t code = static_cast<std::uint32_t>(high);
    if (high >= 0xDC00 && high <= 0xDFFF) {
        return Fail("lone low surrogate");
    }
    if (high >= 0xD800 && high <= 0xDBFF) {
        if (end - cursor < 12 || cursor[6] != '\\' || cursor[7] != 'u') {
            return Fail("lone high surrogate");
        }
        const long low = ReadHex4(cursor + 8);
        // A low half with invalid digits comes back as -1, so this range test rejects it as well.
        if (low < 0xDC00 || low > 0xDFFF) {
            return Fail("lone high surrogate");
        }
        code = 0x10000 + ((static_cast<std::uint32_t>(high) - 0xD800) << 10) +
               (static_cast<std::uint32_t>(low) - 0xDC00);
        // Skips the first half of the pair; the shared step below skips the second, twelve
        // characters in total.
        cursor += 6;
    }
    AppendUtf8(out, code);
    cursor += 6;
    return true;
}

} // namespace engine
