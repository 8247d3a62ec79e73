/*
 * Reads the holdings ring file of the document's commodity, aligns its records to the bars and
 * keeps the base count from the header. The day document owns the array, and the charts reach it
 * through pTwfArrayOf.
 */
#include "chart/datasource/TwfData.h"

#include "chart/view/DayTekScreen.h"
#include "history/RingFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

void C_TWF_AUTO_ARRAY::vLoad() {
    // Filled records are never read again, but a load that ended empty is tried anew on the next
    // call.
    if (!m_pDoc || !m_vRecords.empty()) return;
    char sz[32];
    m_pDoc->m_oCommodity.szGetCodeText(sz, 22);
    C_ISTREAM_TWF f(sz);
    ++m_iLoads;
    std::vector<T_TWF_DATA> v(static_cast<size_t>(std::max(f.m_iCount, 0)));
    // The reader may return fewer records than the header counts, or a negative result, which
    // becomes an empty list.
    const int n = v.empty() ? 0
                            : f.iReadRing(0, static_cast<int>(v.size()), v.data(),
                                          static_cast<int>(v.size() * sizeof(T_TWF_DATA)));
    v.resize(static_cast<size_t>(std::max(n, 0)));
    size_t k = 0;
    // The last record of a bar wins; a bar without data repeats the one before.
    vAlignRecords(
        m_vRecords, *m_pDoc, bAlignByTime(*m_pDoc),
        [&](T_TWF_DATA& r) {
            if (k >= v.size()) return false;
            r = v[k++];
            return true;
        },
        [](T_TWF_DATA& o, const T_TWF_DATA& r) { o = r; },
        [](const std::vector<T_TWF_DATA>& vSoFar) { return vSoFar.empty() ? T_TWF_DATA{} : vSoFar.back(); });
    m_lInfo = f.m_lCapital;
    f.vClose();
}

C_TWF_AUTO_ARRAY* pTwfArrayOf(C_TEK_DOC* pDoc) {
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    return p ? dynamic_cast<C_TWF_AUTO_ARRAY*>(p->m_pTwfArray.get()) : nullptr;
}

// A failed allocation leaves the pointer null, and pTwfArrayOf then returns null as it does for
// other document types.
void vMakeTwfArrays(C_DAY_TEK_DOC& rDoc) { rDoc.m_pTwfArray.reset(new (std::nothrow) C_TWF_AUTO_ARRAY(&rDoc)); }
