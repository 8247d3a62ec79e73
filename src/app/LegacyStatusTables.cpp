#include "app/LegacyStatusTables.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/LegacyPackets.h"
#include "decode/MarketStats.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/MessageBoxes.h"
#include "feed/LtsSessionHolder.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/UpdateCounters.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/index/IDXKernel.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockKernelAEntity.h"
#include "shell/AppAccessors.h"

#include <strings.h>

#include <cstring>
#include <mutex>

namespace {

constexpr int kKinds[] = {0, 1, 2, 3, 4, 5, 6, 112};
using N_ApKernel::N_Kernel::T_FutureNameRow;

// A kernel of the program's manager (a test's list when it set one) by name.
template <class T>
T* pProgramKernel(const char* pszName) {
    N_ApKernel::C_ApKernel* m = N_ApKernel::pGetLookupManager();
    return m ? dynamic_cast<T*>(m->pFindKernel(pszName)) : nullptr;
}

// The dynamic name table: the stock name table's entries (a 10-byte key of
// kind, code word and code text), then the futures products the futures
// store names when the table carries none of them (its built-in ones).
class C_DynamicNames {
public:
    bool bLoaded() {
        const C_StockNameTable* t = pGetStockNameTable();
        return t && t->bLoaded();
    }
    bool bFind(const uint8_t (&abKey)[10], int32_t& iType, uint16_t& wCode) {
        char szCode[8] = {};
        std::memcpy(szCode, abKey + 3, 7);
        const C_StockNameTable* t = pGetStockNameTable();
        if (!t || !t->bLoaded() || !szCode[0]) return false;
        if (const T_StockNameRecord* r = t->pFindByCode(szCode)) {
            iType = r->byKind;
            wCode = r->wCode;
            return true;
        }
        std::vector<T_FutureNameRow> v;
        vExtraRows(*t, v);
        for (const T_FutureNameRow& n : v)
            if (::strncasecmp(n.szCode, szCode, 7) == 0 && ::strnlen(n.szCode, sizeof n.szCode) <= 7) {
                iType = n.byKind;
                wCode = n.wCode;
                return true;
            }
        return false;
    }
    // Takes the futures store's rows afresh for the entries that follow.
    int iCount() {
        const C_StockNameTable* t = pGetStockNameTable();
        if (!t || !t->bLoaded()) return 0;
        std::vector<T_FutureNameRow> v;
        vExtraRows(*t, v);
        std::lock_guard<std::mutex> h(m_lock);
        m_vExtra = std::move(v);
        return t->iStockCount() + static_cast<int>(m_vExtra.size());
    }
    bool bEntry(int i, std::string& sCode, uint16_t& wCode, int32_t& iType) {
        const C_StockNameTable* t = pGetStockNameTable();
        if (!t || !t->bLoaded() || i < 0) return false;
        if (i < t->iStockCount()) {
            const T_StockNameRecord* r = t->pGetRecord(i);
            if (!r) return false;
            sCode.assign(r->szCode, ::strnlen(r->szCode, sizeof r->szCode));
            wCode = r->wCode;
            iType = r->byKind;
            return true;
        }
        std::lock_guard<std::mutex> h(m_lock);
        const size_t u = static_cast<size_t>(i - t->iStockCount());
        if (u >= m_vExtra.size()) return false;
        const T_FutureNameRow& n = m_vExtra[u];
        sCode.assign(n.szCode, ::strnlen(n.szCode, sizeof n.szCode));
        wCode = n.wCode;
        iType = n.byKind;
        return true;
    }

private:
    // The futures store's rows the table does not hold (by kind and code word).
    static void vExtraRows(const C_StockNameTable& t, std::vector<T_FutureNameRow>& v) {
        v.clear();
        auto* p = pProgramKernel<N_ApKernel::N_Kernel::C_RouteIndexKernel>("期貨與國際金融");
        if (!p) return;
        std::vector<T_FutureNameRow> vAll;
        p->vGetNameTable(vAll);
        for (const T_FutureNameRow& n : vAll)
            if (t.iFindRowByKindCode(n.byKind, n.wCode) < 0) v.push_back(n);
    }
    std::mutex m_lock;
    std::vector<T_FutureNameRow> m_vExtra;
};

class C_LegacyStatusTables : public I_StatusTables {
public:
    // Under the rows' lock: the accessors read the descriptions under it.
    void vRefresh() {
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        for (int i = 0; i < 8; ++i) {
            T_KindTableView v;
            m_ab[i] = bDescribeKindTable(kKinds[i], v);
            m_at[i] = T_OldCurTable{v.iRows, v.iBlockRows, v.vpBlocks, v.iStride, v.iRowBytes};
        }
    }
    std::recursive_mutex* pRowsLock() override { return &rLegacyRowsLock(); }
    const T_OldCurTable* pOldCurTable(int iKind) override {
        for (int i = 0; i < 8; ++i)
            if (kKinds[i] == iKind) return m_ab[i] ? &m_at[i] : nullptr;
        return nullptr;
    }
    bool bTradeSession(uint16_t& wMinutes, uint32_t& dwTime) override {
        T_TradingClock c{};
        if (!bGetTradingClock(c)) return false;
        wMinutes = c.wMinutes;
        dwTime = static_cast<uint32_t>(c.lDate);
        return true;
    }
    // The index kernel's records for code 1001, the listed kernel's for any
    // other code: the dynamic records each keeps by key text.
    C_DyCommodityTable* pRecordTable(bool bIndex1001) override {
        if (bIndex1001) {
            auto* p = pProgramKernel<N_ApKernel::N_Kernel::C_IDXKernel>("新大盤類股");
            return p && p->pGetEntity() ? &p->pGetEntity()->rDy() : nullptr;
        }
        auto* p = pProgramKernel<N_ApKernel::N_Kernel::C_KernelStockA>("上市");
        return p && p->pGetEntity() ? &p->pGetEntity()->rDy() : nullptr;
    }
    bool bHasDynamicNameTable() override { return m_tNames.bLoaded(); }
    bool bFindDynamicName(const uint8_t (&abKey)[10], int32_t& iType, uint16_t& wCode) override {
        return m_tNames.bFind(abKey, iType, wCode);
    }
    int iDynamicNameCount() override { return m_tNames.iCount(); }
    bool bDynamicNameEntry(int i, std::string& sCode, uint16_t& wCode, int32_t& iType) override {
        return m_tNames.bEntry(i, sCode, wCode, iType);
    }
    int iOldNameCount(int iKind) override { return iGetOldKindCount(iKind); }
    bool bOldNameEntry(int iKind, int iRow, std::string& sCode, uint16_t& wCode) override {
        const char* p = pGetStockCodeByKindRow(iKind, iRow);
        if (!p || !bKindRowCode(iKind, iRow, wCode)) return false;
        size_t n = 0;
        while (n < 7 && p[n]) ++n;
        sCode.assign(p, n);
        return true;
    }
    int iFindStockRow(int iKind, uint16_t wCode) override { return iFindKindRow(wCode, iKind); }
    // The row the sorted name table gives the locator's key today.
    int iGetRowInfo(const T_CommodityLocator& t) override { return t.iGetRowInfo(); }
    void vShowCommodityBox(const T_CommodityLocator& t) override { ::vShowCommodityBox(t); }
    // The index kernel's members, as keys: the listing keeps no handle of
    // the index, so no price, volume or reference field is selected on one.
    // A key whose first byte reads as the mark of a dynamic value (a code
    // word with low byte 0xFF or 0xFE) goes as such a value referring to
    // the key, so that no reader passes it over.
    bool bListIndexMembers(const char* pszCode, std::vector<T_IndexMember>& v) override {
        v.clear();
        auto* p = pProgramKernel<N_ApKernel::N_Kernel::C_IDXKernel>("新大盤類股");
        std::vector<T_StockInfoKeys> vKeys;
        if (!pszCode || !p || !p->bListIndexMembers(pszCode, vKeys)) return false;
        for (const T_StockInfoKeys& k : vKeys) {
            T_IndexMember m;
            if (k.abyKey[0] == 0xFF || k.abyKey[0] == 0xFE) {
                m.abValue[0] = 0xFF;
                m.iType = 1;
                std::memcpy(m.abReferred.data(), k.abyKey, m.abReferred.size());
            } else {
                std::memcpy(m.abValue.data(), k.abyKey, m.abValue.size());
            }
            v.push_back(m);
        }
        return true;
    }
    // The trade-state tables are made with the kind's number of commodities;
    // the kind tables of kinds 5 and 6 hold their current records.
    int iRecordCount(int iTable, int iKind) override {
        if (iTable == kStoredRecords) return iGetOldKindCount(iKind);
        for (int i = 0; i < 8; ++i)
            if (kKinds[i] == iKind && m_ab[i]) return m_at[i].iRowCount;
        return 0;
    }
    const T_CUR_STATUS* pRecordAt(int iTable, int iKind, int iIndex) override {
        if (iTable == kStoredRecords) return pGetTradeRow(iKind, iIndex);
        return iKind == 5 || iKind == 6 ? pGetKindRow(iKind, iIndex) : nullptr;
    }
    int iRecordExtAt(int iTable, int iKind, int iIndex, const uint8_t*& pExt) override {
        const C_CUR_STATUS* r = iTable == kStoredRecords ? pGetTradeRow(iKind, iIndex)
                                : iKind == 5 || iKind == 6 ? pGetKindRow(iKind, iIndex)
                                                           : nullptr;
        pExt = r ? r->pExt() : nullptr;
        return pExt ? r->iExtBytes() : 0;
    }
    // Only through the live session, past its login; never kept for a later one.
    int iSendPacketToTS(int iLength, const uint8_t* pBytes, int iMarket) override {
        return iMarket < 0 || iMarket > 0xFFFF ? 0 : iSendToLiveSession(pBytes, iLength, static_cast<uint16_t>(iMarket));
    }

private:
    T_OldCurTable m_at[8];
    bool m_ab[8] = {};
    C_DynamicNames m_tNames;
};

C_LegacyStatusTables g_tTables;

// What the update counters take from the legacy handler after each packet:
// its posted commodities and the change marks of their rows and of the
// market statistics, each cleared as it is taken under the rows' lock.
class C_LegacyCounterSource : public I_LegacyCounterSource {
public:
    bool bTakeChangedCommodity(uint16_t& wKind, uint16_t& wCode) override { return bTakeLegacyChanged(wKind, wCode); }
    bool bTakeTickCommodity(uint16_t& wKind, uint16_t& wCode) override { return bTakeLegacyBackFilled(wKind, wCode); }
    bool bLocate(uint16_t wKind, uint16_t wCode, T_CommodityLocator& t) override {
        if (wKind > 6) return false;
        t.vClear();
        t.vSetKindCode(wKind, wCode);
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        return t.iRow >= 0 && pRow(t) != nullptr;
    }
    bool bTakeGeneralMask(const T_CommodityLocator& t, uint16_t& wMask) override {
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        C_CUR_STATUS* p = pRow(t);
        if (!p) return false;
        wMask = p->wGetChangeMask();
        p->vSetChangeMask(0);
        return true;
    }
    bool bTakeKindMask(const T_CommodityLocator& t, uint16_t& wMask) override {
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        C_CUR_STATUS* p = pRow(t);
        if (!p || p->iExtMaskOffset() < 0) return false;
        wMask = p->wGetExtMask();
        p->vSetExtMask(0);
        return true;
    }
    bool bTakeBestFiveChange(const T_CommodityLocator& t) override {
        L_MemoryCurrent_Best5& r = L_MemoryCurrent_Best5::rInstance();
        T_Best5Record tRecord{};
        return r.bBuilt() && r.bTake(t.iGetKind(), t.tKey.wCode(), tRecord, true) &&
               (tRecord.tBook.byFlags & kBest5Changed) != 0;
    }
    bool bTakeTradeStatusFlag() override {
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        T_TradeCounts* p = rMarketStats(0).pTrade;
        if (!p || !p->byChange) return false;
        p->byChange = 0;
        return true;
    }
    bool bTakeFiveSecondMark() override {
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        T_Sec5Block* p = pSec5Block();
        if (!p || !p->byChanged) return false;
        p->byChanged = 0;
        return true;
    }
    bool bTakeFixwFlags() override {
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        T_FixedTrade* p = rMarketStats(0).pFixed;
        if (!p || (!p->byChange && !p->wSmallChange && !p->wLargeChange)) return false;
        p->byChange = 0;
        p->wSmallChange = 0;
        p->wLargeChange = 0;
        return true;
    }

private:
    static C_CUR_STATUS* pRow(const T_CommodityLocator& t) { return pGetKindRow(t.iGetKind(), t.iRow); }
};
C_LegacyCounterSource g_tCounterSource;

}  // namespace

void vInstallLegacyStatusTables() {
    g_tTables.vRefresh();
    vSetStatusTables(&g_tTables);
}

void vRemoveLegacyStatusTables() {
    vSetStatusTables(nullptr);
    g_tTables.vRefresh();
}

I_StatusTables& rLegacyStatusTables() { return g_tTables; }

// Without tables (before the first name table) it finds no rows and takes nothing.
void vAttachLegacyCounterSource() { vSetLegacyCounterSource(&g_tCounterSource); }
