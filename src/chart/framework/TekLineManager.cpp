/*
 * Edits the lines and shapes drawn on a chart and checks their points against the chart's
 * document. Each family of drawings has its own list with a current item, on which the remove and
 * colour methods act, and an edit sets that family's bit in m_dwChanged. Straight lines have a
 * second cursor, m_uCurrentPoint, which walks through the parallel points of the current line.
 * Alarms sit in a separate list and are tied to their lines only by equal end points.
 * C_LINEMAN_NODE supplies the point check from its document's bars.
 */
#include "chart/framework/TekLineManager.h"

#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool operator==(const T_CHART_POINT& a, const T_CHART_POINT& b) {
    return a.iTime == b.iTime && a.iOvershoot == b.iOvershoot && a.fValue == b.fValue;
}

// Time and overshoot must match exactly, but the value may also match after the alarm's value is
// printed with six significant digits: an alarm at 12345.678 prints as 12345.7 and matches a line
// at 12345.7. Only the alarm's side is rounded, so the order of the arguments matters.
bool bSameAlarmPoint(const T_CHART_POINT& tAlarm, const T_CHART_POINT& tLine) {
    if (tAlarm.iTime != tLine.iTime || tAlarm.iOvershoot != tLine.iOvershoot) return false;
    if (tAlarm.fValue == tLine.fValue) return true;
    char sz[48];
    std::snprintf(sz, sizeof sz, "%g", static_cast<double>(tAlarm.fValue));
    return static_cast<float>(std::strtod(sz, nullptr)) == tLine.fValue;
}

void C_TekLineManager::vDrawLines(C_TEKCHART_BOX&) {}
void C_TekLineManager::vWriteChanges() {}

bool C_TekLineManager::addLine(const T_CHART_POINT& p1, const T_CHART_POINT& p2) {
    if (!bValid(p1, p2)) return false;
    T_STRAIGHT_LINE t;
    t.p1 = p1;
    t.p2 = p2;
    m_tLines.vInsert(t);
    m_uCurrentPoint = 0;
    m_dwChanged |= LINES_STRAIGHT;
    return true;
}

bool C_TekLineManager::addHorizontalLine(const T_CHART_POINT& p1, const T_CHART_POINT& p2) {
    if (!addLine(p1, p2)) return false;
    // Relies on addLine having left the new line as the current one.
    m_tLines.pCurrent()->byHorizontal = 1;
    return true;
}

// Inserts before the selected point and leaves the cursor on the new one: with points A and B and
// the cursor at 1, P gives A, P, B. A cursor equal to the count appends.
bool C_TekLineManager::addParallelPoint(const T_CHART_POINT& p) {
    T_STRAIGHT_LINE* l = m_tLines.pCurrent();
    if (!l || !isValidPoint(p)) return false;
    // The cursor may be left over from a longer list, and inserting past the end would be
    // undefined.
    if (m_uCurrentPoint > l->vParallels.size()) m_uCurrentPoint = l->vParallels.size();
    l->vParallels.insert(l->vParallels.begin() + static_cast<std::ptrdiff_t>(m_uCurrentPoint), p);
    m_dwChanged |= LINES_STRAIGHT;
    return true;
}

// A cursor at or beyond the number of parallel points stands for the line itself, so the whole
// line goes. A line without parallel points is therefore removed at once.
bool C_TekLineManager::removeLineOrPoint() {
    T_STRAIGHT_LINE* l = m_tLines.pCurrent();
    if (!l) return false;
    if (m_uCurrentPoint >= l->vParallels.size()) return removeLine();
    l->vParallels.erase(l->vParallels.begin() + static_cast<std::ptrdiff_t>(m_uCurrentPoint));
    // After the last point of the list is erased, the cursor wraps to the first: with three points
    // and the cursor at 2, two remain and it becomes 0.
    if (m_uCurrentPoint >= l->vParallels.size()) m_uCurrentPoint = 0;
    m_dwChanged |= LINES_STRAIGHT;
    return true;
}

bool C_TekLineManager::removeLine() {
    if (!m_tLines.bRemoveCurrent()) return false;
    // The old cursor counted points of the line just removed and means nothing for another line.
    m_uCurrentPoint = 0;
    m_dwChanged |= LINES_STRAIGHT;
    return true;
}

bool C_TekLineManager::addGannLine(const T_GANN_LINE& g) {
    if (!isValidPoint(g.tOrigin)) return false;
    m_tGann.vInsert(g);
    m_dwChanged |= LINES_GANN;
    return true;
}

bool C_TekLineManager::removeGannLine() {
    if (!m_tGann.bRemoveCurrent()) return false;
    m_dwChanged |= LINES_GANN;
    return true;
}

