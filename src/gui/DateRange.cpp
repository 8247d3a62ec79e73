/*
 * Converts between day numbers and dates, and runs two modal date pickers on one shared frame.
 * bRun gives events to the virtual vOnKey and then passes most mouse events on to the labels and
 * the list, whose handlers return as ENTER or ESC keys through vKey. A pick goes through vAccept,
 * which either moves from the start phase to the end phase or sets m_iResult, and a nonzero
 * m_iResult ends the loop. The list box holds just one page of rows, so both dialogs scroll by
 * refilling it from a new top day or index.
 */
#include "gui/DateRange.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "gui/Application.h"
#include "gui/SwitchDialog.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>

namespace N_DialogBoxes {

using N_GUI::T_GuiEvent;

namespace {

constexpr int32_t kWheelAway = 0xFFDA, kWheelToward = 0xFFDB, kLeftDown = 0xFFDC, kDoubleClick = 0xFFDE,
                  kRightDown = 0xFFDF, kMove = 0xFFE5;

// Day 0 was a Thursday, so adding 4 makes a remainder of 0 mean Sunday and 6 Saturday. The second
// + 7 and % 7 keep days before 1970 in 0..6: day -5 gives -1, then 6, a Saturday.
int iRowColor(int32_t iDay) {
    const int w = ((iDay + 4) % 7 + 7) % 7;
    return w == 0 ? 12 : w == 6 ? 9 : 15;
}

}  // namespace

// Years are counted from 1 March, which puts the leap day last and lets one formula give the month
// starts. 719468 moves day 0 to 0000-03-01, and 146097 days make a 400-year era. Day 0 gives era
// 4, doe 135080, yoe 369, doy 306 and mp 10, which is 1 January 1970.
void vCivilFromDay(int32_t iDay, int& y, int& m, int& d) {
    // Wide: a stored day number may be any 32-bit value.
    const int64_t z = int64_t{iDay} + 719468;
    // Division truncates toward zero, so a negative z is lowered first to get the floor: z = -1
    // gives era -1 and doe 146096, not a negative doe.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int32_t doe = static_cast<int32_t>(z - era * 146097);
    const int32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int32_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Inverse of vCivilFromDay, on the same March-based year. 2000-03-01 gives era 5, yoe 0 and doy 0,
// so 5 * 146097 - 719468 = 11017. The parts are not range-checked: 31 April comes out as 1 May.
int32_t iDayFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int32_t era = (y >= 0 ? y : y - 399) / 400;
    const int32_t yoe = y - era * 400;
    const int32_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool bIsSunday(int32_t iDay) { return ((iDay + 4) % 7 + 7) % 7 == 0; }

// The ROC year is the Gregorian year less 1911, so 2024-01-05 becomes "113-0105".
std::string sRocDateText(int32_t iDay) {
    int y, m, d;
    vCivilFromDay(iDay, y, m, d);
    char s[32];
    std::snprintf(s, sizeof s, "%03d-%02d%02d", y - 1911, m, d);
    return s;
}

std::string sCalendarDateText(int32_t iDay) {
    int y, m, d;
    vCivilFromDay(iDay, y, m, d);
    char s[32];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", y, m, d);
    return s;
}

// At 04:59 on the 2nd this still answers the 1st. Weekends are not skipped, so the result may be a
// Sunday.
int32_t iTradingToday() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    return iDayFromCivil(t.iYear, t.iMonth, t.iDay) - (t.iHour < 5 ? 1 : 0);
}

// ---- the common frame ----------------------------------------------------------

C_DateDialogBase::C_DateDialogBase() {
    vAddChild(&m_tTitle);
    vAddChild(&m_tReturn);
    vAddChild(&m_tList);
    m_tTitle.vSetTextColor(10);
    m_tReturn.vSetTextColor(10);
    m_tList.m_iCurBkColor = 1;
    m_tTitle.vSetEventHandler(kDoubleClick, this, &C_DateDialogBase::vOnBack);
    m_tReturn.vSetEventHandler(kLeftDown, this, &C_DateDialogBase::vOnBack);
    vEnableLabelHover(m_tReturn);
    m_tList.vSetDoubleClickHandler(this, &C_DateDialogBase::vOnListDoubleClick);
    const int F = iGetFontSize();
    // Calls the base version on purpose: it sets only the dialog's own centred box. The labels and
    // the list are placed when a derived constructor calls vSetRect again, after m_bWideList has
    // its final value.
    C_Control::vSetRect((iGetScreenWidth() - 6 * F) / 2, (iGetScreenHeight() - 15 * F) / 2, 6 * F, 15 * F);
}

void C_DateDialogBase::vSetRect(int32_t x, int32_t y, int32_t W, int32_t H) {
    C_Control::vSetRect(x, y, W, H);
    const int F = iGetFontSize();
    const int tx = static_cast<int>(x + F * 0.5 - 1), ty = static_cast<int>(y + F * 0.5);
    m_tTitle.vSetRect(tx, ty, W - F + 2, F);
    // The list starts two font heights below the top, and this height leaves room for the return
    // label. With F = 16 and H = 240 it is 180: the list spans y + 32 to y + 212 and the label
    // starts at y + 213.
    const int lh = H - 7 * (F / 2) - 4;
    for (N_GUI::N_Controls::C_Lable* l : {&m_tTitle, &m_tReturn}) l->vSetFontSize(F);
    m_tList.vSetFontSize(F);
    if (m_bWideList)
        m_tList.vSetRect(x + F / 2, y + 2 * F, W - F, lh);
    else
        m_tList.vSetRect(x + 2 * (F / 2), y + 2 * F, W - 2 * F, lh);
    m_tReturn.vSetRect(tx, y + 2 * F + H - 7 * (F / 2) - 3, W - F + 2, F);
}

void C_DateDialogBase::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), 14);
    m_tTitle.vDraw();
    m_tList.vDraw();
    m_tReturn.vDraw();
}

