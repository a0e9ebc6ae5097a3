/*
 * Checks which addresses may be handed to the desktop and how they get there. The allow-list is
 * tested directly and through an opener that merely records. The system opener is then run against
 * a fake xdg-open script, which shows exactly what arguments a launched program receives.
 */
#include "engine/platform/UrlOpener.h"

#include "support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

TEST(UrlOpenerTest, OnlyWebAndMailAddressesWithoutSpacesOrControlCharactersPass) {
    const struct {
        const char* url;
        // The check looks at raw characters: %20 and %0A pass, while a real space, newline, DEL or
        // non-ASCII byte does not. A scheme with nothing after it is refused too.
        bool allowed;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"mailto:help@example.com?subject=A%20B&body=x%0Ay", true},
        {"https://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.example", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xC3\xA4mple.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
    }
    engine::LoggingUrlOpener opener;
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(opener.Open("https://example.com"));
    // The refused address must leave no record.
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"https://example.com"});
}

// A stand-in "xdg-open" first on the PATH that writes down how it was called.
TEST(UrlOpenerTest, TheDesktopOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
    testing_support::TempFolder folder;
    const auto record = folder.Path() / "called.txt";
    const auto script = folder.Path() / "xdg-open";
    // Writes the argument count, a bar and the first argument, so a correct call leaves "1|"
    // followed by the address.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string()
                          << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied at once, since the setenv call below may invalidate the pointer from getenv.
    const std::string saved = oldPath != nullptr ? oldPath : "";
    setenv("PATH", (folder.Path().string() + ":" + saved).c_str(), 1);

    // A shell would split this at the semicolon and bar and run the touch, leaving a file called
    // pwned in the working directory.
    const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(id)|c";
    {
        engine::SystemUrlOpener opener;
        EXPECT_TRUE(opener.Open(url));
        // Open does not wait for the script to finish, so this polls for up to 200 * 10 ms = 2 s.
        for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The shell creates the file before printf fills it, so the content gets a moment to
        // arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(opener.Open("javascript:alert(1)"));
    }
    setenv("PATH", saved.c_str(), 1);
    std::ostringstream called;
    called << std::ifstream(record).rdbuf();
    EXPECT_EQ(called.str(), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

} // namespace
