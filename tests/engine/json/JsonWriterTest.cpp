/*
 * Checks the text that the JSON writer produces, both as a plain document and escaped for
 * embedding in another JSON string. Fixed examples pin the exact output, then random trees are
 * written, parsed and written again. The reader serves as the counterpart here, so a failure in a
 * round trip can come from either side.
 */
#include "engine/json/JsonWriter.h"

#include "engine/json/JSONNode.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using engine::ConvertToJsonString;
using engine::JSONNode;

TEST(JsonWriterTest, WritesCompactText) {
    JSONNode save = JSONNode::MakeObject();
    JSONNode coins = JSONNode::MakeObject();
    coins.Set("num_coins", 200);
    save.Set("coins_manager", std::move(coins));
    EXPECT_EQ(ConvertToJsonString(save, false), R"({"coins_manager":{"num_coins":200}})");

    JSONNode ints = JSONNode::MakeArray();
    for (int i : {1, 2, 3}) {
        ints.Add(i);
    }
    EXPECT_EQ(ConvertToJsonString(ints, false), "[1,2,3]");

    JSONNode mixed = JSONNode::MakeObject();
    mixed.Set("z", JSONNode());
    mixed.Set("b", true);
    mixed.Set("a", 0.1);
    mixed.Set("e", JSONNode::MakeArray());
    mixed.Set("o", JSONNode::MakeObject());
    mixed.Set("n", -1e-7);
    // JSON has no infinity, so the writer puts 0 and the output stays parseable.
    mixed.Set("inf", std::numeric_limits<double>::infinity());
    EXPECT_EQ(ConvertToJsonString(mixed, false),
              R"({"z":null,"b":true,"a":0.1,"e":[],"o":{},"n":-1e-07,"inf":0})");
    EXPECT_EQ(ConvertToJsonString(JSONNode(), false), "null");
    EXPECT_EQ(ConvertToJsonString(JSONNode(false), false), "false");
}

TEST(JsonWriterTest, EscapesOnlyWhatJsonRequires) {
    // The length of 16 keeps the final NUL byte, which the constructor would otherwise take as the
    // end of the text.
    const std::string raw = std::string("q\"b\\n\n\t\r\b\f\x01\x1f/\xC3\xA9\0", 16);
    EXPECT_EQ(ConvertToJsonString(JSONNode(raw), false),
              "\"q\\\"b\\\\n\\n\\t\\r\\b\\f\\u0001\\u001f/\xC3\xA9\\u0000\"");
    const auto back = JSONNode::Parse(ConvertToJsonString(JSONNode(raw), false));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->AsString(), raw);
}

TEST(JsonWriterTest, QuoteEscapesEmbedTheTextInAString) {
    JSONNode node = JSONNode::MakeObject();
    node.Set("a", "b");
    EXPECT_EQ(ConvertToJsonString(node, true), R"({\"a\":\"b\"})");

    node.Set("tricky", "say \"hi\"\\\n");
    node.Set("list", *JSONNode::Parse(R"([1,"x"])"));
    // A quote inside a value is now escaped twice, once for its own string and once for the outer
    // one. Parsing the outer string removes the second layer and must leave the plain form.
    const std::string embedded = ConvertToJsonString(node, true);
    // Read as the body of a JSON string, it gives back the plain text.
    const auto outer = JSONNode::Parse("\"" + embedded + "\"");
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->AsString(), ConvertToJsonString(node, false));
}

JSONNode RandomTree(std::mt19937& random, int depth) {
    // Kinds 6 and 7 are the containers. Below depth 3 the remainder is taken by 6, so nodes at
    // depth 4 are leaves and the recursion ends.
    const int kind = static_cast<int>(random() % (depth > 3 ? 6 : 8));
    switch (kind) {
    case 0:
        return JSONNode();
    case 1:
        return JSONNode(random() % 2 == 0);
    case 2:
        // The product is formed before the shift, so the magnitude stays below 2^52 with either
        // sign.
        return JSONNode(static_cast<std::int64_t>(random()) * (random() % 2 ? 1 : -1) << 20);
    case 3:
        return JSONNode(
            std::ldexp(static_cast<double>(random()), static_cast<int>(random() % 80) - 40));
    case 4:
    case 5: {
        std::string text;
        for (unsigned i = random() % 40; i > 0; --i) { // past the inline size too
            // Any byte value may occur, including NUL and invalid UTF-8, so both writer and reader
            // have to pass such bytes through unchanged.
            text.push_back(static_cast<char>(random() % 256));
        }
        return JSONNode(std::move(text));
    }
    case 6: {
        JSONNode array = JSONNode::MakeArray();
        for (unsigned i = random() % 6; i > 0; --i) {
            array.Add(RandomTree(random, depth + 1));
        }
        return array;
    }
    default: {
        JSONNode object = JSONNode::MakeObject();
        for (unsigned i = random() % 24; i > 0; --i) {
            // Up to 23 draws from 40 keys can repeat a key; Set then replaces the earlier value.
            object.Set("k" + std::to_string(random() % 40), RandomTree(random, depth + 1));
        }
        return object;
    }
    }
}

TEST(JsonWriterTest, WrittenTreesReadBackEqual) {
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        const JSONNode tree = RandomTree(random, 0);
        const std::string text = ConvertToJsonString(tree, false);
        const auto back = JSONNode::Parse(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, tree) << text;
        // Equality ignores member order and whether a number is stored as integer or double.
        // Comparing the rewritten text also catches a changed order.
        EXPECT_EQ(ConvertToJsonString(*back, false), text);
    }
}

} // namespace
