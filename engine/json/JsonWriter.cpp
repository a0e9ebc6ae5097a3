/*
 * Turns a JSONNode tree into compact JSON text. ConvertToJsonString sizes the buffer from an
 * estimate, Write walks the tree recursively, and Take trims the buffer and hands it over. While
 * writing, the string's size is the room available, not the text so far: cursor marks the end of
 * the text and limit the end of the room. Quote and the single-character Put write unchecked, so a
 * Reserve covering their bytes has to come first. Two tables built at compile time give the
 * escaped form of each byte, one for plain and one for embedded output.
 */
#include "engine/json/JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

struct Escape {
    unsigned char length = 0; // 0: the byte is written as is
    char bytes[8] = {};
};

constexpr Escape Plain(unsigned char c) {
    Escape escape;
    const char* named = nullptr;
    switch (c) {
    case '"':
        named = "\\\"";
        break;
    case '\\':
        named = "\\\\";
        break;
    case '\b':
        named = "\\b";
        break;
    case '\f':
        named = "\\f";
        break;
    case '\n':
        named = "\\n";
        break;
    case '\r':
        named = "\\r";
        break;
    case '\t':
        named = "\\t";
        break;
    default:
        break;
    }
    if (named) {
        for (; named[escape.length]; ++escape.length) {
            escape.bytes[escape.length] = named[escape.length];
        }
    } else if (c < 0x20) {
        constexpr char hex[] = "0123456789abcdef";
        const char text[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        for (char b : text) {
            escape.bytes[escape.length++] = b;
        }
    }
    return escape;
}

// The plain escape, itself escaped so it survives inside an enclosing JSON string.
constexpr Escape Embedded(unsigned char c) {
    const Escape plain = Plain(c);
    Escape escape;
    // A newline, \n in plain form, becomes \\n here, and a quote grows from \" to \\\", two bytes
    // to four.
    for (unsigned char i = 0; i < plain.length; ++i) {
        const char b = plain.bytes[i];
        if (b == '\\' || b == '"') {
            escape.bytes[escape.length++] = '\\';
        }
        escape.bytes[escape.length++] = b;
    }
    return escape;
}

template <bool embedded> constexpr std::array<Escape, 256> MakeTable() {
    std::array<Escape, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = embedded ? Embedded(static_cast<unsigned char>(c))
                            : Plain(static_cast<unsigned char>(c));
    }
    return table;
}

constexpr std::array<Escape, 256> PlainTable = MakeTable<false>();
constexpr std::array<Escape, 256> EmbeddedTable = MakeTable<true>();

} // namespace

std::string ConvertToJsonString(const JSONNode& data, bool addQuoteEscapes) {
    JsonWriter writer(addQuoteEscapes);
    writer.Reserve(JsonWriter::EstimateSize(data) + 16);
    writer.Write(data);
    return writer.Take();
}

std::size_t JsonWriter::EstimateSize(const JSONNode& node) {
    switch (node.type) {
    case JSONType::Null:
    case JSONType::Bool:
        return 5;
    // Five characters fit -9999 to 99999; 24 fit the longest shortest-form double, such as
    // -2.2250738585072014e-308.
    case JSONType::Number:
        // Most saved numbers are small; an overshoot only costs spare capacity.
        return node.integer && node.whole < 100000 && node.whole > -10000 ? 5 : 24;
    case JSONType::String:
        return node.TextView().size() + 2;
    case JSONType::Array: {
        std::size_t size = 2 + node.items.size();
        for (const JSONNode& item : node.items) {
            size += EstimateSize(item);
        }
        return size;
    }
    case JSONType::Object: {
        std::size_t size = 2;
        for (const auto& [key, value] : node.object->members) {
            // The 4 stands for two quotes, a colon and a comma, so {"a":1} counts as 2 + 1 + 4 + 5
            // = 12 for 7 bytes written.
            size += key.size() + 4 + EstimateSize(value);
        }
        return size;
    }
    }
    return 0;
}

