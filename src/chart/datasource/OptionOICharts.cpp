/*
 * Fills one series per chart with option positions, taken from a query function that is installed
 * from outside. The query must be set before a chart is made, because the constructors load the
 * rows and vCompute does nothing afterwards. Loading copies the query, runs it for the chart's
 * trader type, lays the rows on the document's bars and picks value or contracts for series 0.
 * Without a query, or for another commodity, the same path runs with no rows.
 */
#include "chart/datasource/OptionOICharts.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/framework/DayValues.h"
#include "chart/framework/GridRec.h"
#include "chart/framework/TekDoc.h"
#include "foundation/BugOut.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {
// Guards g_fnOptOIQuery, which may be replaced while charts are being built.
std::mutex g_mxOptOIQuery;
F_OptOIQuery g_fnOptOIQuery;

int32_t iBarDay(const T_GRID_REC& r) { return r.lTime / 86400; }
}  // namespace

void vSetOptOIQuery(F_OptOIQuery fn) {
    const std::lock_guard<std::mutex> g(g_mxOptOIQuery);
    g_fnOptOIQuery = std::move(fn);
}

std::vector<T_OptOIRow> vAlignOptionRows(std::vector<T_OptOIRow> vRows, const C_TEK_DOC& oDoc) {
    // The store answers in no promised order: by day, a day's last row kept last.
    std::stable_sort(vRows.begin(), vRows.end(), [](const T_OptOIRow& a, const T_OptOIRow& b) { return a.iDay < b.iDay; });
    T_DAY_CURSOR tCursor;
    tCursor.vRecords.reserve(vRows.size());
    // The value travels as iValue1 and the contracts as iValue2; the loop that converts back below
    // relies on this same order.
    for (const T_OptOIRow& r : vRows) tCursor.vRecords.push_back(T_DAY_VALUES{r.iDay, r.lValue, r.lContracts});
    std::vector<T_DAY_VALUES> vLaid;
    vLayDayValuesOnBars(vLaid, oDoc, tCursor);
    std::vector<T_OptOIRow> vOut;
    vOut.reserve(vLaid.size());
    // Laid value i belongs to bar i, so vLaid must not be longer than the document's records.
    for (size_t i = 0; i < vLaid.size(); ++i)
        vOut.push_back(T_OptOIRow{iBarDay(oDoc.m_vRecords[i]), vLaid[i].iValue1, vLaid[i].iValue2});
    return vOut;
}

C_OptOIBase::C_OptOIBase(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId, const char* pszName)
    : C_SERIES_CAPTION_CHART(pDoc, rSection, nullptr, pszName) {
    m_iChartId = iChartId;
    vSetSeries(pNewSeriesArray(1), 1);
}

void C_OptOIBase::vLoad(const char* pszIdentity, bool bValue) {
    if (!m_pDoc || !m_pSeries) return;
    // Only the TAIEX futures' chart carries the index options' positions.
    const std::string sProduct = m_pDoc->m_oCommodity.sGetCode() == "7000A" ? "臺指選擇權" : "";
    std::vector<T_OptOIRow> v;
    F_OptOIQuery fn;
    {
        // The query is copied under the lock and called after its release, so a slow store does
        // not block vSetOptOIQuery.
        const std::lock_guard<std::mutex> g(g_mxOptOIQuery);
        fn = g_fnOptOIQuery;
    }
    // An empty product skips the query without a message. A failed query is logged and its partial
    // rows are dropped, so the chart is not drawn from half an answer.
    if (!sProduct.empty() && fn && !fn(sProduct, pszIdentity, v)) {
        iBugOut(0, "[Tek] %s: the futures/options institutional store could not be read", m_sName.c_str());
        v.clear();
    }
    m_vRows = vAlignOptionRows(std::move(v), *m_pDoc);
    std::vector<float>& s = m_pSeries[0];
    s.clear();
    for (const T_OptOIRow& r : m_vRows) s.push_back(static_cast<float>(bValue ? r.lValue : r.lContracts));
}

void C_OptOIBase::vDrawLines() { vDrawSeries(0, 14); }

void C_OptOIBase::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    vDrawValueCaption(iRecord, iMode, iWidth, "MARGIN");
}

#define TQ_OPT_OI_CTOR(NAME, ID, TEXT, WHO, VALUE)                                                   \
    NAME::NAME(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_OptOIBase(pDoc, rSection, ID, TEXT) { \
        vLoad(WHO, VALUE);                                                                           \
    }
TQ_OPT_OI_CTOR(C_OptOIFCMoney, 90, "外選額", "外資", true)
TQ_OPT_OI_CTOR(C_OptOIFCNum, 91, "外選口", "外資", false)
TQ_OPT_OI_CTOR(C_OptOIITMoney, 92, "投選額", "投信", true)
TQ_OPT_OI_CTOR(C_OptOIITCNum, 93, "投選口", "投信", false)
TQ_OPT_OI_CTOR(C_OptOIDealerMoney, 94, "自選額", "自營商", true)
TQ_OPT_OI_CTOR(C_OptOIDealerNum, 95, "自選口", "自營商", false)
#undef TQ_OPT_OI_CTOR

void vRegisterOptionOICharts() {
    auto reg = [](int iId, C_TEKCHART* (*pfn)(C_TEK_DOC*, const T_IniSectionRef&)) {
        vRegisterChartClass(iId, [pfn](const T_ChartBuild& b) -> C_TEKCHART* {
            // These charts take no parameters, so the ones handed over by the factory are freed
            // here, or they would leak.
            delete b.pArgs;
            return pfn(b.pDoc, *b.pSection);
        });
    };
    reg(90, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_OptOIFCMoney(d, s); });
    reg(91, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_OptOIFCNum(d, s); });
    reg(92, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_OptOIITMoney(d, s); });
    reg(93, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_OptOIITCNum(d, s); });
    reg(94, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_OptOIDealerMoney(d, s); });
    reg(95, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_OptOIDealerNum(d, s); });
}
