#include "tickfile/KernelTickManager.h"
#include "tickfile/TickQueue.h"

#include "platform/Clock.h"

#include "TickFileTestRoot.h"

#include <gtest/gtest.h>

#include <string>

using namespace NTick::NKernel;

namespace {

using T_Key = T_OldStockInfoKeysWithNameID;

T_Key tTickWriterPassKey(uint16_t wCode) {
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
    for (uint16_t i = 1; i <= 60; ++i) m.vAddTickA(tTickWriterPassKey(i), 0, T_ComboTick{1, 0, 0, 1, 1});
    m.rFiles().vFlush();
    int32_t iWritten = 0;
    for (uint16_t i = 1; i <= 60; ++i) {
        m.rFiles().pFiles()->bOpen(tTickWriterPassKey(i), m.rFiles().tFileParams());
        iWritten += m.rFiles().pFiles()->iCount(tTickWriterPassKey(i)) > 0 ? 1 : 0;
    }
    // A group of k ticks counts k + 1 against the bound of 100.
    EXPECT_EQ(iWritten, 51);
    m_clock.m_dwTick += 201;
    m.rFiles().vFlush();
    iWritten = 0;
    for (uint16_t i = 1; i <= 60; ++i) {
        m.rFiles().pFiles()->bOpen(tTickWriterPassKey(i), m.rFiles().tFileParams());
        iWritten += m.rFiles().pFiles()->iCount(tTickWriterPassKey(i)) > 0 ? 1 : 0;
    }
    EXPECT_EQ(iWritten, 60);
}

// Ticks that come faster than one pass a window writes are written at once
// down to a pass's worth (more than 100 waiting calls the next pass); what
// is left then waits for the next window, and a quiet queue keeps the one
// pass a window beside a backlogged one.
TEST_F(TickWriterPass, ABacklogIsWrittenAtOnceDownToAPasssWorth) {
    struct T_Case {
        const char* pszName;
        uint16_t wKeysA;
        uint16_t wTicksPerKey;  // of the first kind's keys
        uint16_t wKeysB;        // single ticks of the second kind
        int32_t iFirstA;        // ticks on disk after the first call
        int32_t iFirstB;
    };
    // A pass takes 51 single-tick keys, 26 keys of three ticks, or one key's
    // whole run.
    const T_Case cases[] = {
        {"below a pass's worth left", 60, 1, 0, 51, 0},
        {"a pass's worth left", 151, 1, 0, 51, 0},
        {"one more than a pass's worth left", 152, 1, 0, 102, 0},
        {"a backlog", 300, 1, 0, 204, 0},
        {"groups of three", 200, 3, 0, 546, 0},
        {"one key's long run", 1, 500, 0, 500, 0},
        {"a quiet second queue", 300, 1, 60, 204, 51},
        {"both queues backlogged", 300, 1, 300, 204, 204},
    };
    constexpr uint16_t kFirstB = 1000;
    int iFolder = 0;
    for (const T_Case& c : cases) {
        C_GenericKernelTickManager m;
        // Each case its own files.
        ASSERT_TRUE(m.bInitial(".\\TICK" + std::to_string(++iFolder), TICKMODE_WRITE));
        for (uint16_t i = 1; i <= c.wKeysA; ++i)
            for (uint32_t n = 0; n < c.wTicksPerKey; ++n) m.vAddTickA(tKey(i), n, T_ComboTick{1, 0, 0, int32_t(n + 1), 1});
        for (uint16_t i = 0; i < c.wKeysB; ++i) m.vAddTickB(tKey(uint16_t(kFirstB + i)), 0, T_ComboTick{1, 0, 0, 1, 1});
        auto iOnDisk = [&](uint16_t wFrom, uint16_t wCount) {
            int32_t iTicks = 0;
            for (uint16_t i = wFrom; i < wFrom + wCount; ++i) {
                m.rFiles().pFiles()->bOpen(tKey(i), m.rFiles().tFileParams());
                iTicks += m.rFiles().pFiles()->iCount(tKey(i));
            }
            return iTicks;
        };
        m.rFiles().vFlush();
        EXPECT_EQ(iOnDisk(1, c.wKeysA), c.iFirstA) << c.pszName;
        EXPECT_EQ(iOnDisk(kFirstB, c.wKeysB), c.iFirstB) << c.pszName;
        // Within the window nothing more, backlog or not.
        m.rFiles().vFlush();
        EXPECT_EQ(iOnDisk(1, c.wKeysA), c.iFirstA) << c.pszName;
        EXPECT_EQ(iOnDisk(kFirstB, c.wKeysB), c.iFirstB) << c.pszName;
        // What was left is a pass's worth at most: the next window or two
        // write it, and nothing is lost.
        for (int iWindow = 0; iWindow < 2; ++iWindow) {
            m_clock.m_dwTick += 201;
            m.rFiles().vFlush();
        }
        EXPECT_EQ(iOnDisk(1, c.wKeysA), int32_t(c.wKeysA) * c.wTicksPerKey) << c.pszName;
        EXPECT_EQ(iOnDisk(kFirstB, c.wKeysB), int32_t(c.wKeysB)) << c.pszName;
    }
}

TEST_F(TickWriterPass, TicksAreWrittenGroupedByKeyInAscendingNumber) {
    // Interleaved and out of order, as two kernels' threads push them.
    const std::pair<uint16_t, uint32_t> pushed[] = {{1, 2}, {2, 1}, {1, 0}, {2, 0}, {1, 1}, {2, 2}};
    C_TickQueue<T_Key, T_ComboTick> q;
    for (auto [wCode, dwNo] : pushed) q.vPush({tTickWriterPassKey(wCode), T_ComboTick{}, dwNo});
    std::vector<std::pair<uint16_t, uint32_t>> popped;
    T_TickQueueRecord<T_Key, T_ComboTick> r;
    while (q.bPop(r)) popped.emplace_back(uint16_t(r.tKey.abyKey[0] | r.tKey.abyKey[1] << 8), uint32_t{r.dwNumber});
    const std::vector<std::pair<uint16_t, uint32_t>> expected = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    EXPECT_EQ(popped, expected);

    // Through the writer: no tick of the pass looks like a step back, so
    // nothing is cut.
    C_GenericKernelTickManager m;
    ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_WRITE));
    for (auto [wCode, dwNo] : pushed) m.vAddTickA(tTickWriterPassKey(wCode), dwNo, T_ComboTick{1, 0, 0, int32_t(dwNo + 1), 1});
    m.rFiles().vFlush();
    for (uint16_t wCode : {1, 2}) {
        m.rFiles().pFiles()->bOpen(tTickWriterPassKey(wCode), m.rFiles().tFileParams());
        EXPECT_EQ(m.rFiles().pFiles()->iCount(tTickWriterPassKey(wCode)), 3) << wCode;
    }
}

