/*
 * Exercises three object pools that differ in how they mark an object as free and in what they do
 * with its parent. One keeps a marker per object and hides it by active flag or by fading group;
 * the Quillgrove one treats an inactive object as free and leaves activation to the caller; the
 * Rimlink one activates what it hands out and moves a returned object back to its container. The
 * same coin factory feeds them, and the tests run a frame after destroying a pool's objects before
 * they count what is left.
 */
#include "app/ObjectPool.h"

#include "app/quillgrove/ObjectPool.h"
#include "app/rimlink/ObjectPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Larkspur::ObjectPool;
using Behaviour = ObjectPool::PoolBehaviour;
using testing_support::EngineHarness;

namespace {

// A canvas with a board to hand objects out to and a template factory that makes numbered coins
// (an image placed at x = 7) in a workshop object.
class ObjectPoolTest : public ::testing::Test {
protected:
    // The scene is loaded here, so canvas, board and workshop are set before a test body starts.
    ObjectPoolTest() {
        harness.builder = [this](engine::Scene& scene) {
            canvas = &scene.CreateObject("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            board = &canvas->CreateChild("Board");
            board->AddComponent<engine::RectTransform>();
            workshop = &canvas->CreateChild("Workshop");
        };
        harness.LoadScene(0);
    }

    // The counter belongs to the fixture, not to the factory, so names stay unique over several
    // pools. In the two-mode test the first pool makes Coin0 to Coin2 and the second starts at
    // Coin3. The factory refers to the fixture and must not outlive it.
    std::function<engine::GameObject*()> Coins() {
        return [this]() -> engine::GameObject* {
            engine::GameObject& coin = workshop->CreateChild("Coin" + std::to_string(made++));
            coin.AddComponent<engine::RectTransform>().anchoredPosition = {7, 0};
            coin.AddComponent<engine::Image>();
            return &coin;
        };
    }
    static bool Pooled(engine::GameObject& object, Behaviour behaviour) {
        if (behaviour == Behaviour::ActiveFlag) {
            return !object.ActiveSelf();
        }
        // In this mode a pooled object stays active and is hidden by its group alone. The coin
        // factory adds no group, so the one read here must have been put there by the pool.
        const auto* group = object.GetComponent<engine::FadingGroup>();
        return object.ActiveSelf() && group->alpha == 0 && !group->interactable &&
               !group->blocksRaycasts;
    }
    static bool HandedOut(engine::GameObject& object) {
        const auto* group = object.GetComponent<engine::FadingGroup>();
        return object.ActiveSelf() &&
               (group == nullptr ||
                (group->alpha == 1 && group->interactable && group->blocksRaycasts));
    }
    static std::string LastLog() {
        const auto recent = engine::Log::Recent();
        return recent.empty() ? std::string() : recent.back().text;
    }

    EngineHarness harness;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* board = nullptr;
    engine::GameObject* workshop = nullptr;
    int made = 0;
};

} // namespace

TEST_F(ObjectPoolTest, ATemplateObjectIsCopiedWithItsComponents) {
    engine::GameObject& prototype = workshop->CreateChild("Coin");
    prototype.AddComponent<engine::RectTransform>().anchoredPosition = {7, 0};
    prototype.AddComponent<engine::Image>().sprite = "coin";
    // With the prototype switched off, the checks below can tell that the pool activates the copy
    // and leaves the prototype as it was.
    prototype.SetActive(false);
    Larkspur::ObjectPool pool(Larkspur::ObjectPool::CopiesOf(prototype), 2, board);
    engine::GameObject* coin = pool.GetObject();
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin, &prototype);
    EXPECT_EQ(coin->Parent(), board);
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_EQ(coin->GetComponent<engine::Image>()->sprite, "coin");
    EXPECT_EQ(coin->GetComponent<engine::RectTransform>()->anchoredPosition.x, 7);
    EXPECT_FALSE(prototype.ActiveSelf());
}

TEST_F(ObjectPoolTest, HandsOutInCreationOrderAndGrowsWhenAllAreOut) {
    for (Behaviour behaviour : {Behaviour::ActiveFlag, Behaviour::FadingGroup}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        engine::GameObject& container = ObjectPool::CreatePoolContainer(*canvas, "Coins");
        // The container is inactive, so objects parked in it stay out of sight even in the fading
        // mode, where their own flag remains set.
        EXPECT_FALSE(container.ActiveSelf());
        ObjectPool pool(Coins(), 2, &container, behaviour);
        ASSERT_EQ(pool.poolObjects.size(), 2u);
        for (const auto& marker : pool.poolObjects) {
            EXPECT_TRUE(marker->isInPool);
            EXPECT_EQ(marker->pool, &pool);
            EXPECT_EQ(marker->GetGameObject().Parent(), &container);
            EXPECT_TRUE(Pooled(marker->GetGameObject(), behaviour));
        }

        // Starts as the opposite of the expected answer, so the check proves that GetObject wrote
        // it.
        bool instantiated = true;
        engine::GameObject* first = pool.GetObject(instantiated);
        EXPECT_FALSE(instantiated);
        EXPECT_EQ(first, &pool.poolObjects[0]->GetGameObject());
        EXPECT_TRUE(HandedOut(*first));
        EXPECT_EQ(first->Parent(), &container); // the forms without a parent leave it there

        auto* second = pool.GetObject<engine::Image>(*board, instantiated);
        EXPECT_FALSE(instantiated);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetGameObject().Parent(), board);
        EXPECT_EQ(second->Rect().anchoredPosition, (engine::Vector2{7, 0})); // local values kept

        // Both initial objects are out by now, so this call has to make a new one, and the pool
        // grows from 2 to 3.
        engine::GameObject* third = pool.GetObject(*board, instantiated);
        EXPECT_TRUE(instantiated);
        EXPECT_EQ(pool.poolObjects.size(), 3u);
        EXPECT_TRUE(HandedOut(*third));

        ObjectPool::ReturnObjectToPool(second->GetGameObject());
        EXPECT_EQ(second->GetGameObject().Parent(), &container);
        EXPECT_TRUE(Pooled(second->GetGameObject(), behaviour));
        // The first and third objects are still out, so the one just returned is the only one
        // free.
        EXPECT_EQ(pool.GetObject(), &second->GetGameObject()); // first pooled in creation order

        pool.ReturnAllObjectsToPool();
        for (const auto& marker : pool.poolObjects) {
            EXPECT_TRUE(marker->isInPool);
            EXPECT_TRUE(Pooled(marker->GetGameObject(), behaviour));
        }
        pool.DestroyAllObjects();
        EXPECT_TRUE(pool.poolObjects.empty());
        // The pool's list is empty right after the call, but the container's children are counted
        // only once a frame has run.
        harness.Tick();
        EXPECT_EQ(container.ChildCount(), 0u);
    }
}

