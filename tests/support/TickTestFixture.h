#pragma once
// A headless screen with a temporary data root and a fake set of the stock
// tick screen's services: a tick list of chosen ticks, an old current
// record, registered entries of the other tick screens, reference indexes
// and a day-history bar; and a counter of the old kinds' rows.
#include "support/GuiTestScreen.h"

#include "decode/CurStatus.h"
#include "foundation/StockInfoKeys.h"
#include "lists/Shuttle.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "screens/tick/StockTickScreen.h"
#include "screens/tick/StockTickServices.h"
#include "support/TempRootFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ticktest {

using NTick::NKernel::T_ONETICK;

class C_FakeTickServices : public I_StockTickServices {
public:
    C_FakeTickServices() { vSetStockTickServices(this); }
    ~C_FakeTickServices() override { vSetStockTickServices(nullptr); }

    bool bHasScreenEntry(const char* p) override { return m_mEntries.count(p) != 0; }
    int32_t iRunScreenEntry(const char* p) override {
        m_vRun.push_back(p);
        return m_mEntries[p];
    }
    bool bIsFuturesKey(const T_CommodityLocator&) override { return m_bFutures; }
    bool bBindTickList(const T_CommodityLocator&) override {
        ++m_iBinds;
        return m_bBind;
    }
    void vStopTickList() override { ++m_iStops; }
    bool bPollTicks() override {
        if (m_fnOnPoll) m_fnOnPoll(++m_iPolls);
        const bool b = m_bChanged;
        m_bChanged = false;
        return b;
    }
    void vClearTickFlags() override {}
    void vMarkTickReload() override { m_bChanged = true; }
    int32_t iTickCount() override { return static_cast<int32_t>(m_vTicks.size()); }
    T_ONETICK tTick(int32_t i) override {
        return i >= 0 && i < iTickCount() ? m_vTicks[static_cast<size_t>(i)] : T_ONETICK{};
    }
    const T_CUR_STATUS* pOldCurRecord(const T_CommodityLocator&) override { return m_bRecord ? &m_tRecord : nullptr; }
    const T_CUR_STATUS* pOldStoredRecord(const T_CommodityLocator&) override { return nullptr; }
    bool bHasOldStyleQuote(const T_CommodityLocator&) override { return m_bOldStyle; }
    int32_t iDecimals(const T_CommodityLocator&) override { return m_iDecimals; }
    std::string sCode(const T_CommodityLocator&) override { return "2330"; }
    std::string sName(const T_CommodityLocator&) override { return m_sName; }
    std::string sSectorIndexCode(const T_CommodityLocator&) override { return m_sSector; }
    bool bLastDayBar(const std::string&, int32_t& c, int32_t& h, int32_t& l) override {
        if (!m_bDayBar) return false;
        c = m_aiDay[0];
        h = m_aiDay[1];
        l = m_aiDay[2];
        return true;
    }
    int32_t iClearingCounter() override { return m_iClearing; }
    int32_t iLastOtherPE(const T_CommodityLocator&, int32_t (&a)[2]) override {
        for (size_t i = 0; i < m_vPE.size() && i < 2; ++i) a[i] = m_vPE[i];
        return static_cast<int32_t>(std::min<size_t>(m_vPE.size(), 2));
    }
    bool bIndexExists(const std::string& s) override { return m_mIndexes.count(s) != 0; }
    bool bIndexStatus(const std::string& s, T_OverlayIndex& t) override {
        auto it = m_mIndexes.find(s);
        if (it == m_mIndexes.end()) return false;
        t = it->second;
        return true;
    }
    bool bIndexSeries(const std::string& s, std::vector<T_OverlayPoint>& v) override {
        v = m_mSeries[s];
        return m_mIndexes.count(s) != 0;
    }
    void vBackFillIndex(const std::string& s, bool bForced) override {
        m_vBackFilled.push_back(s);
        if (bForced) m_vForcedIndexBackFills.push_back(s);
    }
    void vRegisterStock(const T_CommodityLocator&, bool bOn) override { m_vRegistrations.push_back(bOn ? 1 : 0); }
    void vBackFillStock(const T_CommodityLocator&, bool bForced) override {
        ++m_iStockBackFills;
        if (bForced) ++m_iForcedStockBackFills;
    }
    bool bBestFive(const T_CommodityLocator&, T_Best5Book& b) override {
        if (!m_bBook) return false;
        b = m_tBook;
        return true;
    }
    bool bBestLevelVolumes(const T_CommodityLocator&, int32_t& b, int32_t& a) override {
        if (!m_bVolumes) return false;
        b = m_aiVolumes[0];
        a = m_aiVolumes[1];
        return true;
    }

