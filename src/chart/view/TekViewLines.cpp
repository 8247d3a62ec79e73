// The view's side of the user lines: the edit modes, their anchors taken
// from the cursor, the previews drawn by exclusive-or while the cursor
// moves, and the operations that hand finished lines to the current box's
// line store.
#include "chart/view/TekView.h"
#include "chart/view/CentredWindow.h"

#include "chart/framework/LineGeometry.h"
#include "chart/framework/PriceIndexedChart.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "chart/framework/TekLineManager.h"
#include "chart/view/FixedValue.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "gui/HelpWindow.h"
#include "gui/SplitDialog.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace {

// Both the text and the colour of the menu items come from these names. A name added here also
// needs an entry in iLineColourOfName, or choosing it gives 15.
const char* const kColourNames[] = {"藍", "亮藍", "綠", "亮綠", "青綠", "亮青綠", "紅",
                                    "亮紅", "洋紅", "亮洋紅", "暗灰", "亮灰", "棕", "白"};

// The dialogs used until vSetLineEditDialogs installs others. The view reaches them only through
// rLineEditDialogs, so its editing code does not depend on real windows.
class C_StandardLineDialogs : public I_LineEditDialogs {
public:
    int iChooseAlarmDirection() override {
        N_GUI::T_HelpEntry a[2] = {};
        const char* const apsz[2] = {"突破趨勢線時警示", "跌破趨勢線時警示"};
        for (int i = 0; i < 2; ++i) {
            // The array starts zeroed and the copy stops one byte short, so the text keeps its
            // terminating zero even when it fills the field.
            std::strncpy(a[i].szText, apsz[i], sizeof a[i].szText - 1);
            a[i].iResult = i;
        }
        N_GUI::C_HelpWindow w(a, 2);
        const int32_t r = w.iRun();
        // The entry index is the direction, 0 for a break upwards and 1 for one downwards. Any
        // other result of the window counts as cancelled and becomes -1, which callers test with d
        // < 0.
        return r == 0 || r == 1 ? r : -1;
    }
    std::string sChooseColour(const std::string& sMenuText) override {
        N_PopMenu::T_PopMenuCall call(sMenuText);
        return call.bRun(0, 0, nullptr) ? call.m_sReturn : std::string();
    }
    void vShowRefusal(const std::string& sText) override {
        // Milliseconds from the start, safe across the tick counter's wrap.
        const uint32_t dwStart = N_Platform::dwGetTickCount();
        // The subtraction is done in 32 bits before widening: a start of 0xFFFFFFF0 and a tick of
        // 0x10 give 0x20, so 32 ms. Widening first would give a large negative time and keep the
        // notice up.
        vShowTimedNotice(
            sText, 1500, [dwStart] { return static_cast<int64_t>(static_cast<uint32_t>(N_Platform::dwGetTickCount() - dwStart)); },
            [] { return iPollKey(); },
            [](int ms) { N_Platform::vSleep(static_cast<uint32_t>(ms)); });
    }
    // The dialog edits a local copy, and sText is written only after Enter, so a cancelled dialog
    // leaves the caller's text as it was. The copy is declared before the dialog because the edit
    // field holds a pointer to it.
    bool bAskMarkText(std::string& sText) override {
        std::string s;
        N_DialogBoxes::C_SplitDialog d;
        d.vSetSize(20, 4);
        // The label and its field on the first row (the field is id 2), the
        // hint on the second, the two buttons side by side on the third.
        d.vAddText(0, "文字：", 1.0 / 3);
        d.vAddEdit(&s, 0.75);
        d.vAddText(1, "(文字長度需在20個中文字之內)", 0.5);
        d.vAddButton(1, 3, "確定(Enter)", KEY_ENTER, 0.5);
        d.vAddButton(2, 4, "取消(ESC)", KEY_ESC, 1.0);
        d.m_pApplication->bFocusEditComponent();
        if (!d.bDoModal() || d.m_iResultKey != KEY_ENTER) return false;
        sText = s;
        return true;
    }
};

C_StandardLineDialogs g_tStandardDialogs;
// Null means that the standard dialogs are in use.
I_LineEditDialogs* g_pLineDialogs = nullptr;

// The chart classes whose lines the alarm kernel can watch.
const std::set<std::string>& rAlarmClasses() {
    // The names are compared exactly with the line store's m_sClassName, so their spelling must
    // stay that of the class names, odd ones included.
    static const std::set<std::string> s = {
        "C_VOLUME", "C_KCHART", "C_CLOSE", "C_SAR", "C_TOWER", "C_TOWER2", "C_THREESUN", "C_DOBULEEMPTY",
        "C_GOLDFINGURE", "C_DOUBLEFLYINGDRAGON", "C_FOURMAV", "C_BOLLING", "C_BAR_CHART", "C_NP3", "C_AVG", "C_HL",
        "C_TOWER1p"};
    return s;
}

// The cursor's own bar counts as 1, so a number n marks the bar n - 1 away. The numbers must stay
// in ascending order, because the preview stops at the first one that leaves the plot.
const int kFibonacci[] = {1, 5, 8, 13, 21, 34, 55, 89, 144};

}  // namespace

// Only the pointer is kept: the object must outlive its use here, and passing null brings the
// standard dialogs back.
void vSetLineEditDialogs(I_LineEditDialogs* p) { g_pLineDialogs = p; }
I_LineEditDialogs& rLineEditDialogs() { return g_pLineDialogs ? *g_pLineDialogs : g_tStandardDialogs; }

std::string sLineColourMenuText() {
    std::string s = "<Menu>\n\t<Item Return='白'\tColor='黃'>顏色設定</Item>\n\t<Item Set='分隔線' />\n";
    for (const char* p : kColourNames)
        s += std::string("\t<Item Return='") + p + "'\tColor='" + p + "'>--------</Item>\n";
    return s + "</Menu>";
}