// The list never holds more than one page, so its own scroll offset stays 0 and r is a row of that
// page. An empty list returns early because clamp needs an upper bound of at least 0.
void C_DateDialogBase::vSetRow(int32_t r) {
    if (m_tList.m_vItems.empty()) return;
    m_tList.m_iTop = 0;
    m_tList.m_iCurRow = std::clamp(r, 0, m_tList.iCount() - 1);
}

void C_DateDialogBase::vAddRow(const std::string& sText, int32_t iDay) {
    N_GUI::N_Controls::T_ListItem it;
    it.sText = sText;
    it.iColor = it.iCurColor = iRowColor(iDay);
    // The day number travels with the row so that bRun can test a row for Sunday without knowing
    // which dialog filled it.
    it.iValue = iDay;
    m_tList.m_vItems.push_back(it);
}

// Mouse actions become key events here, so clicks and keys share the rules in the derived vOnKey.
void C_DateDialogBase::vKey(int32_t iCode) {
    T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    ev.iCode = iCode;
    vOnKey(&ev);
}

bool C_DateDialogBase::bInside(int32_t x, int32_t y) const { return bHitTest(x, y); }

void C_DateDialogBase::vOnBack(void* pData, T_GuiEvent*) { static_cast<C_DateDialogBase*>(pData)->vKey(27); }

void C_DateDialogBase::vOnListDoubleClick(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_DateDialogBase*>(pData);
    const int32_t i = d->m_tList.iItemAt(pEvent->iX, pEvent->iY);
    // The row under the pointer is selected before ENTER is sent, because ENTER picks the current
    // row. A double click beside the rows picks whatever row was current.
    if (i >= 0) d->m_tList.iSetCurSel(i);
    d->vKey(13);
}

void C_DateDialogBase::vStartPhase() {
    // The end phase keeps the list as it is, so the cursor stays on the start just picked. Going
    // back to the start phase refills the first page and loses the scroll position.
    if (m_bEndPhase) {
        m_tTitle.vSetText("終止日期");
        return;
    }
    m_tTitle.vSetText(m_bSingleDate ? "設定日期" : "起始日期");
    vFillFirstPage();
    m_tReturn.vSetText("返 回(ESC)");
}

bool C_DateDialogBase::bOnMouse(const T_GuiEvent* pEvent) {
    if (pEvent->iKind != N_GUI::GUI_EVENT_MOUSE) return false;
    if (pEvent->iCode == kRightDown)
        vKey(27);
    else if (pEvent->iCode == kLeftDown && !bInside(pEvent->iX, pEvent->iY))
        m_iResult = 2;
    return true;
}

