// The day view's chart factory: the broker-branch charts and the main
// broker in front of the manager's factory, whose registrations serve the
// other data-source charts.
#include "chart/view/BrokerCharts.h"
#include "chart/view/DayTekScreen.h"

#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "foundation/BugOut.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <memory>
#include <mutex>
#include <set>

namespace {
C_IniRef& rNoFile() {
    static C_IniRef s(nullptr);
    return s;
}

// Each id without a maker is traced once.
void vTraceAbsentBrokerChart(int iChartId) {
    static std::mutex s_lock;
    static std::set<int> s_traced;
    std::lock_guard<std::mutex> l(s_lock);
    // insert().second is true only the first time an id goes in, and the lock covers the set,
    // which outlives each call.
    if (s_traced.insert(iChartId).second)
        iBugOut(0, "[Tek] broker chart id %d has no registered chart class", iChartId);
}
}  // namespace

// The override serves every box alike; otherwise the name ends in the one-based box number, so
// iBox 3 gives "~圖4". Without override or document it is empty.
std::string C_DAY_TEK_VIEW::sBoxSection(int iBox) const {
    std::string s = !m_sSectionOverride.empty() ? m_sSectionOverride
                    : m_pDoc                    ? m_pDoc->sGetIniSection() + "~圖" + std::to_string(iBox + 1)
                                                : std::string();
    // The cut to 79 bytes falls on a Big5 character boundary, so no half character ends the name.
    s.resize(N_Platform::uBig5CutPos(s, 79));
    return s;
}

int C_DAY_TEK_VIEW::iGetDefaultChartId(int iBox) {
    // iBox counts from zero, so 3 is box 4.
    if (iBox == 3 && m_iMainBroker != -1) return 44;
    return C_TEK_VIEW::iGetDefaultChartId(iBox);
}

C_TEKCHART* C_DAY_TEK_VIEW::pNewChart(int iBox, int iChartId, const char* pszSection, C_TEK_DOC* pDoc) {
    // Only a day chart document carries the arrays of the data-source charts.
    if (!dynamic_cast<C_DAY_TEK_DOC*>(pDoc)) return C_TEK_VIEW::pNewChart(iBox, iChartId, "", pDoc);
    if (bIsBrokerChartId(iChartId)) {
        const std::string sSection = sBoxSection(iBox);
        // A nonzero switch detaches the box from the main broker, and its chart is built for
        // broker -1.
        const int iBroker = lReadInt(m_pTekIni, sSection, "主力券商切換", 0, 0) != 0 ? -1 : m_iMainBroker;
        const T_IniSectionRef tSection(m_pTekIni ? *m_pTekIni : rNoFile(), sSection.c_str());
        // A null answer, as for an id without a maker, falls through to the base factory below.
        if (C_TEKCHART* p = pNewBrokerChart(iChartId, iBroker, pDoc, tSection)) return p;
    }
    return C_TEK_VIEW::pNewChart(iBox, iChartId, pszSection, pDoc);
}

C_TEKCHART* C_DAY_TEK_VIEW::pNewBrokerChart(int iChartId, int iBrokerId, C_TEK_DOC* pDoc,
                                            const T_IniSectionRef& rSection) {
    if (!dynamic_cast<C_DAY_TEK_DOC*>(pDoc) || !bIsBrokerChartId(iChartId)) return nullptr;
    const F_NewBrokerChart fn = fnBrokerChartMaker(iChartId);
    if (!fn) {
        vTraceAbsentBrokerChart(iChartId);
        return nullptr;
    }
    T_BrokerChartBuild b;
    b.iChartId = iChartId;
    b.iBrokerId = iBrokerId;
    b.pDoc = pDoc;
    // Callers in this file pass a section that is a local variable, valid only while they run.
    b.pSection = &rSection;
    C_TEKCHART* p = fn(b);
    if (p) p->vSetChartIdOf(iChartId);
    return p;
}

// Works in two passes: the matching charts are all deleted first, then rebuilt for the new broker.
// A chart that reports a broker other than iOldBroker is left alone.
void C_DAY_TEK_VIEW::vRebuildBrokerCharts(int iOldBroker, int iNewBroker) {
    bool abNoted[12] = {};
    bool bAny = false;
    for (int i = 0; i < 12; ++i) {
        int iBroker = 0;
        if (!bBrokerChartOf(rBox(i).pChart(), iBroker) || iBroker != iOldBroker) continue;
        abNoted[i] = true;
        bAny = true;
        rBox(i).driver(nullptr, *this);  // saves changed parameters, deletes the chart
    }
    if (!bAny) return;
    for (int i = 0; i < 12; ++i) {
        if (!abNoted[i]) continue;
        const std::string sSection = sBoxSection(i);
        const T_IniSectionRef tSection(m_pTekIni ? *m_pTekIni : rNoFile(), sSection.c_str());
        // The chart id is asked after the old chart is gone; a null result leaves the box empty.
        std::unique_ptr<C_TEKCHART> p(pNewBrokerChart(iGetBoxChartId(i), iNewBroker, pGetBoxDocument(i), tSection));
        rBox(i).driver(std::move(p), *this);
    }
    // The current box may hold a new chart, so the value under the cursor is fetched again before
    // the redraw flags are set.
    if (C_TEKCHART* p = rBox(m_iCurrentBox).pChart()) p->vGetCursorValue(m_iCursor, m_iSelector, m_tCursorValue);
    vSet(VIEW_CURSOR_MOVED | VIEW_WINDOW_CHANGED);
}

void C_DAY_TEK_VIEW::vToggleMainBroker() {
    int iBroker = 0;
    if (!bBrokerChartOf(rBox(m_iCurrentBox).pChart(), iBroker)) return;
    const std::string sSection = sBoxSection(m_iCurrentBox);
    if (lReadInt(m_pTekIni, sSection, "主力券商切換", 0, 0) != 0) {
        if (m_pTekIni && m_pTekIni->bUsable()) {
            const C_IniSection oSection(*m_pTekIni, sSection.c_str());
            bIniSetValue(C_IniKey(oSection, "主力券商切換"), nullptr);
        }
        iBroker = m_iMainBroker;
    } else {
        // The switch is stored before the chart is built, so a later pNewChart for this box reads
        // it and arrives at the same broker -1.
        vWriteInt(m_pTekIni, sSection, "主力券商切換", 1);
        iBroker = -1;
    }
    const T_IniSectionRef tSection(m_pTekIni ? *m_pTekIni : rNoFile(), sSection.c_str());
    std::unique_ptr<C_TEKCHART> p(
        pNewBrokerChart(iGetBoxChartId(m_iCurrentBox), iBroker, pGetBoxDocument(m_iCurrentBox), tSection));
    rBox(m_iCurrentBox).driver(std::move(p), *this);
    if (C_TEKCHART* q = rBox(m_iCurrentBox).pChart()) q->vGetCursorValue(m_iCursor, m_iSelector, m_tCursorValue);
    vSet(VIEW_CURSOR_MOVED | VIEW_WINDOW_CHANGED);
}
