#pragma once
// The commodity service's tick slots and current records: the calling
// screen's tick list following a commodity, its ticks, and the commodity's
// old current record and price.
#include "foundation/StockInfoKeys.h"
#include "tickfile/TickFileFormat.h"

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>

class C_Commodity;

namespace N_FormulaData {

// Thrown by an operation asked about a commodity it does not serve.
class EXP_CommodityService : public std::runtime_error {
public:
    EXP_CommodityService() : std::runtime_error("EXP_CommodityService") {}
};

// One tick list as the service works on it (the program's: C_TickList).
class I_ServiceTickList {
public:
    virtual ~I_ServiceTickList() = default;
    virtual bool bSetCommodity(const T_CommodityLocator& t) = 0;
    virtual void vStop() = 0;
    virtual int32_t iLastCount() = 0;
    virtual NTick::NKernel::T_ONETICK tGetTick(int32_t i) = 0;
    // The key of the commodity the list follows.
    virtual T_StockInfoKeys tFollowed() = 0;
};

// The tick list of the calling thread: a screen thread's is its screen's;
// a thread that runs no screen gets one of its own, made on first use, and
// never touches screen 0's. Null when the process keeps no tick lists.
class C_ThreadTickLists {
public:
    struct T_Hooks {
        std::function<bool()> fnRunsScreen;                    // the calling thread runs a screen
        std::function<int()> fnScreenIndex;                    // the calling screen
        std::function<I_ServiceTickList*(int)> fnScreenList;   // a screen's list, null when none
        std::function<I_ServiceTickList*()> fnThreadList;      // the calling thread's own list
    };
    explicit C_ThreadTickLists(T_Hooks t) : m_t(std::move(t)) {}
    I_ServiceTickList* pCallingList() const {
        if (m_t.fnRunsScreen && m_t.fnRunsScreen()) return m_t.fnScreenList ? m_t.fnScreenList(m_t.fnScreenIndex()) : nullptr;
        return m_t.fnThreadList ? m_t.fnThreadList() : nullptr;
    }

private:
    T_Hooks m_t;
};
// The program's: the screens' tick lists, one list of its own per other thread.
C_ThreadTickLists& rProgramTickLists();
// The list follows the commodity: its 11-byte key is the commodity's.
bool bTickListOnCommodity(I_ServiceTickList* pList, const C_Commodity& rCommodity);

// The old current records and update counters the service reads.
class I_ServiceRecords {
public:
    virtual ~I_ServiceRecords() = default;
    virtual int32_t iKindCount(int32_t iKind) = 0;
    // The row of the kind's old current-record table; null when none.
    virtual const uint8_t* pCurRecordRow(int32_t iKind, int32_t iRow) = 0;
    // The commodity's stored 30-byte counter row, and whether the byte a
    // mask selects differs from a copy; false when the row is not found.
    virtual bool bCounterRow(const T_CommodityLocator& t, std::array<uint8_t, 30>& aRow) = 0;
    virtual bool bCounterChanged(const T_CommodityLocator& t, const std::array<uint8_t, 30>& aCopy, int iMask) = 0;
};
I_ServiceRecords& rProgramServiceRecords();

// The old current record of a locator from its second 32-bit field on: null
// when the locator's row is negative or not below its kind's count; and its
// first field / 100 (0 without a record).
const uint8_t* pCurRecordOf(const T_CommodityLocator& t, I_ServiceRecords& r);
double dCurPriceOf(const T_CommodityLocator& t, I_ServiceRecords& r);

// The commodity's 30-byte counter copy refreshed: at the first of the masks
// 0x100, 0x80, 0x40, 8 and 4 that shows a difference the stored row is
// copied over it and the answer is true.
bool bGetCommodityInfoRecord(const C_Commodity& rCommodity, std::array<uint8_t, 30>& aRecord,
                             I_ServiceRecords* pRecords = nullptr);
bool bGetCommodityInfoRecord(const T_CommodityLocator& tLocator, std::array<uint8_t, 30>& aRecord,
                             I_ServiceRecords& rRecords);

}  // namespace N_FormulaData
