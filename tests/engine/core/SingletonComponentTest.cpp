/*
 * Checks how a component type with one registered instance picks, keeps and replaces that
 * instance, and how type names are shortened for its log text. The fixture starts an engine with
 * two scenes; the tests then add copies, hide, destroy or persist their objects, and ask Exists
 * and Instance what is registered. Exists just reports the registration, while Instance may also
 * look for a live copy and register it, so the order of the two calls matters.
 */
#include "engine/core/SingletonComponent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

using core_test::EngineFixture;
using engine::GameObject;

namespace garden::services {
// Nested in two namespaces, so its full type name carries scopes that the warning text and the
// TypeName checks below expect to be gone.
class Counter final : public engine::SingletonComponent<Counter> {
public:
    int id = 0;
};
} // namespace garden::services

using garden::services::Counter;

namespace {

class SingletonComponentTest : public ::testing::Test, public EngineFixture {
protected:
    SingletonComponentTest() {
        RegisterScenes({{0, "Main"}, {1, "Other"}});
        engine.Scenes().LoadScene(0);
    }
    Counter& AddCounter(const char* name, int id) {
        return Active().CreateObject(name).AddComponentWith<Counter>(
            [id](Counter& c) { c.id = id; });
    }
};

TEST_F(SingletonComponentTest, TheFirstCreatedIsTheInstance) {
    EXPECT_FALSE(Counter::Exists());
    Counter& first = AddCounter("first", 1);
    AddCounter("second", 2);
    EXPECT_TRUE(Counter::Exists());
    EXPECT_EQ(Counter::Instance(), &first);
}

TEST_F(SingletonComponentTest, InactiveCopiesRegisterOnlyWhenTheyAwake) {
    GameObject& hidden = Active().CreateObject("hidden");
    // Deactivated before the component is added, because a copy on an active object registers as
    // soon as it is created.
    hidden.SetActive(false);
    Counter& dormant = hidden.AddComponent<Counter>();
    EXPECT_FALSE(Counter::Exists());
    hidden.SetActive(true);
    EXPECT_EQ(Counter::Instance(), &dormant);
}

TEST_F(SingletonComponentTest, InstanceFindsAndRegistersALiveCopyWhenTheRegisteredOneIsGone) {
    AddCounter("first", 1).GetGameObject().Destroy();
    Counter& second = AddCounter("second", 2);
    EXPECT_TRUE(Counter::Exists()); // the marked first one is still registered until it is freed
    // The tick frees the object that Destroy marked, which leaves nothing registered although the
    // second copy is alive.
    Tick();
    EXPECT_FALSE(Counter::Exists());
    engine::Log::ClearRecent();
    EXPECT_EQ(Counter::Instance(), &second);
    EXPECT_TRUE(Counter::Exists());
    EXPECT_TRUE(engine::Log::Recent().empty());
}

TEST_F(SingletonComponentTest, NoInstanceLogsAWarningWithTheShortTypeName) {
    engine::Log::ClearRecent();
    EXPECT_EQ(Counter::Instance(), nullptr);
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_EQ(engine::Log::Recent()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(engine::Log::Recent()[0].text,
              "[SingletonComponent] Returning null instance for component of type Counter.");
}

TEST_F(SingletonComponentTest, APersistentInstanceOutlivesSceneLoads) {
    Counter& kept = AddCounter("kept", 1);
    kept.GetGameObject().DontDestroyOnLoad();
    engine.Scenes().LoadScene(1);
    AddCounter("late", 2);
    EXPECT_EQ(Counter::Instance(), &kept);
}

// Scopes are cut ahead of the template argument list but kept inside it: the ns:: before Pool
// goes, the ns:: before Tile stays.
TEST(TypeNameTest, ShortNamesDropScopesOutsideTemplateArguments) {
    const std::pair<const char*, const char*> cases[] = {
        {"SaveManager", "SaveManager"},
        {"Larkspur::SaveManager", "SaveManager"},
        {"a::b::Outer::Inner", "Inner"},
        {"ns::Pool<ns::Tile, std::less<int> >", "Pool<ns::Tile, std::less<int> >"},
    };
    for (const auto& [full, expected] : cases) {
        EXPECT_EQ(engine::TypeName::StripScopes(full), expected) << full;
    }
    EXPECT_EQ(engine::TypeName::Short(typeid(Counter)), "Counter");
}

} // namespace