// "白" has no entry and gets its 15 from the fallback at the end, as does any name that is not in
// the table.
int iLineColourOfName(const std::string& s) {
    static const std::pair<const char*, int> kMap[] = {{"藍", 1},    {"綠", 2},    {"青綠", 3},   {"紅", 4},
                                                       {"洋紅", 5},  {"棕", 6},    {"亮灰", 7},   {"暗灰", 8},
                                                       {"亮藍", 9},  {"亮綠", 10}, {"亮青綠", 11}, {"亮紅", 12},
                                                       {"亮洋紅", 13}};
    for (const auto& m : kMap)
        if (s == m.first) return m.second;
    return 15;
}

// Blocks until the time is up or ESC is pressed. Clock, keyboard and sleep come in as functions,
// so the wait can run without the real ones; fnNow must advance between calls, or only ESC ends
// the loop.
void vShowTimedNotice(const std::string& sText, int iMilliseconds, const std::function<int64_t()>& fnNow,
                      const std::function<int()>& fnPollKey, const std::function<void(int)>& fnSleep) {
    const int F = iGetFontSize(), SW = iGetScreenWidth();
    // Half a font size for each byte plus one font size of margin on each side: 20 bytes at size
    // 16 give 160 + 32 = 192 pixels. A longer text is capped at the screen width less one.
    const int w = std::min(static_cast<int>(sText.size()) * F / 2 + 2 * F, SW - 1);
    const int h = 2 * F;
    const T_CentredWindow win(w, h);
    const int x1 = win.x1, y1 = win.y1, x2 = win.x2, y2 = win.y2;
    N_Frame::vDrawBoxWithFill(x1, y1, x2, y2, 4, true);
    vTextOutSize(x1 + F, y1 + F / 2, sText, 15, F);
    // The box has to reach the screen before the wait starts, as nothing in the loop draws.
    vFlushScreen();
    const int64_t t0 = fnNow();
    while (fnNow() - t0 < iMilliseconds) {
        // Keys other than ESC are taken from the input and dropped, so typing during the notice
        // does not reach the chart afterwards.
        if (fnPollKey() == KEY_ESC) break;
        fnSleep(10);
    }
    win.vRestore();
}

// ---- modes and points -----------------------------------------------------------

C_LINEMAN_NODE* C_TEK_VIEW::pCurrentLines() { return m_iBoxCount > 0 ? rBox(m_iCurrentBox).m_pLines : nullptr; }

// Without a document or bars this returns a default point, which looks like any other to the
// caller. The operations that store lines therefore check the record count themselves first. A
// cursor below 0 is read as bar 0.
T_CHART_POINT C_TEK_VIEW::tCursorPoint() {
    T_CHART_POINT t;
    if (!m_pDoc || m_pDoc->iGetRecordCount() == 0) return t;
    C_TEK_DOC::T_TimePos p;
    m_pDoc->pPosToTime(&p, std::max(m_iCursor, 0));
    t.iTime = p.first;
    t.iOvershoot = p.second;
    t.fValue = m_tCursorValue.oNormalized().fValue;
    return t;
}

namespace {
// The bar may lie past the last record: the second half of the time pair, the overshoot, then
// tells how far, so points in the empty space to the right can be stored as well.
T_CHART_POINT tPointAtBar(const C_TEK_DOC& d, int iBar, float fValue) {
    C_TEK_DOC::T_TimePos p;
    d.pPosToTime(&p, iBar);
    return T_CHART_POINT{p.first, p.second, fValue};
}
}  // namespace

// Answers for the modes that work on lines already drawn. With no line store each mode counts as
// empty; with one, a mode that needs no existing line gives false.
bool C_TEK_VIEW::bModeListEmpty(int iMode) {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L) return true;
    switch (iMode) {
        case 2: case 9: case 12: case 20: case 27: return L->m_tLines.bEmpty();
        case 8: case 29: return L->m_tGann.bEmpty();
        case 10: case 28: return L->m_tShapes.bEmpty();
        case 17: case 18: case 19: return L->m_tGolden.bEmpty();
        case 24: case 25: case 26: return L->m_tGoldenLog.bEmpty();
        case 31: return L->m_tHalf.bEmpty();
        case 33: return L->m_tHalfLog.bEmpty();
        default: return false;
    }
}

// The one place where a mode is entered or left. The mode is cleared first, so each early return
// below leaves the view in mode 0, and a caller that must know whether the mode was taken has to
// look at m_iEditMode afterwards. Numbers outside 1 to 35 end editing and drop the anchors.
void C_TEK_VIEW::vSetEditMode(int iMode) {
    m_iEditMode = 0;
    if (iMode <= 0 || iMode > 35) {
        m_iAnchorCount = 0;
        return;
    }
    const bool bRecords = m_pDoc && m_pDoc->iGetRecordCount() > 0;
    switch (iMode) {
        case 2: case 9: case 12: case 20: case 27: case 8: case 29: case 10: case 28: case 17: case 18: case 19:
        case 24: case 25: case 26: case 31: case 33:
            if (bModeListEmpty(iMode)) return;
            // The store cannot be null here, because bModeListEmpty returns true without one and
            // the line above has then returned.
            if (iMode == 2 || iMode == 12) pCurrentLines()->m_uCurrentPoint = 0;
            break;
        case 11:
            if (!bRecords) return;
            // The range mode has no chart point as anchor, only the bar where it began; the
            // preview outlines the range from there to the cursor.
            m_iSavedCursor = m_iCursor;
            break;
        default:
            if (!bRecords) return;
            if (!pCurrentLines()) {
                iBugOut(0, "[Tek] line mode %d: the box's chart has no line store", iMode);
                return;
            }
            // The modes that draw something new take the cursor as first anchor at once. The value
            // is kept twice, in the point and as the scaled value, from which vFinishNewLine and
            // the preview normalize it again.
            m_tAnchor1 = tCursorPoint();
            m_tAnchorValue = m_tCursorValue;
            m_iAnchorCount = 1;
            break;
    }
    m_iEditMode = iMode;
}

