#pragma once

#include "engine/json/JSONNode.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Compact JSON text: no white space, object members in insertion order, doubles in the shortest
// form that reads back to the same value (NaN and infinities, which JSON lacks, as 0), control
// characters escaped, UTF-8 as is. With addQuoteEscapes the text comes out escaped for embedding
// inside a JSON string: every '"' it emits becomes \" and every backslash \\, so {"a":"b"} is
// written {\"a\":\"b\"}.
std::string ConvertToJsonString(const JSONNode& data, bool addQuoteEscapes);

class JsonWriter {
public:
    explicit JsonWriter(bool addQuoteEscapes) : embedded(addQuoteEscapes) {}

    void Write(const JSONNode& node);
    void WriteString(std::string_view text);
    std::string Take();
    // Likely output size of a node when nothing needs escaping; sizing the buffer once up front
    // avoids regrowing (and re-faulting) a large buffer.
    static std::size_t EstimateSize(const JSONNode& node);

    // Output goes straight into the buffer; Reserve makes room for at least this many more bytes.
    void Reserve(std::size_t bytes) {
        if (static_cast<std::size_t>(limit - cursor) < bytes) {
            Grow(bytes);
        }
    }

private:
    void Grow(std::size_t bytes);
    void Put(char c) { *cursor++ = c; }
    void Put(std::string_view text);
    void Quote();
    void WriteNumber(const JSONNode& number);

    bool embedded;
    std::string buffer;
    char* cursor = nullptr;
    char* limit = nullptr;
};

} // namespace engine
