#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class JSONType { Null, Bool, Number, String, Array, Object };

// Integer types without a constructor of their own (size_t, uint64_t, long long, short, ...),
// which would otherwise be ambiguous between the int, int64_t and double constructors.
template <typename T>
concept JsonOtherInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, int> &&
                           !std::same_as<T, std::int64_t>;

// A JSON value. Reads never fail: asking a node for something it does not hold gives a neutral
// value (0, false, "", a shared null node), so callers can walk untrusted data without checks.
class JSONNode {
public:
    using Member = std::pair<std::string, JSONNode>;

    JSONNode() noexcept : whole(0) {}
    JSONNode(std::nullptr_t) noexcept : whole(0) {}
    JSONNode(bool value) noexcept : type(JSONType::Bool), boolean(value) {}
    JSONNode(int value) noexcept : JSONNode(static_cast<std::int64_t>(value)) {}
    JSONNode(std::int64_t value) noexcept : type(JSONType::Number), integer(true), whole(value) {}
    JSONNode(double value) noexcept : type(JSONType::Number), real(value) {}
    JSONNode(float value) noexcept : JSONNode(static_cast<double>(value)) {}
    template <JsonOtherInteger T> JSONNode(T value) noexcept : type(JSONType::Number) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
                real = static_cast<double>(value);
                return;
            }
        }
        integer = true;
        whole = static_cast<std::int64_t>(value);
    }
    JSONNode(std::string_view value) : whole(0) { SetText(value); }
    JSONNode(const std::string& value) : JSONNode(std::string_view(value)) {}
    JSONNode(const char* value) : JSONNode(std::string_view(value ? value : "")) {}

    static JSONNode MakeArray();
    static JSONNode MakeObject();

    JSONNode(const JSONNode& other);
    JSONNode(JSONNode&& other) noexcept : whole(0) { MoveFrom(other); }
    JSONNode& operator=(const JSONNode& other);
    JSONNode& operator=(JSONNode&& other) noexcept {
        if (this != &other) {
            // Move out first: other may live inside this node's own tree.
            JSONNode taken(std::move(other));
            Release();
            MoveFrom(taken);
        }
        return *this;
    }
    ~JSONNode() { Release(); }

    JSONType Type() const { return type; }
    bool IsNull() const { return type == JSONType::Null; }
    bool IsBool() const { return type == JSONType::Bool; }
    bool IsNumber() const { return type == JSONType::Number; }
    bool IsString() const { return type == JSONType::String; }
    bool IsArray() const { return type == JSONType::Array; }
    bool IsObject() const { return type == JSONType::Object; }
    // A number held exactly as a 64-bit integer (as opposed to a double).
    bool IsInteger() const { return type == JSONType::Number && integer; }
    bool operator==(std::nullptr_t) const { return IsNull(); }

    // Numbers clamp to the target range (NaN gives 0); a string holding a JSON number (white
    // space around it allowed) converts; anything else gives 0.
    int AsInt() const;
    std::int64_t AsLong() const;
    double AsDouble() const;
    float AsFloat() const;
    // true for true, non-zero numbers and the string "true" in any case.
    bool AsBool() const;
    // Strings as they are, numbers as the writer writes them, "true"/"false"; otherwise "".
    std::string AsString() const;
    // The held string without a copy; empty for non-strings. Valid until the node changes.
    std::string_view AsStringView() const {
        return type == JSONType::String ? TextView() : std::string_view();
    }

    std::size_t Count() const; // members or items
    // A missing key, an index out of range or a node of the wrong kind gives a shared null node.
    const JSONNode& operator[](std::string_view key) const;
    const JSONNode& operator[](std::size_t index) const;
    bool HasKey(std::string_view key) const;
    JSONNode* Find(std::string_view key);
    const JSONNode* Find(std::string_view key) const;

    // Set replaces an existing member in place or appends one; insertion order is kept. A node
    // of another kind is replaced by an empty object (Set) or array (Add) first.
    JSONNode& Set(std::string key, JSONNode value);
    JSONNode& Add(JSONNode value);
    bool Remove(std::string_view key);

    const std::vector<Member>& Members() const;
    const std::vector<JSONNode>& Items() const;

    // Deep equality: numbers compare by value (1 == 1.0), object members regardless of order.
    bool operator==(const JSONNode& other) const;

    // nullopt for malformed text; error, if given, gets the reason and byte offset. See
    // JsonReader for the accepted dialect.
    static std::optional<JSONNode> Parse(std::string_view text, std::string* error = nullptr);

    // Objects switch from a linear scan to a hash index at this many members.
    static constexpr std::size_t IndexThreshold = 16;

private:
    friend class JsonReader;
    friend class JsonWriter;
    struct ObjectData;

    // Strings up to this size live inside the node; longer ones in an exact-size heap block.
    static constexpr std::size_t InlineText = 24;
    static constexpr std::uint8_t HeapText = 0xFF;
    struct LongText {
        char* data;
        std::size_t size;
    };

    // Moves members whose keys are known to be distinct into a new object.
    static JSONNode AdoptMembers(Member* first, Member* last);

    std::string_view TextView() const {
        return textSize == HeapText ? std::string_view(longText.data, longText.size)
                                    : std::string_view(shortText, textSize);
    }
    // Makes a null node a string.
    void SetText(std::string_view value);
    bool OwnsMemory() const {
        return type > JSONType::String || (type == JSONType::String && textSize == HeapText);
    }
    void Release() noexcept {
        if (OwnsMemory()) {
            ReleaseHeap();
        }
    }
    void ReleaseHeap() noexcept;
    void CopyFrom(const JSONNode& other);
    void MoveFrom(JSONNode& other) noexcept {
        if (other.type == JSONType::Array) {
            new (&items) std::vector<JSONNode>(std::move(other.items));
            other.items.~vector();
        } else {
            // Everything else is plain bits: scalars, inline text, and pointers whose ownership
            // passes over as the source turns null.
            std::memcpy(static_cast<void*>(&shortText), static_cast<const void*>(&other.shortText),
                        sizeof shortText);
        }
        type = other.type;
        integer = other.integer;
        textSize = other.textSize;
        other.type = JSONType::Null;
        other.integer = false;
        other.textSize = 0;
        other.whole = 0;
    }
    const Member* FindMember(std::string_view key) const;

    JSONType type = JSONType::Null;
    bool integer = false;
    std::uint8_t textSize = 0; // inline string length, or HeapText
    union {
        bool boolean;
        std::int64_t whole;
        double real;
        char shortText[InlineText];
        LongText longText;
        std::vector<JSONNode> items;
        ObjectData* object;
    };
};

// Members keep insertion order in a vector; past IndexThreshold members an open-addressing table
// of positions (position + 1, 0 = empty) makes lookups O(1). Storing positions rather than views
// keeps the table valid when the vector reallocates.
struct JSONNode::ObjectData {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::vector<Member> members;
    std::vector<std::uint32_t> slots;

    std::size_t Position(std::string_view key) const;
    void Insert(std::size_t position);
    void Rebuild();
    void Appended();
};

} // namespace engine