// ---- finishing lines ----------------------------------------------------------

void C_TEK_VIEW::vFinishNewLine() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return;
    const T_CHART_POINT c = tCursorPoint();
    T_CHART_POINT a = m_tAnchor1;
    a.fValue = m_tAnchorValue.oNormalized().fValue;
    // Two equal points define no line. Returning here keeps the mode and its anchor, so the user
    // can move the cursor and confirm again.
    if (m_pDoc->bSameBar(a.iTime, a.iOvershoot, c.iTime, c.iOvershoot) && a.fValue == c.fValue) return;
    const T_GOLDEN_LINE g{a, c, 0, 0};
    // The third field is the extended mark, which the preview reads back as wExtended to choose
    // the extended levels. The kind, 0 or 1, goes separately as the second argument of the add
    // calls.
    const T_GOLDEN_LINE gExt{a, c, 1, 0};
    switch (m_iEditMode) {
        case 13: case 35: L->addBox(a, c, m_iEditMode == 35); break;
        case 14: L->addGoldenLine(g, 0); break;
        case 15: L->addGoldenLine(g, 1); break;
        case 16: L->addGoldenLine(gExt, 0); break;
        case 21: L->addGoldenLogLine(g, 0); break;
        case 22: L->addGoldenLogLine(g, 1); break;
        case 23: L->addGoldenLogLine(gExt, 0); break;
        case 30: case 32:
            // A throw while a half line is added is logged and goes no further, so the mode still
            // ends below as it does after a success.
            try {
                if (m_iEditMode == 30) L->addHalfLine(T_HALF_LINE{a, c});
                else L->addHalfLogLine(T_HALF_LINE{a, c});
            } catch (...) {
                iBugOut(0, "[%s][%d]", __FILE__, __LINE__);
            }
            break;
        // Each mode without a case above ends up as a straight line, so a new drawing mode needs
        // its own case here as well as in the preview.
        default: L->addLine(a, c); break;
    }
    vSet(VIEW_LINES);
    vSetEditMode(0);
}

int C_TEK_VIEW::iAddParallel() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || L->m_tLines.bEmpty() || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return 0;
    // The cursor's point alone is enough: a parallel is stored as one point it passes through and
    // takes its direction from the selected line.
    const bool b = L->addParallelPoint(tCursorPoint());
    vSet(VIEW_LINES);
    return b ? 1 : 0;
}

// Unlike vFinishNewLine this leaves the mode and the first anchor as they are, so a further call
// draws from the same start.
void C_TEK_VIEW::vAddSegment() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return;
    const T_CHART_POINT c = tCursorPoint();
    if (m_pDoc->bSameBar(m_tAnchor1.iTime, m_tAnchor1.iOvershoot, c.iTime, c.iOvershoot) && m_tAnchor1.fValue == c.fValue)
        return;
    L->addSegment(m_tAnchor1, c);
    vSet(VIEW_LINES);
}

void C_TEK_VIEW::vAddCircleOrEllipse() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return;
    const T_CHART_POINT c = tCursorPoint();
    if (m_pDoc->bSameBar(m_tAnchor1.iTime, m_tAnchor1.iOvershoot, c.iTime, c.iOvershoot) && m_tAnchor1.fValue == c.fValue)
        return;
    // The mode decides the shape, a circle in mode 4 and an ellipse otherwise, so this has to be
    // called before the mode is left.
    L->addCircle(m_tAnchor1, c, m_iEditMode == 4);
    vSet(VIEW_LINES);
}

// Takes two confirmations. The first call stores the far end and returns false, the second adds
// the arc and returns true. True means that the editing is over, not that an arc was stored: with
// an invalid point none is added, and the mode ends all the same.
bool C_TEK_VIEW::bAddArc() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return false;
    const T_CHART_POINT c = tCursorPoint();
    if (m_iAnchorCount < 2) {
        // The first confirmation fixes the arc's far end; the cursor then bends it.
        m_tAnchor2 = c;
        m_iAnchorCount = 2;
        return false;
    }
    if (L->isValidPoint(m_tAnchor1) && L->isValidPoint(m_tAnchor2) && L->isValidPoint(c))
        L->addArc(m_tAnchor1, m_tAnchor2, c);
    m_iAnchorCount = 0;
    vSet(VIEW_LINES);
    vSetEditMode(0);
    return true;
}

void C_TEK_VIEW::vAddFibonacciRight() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return;
    const float v = m_tCursorValue.oNormalized().fValue;
    for (int n : kFibonacci) {
        // With the cursor on bar 100 the lines fall on bars 100, 104, 107, 112, 120, 133, 154, 188
        // and 243. Bars past the last record are allowed, and isValidPoint decides which of the
        // points are kept.
        const T_CHART_POINT p = tPointAtBar(*m_pDoc, m_iCursor + n - 1, v);
        if (L->isValidPoint(p)) L->addVerticalLine(p, n, 15);
    }
    vSet(VIEW_LINES);
}

void C_TEK_VIEW::vAddFibonacciLeft() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return;
    const float v = m_tCursorValue.oNormalized().fValue;
    for (int n : kFibonacci) {
        const int b = m_iCursor - (n - 1);
        // There is no time before the first bar, so those numbers are left out: from bar 100 the
        // number 89 still lands on bar 12, while 144 would need bar -43.
        if (b < 0) continue;
        const T_CHART_POINT p = tPointAtBar(*m_pDoc, b, v);
        if (L->isValidPoint(p)) L->addVerticalLine(p, n, 15);
    }
    vSet(VIEW_LINES);
}

