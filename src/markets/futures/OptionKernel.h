#pragma once
// The options kernel "選擇權" (market 0, region "1,TW"): the index options
// of the futures exchange from the server's '*' and '|' packets on its own
// channel "OptionKernelPacket" and the dynamic records of "Channel#942".
// The kernel manager builds it into the link's options slot and runs it on
// the first-part routine thread. Every operation takes the kernel lock and
// goes to the entity.
#include "markets/futures/FutureEntityKernel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class L_FutOpenCloseTable;
class L_FutureCurStatus;

namespace N_ApKernel::N_Kernel {

class C_OptionKernel : public C_FutureEntityKernel<C_OptionKernelEntity> {
public:
    C_OptionKernel(int32_t iCurStatusMode, int32_t iTickMode);

    // No lock: the key alone tells.
    bool bHasCommodity(const T_StockInfoKeys& tKey) override;
    // Null without the key's record.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) override;
    // "當日TICK" of the key until vSetRange.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;
    // The listing (every option series) is under the kernel lock: the
    // routine thread adds series to the lists it walks.

    void vSave();
    bool bReloadCurStatusTable();
    // The series of one route, product index and month (no wildcards).
    bool bGetKeys(std::vector<T_StockInfoKeys>& vKeys, uint8_t byRoute, uint16_t wIndex, uint8_t byMonth);
    void vClear(const char* pszText);
    // The product row of key bytes 0-3 (product index 1 read as 2).
    const uint8_t* pGetFutureCurStatus(const T_StockInfoKeys& tKey);
    int32_t iRegisterTickCounter(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey);
    bool bReloadOpenCloseTable();
    uint16_t wGetClearCount();
    void vGetTradeDate(uint8_t& byMonth, uint8_t& byDay);
    // The counter slot of a tick-list key; a key without a date counts the
    // option's current trade date. 0 in tick mode 3.
    int32_t iGetTickEntry(const T_ContractKey& tKey);
    // The session row's lists of the option's product (month 0xF2) and its
    // session number; 0 without the row.
    int32_t iGetSessionLists(const T_StockInfoKeys& tKey, std::array<std::vector<uint8_t>, 3>& avLists);
    // The session row's update stamp: its first list's first opening when
    // the row's count bits are set, else 0.
    int32_t iGetSessionStamp(const T_StockInfoKeys& tKey);
    L_FutOpenCloseTable* pGetOpenCloseTable();
};

// Registers "選擇權" in the link's options slot.
void vRegisterOptionKernel();

}  // namespace N_ApKernel::N_Kernel
