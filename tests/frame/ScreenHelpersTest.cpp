/*
 * Checks the frame's screen helpers: date and clock texts, trimming, hot areas, drawn lines and
 * marks, and timed waits. The date and text tests call plain functions and compare results, while
 * the drawing tests read pixels and text back from the screen their base fixture provides. The
 * wait tests count the sleeps that the scripted host writes to its log, so they measure time
 * without spending it. Clock, beeper and session state are installed as pointers to test objects,
 * so a test or fixture that installs one puts null back before the object dies.
 */
#include "frame/ScreenHelpers.h"

#include "support/GuiTestScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace N_Frame;

namespace {

// The buffer starts as "unchanged", so a style for which the formatter writes nothing shows up as
// that word, as style 2 does in the table below.
std::string sTrade(int32_t iDay, int iStyle) {
    char buf[32] = "unchanged";
    sFormatTradeDate(iDay, buf, sizeof buf, iStyle);
    return buf;
}

TEST(ScreenHelpersDateTest, TradeDateTexts) {
    struct Case {
        int32_t iDay;
        int iStyle;
        std::string sWant;
    };
    // Day 0 is 1970-01-01 and years are counted from 1911: day 11323 is 2001-01-01, and 2001 -
    // 1911 = 90 gives "090-0101". Style 0 keeps only the last two digits of the year, so 2024,
    // year 113, starts with "13". A negative day gives the same fixed text in both styles.
    for (const Case& c : std::vector<Case>{{11323, 1, "090-0101"},
                                           {11322, 1, "089-1231"},
                                           {iDayFromCivil(2024, 3, 5), 0, "13-03-05"},
                                           {iDayFromCivil(2024, 2, 29), 1, "113-0229"},
                                           {iDayFromCivil(2000, 2, 29), 1, "089-0229"},
                                           {0, 1, "059-0101"},
                                           {-1, 1, "模 擬 日"},
                                           {-1, 0, "模 擬 日"},
                                           {11323, 2, "unchanged"}})
        EXPECT_EQ(sTrade(c.iDay, c.iStyle), c.sWant) << c.iDay << " style " << c.iStyle;
    char buf[32];
    // The return value is a contract of its own: a valid day still yields 6 under style 9, and a
    // negative day yields -1.
    EXPECT_EQ(sFormatTradeDate(iDayFromCivil(2024, 7, 1), buf, sizeof buf, 9), 6);
    EXPECT_EQ(sFormatTradeDate(-1, buf, sizeof buf, 1), -1);
}

// Walks every day from 1970 to the end of 2099, so each leap day and year end is compared with
// vCivilFromDay. ASSERT stops at the first wrong day, which keeps one error from being reported
// tens of thousands of times.
TEST(ScreenHelpersDateTest, RocConversionAgreesWithTheCalendarUpTo2099) {
    for (int32_t d = 0; d <= iDayFromCivil(2099, 12, 31); ++d) {
        int y, m, dd;
        vCivilFromDay(d, y, m, dd);
        char want[32];
        std::snprintf(want, sizeof want, "%03d-%02d%02d", y - 1911, m, dd);
        ASSERT_EQ(sTrade(d, 1), want) << "day " << d;
    }
}

TEST(ScreenHelpersDateTest, DateVariants) {
    const int32_t d = iDayFromCivil(2024, 3, 5);
    char buf[32];
    vFormatRocDateDigits(d, buf);
    EXPECT_STREQ(buf, "1130305");
    // Day 11322 is 2000-12-31, year 89, so the year must be padded to three digits to keep the
    // text at seven.
    vFormatRocDateDigits(11322, buf);
    EXPECT_STREQ(buf, "0891231");
    vFormatRocDateText(d, buf, sizeof buf);
    EXPECT_STREQ(buf, "113-0305");
    std::string s;
    sFormatRocDate(-1, s);
    EXPECT_EQ(s, "模 擬 日");
    vFormatIsoDate(d, buf, sizeof buf, true);
    EXPECT_STREQ(buf, "2024-03-05");
    vFormatIsoDate(d, buf, sizeof buf, false);
    EXPECT_STREQ(buf, "20240305");
    // Months count from January 1970 as 0, whatever the day of the month: March 2024 is 54 * 12 +
    // 2 = 650.
    EXPECT_EQ(iMonthNumber(0), 0);
    EXPECT_EQ(iMonthNumber(11323), 31 * 12);
    EXPECT_EQ(iMonthNumber(iDayFromCivil(2024, 3, 31)), 54 * 12 + 2);
}

// The first and third Saturdays (2 and 16) count as trading days; the second, fourth and fifth (9,
// 23 and 30) do not, nor does the Sunday. A change to the Saturday rule must keep the fifth one
// closed.
TEST(ScreenHelpersDateTest, NonTradingDays) {
    struct Case {
        int iDay;
        bool bWant;
    };
    // March 2024: Saturdays 2, 9, 16, 23, 30; Sunday 3.
    for (const Case& c : std::vector<Case>{
             {2, false}, {9, true}, {16, false}, {23, true}, {30, true}, {3, true}, {4, false}, {8, false}})
        EXPECT_EQ(bIsNonTradingDay(iDayFromCivil(2024, 3, c.iDay)), c.bWant) << "2024-03-" << c.iDay;
}

// The day number turns at 05:00 and not at midnight: 04:59:59 on 5 March still belongs to 4 March,
// and one second later it is the 5th.
TEST(ScreenHelpersDateTest, TodayChangesAtFiveInTheMorning) {
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    clock.m_tLocal.iYear = 2024;
    clock.m_tLocal.iMonth = 3;
    clock.m_tLocal.iDay = 5;
    clock.m_tLocal.iHour = 4;
    clock.m_tLocal.iMinute = 59;
    clock.m_tLocal.iSecond = 59;
    EXPECT_EQ(iTodayDayNumber(), iDayFromCivil(2024, 3, 4));
    clock.m_tLocal.iHour = 5;
    clock.m_tLocal.iMinute = 0;
    clock.m_tLocal.iSecond = 0;
    EXPECT_EQ(iTodayDayNumber(), iDayFromCivil(2024, 3, 5));
    // The clock is a local variable, so it has to be uninstalled before the test returns.
    N_Platform::vSetClock(nullptr);
}

TEST(ScreenHelpersDateTest, ParseDateText) {
    struct Case {
        const char* pText;
        const char* pWant;  // null: refused
    };
    // A year below 1000 is counted from 1911 and a larger one is taken as it stands: 999 becomes
    // 2910, while 1000 stays 1000. Both separators are accepted, but there must be exactly three
    // numeric parts, none of them empty.
    for (const Case& c : std::vector<Case>{{"113/3/5", "2024-03-05"},
                                           {"2024-3-5", "2024-03-05"},
                                           {"999/12/31", "2910-12-31"},
                                           {"1000/1/1", "1000-01-01"},
                                           {"113/13/5", nullptr},
                                           {"113/0/5", nullptr},
                                           {"113/3/32", nullptr},
                                           {"1/2", nullptr},
                                           {"1/2/3/4", nullptr},
                                           {"3001/1/1", nullptr},
                                           {"0/1/1", nullptr},
                                           {"a/1/1", nullptr},
                                           {"113//5", nullptr},
                                           {"", nullptr}}) {
        char buf[32] = "";
        const bool b = bParseDateText(c.pText, buf);
        EXPECT_EQ(b, c.pWant != nullptr) << c.pText;
        if (c.pWant) {
            EXPECT_STREQ(buf, c.pWant) << c.pText;
        }
    }
}

TEST(ScreenHelpersDateTest, DateNumbersAndClockTexts) {
    int32_t d = 0;
    EXPECT_TRUE(bSplitDateNumber(20240305, d));
    EXPECT_EQ(d, iDayFromCivil(2024, 3, 5));
    // Refused are a negative number, seven digits, nine digits, month 13 and day 0. The output is
    // preset to 7 to show that a refusal leaves the caller's value alone.
    for (int64_t bad : {-20240305LL, 2024035LL, 202403050LL, 20241305LL, 20240300LL}) {
        d = 7;
        EXPECT_FALSE(bSplitDateNumber(bad, d)) << bad;
        EXPECT_EQ(d, 7);
    }
    // Leading blanks are skipped, a dot separates as well as a colon, and missing minutes count as
    // 0.
    EXPECT_EQ(iParseHhMmToSeconds(" 09:30"), 9 * 3600 + 30 * 60);
    EXPECT_EQ(iParseHhMmToSeconds("\t13.45"), 13 * 3600 + 45 * 60);
    EXPECT_EQ(iParseHhMmToSeconds("9"), 9 * 3600);
    EXPECT_EQ(iParseHhMmToSeconds(nullptr), 0);
    // Hours whose seconds would wrap to 00:59:44, and runs of 19 digits:
    // the numbers stop at a billion, past every day, never wrapping.
    EXPECT_EQ(iParseHhMmToSeconds("5124095576030432:00"), int64_t{1000000000} * 3600);
    // Hours and minutes are limited separately, each to a billion, hence 3600 + 60 = 3660 seconds
    // for each of them.
    EXPECT_EQ(iParseHhMmToSeconds("9999999999999999999:9999999999999999999"), int64_t{1000000000} * 3660);
    // The limit goes by value and not by the number of digits, so long runs of leading zeros still
    // give 09:30.
    EXPECT_EQ(iParseHhMmToSeconds("0000000000000000009:0000000000000000030"), 9 * 3600 + 30 * 60);
}

TEST(ScreenHelpersTextTest, Trimming) {
    struct Case {
        const char* pIn;
        const char* pWant;
        int iWant;
    };
    // The result is the index of the last byte kept, or -1 when nothing remains: "ab" gives 1.
    // Bytes of 0x80 and above, and the byte after them, must survive, or a two-byte character
    // would be cut in half.
    for (const Case& c : std::vector<Case>{{"ab  \r\n", "ab", 1},
                                           {"   ", "", -1},
                                           {"", "", -1},
                                           {"ab\xA4\x40", "ab\xA4\x40", 3},
                                           {"\xA4\xA4 \t", "\xA4\xA4", 1}}) {
        char buf[32];
        std::strcpy(buf, c.pIn);
        EXPECT_EQ(iRightTrim(buf), c.iWant) << c.pIn;
        EXPECT_STREQ(buf, c.pWant);
    }
    EXPECT_EQ(iRightTrim(nullptr), 0);

    // Trailing line ends are cut, then a tab left at the end turns into one space and the work
    // stops there. So "x\t\n" becomes "x ", while "x\t\t" keeps its first tab.
    for (const auto& [pIn, pWant] : std::vector<std::pair<const char*, const char*>>{
             {"x\t\n", "x "}, {"x \n\r", "x "}, {"\xA4\x40\n", "\xA4\x40"}, {"x\t\t", "x\t "}, {"\n\n", ""}}) {
        char buf[32];
        std::strcpy(buf, pIn);
        vTrimTrailingControls(buf);
        EXPECT_STREQ(buf, pWant) << pIn;
    }
    EXPECT_EQ(sTrimLeft(" \t\r\nab c \n"), "ab c \n");
    EXPECT_EQ(sTrimRight(" ab c \t\r\n"), " ab c");
    EXPECT_EQ(sTrim("\t ab \r\n"), "ab");
    EXPECT_EQ(sTrim(" \n"), "");
    // Half a cent is added away from zero and nothing is cut off, so the result still carries the
    // third decimal.
    EXPECT_DOUBLE_EQ(fRoundHalfCent(1.0), 1.005);
    EXPECT_DOUBLE_EQ(fRoundHalfCent(-1.0), -1.005);
}

TEST(ScreenHelpersTest, HotAreasTreatBordersAsOutside) {
    T_HotAreaMap m;
    EXPECT_EQ(iFindHotArea(m, 5, 5), -100);
    m[3] = T_HotRect{10, 10, 20, 20};
    m[1] = T_HotRect{15, 15, 30, 30};
    struct Case {
        int x, y, want;
    };
    // Points on an edge belong to no area, which is reported as -100. Where the two rectangles
    // overlap, as at (16, 16), the lower number 1 wins although 3 was added first. (20, 15) lies
    // on an edge of both and so hits neither.
    for (const Case& c : std::vector<Case>{
             {12, 12, 3}, {16, 16, 1}, {10, 12, -100}, {20, 15, -100}, {25, 25, 1}, {19, 19, 1}, {30, 20, -100}})
        EXPECT_EQ(iFindHotArea(m, c.x, c.y), c.want) << c.x << "," << c.y;
}

class ScreenHelpersDrawTest : public guitest::C_GuiScreenTest {};

TEST_F(ScreenHelpersDrawTest, ThickLineOffsets) {
    vSetColor(12);
    vDrawThickLine(100, 100, 200, 100, 4);  // offsets 0, 1, -1, 2
    // Both end points are drawn, so a line from 100 to 200 covers 101 pixels in each row.
    for (int y : {99, 100, 101, 102}) EXPECT_EQ(iCount(100, y, 200, y, 12), 101) << "row " << y;
    EXPECT_EQ(iCount(90, 98, 210, 98, 12), 0);
    EXPECT_EQ(iCount(90, 103, 210, 103, 12), 0);

    vDrawThickLine(300, 100, 300, 150, 2);  // vertical: shifted sideways
    // Two columns of 51 pixels each, rows 100 to 150 inclusive, make 102.
    EXPECT_EQ(iCount(300, 100, 301, 150, 12), 102);
    EXPECT_EQ(iCount(299, 90, 299, 160, 12) + iCount(302, 90, 302, 160, 12), 0);
    EXPECT_EQ(iCount(300, 99, 301, 99, 12) + iCount(300, 151, 301, 151, 12), 0);

    vDrawThickLine(400, 50, 400, 50, 2);  // a single point goes downwards
    EXPECT_EQ(iCount(400, 50, 400, 51, 12), 2);
    EXPECT_EQ(iCount(401, 50, 401, 51, 12), 0);

    vDrawThickLine(500, 300, 600, 300, 0);  // 0 counts as 1
    EXPECT_EQ(iCount(500, 299, 600, 301, 12), 101);
    // Unlike 0, a negative thickness draws nothing at all.
    vDrawThickLine(500, 400, 600, 400, -1);
    EXPECT_EQ(iCount(500, 390, 600, 410, 12), 0);

    T_LineSettings tLine;
    vGetLineSettings(&tLine);
    EXPECT_EQ(tLine.thickness, 1);
    // A thickness of 3 needs different line settings while drawing; the setting read before and
    // after must be 1, or later lines of the caller would come out thick.
    vDrawThickLine(500, 500, 600, 500, 3);
    EXPECT_GT(iCount(500, 499, 600, 501, 12), 101);
    vGetLineSettings(&tLine);
    EXPECT_EQ(tLine.thickness, 1);  // the caller's settings come back
}

TEST_F(ScreenHelpersDrawTest, LogoBoxRegistersHotAreaAndWritesName) {
    const int f = iGetFontSizeByKind(FONT_KIND_MAIN);
    T_LogoBox tBox;
    vDrawLogoBox(tBox, 40, 60, FONT_KIND_MAIN);
    // The box is three double-width characters wide, each f pixels, plus a border pixel on either
    // side: it runs from 40 to 40 + 3 * f + 1.
    EXPECT_EQ(tBox.tRect.right, 40 + 3 * f + 1);
    EXPECT_EQ(tBox.tRect.bottom, 60 + f + 2);
    // The hot area has number 0 and starts inside the frame: (41, 61) hits, while (40, 61) is on
    // the edge and misses.
    EXPECT_EQ(iFindHotArea(tBox.mAreas, 41, 61), 0);
    EXPECT_EQ(iFindHotArea(tBox.mAreas, 40, 61), -100);
    EXPECT_EQ(sReadText(41, 61, 6, f, 14), "雲梭星");
    EXPECT_EQ(dwAt(40, 60), dwPal(4));  // red frame
    EXPECT_EQ(dwAt(40 + 3 * f + 1, 60 + f + 2), dwPal(0));  // last fill row below the frame
}

// The title box's logo: the same box at the corner, its outline down to the
// fill's last row (the hot-area form stops a row above).
TEST_F(ScreenHelpersDrawTest, LogoFrameOutlineRunsToTheLastFillRow) {
    const int f = iGetFontSizeByKind(FONT_KIND_MAIN);
    vDrawLogoFrame();
    EXPECT_EQ(sReadText(1, 1, 6, f, 14), "雲梭星");
    EXPECT_EQ(dwAt(0, 0), dwPal(4));
    EXPECT_EQ(dwAt(3 * f + 1, f + 2), dwPal(4));
    EXPECT_EQ(dwAt(0, f + 2), dwPal(4));
}

TEST_F(ScreenHelpersDrawTest, KindMarks) {
    const int f = iGetFontSizeByKind(FONT_KIND_MAIN);
    vDrawKindMark(100, 100, 1);
    EXPECT_EQ(sReadText(101, 101, 2, f, 14), "股");
    EXPECT_EQ(dwAt(100, 100), dwPal(1));
    // The mark is a square of f + 2 pixels a side, so its last pixel is at offset f + 1 and offset
    // f + 2 is background again.
    EXPECT_EQ(dwAt(100 + f + 1, 100 + f + 1), dwPal(1));
    EXPECT_EQ(dwAt(100 + f + 2, 100), dwPal(0));
    vDrawKindMark(300, 100, 9);  // unknown type: the box only
    EXPECT_EQ(iCount(300, 100, 300 + f + 1, 100 + f + 1, 14), 0);
    // Every pixel of the square has colour 1, which shows that no part of a character was drawn in
    // any other colour.
    EXPECT_EQ(iCount(300, 100, 300 + f + 1, 100 + f + 1, 1), (f + 2) * (f + 2));
    vDrawSectorScopeMark(500, 100, FONT_KIND_MAIN, 2);
    EXPECT_EQ(sReadText(501, 101, 6, f, 14), "非金電");
    vDrawIndexFuturesMark(100, 300);
    EXPECT_EQ(sReadText(101, 301, 8, f, 14), "台指期貨");
}

class C_CountingBeeper : public I_Beeper {
public:
    // Packs both arguments into one number, 1000 Hz for 200 ms giving 1000200; this stays
    // unambiguous while the duration is below 1000.
    void vBeep(int iHz, int iMs) override { m_vCalls.push_back(iHz * 1000 + iMs); }
    std::vector<int> m_vCalls;
};

class C_Session : public I_SessionState {
public:
    bool bSessionActive() override { return m_bActive; }
    bool m_bActive = false;
};

class ScreenHelpersWaitTest : public guitest::C_GuiScreenTest {
protected:
    // The base fixture comes up first and goes down last, so the host exists for as long as the
    // beeper and session are installed.
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vSetBeeper(&m_tBeeper);
        vSetSessionState(&m_tSession);
    }
    void TearDown() override {
        // Both objects are members of this fixture and die with it, so the helpers must not keep
        // pointers to them.
        vSetBeeper(nullptr);
        vSetSessionState(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
    // Counts how often p occurs in the host's log. The closing semicolon in "sleep10;" matters:
    // without it, a sleep of 100 would match too.
    int iSleeps(const char* p) const {
        int n = 0;
        for (size_t i = m_pHost->m_log.find(p); i != std::string::npos; i = m_pHost->m_log.find(p, i + 1)) ++n;
        return n;
    }
    C_CountingBeeper m_tBeeper;
    C_Session m_tSession;
};

TEST_F(ScreenHelpersWaitTest, WaitServesKeysUntilTheDeadline) {
    m_pHost->m_clock.m_dwTick = 1000;
    m_pHost->vPost('a');
    // The wait is cut to whole steps of 56, each worth 55 ms, and spent in sleeps of 10 ms with a
    // screen flush each time, which gives 55 of both.
    vWaitServingKeys(560);  // (560 / 56) * 55 = 550 ms
    EXPECT_EQ(iSleeps("sleep10;"), 55);
    EXPECT_EQ(iSleeps("flush;"), 55);
    T_InputEvent ev;
    EXPECT_EQ(iReadInputEvent(ev), 0);  // the queued key went through the filter

    m_pHost->m_log.clear();
    vWaitServingKeys(55);  // under one step of 56: no wait
    EXPECT_EQ(iSleeps("sleep"), 0);

    // With the host asking to exit, even a long wait returns before its first sleep.
    m_pHost->m_bExit = true;
    vWaitServingKeys(5600);
    EXPECT_EQ(iSleeps("sleep"), 0);
}

// A pending restart ends the wait at once; the key it read stays queued for
// the screen built after the restart (given back, the wait spun on it).
TEST_F(ScreenHelpersWaitTest, APendingRestartEndsTheWaitAndKeepsTheKey) {
    m_pHost->m_clock.m_dwTick = 1000;
    m_pHost->vPost('a');
    m_pHost->m_bRestart = true;
    // One sleep is still made before the restart is noticed; without the restart there would be
    // 55.
    vWaitServingKeys(560);
    EXPECT_EQ(iSleeps("sleep10;"), 1);
    m_pHost->m_bRestart = false;
    T_InputEvent ev;
    EXPECT_EQ(iReadInputEvent(ev), 'a');
    EXPECT_EQ(iReadInputEvent(ev), 0);
}

// A host whose sleeps jump far, so that the tick count passes zero between
// two looks while the deadline was set just below the wrap.
class C_JumpingHost : public guitest::C_ScriptedHost {
public:
    void vSleep(uint32_t ms) override {
        m_log += "sleep;";
        m_clock.m_dwTick += ms * 100;
    }
};

TEST_F(ScreenHelpersWaitTest, WrappedTickCountEndsTheWait) {
    // The old host is destroyed before the new one is built, so the two never exist side by side.
    m_pHost.reset();
    auto pHost = std::make_unique<C_JumpingHost>();
    pHost->m_clock.m_dwTick = 4294966700u;  // deadline 4294967250, just below the wrap
    C_JumpingHost* p = pHost.get();
    m_pHost = std::move(pHost);
    // The first sleep of 10 ms moves the tick by 1000, from 4294966700 past 2^32 to 404. A plain
    // "now < deadline" would then hold for almost the whole range of the counter, so the wait must
    // recognise the wrap and stop after this one sleep.
    vWaitServingKeys(560);
    EXPECT_EQ(iSleeps("sleep;"), 1);
    EXPECT_LT(p->m_clock.m_dwTick, 268435456u);
}

TEST_F(ScreenHelpersWaitTest, BeepsAndTheirWaits) {
    // Without a session the wait is one sleep, 10 ms longer than asked: 300 becomes 310.
    vBeepAndWait(300);  // session off: a plain sleep
    EXPECT_EQ(m_tBeeper.m_vCalls, (std::vector<int>{1000 * 1000 + 200}));
    EXPECT_EQ(m_pHost->m_log, "sleep310;");

    m_pHost->m_log.clear();
    m_tSession.m_bActive = true;
    vBeepAndWait(112);  // served wait: 110 ms in steps of 10
    EXPECT_EQ(iSleeps("sleep10;"), 11);

    m_tBeeper.m_vCalls.clear();
    m_pHost->m_log.clear();
    m_tSession.m_bActive = false;
    // Each beep is followed by a plain sleep and then a served wait. That wait's 55 ms take six
    // sleeps, since five would reach only 50.
    vBeepTimes(3);
    EXPECT_EQ(m_tBeeper.m_vCalls.size(), 3u);
    EXPECT_EQ(iSleeps("sleep260;"), 3);
    EXPECT_EQ(iSleeps("sleep10;"), 3 * 6);  // vWaitServingKeys(100): 55 ms in steps of 10
}

TEST(ScreenHelpersSystemTest, DiskAndMemory) {
    EXPECT_GT(iGetDiskFreeMB("."), 0);
    EXPECT_EQ(iGetDiskFreeMB("/no/such/folder/here"), 0);
    // Both start at -1, a value the checks below reject, so they also prove that the function
    // wrote its results.
    int32_t iPhys = -1, iVirt = -1;
    vLogMemoryStatusText(&iPhys, &iVirt, "test");
    EXPECT_GT(iPhys, 0);
    EXPECT_GE(iVirt, 0);
}

}  // namespace
