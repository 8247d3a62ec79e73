#pragma once
// One commodity's tick series of one tick kind, as readers outside its
// kernel see it. The range name chooses the day or days the object covers:
// "當日TICK", "前日TICK", "雙日TICK" (previous and current day) or "同日TICK"
// (one trading day across two calendar days).
#include "foundation/SharePtr.h"

#include <string>

class C_DataSet;
class C_DataSetTable;

namespace N_ApKernel {

extern const char* const kszRangeToday;     // "當日TICK"
extern const char* const kszRangePrevious;  // "前日TICK"
extern const char* const kszRangeTwoDays;   // "雙日TICK"
extern const char* const kszRangeSameDay;   // "同日TICK"

struct T_TickData {
    // Kernels start every object on the current day.
    explicit T_TickData(std::string sTickKind = "", std::string sRange = kszRangeToday)
        : m_sTickKind(std::move(sTickKind)), m_sRange(std::move(sRange)) {}
    virtual ~T_TickData() = default;

    virtual T_TickData* pClone() const = 0;
    virtual void vLock() = 0;
    virtual void vUnlock() = 0;
    virtual int iGetCount() = 0;
    virtual bool bHasChanged() = 0;
    // False marks a gap that a back-fill should close.
    virtual bool bHasTickAt(int iTickNo) = 0;
    // Kernels that keep their days apart override it and call this one.
    virtual void vSetRange(const char* pszRange) {
        if (pszRange) m_sRange = pszRange;
    }
    // pszRange is "first,last"; the kernel writes its request bytes into the
    // columns "補Tick封包結構" and "結構長度".
    virtual void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) {
        (void)pszRange;
        (void)tTable;
    }
    virtual const void* pGetTicks() { return nullptr; }
    // The part of this series with that index; empty past the last part.
    virtual N_System::N_Memory::C_SharePtr<T_TickData> oGetRange(int iIndex) const;
    // Ticks asked for in one back-fill request; 0 or less: all at once.
    virtual int iGetBackFillBatch() { return 0; }
    // Writes the table "C_Tick" ("strKey", "TickName", "Command") for a request.
    virtual void vDescribe(C_DataSet& tDataSet) { (void)tDataSet; }

    const std::string& sGetTickKind() const { return m_sTickKind; }
    const std::string& sGetRange() const { return m_sRange; }

protected:
    std::string m_sTickKind;
    std::string m_sRange;
};

}  // namespace N_ApKernel
