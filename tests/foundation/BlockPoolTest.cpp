#include "foundation/BlockPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

using N_System::N_Memory::C_BlockPool;

struct T_ClassCase {
    size_t uSize;
    int iBlockSize;  // 0: the heap
};

class BlockPoolClassTest : public ::testing::TestWithParam<T_ClassCase> {};

TEST_P(BlockPoolClassTest, SizeMapsToItsClass) {
    const auto& c = GetParam();
    int cls = C_BlockPool::iClassOf(c.uSize);
    if (c.iBlockSize == 0) {
        EXPECT_EQ(-1, cls);
    } else {
        ASSERT_GE(cls, 0);
        C_BlockPool pool;
        EXPECT_EQ(c.iBlockSize, pool.rClass(cls).iBlockSize());
        void* p = pool.pAlloc(c.uSize);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(1u, pool.rClass(cls).uChunkCount());
        pool.vFree(p, c.uSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockPoolClassTest,
                         ::testing::Values(T_ClassCase{0, 4}, T_ClassCase{1, 4}, T_ClassCase{4, 4},
                                           T_ClassCase{5, 8}, T_ClassCase{20, 20}, T_ClassCase{256, 256},
                                           T_ClassCase{257, 0}, T_ClassCase{4000, 0}));

TEST(BlockPoolTest, BlocksPerChunk) {
    C_BlockPool pool;
    struct { int iSize, iPerChunk; } cases[] = {{4, 255}, {16, 255}, {20, 204}, {32, 128}, {64, 64}, {128, 32}, {256, 16}};
    for (auto c : cases) EXPECT_EQ(c.iPerChunk, pool.rClass(C_BlockPool::iClassOf(c.iSize)).iBlocksPerChunk()) << c.iSize;
}

TEST(BlockPoolTest, TwoChunksThenOneReserveAfterFreeingAll) {
    C_BlockPool pool;
    const auto& cls = pool.rClass(0);
    std::vector<void*> blocks;
    std::set<void*> distinct;
    for (int i = 0; i < 256; ++i) {
        void* p = pool.pAlloc(4);
        ASSERT_NE(nullptr, p);
        std::memset(p, 0xAB, 4);  // the caller owns all four bytes
        blocks.push_back(p);
        distinct.insert(p);
    }
    EXPECT_EQ(256u, distinct.size());
    EXPECT_EQ(2u, cls.uChunkCount());
    for (void* p : blocks) pool.vFree(p, 4);
    EXPECT_EQ(1u, cls.uChunkCount());
    EXPECT_TRUE(cls.bHasReserve());
    // The reserve serves the next request without a new chunk.
    void* p = pool.pAlloc(3);
    EXPECT_EQ(1u, cls.uChunkCount());
    pool.vFree(p, 3);
}

TEST(BlockPoolTest, FreeInAnyOrderReusesBlocks) {
    C_BlockPool pool;
    std::vector<void*> blocks;
    for (int i = 0; i < 600; ++i) blocks.push_back(pool.pAlloc(12));
    // Return every other block, then the rest backwards.
    for (size_t i = 0; i < blocks.size(); i += 2) pool.vFree(blocks[i], 12);
    for (size_t i = blocks.size(); i-- > 1;)
        if (i % 2 == 1) pool.vFree(blocks[i], 12);
    const auto& cls = pool.rClass(C_BlockPool::iClassOf(12));
    EXPECT_EQ(1u, cls.uChunkCount());
    std::set<void*> again;
    for (int i = 0; i < 600; ++i) again.insert(pool.pAlloc(12));
    EXPECT_EQ(600u, again.size());
    EXPECT_EQ(3u, cls.uChunkCount());
}

TEST(BlockPoolTest, WrongSizeFreeIsIgnoredAndNullDoesNothing) {
    C_BlockPool pool;
    void* p = pool.pAlloc(4);
    pool.vFree(p, 64);  // not in the 64-byte class: stays taken
    pool.vFree(nullptr, 4);
    // The block is still taken: 254 more fill the first chunk exactly.
    for (int i = 0; i < 254; ++i) ASSERT_NE(p, pool.pAlloc(4));
    EXPECT_EQ(1u, pool.rClass(0).uChunkCount());
    pool.vFree(p, 4);
    EXPECT_EQ(p, pool.pAlloc(4));
}

// A batch given back is handed out whole by the next batch request (the
// hand-over between a reading and a sending thread), up to the keep of its
// class; what lies beyond the keep goes back to its chunks, so a burst
// does not hold its memory for ever.
TEST(BlockPoolTest, BatchesGivenBackAreHandedOutAgainUpToTheKeep) {
    C_BlockPool pool;
    constexpr size_t kSize = 256;
    const int iClass = C_BlockPool::iClassOf(kSize);
    const auto& cls = pool.rClass(iClass);
    const int iKeep = C_BlockPool::iKeptFree(iClass);
    const int iBatches = iKeep / 64 + 2;
    std::vector<std::vector<void*>> vBatches(static_cast<size_t>(iBatches), std::vector<void*>(64));
    for (auto& v : vBatches) ASSERT_EQ(64, pool.iAllocMany(kSize, v.data(), 64));
    const size_t uChunks = cls.uChunkCount();

    pool.vFreeMany(vBatches[0].data(), 64, kSize);
    EXPECT_EQ(uChunks, cls.uChunkCount());
    std::vector<void*> vAgain(64);
    ASSERT_EQ(64, pool.iAllocMany(kSize, vAgain.data(), 64));
    EXPECT_EQ(std::set<void*>(vAgain.begin(), vAgain.end()), std::set<void*>(vBatches[0].begin(), vBatches[0].end()));
    EXPECT_EQ(uChunks, cls.uChunkCount());

    for (auto& v : vBatches) pool.vFreeMany(v.data(), 64, kSize);
    EXPECT_LT(cls.uChunkCount(), uChunks);
    // The kept ones come first, the rest from the chunks.
    std::vector<void*> vAll(static_cast<size_t>(iBatches) * 64);
    for (int i = 0; i < iBatches; ++i) ASSERT_EQ(64, pool.iAllocMany(kSize, vAll.data() + i * 64, 64));
    EXPECT_EQ(static_cast<size_t>(iBatches) * 64, std::set<void*>(vAll.begin(), vAll.end()).size());
    pool.vFreeMany(vAll.data(), static_cast<int>(vAll.size()), kSize);
}

}  // namespace
