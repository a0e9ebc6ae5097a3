/*
 * Feeds argument lists to the command-line parser and checks both outcomes: a filled set of
 * options, or no options and an error text. The options are dereferenced after an assertion that
 * they exist, so a refused line stops the test with the parser's own reason.
 */
#include "program/CommandLine.h"

#include <gtest/gtest.h>

using glyphgarden::ParseCommandLine;

TEST(CommandLine, AcceptsEveryOptionInBothForms) {
    // The list mixes values given as the next argument with values joined by an equals sign. The
    // clock is accepted here because --headless is present too.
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

TEST(CommandLine, TakesTheWindowAndPictureOptions) {
    // No --headless here: --screenshot is enough to allow --clock, while --stats with --clock is
    // refused in the table of bad lines below.
    const auto shot = ParseCommandLine(
        {"--screenshot", "/tmp/first.png", "--clock", "2026-12-23T08:00:00Z", "--software"});
    ASSERT_TRUE(shot.options) << shot.error;
    EXPECT_EQ(shot.options->screenshot->string(), "/tmp/first.png");
    EXPECT_TRUE(shot.options->clock.has_value()) << "a picture may be taken at a set time";
    EXPECT_TRUE(shot.options->software);
    const auto demo = ParseCommandLine({"--demo", "--screenshot-dir=/tmp/shots"});
    ASSERT_TRUE(demo.options) << demo.error;
    EXPECT_EQ(demo.options->screenshotDir->string(), "/tmp/shots");
    const auto stats = ParseCommandLine({"--stats"});
    ASSERT_TRUE(stats.options) << stats.error;
    EXPECT_TRUE(stats.options->stats);
    EXPECT_FALSE(stats.options->headless);
}

TEST(CommandLine, RejectsMalformedLinesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Each row pairs a bad line with a fragment its error must contain. The seed rows cover a
    // sign, trailing letters and a number too large: 99999999999 is above 4294967295, the largest
    // 32-bit value. "--screenshot" and "--screenshot=" differ on purpose, as a missing value and
    // an empty one get different messages.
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
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot="}, "--screenshot needs a file name"},
        {{"--headless", "--screenshot", "a.png"}, "one at a time"},
        {{"--demo", "--stats"}, "one at a time"},
        {{"--stats", "--clock", "2026-12-23T08:00:00Z"}, "--clock needs"},
    };
    for (const Case& c : cases) {
        const auto result = ParseCommandLine(c.args);
        EXPECT_FALSE(result.options) << c.mentions;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
        // The reason must fit on one line, which the program's own test relies on when it counts a
        // single newline in the output.
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = glyphgarden::HelpText();
    for (const char* option :
         {"--headless", "--demo", "--data-dir", "--cache-dir", "--content", "--seed", "--clock",
          "--guid", "--screenshot", "--screenshot-dir", "--stats", "--software", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}
