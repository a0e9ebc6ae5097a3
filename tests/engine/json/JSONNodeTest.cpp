/*
 * Pins down the behaviour of the JSON value tree: neutral results for absent data, conversions
 * between kinds, ordered members, deep equality, and copy and move. Trees are either parsed from
 * text or built with Set and Add, which turn a null node into an object or an array. Reads through
 * operator[] can be chained without checks because a missing step yields a null node, while Find
 * returns a pointer that is null when the key is absent.
 */
#include "engine/json/JSONNode.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using engine::JSONNode;
using engine::JSONType;

TEST(JSONNodeTest, MissingAndMismatchedReadsAreNeutral) {
    const JSONNode object = *JSONNode::Parse(R"({"a":{"b":[1,2]},"s":"text"})");
    // Covers an absent key, an index past the end, and a key or index used on the wrong kind of
    // node. The last entry is read after its temporary parent is gone, so the null node a failed
    // lookup refers to must not live inside the parent.
    const JSONNode* probes[] = {&object["missing"], &object["a"]["b"][7],     &object["s"]["x"],
                                &object["a"][0],    &object["a"]["b"]["key"], &JSONNode()["x"]};
    for (const JSONNode* probe : probes) {
        EXPECT_TRUE(probe->IsNull());
        EXPECT_TRUE(*probe == nullptr);
        EXPECT_EQ(probe->AsInt(), 0);
        EXPECT_EQ(probe->AsLong(), 0);
        EXPECT_EQ(probe->AsDouble(), 0.0);
        EXPECT_FALSE(probe->AsBool());
        EXPECT_EQ(probe->AsString(), "");
        EXPECT_EQ(probe->Count(), 0u);
        EXPECT_TRUE(probe->Members().empty());
        EXPECT_TRUE(probe->Items().empty());
    }
    EXPECT_FALSE(object["s"] == nullptr);
    EXPECT_EQ(object["a"]["b"][1].AsInt(), 2);
    EXPECT_FALSE(object.HasKey("missing"));
    EXPECT_TRUE(object.HasKey("s"));
}