bool C_TEK_VIEW::bDeleteGannLine() {
    C_LINEMAN_NODE* L = pCurrentLines();
    const bool b = L && L->removeGannLine();
    vSet(VIEW_LINES);
    return b;
}

// Deletes the selected parallel, or the line itself when no parallel is selected. The alarm has to
// be dealt with first, because its record needs the end points and the store's entry while the
// line still exists.
bool C_TEK_VIEW::bDeleteStraightLine() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L) return false;
    T_STRAIGHT_LINE* l = L->m_tLines.pCurrent();
    if (!l) return false;
    // A line that goes takes its alarm condition with it.
    if (l->byAlarm && L->m_uCurrentPoint >= l->vParallels.size()) {
        T_TREND_ALARM e;
        e.p1 = l->p1;
        e.p2 = l->p2;
        int iKind = 0;
        if (L->removeLineAlarm(iKind)) {
            e.iAlarmKind = iKind;
            e.iSubKind = L->m_sClassName == "C_VOLUME" ? 2 : 0;
            // The second argument tells the two kinds of record apart: 1 withdraws a condition,
            // and 0, used in bToggleTrendLineAlarm, sets one.
            vWriteTrendAlarm(e, 1);
        }
    }
    const bool b = L->removeLineOrPoint();
    vSet(VIEW_LINES);
    return b;
}

bool C_TEK_VIEW::bDeleteShape() {
    C_LINEMAN_NODE* L = pCurrentLines();
    const bool b = L && L->removeShape();
    vSet(VIEW_LINES);
    return b;
}

bool C_TEK_VIEW::bDeleteGoldenLinear() {
    C_LINEMAN_NODE* L = pCurrentLines();
    const bool b = L && L->removeGoldenLine();
    vSet(VIEW_LINES);
    return b;
}

bool C_TEK_VIEW::bDeleteGoldenLog() {
    C_LINEMAN_NODE* L = pCurrentLines();
    const bool b = L && L->removeGoldenLogLine();
    vSet(VIEW_LINES);
    return b;
}

bool C_TEK_VIEW::bDeleteHalfLinear() {
    C_LINEMAN_NODE* L = pCurrentLines();
    const bool b = L && L->removeHalfLine();
    vSet(VIEW_LINES);
    return b;
}

bool C_TEK_VIEW::bDeleteHalfLog() {
    C_LINEMAN_NODE* L = pCurrentLines();
    const bool b = L && L->removeHalfLogLine();
    vSet(VIEW_LINES);
    return b;
}

namespace {
// The points of a group of parallels: five on each side of the selected
// line at whole multiples of the cursor's distance from it, on the cursor's
// bar, their values compared as fixed values at the price's decimals.
std::vector<T_CHART_POINT> vParallelGroup(const C_TEK_DOC& d, const T_STRAIGHT_LINE& l, const T_CHART_POINT& c,
                                          int iDecimals) {
    std::vector<T_CHART_POINT> v;
    const int b1 = d.iTimeToPos(l.p1.iTime, l.p1.iOvershoot), b2 = d.iTimeToPos(l.p2.iTime, l.p2.iOvershoot);
    const int bc = d.iTimeToPos(c.iTime, c.iOvershoot);
    // Both ends on one bar give no slope, and the division below would be by zero, so a vertical
    // line has no parallels.
    if (b1 == b2) return v;
    const double slope = (static_cast<double>(l.p2.fValue) - l.p1.fValue) / (b2 - b1);
    auto onLine = [&](int b) { return l.p1.fValue + slope * (b - b1); };
    // The scale for comparing offsets is at least 100 and grows with the decimals: 2 decimals keep
    // 100, 3 give 1000, and it stops at 1000000 for 6 or more.
    int32_t iMin = 100;
    for (int i = 0, p = 1; i < iDecimals && i < 6; ++i) {
        p *= 10;
        iMin = std::max(iMin, p);
    }
    const double dv = c.fValue - onLine(bc);
    const T_FIXED_VALUE tZero = T_FIXED_VALUE::tFrom(0, iMin);
    // With the cursor on the line, to within the scale, all the multiples would coincide with the
    // line itself.
    if (T_FIXED_VALUE::tFrom(dv, iMin) == tZero) return v;
    // The offsets the line already carries.
    std::vector<T_FIXED_VALUE> vTaken;
    // Each parallel is measured against the line at its own bar, not at the cursor's, so the
    // offsets are comparable even though the points were placed on different bars.
    for (const T_CHART_POINT& p : l.vParallels)
        vTaken.push_back(T_FIXED_VALUE::tFrom(p.fValue - onLine(d.iTimeToPos(p.iTime, p.iOvershoot)), iMin));
    const bool bPositiveLine = l.p1.fValue >= 0 && l.p2.fValue >= 0;
    for (int k = 1; k <= 5; ++k) {
        for (int s : {1, -1}) {
            // With the line at 5 and the cursor at 7 the offsets run 2, -2, 4, -4 up to 10, -10.
            // The values 7, 3, 9, 1, 11, 13 and 15 remain, while -1, -3 and -5 are dropped when
            // the line itself is not negative.
            const double off = s * k * dv;
            const T_FIXED_VALUE f = T_FIXED_VALUE::tFrom(off, iMin);
            // The value is built from the fixed offset rather than the raw one, so the stored
            // point matches the offset that was compared.
            const double value = onLine(bc) + f.dValue();
            if (bPositiveLine && value <= 0) continue;  // below zero on a price or volume line
            if (std::find(vTaken.begin(), vTaken.end(), f) != vTaken.end()) continue;
            vTaken.push_back(f);
            v.push_back(T_CHART_POINT{c.iTime, c.iOvershoot, static_cast<float>(value)});
        }
    }
    return v;
}
}  // namespace

