#pragma once

#include "engine/json/JSONNode.h"

#include <cstddef>
#include <optional>
#include <string>

// Readers for values of the remote record, which anyone with write access to the database can
// set. Each gives nothing for a value that is not exactly what it asks for (another type, a
// number that is not a 32-bit integer, an overlong text), so the caller keeps what it had.
// Texts and JSON numbers are both accepted where a number is meant, as the store keeps either.
class RemoteValue {
public:
    static constexpr std::size_t MaxNumberText = 32;
    static constexpr std::size_t MaxName = 256;       // pack and category names
    static constexpr std::size_t MaxList = 4096;      // the theme list
    static constexpr std::size_t MaxIdentifier = 128; // a device identifier

    // A decimal integer that fits 32 bits, as text (optional sign, white space around it) or as a
    // JSON integer.
    static std::optional<int> Int(const engine::JSONNode& value);
    // The same, 0 or more.
    static std::optional<int> NonNegativeInt(const engine::JSONNode& value);
    // "True" or "False" in any case with white space around it, or a JSON boolean.
    static std::optional<bool> Bool(const engine::JSONNode& value);
    // A text of at most `maxLength` bytes, or a JSON integer as its decimal text.
    static std::optional<std::string> Text(const engine::JSONNode& value,
                                           std::size_t maxLength = MaxName);
    // The coin command, trimmed, when the wallet reads it as a 32-bit integer (a sign means a
    // change, none a new balance); a JSON integer as its text.
    static std::optional<std::string> Coins(const engine::JSONNode& value);
    // A device identifier: a text that is a valid key of the store, at most MaxIdentifier bytes.
    static std::optional<std::string> Identifier(const engine::JSONNode& value);
};