// rStart is written as soon as the first phase ends and stays written if the user cancels later,
// so the results count only when bRun returns true.
void C_DateDialogBase::vAccept(int32_t iPicked, int32_t& rStart, int32_t& rEnd) {
    if (m_bEndPhase) {
        rEnd = iPicked;
        m_iResult = 1;
    } else {
        rStart = iPicked;
        if (m_bSingleDate) {
            m_iResult = 1;
        } else {
            m_bEndPhase = 1;
            vStartPhase();
            vDraw();
        }
    }
}

void C_DateDialogBase::vGoBack() {
    if (m_bEndPhase) {
        m_bEndPhase = 0;
        vStartPhase();
        vDraw();
    } else {
        m_iResult = 2;
    }
}

bool C_DateDialogBase::bRun(bool bSundays) {
    m_iResult = 0;
    m_bEndPhase = 0;
    N_GUI::C_Application app;
    app.vAddControl(this);
    // The screen must be saved before the first vDraw, or the dialog itself would be put back at
    // the end.
    vSaveBackground();
    vStartPhase();
    vDraw();
    T_GuiEvent ev = N_GUI::vGetEvent();
    // The program closing cancels the dialog at once, whatever the phase.
    auto vTake = [this](T_GuiEvent& e) {
        if (e.iKind == N_GUI::GUI_EVENT_KEY && e.iCode == KEY_CLOSING) m_iResult = 2;
        else vOnKey(&e);
    };
    vTake(ev);
    while (m_iResult == 0) {
        const int32_t c = ev.iCode;
        // The event has already been through vOnKey; this second step lets the child controls see
        // it. A right click is not passed on, since bOnMouse has dealt with it.
        if (ev.iKind == N_GUI::GUI_EVENT_MOUSE &&
            (c == kWheelAway || c == kWheelToward || c == kLeftDown || c == kDoubleClick || c == kMove)) {
            const int32_t iBefore = m_tList.iGetCurSel();
            app.bDispatchEvent(&ev);
            const int32_t iAfter = m_tList.iGetCurSel();
            // Selection by mouse happens inside the list box, which knows nothing of Sundays, so
            // the row is checked afterwards and the earlier one restored. A double click on a
            // Sunday also ends here, because vOnKey refuses its ENTER.
            if (m_iResult == 0 && bSundays && iAfter >= 0 && iAfter < m_tList.iCount() &&
                bIsSunday(m_tList.m_vItems[static_cast<size_t>(iAfter)].iValue)) {
                vSetRow(iBefore);
                m_tList.vRedrawItems();
            }
        } else {
            app.vRunTimers();
        }
        if (m_iResult != 0) break;
        ev = N_GUI::vGetEvent();
        vTake(ev);
    }
    vRestoreBackground();
    app.vRemoveControl(this);
    return m_iResult == 1;
}

// ---- the range of day numbers ----------------------------------------------------

C_DateRange::C_DateRange(bool bTradingDays) : m_bTradingDays(bTradingDays) {
    // Must be set before vSetRect, which reads it. The box is 6 font heights wide: the wide list
    // gets 5 of them, ten half-width columns for "2024-01-05", and the narrow one 4, eight columns
    // for "113-0105".
    m_bWideList = !bTradingDays;
    vSetRect(m_iX, m_iY, m_iWidth, m_iHeight);
}

C_DateRange::~C_DateRange() = default;

void C_DateRange::vFillList(int32_t iTop, int32_t iCursor) {
    m_iTopDay = iTop;
    m_tList.m_vItems.clear();
    m_tList.m_iTop = m_tList.m_iCurRow = 0;
    // Bounds left at -1 arrive here as a top of -1 and give an empty list.
    if (iTop < 0) return;
    for (int32_t d = iTop; static_cast<int32_t>(m_tList.m_vItems.size()) < iPage(); ++d) {
        if (m_bTradingDays && !bInRange(d)) break;
        vAddRow(m_bTradingDays ? sRocDateText(d) : sCalendarDateText(d), d);
    }
    const int32_t r = iCursor - iTop;
    vSetRow(r >= 0 && r < m_tList.iCount() ? r : 0);
}

