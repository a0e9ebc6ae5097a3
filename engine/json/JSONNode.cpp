/*
 * Holds one JSON value of any type, with lenient reads and in-place edits. The type field says
 * which member of the shared storage is alive, so code that changes the value must release, build
 * and set the type in a careful order. Objects keep their members in a vector in insertion order
 * and, once large enough, add a hash index of positions beside it; each change to the vector must
 * be followed by Appended or Rebuild. Reads of a wrong type or a missing key give a default or a
 * shared null node. Parsing and number formatting are left to the reader and writer.
 */
#include "engine/json/JSONNode.h"

#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <new>

namespace engine {

namespace {

std::size_t HashKey(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

} // namespace

// Finds a key by linear scan while there is no index, otherwise by open addressing. If a key
// occurs twice, both ways find the earlier member, since equal keys probe the same path and
// Rebuild inserts in order.
std::size_t JSONNode::ObjectData::Position(std::string_view key) const {
    if (slots.empty()) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == key) {
                return i;
            }
        }
        return npos;
    }
    // The slot count is a power of two, so the mask stands in for a modulo.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = HashKey(key) & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = slots[at];
        // A slot holds position + 1, leaving 0 to mean empty. The loop ends because Rebuild and
        // Appended keep at least half the slots empty.
        if (slot == 0) {
            return npos;
        }
        if (members[slot - 1].first == key) {
            return slot - 1;
        }
    }
}

// Needs an existing index with a free slot, and does not look for duplicates.
void JSONNode::ObjectData::Insert(std::size_t position) {
    const std::size_t mask = slots.size() - 1;
    std::size_t at = HashKey(members[position].first) & mask;
    while (slots[at] != 0) {
        at = (at + 1) & mask;
    }
    slots[at] = static_cast<std::uint32_t>(position + 1);
}

void JSONNode::ObjectData::Rebuild() {
    slots.clear();
    if (members.size() < IndexThreshold) {
        return;
    }
    std::size_t size = 32;
    // Keeps at least two slots per member: 20 members need 40, so 32 doubles to 64.
    while (size < members.size() * 2) {
        size *= 2;
    }
    slots.assign(size, 0);
    for (std::size_t i = 0; i < members.size(); ++i) {
        Insert(i);
    }
}

// Must be called right after one member was added at the back. Growth is checked before inserting:
// with 32 slots, the 17th member makes 34 > 32 and the index is rebuilt with 64.
void JSONNode::ObjectData::Appended() {
    if (slots.empty()) {
        if (members.size() >= IndexThreshold) {
            Rebuild();
        }
    } else if (members.size() * 2 > slots.size()) {
        Rebuild();
    } else {
        Insert(members.size() - 1);
    }
}

