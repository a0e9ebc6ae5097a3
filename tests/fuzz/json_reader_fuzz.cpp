// Any bytes: the reader must fail cleanly or build a tree that survives a write/read cycle.
#include "engine/json/JSONNode.h"
#include "engine/json/JsonWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto node = engine::JSONNode::Parse(text);
    if (!node) {
        return 0;
    }
    const std::string written = engine::ConvertToJsonString(*node, false);
    const auto again = engine::JSONNode::Parse(written);
    if (!again || !(*again == *node)) {
        std::fprintf(stderr, "round trip changed the tree: %s\n", written.c_str());
        std::abort();
    }
    // The written form is canonical: writing the re-read tree gives the same text.
    if (engine::ConvertToJsonString(*again, false) != written) {
        std::abort();
    }
    const std::string embedded = engine::ConvertToJsonString(*node, true);
    const auto outer = engine::JSONNode::Parse("\"" + embedded + "\"");
    if (!outer || outer->AsString() != written) {
        std::abort();
    }
    return 0;
}
