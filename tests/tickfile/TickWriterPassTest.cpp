#include "tickfile/KernelTickManager.h"

#include "platform/Clock.h"

#include "../foundation/TempDataRoot.h"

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

class TickWriterPass : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_clock.m_dwTick = 1000;
        m_clock.m_llUnix = 1797336000;
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    N_Platform::C_ManualClock m_clock;
};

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

TEST_F(TickWriterPass, EvictionStartsAboveTheLimit) {
    struct T_Case {
        uint16_t wEntries;
        size_t uAfter;
    };
    for (const T_Case& c : {T_Case{3000, 3000}, T_Case{3001, 3000}}) {
        C_GenericKernelTickManager m;
        ASSERT_TRUE(m.bInitial(".\\TICK", TICKMODE_MEMORY));
        m.rStore().m_iCacheLimit = 3000;
        for (uint16_t i = 0; i < c.wEntries; ++i) {
            m.pAcquireTicks(tKey(i));
            m.vReleaseTicks(tKey(i));
        }
        m_clock.m_llUnix += 1;
        m.vFlush();
        EXPECT_EQ(m.rStore().uEntryCount(), c.uAfter) << c.wEntries;
        EXPECT_TRUE(m.rStore().bHasEntry(tKey(c.wEntries - 1))) << "one entry at most goes";
    }
}

}  // namespace
