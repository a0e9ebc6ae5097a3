#include "program/CommandLine.h"

#include <gtest/gtest.h>

using glyphgarden::ParseCommandLine;

TEST(CommandLine, AcceptsEveryOptionInBothForms) {
    const auto result =
        ParseCommandLine({"--headless", "--data-dir", "/tmp/a", "--cache-dir=/tmp/b", "--content",
                          "c", "--seed=42", "--clock", "2026-12-23T08:00:00Z", "--guid", "abc"});
    ASSERT_TRUE(result.options) << result.error;
    const auto& o = *result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir->string(), "/tmp/a");
    EXPECT_EQ(o.cacheDir->string(), "/tmp/b");
    EXPECT_EQ(o.contentDir->string(), "c");
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.clock.has_value());
    EXPECT_EQ(*o.guid, "abc");
}

TEST(CommandLine, RejectsMalformedLinesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "99999999999"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "--seed needs a whole number"},
        {{"--headless", "--clock", "yesterday"}, "--clock needs an ISO-8601"},
        {{"--clock", "2026-12-23T08:00:00Z"}, "--clock needs --headless"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"stray"}, "unknown option 'stray'"},
    };
    for (const Case& c : cases) {
        const auto result = ParseCommandLine(c.args);
        EXPECT_FALSE(result.options) << c.mentions;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = glyphgarden::HelpText();
    for (const char* option : {"--headless", "--demo", "--data-dir", "--cache-dir", "--content",
                               "--seed", "--clock", "--guid", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}
