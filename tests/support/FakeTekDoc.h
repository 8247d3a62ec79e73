#pragma once
// A chart document over bars the test gives, with a spy of the calls the
// chain makes, and commodities that resolve without kernels.
#include "chart/framework/TekDoc.h"
#include "kernel/Commodity.h"
#include "feed/NameID.h"
#include "kernel/CommodityServices.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "support/FakeRecordKernel.h"
#include "support/FakeCommodityServices.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Outside-market symbols of the daily-data registry: valid without any
// kernel, told apart by their names.
class C_TestCommodityServices : public C_FakeCommodityServices {
public:
    C_TestCommodityServices() { m_bSectorsReady = false; }
    bool bFindIntlDailyEntry(const T_NameID& t, std::string& s) override {
        if (t.iID != 480) return false;
        s = t.sName;
        return true;
    }
};

inline C_Commodity oTestCommodity(uint16_t wCode) {
    static C_TestCommodityServices oServices;
    N_ApKernel::vSetCommodityServices(&oServices);
    T_NameID t;
    t.iID = 480;
    t.sName = "SYM" + std::to_string(wCode);
    return C_Commodity(t);
}

// A listed stock of any code without a name table: resolved once through a
// kernel record of its own (the kernel stays for the process), then the
// test's lookup manager is put back, so that its documents take the stock
// road and read no kernel.
struct T_TestKernels : N_ApKernel::C_ApKernel {
    C_FakeRecordKernel oListed{"上市", 0, "TW"};
    C_FakeRecordKernel oWorld{"國際指數", 3, "US"};
    C_FakeRecordKernel oRates{"國際外匯", 3, "US"};
    std::map<std::string, uint16_t> mCodes;
    T_TestKernels() { m_vKernels = {&oListed, &oWorld, &oRates}; }
    static T_TestKernels& r() {
        static T_TestKernels s;
        return s;
    }
    // Resolved while these kernels are the lookup manager; the test's own
    // is put back after.
    template <class Key>
    static C_Commodity oResolve(const Key& k) {
        N_ApKernel::C_ApKernel* pBefore = N_ApKernel::pGetLookupManager();
        N_ApKernel::vSetLookupManager(&r());
        C_Commodity o(k);
        N_ApKernel::vSetLookupManager(pBefore);
        return o;
    }
};

inline C_Commodity oTestStock(const std::string& sCode) {
    T_TestKernels& s = T_TestKernels::r();
    const auto it = s.mCodes.emplace(sCode, static_cast<uint16_t>(9000 + s.mCodes.size())).first;
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, it->second);
    s.oListed.m_mRecords[k] = {sCode, sCode, 0, 0, 0, 0.0, true};
    return T_TestKernels::oResolve(k);
}

// A world index (kind 1584) or an exchange rate (1024) of a symbol, named
// sName, in the same way.
inline C_Commodity oTestWorld(const std::string& sSymbol, int iKind, const std::string& sName = "") {
    T_TestKernels& s = T_TestKernels::r();
    (iKind == 1024 ? s.oRates : s.oWorld).m_mByName[sSymbol] = {sSymbol, sName.empty() ? sSymbol : sName, 0, 0, 0,
                                                                  0.0, true};
    T_NameID t;
    t.iID = iKind;
    t.sName = sSymbol;
    return T_TestKernels::oResolve(t);
}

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
        if (m_bFailNew) return nullptr;
        auto p = std::make_unique<C_FakeTekDoc>(o, m_pfnLabelKey, m_pLog);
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
        return m_pbPoll ? *m_pbPoll : m_bPoll;
    }

    // One adjustment event: bars before iEventBar are scaled by fFactor on
    // bar iEventBar's basis, as an ex-rights day would.
    int iNextEventIndex(int iBar) override {
        if (m_iEventBar < 0) return -1;
        return iBar < m_iEventBar ? m_iEventBar : -1;
    }
    bool bBuildShown(int iReference, int iFirst, int iLast, std::vector<T_GRID_REC>& vOut) override {
        vOut.clear();
        for (int i = iFirst; i <= iLast; ++i) {
            T_GRID_REC r;
            pGetRecord(&r, i);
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
