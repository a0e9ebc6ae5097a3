/*
 * Checks that a list row passes its index and data to its handler when clicked, and that a missing
 * handler or button is logged. MakeItem loads a scene with one row and clears the log just before,
 * so the entries counted by the tests stem from that load or from later clicks.
 */
#include "app/ClickableListItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "support/EngineHarness.h"

#include <any>
#include <gtest/gtest.h>
#include <string>

using Larkspur::ClickableListItem;
using testing_support::EngineHarness;

namespace {

class ClickableListItemTest : public ::testing::Test {
protected:
    ClickableListItem& MakeItem(std::string name, bool withButton) {
        // Captures the parameters by reference, which holds only because LoadScene runs the
        // builder before MakeItem returns.
        harness.builder = [&](engine::Scene& scene) {
            engine::GameObject& row = scene.CreateObject(name);
            if (withButton) {
                row.AddComponent<engine::Button>();
            }
            item = &row.AddComponent<ClickableListItem>();
        };
        engine::Log::ClearRecent();
        harness.LoadScene(0);
        return *item;
    }

    EngineHarness harness;
    ClickableListItem* item = nullptr;
};

} // namespace

TEST_F(ClickableListItemTest, ClickReportsIndexAndDataOrWarnsWithoutAHandler) {
    ClickableListItem& row = MakeItem("Row3", true);
    ASSERT_TRUE(row.UIButton);
    // No handler is set yet, so this click must produce the single log entry.
    row.UIButton->Click();
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_EQ(engine::Log::Recent()[0].text,
              "[ClickableListItem] OnListItemClicked has not been set on object Row3");

    // Starts outside the valid indices, so a 3 can only come from the handler.
    int index = -1;
    std::string data;
    row.Index = 3;
    row.Data = std::string("pack-b");
    row.OnListItemClicked = [&](int i, const std::any& d) {
        index = i;
        data = std::any_cast<std::string>(d);
    };
    row.UIButton->Click();
    EXPECT_EQ(index, 3);
    EXPECT_EQ(data, "pack-b");
}

TEST_F(ClickableListItemTest, ItemWithoutAButtonLogsAnError) {
    ClickableListItem& row = MakeItem("Plain", false);
    EXPECT_FALSE(row.UIButton);
    // Nothing was clicked, so the error comes from the load itself.
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_EQ(engine::Log::Recent()[0].level, engine::LogLevel::Error);
    EXPECT_NE(engine::Log::Recent()[0].text.find("Plain"), std::string::npos);
}