int C_TEK_VIEW::iAddParallelGroup() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return 0;
    T_STRAIGHT_LINE* l = L->m_tLines.pCurrent();
    if (!l) return 0;
    int n = 0;
    // The whole group is worked out before the first point is added, so the added parallels do not
    // change the offsets of the rest. The count covers only the points the store accepted.
    for (const T_CHART_POINT& p : vParallelGroup(*m_pDoc, *l, tCursorPoint(), m_pDoc->m_iDecimals))
        if (L->addParallelPoint(p)) ++n;
    vSet(VIEW_LINES);
    return n;
}

// Turns the alarm of the selected line off if it has one, otherwise asks for a direction and turns
// it on. Only turning it on ends the edit mode. False means nothing changed: no line, a chart
// class without alarms, or a cancelled dialog.
bool C_TEK_VIEW::bToggleTrendLineAlarm() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L) return false;
    T_STRAIGHT_LINE* l = L->m_tLines.pCurrent();
    if (!l) return false;
    const std::string& sClass = L->m_sClassName;
    if (rAlarmClasses().count(sClass) == 0) {
        rLineEditDialogs().vShowRefusal("警示趨勢線尚不支援此項指標");
        return false;
    }
    T_TREND_ALARM e;
    e.p1 = l->p1;
    e.p2 = l->p2;
    e.iSubKind = sClass == "C_VOLUME" ? 2 : 0;
    if (l->byAlarm) {
        int iKind = 0;
        if (L->removeLineAlarm(iKind)) {
            e.iAlarmKind = iKind;
            vWriteTrendAlarm(e, 1);
        }
        l->byAlarm = 0;
        vSet(VIEW_LINES);
        return true;
    }
    int iKind = 0;
    if (sClass != "C_VOLUME") {
        const int d = rLineEditDialogs().iChooseAlarmDirection();
        if (d < 0) return false;
        // The direction is 0 or 1, and a logarithmic scale adds 2: a break downwards gives 1 on
        // the linear scale and 3 on the logarithmic one. Volume charts are not asked and keep 0,
        // with the sub-kind 2 to mark them.
        iKind = d + (bIsSet(MGR_LOG_SCALE) ? 2 : 0);
    }
    // The dialog may have run a redraw: the line is looked up again.
    l = L->m_tLines.pCurrent();
    if (!l) return false;
    // The store's own alarm entry and the written record must carry the same kind, since a later
    // removal takes the kind from the store to write the matching withdrawal.
    L->addLineAlarm(iKind, e.iSubKind);
    e.iAlarmKind = iKind;
    vWriteTrendAlarm(e, 0);
    l->byAlarm = 1;
    vSet(VIEW_LINES);
    vSetEditMode(0);
    return true;
}

// The list is checked before the dialog opens, so no colour is asked for when there is no line to
// paint. The result is 1 once the colour was handed to the store.
int C_TEK_VIEW::iSetStraightLineColour() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || L->m_tLines.bEmpty()) return 0;
    const int c = iLineColourOfName(rLineEditDialogs().sChooseColour(sLineColourMenuText()));
    L->bSetLineColour(c);
    vSet(VIEW_LINES | VIEW_FRAME | VIEW_WINDOW_CHANGED);
    return 1;
}

int C_TEK_VIEW::iSetShapeColour() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || L->m_tShapes.bEmpty()) return 0;
    const int c = iLineColourOfName(rLineEditDialogs().sChooseColour(sLineColourMenuText()));
    L->bSetShapeColour(c);
    vSet(VIEW_LINES | VIEW_FRAME | VIEW_WINDOW_CHANGED);
    return 1;
}

int C_TEK_VIEW::iSetGannColour() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || L->m_tGann.bEmpty()) return 0;
    const int c = iLineColourOfName(rLineEditDialogs().sChooseColour(sLineColourMenuText()));
    L->bSetGannColour(c);
    vSet(VIEW_LINES | VIEW_FRAME | VIEW_WINDOW_CHANGED);
    return 1;
}

// ---- marks at the cursor ----------------------------------------------------------

int C_TEK_VIEW::iAddBarHorizontalLine() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return 0;
    const T_CHART_POINT c = tCursorPoint();
    // Two points on neighbouring bars with the same value make the line level; two on one bar
    // would have no slope. On the last bar the second point lies one bar past the records, which
    // tPointAtBar allows.
    const bool b = L->addLine(c, tPointAtBar(*m_pDoc, std::max(m_iCursor, 0) + 1, c.fValue));
    vSet(VIEW_LINES);
    return b ? 1 : 0;
}

int C_TEK_VIEW::iAddPriceHorizontalLine() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return 0;
    const T_CHART_POINT c = tCursorPoint();
    const bool b = L->addHorizontalLine(c, tPointAtBar(*m_pDoc, std::max(m_iCursor, 0) + 1, c.fValue));
    vSet(VIEW_LINES);
    return b ? 1 : 0;
}

int C_TEK_VIEW::iAddNumberMark(bool bAbove) {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return 0;
    const bool b = L->addPriceMark(tCursorPoint(), bAbove, bAbove ? 12 : 11);
    vSet(VIEW_LINES);
    return b ? 1 : 0;
}

bool C_TEK_VIEW::bAddTextMark(const std::string& sText) {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0 || sText.empty()) return false;
    return L->addTextMark(tCursorPoint(), sText);
}

int C_TEK_VIEW::iAddGannLine(bool bRising) {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return 0;
    const bool b = L->addGannLine(T_GANN_LINE{tCursorPoint(), bRising ? 1 : 0, 15});
    vSet(VIEW_LINES);
    return b ? 1 : 0;
}

// ---- selection and moves -----------------------------------------------------------

int C_TEK_VIEW::iSelectNextLinePoint() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || L->m_tLines.bEmpty()) return 0;
    // The flag is set in modes 2 and 12, the same two in which vSetEditMode and vStepModeSelection
    // put the selected point back to 0.
    L->vSelectNextLinePoint(m_iEditMode == 2 || m_iEditMode == 12);
    return 1;
}

