/*
 * Checks the object tree: sibling order, changes of parent, the move into the persistent scene,
 * and lookups of children and components. Each test gets its own engine with an empty scene 0,
 * builds a few named objects and reads the result back through joined names, ids or the journal.
 * Destroy just marks its target, and a later Tick removes it, so several checks look at the state
 * between the two. Refused operations are recognised by the entry they leave in the log.
 */
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

using core_test::EngineFixture;
using core_test::Journal;
using core_test::Probe;
using engine::GameObject;
using Lines = std::vector<std::string>;

namespace {

struct Marker : engine::Component {
    // The id tells the instances apart; 0 reveals one that was created without arguments.
    explicit Marker(int id = 0) : id(id) {}
    int id;
};
// Derives from Marker so that lookups by base type and by exact type can give different answers.
struct OtherMarker : Marker {
    using Marker::Marker;
};

class GameObjectTest : public ::testing::Test, public EngineFixture {
protected:
    GameObjectTest() {
        // No builder is registered for scene 0, so it loads empty and each test creates its own
        // objects.
        RegisterScenes({{0, "Main"}});
        engine.Scenes().LoadScene(0);
    }
    // "a,b,c": the names of the children of `object`, or of the scene roots.
    static std::string Names(const GameObject& object) {
        std::string out;
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            out += (i ? "," : "") + object.Child(i).Name();
        }
        return out;
    }
    std::string RootNames() {
        std::string out;
        for (std::size_t i = 0; i < Active().RootCount(); ++i) {
            out += (i ? "," : "") + Active().Root(i).Name();
        }
        return out;
    }
    // Creates the children in list order, so their sibling index equals their place in the list.
    GameObject& WithChildren(const char* name, std::initializer_list<const char*> children) {
        GameObject& object = Active().CreateObject(name);
        for (const char* child : children) {
            object.CreateChild(child);
        }
        return object;
    }
};

TEST_F(GameObjectTest, SiblingOrderOperations) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> apply; // on the parent of a,b,c,d
        const char* expected;
    };
    // An index counts places after the object has been taken out. For "a to 2", removing a leaves
    // b,c,d, and inserting at 2 gives b,c,a,d.
    const Case cases[] = {
        {"b to last", [](GameObject& p) { p.Child(1).SetAsLastSibling(); }, "a,c,d,b"},
        {"d to first", [](GameObject& p) { p.Child(3).SetAsFirstSibling(); }, "d,a,b,c"},
        {"a to 2", [](GameObject& p) { p.Child(0).SetSiblingIndex(2); }, "b,c,a,d"},
        {"d to 1", [](GameObject& p) { p.Child(3).SetSiblingIndex(1); }, "a,d,b,c"},
        {"index clamped", [](GameObject& p) { p.Child(0).SetSiblingIndex(99); }, "b,c,d,a"},
        {"reparent at 1", [](GameObject& p) { p.Child(3).SetParent(&p, 1); }, "a,d,b,c"},
        {"reparent appends", [](GameObject& p) { p.Child(0).SetParent(&p); }, "b,c,d,a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = WithChildren("P", {"a", "b", "c", "d"});
        c.apply(parent);
        EXPECT_EQ(Names(parent), c.expected);
        // A move shifts the neighbours too, so the index of every child is compared, not just that
        // of the moved one.
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            EXPECT_EQ(parent.Child(i).SiblingIndex(), static_cast<int>(i));
        }
    }
}

TEST_F(GameObjectTest, SetParentMovesOwnershipBetweenParentsAndRoots) {
    GameObject& left = WithChildren("Left", {"x", "y"});
    GameObject& right = WithChildren("Right", {"z"});
    GameObject& x = left.Child(0);
    x.SetParent(&right, 0);
    EXPECT_EQ(Names(left), "y");
    EXPECT_EQ(Names(right), "x,z");
    EXPECT_EQ(x.Parent(), &right);

    x.SetParent(nullptr);
    EXPECT_EQ(x.Parent(), nullptr);
    // A null parent turns x into a root, placed after the existing roots.
    EXPECT_EQ(RootNames(), "Left,Right,x");
    // The same address comes back, so a move hands the object over without recreating it, and
    // references to it stay valid.
    EXPECT_EQ(Active().FindObject("x"), &x);

    right.SetParent(&left, 0);
    EXPECT_EQ(RootNames(), "Left,x");
    EXPECT_EQ(right.Parent(), &left);
}

TEST_F(GameObjectTest, ReparentingThatWouldMakeACycleIsRefused) {
    GameObject& top = WithChildren("Top", {"mid"});
    GameObject& mid = top.Child(0);
    GameObject& low = mid.CreateChild("low");
    for (GameObject* target : {&top, &mid, &low}) {
        // Cleared in each pass, so the count of 1 below belongs to this SetParent call alone.
        engine::Log::ClearRecent();
        // Accepting one of these targets would put top beneath itself, in a loop that no root
        // reaches.
        top.SetParent(target); // itself, its child, its grandchild
        ASSERT_EQ(engine::Log::Recent().size(), 1u);
        EXPECT_EQ(engine::Log::Recent()[0].level, engine::LogLevel::Error);
    }
    EXPECT_EQ(top.Parent(), nullptr);
    EXPECT_EQ(low.Parent(), &mid);
    EXPECT_EQ(Names(top), "mid");
}

