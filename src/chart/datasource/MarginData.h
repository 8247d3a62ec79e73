#pragma once
// The margin-trading statistics of a stock (or of the market totals "1000"
// and "4000") from its ring file "YLOAN\<code>.TOI", aligned to the day
// chart's bars: margin purchases and sales, short sales and covering,
// both balances with the day before's, and the margin-short offsets.
#include "chart/datasource/DataArray.h"

#include <cstdint>

#pragma pack(push, 1)
struct T_FLOATOI {
    int16_t sDay = 0;
    float fUnused = 0;         // F1
    float fMarginBuy = 0;      // F2 融資買進
    float fMarginSell = 0;     // F3
    float fMarginOther = 0;    // F4
    float fMargin = 0;         // F5 融資餘額
    float fMarginPrev = 0;     // F6
    float fShortSell = 0;      // F7 融券賣出
    float fShortBuy = 0;       // F8
    float fShortOther = 0;     // F9
    float fShort = 0;          // F10 融券餘額
    float fShortPrev = 0;      // F11
    float fOffset = 0;         // F12 資沖量
    float fOffsetRatio = 0;    // F13 資沖率 (a fraction)
};
#pragma pack(pop)
static_assert(sizeof(T_FLOATOI) == 54);

class C_OI_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_FLOATOI> {
public:
    using C_DISCARDABLE_ARRAY::C_DISCARDABLE_ARRAY;
    void vLoad() override;
    // The ring file's quota (the header's value at offset 6).
    const int32_t* pGetInfo() override { return &m_lInfo; }
    // The family's merge of a later record of the same bar, and the record
    // of a bar without one (after the records in vSoFar).
    static void vMerge(T_FLOATOI& rOut, const T_FLOATOI& tLater);
    static T_FLOATOI tEmpty(const std::vector<T_FLOATOI>& vSoFar);
    int32_t m_lInfo = 0;
    int m_iLoads = 0;  // file reads (tests)
};

C_OI_AUTO_ARRAY* pOiArrayOf(C_TEK_DOC* pDoc);
void vMakeMarginArrays(C_DAY_TEK_DOC& rDoc);