// The return call is static, so it has to find the owner from the object itself. One object here
// was never pooled, the other outlives the pool that made it; both must be refused alike, without
// reaching for the destroyed pool.
TEST_F(ObjectPoolTest, ObjectsNoLivePoolMadeAreLeftAsTheyAreWithAWarning) {
    engine::GameObject& stranger = board->CreateChild("Stranger");
    engine::GameObject* orphan = nullptr;
    {
        ObjectPool pool(Coins(), 1, workshop);
        // Placed on the board like the stranger, so the same parent check fits both.
        orphan = pool.GetObject(*board);
    } // the pool goes first; its objects stay
    for (engine::GameObject* object : {&stranger, orphan}) {
        SCOPED_TRACE(object->Name());
        engine::Log::ClearRecent();
        ObjectPool::ReturnObjectToPool(*object);
        EXPECT_EQ(LastLog(),
                  "[ObjectPool] The object " + object->Name() + " does not belong to any pool.");
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_EQ(object->Parent(), board);
    }
}

TEST_F(ObjectPoolTest, QuillgrovePoolHandsOutInactiveObjectsForTheCallerToActivate) {
    Larkspur::Quillgrove::ObjectPool pool(Coins(), 2, board);
    ASSERT_EQ(pool.instantiatedObjects.size(), 2u);
    for (const auto& object : pool.instantiatedObjects) {
        EXPECT_EQ(object->Parent(), board);
        EXPECT_FALSE(object->ActiveSelf());
    }
    engine::GameObject* first = pool.GetObject();
    EXPECT_EQ(first, pool.instantiatedObjects[0].Get());
    EXPECT_FALSE(first->ActiveSelf());
    // Being handed out leaves no trace in this pool: until the caller activates the object, the
    // next call returns the same one.
    EXPECT_EQ(pool.GetObject(), first); // still inactive, so still free
    first->SetActive(true);
    // Neither object is inactive any more, so the next call must make a third.
    pool.instantiatedObjects[1]->SetActive(true);

    engine::GameObject* fresh = pool.GetObject();
    EXPECT_EQ(pool.instantiatedObjects.size(), 3u);
    EXPECT_TRUE(fresh->ActiveSelf()); // as the template makes it
    EXPECT_EQ(fresh->Parent(), board);

    // Moved away first, to show that the mass return switches an object off wherever it is but
    // does not touch its parent.
    fresh->SetParent(canvas);
    pool.ReturnAllObjectsToPool();
    for (const auto& object : pool.instantiatedObjects) {
        EXPECT_FALSE(object->ActiveSelf());
    }
    EXPECT_EQ(fresh->Parent(), canvas); // not moved back
}

TEST_F(ObjectPoolTest, RimlinkPoolActivatesAndTakesSingleObjectsBack) {
    engine::GameObject& container = Rimlink::ObjectPool::CreatePoolContainer(*canvas, "Letters");
    Rimlink::ObjectPool pool(Coins(), 1, &container);
    engine::GameObject* first = pool.GetObject();
    EXPECT_TRUE(first->ActiveSelf());
    // The only object is active and thus taken, so a second one is made.
    engine::GameObject* second = pool.GetObject();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->ActiveSelf());

    // Moved out of the container so that the return has a parent to restore.
    second->SetParent(board);
    pool.ReturnObjectToPool(*second);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(second->Parent(), &container);
    // The first object is still out, so the returned one is the only candidate.
    EXPECT_EQ(pool.GetObject(), second);

    engine::GameObject& stranger = board->CreateChild("Stranger");
    engine::Log::ClearRecent();
    // Here the return is asked of one particular pool, so the warning speaks of this pool and not
    // of any.
    pool.ReturnObjectToPool(stranger);
    EXPECT_EQ(LastLog(), "[ObjectPool] The object Stranger does not belong to this pool.");
    EXPECT_TRUE(stranger.ActiveSelf());

    pool.DestroyAllObjects();
    EXPECT_TRUE(pool.instantiatedObjects.empty());
    harness.Tick();
    EXPECT_EQ(container.ChildCount(), 0u);
}
