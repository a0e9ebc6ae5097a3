#pragma once

#include "engine/json/JSONNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads RFC 8259 JSON plus one leniency kept for old saves: inside arrays, a bare token (up to
// ',', ']' or white space, without any of "{}[:) that is not a number or literal reads as a
// string, so [A,B] is two strings. A lone UTF-16 surrogate in a \u escape is malformed. Integers
// that fit 64 bits stay exact, other numbers become doubles, clamped to the largest finite double
// (or 0 when too small). A repeated key keeps its first position and its last value. Nesting
// deeper than MaxDepth fails instead of exhausting the stack.
class JsonReader {
public:
    static constexpr int MaxDepth = 512;

    static std::optional<JSONNode> Read(std::string_view text, std::string* error = nullptr);
    // A single strict JSON number and nothing else (no white space).
    static std::optional<JSONNode> ReadNumber(std::string_view text);

private:
    explicit JsonReader(std::string_view text)
        : start(text.data()), cursor(text.data()), end(text.data() + text.size()) {}

    // Each Parse* fills a node that is still null, starting at a non-space character.
    bool ParseValue(JSONNode& out, int depth);
    bool ParseArray(JSONNode& out, int depth);
    bool ParseObject(JSONNode& out, int depth);
    bool ParseItem(JSONNode& out, int depth);
    bool ParseString(std::string& out);
    bool ParseStringValue(JSONNode& out);
    bool ParseEscape(std::string& out);
    bool ParseNumber(JSONNode& out);
    bool ParseLiteral(JSONNode& out);
    static void StoreNumber(JSONNode& out, const char* first, const char* last, bool fractional,
                            int digits, std::uint64_t magnitude);
    void SkipSpace();
    bool Fail(const char* reason);
    bool Fail(const char* reason, const char* at);

    const char* start;
    const char* cursor;
    const char* end;
    const char* reason = nullptr;
    std::size_t failedAt = 0;
    // Items and members of the containers being read, shared by all levels, so each container
    // gets its storage in one exact allocation when it closes.
    std::vector<JSONNode> itemStack;
    std::vector<JSONNode::Member> memberStack;
    std::string unescaped; // reused for strings with escapes
};

} // namespace engine
