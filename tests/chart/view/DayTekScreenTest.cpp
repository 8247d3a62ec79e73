// The day chart screen over a stock of a fake name table with days of a test
// history, on a headless screen: the period switches and where they lead,
// the keys that leave the screen, and BACKSPACE's four states of the cursor
// and the marks.
#include "chart/view/DayTekScreen.h"

#include "support/ChartViewFixture.h"
#include "support/DayScreenFixture.h"
#include "support/ChartTestScreen.h"
#include "support/DialogTestHost.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"

#include "chart/framework/ChartRegistry.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextTarget.h"
#include "foundation/AppFolders.h"
#include "foundation/IniKeeper.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/HistoryDateRange.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using chartview::tStockKey;

// Sixty weekdays of bars from 2024-01-01 on.
std::vector<chartview::C_DaySource::T_DayRecord> vSixtyDays(const std::string&) {
    chartview::C_DaySource s;
    s.vAddWeekdays(static_cast<int>(N_Tek::llDaysFromCivil(2024, 1, 1)), 60, [](int d, size_t k) {
        const uint32_t p = 10000 + 37 * static_cast<uint32_t>(k % 11);
        return chartview::C_DaySource::tDay(d, p, p - 20, p + 60, p - 60);
    });
    return s.m_vDays;
}

class DayTekScreen : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("800x600");
        m_oSource.m_fnDays = vSixtyDays;
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
    }
    // The screen over a view whose TEK.INI holds that text.
    FO_DAY_TEK_SCREEN& rScreen(const std::string& sTekText, bool bNested = false) {
        return rOpenDayScreen(sTekText, C_Commodity(tStockKey(2330)), m_oSource, bNested);
    }

    chartview::C_DaySource m_oSource;
    C_SHUTTLE m_oNavigator;
};

const char* const kDayScreenIni = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n分線類別=3\r\n分線乘子=1\r\n";

TEST_F(DayTekScreen, TheHistoryIsTheScreensDocument) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDayScreenIni);
    ASSERT_NE(s.pDoc(), nullptr);
    EXPECT_EQ(s.pDoc()->iGetRecordCount(), 60);
    T_GRID_REC r;
    ASSERT_NE(s.pDoc()->pGetRecord(&r, 59), nullptr);
    EXPECT_FLOAT_EQ(r.fClose, (10000 + 37 * (59 % 11)) / 100.0f);
}

// A day kind (0-2) and multiplier stay when equal, else the screen comes
// again; the minute kinds lead to the minute chart, kind 4 with multiplier 1.
TEST_F(DayTekScreen, PeriodSwitchesAndWhereTheyLead) {
    struct Row {
        int iKind, iMultiplier;
        int iResult, iNext;
        int iDayKind, iDayMultiplier, iMinuteKind, iMinuteMultiplier;
    };
    const Row rows[] = {
        {0, 1, 0, -1, 0, 1, 3, 1},    // as it is: nothing
        {1, 1, 2, 172, 1, 1, 3, 1},   // weeks
        {2, 1, 2, 172, 2, 1, 3, 1},   // months
        {0, 5, 2, 172, 0, 5, 3, 1},   // five days a bar
        {3, 10, 2, 173, 0, 1, 3, 10}, // 10-minute bars
        {4, 7, 2, 173, 0, 1, 4, 1},   // 1-minute bars: the multiplier is 1
        {9, 1, 0, -1, 0, 1, 3, 1},    // no period
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.iKind << "x" << r.iMultiplier);
        FO_DAY_TEK_SCREEN& s = rScreen(kDayScreenIni);
        int iNext = -1;
        EXPECT_EQ(s.iSwitchPeriod(r.iKind, r.iMultiplier, &iNext), r.iResult);
        EXPECT_EQ(iNext, r.iNext);
        EXPECT_EQ(m_pView->iGetDayKind(), r.iDayKind);
        EXPECT_EQ(m_pView->iGetDayMultiplier(), r.iDayMultiplier);
        EXPECT_EQ(m_pView->iGetMinuteKind(), r.iMinuteKind);
        EXPECT_EQ(m_pView->iGetMinuteMultiplier(), r.iMinuteMultiplier);
    }
}

// The keys that leave: F9 the minute chart, C_F6 the multi-chart, ESC the
// tick screen when nested (else the screen's own next code), the closing
// code the program's end.
TEST_F(DayTekScreen, KeysThatLeaveTheScreen) {
    struct Row {
        const char* pszKey;
        bool bNested;
        int iNext;
    };
    const Row rows[] = {
        {"F9", false, 173}, {"C_F6", false, 174}, {"ESC", true, 145}, {"ESC", false, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pszKey << (r.bNested ? " nested" : ""));
        FO_DAY_TEK_SCREEN& s = rScreen(kDayScreenIni, r.bNested);
        int iKey = iKeyNameToCodeSafe(r.pszKey);
        ASSERT_NE(iKey, 0);
        int iNext = -1;
        EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 2);
        EXPECT_EQ(iNext, r.iNext);
    }
    FO_DAY_TEK_SCREEN& s = rScreen(kDayScreenIni);
    int iKey = KEY_CLOSING, iNext = -1;
    EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 2);
    EXPECT_EQ(iNext, 101);
}

// From cursor and marks shown, BACKSPACE hides both, then shows the cursor,
// then shows the marks and hides the cursor, then shows both again.
TEST_F(DayTekScreen, BackspaceStepsThroughTheFourStatesOfCursorAndMarks) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDayScreenIni);
    ASSERT_FALSE(m_pView->bIsSet(VIEW_CURSOR_HIDDEN));
    ASSERT_FALSE(m_pView->bIsSet(VIEW_MARKS_HIDDEN));
    const bool expected[][2] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& e : expected) {
        int iKey = KEY_BACKSPACE, iNext = -1;
        EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 0);
        EXPECT_EQ(m_pView->bIsSet(VIEW_CURSOR_HIDDEN), e[0]);
        EXPECT_EQ(m_pView->bIsSet(VIEW_MARKS_HIDDEN), e[1]);
    }
}

