#include "app/LegacyStatusTables.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/LegacyPackets.h"
#include "decode/MarketStats.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/StockNameLookup.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/BugOut.h"
#include "kernel/UpdateCounters.h"
#include "shell/AppAccessors.h"

#include <atomic>

namespace {

constexpr int kKinds[] = {0, 1, 2, 3, 4, 5, 6, 112};

class C_LegacyStatusTables : public I_StatusTables {
public:
    void vRefresh() {
        for (int i = 0; i < 8; ++i) {
            T_KindTableView v;
            m_ab[i] = bDescribeKindTable(kKinds[i], v);
            m_at[i] = T_OldCurTable{v.iRows, v.iBlockRows, v.vpBlocks, v.iStride};
        }
    }
    const T_OldCurTable* pOldCurTable(int iKind) override {
        for (int i = 0; i < 8; ++i)
            if (kKinds[i] == iKind) return m_ab[i] ? &m_at[i] : nullptr;
        return nullptr;
    }
    bool bTradeSession(uint16_t& wMinutes, uint32_t& dwTime) override {
        const T_TradingClock* c = pTradingClock();
        if (!c) return false;
        wMinutes = c->wMinutes;
        dwTime = static_cast<uint32_t>(c->lDate);
        return true;
    }
    // What the legacy tables do not hold answers as without tables.
    C_CurRecordTable* pRecordTable(bool) override { return nullptr; }
    bool bHasDynamicNameTable() override { return false; }
    bool bFindDynamicName(const uint8_t (&)[10], int32_t&, uint16_t&) override { return false; }
    int iDynamicNameCount() override { return 0; }
    bool bDynamicNameEntry(int, std::string&, uint16_t&) override { return false; }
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
    int iGetRowInfo(const T_CommodityLocator&) override { return -1; }
    void vShowCommodityBox(const T_CommodityLocator&) override {}
    bool bListIndexMembers(const char*, std::vector<T_IndexMember>&) override { return false; }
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
    int iSendPacketToTS(int, const uint8_t*, int) override { return -1; }

private:
    T_OldCurTable m_at[8];
    bool m_ab[8] = {};
};

C_LegacyStatusTables g_tTables;
std::atomic<bool> g_bTraced{false};

// What the update counters take from the legacy handler after each packet:
// its posted commodities and the change marks of their rows, each cleared
// as it is taken.
class C_LegacyCounterSource : public I_LegacyCounterSource {
public:
    bool bTakeChangedCommodity(uint16_t& wKind, uint16_t& wCode) override { return bTakeLegacyChanged(wKind, wCode); }
    bool bTakeTickCommodity(uint16_t& wKind, uint16_t& wCode) override { return bTakeLegacyBackFilled(wKind, wCode); }
    bool bLocate(uint16_t wKind, uint16_t wCode, T_CommodityLocator& t) override {
        if (wKind > 6) return false;
        t.vClear();
        t.vSetKindCode(wKind, wCode);
        return t.iRow >= 0 && pRow(t) != nullptr;
    }
    bool bTakeGeneralMask(const T_CommodityLocator& t, uint16_t& wMask) override {
        C_CUR_STATUS* p = pRow(t);
        if (!p) return false;
        wMask = p->wGetChangeMask();
        p->vSetChangeMask(0);
        return true;
    }
    bool bTakeKindMask(const T_CommodityLocator& t, uint16_t& wMask) override {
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
        T_TradeCounts* p = rMarketStats(0).pTrade;
        if (!p || !p->byChange) return false;
        p->byChange = 0;
        return true;
    }
    bool bTakeFiveSecondMark() override {
        T_Sec5Block* p = pSec5Block();
        if (!p || !p->byChanged) return false;
        p->byChanged = 0;
        return true;
    }
    bool bTakeFixwFlags() override {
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
    if (!g_bTraced.exchange(true))
        iBugOut(0, "[StatusTables] not attached: code-1001 record tables, dynamic name table, row info, "
                   "commodity box, index members, sending to the server");
}

void vRemoveLegacyStatusTables() {
    vSetStatusTables(nullptr);
    g_tTables.vRefresh();
}

I_StatusTables& rLegacyStatusTables() { return g_tTables; }

// Without tables (before the first name table) it finds no rows and takes nothing.
void vAttachLegacyCounterSource() { vSetLegacyCounterSource(&g_tCounterSource); }