std::string JsonWriter::Take() {
    // Cuts off the unused tail. Clearing both pointers afterwards makes the next Reserve start
    // again at offset 0.
    buffer.resize(cursor ? static_cast<std::size_t>(cursor - buffer.data()) : 0);
    cursor = limit = nullptr;
    return std::move(buffer);
}

void JsonWriter::Grow(std::size_t bytes) {
    // The resize may move the text, so its length is saved first and both pointers are rebuilt
    // from it. Doubling limits how often a long output is copied; the other bound covers the
    // request even when the buffer is still empty.
    const std::size_t used = cursor ? static_cast<std::size_t>(cursor - buffer.data()) : 0;
    buffer.resize(std::max(buffer.size() * 2, used + bytes + 256));
    cursor = buffer.data() + used;
    limit = buffer.data() + buffer.size();
}

void JsonWriter::Put(std::string_view text) {
    Reserve(text.size());
    std::memcpy(cursor, text.data(), text.size());
    cursor += text.size();
}

void JsonWriter::Quote() {
    if (embedded) {
        Put('\\');
    }
    Put('"');
}

void JsonWriter::Write(const JSONNode& node) {
    switch (node.Type()) {
    case JSONType::Null:
        Put("null");
        break;
    case JSONType::Bool:
        Put(node.boolean ? std::string_view("true") : std::string_view("false"));
        break;
    case JSONType::Number:
        WriteNumber(node);
        break;
    case JSONType::String:
        WriteString(node.TextView());
        break;
    case JSONType::Array: {
        const auto& items = node.items;
        Reserve(2);
        Put('[');
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) {
                Reserve(1);
                Put(',');
            }
            Write(items[i]);
        }
        // The nested writes may have used up the room, so the closing bracket reserves its own
        // byte.
        Reserve(1);
        Put(']');
        break;
    }
    case JSONType::Object: {
        const auto& members = node.object->members;
        Reserve(2);
        Put('{');
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0) {
                Reserve(1);
                Put(',');
            }
            WriteString(members[i].first);
            Reserve(1);
            Put(':');
            Write(members[i].second);
        }
        Reserve(1);
        Put('}');
        break;
    }
    }
}

void JsonWriter::WriteNumber(const JSONNode& number) {
    // Enough for a 64-bit integer (at most 20 characters) or a double (at most 24), so to_chars
    // can't run out of room and result.ptr is the end of the number.
    Reserve(32);
    std::to_chars_result result{};
    if (number.IsInteger()) {
        result = std::to_chars(cursor, limit, number.whole);
    } else {
        const double value = number.real;
        // JSON has no Infinity or NaN.
        result = std::to_chars(cursor, limit, std::isfinite(value) ? value : 0.0);
    }
    cursor = result.ptr;
}

void JsonWriter::WriteString(std::string_view text) {
    const auto& table = embedded ? EmbeddedTable : PlainTable;
    constexpr std::size_t chunk = 4096;
    // For text of up to 4096 bytes this covers the worst case plus both quotes at two bytes each,
    // so the Reserve in the loop doesn't grow the buffer again.
    Reserve(std::min(text.size(), chunk) * sizeof(Escape::bytes) + 4);
    Quote();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        // Working in chunks limits the worst-case reservation to about 32 KB at a time instead of
        // eight times the whole text. 10000 bytes go as 4096, 4096 and 1808.
        const char* const stop = end - p > static_cast<std::ptrdiff_t>(chunk) ? p + chunk : end;
        Reserve(static_cast<std::size_t>(stop - p) * sizeof(Escape::bytes) + 2);
        char* out = cursor;
        for (; p < stop; ++p) {
            // char may be signed, and without the cast a UTF-8 byte from 0x80 up could become a
            // negative index.
            const Escape& escape = table[static_cast<unsigned char>(*p)];
            if (escape.length == 0) {
                *out++ = *p;
            } else {
                // Copies all eight bytes but advances by the used length; the next write covers
                // the rest. The eight bytes reserved per input byte keep this in bounds.
                std::memcpy(out, escape.bytes, sizeof escape.bytes);
                out += escape.length;
            }
        }
        // Has to be stored before the next Reserve, because Grow keeps only the text up to cursor.
        cursor = out;
    }
    Quote();
}

} // namespace engine
