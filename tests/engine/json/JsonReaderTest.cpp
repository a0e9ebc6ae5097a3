/*
 * Checks which texts the JSON reader accepts and what tree it builds from them. Many cases go
 * through Canonical, which parses a text and writes it back in compact form, so that one string
 * comparison covers kinds, order and values; these cases therefore depend on the writer too. The
 * rest look at error offsets, the nesting limit, repeated keys, unquoted words in arrays, Unicode
 * escapes and the limits of numbers.
 */
#include "engine/json/JSONNode.h"
#include "engine/json/JsonWriter.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using engine::JSONNode;
using engine::JSONType;

std::string Canonical(std::string_view text) {
    const auto node = JSONNode::Parse(text);
    // A failed parse gives a marker that matches no expected form, so the case fails with a
    // readable message instead of dereferencing an empty result.
    return node ? engine::ConvertToJsonString(*node, false) : "<malformed>";
}

struct ValidCase {
    const char* text;
    const char* canonical; // the compact form of what the reader built
};

TEST(JsonReaderTest, AcceptsStandardJson) {
    // The compact form shows what is normalised: exponents are resolved, "\/" becomes a plain
    // slash, and a repeated key keeps the last value. The sign of -0 survives, and members keep
    // their order in the text.
    const ValidCase cases[] = {
        {"null", "null"},
        {" \t\r\n true \n", "true"},
        {"false", "false"},
        {"0", "0"},
        {"-0", "-0"},
        {"-12", "-12"},
        {"3.25", "3.25"},
        {"1e3", "1000"},
        {"-2.5E-3", "-0.0025"},
        {"1E+2", "100"},
        {"\"\"", "\"\""},
        {"\"a\\\"b\\\\c\\/d\"", "\"a\\\"b\\\\c/d\""},
        {"\"\\b\\f\\n\\r\\t\"", "\"\\b\\f\\n\\r\\t\""},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[ 1 , [ ] , { } ]", "[1,[],{}]"},
        {"{ \"a\" : 1 , \"b\" : [true, null] }", "{\"a\":1,\"b\":[true,null]}"},
        {"{\"z\":1,\"a\":2,\"m\":3}", "{\"z\":1,\"a\":2,\"m\":3}"},
        {"{\"a\":1,\"a\":2}", "{\"a\":2}"},
        {"[\"x\",-1.5,false]", "[\"x\",-1.5,false]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Canonical(c.text), c.canonical) << c.text;
    }
}

TEST(JsonReaderTest, RejectsMalformedText) {
    // Unquoted words are accepted as array items and nowhere else, so "abc" and {"a":b} fail here,
    // and so does a word containing a quote or a brace. A surrogate escape without its partner, a
    // raw control character in a string and text after the value are errors as well.
    const char* cases[] = {
        "",
        "   ",
        "\"abc",
        "\"abc\\",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\u12G4\"",
        "\"\\uD800\"",
        "\"\\uD800\\u0041\"",
        "\"\\uDC00\"",
        "[1,2,]",
        "[,]",
        "[1 2]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{\"a\"}",
        "{a:1}",
        "{\"a\":01}",
        "01",
        "-",
        "-x",
        "1.",
        ".5",
        "1e",
        "1e+",
        "+1",
        "tru",
        "nul",
        "True",
        "1 2",
        "{} x",
        "[1]]",
        "\"a\nb\"",
        "\"tab\there\"",
        "[",
        "{",
        "{\"a\":[}",
        "[\"a\":1]",
        "[a\"b]",
        "[a{]",
        "[a}]",
        "abc",
        "{\"a\":b}",
        "\x01",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(JSONNode::Parse(text, &error).has_value()) << text;
        // An error message with an offset is required for each of these, the empty text included.
        EXPECT_NE(error.find("offset"), std::string::npos) << text;
    }
}

TEST(JsonReaderTest, ErrorNamesTheOffset) {
    std::string error;
    EXPECT_FALSE(JSONNode::Parse("[1,2,}", &error));
    // Offsets count from zero: in "[1,2,}" the brace that cannot start an item is character 5.
    EXPECT_NE(error.find("offset 5"), std::string::npos) << error;
}

TEST(JsonReaderTest, DeepNestingFailsWithoutCrashing) {
    EXPECT_FALSE(JSONNode::Parse(std::string(100000, '[')));
    // Here the brackets balance, so the depth limit is what rejects the text. The unclosed inputs
    // would be malformed even without a limit, but must not exhaust the stack before that is
    // found.
    EXPECT_FALSE(JSONNode::Parse(std::string(100000, '[') + std::string(100000, ']')));
    std::string objects;
    for (int i = 0; i < 100000; ++i) {
        objects += "{\"a\":";
    }
    EXPECT_FALSE(JSONNode::Parse(objects));

    // 512 levels are allowed, 513 are not.
    EXPECT_TRUE(JSONNode::Parse(std::string(512, '[') + std::string(512, ']')));
    EXPECT_FALSE(JSONNode::Parse(std::string(513, '[') + std::string(513, ']')));
}

TEST(JsonReaderTest, LargeObjectsKeepOrderAndTheLastRepeatedValue) {
    std::string text = "{";
    for (int i = 0; i < 40; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    // k3 and k39 come a second time, after all 40 keys are stored. The new values must land in the
    // old places, so the count stays 40 and k3 is still at index 3.
    text += "\"k3\":\"again\",\"k39\":[1]}";
    const auto node = JSONNode::Parse(text);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->Count(), 40u);
    EXPECT_EQ((*node)["k3"].AsString(), "again");
    EXPECT_EQ((*node)["k39"].Count(), 1u);
    EXPECT_EQ((*node)["k20"].AsInt(), 20);
    EXPECT_EQ(node->Members()[3].first, "k3");
    EXPECT_EQ(node->Members()[39].first, "k39");
    EXPECT_FALSE(node->HasKey("k40"));
}

// Inside an array, a token that is no valid number or literal is kept as a string exactly as
// written: 01 becomes "01" and truex becomes "truex", while 1, true and null keep their own kinds.
// Spaces around a token are dropped, and the rule also holds in arrays nested in objects.
TEST(JsonReaderTest, BareArrayTokensReadAsStrings) {
    const ValidCase cases[] = {
        {"[A,B,C]", "[\"A\",\"B\",\"C\"]"},
        {"[[A,B],[C,D]]", "[[\"A\",\"B\"],[\"C\",\"D\"]]"},
        {"[ A , B ]", "[\"A\",\"B\"]"},
        {"[1,x,true,null,-2.5]", "[1,\"x\",true,null,-2.5]"},
        {"[01,1.,-,truex,é]", "[\"01\",\"1.\",\"-\",\"truex\",\"é\"]"},
        {"[\"A\",B]", "[\"A\",\"B\"]"},
        {"[{\"k\":[Q]}]", "[{\"k\":[\"Q\"]}]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Canonical(c.text), c.canonical) << c.text;
    }
    const auto grid = JSONNode::Parse("[[A,B],[C,D]]");
    ASSERT_TRUE(grid);
    EXPECT_EQ((*grid)[1][0].AsString(), "C");
    EXPECT_TRUE((*grid)[0][1].IsString());
}

TEST(JsonReaderTest, UnicodeEscapesBecomeUtf8) {
    const struct {
        const char* text;
        // A std::string rather than a C string, since one expected value starts with a NUL byte.
        std::string value;
    } cases[] = {
        {"\"\\u0041\"", "A"},
        {"\"\\u00e9\"", "\xC3\xA9"},
        {"\"\\u20AC\"", "\xE2\x82\xAC"},
        {"\"\\uD83D\\uDE00\"", "\xF0\x9F\x98\x80"},
        {"\"\\u0000x\"", std::string("\0x", 2)},
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
    };
    // The surrogate pair is joined into one code point: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
    // four bytes in UTF-8. Encoding the halves separately would give six bytes.
    for (const auto& c : cases) {
        const auto node = JSONNode::Parse(c.text);
        ASSERT_TRUE(node) << c.text;
        EXPECT_EQ(node->AsString(), c.value) << c.text;
    }
}

TEST(JsonReaderTest, NumbersKeepIntegersExactAndClampTheRest) {
    // Integers that fit 64 bits stay exact, even 2^53 + 1, which a double would round. Larger ones
    // become doubles, and values beyond the range of a double are clamped to its largest magnitude
    // instead of becoming infinite; 1e-999 becomes zero.
    const auto big = JSONNode::Parse("[9007199254740993, -9223372036854775808, "
                                     "99999999999999999999, 1e999, -1e999, 1e-999, 0.5]");
    ASSERT_TRUE(big);
    const JSONNode& n = *big;
    EXPECT_TRUE(n[0].IsInteger());
    EXPECT_EQ(n[0].AsLong(), 9007199254740993LL);
    EXPECT_EQ(n[1].AsLong(), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(n[2].IsInteger());
    EXPECT_DOUBLE_EQ(n[2].AsDouble(), 1e20);
    EXPECT_EQ(n[2].AsLong(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(n[2].AsInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(n[3].AsDouble(), std::numeric_limits<double>::max());
    EXPECT_EQ(n[4].AsDouble(), -std::numeric_limits<double>::max());
    EXPECT_EQ(n[4].AsInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(n[4].AsFloat(), std::numeric_limits<float>::lowest());
    EXPECT_EQ(n[5].AsDouble(), 0.0);
    EXPECT_EQ(n[6].AsInt(), 0);
    EXPECT_EQ(n[6].AsFloat(), 0.5f);
}

} // namespace
