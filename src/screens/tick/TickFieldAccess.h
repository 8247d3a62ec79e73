#pragma once
// Reading one field of a commodity's current status or of one tick by its
// index in the kernel's record layout, and the tick source of the index
// tick screens: a commodity with its handles and the indexes of the fields
// those screens show. Every read answers 0 when the value cannot be read.
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"

#include <cstdint>
#include <memory>

namespace N_ApKernel {
class C_TickRow;
}

// The field's 64-bit or double value; 0 without layout, data, readiness or item.
int64_t iGetCurFieldInt(const N_ApKernel::C_CurStatus& rCur, int iField);
double dGetCurFieldDouble(const N_ApKernel::C_CurStatus& rCur, int iField);
// At the cursor's row; 0 unless the handle is loaded and open and the index
// is below the item count (a negative index fails too).
int64_t iGetTickFieldInt(const N_ApKernel::C_TickRow& rRow, int iField);
double dGetTickFieldDouble(const N_ApKernel::C_TickRow& rRow, int iField);
// A tick's time on the tick chart's time line. The world-index and
// exchange-rate kernels keep the market clock's seconds count, whose point
// on that line is 46800 less (as the futures and option layouts answer
// their times); 46799 or less is no time. Other kernels' times are read as
// they are, and so is the no-value mark 0x7FFFFFFF.
int32_t iChartTickTime(const N_ApKernel::C_TickRow& rRow, int iField);
// Whether the tick handle's kernel keeps seconds counts (world indexes, rates).
bool bTicksAreSecondsCounts(const N_ApKernel::C_Tick& rTick);

struct T_TickSource {
    // The tick fields looked up: the detail screen's (time, bid, ask, price,
    // volume, amount) or the index chart's (trade time, price, totals).
    enum E_Variant { V_DETAIL, V_INDEX };
    enum E_Cur { C_NAME, C_REFERENCE, C_OPEN, C_HIGH, C_LOW, C_PRICE, C_VOLUME, C_DECIMALS, C_AMOUNT, C_COUNT };
    enum E_Tick { T_TIME, T_BID, T_ASK, T_PRICE, T_VOLUME, T_AMOUNT, T_COUNT };

    explicit T_TickSource(E_Variant eVariant = V_DETAIL) : m_eVariant(eVariant) {}
    ~T_TickSource();
    T_TickSource(const T_TickSource&) = delete;
    T_TickSource& operator=(const T_TickSource&) = delete;

    // From an id-and-text identifier, or from an 11-byte key.
    void vBind(const T_NameID& tNameID);
    void vBind(const T_StockInfoKeys& tKey);
    // The tick field names of the variant, in E_Tick order (null: not looked up).
    static const char* pszTickName(E_Variant e, int i);
    static const char* pszCurName(int i);

    E_Variant m_eVariant;
    std::unique_ptr<C_Commodity> m_pCommodity;
    N_ApKernel::C_CurStatus m_oCur;
    int m_aiCur[C_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    N_ApKernel::C_Tick m_oTick;
    int m_aiTick[T_COUNT] = {-1, -1, -1, -1, -1, -1};

private:
    void vLookUp();
};

// Black fill with a light grey frame, both corners included.
void vClearFramedBox(int x1, int y1, int x2, int y2);