    // The kernel record: the fields the test sets, while m_bStatus.
    class C_Reader : public I_StockStatusReader {
    public:
        explicit C_Reader(C_FakeTickServices& r) : m_r(r) {}
        bool bRead(T_StockStatusFields& t) override {
            if (!m_r.m_bStatus) return false;
            t = m_r.m_tStatus;
            return true;
        }
        C_FakeTickServices& m_r;
    };
    std::unique_ptr<I_StockStatusReader> pBindStatus(const T_CommodityLocator&) override {
        return m_bStatus ? std::make_unique<C_Reader>(*this) : nullptr;
    }
    int32_t iRunPopMenu(const std::string& sText, int iWidth) override {
        m_vMenus.push_back(sText);
        m_vMenuWidths.push_back(iWidth);
        return 0;
    }
    bool bChooseOneStock(T_CommodityLocator& t) override {
        if (!m_bChoose) return false;
        t = m_tChosen;
        return true;
    }
    bool bNameFlagged(const T_CommodityLocator&) override { return m_bNameFlagged; }
    int32_t iShowStockInfoPanel(const T_CommodityLocator&, T_CommodityLocator& t, int32_t& iCategory) override {
        t = m_tChosen;
        iCategory = m_iInfoCategory;
        return m_iInfoResult;
    }
    bool bResolveLinkText(const std::string& s, T_CommodityLocator& t) override {
        auto it = m_mLinkTexts.find(s);
        if (it == m_mLinkTexts.end()) return false;
        t = it->second;
        return true;
    }
    bool bResolveLinkId(int32_t iId, const std::string&) override { return m_setLinkIds.count(iId) != 0; }
    bool bBindLendingTicks(const T_CommodityLocator&) override { return m_bLendingBind; }
    void vUnbindLendingTicks() override { ++m_iLendingUnbinds; }
    bool bPollLendingTicks() override {
        const bool b = m_bChanged;
        m_bChanged = false;
        return b;
    }
    int32_t iLendingTickCount() override { return static_cast<int32_t>(m_vLending.size()); }
    T_LendingTick tLendingTick(int32_t i) override {
        return i >= 0 && i < iLendingTickCount() ? m_vLending[static_cast<size_t>(i)] : T_LendingTick{};
    }
    void vBackFillLending(const T_CommodityLocator&) override { ++m_iLendingBackFills; }
    void vRequestAllLending(const T_CommodityLocator&) override { ++m_iLendingRequests; }

    // A tick at hh:mm:ss.
    static T_ONETICK tAt(int h, int m, int s, int32_t iDeal, int32_t iVolume, int32_t iBid = 0, int32_t iAsk = 0) {
        T_ONETICK t{};
        t.wTime = static_cast<uint16_t>(h * 3600 + m * 60 + s);
        t.lDeal = iDeal;
        t.lVolume = iVolume;
        t.lBid = iBid;
        t.lAsk = iAsk;
        return t;
    }

