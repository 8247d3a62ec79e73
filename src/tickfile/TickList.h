#pragma once
// Every screen owns one tick list: today's ticks of the commodity it shows,
// copied from the stock tick manager's cache through a watch and refreshed
// by polling; switching to another commodity asks for a back-fill. One
// lock guards every list.
#include "foundation/StockInfoKeys.h"
#include "tickfile/TickFileFormat.h"
#include "tickfile/TickWatch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace NTick::NKernel {

// What the tick lists need of the rest of the program; the default is the
// program's own (name tables, update counters, tick back-fill, session).
class I_TickListServices {
public:
    virtual ~I_TickListServices() = default;
    virtual int32_t iKindCount(int32_t iKind);
    // The commodity's 30-byte update-counter row; false when the counters
    // do not exist or its row lies outside their table.
    virtual bool bCountersExist();
    virtual bool bCounterRow(const T_CommodityLocator& tCommodity, std::array<uint8_t, 30>& aRow);
    virtual void vReqTickBackFillByKey(const T_StockInfoKeys& tKey, bool bForced);
    virtual bool bLanClient();
    virtual void vSendNamedCommand(const char* pszName);
    // Today's trading month and day.
    virtual void vToday(uint8_t& byMonth, uint8_t& byDay);
};

// The program's stock tick manager and services; null: none / defaults.
void vSetStockTickSource(I_TickWatchSource* pSource);
I_TickWatchSource* pStockTickSource();
void vSetTickListServices(I_TickListServices* pServices);

// Today's tick key of an old kind and code word.
T_OldStockInfoKeysWithNameID vMakeStockTickKey(uint16_t wCode, uint16_t wKind, uint8_t byMonth, uint8_t byDay);

class C_TickList {
public:
    C_TickList();
    ~C_TickList();
    C_TickList(const C_TickList&) = delete;
    C_TickList& operator=(const C_TickList&) = delete;

    void vReset();
    bool bSetCommodity(const T_CommodityLocator& tCommodity);
    bool bPoll();
    void vStop();
    int32_t iLastCount();
    T_ONETICK pGetTick(int32_t i);
    // The screen marks a full reload (its first draw) and clears the change
    // flags once its update step has drawn them.
    void vMarkReload();
    void vClearChangeFlags();

    int32_t iCount() const { return static_cast<int32_t>(m_vTicks.size()); }
    int32_t iPosition() const { return m_iPosition; }
    bool bTicksChanged() const { return m_iTicksChanged != 0; }
    bool bNewTick() const { return m_iNewTick != 0; }
    bool bCountersChanged() const { return m_iCountersChanged != 0; }
    const T_CommodityLocator& rCommodity() const { return m_tCommodity; }
    const T_CommodityLocator& rRelated() const { return m_tRelated; }

private:
    bool bShowsCommodity() const;
    void vCopyTicks();

    std::vector<T_ONETICK> m_vTicks;
    T_CommodityLocator m_tCommodity;
    T_ONETICK m_tScratch{};
    std::array<uint8_t, 30> m_aCounters{};
    int32_t m_iPosition = -1;
    int32_t m_iTicksChanged = 0;
    int32_t m_iNewTick = 0;
    int32_t m_iCountersChanged = 0;
    T_CommodityLocator m_tRelated;
    std::unique_ptr<C_TickWatch> m_opNewTick;
};

// One list per screen plus one; the list of screen n is element n.
bool bCreateTickLists(int32_t iScreenCount);
void vFreeTickLists();
C_TickList* pTickListOf(int32_t iScreen);
void vDumpTickManagers();

}  // namespace NTick::NKernel
