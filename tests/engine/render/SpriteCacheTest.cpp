#include "engine/render/SpriteCache.h"

#include "engine/render/OffscreenTarget.h"

#include <gtest/gtest.h>

using engine::SpriteCache;

namespace {

TEST(SpriteCacheTest, AStretchSpriteHoldingStillIsRemadeAtItsExactSize) {
    auto target = engine::OffscreenTarget::Create(64, 64);
    ASSERT_TRUE(target);
    SpriteCache cache(target->Renderer());
    const SpriteCache::Tint tint{246, 196, 69, 255};
    // The first sight of a sprite is made at its size.
    EXPECT_EQ(cache.Stretch("circle", 64, 64, tint)->width, 64);
    // Another size is rounded up at first, as a size that moves would be.
    const auto* first = cache.Stretch("circle", 101, 57, tint);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, SpriteCache::QuantizeSize(101));
    EXPECT_NE(first->width, 101);
    const SpriteCache::Texture* texture = first;
    for (int frame = 1; frame < SpriteCache::SteadyFrames; ++frame) {
        cache.EndFrame();
        texture = cache.Stretch("circle", 101, 57, tint);
    }
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 101);
    EXPECT_EQ(texture->height, 57);

    // A size that changes every frame keeps using rounded sizes.
    cache.Stretch("ring", 30, 30, tint);
    for (int frame = 0; frame < 6; ++frame) {
        cache.EndFrame();
        const auto* moving = cache.Stretch("ring", 40 + frame, 40 + frame, tint);
        ASSERT_NE(moving, nullptr);
        EXPECT_EQ(moving->width, SpriteCache::QuantizeSize(40 + frame));
    }

    // A picture drawn once makes exact sizes at once.
    cache.SetExactSizes(true);
    EXPECT_EQ(cache.Stretch("star", 33, 33, tint)->width, 33);
    EXPECT_EQ(cache.Stretch("nonsense", 33, 33, tint), nullptr);
}

} // namespace