namespace {
// Marks and vertical lines, which have a single anchor, pass the same point twice so that p2 is
// filled as well.
T_SHAPE tShape(int iKind, const T_CHART_POINT& p1, const T_CHART_POINT& p2) {
    T_SHAPE s;
    s.iKind = iKind;
    s.p1 = p1;
    s.p2 = p2;
    return s;
}
}  // namespace

bool C_TekLineManager::addSegment(const T_CHART_POINT& p1, const T_CHART_POINT& p2) {
    if (!bValid(p1, p2)) return false;
    m_tShapes.vAppend(tShape(SHAPE_SEGMENT, p1, p2));
    m_dwChanged |= LINES_SHAPES;
    return true;
}

bool C_TekLineManager::addCircle(const T_CHART_POINT& p1, const T_CHART_POINT& p2, bool bCircle) {
    if (!bValid(p1, p2)) return false;
    m_tShapes.vAppend(tShape(bCircle ? SHAPE_CIRCLE : SHAPE_ELLIPSE, p1, p2));
    m_dwChanged |= LINES_SHAPES;
    return true;
}

bool C_TekLineManager::addPriceMark(const T_CHART_POINT& p, bool bAbove, int iColour) {
    if (!isValidPoint(p)) return false;
    T_SHAPE s = tShape(SHAPE_NUMBER_MARK, p, p);
    s.iOption = bAbove ? 1 : 0;
    s.iColour = iColour;
    m_tShapes.vAppend(s);
    m_dwChanged |= LINES_SHAPES;
    return true;
}

bool C_TekLineManager::addTextMark(const T_CHART_POINT& p, const std::string& sText) {
    if (!isValidPoint(p)) return false;
    T_SHAPE s = tShape(SHAPE_TEXT_MARK, p, p);
    // The length is counted in bytes, up to the first NUL or 40, whichever comes first.
    const size_t n = std::min<size_t>(std::strlen(sText.c_str()), 40);
    s.sText = sText.substr(0, n);
    m_tShapes.vAppend(s);
    m_dwChanged |= LINES_SHAPES;
    return true;
}

bool C_TekLineManager::addBox(const T_CHART_POINT& p1, const T_CHART_POINT& p2, bool bLabels) {
    if (!bValid(p1, p2)) return false;
    T_SHAPE s = tShape(SHAPE_BOX, p1, p2);
    s.byLabels = bLabels ? 1 : 0;
    m_tShapes.vAppend(s);
    m_dwChanged |= LINES_SHAPES;
    return true;
}

bool C_TekLineManager::addArc(const T_CHART_POINT& p1, const T_CHART_POINT& p2, const T_CHART_POINT& p3) {
    if (!bValid(p1, p2) || !isValidPoint(p3)) return false;
    T_SHAPE s = tShape(SHAPE_ARC, p1, p2);
    s.p3 = p3;
    m_tShapes.vAppend(s);
    m_dwChanged |= LINES_SHAPES;
    return true;
}

bool C_TekLineManager::addVerticalLine(const T_CHART_POINT& p, int iNumber, int iColour) {
    if (!isValidPoint(p)) return false;
    T_SHAPE s = tShape(SHAPE_VERTICAL, p, p);
    s.iNumber = iNumber;
    s.iColour = iColour;
    m_tShapes.vAppend(s);
    m_dwChanged |= LINES_SHAPES;
    return true;
}

bool C_TekLineManager::removeShape() {
    if (!m_tShapes.bRemoveCurrent()) return false;
    m_dwChanged |= LINES_SHAPES;
    return true;
}

// The iKind argument replaces the kind stored in g. Both kinds share one list, but kind 1 reports
// its changes under its own bit, which removeGoldenLine must pick in the same way.
bool C_TekLineManager::addGoldenLine(const T_GOLDEN_LINE& g, int iKind) {
    if (!bValid(g.p1, g.p2)) return false;
    T_GOLDEN_LINE t = g;
    t.iKind = iKind;
    m_tGolden.vInsert(t);
    m_dwChanged |= iKind == 1 ? LINES_GOLDEN_LR : LINES_GOLDEN;
    return true;
}

bool C_TekLineManager::removeGoldenLine() {
    const T_GOLDEN_LINE* p = m_tGolden.pCurrent();
    if (!p) return false;
    // Read before the removal, because p points to the item that is about to go.
    const int iKind = p->iKind;
    m_tGolden.bRemoveCurrent();
    m_dwChanged |= iKind == 1 ? LINES_GOLDEN_LR : LINES_GOLDEN;
    return true;
}