// A backlog (a fast market, a file that would not open) grows the queue's
// buffers; once it is written and the ticks come slowly again they are let
// go, and no tick is lost on the way.
TEST_F(TickWriterPass, ABacklogsBuffersAreLetGoOnceItIsWritten) {
    C_TickQueue<T_Key, T_ComboTick> q;
    T_TickQueueRecord<T_Key, T_ComboTick> r;
    constexpr uint32_t kBacklog = 100000;
    for (uint32_t n = 0; n < kBacklog; ++n) q.vPush({tTickWriterPassKey(uint16_t(n % 50 + 1)), T_ComboTick{}, n});
    uint32_t uPopped = 0;
    // The day goes on while the backlog is written.
    for (uint32_t n = kBacklog; n < kBacklog + 10; ++n) {
        ASSERT_TRUE(q.bPop(r));
        ++uPopped;
        q.vPush({tTickWriterPassKey(1), T_ComboTick{}, n});
    }
    while (q.bPop(r)) ++uPopped;
    EXPECT_EQ(uPopped, kBacklog + 10);
    for (uint32_t n = 0; n < 10; ++n) q.vPush({tTickWriterPassKey(2), T_ComboTick{}, n});
    uint32_t uAfter = 0;
    while (q.bPop(r)) EXPECT_EQ(+r.dwNumber, uAfter++);
    EXPECT_EQ(uAfter, 10u);
    EXPECT_LE(q.uHeldRecords(), (C_TickQueue<T_Key, T_ComboTick>::kKeptRecords));

    // The flow stops with the backlog: written, its buffers go too.
    for (uint32_t n = 0; n < kBacklog; ++n) q.vPush({tTickWriterPassKey(3), T_ComboTick{}, n});
    for (uint32_t n = 0; n < kBacklog; ++n) ASSERT_TRUE(q.bPop(r));
    q.vTrim();
    EXPECT_LE(q.uHeldRecords(), (C_TickQueue<T_Key, T_ComboTick>::kKeptRecords));
    q.vPush({tTickWriterPassKey(3), T_ComboTick{}, 7});
    ASSERT_TRUE(q.bPop(r));
    EXPECT_EQ(+r.dwNumber, 7u);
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
        m.pAcquireTicks(tTickWriterPassKey(7));
        m.vReleaseTicks(tTickWriterPassKey(7));
        m_clock.m_llUnix += 1;
        for (uint16_t i = 0; i < c.wEntries; ++i) {
            if (i == 7) continue;
            m.pAcquireTicks(tTickWriterPassKey(i));
            m.vReleaseTicks(tTickWriterPassKey(i));
        }
        m_clock.m_llUnix += 1;
        m.vFlush();
        EXPECT_EQ(m.rStore().uEntryCount(), c.uAfter) << c.wEntries;
        EXPECT_EQ(m.rStore().bHasEntry(tTickWriterPassKey(7)), c.uAfter == c.wEntries) << "the oldest last use goes";
        EXPECT_TRUE(m.rStore().bHasEntry(tTickWriterPassKey(0))) << "one entry at most goes";
    }
}

}  // namespace
