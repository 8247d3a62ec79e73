#include "markets/stock/NotifyFifo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using N_ApKernel::N_Kernel::C_NotifyFifo;

// Blocks come back oldest first with the length they were pushed with; a
// text (length 0 or less) keeps its terminator; a pop copies no more than
// the caller's room, and none without a buffer.
TEST(NotifyFifo, BlocksComeBackInOrderWithTheirLengthsAndBoundedCopies) {
    C_NotifyFifo q;
    EXPECT_TRUE(q.bEmpty());
    EXPECT_FALSE(q.bPush(nullptr, 4));
    const uint32_t uKey = 0x01020304;
    ASSERT_TRUE(q.bPush(&uKey, 4));
    ASSERT_TRUE(q.bPush("tick", 0));
    ASSERT_TRUE(q.bPush("abcdef", 6));
    ASSERT_TRUE(q.bPush("xy", 2));
    EXPECT_FALSE(q.bEmpty());

    uint32_t uOut = 0;
    EXPECT_EQ(q.iPop(sizeof uOut, &uOut), 4);
    EXPECT_EQ(uOut, uKey);
    char ab[16];
    std::memset(ab, '?', sizeof ab);
    EXPECT_EQ(q.iPop(sizeof ab, ab), 0);  // a text: its given length
    EXPECT_STREQ(ab, "tick");
    std::memset(ab, '?', sizeof ab);
    EXPECT_EQ(q.iPop(3, ab), 6);
    EXPECT_EQ(std::string(ab, 4), "abc?");
    EXPECT_EQ(q.iPop(0, nullptr), 2);
    EXPECT_TRUE(q.bEmpty());
    EXPECT_EQ(q.iPop(sizeof ab, ab), 0);
}

// A queue that never runs empty keeps its order across the buffer's
// compaction.
TEST(NotifyFifo, AQueueThatNeverRunsEmptyKeepsItsOrder) {
    C_NotifyFifo q;
    int iNext = 0;
    for (int i = 0; i < 200000; ++i) {
        ASSERT_TRUE(q.bPush(&i, sizeof i));
        if (i % 3 != 2) continue;
        int v = -1;
        ASSERT_EQ(q.iPop(sizeof v, &v), int(sizeof v));
        ASSERT_EQ(v, iNext++);
    }
    for (int v = -1; !q.bEmpty(); ++iNext) {
        ASSERT_EQ(q.iPop(sizeof v, &v), int(sizeof v));
        ASSERT_EQ(v, iNext);
    }
    EXPECT_EQ(iNext, 200000);
}