namespace {

// One shared node stands for everything missing, so chained lookups such as a["x"]["y"] need no
// checks and the reference stays valid.
const JSONNode& NullNode() {
    static const JSONNode node;
    return node;
}

std::int64_t ClampToLong(double value) {
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // -2^63 itself fits and goes through the cast; only values below it are clamped.
    if (value < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

// Compares as integers, because a large whole number would be rounded on its way to double:
// 9007199254740993 would wrongly equal 9007199254740992.0.
bool SameNumber(std::int64_t whole, double real) {
    constexpr double limit = 9223372036854775808.0;
    // Written as a negated range so that NaN, which fails every comparison, is refused before the
    // cast.
    if (!(real >= -limit && real < limit) || std::trunc(real) != real) {
        return false;
    }
    return static_cast<std::int64_t>(real) == whole;
}

std::optional<JSONNode> NumberInText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return JsonReader::ReadNumber(text.substr(first, last - first + 1));
}

} // namespace

JSONNode JSONNode::MakeArray() {
    JSONNode node;
    node.type = JSONType::Array;
    // Placement new starts the vector's lifetime in the shared storage; ReleaseHeap ends it with
    // an explicit destructor call.
    new (&node.items) std::vector<JSONNode>();
    return node;
}

JSONNode JSONNode::MakeObject() {
    JSONNode node;
    // Allocated before the type changes, so a throwing new never leaves an Object node without its
    // data.
    node.object = new ObjectData();
    node.type = JSONType::Object;
    return node;
}

JSONNode::JSONNode(const JSONNode& other) : whole(0) {
    CopyFrom(other);
}

JSONNode& JSONNode::operator=(const JSONNode& other) {
    if (this != &other) {
        // The copy is finished before the old value is touched, so a node can be assigned from one
        // of its own descendants, and a failed copy leaves it unchanged.
        JSONNode copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Moves the members out of the given range, leaving the sources moved-from, and builds the index
// once rather than per member. Duplicate keys are kept; lookups find the first.
JSONNode JSONNode::AdoptMembers(Member* first, Member* last) {
    JSONNode node = MakeObject();
    node.object->members.assign(std::make_move_iterator(first), std::make_move_iterator(last));
    node.object->Rebuild();
    return node;
}

// Frees what the value owns but leaves type as it was, so the caller must store a new value or end
// the node's life next; a second call would free twice.
void JSONNode::ReleaseHeap() noexcept {
    switch (type) {
    case JSONType::String:
        if (textSize == HeapText) {
            delete[] longText.data;
        }
        break;
    case JSONType::Array:
        items.~vector();
        break;
    case JSONType::Object:
        delete object;
        break;
    default:
        break;
    }
}

// Writes over the storage without releasing it, so the node must own nothing at this point. Short
// text lives inside the node with its length in textSize; for longer text textSize holds the
// HeapText marker and the length sits beside the pointer.
void JSONNode::SetText(std::string_view value) {
    if (value.size() <= InlineText) {
        if (!value.empty()) { // an empty view may carry a null pointer, which memcpy forbids
            std::memcpy(shortText, value.data(), value.size());
        }
        textSize = static_cast<std::uint8_t>(value.size());
    } else {
        char* data = new char[value.size()];
        std::memcpy(data, value.data(), value.size());
        longText = {data, value.size()};
        textSize = HeapText;
    }
    // Set last, after the allocation that may throw.
    type = JSONType::String;
}

// Like SetText, expects a node that owns nothing. Arrays and objects are copied deeply.
void JSONNode::CopyFrom(const JSONNode& other) {
    switch (other.type) {
    case JSONType::String:
        SetText(other.TextView());
        return;
    case JSONType::Array:
        new (&items) std::vector<JSONNode>(other.items);
        break;
    case JSONType::Object:
        object = new ObjectData(*other.object);
        break;
    default:
        // Copies the raw bytes, whichever of the plain values is in use, without having to tell
        // them apart.
        std::memcpy(static_cast<void*>(&whole), static_cast<const void*>(&other.whole),
                    sizeof whole);
        break;
    }
    type = other.type;
    integer = other.integer;
}

// Saturates instead of wrapping: 3000000000 reads as 2147483647.
int JSONNode::AsInt() const {
    const std::int64_t value = AsLong();
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

std::int64_t JSONNode::AsLong() const {
    if (type == JSONType::Number) {
        return integer ? whole : ClampToLong(real);
    }
    if (type == JSONType::String) {
        // Text is converted through a parsed number, so "12" and 12 read alike; text that is no
        // number gives 0, as do booleans, null and containers.
        const auto number = NumberInText(TextView());
        return number ? number->AsLong() : 0;
    }
    return 0;
}

double JSONNode::AsDouble() const {
    if (type == JSONType::Number) {
        return integer ? static_cast<double>(whole) : real;
    }
    if (type == JSONType::String) {
        const auto number = NumberInText(TextView());
        return number ? number->AsDouble() : 0.0;
    }
    return 0.0;
}

float JSONNode::AsFloat() const {
    const double value = AsDouble();
    constexpr double largest = std::numeric_limits<float>::max();
    // Infinities also become the largest finite float; NaN fails both tests and stays NaN.
    if (value > largest) {
        return std::numeric_limits<float>::max();
    }
    if (value < -largest) {
        return std::numeric_limits<float>::lowest();
    }
    return static_cast<float>(value);
}

bool JSONNode::AsBool() const {
    switch (type) {
    case JSONType::Bool:
        return boolean;
    case JSONType::Number:
        return integer ? whole != 0 : (real != 0.0 && !std::isnan(real));
    case JSONType::String: {
        const std::string_view text = TextView();
        if (text.size() != 4) {
            return false;
        }
        constexpr std::string_view word = "true";
        for (std::size_t i = 0; i < 4; ++i) {
            // Setting bit 0x20 lowers an ASCII letter, so "TRUE" and "True" match. There is no
            // trimming, and text such as "1" is false.
            if ((text[i] | 0x20) != word[i]) {
                return false;
            }
        }
        return true;
    }
    default:
        return false;
    }
}

std::string JSONNode::AsString() const {
    switch (type) {
    case JSONType::String:
        return std::string(TextView());
    case JSONType::Number:
        return ConvertToJsonString(*this, false);
    case JSONType::Bool:
        return boolean ? "true" : "false";
    default:
        return {};
    }
}

std::size_t JSONNode::Count() const {
    if (type == JSONType::Array) {
        return items.size();
    }
    if (type == JSONType::Object) {
        return object->members.size();
    }
    return 0;
}

const JSONNode::Member* JSONNode::FindMember(std::string_view key) const {
    if (type != JSONType::Object) {
        return nullptr;
    }
    const std::size_t position = object->Position(key);
    return position == ObjectData::npos ? nullptr : &object->members[position];
}

const JSONNode& JSONNode::operator[](std::string_view key) const {
    const Member* member = FindMember(key);
    return member ? member->second : NullNode();
}

const JSONNode& JSONNode::operator[](std::size_t index) const {
    if (type == JSONType::Array && index < items.size()) {
        return items[index];
    }
    return NullNode();
}

bool JSONNode::HasKey(std::string_view key) const {
    return FindMember(key) != nullptr;
}

JSONNode* JSONNode::Find(std::string_view key) {
    // Reuses the const lookup; the cast is sound because this node itself is not const. The
    // pointer lasts only until the members are next changed.
    return const_cast<JSONNode*>(static_cast<const JSONNode&>(*this).Find(key));
}

const JSONNode* JSONNode::Find(std::string_view key) const {
    const Member* member = FindMember(key);
    return member ? &member->second : nullptr;
}

// Replaces or appends, and turns any other type into an empty object first, losing its old value.
// The returned reference may dangle after a later Set or Remove, as the vector can move its
// members.
JSONNode& JSONNode::Set(std::string key, JSONNode value) {
    if (type != JSONType::Object) {
        *this = MakeObject();
    }
    const std::size_t position = object->Position(key);
    if (position != ObjectData::npos) {
        // Replacing in place keeps the member's position and leaves the index correct.
        JSONNode& slot = object->members[position].second;
        slot = std::move(value);
        return slot;
    }
    object->members.emplace_back(std::move(key), std::move(value));
    object->Appended();
    return object->members.back().second;
}

// Takes the value by copy or move, so a node already in this array can be added even if the vector
// reallocates.
JSONNode& JSONNode::Add(JSONNode value) {
    if (type != JSONType::Array) {
        *this = MakeArray();
    }
    items.push_back(std::move(value));
    return items.back();
}

bool JSONNode::Remove(std::string_view key) {
    if (type != JSONType::Object) {
        return false;
    }
    const std::size_t position = object->Position(key);
    if (position == ObjectData::npos) {
        return false;
    }
    object->members.erase(object->members.begin() + static_cast<std::ptrdiff_t>(position));
    // Erasing shifts every later member down by one, so the stored positions must be rebuilt. Each
    // removal thus costs time in proportion to the object's size.
    object->Rebuild();
    return true;
}

const std::vector<JSONNode::Member>& JSONNode::Members() const {
    static const std::vector<Member> none;
    return type == JSONType::Object ? object->members : none;
}

const std::vector<JSONNode>& JSONNode::Items() const {
    static const std::vector<JSONNode> none;
    return type == JSONType::Array ? items : none;
}

// Arrays compare in order, objects regardless of it. Numbers compare by value, so 1 equals 1.0,
// while NaN differs even from itself.
bool JSONNode::operator==(const JSONNode& other) const {
    if (type != other.type) {
        return false;
    }
    switch (type) {
    case JSONType::Null:
        return true;
    case JSONType::Bool:
        return boolean == other.boolean;
    case JSONType::Number:
        if (integer && other.integer) {
            return whole == other.whole;
        }
        if (!integer && !other.integer) {
            return real == other.real;
        }
        return integer ? SameNumber(whole, other.real) : SameNumber(other.whole, real);
    case JSONType::String:
        return TextView() == other.TextView();
    case JSONType::Array:
        return items == other.items;
    case JSONType::Object: {
        const auto& mine = object->members;
        // With equal sizes, finding each of our members in the other object is enough when keys
        // are unique.
        if (mine.size() != other.object->members.size()) {
            return false;
        }
        for (const Member& member : mine) {
            const Member* match = other.FindMember(member.first);
            if (!match || !(match->second == member.second)) {
                return false;
            }
        }
        return true;
    }
    }
    return false;
}

std::optional<JSONNode> JSONNode::Parse(std::string_view text, std::string* error) {
    return JsonReader::Read(text, error);
}

} // namespace engine