// Takes over only the end points and wExtended from g, and stores the two end values a second time
// in fValue1 and fValue2.
bool C_TekLineManager::addGoldenLogLine(const T_GOLDEN_LINE& g, int iKind) {
    if (!bValid(g.p1, g.p2)) return false;
    T_GOLDEN_LOG_LINE t;
    t.p1 = g.p1;
    t.p2 = g.p2;
    t.wExtended = g.wExtended;
    t.fValue1 = g.p1.fValue;
    t.fValue2 = g.p2.fValue;
    t.iKind = iKind;
    m_tGoldenLog.vInsert(t);
    m_dwChanged |= iKind == 1 ? LINES_GOLDEN_LOG_LR : LINES_GOLDEN_LOG;
    return true;
}

bool C_TekLineManager::removeGoldenLogLine() {
    const T_GOLDEN_LOG_LINE* p = m_tGoldenLog.pCurrent();
    if (!p) return false;
    // As with the plain golden lines, the kind has to be saved while the item still exists, since
    // it selects the change bit.
    const int iKind = p->iKind;
    m_tGoldenLog.bRemoveCurrent();
    m_dwChanged |= iKind == 1 ? LINES_GOLDEN_LOG_LR : LINES_GOLDEN_LOG;
    return true;
}

bool C_TekLineManager::addHalfLine(const T_HALF_LINE& h) {
    if (!bValid(h.p1, h.p2)) return false;
    m_tHalf.vInsert(h);
    m_dwChanged |= LINES_HALF;
    return true;
}

bool C_TekLineManager::removeHalfLine() {
    if (!m_tHalf.bRemoveCurrent()) return false;
    m_dwChanged |= LINES_HALF;
    return true;
}

// Uses the same line type as addHalfLine, but a separate list, cursor and change bit, so a half
// line must be removed through the method of its own family.
bool C_TekLineManager::addHalfLogLine(const T_HALF_LINE& h) {
    if (!bValid(h.p1, h.p2)) return false;
    m_tHalfLog.vInsert(h);
    m_dwChanged |= LINES_HALF_LOG;
    return true;
}

bool C_TekLineManager::removeHalfLogLine() {
    if (!m_tHalfLog.bRemoveCurrent()) return false;
    m_dwChanged |= LINES_HALF_LOG;
    return true;
}

bool C_TekLineManager::addLineAlarm(int iKind, int iExtra) {
    const T_STRAIGHT_LINE* l = m_tLines.pCurrent();
    if (!l) return false;
    // The alarm keeps copies of the end points and no link to the line, so it can later be found
    // only by comparing points. Adding twice on one line stores two alarms.
    m_vAlarms.push_back(T_LINE_ALARM{l->p1, l->p2, iKind, iExtra});
    m_dwChanged |= LINES_ALARMS;
    return true;
}

// Removes the first alarm whose ends match the current line, in the same order of points, and
// hands its kind back. With several alarms on the line, each call takes one. When nothing matches,
// iKind stays as the caller set it.
bool C_TekLineManager::removeLineAlarm(int& iKind) {
    const T_STRAIGHT_LINE* l = m_tLines.pCurrent();
    if (!l) return false;
    for (auto it = m_vAlarms.begin(); it != m_vAlarms.end(); ++it) {
        if (!bSameAlarmPoint(it->p1, l->p1) || !bSameAlarmPoint(it->p2, l->p2)) continue;
        iKind = it->iKind;
        m_vAlarms.erase(it);
        m_dwChanged |= LINES_ALARMS;
        return true;
    }
    return false;
}

// Replaces the whole alarm list, then flags the lines that have an alarm matching at both ends.
// The lines must already be in the list, because the match is made here.
void C_TekLineManager::setLineAlarms(const std::vector<T_LINE_ALARM>& v, const std::string& sClassName) {
    m_sAlarmClassName = sClassName;
    m_vAlarms = v;
    for (T_STRAIGHT_LINE& l : m_tLines.v)
        for (const T_LINE_ALARM& a : v)
            if (bSameAlarmPoint(a.p1, l.p1) && bSameAlarmPoint(a.p2, l.p2)) l.byAlarm = 1;
    m_dwChanged |= LINES_ALARMS;
}

bool C_TekLineManager::bSetLineColour(int iColour) {
    T_STRAIGHT_LINE* l = m_tLines.pCurrent();
    if (!l) return false;
    l->iColour = iColour;
    m_dwChanged |= LINES_STRAIGHT;
    return true;
}

bool C_TekLineManager::bSetShapeColour(int iColour) {
    T_SHAPE* s = m_tShapes.pCurrent();
    if (!s) return false;
    s->iColour = iColour;
    m_dwChanged |= LINES_SHAPES;
    return true;
}

bool C_TekLineManager::bSetGannColour(int iColour) {
    T_GANN_LINE* g = m_tGann.pCurrent();
    if (!g) return false;
    g->iColour = iColour;
    m_dwChanged |= LINES_GANN;
    return true;
}

