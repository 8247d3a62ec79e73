#include "foundation/StringFIFO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

TEST(StringFIFO, BlocksComeOutInOrderWithTheirFullLength) {
    W_StringFIFO q;
    EXPECT_TRUE(q.bPush("abcdef", 6));
    EXPECT_TRUE(q.bPush("xy", 2));
    EXPECT_EQ(q.iCount(), 2);
    char buf[8] = {};
    EXPECT_EQ(q.iPop(3, buf), 6);  // full length, three bytes copied
    EXPECT_EQ(std::string(buf, 4), std::string("abc\0", 4));
    EXPECT_EQ(q.iPop(8, nullptr), 2);  // no buffer: nothing copied
    EXPECT_EQ(q.iCount(), 0);
    EXPECT_EQ(q.iPop(8, buf), 0);
    EXPECT_FALSE(q.bDropFront());
    EXPECT_FALSE(q.bPush(nullptr, 3));
    EXPECT_EQ(q.m_iId, -1);
}

TEST(StringFIFO, ATextOfLengthZeroKeepsItsLengthAndCopiesNoMoreThanAsked) {
    W_StringFIFO q;
    ASSERT_TRUE(q.bPush("hello", 0));
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(q.iPop(2, buf), 0);
    EXPECT_EQ(std::string(buf, 3), "he#");
    // A large size never reads past what the unit holds.
    ASSERT_TRUE(q.bPush("ab", 0));
    std::memset(buf, '#', sizeof buf);
    q.iPop(8, buf);
    EXPECT_EQ(std::string(buf, 4), std::string("ab\0#", 4));
}

TEST(StringFIFO, DropAndClearEmptyTheQueue) {
    W_StringFIFO q;
    for (int i = 0; i < 5; ++i) q.bPush(&i, sizeof i);
    EXPECT_TRUE(q.bDropFront());
    int v = -1;
    q.iPop(sizeof v, &v);
    EXPECT_EQ(v, 1);
    q.vClear();
    EXPECT_EQ(q.iCount(), 0);
    EXPECT_TRUE(q.bEmpty());
    q.bPush("z", 1);
    EXPECT_EQ(q.iCount(), 1);
}

TEST(StringFIFO, ManyProducersAndOneConsumerLoseNothing) {
    W_StringFIFO q;
    constexpr int kThreads = 4, kEach = 5000;
    std::vector<std::thread> v;
    for (int t = 0; t < kThreads; ++t)
        v.emplace_back([&q, t] {
            for (int i = 0; i < kEach; ++i) {
                int x = t * kEach + i;
                q.bPush(&x, sizeof x);
            }
        });
    long long sum = 0;
    int got = 0;
    std::vector<int> last(kThreads, -1);
    bool bOrdered = true;
    while (got < kThreads * kEach) {
        int x;
        if (q.iPop(sizeof x, &x) == sizeof x) {
            sum += x;
            ++got;
            int t = x / kEach;
            bOrdered = bOrdered && x > last[t];
            last[t] = x;
        } else {
            std::this_thread::yield();
        }
    }
    for (auto& t : v) t.join();
    long long n = kThreads * kEach;
    EXPECT_EQ(sum, n * (n - 1) / 2);
    EXPECT_TRUE(bOrdered);  // each producer's blocks keep their order
    EXPECT_EQ(q.iCount(), 0);
}
