#pragma once
// A private data root with hand-made history files, a fake owner kernel with
// one live quote and a tick list, and the settings, trade date and trace
// tap the derived-data manager reads.
#include "decode/TradeDate.h"
#include "history/WMPeriod.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "markets/index/HisDataManger.h"
#include "platform/Clock.h"
#include "shell/SystemConfig.h"

#include "support/HisTestUtil.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hisdata_test {

// Days from 1970-01-01 of a calendar date.
inline int32_t iDay(int y, int m, int d) { return KIV::iDayOfDate(y, m, d); }

// The program's seconds count of a day at 00:00.
inline int32_t iTradeDateOf(int32_t iDayNumber) { return iDayNumber * 86400 + 18000; }

struct T_Day {
    int32_t iDay;
    uint32_t uClose, uOpen, uHigh, uLow;
};

struct T_Period {
    int16_t sEndDay;  // the day after the period's last day
    uint32_t uClose, uOpen, uHigh, uLow;
};

struct T_Minute {
    int32_t iMinute;  // minutes since 1970-01-01
    uint32_t uClose, uHigh, uLow;
};

struct T_FakeQuote : N_ApKernel::T_Data {
    struct T_Values {
        int32_t iOpen = 0, iHigh = 0, iLow = 0, iLast = 0, iReference = 0;
    };
    explicit T_FakeQuote(const T_Values* p) : m_p(p) {}
    T_Data* pClone() const override { return new T_FakeQuote(m_p); }
    const char* szGetCode() override { return "2330"; }
    int32_t lGetHigh() override { return m_p->iHigh; }
    int32_t lGetLow() override { return m_p->iLow; }
    int32_t lGetOpen() override { return m_p->iOpen; }
    int32_t lGetLast() override { return m_p->iLast; }
    int32_t lGetReference() override { return m_p->iReference; }
    const T_Values* m_p;
};

// Ten days from iFirst with closes 100, 200, ... 1000.
inline std::vector<T_Day> vTenDays(int32_t iFirst) {
    std::vector<T_Day> v;
    for (int i = 0; i < 10; ++i) {
        const uint32_t c = static_cast<uint32_t>(100 * (i + 1));
        v.push_back({iFirst + i, c, c - 10, c + 20, c - 20});
    }
    return v;
}

// Waits for a condition another thread is to make true; the limit only ends
// a failing test.
template <class F>
bool bWaitUntil(F f) {
    for (int i = 0; i < 20000; ++i) {
        if (f()) return true;
        N_Platform::vSleep(1);
    }
    return false;
}

// Ticks as {time, trade price}.
using T_TickList = std::vector<std::pair<int32_t, int32_t>>;

struct T_FakeTicks : N_ApKernel::T_TickData {
    explicit T_FakeTicks(const T_TickList* p) : m_p(p) {}
    T_TickData* pClone() const override { return new T_FakeTicks(m_p); }
    void vLock() override { m_bLocked = true; }
    void vUnlock() override { m_bLocked = false; }
    int iGetCount() override { return m_bLocked ? static_cast<int>(m_p->size()) : 0; }
    bool bHasChanged() override { return false; }
    bool bHasTickAt(int) override { return true; }
    const T_TickList* m_p;
    bool m_bLocked = false;
};

struct T_FakeTickItem : N_ApKernel::T_TickStructItem {
    T_FakeTickItem(const char* psz, int iField) : T_TickStructItem(psz, "Int32"), m_iField(iField) {}
    int32_t iGetInt32(N_ApKernel::T_TickData* p, int i) override {
        const auto& v = *static_cast<T_FakeTicks*>(p)->m_p;
        if (i < 0 || i >= static_cast<int>(v.size())) return 0;
        return m_iField == 0 ? v[static_cast<size_t>(i)].first : m_iField == 3 ? v[static_cast<size_t>(i)].second : 0;
    }
    int m_iField;
};

struct C_FakeTickLayout : N_ApKernel::C_TickStructInfo {
    C_FakeTickLayout() {
        const char* a[5] = {"時間", "買價", "賣價", "成交價", "單量"};
        for (int i = 0; i < 5; ++i) iAddItem(std::make_unique<T_FakeTickItem>(a[i], i));
    }
};

