#pragma once
// The legacy data path's one tick manager: old 43-byte keys, 24-byte old
// ticks, day files under TICK\MMDD\ (Stock2, Index, OCS by kind word), and
// plain functions keyed by commodity code and kind.
#include "tickfile/KernelTickManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NTick::NKernel {
using C_OldTickManager = C_KernelTickManager<T_OldStockInfoKeysWithNameID, T_ONETICK, C_BigFileRule>;
}

// What the manager asks of the legacy tables: the commodity's code text,
// its index over all old kinds (-1 without one) and the market date's month
// and day, which every key carries.
class I_OldTickNames {
public:
    virtual ~I_OldTickNames() = default;
    virtual bool bCodeText(uint16_t wCode, uint16_t wKind, std::string& sCode) = 0;
    virtual int32_t iGlobalIndex(uint16_t wCode, uint16_t wKind) = 0;
    virtual void vMarketDay(uint8_t& byMonth, uint8_t& byDay) = 0;
};
// Null: keys carry no ID text and no date.
void vSetOldTickNames(I_OldTickNames* p);

// The alarm pop-ups' hook for every legacy tick; null calls nothing.
using T_TickHook = void (*)(uint16_t wCode, const NTick::NKernel::T_ONETICK& tTick, uint16_t wKind);
void vSetTickHook(T_TickHook p);
// One byte per commodity by global index; a hook call needs a byte other
// than 0. Empty: every tick is handed to the hook.
void vSetTickSelection(std::vector<uint8_t> v);
void vFreeTickSelection();
// The commodity's selection byte (by global index); false without a table.
// An index outside the table reads as 0.
bool bTickSelectionByte(int32_t iGlobal, uint8_t& byOut);
// Sets the byte to 1 when the table exists and holds the index.
void vSelectTickCommodity(int32_t iGlobal);

NTick::NKernel::C_OldTickManager& rOldTickManager();

// Opens the manager on the directory: mode 1 with the writer flag, else 0.
bool bInitTick(const std::string& sDirectory, bool bWriter);
bool bInitialTick(const std::string& sDirectory, int32_t iMode);
// Always 1.
int iAddTickA(uint16_t wCode, const NTick::NKernel::T_ONETICK& tTick, uint16_t wKind);
int iAddTickB(uint16_t wCode, const NTick::NKernel::T_ONETICK& tTick, uint16_t wKind);
void vClearAllTick();
// The store flush and, in mode 1, the file pass.
void vFlushOldTicks();
uint16_t iTickCount(uint16_t wCode, uint16_t wKind);
uint16_t iGetTicks(uint16_t wCode, std::vector<NTick::NKernel::T_ONETICK>& v, uint16_t wKind);
// 1 when tick iNumber exists (copied), else 0 and the buffer untouched.
uint16_t iGetOneTick(uint16_t wCode, NTick::NKernel::T_ONETICK* pTick, int32_t iNumber, uint16_t wKind);
void vMakeTickKey(NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey, uint16_t wCode, uint16_t wKind);
int iTickTimeToSeconds(uint16_t wStored);
void vDumpTickEntry(uint16_t wCode, uint16_t wKind);
int iDumpTicks(uint16_t wCode, uint16_t wKind);