// Numbers are truncated towards zero and clamped to the target range, so 2^40 reads as the largest
// int, and NaN counts as 0. A string converts to a number if the whole text is one, apart from
// spaces around it: " -3.5 " gives -3 but "12abc" gives 0. As a bool, a string is true for the
// word "true" in either case, so "17" is false while the number 42 is true.
TEST(JSONNodeTest, ConversionsBetweenKinds) {
    const struct {
        JSONNode node;
        int asInt;
        bool asBool;
        const char* asString;
    } cases[] = {
        {JSONNode(42), 42, true, "42"},
        {JSONNode(0), 0, false, "0"},
        {JSONNode(-7.9), -7, true, "-7.9"},
        {JSONNode(2.0), 2, true, "2"},
        {JSONNode(std::int64_t{1} << 40), std::numeric_limits<int>::max(), true, "1099511627776"},
        {JSONNode(-(std::int64_t{1} << 40)), std::numeric_limits<int>::min(), true,
         "-1099511627776"},
        {JSONNode(1e300), std::numeric_limits<int>::max(), true, "1e+300"},
        {JSONNode(std::nan("")), 0, false, "0"},
        {JSONNode(true), 0, true, "true"},
        {JSONNode(false), 0, false, "false"},
        {JSONNode("17"), 17, false, "17"},
        {JSONNode(" -3.5 "), -3, false, " -3.5 "},
        {JSONNode("TrUe"), 0, true, "TrUe"},
        {JSONNode("12abc"), 0, false, "12abc"},
        {JSONNode("99999999999"), std::numeric_limits<int>::max(), false, "99999999999"},
        {JSONNode(), 0, false, ""},
        {JSONNode::MakeArray(), 0, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.node.AsInt(), c.asInt) << c.asString;
        EXPECT_EQ(c.node.AsBool(), c.asBool) << c.asString;
        EXPECT_EQ(c.node.AsString(), c.asString);
    }
    EXPECT_EQ(JSONNode("2.5").AsDouble(), 2.5);
    // 2^63 is one more than the largest signed 64-bit value, so it is clamped instead of wrapping
    // to a negative number.
    EXPECT_EQ(JSONNode(std::uint64_t{1} << 63).AsLong(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(JSONNode(std::size_t{5}).AsInt(), 5);
    EXPECT_EQ(JSONNode(1e300).AsFloat(), std::numeric_limits<float>::max());
}

TEST(JSONNodeTest, SetKeepsInsertionOrderAndReplacesInPlace) {
    JSONNode node;
    node.Set("b", 1);
    node.Set("a", 2);
    node.Set("c", 3);
    // Setting an existing key swaps the value and leaves its position alone, so "a" stays second
    // and the count stays 3.
    node.Set("a", "two");
    ASSERT_TRUE(node.IsObject());
    ASSERT_EQ(node.Count(), 3u);
    EXPECT_EQ(node.Members()[0].first, "b");
    EXPECT_EQ(node.Members()[1].first, "a");
    EXPECT_EQ(node.Members()[1].second.AsString(), "two");
    EXPECT_EQ(node.Members()[2].first, "c");

    EXPECT_TRUE(node.Remove("b"));
    EXPECT_FALSE(node.Remove("b"));
    EXPECT_EQ(node.Members()[0].first, "a");
    ASSERT_NE(node.Find("c"), nullptr);
    *node.Find("c") = JSONNode(30);
    EXPECT_EQ(node["c"].AsInt(), 30);
    EXPECT_EQ(node.Find("b"), nullptr);

    JSONNode list;
    list.Add(1);
    list.Add("x");
    EXPECT_TRUE(list.IsArray());
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[1].AsString(), "x");
}

TEST(JSONNodeTest, LargeObjectsStayConsistentThroughEdits) {
    constexpr int count = 5000;
    JSONNode node = JSONNode::MakeObject();
    for (int i = 0; i < count; ++i) {
        node.Set("key" + std::to_string(i), i);
    }
    for (int i = 0; i < count; i += 2) {
        node.Set("key" + std::to_string(i), -i);
    }
    // Removal shifts the members behind the removed one, so key lookup has to keep matching the
    // right positions through some 1,700 removals and then in the copy.
    for (int i = 0; i < count; i += 3) {
        EXPECT_TRUE(node.Remove("key" + std::to_string(i)));
    }
    JSONNode copy = node;
    for (int i = 0; i < count; ++i) {
        const std::string key = "key" + std::to_string(i);
        if (i % 3 == 0) {
            EXPECT_FALSE(copy.HasKey(key)) << key;
        } else {
            EXPECT_EQ(copy[key].AsInt(), i % 2 == 0 ? -i : i) << key;
        }
    }
    // Multiples of 3 below 5000 number (5000 + 2) / 3 = 1667, which leaves 3333 members. key0 is
    // removed and key4999 is not, since 4999 leaves remainder 1.
    EXPECT_EQ(copy.Count(), static_cast<std::size_t>(count - (count + 2) / 3));
    EXPECT_EQ(copy.Members().front().first, "key1");
    EXPECT_EQ(copy.Members().back().first, "key4999");
}

TEST(JSONNodeTest, EqualityIsDeepAndByValue) {
    const JSONNode a = *JSONNode::Parse(R"({"x":[1,2.0,"s"],"y":{"z":null}})");
    // Member order and the spelling of a number (1 or 1.0) do not count, but the order of array
    // items does.
    const JSONNode reordered = *JSONNode::Parse(R"({"y":{"z":null},"x":[1.0,2,"s"]})");
    EXPECT_EQ(a, reordered);
    EXPECT_NE(a, *JSONNode::Parse(R"({"x":[1,2,"t"],"y":{"z":null}})"));
    EXPECT_NE(a, *JSONNode::Parse(R"({"x":[1,2,"s"],"y":{"z":null},"w":1})"));
    EXPECT_NE(a, *JSONNode::Parse(R"({"x":[1,2,"s"],"y":{"z":false}})"));
    EXPECT_NE(JSONNode(1), JSONNode(1.5));
    EXPECT_NE(JSONNode(1), JSONNode("1"));
    // The integer is 2^53 + 1, which a double cannot hold. Comparing both sides as doubles would
    // round it to 2^53 and call them equal.
    EXPECT_NE(JSONNode(std::int64_t{9007199254740993}), JSONNode(9007199254740992.0));
    EXPECT_EQ(JSONNode(-0.0), JSONNode(0));
}

TEST(JSONNodeTest, CopiesAreIndependentAndMovesEmptyTheSource) {
    JSONNode original = *JSONNode::Parse(R"({"list":[1,2],"name":"n"})");
    JSONNode copy = original;
    copy.Find("list")->Add(3);
    EXPECT_EQ(original["list"].Count(), 2u);
    EXPECT_EQ(copy["list"].Count(), 3u);

    JSONNode moved = std::move(copy);
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(moved["list"].Count(), 3u);

    // Assigning a node its own child must not read freed memory.
    moved = std::move(*moved.Find("list"));
    EXPECT_TRUE(moved.IsArray());
    EXPECT_EQ(moved[2].AsInt(), 3);
    // The copying form of the same aliasing: the source lies inside the object that the assignment
    // replaces.
    original = original["name"];
    EXPECT_EQ(original.AsString(), "n");
}

} // namespace
