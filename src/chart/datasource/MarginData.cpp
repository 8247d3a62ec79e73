#include "chart/datasource/MarginData.h"

#include "chart/view/DayTekScreen.h"
#include "history/RingFile.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

void C_OI_AUTO_ARRAY::vMerge(T_FLOATOI& o, const T_FLOATOI& r) {
    o.fMarginBuy += r.fMarginBuy;
    o.fMarginSell += r.fMarginSell;
    o.fMarginOther += r.fMarginOther;
    o.fShortSell += r.fShortSell;
    o.fShortBuy += r.fShortBuy;
    o.fShortOther += r.fShortOther;
    o.fMargin = r.fMargin;
    o.fShort = r.fShort;
    // A repeated day (a correction of the record before) brings its own
    // previous balances; otherwise the bar keeps its first day's.
    if (r.sDay == o.sDay) {
        o.fMarginPrev = r.fMarginPrev;
        o.fShortPrev = r.fShortPrev;
    }
    o.sDay = r.sDay;
}

T_FLOATOI C_OI_AUTO_ARRAY::tEmpty(const std::vector<T_FLOATOI>& v) {
    // The last day stays, so that the offset charts see no new day.
    T_FLOATOI e = v.empty() ? T_FLOATOI{} : v.back();
    e.fMarginBuy = e.fMarginSell = e.fMarginOther = 0;
    e.fShortSell = e.fShortBuy = e.fShortOther = 0;
    e.fMarginPrev = e.fMargin;
    e.fShortPrev = e.fShort;
    return e;
}

void C_OI_AUTO_ARRAY::vLoad() {
    if (!m_pDoc || !m_vRecords.empty()) return;
    // Old-format margin files become ring files once (nothing once YLOAN\ holds any).
    C_FILE_OI().bConvertOldFormat();
    char sz[32];
    m_pDoc->m_oCommodity.szGetCodeText(sz, 22);
    C_ISTREAM_OI f(sz);
    ++m_iLoads;
    vAlignRecords(
        m_vRecords, *m_pDoc, bAlignByTime(*m_pDoc),
        [&f](T_FLOATOI& r) {
            T_OIChartRecord t;
            if (!f.bNext(t)) return false;
            static_assert(sizeof(t) == sizeof(r));
            std::memcpy(static_cast<void*>(&r), &t, sizeof r);
            return true;
        },
        &C_OI_AUTO_ARRAY::vMerge, &C_OI_AUTO_ARRAY::tEmpty);
    m_lInfo = f.lHeaderValue();
    f.vClose();
}

C_OI_AUTO_ARRAY* pOiArrayOf(C_TEK_DOC* pDoc) {
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    return p ? dynamic_cast<C_OI_AUTO_ARRAY*>(p->m_pOiArray.get()) : nullptr;
}

void vMakeMarginArrays(C_DAY_TEK_DOC& rDoc) { rDoc.m_pOiArray.reset(new (std::nothrow) C_OI_AUTO_ARRAY(&rDoc)); }