// A_2 asks for weeks: the screen leaves with its own code to be built again,
// the kind already in the task's TEK.INI; A_1 then as it is does nothing.
TEST_F(DayTekScreen, AltTwoStoresWeeksInTheFileAndComesAgain) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDayScreenIni);
    int iKey = iKeyNameToCodeSafe("A_2"), iNext = -1;
    ASSERT_NE(iKey, 0);
    EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 2);
    EXPECT_EQ(iNext, 172);
    std::ifstream in(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary);
    const std::string sFile((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(sFile.find("日線類別=1"), std::string::npos) << sFile;
    FO_DAY_TEK_SCREEN& t = rScreen(sFile);
    EXPECT_EQ(m_pView->iGetDayKind(), 1);
    iKey = iKeyNameToCodeSafe("A_2");
    iNext = -1;
    EXPECT_EQ(t.iOnKey(&iKey, &iNext, m_oNavigator), 0) << "weeks already";
    EXPECT_EQ(iNext, -1);
}

// T: the period picked in the date-range dialog becomes the window.
bool bTenDays(int32_t iFirst, int32_t, int32_t& iStart, int32_t& iEnd) {
    iStart = iFirst + 14;  // 2024-01-15, a Monday: bar 10
    iEnd = iFirst + 25;    // 2024-01-26, a Friday: bar 19
    return true;
}

TEST_F(DayTekScreen, TShowsThePeriodPickedByDates) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDayScreenIni);
    ASSERT_TRUE(s.bPrepare());
    vSetDateRangeRunner(&bTenDays);
    int iKey = 'T', iNext = -1;
    EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 0);
    vSetDateRangeRunner(nullptr);
    EXPECT_EQ(m_pView->iFirstBar(), 10);
    EXPECT_EQ(m_pView->iBarCount(), 10);
    EXPECT_EQ(m_pView->iCursor(), 10);
}

// INS runs the indicator menu; the chosen row's key comes back to be handled
// as typed and puts its chart into the current box; ESC answers no key.
TEST_F(DayTekScreen, InsertChoosesTheBoxChartFromTheIndicatorMenu) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDayScreenIni);
    ASSERT_TRUE(s.bPrepare());
    m_pHost = std::make_unique<guitest::C_SnapshotHost>(guitest::C_GuiScreenTest::m_pScreen);
    struct Case {
        int iMenuKey;
        int iChartId;  // of the current box afterwards
    };
    const Case cases[] = {{'U', 208}, {'J', 24}, {'P', 8}, {'D', 14}, {27, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iMenuKey);
        m_pHost->vPost(c.iMenuKey);
        int iKey = KEY_INS, iNext = -1;
        ASSERT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 1);
        if (c.iMenuKey == 27) {
            EXPECT_EQ(iKey, 0);
        } else {
            EXPECT_EQ(iKey, c.iMenuKey);
            EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 0);
        }
        EXPECT_EQ(m_pView->iGetBoxChartId(m_pView->iCurrentBox()), c.iChartId);
    }
}

}  // namespace

namespace {

// The reversal charts' keys put their charts into the current box.
TEST_F(DayTekScreen, IndicatorKeysSetTheBoxChart) {
    FO_DAY_TEK_SCREEN& s = rScreen(kDayScreenIni);
    ASSERT_TRUE(s.bPrepare());
    const std::pair<const char*, int> cases[] = {
        {"X", 85},
        {"HIDE_KEY_NP3", 75},
        {"HIDE_KEY_HL", 76},
        {"HIDE_KEY_TOWER1p", 77},
        {"HIDE_KEY_THREESUN", 228},
        {"A_N", 226},
        {"HIDE_KEY_DBEMPTY", 227},
        {"HIDE_KEY_GOLDFINGURE", 229},
        {"HIDE_KEY_DOUBLEFLYINGDRAGON", 230},
        {"HIDE_KEY_QE_GRAVITY", 225},
        {"HIDE_KEY_QE_HLH", 223},
        {"HIDE_KEY_QE_HLL", 224},
        {"HIDE_KEY_INDEX_BUY_SEL_DIFF", 242},
        {"HIDE_KEY_INDEX_BUY_SEL_NUM_DIFF", 243},
        {"HIDE_KEY_INDEX_AVERAGE_BUY", 244},
        {"HIDE_KEY_INDEX_AVERAGE_SELL", 245},
        {"HIDE_KEY_INDEX_AVERAGE_BUY_SELL_DIFF", 246},
        {"HIDE_KEY_DAY_INDEX_BUY_SELL_TRADE_DIFF", 247},
        {"HIDE_KEY_OPEN_BUY_VOLUME", 256},
        {"HIDE_KEY_OPEN_SELL_VOLUME", 257},
        {"HIDE_KEY_OPEN_BUY_SELL_VOLUME", 272},
    };
    for (const auto& [pszKey, iId] : cases) {
        SCOPED_TRACE(pszKey);
        int iKey = iKeyNameToCodeSafe(pszKey), iNext = -1;
        ASSERT_NE(iKey, 0);
        EXPECT_EQ(s.iOnKey(&iKey, &iNext, m_oNavigator), 0);
        EXPECT_EQ(m_pView->iGetBoxChartId(m_pView->iCurrentBox()), iId);
    }
}

}  // namespace
