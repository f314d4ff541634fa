#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/RecyclableBuffer.hpp>

#include <gtest/gtest.h>

using namespace metal_globals;

namespace {

std::shared_ptr<RecyclableBufferCache> makePool(std::int64_t length, std::int64_t initialCount)
{
    return RecyclableBufferCache::create(MetalGlobals::shared().device(), length, initialCount);
}

} // namespace

TEST(RecyclableBufferTest, PoolLendsItsInitialBuffersThenAllocates)
{
    const auto pool = makePool(64, 256);
    EXPECT_EQ(pool->freeCount(), 256u);
    EXPECT_EQ(pool->createdCount(), 256);
    std::vector<std::shared_ptr<RecyclableBuffer>> lent;
    for (int i = 0; i < 256; ++i) {
        lent.push_back(pool->nextBuffer());
        ASSERT_EQ(lent.back()->buffer()->length(), 64u);
    }
    EXPECT_EQ(pool->createdCount(), 256);
    lent.push_back(pool->nextBuffer());
    EXPECT_EQ(pool->createdCount(), 257);
    lent.clear();
    EXPECT_EQ(pool->freeCount(), 257u);
}

TEST(RecyclableBufferTest, ReleasedBuffersComeBackLastInFirstOutInNewWrappers)
{
    const auto pool = makePool(32, 0);
    EXPECT_EQ(pool->freeCount(), 0u);
    auto a = pool->nextBuffer();
    auto b = pool->nextBuffer();
    EXPECT_EQ(pool->createdCount(), 2);
    EXPECT_GT(b->id(), a->id());
    const auto aBuffer = a->buffer();
    const auto bBuffer = b->buffer();
    const auto oldIds = std::max(a->id(), b->id());
    a.reset();
    b.reset();
    const auto first = pool->nextBuffer();
    const auto second = pool->nextBuffer();
    EXPECT_EQ(first->buffer(), bBuffer);
    EXPECT_EQ(second->buffer(), aBuffer);
    EXPECT_GT(first->id(), oldIds);
    EXPECT_GT(second->id(), oldIds);
    EXPECT_EQ(pool->createdCount(), 2);
}

TEST(RecyclableBufferTest, BufferReleasedAfterItsPoolIsGoneIsFreed)
{
    auto pool = makePool(16, 1);
    std::weak_ptr<RecyclableBufferCache> weakPool = pool;
    auto lent = pool->nextBuffer();
    const std::int64_t poolId = pool->id();
    pool.reset();
    EXPECT_TRUE(weakPool.expired());
    std::weak_ptr<platform::gpu::Buffer> weakBuffer = lent->buffer();
    lent.reset();
    EXPECT_TRUE(weakPool.expired());
    EXPECT_TRUE(weakBuffer.expired());
    EXPECT_GT(makePool(16, 0)->id(), poolId);
}

TEST(RecyclableBufferTest, WrappingNoBufferGivesNothing)
{
    EXPECT_EQ(RecyclableBuffer::make(nullptr, {}), nullptr);
    EXPECT_THROW(makePool(16, -1), std::invalid_argument);
}