void C_DateRange::vFillFirstPage() {
    const int32_t P = iPage();
    if (m_bTradingDays) {
        // Shows the last page with the cursor on the last day. With 10 rows, days 100 to 130 start
        // at 121, while days 100 to 104 fit and start at 100.
        vFillList(m_iMaxDay - m_iMinDay < P ? m_iMinDay : m_iMaxDay - P + 1, m_iMaxDay);
    } else {
        const int32_t d = m_iMinDay < 0 ? iTradingToday() : m_iMaxDay;
        vFillList(std::max(0, d - P / 2), d);
    }
}

// Moves the page by s days while the cursor keeps its row. With trading days the step is cut at
// the bounds: with a minimum of 100 and a top of 104, a step of -10 becomes -4. The calendar stops
// only at day 0.
int32_t C_DateRange::iScrollDays(int32_t s) {
    const int32_t P = iPage();
    if (m_bTradingDays) {
        if (s <= 0) {
            if (!bInRange(m_iTopDay + s)) {
                if (m_iTopDay == m_iMinDay) return 0;
                s = m_iMinDay - m_iTopDay;
            }
        } else {
            const int32_t L = m_iTopDay + P - 1;
            if (!bInRange(L + s)) {
                if (L >= m_iMaxDay) return 0;  // also a range shorter than the page
                s = m_iMaxDay - L;
            }
        }
    }
    const int32_t iOldTop = m_iTopDay, iRowKept = std::max(0, iRow());
    const int32_t iTop = std::max(0, m_iTopDay + s);
    vFillList(iTop, iTop + iRowKept);
    return m_iTopDay - iOldTop;
}

void C_DateRange::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent) return;
    const int32_t P = iPage();
    int32_t a = iRow();
    const int32_t k = pEvent->iCode;
    if (bOnMouse(pEvent) || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    switch (k) {
    case 13:
        // An empty list has no day to store.
        if (a < 0 || bSundayAt(a)) return;
        vAccept(m_iTopDay + a, m_iStartDay, m_iEndDay);
        return;
    case 27: vGoBack(); return;
    case 129: {
        // min(-1, ...) keeps the step at one day or more when half a page rounds to 0.
        const int32_t taken = iScrollDays(std::min(-1, m_bTradingDays ? -P : -(P / 2)));
        a = iRow();
        if (bSundayAt(a)) {
            // If the step was cut to a single day, scrolling one day forward would undo it, so
            // from the last row the cursor moves up instead. Otherwise the scroll puts Monday
            // under the unmoved cursor.
            if (a == P - 1 && a > 0 && taken == -1)
                vSetRow(a - 1);
            else
                iScrollDays(1);
        }
        break;
    }
    case 130: {
        const int32_t taken = iScrollDays(std::max(1, m_bTradingDays ? P : P / 2));
        a = iRow();
        if (bSundayAt(a)) {
            if (a == 0 && P > 1 && taken == 1)
                vSetRow(1);
            else
                iScrollDays(-1);
        }
        break;
    }
    case 131:
        if (!m_bTradingDays || a < 0) return;
        // iScrollDays cuts this step so that m_iMaxDay lands on the bottom row.
        if (m_iMaxDay - (m_iTopDay + a) >= P) iScrollDays(m_iMaxDay - (m_iTopDay + a));
        vSetRow(m_tList.iCount() - 1);
        break;
    case 132:
        if (!m_bTradingDays || a < 0) return;
        if ((m_iTopDay + a) - m_iMinDay >= P) iScrollDays(-((m_iTopDay + a) - m_iMinDay));
        vSetRow(bSundayAt(0) ? 1 : 0);
        break;
    case 134:
        if (a < 0) return;
        if (a == 0) {
            iScrollDays(-1);
            if (bSundayAt(0)) iScrollDays(-1);
        } else {
            vSetRow(a - 1);
            // Steps over a Sunday: from Monday in row 3 the cursor passes row 2 and stops on
            // Saturday in row 1. If the Sunday is in row 0, the page scrolls and brings Saturday
            // there.
            if (bSundayAt(a - 1)) {
                if (a - 1 > 0)
                    vSetRow(a - 2);
                else
                    iScrollDays(-1);
            }
        }
        break;
    case 136:
        if (a < 0) return;
        if (a >= P - 1) {
            iScrollDays(1);
            if (bSundayAt(iRow())) iScrollDays(1);
        } else if (a + 1 < m_tList.iCount()) {
            vSetRow(a + 1);
            if (bSundayAt(a + 1)) {
                if (a + 1 < P - 1 && a + 2 < m_tList.iCount())
                    vSetRow(a + 2);
                else
                    iScrollDays(1);
            }
        }
        break;
    default:
        return;
    }
    m_tList.vDraw();
}