class C_FakeOwner : public N_ApKernel::C_Kernel {
public:
    explicit C_FakeOwner(const char* pszName) : C_Kernel(pszName, 0, "TW") {
        m_pTickInfo = std::make_shared<C_FakeTickLayout>();
    }
    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys&) override { return m_bHasQuote; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys&) override {
        if (m_fnOnQuote) m_fnOnQuote();
        return m_bHasQuote ? new T_FakeQuote(&m_tQuote) : nullptr;
    }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override {
        return new T_FakeTicks(&m_vTicks);
    }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}

    bool m_bHasQuote = true;
    // Runs inside every quote lookup, as the kernel's own lock would be held.
    std::function<void()> m_fnOnQuote;
    T_FakeQuote::T_Values m_tQuote;
    T_TickList m_vTicks;
};

class C_HisDataTest : public his_test::C_HisDirTest {
protected:
    void SetUp() override {
        C_HisDirTest::SetUp();
        m_tSavedConfig = g_tConfig;
        m_lSavedTradeDate = g_lTradeDate.load();
        g_tConfig = T_SystemConfig();
        m_oManager.vSetOwnerKernel(&m_oOwner);
        m_oManager.vSetBackFill([this](const T_StockInfoKeys&, bool bForced) { m_vBackFills.push_back(bForced); });
    }
    void TearDown() override {
        g_tConfig = m_tSavedConfig;
        g_lTradeDate = m_lSavedTradeDate;
        C_HisDirTest::TearDown();
    }

    // Index ids ("M_010300") keep their files in the kind's Index folder.
    static std::string sFolder(const std::string& sKind, const std::string& sCode) {
        if (sCode.compare(0, 2, "M_") == 0) return "HIS/" + sKind + "/Index/" + sCode;
        return "HIS/" + sKind + "/" + sCode.substr(0, 1) + "/" + sCode.substr(1, 1) + "/" + sCode;
    }
    void vWriteDays(const std::string& sCode, const std::vector<T_Day>& v) {
        his_test::C_Bytes b;
        b.u32(8).u32(46).u32(static_cast<uint32_t>(v.size()));
        for (const T_Day& d : v)
            b.i16(static_cast<int16_t>(d.iDay)).u32(d.uClose).u32(d.uOpen).u32(d.uHigh).u32(d.uLow).zeros(28);
        vWrite(sFolder("DAY", sCode), b.str());
    }
    void vWritePeriods(const std::string& sCode, bool bWeek, const std::vector<T_Period>& v) {
        his_test::C_Bytes b;
        b.u32(8).u32(26).u32(static_cast<uint32_t>(v.size()));
        for (const T_Period& p : v)
            b.i16(static_cast<int16_t>(p.sEndDay - 7)).i16(static_cast<int16_t>(p.sEndDay - 7)).i16(p.sEndDay)
                .u32(p.uClose).u32(p.uOpen).u32(p.uHigh).u32(p.uLow).u32(0);
        vWrite(sFolder(bWeek ? "WEEK" : "MONTH", sCode), b.str());
    }
    void vWriteMinutes(const std::string& sCode, const std::vector<T_Minute>& v) {
        his_test::C_Bytes b;
        b.u32(8).u32(32).u32(static_cast<uint32_t>(v.size()));
        for (const T_Minute& m : v) b.i32(m.iMinute).u32(m.uClose).u32(0).u32(m.uHigh).u32(m.uLow).zeros(12);
        vWrite(sFolder("MIN5", sCode), b.str());
    }
    void vRun(const std::vector<std::string>& vCodes) {
        m_oManager.vSetStockCodes(vCodes);
        m_oManager.vRunOnce();
    }

    C_FakeOwner m_oOwner{"上市"};
    N_ApKernel::C_HisDataManger m_oManager;
    std::vector<bool> m_vBackFills;
    T_SystemConfig m_tSavedConfig;
    int32_t m_lSavedTradeDate = 0;
};

}  // namespace hisdata_test