// Steps the cursor through 0 to m, where m is the number of parallel points and the value m
// selects the line itself. A line with two points is visited as 0, 1, 2, and then the next line
// starts at 0. With bPointsOnly the stop at m is left out and lines without points are skipped.
void C_TekLineManager::vSelectNextLinePoint(bool bPointsOnly) {
    auto& v = m_tLines.v;
    if (v.empty()) return;
    if (m_tLines.uCurrent >= v.size()) m_tLines.uCurrent = 0;
    const size_t m = v[m_tLines.uCurrent].vParallels.size();
    if (bPointsOnly) {
        // Written as an addition because m - 1 would wrap around to a huge unsigned value when m
        // is 0.
        if (m_uCurrentPoint + 1 < m) {
            ++m_uCurrentPoint;
            return;
        }
        // Running i up to v.size() tries the current line last, so when it is the only one with
        // points, the cursor returns to its first point. If no line has points, the selection
        // stays unchanged.
        for (size_t i = 1; i <= v.size(); ++i) {
            const size_t k = (m_tLines.uCurrent + i) % v.size();
            if (v[k].vParallels.empty()) continue;
            m_tLines.uCurrent = k;
            m_uCurrentPoint = 0;
            return;
        }
        return;
    }
    if (m_uCurrentPoint < m) {
        ++m_uCurrentPoint;
        return;
    }
    m_tLines.vStep(1);
    m_uCurrentPoint = 0;
}

void C_TekLineManager::vSelectPrevLinePoint(bool bPointsOnly) {
    auto& v = m_tLines.v;
    if (v.empty()) return;
    if (m_tLines.uCurrent >= v.size()) m_tLines.uCurrent = 0;
    // Within a line the cursor simply moves back, including from m, the line itself, to its last
    // point. A cursor of 0 or one beyond m goes on to an earlier line.
    if (m_uCurrentPoint > 0 && m_uCurrentPoint <= v[m_tLines.uCurrent].vParallels.size()) {
        --m_uCurrentPoint;
        return;
    }
    for (size_t i = 1; i <= v.size(); ++i) {
        // Adding v.size() before subtracting keeps the unsigned index from wrapping: with 4 lines,
        // current 1 and i = 2, this is (1 + 4 - 2) % 4 = 3. When i equals v.size(), the current
        // line itself comes up.
        const size_t k = (m_tLines.uCurrent + v.size() - i % v.size()) % v.size();
        const size_t m = v[k].vParallels.size();
        if (bPointsOnly && m == 0) continue;
        m_tLines.uCurrent = k;
        // Enters the earlier line from its end, at its last point or at the line itself. The test
        // above ensures that m is at least 1 when 1 is subtracted.
        m_uCurrentPoint = bPointsOnly ? m - 1 : m;
        return;
    }
}

// ---- the store of one chart ------------------------------------------------

C_LINEMAN_NODE::C_LINEMAN_NODE(C_TEK_CHART_MANAGER* pManager, const std::string& sClassName,
                               const C_Commodity& oCommodity, const std::string& sChartName, const C_TEK_DOC* pDoc)
    : m_pManager(pManager), m_sClassName(sClassName), m_oCommodity(oCommodity), m_sChartName(sChartName),
      m_pDoc(pDoc) {}

// With bars at 100 and 200, (200, 3) is valid, while (100, 3) is not, because an overshoot must
// start from the last bar.
bool C_LINEMAN_NODE::isValidPoint(const T_CHART_POINT& t) const {
    // A bar of the document, or a place past its last bar counted from it.
    if (!m_pDoc || m_pDoc->iGetRecordCount() == 0 || t.iOvershoot < 0) return false;
    T_GRID_REC r;
    if (t.iOvershoot > 0) return m_pDoc->pGetRecord(&r, m_pDoc->iGetRecordCount() - 1) && r.lTime == t.iTime;
    const int i = m_pDoc->iTimeToPos(t.iTime, 0);
    // iTimeToPos returns the first bar not earlier than the time, so the times must still be
    // compared: with bars at 100 and 200, time 150 finds bar 1 and is rejected.
    return i < m_pDoc->iGetRecordCount() && m_pDoc->pGetRecord(&r, i) && r.lTime == t.iTime;
}

// Moves the time only and leaves fValue as it was. A document without records makes pPosToTime
// throw the same exception as a missing document, so callers have one case to handle.
void C_LINEMAN_NODE::setToLastBar(T_CHART_POINT& t) const {
    if (!m_pDoc) throw EXP_POS_TO_TIME{};
    C_TEK_DOC::T_TimePos p;
    m_pDoc->pPosToTime(&p, m_pDoc->iGetRecordCount() - 1);
    t.iTime = p.first;
    t.iOvershoot = 0;
}
