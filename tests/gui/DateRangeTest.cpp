// The date-range dialogs with scripted events on a headless screen:
// trading-day mode with its Sunday skipping, calendar mode around the
// 05:00 day change, the list mode, and the empty range.
#include "support/GuiTestScreen.h"
#include "gui/DateRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace N_DialogBoxes;

namespace {

// Day 20002 (2024-10-06) is a Sunday; 20001 a Saturday.
constexpr int32_t kSunday = 20002;

class DateRangeTest : public guitest::C_GuiScreenTest {
protected:
    void vKeys(std::initializer_list<int> k) {
        for (int c : k) m_pHost->vPost(c);
    }
    // The screen position of a row of the dialog's list.
    static int iRowY(const C_DateDialogBase& d, int r) { return d.m_tList.m_iY + r * iGetFontSize() + 3; }
};

TEST(DateTextTest, RowTextsAndWeekdays) {
    EXPECT_TRUE(bIsSunday(kSunday));
    EXPECT_FALSE(bIsSunday(kSunday - 1));
    EXPECT_EQ(sRocDateText(kSunday), "113-1006");
    EXPECT_EQ(sRocDateText(11323), "090-0101");
    EXPECT_EQ(sCalendarDateText(kSunday), "2024-10-06");
    EXPECT_EQ(sCalendarDateText(0), "1970-01-01");
}

// A stored day number of any 32-bit value (a damaged settings file) is a
// calendar date, the ordinary ones as before.
TEST(DateTextTest, EveryDayNumberIsADate) {
    struct T_Case {
        int32_t iDay;
        int y, m, d;
    } cases[] = {{0, 1970, 1, 1},           {19727, 2024, 1, 5},         {-719468, 0, 3, 1},
                 {INT32_MAX, 5881580, 7, 11}, {INT32_MIN, -5877641, 6, 23}, {INT32_MAX - 719468, 5879610, 9, 9}};
    for (const T_Case& c : cases) {
        int y = 0, m = 0, d = 0;
        vCivilFromDay(c.iDay, y, m, d);
        EXPECT_EQ(y, c.y) << c.iDay;
        EXPECT_EQ(m, c.m) << c.iDay;
        EXPECT_EQ(d, c.d) << c.iDay;
    }
    EXPECT_EQ(iDayFromCivil(2024, 1, 5), 19727);
}

TEST_F(DateRangeTest, TradingDaysShortAndLongRanges) {
    {
        C_DateRange d(true);
        d.m_iMinDay = kSunday - 6;  // Monday to Friday
        d.m_iMaxDay = kSunday - 2;
        vKeys({13, 134, 134, 13});
        ASSERT_TRUE(d.bDoModal());
        EXPECT_EQ(d.m_iStartDay, kSunday - 2) << "the cursor starts on the last day";
        EXPECT_EQ(d.m_iEndDay, kSunday - 4);
        EXPECT_EQ(d.m_iTopDay, kSunday - 6) << "a range shorter than the page starts at its first day";
        EXPECT_EQ(d.m_tList.m_vItems[0].sText, "113-0930");
    }
    C_DateRange d(true);
    d.m_iMinDay = kSunday - 100;
    d.m_iMaxDay = kSunday + 2;
    d.m_bSingleDate = true;
    vKeys({13});
    ASSERT_TRUE(d.bDoModal());
    const int P = d.m_tList.m_iPageRows;
    ASSERT_GT(P, 3);
    EXPECT_EQ(d.m_iStartDay, kSunday + 2);
    EXPECT_EQ(d.m_iTopDay, kSunday + 2 - P + 1) << "a longer range ends at its last day";
    EXPECT_EQ(d.m_tTitle.m_sText, "設定日期");
    const auto& it = d.m_tList.m_vItems[static_cast<size_t>(P - 3)];
    EXPECT_EQ(it.iValue, kSunday);
    EXPECT_EQ(it.iColor, 12) << "Sundays in light red";
    EXPECT_EQ(d.m_tList.m_vItems[static_cast<size_t>(P - 4)].iColor, 9) << "Saturdays in light blue";
}

TEST_F(DateRangeTest, SundaysAreSkippedAndRefused) {
    C_DateRange d(true);
    d.m_iMinDay = kSunday - 6;
    d.m_iMaxDay = kSunday + 2;
    d.m_bSingleDate = true;
    vKeys({134, 134, 13});  // Tuesday, Monday, (Sunday skipped) Saturday
    ASSERT_TRUE(d.bDoModal());
    EXPECT_EQ(d.m_iStartDay, kSunday - 1);

    // ENTER on a Sunday does nothing; a click that leaves the cursor on one is reverted.
    C_DateRange s(true);
    s.m_iMinDay = kSunday - 6;
    s.m_iMaxDay = kSunday;
    s.m_bSingleDate = true;
    m_pHost->vPost(13);
    m_pHost->vPost(134);
    m_pHost->vPost(0xFFDC, 1, s.m_tList.m_iX + 5, iRowY(s, 6));  // the Sunday row
    m_pHost->vPost(13);
    ASSERT_TRUE(s.bDoModal());
    EXPECT_EQ(s.m_iStartDay, kSunday - 1) << "the cursor went back to Saturday";
}

TEST_F(DateRangeTest, EscapeAndTheMouse) {
    C_DateRange d(true);
    d.m_iMinDay = kSunday - 6;
    d.m_iMaxDay = kSunday - 2;
    vKeys({13, 27});  // start chosen, then back to the start phase
    m_pHost->vPost(0xFFDE, 1, d.m_tList.m_iX + 5, iRowY(d, 1));  // a double click chooses a row
    vKeys({13});
    ASSERT_TRUE(d.bDoModal());
    EXPECT_EQ(d.m_iStartDay, kSunday - 5);
    EXPECT_EQ(d.m_iEndDay, kSunday - 5);
    EXPECT_EQ(d.m_tTitle.m_sText, "終止日期");

    C_DateRange e(true);
    e.m_iMinDay = kSunday - 6;
    e.m_iMaxDay = kSunday - 2;
    vKeys({13, 27, 27});
    EXPECT_FALSE(e.bDoModal()) << "ESC in the start phase cancels";
    C_DateRange o(true);
    o.m_iMinDay = kSunday - 6;
    o.m_iMaxDay = kSunday - 2;
    m_pHost->vPost(0xFFDC, 1, 0, 0);
    EXPECT_FALSE(o.bDoModal()) << "a press outside cancels";

    // An empty range confirms nothing: ENTER is ignored.
    C_DateRange none(true);
    none.m_iMinDay = kSunday;
    none.m_iMaxDay = kSunday - 1;
    vKeys({13, 13, 27});
    EXPECT_FALSE(none.bDoModal());
    EXPECT_TRUE(none.m_tList.m_vItems.empty());
}

TEST_F(DateRangeTest, CalendarModeChangesDayAtFiveAndNeverGoesNegative) {
    auto& t = m_pHost->m_clock.m_tLocal;
    t.iYear = 2024;
    t.iMonth = 10;
    t.iDay = 7;
    t.iHour = 3;
    {
        C_DateRange d(false);
        d.m_bSingleDate = true;
        vKeys({13});
        ASSERT_TRUE(d.bDoModal());
        EXPECT_EQ(d.m_iStartDay, kSunday) << "at 03:00 the cursor stands on yesterday";
        EXPECT_EQ(d.m_tList.m_vItems[0].sText.size(), 10u) << "calendar dates";
    }
    t.iHour = 5;
    {
        C_DateRange d(false);
        d.m_bSingleDate = true;
        vKeys({13});
        ASSERT_TRUE(d.bDoModal());
        EXPECT_EQ(d.m_iStartDay, kSunday + 1) << "Sundays are no obstacle in calendar mode";
    }
    t = N_Platform::T_LocalTime();  // 1970-01-01
    t.iHour = 12;
    C_DateRange d(false);
    d.m_bSingleDate = true;
    vKeys({129, 129, 134, 134, 13});
    ASSERT_TRUE(d.bDoModal());
    EXPECT_EQ(d.m_iTopDay, 0);
    EXPECT_GE(d.m_iStartDay, 0);
}

TEST_F(DateRangeTest, ListOfDays) {
    C_ListDateRange d;
    d.m_vDays = {kSunday - 30, kSunday - 20, kSunday - 10};
    vKeys({13, 134, 13});
    ASSERT_TRUE(d.bDoModal());
    EXPECT_EQ(d.m_iStartIndex, 2);
    EXPECT_EQ(d.m_iEndIndex, 1);
    EXPECT_EQ(d.iGetStartDay(), kSunday - 10);
    EXPECT_EQ(d.iGetEndDay(), kSunday - 20);

    C_ListDateRange none;
    vKeys({13, 27});
    EXPECT_FALSE(none.bDoModal());
    EXPECT_EQ(none.iGetStartDay(), 0);

    // A long list: paging by the page and END to the last position.
    C_ListDateRange l;
    for (int i = 0; i < 40; ++i) l.m_vDays.push_back(kSunday - 40 + i);
    l.m_bSingleDate = true;
    vKeys({132, 129, 129, 129, 13});
    ASSERT_TRUE(l.bDoModal());
    EXPECT_EQ(l.m_iStartIndex, 0);
    C_ListDateRange e;
    e.m_vDays = l.m_vDays;
    e.m_bSingleDate = true;
    vKeys({129, 131, 13});
    ASSERT_TRUE(e.bDoModal());
    EXPECT_EQ(e.m_iStartIndex, 39);
}

TEST_F(DateRangeTest, TheProgramClosingCancelsInEitherPhase) {
    const struct {
        const char* pszWhat;
        std::vector<int> vKeys;
    } aCases[] = {{"in the start phase", {0xFC19}}, {"in the end phase", {13, 0xFC19}}};
    for (const auto& c : aCases) {
        C_DateRange d(true);
        d.m_iMinDay = kSunday - 6;
        d.m_iMaxDay = kSunday - 2;
        for (int k : c.vKeys) m_pHost->vPost(k);
        m_pHost->vPost(13);  // would end the dialog were the closing not taken
        EXPECT_FALSE(d.bDoModal()) << "trading days " << c.pszWhat;
        T_InputEvent ev;
        EXPECT_EQ(iReadInputEvent(ev), 13) << "the closing ends the dialog before the next key " << c.pszWhat;

        C_ListDateRange l;
        l.m_vDays = {kSunday - 30, kSunday - 20, kSunday - 10};
        for (int k : c.vKeys) m_pHost->vPost(k);
        m_pHost->vPost(13);
        EXPECT_FALSE(l.bDoModal()) << "a list of days " << c.pszWhat;
        EXPECT_EQ(iReadInputEvent(ev), 13) << c.pszWhat;
    }
}

}  // namespace