void C_TEK_VIEW::pSelectPrevLinePoint() {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L || L->m_tLines.bEmpty()) return;
    L->vSelectPrevLinePoint(m_iEditMode == 2 || m_iEditMode == 12);
}

void C_TEK_VIEW::vStepModeSelection(int n) {
    C_LINEMAN_NODE* L = pCurrentLines();
    if (!L) return;
    switch (m_iEditMode) {
        case 9: case 20: case 27:
            // Only the sign of n counts in these modes: the selection moves once per call, whether
            // n is 1 or 5. The other modes pass n on to their list.
            if (n > 0) iSelectNextLinePoint();
            else pSelectPrevLinePoint();
            break;
        case 2: case 12:
            L->m_tLines.vStep(n);
            L->m_uCurrentPoint = 0;
            break;
        case 8: case 29: L->m_tGann.vStep(n); break;
        case 17: case 18: L->m_tGolden.vStep(n); break;
        case 24: case 25: L->m_tGoldenLog.vStep(n); break;
        case 31: L->m_tHalf.vStep(n); break;
        case 33: L->m_tHalfLog.vStep(n); break;
        case 10: case 28: L->m_tShapes.vStep(n); break;
        default: break;
    }
}

namespace {
// The chart's value unit: its fine step at scale 100.
double dValueUnit(C_TEKCHART* p) {
    // No chart or a zero step gives 1, so the scaled moves that multiply by this unit do not turn
    // into moves by nothing.
    if (!p) return 1;
    const T_ScaledValue t = p->tFineStep().oNormalized();
    return t.fValue != 0 ? t.fValue : 1;
}

// The selected line's bars moved by n; a line pushed before the first bar
// starts at bar 0 with its span. Times past the last record count from it.
template <class G>
void vMoveBars(const C_TEK_DOC& d, G& g, int n) {
    const int iLast = d.iGetRecordCount() - 1;
    int b1 = d.iTimeToPos(g.p1.iTime, g.p1.iOvershoot), b2 = d.iTimeToPos(g.p2.iTime, g.p2.iOvershoot);
    const int iSpan = b2 - b1;
    // A line that starts beyond the records is first pulled back to the last bar. With the last
    // bar at 99, a line at 120 to 130 moved by -5 ends at 94 to 104, not 115 to 125.
    if (b1 > iLast) {
        b1 = iLast;
        b2 = b1 + iSpan;
    }
    b1 += n;
    b2 += n;
    if (b1 < 0 || b2 < 1) {
        // The leftmost end is put on bar 0 and the span is kept. Bars 2 and 10 moved by -5 become
        // 0 and 8; a line drawn right to left, 10 and 2, becomes 8 and 0.
        b1 = iSpan >= 0 ? 0 : -iSpan;
        b2 = b1 + iSpan;
    }
    C_TEK_DOC::T_TimePos t;
    d.pPosToTime(&t, b1);
    g.p1.iTime = t.first;
    g.p1.iOvershoot = t.second;
    d.pPosToTime(&t, b2);
    g.p2.iTime = t.first;
    g.p2.iOvershoot = t.second;
}
}  // namespace

