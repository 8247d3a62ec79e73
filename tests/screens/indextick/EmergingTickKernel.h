/*
 * Tests derive from C_EmergingTest, whose SetUp clears the layout-reload flag and installs the
 * manual clock and the lookup manager before it creates the two records and the commodity. A test
 * then writes current values through rRecord, appends ticks through m_pTicks, and lets a panel or
 * the screen read them back by way of m_pCommodity or a key. Time on m_clock moves when a test
 * adds to m_dwTick. TearDown withdraws both globals again.
 */
#pragma once
// The emerging-stock kernel of the 422 and 423 tests: the fake kernel with
// the current-status fields the panels read and the trade-tick layout
// (時間, 委買價, 委賣價, 成交價, 成交量), two stocks 7402 and 7556 of kind 112
// (reference 25.00, 2 decimals), a manual clock and a data root in a
// temporary folder.
#include "support/DialogTestHost.h"
#include "support/FakeTickKernel.h"

#include "kernel/Commodity.h"
#include "screens/indextick/EmergingTickPanels.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace emergingtest {

// Builds the expected form of fraction digits: every byte is lowered by 0x20, so "45" (0x34 0x35)
// becomes 0x14 0x15. Callers pass the digits without a decimal point.
inline std::string sCompact(const char* psz) {
    std::string s(psz);
    for (char& c : s) c = static_cast<char>(c - 0x20);
    return s;
}

enum { F_TIME, F_BID, F_ASK, F_PRICE, F_VOLUME, F_COUNT };
inline const char* const kaszTick[F_COUNT] = {"時間", "委買價", "委賣價", "成交價", "成交量"};

struct T_Ticks : tickfake::T_Ticks {
    void vAdd(int t, int b, int a, int p, int v) {
        tickfake::T_Row r;
        r.a[F_TIME] = t, r.a[F_BID] = b, r.a[F_ASK] = a, r.a[F_PRICE] = p, r.a[F_VOLUME] = v;
        vPush(r);
    }
};

inline std::vector<std::string> vCurNames() {
    std::vector<std::string> v;
    for (int i = 0; i < N_OCS_Tick::T_CommodityFieldIndex::C_COUNT; ++i)
        v.emplace_back(N_OCS_Tick::T_CommodityFieldIndex::pszCurName(i));
    v.emplace_back("代碼");
    return v;
}

class C_EmergingKernel : public tickfake::C_Kernel<tickfake::T_Record, T_Ticks> {
public:
    C_EmergingKernel()
        : tickfake::C_Kernel<tickfake::T_Record, T_Ticks>("興櫃", vCurNames(), true, kaszTick, F_COUNT) {}
};

class C_EmergingTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        g_tCycle.byLayoutReload = 0;
        N_Platform::vSetClock(&m_clock);
        m_clock.m_dwTick = 100000;
        m_tManager.vAdd(&m_tKernel);
        N_ApKernel::vSetLookupManager(&m_tManager);
        vSetCommodityKey(m_tKey, 112, 7402);
        vSetCommodityKey(m_tKey2, 112, 7556);
        for (const T_StockInfoKeys& k : {m_tKey, m_tKey2}) {
            tickfake::T_Record& r = m_tKernel.m_mRecords[k];
            r.sName = "錦明";
            r.mValues["參考價"] = 2500;
            r.mValues["小數位數"] = 2;
            m_tKernel.m_mSeries[k];
        }
        m_pTicks = &m_tKernel.m_mSeries[m_tKey];
        // Built last, because a commodity takes its name from the record while it is being built;
        // a later change of sName needs a new commodity.
        m_pCommodity = std::make_unique<C_Commodity>(m_tKey);
    }
    void TearDown() override {
        // The commodity goes while the manager is still registered, and both globals are cleared
        // before the members they point to are destroyed.
        m_pCommodity.reset();
        N_ApKernel::vSetLookupManager(nullptr);
        N_Platform::vSetClock(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    tickfake::T_Record& rRecord() { return m_tKernel.m_mRecords[m_tKey]; }
    N_Platform::C_ManualClock m_clock;
    C_EmergingKernel m_tKernel;
    tickfake::C_Manager m_tManager;
    T_StockInfoKeys m_tKey, m_tKey2;
    T_Ticks* m_pTicks = nullptr;
    std::unique_ptr<C_Commodity> m_pCommodity;
};

}  // namespace emergingtest
