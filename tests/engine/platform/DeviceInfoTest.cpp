/*
 * Checks how a device's model, operating system and identifier are detected. Most expectations use
 * small files in a temporary folder in place of the machine's own, so the results are known
 * beforehand. The last test reads the real host and can therefore check only the form of the
 * answers.
 */
#include "engine/platform/DeviceInfo.h"

#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

bool IsHexDigest(const std::string& text) {
    // Sixteen lowercase digits are a 64-bit value in hex with its leading zeros kept.
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class DeviceInfoTest : public ::testing::Test {
protected:
    std::filesystem::path Put(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is on file before the
        // path is returned. Writing the same name again replaces the content.
        std::ofstream(folder.Path() / name) << text;
        return folder.Path() / name;
    }
    testing_support::TempFolder folder;
};

TEST_F(DeviceInfoTest, TheOverrideIsTheIdentifier) {
    const auto info = engine::DeviceInfo::Detect("player-guid-1");
    EXPECT_EQ(info.uniqueIdentifier, "player-guid-1");
}

TEST_F(DeviceInfoTest, ModelAndIdentifierComeFromTheMachinesFiles) {
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    // The identifier files are tried in order: the absent first one is passed over and the second
    // is used.
    engine::DeviceSources sources{Put("product_name", "  Model X1 Carbon \n"),
                                  {folder.Path() / "absent", Put("machine-id", machineId + "\n")}};
    const auto info = engine::DeviceInfo::Detect(std::nullopt, sources);
    EXPECT_EQ(info.model, "Model X1 Carbon");
    EXPECT_TRUE(IsHexDigest(info.uniqueIdentifier)) << info.uniqueIdentifier;
    // The raw machine id must not show through in the digest, not even its first eight characters.
    EXPECT_EQ(info.uniqueIdentifier.find(machineId.substr(0, 8)), std::string::npos);
    EXPECT_EQ(engine::DeviceInfo::Detect(std::nullopt, sources).uniqueIdentifier,
              info.uniqueIdentifier)
        << "stable across runs";

    // Same path, new content: `sources` stays valid and the next Detect has to read the file
    // again.
    Put("machine-id", "fedcba9876543210fedcba9876543210\n");
    EXPECT_NE(engine::DeviceInfo::Detect(std::nullopt, sources).uniqueIdentifier,
              info.uniqueIdentifier);
}

TEST_F(DeviceInfoTest, MissingFilesGiveFallbacks) {
    // A file holding only white space counts as having no model.
    engine::DeviceSources sources{Put("product_name", " \n"), {folder.Path() / "absent"}};
    const auto info = engine::DeviceInfo::Detect(std::nullopt, sources);
    EXPECT_EQ(info.model, "Desktop");
    EXPECT_EQ(info.uniqueIdentifier, "n/a");
}

TEST_F(DeviceInfoTest, TheRealMachineIsDescribed) {
    const auto info = engine::DeviceInfo::Detect(std::nullopt);
    EXPECT_FALSE(info.model.empty());
    EXPECT_NE(info.model, "n/a");
    EXPECT_TRUE(info.operatingSystem.starts_with("Linux ")) << info.operatingSystem;
    EXPECT_EQ(std::count(info.operatingSystem.begin(), info.operatingSystem.end(), ' '), 2)
        << info.operatingSystem;
    // A host without a readable machine id is acceptable, hence the fallback as an alternative.
    EXPECT_TRUE(info.uniqueIdentifier == "n/a" || IsHexDigest(info.uniqueIdentifier))
        << info.uniqueIdentifier;
}

} // namespace