int C_TEK_VIEW::iMoveGoldenLinear(int n) {
    C_LINEMAN_NODE* L = pCurrentLines();
    T_GOLDEN_LINE* g = L ? L->m_tGolden.pCurrent() : nullptr;
    if (!g || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return 0;
    vMoveBars(*m_pDoc, *g, n);
    // The line is changed in place, past the store's own functions, so the changed mark has to be
    // set by hand. Kind 1 has a mark of its own.
    L->m_dwChanged |= g->iKind == 1 ? LINES_GOLDEN_LR : LINES_GOLDEN;
    vSet(VIEW_LINES);
    return 1;
}

int C_TEK_VIEW::iMoveGoldenLog(int n) {
    C_LINEMAN_NODE* L = pCurrentLines();
    T_GOLDEN_LOG_LINE* g = L ? L->m_tGoldenLog.pCurrent() : nullptr;
    if (!g || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return 0;
    vMoveBars(*m_pDoc, *g, n);
    L->m_dwChanged |= g->iKind == 1 ? LINES_GOLDEN_LOG_LR : LINES_GOLDEN_LOG;
    vSet(VIEW_LINES);
    return 1;
}

void C_TEK_VIEW::vShiftGoldenLinear(int n, bool bScaled) {
    C_LINEMAN_NODE* L = pCurrentLines();
    T_GOLDEN_LINE* g = L ? L->m_tGolden.pCurrent() : nullptr;
    if (!g) return;
    // Scaled moves count in the chart's fine steps, others in whole value units: n = 3 with a step
    // of 0.5 moves the line by 1.5, unscaled by 3. Adding the same amount to both ends keeps their
    // difference.
    const double d = n * (bScaled ? dValueUnit(rBox(m_iCurrentBox).pChart()) : 1.0);
    g->p1.fValue = static_cast<float>(g->p1.fValue + d);
    g->p2.fValue = static_cast<float>(g->p2.fValue + d);
    L->m_dwChanged |= g->iKind == 1 ? LINES_GOLDEN_LR : LINES_GOLDEN;
    vSet(VIEW_LINES);
}

void C_TEK_VIEW::vShiftGoldenLog(int n, bool bScaled) {
    C_LINEMAN_NODE* L = pCurrentLines();
    T_GOLDEN_LOG_LINE* g = L ? L->m_tGoldenLog.pCurrent() : nullptr;
    C_TEKCHART* p = rBox(m_iCurrentBox).pChart();
    if (!g || !p) return;
    // Both ends move by the pixels the level moves, so the line keeps its
    // shape on the logarithmic scale.
    const double d = n * (bScaled ? dValueUnit(p) : 1.0);
    const double y1 = p->dValueToY(g->p1.fValue);
    const double dy = p->dValueToY(static_cast<float>(g->p1.fValue + d)) - y1;
    // The second end is measured before either value is written, and it moves by the pixels found
    // for the first, not by the same value. On a logarithmic scale equal values would be unequal
    // distances.
    const double y2 = p->dValueToY(g->p2.fValue);
    g->p1.fValue = p->dYToValue(static_cast<int>(std::lround(y1 + dy)), 0);
    g->p2.fValue = p->dYToValue(static_cast<int>(std::lround(y2 + dy)), 0);
    // The log line carries its end values a second time, and these copies must follow the points.
    g->fValue1 = g->p1.fValue;
    g->fValue2 = g->p2.fValue;
    L->m_dwChanged |= g->iKind == 1 ? LINES_GOLDEN_LOG_LR : LINES_GOLDEN_LOG;
    vSet(VIEW_LINES);
}

// ---- previews ------------------------------------------------------------------------

void C_TEK_VIEW::vXorEditPreview() {
    if (m_iEditMode == 0 || m_iBoxCount == 0 || !m_pDoc || m_pDoc->iGetRecordCount() == 0) return;
    C_BOX_WITH_LINES& b = rBox(m_iCurrentBox);
    C_TEKCHART* pChart = b.pChart();
    if (!pChart) return;
    // The viewport set below lies one pixel inside the plot frame on each side, and these are its
    // last coordinates: a plot from 10 to 210 gives columns 11 to 209, numbered 0 to 198.
    const int maxX = b.m_rcPlot.right - b.m_rcPlot.left - 2, maxY = b.m_rcPlot.bottom - b.m_rcPlot.top - 2;
    if (m_iEditMode == 11) {
        vSetWriteMode(1);
        // The outline works in bars counted from the left edge of the window, and the smaller one
        // goes first whichever way the cursor was moved.
        const int a = std::min(m_iSavedCursor, m_iCursor) - m_iFirst, z = std::max(m_iSavedCursor, m_iCursor) - m_iFirst;
        vDrawRangeOutline(m_iCount, a, z);
        vSetWriteMode(0);
        return;
    }
    C_LINEMAN_NODE* L = b.m_pLines;
    if (!L) return;
    N_Frame::vSetViewPortTV(b.m_rcPlot.left + 1, b.m_rcPlot.top + 1, b.m_rcPlot.right - 1, b.m_rcPlot.bottom - 1, 1);
    vSetWriteMode(1);
    vSetLineStyle(0, 0xFFFF, 1);
    vSetColor(5);
    // Turning a point into pixels can throw. The catch lets control reach the lines at the end
    // that restore write mode, line style and viewport; without them later drawing would go on in
    // exclusive-or inside this box.
    try {
        const T_CHART_POINT tc = tCursorPoint();
        const T_LPOINT c = b.coord(tc);
        T_CHART_POINT ta = m_tAnchor1;
        ta.fValue = m_tAnchorValue.oNormalized().fValue;
        auto px = [&](const T_CHART_POINT& t) { return b.coord(t); };
        auto segment = [&](T_LPOINT p, T_LPOINT q) {
            // A result of 0 means that no part of the segment lies in the plot, so nothing is
            // drawn.
            if (clipSegment(p.x, p.y, q.x, q.y, maxX, maxY) != 0) vDrawLine(p.x, p.y, q.x, q.y);
        };
        auto selectedLine = [&] {
            const T_STRAIGHT_LINE* l = L->m_tLines.pCurrent();
            if (!l) return;
            const T_LPOINT p = px(l->p1), q = px(l->p2);
            drawExtendedLine(float(p.x), float(p.y), float(q.x), float(q.y), maxX, maxY, 5);
            // The parallel is drawn only while one is selected; an index at or past the end means
            // the line itself, as in bDeleteStraightLine.
            if (L->m_uCurrentPoint < l->vParallels.size()) {
                const T_LPOINT r = px(l->vParallels[L->m_uCurrentPoint]);
                drawParallelLine(float(p.x), float(p.y), float(q.x), float(q.y), float(r.x), float(r.y), maxX, maxY, 5);
            }
        };
        auto selectedGolden = [&](const T_CHART_POINT& p1, const T_CHART_POINT& p2, bool bExt, int iKind) {
            const T_LPOINT p = px(p1), q = px(p2);
            if (bExt) drawGoldenLevelsExtended(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_PREVIEW, p1.fValue, p2.fValue, false);
            else if (iKind == 1) drawGoldenLevelsToEdge(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_PREVIEW, p1.fValue, p2.fValue, false);
            else drawGoldenLevels(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_PREVIEW, p1.fValue, p2.fValue, false);
        };
        switch (m_iEditMode) {
            case 1: case 3: segment(px(ta), c); break;
            case 6: {
                const T_LPOINT a = px(ta);
                if (m_iAnchorCount < 2) {
                    segment(a, c);
                } else {
                    // The cursor is the middle point of the curve and the second anchor its end,
                    // the same order in which bAddArc stores the three points.
                    const T_LPOINT z = px(m_tAnchor2);
                    vDrawCurve(a.x, a.y, c.x, c.y, z.x, z.y);
                }
                break;
            }
            case 4: {
                const T_LPOINT a = px(ta);
                // The radius is the larger of the two distances, not the diagonal: 30 across and
                // 40 down give 40, not 50.
                const int r = std::max(std::abs(c.x - a.x), std::abs(c.y - a.y));
                vDrawEllipse(a.x, a.y, 0, 360, r, r);
                break;
            }
            case 5: {
                const T_LPOINT a = px(ta);
                vDrawEllipse(a.x, a.y, 0, 360, std::abs(c.x - a.x), std::abs(c.y - a.y));
                break;
            }
            case 13: case 35: {
                const T_LPOINT a = px(ta);
                // The cursor may be on any side of the anchor, so the corners are sorted into
                // left, top, right and bottom.
                vDrawRectangle(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y));
                break;
            }
            case 7: case 34: {
                const int ppb = std::max(iPixelsPerBar(), 1);
                for (int n : kFibonacci) {
                    // The offsets match the stored lines: at 6 pixels a bar with the cursor at x =
                    // 100, the numbers 1, 5 and 8 fall on 100, 124 and 142 to the right, or 100,
                    // 76 and 58 to the left.
                    const int x = m_iEditMode == 7 ? c.x + (n - 1) * ppb : c.x - (n - 1) * ppb;
                    // The distances only grow, so the first line outside the plot ends the loop.
                    if (m_iEditMode == 7 ? x > maxX : x <= 0) break;
                    vDrawLine(x, 0, x, maxY);
                }
                break;
            }
            case 14: case 21: {
                const T_LPOINT a = px(ta);
                drawGoldenLevels(a.x, a.y, c.x, c.y, maxX, maxY, LEVELS_PREVIEW, ta.fValue, tc.fValue, false);
                break;
            }
            case 15: case 22: {
                const T_LPOINT a = px(ta);
                drawGoldenLevelsToEdge(a.x, a.y, c.x, c.y, maxX, maxY, LEVELS_PREVIEW, ta.fValue, tc.fValue, false);
                break;
            }
            case 16: case 23: {
                const T_LPOINT a = px(ta);
                drawGoldenLevelsExtended(a.x, a.y, c.x, c.y, maxX, maxY, LEVELS_PREVIEW, ta.fValue, tc.fValue, false);
                break;
            }
            case 30: case 32: {
                const T_LPOINT a = px(ta);
                drawHalfLevels(a.x, a.y, c.x, c.y, maxX, maxY, LEVELS_PREVIEW, ta.fValue, tc.fValue, false);
                break;
            }
            case 2: case 9: case 20: case 27: selectedLine(); break;
            case 12: {
                selectedLine();
                const T_STRAIGHT_LINE* l = L->m_tLines.pCurrent();
                if (!l) break;
                const T_LPOINT p = px(l->p1), q = px(l->p2);
                // The points come from the same function that iAddParallelGroup uses, so the
                // preview shows the group that would be offered to the store.
                for (const T_CHART_POINT& g : vParallelGroup(*m_pDoc, *l, tc, m_pDoc->m_iDecimals)) {
                    const T_LPOINT r = px(g);
                    drawParallelLine(float(p.x), float(p.y), float(q.x), float(q.y), float(r.x), float(r.y), maxX, maxY, 5);
                }
                break;
            }
            case 8: case 29:
                if (const T_GANN_LINE* g = L->m_tGann.pCurrent()) {
                    const T_LPOINT o = px(g->tOrigin);
                    drawGannFan(o.x, o.y, g->iRising != 0, maxX, maxY, 5, 5);
                }
                break;
            case 17: case 18: case 19:
                if (const T_GOLDEN_LINE* g = L->m_tGolden.pCurrent()) selectedGolden(g->p1, g->p2, g->wExtended != 0, g->iKind);
                break;
            case 24: case 25: case 26:
                if (const T_GOLDEN_LOG_LINE* g = L->m_tGoldenLog.pCurrent())
                    selectedGolden(g->p1, g->p2, g->wExtended != 0, g->iKind);
                break;
            case 31: case 33: {
                // Linear and logarithmic half lines share one type, so only the list they are
                // taken from differs.
                const T_HALF_LINE* h = m_iEditMode == 31 ? L->m_tHalf.pCurrent() : L->m_tHalfLog.pCurrent();
                if (!h) break;
                const T_LPOINT p = px(h->p1), q = px(h->p2);
                drawHalfLevels(p.x, p.y, q.x, q.y, maxX, maxY, LEVELS_PREVIEW, h->p1.fValue, h->p2.fValue, false);
                break;
            }
            case 10: case 28:
                if (const T_SHAPE* s = L->m_tShapes.pCurrent()) {
                    const T_LPOINT p = px(s->p1), q = px(s->p2);
                    vSetColor(5);
                    switch (s->iKind) {
                        case SHAPE_SEGMENT: segment(p, q); break;
                        case SHAPE_CIRCLE: {
                            const int r = std::max(std::abs(q.x - p.x), std::abs(q.y - p.y));
                            vDrawEllipse(p.x, p.y, 0, 360, r, r);
                            break;
                        }
                        case SHAPE_ELLIPSE: vDrawEllipse(p.x, p.y, 0, 360, std::abs(q.x - p.x), std::abs(q.y - p.y)); break;
                        case SHAPE_ARC: {
                            const T_LPOINT m = px(s->p3);
                            // Here p3 is the bend and is passed between the ends, as in the arc's
                            // preview while it is being drawn.
                            vDrawCurve(p.x, p.y, m.x, m.y, q.x, q.y);
                            break;
                        }
                        case SHAPE_BOX:
                            vDrawRectangle(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
                            break;
                        case SHAPE_VERTICAL: vDrawLine(p.x, 0, p.x, maxY); break;
                        default: {
                            // A mark: a frame around its text.
                            const int w = s->iKind == SHAPE_TEXT_MARK ? static_cast<int>(s->sText.size()) * 8 : 48;
                            const int x = s->iKind == SHAPE_TEXT_MARK ? p.x : p.x - w / 2;
                            const int y = s->iKind == SHAPE_TEXT_MARK ? p.y : s->iOption == 1 ? p.y - 8 : p.y;
                            vDrawRectangle(x - 2, y - 2, x + w + 2, y + (s->iKind == SHAPE_TEXT_MARK ? 18 : 10));
                            break;
                        }
                    }
                }
                break;
            default: break;
        }
    } catch (...) {
        // A point the box cannot place has no preview.
    }
    vSetWriteMode(0);
    vSetLineStyle(0, 0xFFFF, 1);
    N_Frame::vSetViewPortTV(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
}
