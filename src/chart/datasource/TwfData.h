#pragma once
// The foreign investors' holdings of a stock from its ring file
// "TWF\<code>.TWF", aligned to the day chart's bars: the foreign lots and
// the all-foreign holding lots, with the file's base lot count (100 %).
#include "chart/datasource/DataArray.h"

#include <cstdint>

#pragma pack(push, 1)
struct T_TWF_DATA {
    int16_t sDay = 0;
    uint32_t uForeign = 0;  // the "外資" lots
    int32_t lUnused = 0;
    uint32_t uAll = 0;      // all-foreign holding lots
    int16_t sUnused = 0;
};
#pragma pack(pop)
static_assert(sizeof(T_TWF_DATA) == 16);

class C_TWF_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_TWF_DATA> {
public:
    using C_DISCARDABLE_ARRAY::C_DISCARDABLE_ARRAY;
    void vLoad() override;
    // The base lot count of the file's header.
    const int32_t* pGetInfo() override { return &m_lInfo; }
    int32_t m_lInfo = 0;
    int m_iLoads = 0;  // file reads (tests)
};

C_TWF_AUTO_ARRAY* pTwfArrayOf(C_TEK_DOC* pDoc);
void vMakeTwfArrays(C_DAY_TEK_DOC& rDoc);
