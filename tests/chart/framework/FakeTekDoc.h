/*
 * Lets chart tests run on hand-made bars and commodities. A test gets a commodity from
 * oTestCommodity, which first installs the lookup services, builds a document on it and fills
 * m_vRecords with bars from tBar. Linked documents take over their parent's log pointer, so the
 * calls of parent and children land in one list in the order they happen, each prefixed with the
 * document's name. The adjustment overrides share one event bar and one factor, so building a
 * range and adjusting a single record agree when given the same reference bar.
 */
#pragma once
// A chart document over bars the test gives, with a spy of the calls the
// chain makes, and commodities that resolve without kernels.
#include "chart/framework/TekDoc.h"
#include "kernel/Commodity.h"
#include "feed/NameID.h"
#include "kernel/CommodityServices.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Outside-market symbols of the daily-data registry: valid without any
// kernel, told apart by their names.
class C_TestCommodityServices : public N_ApKernel::I_CommodityServices {
public:
    bool bSectorKindReady() override { return false; }
    void vGetSectorCategories(int, std::vector<std::pair<std::string, std::string>>&) override {}
    N_APKernel::N_Interface::I_CurStatus* pNewWeightKindCurStatus(const std::string&) override { return nullptr; }
    N_APKernel::N_Interface::I_Tick* pNewWeightKindTick(N_APKernel::N_Interface::I_CurStatus*,
                                                        const std::string&) override {
        return nullptr;
    }
    // Any name under ID 480 is accepted and handed back unchanged, so a test can make up symbols
    // without registering them.
    bool bFindIntlDailyEntry(const T_NameID& t, std::string& s) override {
        if (t.iID != 480) return false;
        s = t.sName;
        return true;
    }
};

inline C_Commodity oTestCommodity(uint16_t wCode) {
    // Static because the address is handed to vSetCommodityServices and has to stay valid after
    // this function returns.
    static C_TestCommodityServices oServices;
    N_ApKernel::vSetCommodityServices(&oServices);
    T_NameID t;
    t.iID = 480;
    t.sName = "SYM" + std::to_string(wCode);
    return C_Commodity(t);
}

// A 0 for open, high or low means "same as the close", so tBar(t, 10) is a flat bar at 10 and a
// real price of 0 cannot be given there. Volume is taken as it is.
inline T_GRID_REC tBar(int32_t lTime, float fClose, float fOpen = 0, float fHigh = 0, float fLow = 0, float fVolume = 0) {
    T_GRID_REC r;
    r.lTime = lTime;
    r.fClose = fClose;
    r.fOpen = fOpen ? fOpen : fClose;
    r.fHigh = fHigh ? fHigh : fClose;
    r.fLow = fLow ? fLow : fClose;
    r.fVolume = fVolume;
    return r;
}

class C_FakeTekDoc : public C_TEK_DOC {
public:
    explicit C_FakeTekDoc(const C_Commodity& o, T_PeriodKey pfn = &iDayKey, std::vector<std::string>* pLog = nullptr)
        : C_TEK_DOC(o, pfn), m_pLog(pLog) {
        m_iKind = 0;
        m_sTitle = "日  線";
    }

    bool bRefreshLastBars() override {
        vLog("refresh");
        return true;
    }
    std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity& o) override {
        vLog("new");
        // The call is logged before the failure, so a refused document still leaves its "new"
        // entry.
        if (m_bFailNew) return nullptr;
        auto p = std::make_unique<C_FakeTekDoc>(o, m_pfnLabelKey, m_pLog);
        // The number counts per parent: linked1, linked2 and so on, which tells the children apart
        // in the shared log.
        p->m_sName = "linked" + std::to_string(++m_iMade);
        p->m_pbPoll = m_pbLinkedPoll;
        return p;
    }
    bool bAlignTo(const std::vector<T_GRID_REC>& vMain, std::vector<T_GRID_REC>&, int iBase) override {
        vLog("align" + std::to_string(vMain.size()) + "/" + std::to_string(iBase));
        return true;
    }
    std::string sGetBarDateText(int) const override { return {}; }
    int iGetDateTextWidth() const override { return 8; }
    bool bPollLive(bool) override {
        vLog("poll");
        // A pointer, when set, wins over m_bPoll. Through m_pbLinkedPoll a test can switch the
        // answer of linked documents it does not own; the bool must outlive them.
        return m_pbPoll ? *m_pbPoll : m_bPoll;
    }

    // One adjustment event: bars before iEventBar are scaled by fFactor on
    // bar iEventBar's basis, as an ex-rights day would.
    int iNextEventIndex(int iBar) override {
        if (m_iEventBar < 0) return -1;
        // Strictly after iBar: with the event on bar 5, bar 4 gives 5 and bar 5 gives -1.
        return iBar < m_iEventBar ? m_iEventBar : -1;
    }
    bool bBuildShown(int iReference, int iFirst, int iLast, std::vector<T_GRID_REC>& vOut) override {
        vOut.clear();
        for (int i = iFirst; i <= iLast; ++i) {
            T_GRID_REC r;
            pGetRecord(&r, i);
            // With the event on bar 5, a factor of 0.5 and reference bar 7, a close of 10 on bar 4
            // becomes 5 while bar 5 keeps its own. With reference bar 4 nothing is scaled. Open,
            // high and low stay as they are.
            if (m_iEventBar >= 0 && i < m_iEventBar && iReference >= m_iEventBar) r.fClose *= m_fFactor;
            vOut.push_back(r);
        }
        return true;
    }
    bool bSetAdjustReference(int iBar) override {
        m_iReference = iBar;
        return true;
    }
    bool bAdjustRecord(int iBar, const T_GRID_REC& tIn, T_GRID_REC& tOut) override {
        tOut = tIn;
        // Depends on an earlier bSetAdjustReference: the initial reference of -1 lies before any
        // event bar, so nothing is scaled until one is set.
        if (m_iEventBar >= 0 && iBar < m_iEventBar && m_iReference >= m_iEventBar) tOut.fClose *= m_fFactor;
        return true;
    }

    void vLog(const std::string& s) {
        if (m_pLog) m_pLog->push_back(m_sName + ":" + s);
    }

    std::vector<std::string>* m_pLog;
    std::string m_sName = "main";
    bool m_bPoll = false;
    bool* m_pbPoll = nullptr;
    bool* m_pbLinkedPoll = nullptr;
    bool m_bFailNew = false;
    int m_iMade = 0;
    int m_iEventBar = -1;
    float m_fFactor = 1;
    int m_iReference = -1;
};
