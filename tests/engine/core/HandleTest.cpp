/*
 * Checks handles, which refer to an object without owning it and read null once it is gone. An id
 * pairs a slot with a generation, and the table resolves it to a live object or to null. The tests
 * destroy targets, force a slot to be reused, convert handles between related types and count the
 * slots still in use.
 */
#include "engine/core/Handle.h"

#include "engine/core/SceneManager.h"
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using engine::Handle;
using engine::HandleTable;

namespace {

struct Thing : engine::Object {};

struct Interface {
    virtual ~Interface() = default;
    virtual int Answer() const = 0;
};
struct Base : engine::Object {
    int base = 1;
};
// The interface is not the first base, so a wrong conversion would show as a wrong answer.
struct Derived final : Base, Interface {
    int Answer() const override { return 42; }
};

TEST(HandleTest, ReadsNullOnceTheTargetIsGone) {
    auto thing = std::make_unique<Thing>();
    Handle<Thing> handle(thing.get());
    const Handle<Thing> copy = handle;
    EXPECT_EQ(handle.Get(), thing.get());
    EXPECT_TRUE(handle);
    thing.reset();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(copy == nullptr);
    // Both handles came from the same object, so they stay equal after its death.
    EXPECT_TRUE(copy == handle);
    EXPECT_EQ(Handle<Thing>(), nullptr);
    EXPECT_EQ(Handle<Thing>(static_cast<Thing*>(nullptr)), nullptr);
}

TEST(HandleTest, AReusedSlotDoesNotResurrectAStaleHandle) {
    auto first = std::make_unique<Thing>();
    const Handle<Thing> stale(first.get());
    const HandleTable::Id oldId = stale.Id();
    first.reset();
    // Whatever takes the freed slot gets a new generation.
    std::vector<std::unique_ptr<Thing>> newcomers;
    bool slotReused = false;
    // Keeps allocating until a newcomer lands in the freed slot. The newcomers stay alive in the
    // vector, so each of them takes a different slot.
    for (int i = 0; i < 64 && !slotReused; ++i) {
        newcomers.push_back(std::make_unique<Thing>());
        slotReused = newcomers.back()->HandleId().slot == oldId.slot;
    }
    ASSERT_TRUE(slotReused);
    // The slot matches, so the generation is what keeps the old id from reaching the new object.
    EXPECT_NE(newcomers.back()->HandleId().generation, oldId.generation);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_FALSE(Handle<Thing>(newcomers.back().get()) == stale);
    EXPECT_EQ(HandleTable::Resolve(oldId), nullptr);
    EXPECT_EQ(HandleTable::Resolve(HandleTable::Id{}), nullptr);
}

TEST(HandleTest, CrossTypeHandlesPointAtTheRightSubobject) {
    auto derived = std::make_unique<Derived>();
    const Handle<Interface> asInterface(derived.get());
    const Handle<Derived> exact(derived.get());
    const Handle<Base> widened = exact;
    const Handle<Interface> fromHandle = exact;
    EXPECT_EQ(asInterface->Answer(), 42);
    EXPECT_EQ(fromHandle->Answer(), 42);
    EXPECT_EQ(widened->base, 1);
    // The comparison holds across routes: one handle was made from the pointer, the other from
    // another handle.
    EXPECT_TRUE(asInterface == fromHandle); // same object, same id
    derived.reset();
    EXPECT_EQ(asInterface, nullptr);
    // Converts a handle whose target is already dead; the result must read null instead of an
    // adjusted address.
    const Handle<Interface> fromDead = Handle<Derived>(exact);
    EXPECT_EQ(fromDead, nullptr);
    EXPECT_TRUE(fromDead == asInterface);
}

TEST(HandleTest, ObjectsReleaseTheirSlots) {
    // The count is shared by the whole process, so the test compares with the value found here and
    // not with zero.
    const std::size_t before = HandleTable::LiveCount();
    {
        // Declared before the fixture so that it outlives it: the probe still writes its last
        // calls here while the engine shuts down.
        core_test::Journal journal;
        core_test::EngineFixture f;
        f.RegisterScenes({{0, "Main"}});
        f.engine.Scenes().LoadScene(0);
        f.Active().CreateObject("a").CreateChild("b").AddComponent<core_test::Probe>(journal, "P");
        // Three slots: the objects a and b, and the probe.
        EXPECT_EQ(HandleTable::LiveCount(), before + 3);
    }
    EXPECT_EQ(HandleTable::LiveCount(), before);
}

} // namespace
