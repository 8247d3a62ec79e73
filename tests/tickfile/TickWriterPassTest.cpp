#include "tickfile/KernelTickManager.h"
#include "tickfile/TickQueue.h"

#include "platform/Clock.h"

#include "TickFileTestRoot.h"

#include <gtest/gtest.h>

using namespace NTick::NKernel;

namespace {

using T_Key = T_OldStockInfoKeysWithNameID;

T_Key tKey(uint16_t wCode) {
    T_Key k{};
    k.abyKey[0] = static_cast<uint8_t>(wCode);
    k.abyKey[1] = static_cast<uint8_t>(wCode >> 8);
    k.byMonth = 12;
    k.byDay = 16;
    return k;
}

using TickWriterPass = C_TickFileTestRoot;

TEST_F(TickWriterPass, APassWritesFiftyOneSingleTickGroups) {
    C_GenericKernelTickManager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    for (uint16_t i = 1; i <= 60; ++i) m.vAddTickA(tKey(i), 0, T_ComboTick{1, 0, 0, 1, 1});
    m.rFiles().vFlush();
    int32_t iWritten = 0;
    for (uint16_t i = 1; i <= 60; ++i) {
        m.rFiles().pFiles()->bOpen(tKey(i), m.rFiles().tFileParams());
        iWritten += m.rFiles().pFiles()->iCount(tKey(i)) > 0 ? 1 : 0;
    }
    // A group of k ticks counts k + 1 against the bound of 100.
    EXPECT_EQ(iWritten, 51);
    m_clock.m_dwTick += 201;
    m.rFiles().vFlush();
    iWritten = 0;
    for (uint16_t i = 1; i <= 60; ++i) {
        m.rFiles().pFiles()->bOpen(tKey(i), m.rFiles().tFileParams());
        iWritten += m.rFiles().pFiles()->iCount(tKey(i)) > 0 ? 1 : 0;
    }
    EXPECT_EQ(iWritten, 60);
}

TEST_F(TickWriterPass, TicksAreWrittenGroupedByKeyInAscendingNumber) {
    // Interleaved and out of order, as two kernels' threads push them.
    const std::pair<uint16_t, uint32_t> pushed[] = {{1, 2}, {2, 1}, {1, 0}, {2, 0}, {1, 1}, {2, 2}};
    C_TickQueue<T_Key, T_ComboTick> q;
    for (auto [wCode, dwNo] : pushed) q.vPush({tKey(wCode), T_ComboTick{}, dwNo});
    std::vector<std::pair<uint16_t, uint32_t>> popped;
    T_TickQueueRecord<T_Key, T_ComboTick> r;
    while (q.bPop(r)) popped.emplace_back(uint16_t(r.tKey.abyKey[0] | r.tKey.abyKey[1] << 8), uint32_t{r.dwNumber});
    const std::vector<std::pair<uint16_t, uint32_t>> expected = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    EXPECT_EQ(popped, expected);

    // Through the writer: no tick of the pass looks like a step back, so
    // nothing is cut.
    C_GenericKernelTickManager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    for (auto [wCode, dwNo] : pushed) m.vAddTickA(tKey(wCode), dwNo, T_ComboTick{1, 0, 0, int32_t(dwNo + 1), 1});
    m.rFiles().vFlush();
    for (uint16_t wCode : {1, 2}) {
        m.rFiles().pFiles()->bOpen(tKey(wCode), m.rFiles().tFileParams());
        EXPECT_EQ(m.rFiles().pFiles()->iCount(tKey(wCode)), 3) << wCode;
    }
}

// A backlog (a fast market, a file that would not open) grows the queue's
// buffers; once it is written and the ticks come slowly again they are let
// go, and no tick is lost on the way.
TEST_F(TickWriterPass, ABacklogsBuffersAreLetGoOnceItIsWritten) {
    C_TickQueue<T_Key, T_ComboTick> q;
    T_TickQueueRecord<T_Key, T_ComboTick> r;
    constexpr uint32_t kBacklog = 100000;
    for (uint32_t n = 0; n < kBacklog; ++n) q.vPush({tKey(uint16_t(n % 50 + 1)), T_ComboTick{}, n});
    uint32_t uPopped = 0;
    // The day goes on while the backlog is written.
    for (uint32_t n = kBacklog; n < kBacklog + 10; ++n) {
        ASSERT_TRUE(q.bPop(r));
        ++uPopped;
        q.vPush({tKey(1), T_ComboTick{}, n});
    }
    while (q.bPop(r)) ++uPopped;
    EXPECT_EQ(uPopped, kBacklog + 10);
    for (uint32_t n = 0; n < 10; ++n) q.vPush({tKey(2), T_ComboTick{}, n});
    uint32_t uAfter = 0;
    while (q.bPop(r)) EXPECT_EQ(r.dwNumber, uAfter++);
    EXPECT_EQ(uAfter, 10u);
    EXPECT_LE(q.uHeldRecords(), (C_TickQueue<T_Key, T_ComboTick>::kKeptRecords));

    // The flow stops with the backlog: written, its buffers go too.
    for (uint32_t n = 0; n < kBacklog; ++n) q.vPush({tKey(3), T_ComboTick{}, n});
    for (uint32_t n = 0; n < kBacklog; ++n) ASSERT_TRUE(q.bPop(r));
    q.vTrim();
    EXPECT_LE(q.uHeldRecords(), (C_TickQueue<T_Key, T_ComboTick>::kKeptRecords));
    q.vPush({tKey(3), T_ComboTick{}, 7});
    ASSERT_TRUE(q.bPop(r));
    EXPECT_EQ(r.dwNumber, 7u);
}

TEST_F(TickWriterPass, EvictionStartsAboveTheLimit) {
    struct T_Case {
        uint16_t wEntries;
        size_t uAfter;
    };
    for (const T_Case& c : {T_Case{3000, 3000}, T_Case{3001, 3000}}) {
        C_GenericKernelTickManager m;
        ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_MEMORY));
        m.rStore().m_iCacheLimit = 3000;
        // Entry 7 was used last a second before every other one.
        m.pAcquireTicks(tKey(7));
        m.vReleaseTicks(tKey(7));
        m_clock.m_llUnix += 1;
        for (uint16_t i = 0; i < c.wEntries; ++i) {
            if (i == 7) continue;
            m.pAcquireTicks(tKey(i));
            m.vReleaseTicks(tKey(i));
        }
        m_clock.m_llUnix += 1;
        m.vFlush();
        EXPECT_EQ(m.rStore().uEntryCount(), c.uAfter) << c.wEntries;
        EXPECT_EQ(m.rStore().bHasEntry(tKey(7)), c.uAfter == c.wEntries) << "the oldest last use goes";
        EXPECT_TRUE(m.rStore().bHasEntry(tKey(0))) << "one entry at most goes";
    }
}

}  // namespace