    std::function<void(int)> m_fnOnPoll;
    int m_iPolls = 0;
    std::map<std::string, int32_t> m_mEntries;
    std::vector<std::string> m_vRun;
    bool m_bFutures = false;
    bool m_bBind = true;
    int m_iBinds = 0, m_iStops = 0;
    bool m_bChanged = true;
    std::vector<T_ONETICK> m_vTicks;
    bool m_bRecord = true;
    T_CUR_STATUS m_tRecord{};
    bool m_bOldStyle = false;
    std::string m_sSector;
    bool m_bDayBar = false;
    int32_t m_aiDay[3] = {};
    int32_t m_iClearing = 0;
    std::map<std::string, T_OverlayIndex> m_mIndexes;
    std::map<std::string, std::vector<T_OverlayPoint>> m_mSeries;
    std::vector<std::string> m_vBackFilled, m_vForcedIndexBackFills;
    std::vector<int32_t> m_vPE;  // the last other-data records' PE values, oldest first
    std::vector<int> m_vRegistrations;
    int m_iStockBackFills = 0, m_iForcedStockBackFills = 0;
    bool m_bBook = false;
    T_Best5Book m_tBook{};
    bool m_bVolumes = false;
    int32_t m_aiVolumes[2] = {};
    int32_t m_iDecimals = 2;
    std::string m_sName = "台積電";
    bool m_bStatus = false;
    T_StockStatusFields m_tStatus;
    std::vector<std::string> m_vMenus;
    std::vector<int> m_vMenuWidths;
    bool m_bChoose = false;
    T_CommodityLocator m_tChosen;
    bool m_bNameFlagged = false;
    int32_t m_iInfoResult = -1;
    int32_t m_iInfoCategory = 0;
    std::map<std::string, T_CommodityLocator> m_mLinkTexts;
    std::set<int32_t> m_setLinkIds;
    bool m_bLendingBind = true;
    std::vector<T_LendingTick> m_vLending;
    int m_iLendingUnbinds = 0, m_iLendingBackFills = 0, m_iLendingRequests = 0;
};

// Every kind has 10 rows.
class C_TenRows : public I_OldKindCounter {
public:
    C_TenRows() { vSetOldKindCounter(this); }
    ~C_TenRows() override { vSetOldKindCounter(nullptr); }
    int32_t iGetOldKindCount(int32_t) override { return 10; }
};

// Trace lines while the tap is set.
class C_TraceLines {
public:
    C_TraceLines() { N_Platform::vSetTraceTap(&C_TraceLines::vTap, this); }
    ~C_TraceLines() { N_Platform::vSetTraceTap(nullptr, nullptr); }
    bool bHas(const std::string& s) {
        std::lock_guard<std::mutex> h(m_mx);
        for (const std::string& l : m_v)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }

private:
    static void vTap(void* p, const N_Platform::T_TraceMessage& m) {
        auto* self = static_cast<C_TraceLines*>(p);
        std::lock_guard<std::mutex> h(self->m_mx);
        self->m_v.push_back(m.sData);
    }
    std::mutex m_mx;
    std::vector<std::string> m_v;
};

inline T_StockInfoKeys tKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    k.vSetCode(wCode);
    k.vSetKind(wKind);
    return k;
}

// A screen of the given size with its data root and fake services; a
// listed stock with reference 500.00 and limits 550.00/450.00.
class C_TickScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override { vOpen("640x480", 16); }
    void vOpen(const char* pszMonitors, int F) {
        vMakeRoot();
        vMakeScreen(pszMonitors, true);
        ASSERT_EQ(std::atoi(pszMonitors), m_pScreen->m_nWidth);
        ASSERT_TRUE(bSetFontSize(F));
        m_pHost->m_clock.m_dwTick = 100000;
        T_CUR_STATUS& r = m_svc.m_tRecord;
        r.lRefPrice = 50000;
        r.lUpLimit = 55000;
        r.lDownLimit = 45000;
        m_tStock.iRow = m_tStock.iCurrentRow = 3;
        m_tStock.tKey = tKey(0, 2330);
    }
    void TearDown() override {
        vDropScreen();
        vRemoveRoot();
    }
    // A screen object set up on the stock (its state file as it lies).
    std::unique_ptr<C_StockTickScreen> pScreen() {
        m_nav.m_CurStock = m_tStock;
        auto p = std::make_unique<C_StockTickScreen>();
        EXPECT_EQ(1, p->vInitPV_Mem(&m_nav));
        return p;
    }
    std::string sStatePath() const { return m_sRoot + "/SYSTEM/RT_TICK.DAT"; }

    C_FakeTickServices m_svc;
    C_TenRows m_rows;
    C_SHUTTLE m_nav;
    T_CommodityLocator m_tStock;
};

}  // namespace ticktest
