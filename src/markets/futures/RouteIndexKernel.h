#pragma once
// The futures store "期貨與國際金融" (market 0, region "1,TW"): the TAIFEX
// contracts and the international-finance rows of the server's '|'
// packets, read on its own channel "RIKernelPacket". The kernel manager
// builds it into the link's futures slot; it is not listed itself: the view
// "台指" runs its routine. Every operation takes the kernel lock and goes to
// the entity.
#include "markets/futures/FutureEntityKernel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class L_FutOpenCloseTable;

namespace N_ApKernel::N_Kernel {

struct T_FutureNameRow;

class C_RouteIndexKernel : public C_FutureEntityKernel<C_RouteIndexKernelEntity> {
public:
    C_RouteIndexKernel(int32_t iCurStatusMode, int32_t iTickMode);

    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) override;
    // The contract's (or pseudo key's) ticks, "當日TICK" until vSetRange;
    // null without a valid row or in tick mode 3.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;

    void vSaveCurStatus();
    L_FutOpenCloseTable* pGetOpenCloseTable();
    // A copy of the open/close table taken under the kernel lock (code 323
    // changes it on the manager thread); false without a table.
    bool bCopyOpenCloseTable(L_FutOpenCloseTable& rOut);
    int32_t iGetFlagIndex(const T_StockInfoKeys& tKey);
    bool bTestFlag(int32_t iIndex);
    // Today's (bBefore: the previous trading day's) contract of a pseudo
    // key; false for any other key and in cur-status mode 2.
    bool bMapNearFarKey(const T_StockInfoKeys& tKey, bool bBefore, T_StockInfoKeys& tOut);
    void vGetNameTable(std::vector<T_FutureNameRow>& vOut);
    // The product code text of a (kind, code word); false when not listed.
    bool bFindProduct(uint8_t byKind, uint16_t wCode, std::string& sCode);

    // The kernel manager's market clear ("清盤", "手動清盤") and the
    // deletion of unlisted rows ("刪除無效CurStatus"); the screens hear of
    // it on "需要重新Reload的Kernel".
    void vReceiveClearMessage(const char* pszText);
    // Reloads FUT_OCT2.DAT (else FUT_OCT.DAT); false when neither loads.
    bool bCheckOpenCloseTable();
    // The tick counters of a tick key; -1 in tick mode 3.
    int32_t iRegisterTickCounter(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey);

    // The counter index of a tick-stream record; a record without a date
    // counts the contract's current trade date (or, for a pseudo key, its
    // contract's). -1 when there is no such contract or in tick mode 3.
    int32_t iGetTickEntry(const T_ContractKey& tKey);
    int32_t iGetClearCount();
    // Filter 0 (the TAIEX futures), 1 ("Fut_Fil3.dat") or 2
    // ("Fut_Fil1.dat") takes the key: kind byte set, bytes 4-7 clear.
    bool bFilterAccepts(int iFilter, const T_StockInfoKeys& tKey);
    // The near/far mapping's change counter.
    int32_t iGetMappingChangeCount();
    // The three trading-period lists (9-byte entries: i32 open, i32 close,
    // a byte) of the key's session row (month byte 0xF1 for a contract or
    // pseudo key, 0xF0 for a commodity row; kind 150 read as 148) and the
    // row's period count; 0 without the row (a count, whatever its name says).
    int32_t bGetCommodityTables(const T_StockInfoKeys& tKey, std::array<std::vector<uint8_t>, 3>& avLists);
    // The same row's first period opening of list 1 when that list has
    // entries, else 0: it changes with the periods.
    int32_t iGetCommodityValue(const T_StockInfoKeys& tKey);
};

// Registers "期貨與國際金融" (the link's futures slot) and the
// TAIEX-futures view "台指" that runs it.
void vRegisterRouteIndexKernel();

}  // namespace N_ApKernel::N_Kernel