TEST_F(GameObjectTest, MovingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject& hidden = Active().CreateObject("Hidden");
    hidden.SetActive(false);
    GameObject& mover = Active().CreateObject("Mover");
    mover.AddComponent<Probe>(journal, "M");
    mover.SetParent(&hidden);
    EXPECT_FALSE(mover.ActiveInHierarchy());
    mover.SetParent(nullptr);
    EXPECT_TRUE(mover.ActiveInHierarchy());
    // A change of parent that alters the effective active state acts like switching the object off
    // or on: OnDisable and OnEnable run, while Awake is not repeated. Start is absent because no
    // frame ran.
    EXPECT_EQ(journal.lines, (Lines{"M.Awake", "M.OnEnable", "M.OnDisable", "M.OnEnable"}));
}

TEST_F(GameObjectTest, ReparentingIntoThePersistentSceneMovesTheSubtree) {
    GameObject& keeper = Active().CreateObject("Keeper");
    keeper.DontDestroyOnLoad();
    GameObject& item = WithChildren("Item", {"part"});
    item.SetParent(&keeper);
    // Checked on the grandchild of Keeper, since the whole subtree has to change scene and not
    // just the object that was moved.
    EXPECT_TRUE(item.Child(0).GetScene().IsPersistent());
    EXPECT_EQ(Active().RootCount(), 0u);
}

TEST_F(GameObjectTest, DontDestroyOnLoadOnlyMovesRoots) {
    GameObject& root = WithChildren("Root", {"child"});
    engine::Log::ClearRecent();
    root.Child(0).DontDestroyOnLoad();
    // A child stays in its parent's scene; the call leaves a warning and changes nothing.
    EXPECT_FALSE(root.Child(0).GetScene().IsPersistent());
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_EQ(engine::Log::Recent()[0].level, engine::LogLevel::Warning);
}

TEST_F(GameObjectTest, ForEachDescendantIsPreOrderAndToleratesChanges) {
    GameObject& root = WithChildren("root", {"a", "d"});
    root.Child(0).CreateChild("b").CreateChild("c");
    std::string visited;
    root.ForEachDescendant([&](GameObject& o) {
        visited += o.Name();
        if (o.Name() == "a") {
            root.Child(1).SetParent(nullptr); // move "d" away mid-walk
            o.CreateChild("new");             // not visited: it did not exist when the walk began
        }
    });
    // The list is fixed when the walk begins: a, b, c, d. So d is still visited after it has moved
    // away, "new" is left out, and root itself is not part of the walk.
    EXPECT_EQ(visited, "abcd");
    EXPECT_EQ(root.FindChild("d"), nullptr);
    EXPECT_EQ(root.Child(0).FindChild("new")->Name(), "new");
}

TEST_F(GameObjectTest, ComponentLookups) {
    GameObject& root = Active().CreateObject("root");
    GameObject& hidden = root.CreateChild("hidden");
    GameObject& shown = root.CreateChild("shown");
    hidden.AddComponent<Marker>(1);
    hidden.SetActive(false);
    shown.AddComponent<OtherMarker>(2);
    shown.CreateChild("deep").AddComponent<Marker>(3);

    // GetComponent looks at the object itself and does not descend to the markers below.
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id,
              2); // derived types match, inactive skipped
    // Including inactive objects, the search meets "hidden" first, because it is the earlier
    // child.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->id, 1);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), nullptr);

    Marker& second = shown.AddComponent<Marker>(4);
    // By base type both components match, the derived one with id 2 and the new one with id 4; by
    // exact type just the first does.
    EXPECT_EQ(shown.GetComponents<Marker>().size(), 2u);
    EXPECT_EQ(shown.GetComponents<OtherMarker>().size(), 1u);
    EXPECT_EQ(&shown.GetOrAddComponent<OtherMarker>(), shown.GetComponent<OtherMarker>());
    EXPECT_EQ(shown.ComponentCount(), 2u);

    shown.GetComponent<OtherMarker>()->Destroy();
    EXPECT_EQ(shown.GetComponent<Marker>(), &second); // the marked one is skipped at once
    // The existing OtherMarker is marked for destruction, so a new one has to be made, which its
    // default id of 0 confirms.
    OtherMarker& fresh = shown.GetOrAddComponent<OtherMarker>();
    EXPECT_EQ(fresh.id, 0);
    Tick();
    EXPECT_EQ(shown.ComponentCount(), 2u);
    // Until the tick there were three: the marked one, `second` and `fresh`. Removing the first
    // moves `second` to index 0 and keeps the order.
    EXPECT_EQ(&shown.ComponentAt(0), &second);
}

TEST_F(GameObjectTest, FindFirstComponentSearchesPersistentThenActiveAndSkipsTheDead) {
    GameObject& a = Active().CreateObject("a");
    a.AddComponent<Marker>(1);
    GameObject& inactive = Active().CreateObject("inactive");
    inactive.AddComponent<Marker>(2);
    inactive.SetActive(false);
    EXPECT_EQ(engine.FindFirstComponent<Marker>()->id, 1);

    GameObject& kept = Active().CreateObject("kept");
    kept.AddComponent<Marker>(3);
    kept.DontDestroyOnLoad();
    // Marker 3 was added last but is found first, because the persistent scene is searched before
    // the active one.
    EXPECT_EQ(engine.FindFirstComponent<Marker>()->id, 3);

    kept.Destroy();
    a.Destroy();
    // No tick has run, so both objects still exist; being marked is enough to hide them from the
    // search.
    EXPECT_EQ(engine.FindFirstComponent<Marker>(), nullptr);
    EXPECT_EQ(engine.FindFirstComponent<Marker>(true)->id, 2);
}

} // namespace
