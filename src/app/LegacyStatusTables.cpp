#include "app/LegacyStatusTables.h"

#include "decode/CurTables.h"
#include "decode/MarketStats.h"
#include "decode/StockNameLookup.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/BugOut.h"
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
    int iSendPacketToTS(int, const uint8_t*, int) override { return -1; }

private:
    T_OldCurTable m_at[8];
    bool m_ab[8] = {};
};

C_LegacyStatusTables g_tTables;
std::atomic<bool> g_bTraced{false};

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
