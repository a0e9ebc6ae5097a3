/*
 * Converts loosely typed JSON values into checked C++ values and gives nothing for what does not
 * fit. Numbers written as text go through ParseInt and JSON numbers through JsonInt; both end in
 * the same 32-bit range check. Text lengths are tested before a value is copied or parsed. No
 * state is kept and nothing is logged, so the caller decides what a refusal means.
 */
#include "services/RemoteValue.h"

#include "engine/core/Strings.h"
#include "engine/platform/RemoteDatabase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

namespace {

// An optional sign and 1 or more digits, nothing else, in the 32-bit range.
std::optional<int> ParseInt(std::string_view text) {
    // Measured before trimming, so white space counts towards the limit: "7" after 32 spaces is 33
    // bytes and is refused.
    if (text.size() > RemoteValue::MaxNumberText) {
        return std::nullopt;
    }
    text = engine::Strings::Trim(text);
    bool negative = false;
    // One sign at most is taken off; "+-5" leaves "-5", which the digit test below refuses.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // std::all_of is true for an empty range, so the separate empty test is what refuses "" and a
    // lone "-".
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt; // out of range even for 64 bits
    }
    // The sign is applied in 64 bits because the lowest int has a magnitude that no int holds:
    // "-2147483648" is read as 2147483648, negated, and then passes the range check.
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<int> JsonInt(const engine::JSONNode& value) {
    if (!value.IsInteger()) {
        return std::nullopt; // 1.5, 1e400 and integers past 64 bits are doubles
    }
    const std::int64_t whole = value.AsLong();
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

} // namespace

std::optional<int> RemoteValue::Int(const engine::JSONNode& value) {
    if (value.IsString()) {
        return ParseInt(value.AsStringView());
    }
    return JsonInt(value);
}

std::optional<int> RemoteValue::NonNegativeInt(const engine::JSONNode& value) {
    const auto number = Int(value);
    return number && *number >= 0 ? number : std::nullopt;
}

std::optional<bool> RemoteValue::Bool(const engine::JSONNode& value) {
    if (value.IsBool()) {
        return value.AsBool();
    }
    if (!value.IsString() || value.AsStringView().size() > MaxNumberText) {
        return std::nullopt;
    }
    std::string text(engine::Strings::Trim(value.AsStringView()));
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::string> RemoteValue::Text(const engine::JSONNode& value, std::size_t maxLength) {
    if (value.IsString()) {
        const std::string_view text = value.AsStringView();
        // An overlong text is refused rather than cut, and an accepted one keeps its white space.
        return text.size() <= maxLength ? std::optional<std::string>(text) : std::nullopt;
    }
    // `maxLength` is not applied to numbers; their text has at most 11 characters, as in
    // "-2147483648".
    if (const auto number = JsonInt(value)) {
        return std::to_string(*number);
    }
    return std::nullopt;
}

std::optional<std::string> RemoteValue::Coins(const engine::JSONNode& value) {
    if (value.IsString()) {
        // Read as the wallet reads it: a text with "-" whole, one with "+" without its plus
        // signs, any other as a new balance. What would not parse is dropped here instead of
        // counting as 0.
        const std::string_view text = value.AsStringView();
        if (text.size() > MaxNumberText) {
            return std::nullopt;
        }
        std::string digits(text);
        // "+50" is checked as "50". "+-5" contains a minus, so it keeps its plus and ParseInt
        // refuses it.
        if (digits.find('-') == std::string::npos) {
            std::erase(digits, '+');
        }
        if (!ParseInt(digits)) {
            return std::nullopt;
        }
        // The original text is returned, not `digits`, because the plus sign tells a change from a
        // new balance.
        return std::string(engine::Strings::Trim(text));
    }
    if (const auto number = JsonInt(value)) {
        return std::to_string(*number);
    }
    return std::nullopt;
}

std::optional<std::string> RemoteValue::Identifier(const engine::JSONNode& value) {
    // A JSON number is refused here, unlike in Text. The key test matters because an identifier
    // becomes one segment of a "users/<id>" path.
    if (!value.IsString() || value.AsStringView().size() > MaxIdentifier ||
        !engine::RemoteDatabase::IsValidKey(value.AsStringView())) {
        return std::nullopt;
    }
    return std::string(value.AsStringView());
}
