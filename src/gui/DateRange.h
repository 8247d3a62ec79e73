// The date-range dialogs: a start day and an end day (or one day) picked
// from a scrolling list of dates. C_DateRange runs over a range of day
// numbers (trading days with ROC dates between bounds, or the calendar
// around today); C_ListDateRange over a list of days and answers positions.
#pragma once

#include "gui/Control.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_DialogBoxes {

// Day numbers count local days since 1970-01-01 (proleptic Gregorian).
int32_t iDayFromCivil(int iYear, int iMonth, int iDay);
void vCivilFromDay(int32_t iDayNumber, int& iYear, int& iMonth, int& iDay);
bool bIsSunday(int32_t iDay);
// "%03d-%02d%02d" with the ROC year.
std::string sRocDateText(int32_t iDay);
// "%04d-%02d-%02d".
std::string sCalendarDateText(int32_t iDay);
// Today's trading day: the day changes at 05:00 local time.
int32_t iTradingToday();

// The common frame of both dialogs: title, day list, return label.
class C_DateDialogBase : public N_GUI::C_Dialog {
public:
    C_DateDialogBase();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;

    N_GUI::N_Controls::C_Lable m_tTitle;
    N_GUI::N_Controls::C_Lable m_tReturn;
    N_GUI::N_Controls::C_ListBox m_tList;
    int32_t m_bEndPhase = 0;
    int32_t m_iResult = 0;  // 1 picked, 2 cancelled
    bool m_bSingleDate = false;

protected:
    int32_t iPage() const { return m_tList.m_iPageRows; }
    int32_t iRow() const { return m_tList.iGetCurSel(); }
    void vSetRow(int32_t r);
    void vAddRow(const std::string& sText, int32_t iDay);
    void vKey(int32_t iCode);
    bool bInside(int32_t x, int32_t y) const;
    // The private run from the start phase: events to vOnKey, mouse through
    // the application; bSundays puts back a cursor the mouse left on a Sunday.
    bool bRun(bool bSundays);
    // Titles the phase; the start phase also fills the first page and names
    // the return label.
    void vStartPhase();
    // A right click goes back, a left click outside cancels; true when
    // pEvent was the mouse.
    bool bOnMouse(const N_GUI::T_GuiEvent* pEvent);
    // ENTER on iPicked: the end phase keeps it in rEnd and closes; the start
    // phase keeps it in rStart and closes (one date) or asks for the end.
    void vAccept(int32_t iPicked, int32_t& rStart, int32_t& rEnd);
    // ESC: from the end phase back to the start, from the start cancelled.
    void vGoBack();
    bool m_bWideList = false;

private:
    static void vOnBack(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnListDoubleClick(void* pData, N_GUI::T_GuiEvent* pEvent);
    virtual void vFillFirstPage() = 0;
};

class C_DateRange : public C_DateDialogBase {
public:
    explicit C_DateRange(bool bTradingDays);
    ~C_DateRange() override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    bool bDoModal() override;

    int32_t m_iMinDay = -1;
    int32_t m_iMaxDay = -1;
    int32_t m_iStartDay = 0;
    int32_t m_iEndDay = 0;
    int32_t m_iTopDay = 0;
    bool m_bTradingDays;

private:
    void vFillFirstPage() override;
    void vFillList(int32_t iTop, int32_t iCursor);
    // The step actually taken (0 when nothing moved).
    int32_t iScrollDays(int32_t iStep);
    bool bInRange(int32_t d) const { return d >= m_iMinDay && d <= m_iMaxDay; }
    bool bSundayAt(int32_t iRow) const { return m_bTradingDays && iRow >= 0 && bIsSunday(m_iTopDay + iRow); }
};

class C_ListDateRange : public C_DateDialogBase {
public:
    C_ListDateRange();
    ~C_ListDateRange() override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    bool bDoModal() override;
    int32_t iGetStartDay() const;
    int32_t iGetEndDay() const;

    int32_t m_iStartIndex = -1;
    int32_t m_iEndIndex = -1;
    int32_t m_iTopIndex = 0;
    std::vector<int32_t> m_vDays;

private:
    void vFillFirstPage() override;
    void vFillList(int32_t iTop, int32_t iCursor);
    int32_t iScroll(int32_t iStep);
};

}  // namespace N_DialogBoxes