bool C_DateRange::bDoModal() { return bRun(m_bTradingDays); }

// ---- the list of days ------------------------------------------------------------

C_ListDateRange::C_ListDateRange() { vSetRect(m_iX, m_iY, m_iWidth, m_iHeight); }

C_ListDateRange::~C_ListDateRange() = default;

// An unset or outdated index answers 0, which is also the number of 1970-01-01, so test
// m_iStartIndex to tell the two apart.
int32_t C_ListDateRange::iGetStartDay() const {
    return m_iStartIndex >= 0 && m_iStartIndex < static_cast<int32_t>(m_vDays.size())
               ? m_vDays[static_cast<size_t>(m_iStartIndex)]
               : 0;
}

int32_t C_ListDateRange::iGetEndDay() const {
    return m_iEndIndex >= 0 && m_iEndIndex < static_cast<int32_t>(m_vDays.size()) ? m_vDays[static_cast<size_t>(m_iEndIndex)]
                                                                                  : 0;
}

void C_ListDateRange::vFillList(int32_t iTop, int32_t iCursor) {
    m_iTopIndex = std::max(0, iTop);
    m_tList.m_vItems.clear();
    m_tList.m_iTop = m_tList.m_iCurRow = 0;
    for (int32_t i = m_iTopIndex; i < static_cast<int32_t>(m_vDays.size()) && m_tList.iCount() < iPage(); ++i)
        vAddRow(sRocDateText(m_vDays[static_cast<size_t>(i)]), m_vDays[static_cast<size_t>(i)]);
    const int32_t r = iCursor - m_iTopIndex;
    vSetRow(r >= 0 && r < m_tList.iCount() ? r : 0);
}

void C_ListDateRange::vFillFirstPage() {
    const int32_t n = static_cast<int32_t>(m_vDays.size());
    vFillList(std::max(n - iPage(), 0), n - 1);
}

// Counts positions in m_vDays, not calendar days. A step down is cut so that the last page stays
// full: with 25 days, 10 rows and a top of 12, a step of 10 becomes 3.
int32_t C_ListDateRange::iScroll(int32_t s) {
    const int32_t n = static_cast<int32_t>(m_vDays.size());
    if (s <= 0) {
        if (m_iTopIndex + s < 0) {
            if (m_iTopIndex == 0) return 0;
            s = -m_iTopIndex;
        }
    } else if (m_iTopIndex + s + iPage() > n) {
        if (m_iTopIndex >= n - 1) return 0;
        s = std::max(0, n - m_iTopIndex - iPage());
        if (s == 0) return 0;
    }
    const int32_t iOld = m_iTopIndex, iRowKept = std::max(0, iRow());
    vFillList(m_iTopIndex + s, m_iTopIndex + s + iRowKept);
    return m_iTopIndex - iOld;
}

void C_ListDateRange::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent) return;
    const int32_t P = iPage(), a = iRow(), k = pEvent->iCode;
    if (bOnMouse(pEvent) || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    switch (k) {
    case 13:
        if (a < 0) return;  // an empty list has no position to store
        // Positions are stored here, not days, so m_vDays must stay unchanged until iGetStartDay
        // and iGetEndDay have been read.
        vAccept(m_iTopIndex + a, m_iStartIndex, m_iEndIndex);
        return;
    case 27: vGoBack(); return;
    case 129: iScroll(std::min(-1, -P)); break;
    case 130: iScroll(std::max(1, P)); break;
    case 134:
        if (a > 0)
            vSetRow(a - 1);
        else
            iScroll(-1);
        break;
    case 136:
        if (a >= 0 && a + 1 < m_tList.iCount())
            vSetRow(a + 1);
        else
            iScroll(1);
        break;
    case 131:
        iScroll(static_cast<int32_t>(m_vDays.size()) - 1);
        vSetRow(m_tList.iCount() - 1);
        break;
    case 132: vSetRow(0); break;
    default: return;
    }
    m_tList.vDraw();
}

bool C_ListDateRange::bDoModal() { return bRun(false); }

}  // namespace N_DialogBoxes
