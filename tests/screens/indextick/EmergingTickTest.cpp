// The emerging-stock tick screen 422 and its panels over the fake kernel on
// a headless screen: the formatters, the best-five modes and tables, the
// status panel's change texts, the chart panel's name, read-out and
// back-fill timing, the thermometer's classes, the layout, the key table,
// the settings file and the automatic paging (manual clock).
#include "EmergingTickKernel.h"

#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/ScreenSetting.h"
#include "gui/Lable.h"
#include "lists/Shuttle.h"
#include "screens/indextick/EmergingTickScreen.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/TickChart.h"

using namespace N_OCS_Tick;
using emergingtest::sCompact;
using EmergingTest = emergingtest::C_EmergingTest;
using R = T_CommodityFieldIndex;

// Prices are whole numbers in hundredths: 12345 gives "123" and the compact digits 45, with no
// point between them. The colour comes from the comparison with the reference: 12 above, 11 below,
// 15 equal. A value of 0 gives no text at all, while -5 keeps its sign as "-0" and compact 05.
TEST(EmergingFormat, PricesTimesVolumesAndDecimals) {
    struct T_Price {
        int64_t v, r;
        std::string s;
        int iColor;
    } const prices[] = {
        {12345, 12000, "123" + sCompact("45"), 12}, {5, 12000, "0" + sCompact("05"), 11},
        {12000, 12000, "120" + sCompact("00"), 15}, {-5, 0, "-0" + sCompact("05"), 11},
        {0, 12000, "", 11},
    };
    for (const T_Price& c : prices) {
        // -1 is none of the expected colours, so a formatter that leaves the colour unset fails
        // here.
        int iColor = -1;
        EXPECT_EQ(sFormatPrice(c.v, c.r, iColor), c.s) << c.v;
        EXPECT_EQ(iColor, c.iColor) << c.v;
    }
    // The formatter adds 16 hours and wraps at 24: 17:30:05 becomes 33:30:05 and reads 09:30:05.
    // Adding 16 rather than taking away 8 is what keeps 03:15 positive, as 19:15. Whole days drop
    // out, so 86400 more seconds change nothing.
    struct T_Time {
        int32_t t;
        const char* psz;
    } const times[] = {
        {17 * 3600 + 30 * 60 + 5, "09:30:05"},  // UTC 17:30:05
        {8 * 3600, "00:00:00"},
        {3 * 3600 + 15 * 60, "19:15:00"},  // UTC 03:15: never a negative hour
        {0, "16:00:00"},
        {86400 + 23 * 3600 + 59 * 60 + 59, "15:59:59"},
    };
    for (const T_Time& c : times) EXPECT_EQ(sFormatTickTime(c.t), c.psz) << c.t;
    // The kernel's seconds after the local midnight read as the local clock.
    EXPECT_EQ(sReadoutTime(9 * 3600 + 5), "09:00:05");
    EXPECT_EQ(sReadoutTime(13 * 3600 + 30 * 60), "13:30:00");
    // A value beyond one day goes through the same shift as sFormatTickTime: 17:00 plus 16 hours,
    // wrapped, is 09:00.
    EXPECT_EQ(sReadoutTime(86400 + 17 * 3600), "09:00:00") << "a full time as the formatter has it";
    // Volumes stay whole up to 99999; from there thousands carry K, and from 1000000 on millions
    // carry M. The remainder is cut, not rounded, so 999999 is 999K and never 1000K.
    struct T_Volume {
        int64_t v;
        const char* psz;
    } const volumes[] = {{0, "0"},         {99999, "99999"}, {100000, "100K"},
                         {999999, "999K"}, {1000000, "1M"},  {25000000, "25M"}};
    for (const T_Volume& c : volumes) EXPECT_EQ(sFormatVolume(c.v), c.psz) << c.v;
    // Here the caller gives the number of decimals. The fraction is padded to that width, so 5
    // with two decimals is "0" and compact 05, and with no decimals the number stands alone: 1234
    // stays "1234".
    struct T_Decimals {
        int64_t v, r;
        int d;
        std::string s;
        int iColor;
    } const decimals[] = {{1234, 1000, 2, "12" + sCompact("34"), 12},
                          {1234, 1234, 0, "1234", 15},
                          {5, 9, 2, "0" + sCompact("05"), 11},
                          {-7, 0, 1, "-0" + sCompact("7"), 11}};
    for (const T_Decimals& c : decimals) {
        int iColor = -1;
        EXPECT_EQ(sFormatPriceDecimals(c.v, c.r, c.d, iColor), c.s) << c.v << "/" << c.d;
        EXPECT_EQ(iColor, c.iColor) << c.v;
    }
    EXPECT_EQ(sFormatInteger(-42), "-42");
}

// The change is price less reference in hundredths, and the percentage is that change over the
// reference: 10250 against 10000 is 250, or 2.50, and 250 / 10000 is 2.50%. A rise carries no plus
// sign. A reference of 0 leaves both texts empty, which also avoids dividing by it.
TEST(EmergingFormat, ChangeAndPercentAgainstTheReference) {
    struct T_Case {
        int64_t p, r;
        std::string sChange, sPercent;
    } const cases[] = {
        {10250, 10000, "2" + sCompact("50"), "2" + sCompact("50") + "%"},
        {9900, 10000, "-1" + sCompact("00"), "-1" + sCompact("00") + "%"},
        {10000, 10000, "0" + sCompact("00"), "0" + sCompact("00") + "%"},
        {10250, 0, "", ""},
    };
    for (const T_Case& c : cases) {
        std::string a, b;
        vChangeTexts(c.p, c.r, a, b);
        EXPECT_EQ(a, c.sChange) << c.p << "/" << c.r;
        EXPECT_EQ(b, c.sPercent) << c.p << "/" << c.r;
    }
}

// A tick's fields are bid, ask, price and volume, and its whole volume goes to one side, inner or
// outer. With a full book the midpoint decides: for 100 and 110 it is 105, and a price of 105
// already counts as outer. Without a book the reference takes the midpoint's place, again with
// equality going to outer.
TEST(EmergingThermometer, ClassesEveryTickByItsRule) {
    struct T_Case {
        const char* pszWhy;
        T_ThermoTick t;
        int64_t iInner, iOuter;
    } const cases[] = {
        {"no price", {100, 110, 0, 5}, 5, 0},
        {"no bid, an ask", {0, 110, 105, 5}, 5, 0},
        {"no book, at the reference", {0, 0, 100, 5}, 0, 5},
        {"no book, below the reference", {0, 0, 99, 5}, 5, 0},
        {"a bid, no ask", {100, 0, 90, 5}, 0, 5},
        {"bid 999999", {999999, 110, 105, 5}, 0, 5},
        {"ask 999999", {100, 999999, 105, 5}, 5, 0},
        {"at the midpoint", {100, 110, 105, 5}, 0, 5},
        {"below the midpoint", {100, 110, 104, 5}, 5, 0},
    };
    for (const T_Case& c : cases) {
        int64_t i = -1, o = -1;
        // Both sums start at -1 so that a side which is never written shows up as a failure
        // instead of passing for 0.
        vThermometerSums({c.t}, 100, i, o);
        EXPECT_EQ(i, c.iInner) << c.pszWhy;
        EXPECT_EQ(o, c.iOuter) << c.pszWhy;
    }
    int64_t i = -1, o = -1;
    vThermometerSums({}, 100, i, o);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(o, 1) << "no ticks";
    vThermometerSums({{100, 110, 105, 0}, {0, 0, 99, 0}}, 100, i, o);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(o, 1) << "ticks without volume draw 1 and 1, never 0 and 0";
    // Both rules in one list: 101 is above the reference and gives 3 to outer, 99 gives 4 to
    // inner, and 109 is above the midpoint 105 and gives 2 to outer, hence 4 and 5.
    vThermometerSums({{0, 0, 101, 3}, {0, 0, 99, 4}, {100, 110, 109, 2}}, 100, i, o);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(o, 5);
}

TEST(EmergingLayout, RectanglesAtBothScreenSizes) {
    // 1024×768, usable height 700, font 16.
    const T_EmergingLayout a = tEmergingLayout(1024, 700, 768, 16);
    // The code box is placed from the full screen height, the panels from the usable height: 768 -
    // 17 = 751 and 1024 - 49 = 975, and its width is three font heights.
    EXPECT_EQ(a.tCode, (T_EmergingRect{975, 751, 48, 16}));
    // The chart and the best-five panel share the width without a gap (686 + 338 = 1024), and the
    // status panel starts exactly where the chart ends, at 644.
    EXPECT_EQ(a.tChart, (T_EmergingRect{0, 0, 686, 644}));
    EXPECT_EQ(a.tStatus, (T_EmergingRect{0, 644, 686, 57}));
    EXPECT_EQ(a.tBest5, (T_EmergingRect{686, 0, 338, 455}));
    EXPECT_EQ(a.tTrend, (T_EmergingRect{689, 462, 338, 155}));
    EXPECT_EQ(a.tThermo, (T_EmergingRect{688, 632, 334, 56}));
    // 800×600, usable height 560, font 16.
    const T_EmergingLayout b = tEmergingLayout(800, 560, 600, 16);
    EXPECT_EQ(b.tCode, (T_EmergingRect{751, 583, 48, 16}));
    EXPECT_EQ(b.tChart, (T_EmergingRect{0, 0, 536, 504}));
    EXPECT_EQ(b.tStatus, (T_EmergingRect{0, 504, 536, 57}));
    // The best-five panel takes 65% of the usable height at both sizes: 364 of 560 here, 455 of
    // 700 above.
    EXPECT_EQ(b.tBest5, (T_EmergingRect{536, 0, 264, 364}));
    EXPECT_EQ(b.tTrend, (T_EmergingRect{539, 370, 264, 124}));
    EXPECT_EQ(b.tThermo, (T_EmergingRect{538, 506, 260, 42}));
}

// Mode 0 has four rows: the total ask volume, the first ask, the first bid and the total bid
// volume. Only the bid side is filled at first, so both halves of the empty-side rule show: dashes
// for the price level, an empty text for the total.
TEST_F(EmergingTest, BestFiveModeZeroShowsDashesForAnEmptyAsk) {
    rRecord().mValues["委買價一"] = 2490;
    rRecord().mValues["委買量一"] = 120000;
    C_StockTypeBest5 p;
    p.vSetCommodity(m_pCommodity.get(), 0);
    p.vSetRect(700, 0, 320, 300);
    p.vDraw();
    ASSERT_EQ(p.m_vRows.size(), 4u);
    EXPECT_EQ(p.m_vRows[1].sGetText(1), "----") << "賣1 without an ask";
    EXPECT_EQ(p.m_vRows[1].sGetText(2), "----");
    EXPECT_EQ(p.m_vRows[0].sGetText(2), "") << "總委賣量 stays empty while the ask volume is 0";
    EXPECT_EQ(p.m_vRows[2].sGetText(1), "24" + sCompact("90"));
    // 2490 is below the reference 2500, hence the colour 11.
    EXPECT_EQ(p.m_vRows[2].aiFore[1], 11);
    EXPECT_EQ(p.m_vRows[3].sGetText(2), "120K");
    rRecord().mValues["委賣量一"] = 300;
    // The return value tells whether a cell changed, so the first call after the new ask volume is
    // true and the repeated call is false.
    EXPECT_TRUE(p.bUpdateMode0(false));
    EXPECT_EQ(p.m_vRows[0].sGetText(2), "300");
    EXPECT_FALSE(p.bUpdateMode0(false)) << "nothing changed since";
}

// Mode 1 stacks a heading, five book levels, a second heading at row 6 and eight tick rows, 7 to
// 14.
TEST_F(EmergingTest, BestFiveModeOneListsTheLatestTicksWithVolume) {
    rRecord().mValues["委買價三"] = 2480;
    m_pTicks->vAdd(1, 2490, 2510, 2500, 10);
    m_pTicks->vAdd(2, 2490, 2510, 2505, 0);
    m_pTicks->vAdd(3, 2490, 2510, 2495, 20);
    C_StockTypeBest5 p;
    p.vSetCommodity(m_pCommodity.get(), 1);
    p.vSetRect(700, 0, 320, 300);
    p.vDraw();
    ASSERT_EQ(p.m_vRows.size(), 15u);
    EXPECT_EQ(p.m_vRows[0].sGetText(0), "買五");
    EXPECT_EQ(p.m_vRows[6].sGetText(2), "成交");
    EXPECT_EQ(p.m_vRows[3].sGetText(0), "24" + sCompact("80")) << "level 3's bid";
    // The bottom row in use follows from the number of ticks, n + 6, and is filled upwards from
    // the newest tick. The tick without volume still counts in n: three ticks start at row 9, the
    // skipped one lets 2500 take row 8, and row 7 stays empty.
    EXPECT_EQ(p.m_vRows[9].sGetText(2), "24" + sCompact("95")) << "the newest tick at row n + 6";
    EXPECT_EQ(p.m_vRows[9].aiFore[3], 11) << "below the midpoint";
    EXPECT_EQ(p.m_vRows[8].sGetText(2), "25" + sCompact("00")) << "the tick without volume leaves no row";
    // The tick's own bid and ask give the midpoint 2500; a price equal to it takes the colour 12,
    // while 2495 took 11.
    EXPECT_EQ(p.m_vRows[8].aiFore[3], 12);
    EXPECT_EQ(p.m_vRows[7].sGetText(2), "");
    // Twelve ticks would ask for row 18, so the list stops at row 14 and shows the newest eight,
    // 2501 to 2508.
    for (int i = 0; i < 9; ++i) m_pTicks->vAdd(10 + i, 0, 2510, 2500 + i, 1);
    EXPECT_TRUE(p.bUpdateMode1(false));
    EXPECT_EQ(p.m_vRows[14].sGetText(2), "25" + sCompact("08"));
    EXPECT_EQ(p.m_vRows[14].sGetText(0), "-") << "a tick without a bid";
    EXPECT_EQ(p.m_vRows[7].sGetText(2), "25" + sCompact("01"));
}

// Thirty ticks at thirty different prices, all with small volumes except 2403 and 2407, which
// share 50. That tie shows whether a table ordered by volume keeps both prices.
TEST_F(EmergingTest, BestFiveTablesScrollAndListEveryPrice) {
    for (int i = 0; i < 30; ++i) m_pTicks->vAdd(i, 0, 0, 2400 + i, i == 3 || i == 7 ? 50 : 1 + i % 5);
    C_StockTypeBest5 p;
    p.vSetCommodity(m_pCommodity.get(), 2);
    p.vSetRect(700, 0, 320, 300);
    // The line height is read after a first vSetRect, and the second one uses it to fit exactly
    // eleven lines, one of them the title.
    const int lh = p.m_iLineHeight;
    p.vSetRect(700, 0, 320, 11 * lh + 6);  // ten lines under the title
    ASSERT_EQ(p.iLineCount(), 10);
    p.vDraw();
    std::vector<std::pair<int64_t, int64_t>> v = p.vTableEntries();
    ASSERT_EQ(v.size(), 30u);
    EXPECT_EQ(v.front().first, 2429) << "the price table starts at the highest price";
    // More steps than there are entries left to reveal: 30 entries less 10 lines leave 20 as the
    // last valid start.
    for (int i = 0; i < 25; ++i) p.bScroll(1);
    EXPECT_EQ(p.m_iFirstEntry, 20) << "DOWN stops at entries minus lines";
    p.vSetMode(3);
    EXPECT_EQ(p.m_iFirstEntry, 0) << "a new title starts at the top";
    v = p.vTableEntries();
    ASSERT_EQ(v.size(), 30u) << "every price once";
    EXPECT_EQ(v[0].second, 50);
    EXPECT_EQ(v[1].second, 50) << "both prices of the same volume";
    // The order of two prices with equal volume is left open, so either one may come first.
    EXPECT_TRUE((v[0].first == 2407 && v[1].first == 2403) || (v[0].first == 2403 && v[1].first == 2407));
}

// Binding and placing the panel is enough to fill its cells; vUpdateValues is needed only for
// later changes of the record. Change and percentage take the colour of the price, 12 for a rise.
TEST_F(EmergingTest, StatusPanelWritesChangeAndPercentInThePriceColour) {
    rRecord().mValues["參考價"] = 10000;
    rRecord().mValues["成交價"] = 10250;
    rRecord().mValues["總成交量"] = 321;
    C_OCSCurChart p;
    p.vBind(m_pCommodity.get());
    p.vSetRect(0, 600, 680, 60);
    EXPECT_EQ(p.rValue(C_OCSCurChart::P_CHANGE).m_sText, "2" + sCompact("50"));
    EXPECT_EQ(p.rValue(C_OCSCurChart::P_PERCENT).m_sText, "2" + sCompact("50") + "%");
    EXPECT_EQ(p.rValue(C_OCSCurChart::P_CHANGE).m_iTextColor, 12);
    EXPECT_EQ(p.rValue(C_OCSCurChart::P_PERCENT).m_iTextColor, 12);
    EXPECT_EQ(p.rValue(C_OCSCurChart::P_TOTAL).m_sText, "321");
    EXPECT_EQ(p.rCaption(C_OCSCurChart::P_TOTAL).m_sText, "總量");
    // Without a reference no change can be worked out. The old texts must be emptied rather than
    // left standing, and the update must still go on to the total.
    rRecord().mValues["參考價"] = 0;
    rRecord().mValues["成交價"] = 10300;
    rRecord().mValues["總成交量"] = 400;
    p.vUpdateValues();
    EXPECT_EQ(p.rValue(C_OCSCurChart::P_CHANGE).m_sText, "") << "no reference";
    EXPECT_EQ(p.rValue(C_OCSCurChart::P_PERCENT).m_sText, "");
    EXPECT_EQ(p.rValue(C_OCSCurChart::P_TOTAL).m_sText, "400") << "the other cells still update";
}

// Four wide characters still fit the fixed label; one further letter turns the name into a
// marquee.
TEST_F(EmergingTest, ChartNameLabelOrMarqueeByItsLength) {
    struct T_Case {
        const char* pszName;
        bool bMarquee;
    } const cases[] = {{"錦明科技", false}, {"錦明科技A", true}, {"AB", false}};
    for (const T_Case& c : cases) {
        rRecord().sName = c.pszName;
        // Declared before the chart, so that it is destroyed after the chart that was given its
        // address.
        C_Commodity k(m_tKey);  // the name is read when the commodity is built
        C_OCSTickChart p;
        p.vSetRect(0, 0, 680, 500);
        p.vSetCommodity(&k);
        EXPECT_EQ(p.m_sName, c.pszName);
        EXPECT_EQ(p.m_bMarquee != 0, c.bMarquee) << c.pszName;
    }
}

TEST_F(EmergingTest, ChartBackFillsOneSecondAfterBindingThenEveryMinute) {
    C_OCSTickChart p;
    p.vSetRect(0, 0, 680, 500);
    p.vSetCommodity(m_pCommodity.get());
    // The clock and the argument of vServeTimer move together, since the chart may take the time
    // from either one.
    auto advance = [&](uint32_t ms) {
        m_clock.m_dwTick += ms;
        p.vServeTimer(m_clock.m_dwTick);
    };
    // Steps of 400 ms do not land on the second: 800 ms is too early and 1200 ms is the first call
    // past it, so the first back-fill comes at the third step.
    advance(400);
    advance(400);
    EXPECT_TRUE(p.m_vBackFills.empty()) << "not before one second";
    advance(400);
    ASSERT_EQ(p.m_vBackFills.size(), 1u);
    EXPECT_EQ(p.m_vBackFills[0], "正常回補");
    // The minute counts from the first back-fill. 140 steps are 56 s and must add nothing; the 15
    // steps after them reach 62 s and bring exactly one more.
    for (int i = 0; i < 140; ++i) advance(400);  // 56 s
    EXPECT_EQ(p.m_vBackFills.size(), 1u);
    for (int i = 0; i < 15; ++i) advance(400);   // past 60 s
    EXPECT_EQ(p.m_vBackFills.size(), 2u);
    // Ctrl+B: forced now, the next normal one 60 s after it.
    for (int i = 0; i < 50; ++i) advance(400);   // 20 s into the minute
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = iKeyNameToCodeSafe("C_B");
    // The forced back-fill comes at about 83 s after binding, while the deadline before it lay
    // near 121 s. The 56 s that follow run past that point to about 139 s, so a third normal entry
    // there would mean the old deadline had survived.
    p.vOnKey(&e);
    ASSERT_EQ(p.m_vBackFills.size(), 3u);
    EXPECT_EQ(p.m_vBackFills[2], "強迫回補");
    for (int i = 0; i < 140; ++i) advance(400);  // 56 s after Ctrl+B
    EXPECT_EQ(p.m_vBackFills.size(), 3u) << "the old deadline no longer counts";
    for (int i = 0; i < 15; ++i) advance(400);
    EXPECT_EQ(p.m_vBackFills.size(), 4u);
}

TEST_F(EmergingTest, ReadoutIsWrittenOncePerTick) {
    m_pTicks->vAdd(17 * 3600 + 30 * 60 + 5, 2490, 2510, 2510, 3);
    m_pTicks->vAdd(17 * 3600 + 31 * 60, 2490, 2510, 2490, 4);
    C_OCSTickChart p;
    p.vSetRect(0, 0, 680, 500);
    p.vSetCommodity(m_pCommodity.get());
    p.m_pChart->vRefresh();
    p.vUpdateReadout();
    // The counter is taken after the first update, so only redraws caused by the repeated call are
    // counted.
    const int n = p.m_iReadoutDraws;
    // A read-out index of -1 means that no tick is being read, so the repeat is compared only when
    // the chart has a cursor on a tick.
    if (p.m_iReadout >= 0) {
        p.vUpdateReadout();
        EXPECT_EQ(p.m_iReadoutDraws, n) << "the same tick again: no redraw";
        EXPECT_FALSE(p.m_apLabel[C_OCSTickChart::L_TIME]->m_sText.empty());
    }
    // Without a cursor the read-out empties.
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = KEY_BACKSPACE;
    // The key is sent only while the cursor shows, so both starting states arrive at the update
    // below with the cursor hidden.
    if (p.m_pChart->m_byCursorShown) p.vOnKey(&e);
    p.vUpdateReadout();
    EXPECT_EQ(p.m_iReadout, -1);
    EXPECT_EQ(p.m_apLabel[C_OCSTickChart::L_PRICE]->m_sText, "");
}

// One row of the key table. iResult is what iOnKey returns: the number of the screen to go to, or
// 0 to stay. An iQuoteType of -1 leaves the stored quote type unread.
struct T_KeyCase {
    const char* pszKey;
    int32_t iResult;
    int iQuoteType;  // -1: not set
};

class EmergingKeys : public EmergingTest, public ::testing::WithParamInterface<T_KeyCase> {};

// Each key gets its own fixture and a newly started screen, so no key sees what an earlier one
// changed.
TEST_P(EmergingKeys, ResultAndQuoteType) {
    const T_KeyCase& c = GetParam();
    C_SHUTTLE nav;
    nav.m_CurStock.vSetKey(m_tKey);
    C_OCS_TickManager s(&nav);
    ASSERT_TRUE(s.bStart());
    const int32_t k = iKeyNameToCodeSafe(c.pszKey);
    // A misspelt key name must stop here, or its code could pass for a key that returns 0.
    ASSERT_GT(k, 0) << c.pszKey;
    EXPECT_EQ(s.iOnKey(k), c.iResult) << c.pszKey;
    if (c.iQuoteType >= 0) {
        // The quote type is read back from the settings by a separate object, which shows that the
        // key stored it and did not merely change the screen's own state.
        C_ReadWrite_SCREEN r;
        ASSERT_TRUE(r.bReadSetting()) << c.pszKey;
        EXPECT_EQ(r.iGetQuoType(), c.iQuoteType) << c.pszKey;
    }
}

INSTANTIATE_TEST_SUITE_P(
    KeyTable, EmergingKeys,
    ::testing::Values(T_KeyCase{"ENTER", 423, -1}, T_KeyCase{"SPACE", 423, -1}, T_KeyCase{"ESC", 144, -1},
                      T_KeyCase{"TAB", 0, -1}, T_KeyCase{"U", 0, -1}, T_KeyCase{"F9", 0, -1},
                      T_KeyCase{"F2", 142, 12}, T_KeyCase{"F4", 144, 1}, T_KeyCase{"F5", 147, 12},
                      T_KeyCase{"F6", 148, 12}, T_KeyCase{"F7", 150, 12}, T_KeyCase{"F8", 172, -1},
                      T_KeyCase{"S_F3", 324, 26}, T_KeyCase{"C_F2", 144, 12}, T_KeyCase{"C_F3", 144, 3},
                      T_KeyCase{"C_F8", 471, 16}, T_KeyCase{"C_F9", 476, 18}, T_KeyCase{"C_F10", 491, 23},
                      T_KeyCase{"A_F2", 144, 4}, T_KeyCase{"A_F3", 144, 2}, T_KeyCase{"A_F6", 144, 46},
                      T_KeyCase{"A_F7", 153, 12}, T_KeyCase{"PGDN", 0, -1}),
    [](const ::testing::TestParamInfo<T_KeyCase>& i) {
        // The test's name comes from the key's name with x for the underscore, so S_F3 runs as
        // SxF3. googletest needs these names to be unique within the suite.
        std::string s = i.param.pszKey;
        for (char& ch : s)
            if (ch == '_') ch = 'x';
        return s;
    });

// The first TAB leads to mode 2 and the fourth to mode 1, so the screen starts in mode 1 and the
// step wraps from 3 to 0. The screen's own mode and its panel's mode must change together.
TEST_F(EmergingTest, TabCyclesTheFourBestFiveModes) {
    C_SHUTTLE nav;
    nav.m_CurStock.vSetKey(m_tKey);
    C_OCS_TickManager s(&nav);
    ASSERT_TRUE(s.bStart());
    const int aModes[] = {2, 3, 0, 1};
    for (int m : aModes) {
        EXPECT_EQ(s.iOnKey(KEY_TAB), 0);
        EXPECT_EQ(s.m_iBest5Mode, m);
        EXPECT_EQ(s.m_pBest5->m_iMode, m);
    }
}

TEST_F(EmergingTest, AnUnknownCommodityEndsWithTheEmergingQuoteList) {
    C_SHUTTLE nav;
    T_StockInfoKeys k;
    // The fixture has no record for 9999, so iRun finds no commodity and leaves at once with 421
    // as the next screen.
    vSetCommodityKey(k, 112, 9999);
    nav.m_CurStock.vSetKey(k);
    C_OCS_TickManager s(&nav);
    EXPECT_EQ(s.iRun(), 421);
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/SYSTEM/OCS_TICK.set")) << "nothing is saved then";
}

// Every link message taken sets the navigator's link-received mark, also
// one that moves nothing (another form, an unknown commodity); the form that
// names a commodity by its identifier and name moves the screen to it.
TEST_F(EmergingTest, LinkMessagesSetTheMarkAndTheIdentifierFormMoves) {
    const struct {
        const char* pszText;
        int32_t iResult;
    } kCases[] = {{"技術分析,172,X", 0}, {"走勢畫面,422,NOSUCHKEY", 0}, {"走勢畫面,422,77,名稱", 422}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszText);
        C_SHUTTLE nav;
        C_OCS_TickManager s(&nav);
        // Cleared after the screen is built, so a mark of 1 can only come from the message.
        nav.rLinkageMark() = 0;
        EXPECT_EQ(s.iFollowLinkMessage(c.pszText), c.iResult);
        EXPECT_EQ(nav.rLinkageMark(), 1);
        // Only the form that returns 422 has moved anything: the navigator then holds the
        // identifier 77 together with the name.
        if (c.iResult) EXPECT_TRUE(nav.GetCurId() == T_IdText(77, "名稱"));
    }
}

// The settings make a full round: defaults, save, the raw tables, then a second screen that reads
// them while it is built. The lower setting is stored as a name, 0 as LOWER_NONE, while the paging
// switch and period are stored as numbers.
TEST_F(EmergingTest, SettingsFileHoldsExactlyItsTwoTables) {
    {
        C_SHUTTLE nav;
        C_OCS_TickManager s(&nav);
        EXPECT_EQ(s.m_tPaging.m_iPeriod, 30000);
        EXPECT_EQ(s.m_tPaging.m_bOn, 0);
        EXPECT_EQ(s.m_iLower, 5);
        s.m_tPaging.m_bOn = 1;
        s.m_tPaging.m_iPeriod = 45000;
        s.m_iLower = 0;
        ASSERT_TRUE(s.bSaveSettings());
    }
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds, "OCS_TICK.set"));
    EXPECT_EQ(ds.iTableCount(), 2);
    C_DataSetTable* l = ds.pFindTable("Lower設定");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->tBegin().tGetCell("LowerFlag").sGetString(), "LOWER_NONE");
    C_DataSetTable* p = ds.pFindTable("興櫃走勢");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tBegin().tGetCell("自動翻頁開關").lGetInt32(), 1);
    EXPECT_EQ(p->tBegin().tGetCell("自動翻頁時間").lGetInt32(), 45000);
    C_SHUTTLE nav;
    C_OCS_TickManager s(&nav);
    EXPECT_EQ(s.m_tPaging.m_bOn, 1);
    EXPECT_EQ(s.m_tPaging.m_iPeriod, 45000);
    EXPECT_EQ(s.m_iLower, 0);
    // The window is checked as a difference of two unsigned tick values, which does not depend on
    // the clock's current reading.
    EXPECT_EQ(s.m_tPaging.m_uDue - s.m_tPaging.m_uStart, 45000u) << "reading restarts the paging window";
    // While a layout is being loaded nothing is written.
    g_tCycle.byLayoutReload = 1;
    s.m_iLower = 3;
    // The refusal is checked twice: by the return value, and by loading the file again, which
    // still names the setting for 0 although the screen now holds 3.
    EXPECT_FALSE(s.bSaveSettings());
    // The flag is global, so it is put back at once; left at 1 it would block later saves as well.
    g_tCycle.byLayoutReload = 0;
    C_DataSet again;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(again, "OCS_TICK.set"));
    EXPECT_EQ(again.pFindTable("Lower設定")->tBegin().tGetCell("LowerFlag").sGetString(), "LOWER_NONE");
}

// A list of two stocks is enough to show both a step forward and the wrap to the start. The clock
// moves by hand, so both sides of the 30000 ms deadline can be tried.
TEST_F(EmergingTest, PagingStepsToTheNextStockEveryPeriod) {
    C_SHUTTLE nav;
    const T_StockInfoKeys keys[2] = {m_tKey, m_tKey2};
    nav.vSetKeyListKeys(keys, keys + 2);
    nav.m_CurStock.vSetKey(m_tKey);
    C_OCS_TickManager s(&nav);
    ASSERT_TRUE(s.bStart());
    s.m_tPaging.m_bOn = 1;
    s.m_tPaging.m_iPeriod = 30000;
    s.m_tPaging.m_bLoaded = 1;  // the page-turn settings were read
    // Started after the period is set, because the start fixes the deadline from the period in
    // force.
    s.m_tPaging.vStart();
    m_clock.m_dwTick += 29999;
    EXPECT_EQ(s.iPagingStep(), 0);
    EXPECT_TRUE(nav.m_CurStock.tKey == m_tKey);
    // 29999 + 2 is 30001 ms, the first call past the deadline. It moves the navigator, returns the
    // screen's own number so that the screen is built again, and opens a new window, so the next
    // step again needs a full period: 15000 is too early, 30001 is enough.
    m_clock.m_dwTick += 2;
    EXPECT_EQ(s.iPagingStep(), 422);
    EXPECT_TRUE(nav.m_CurStock.tKey == m_tKey2) << "the next stock of the list";
    m_clock.m_dwTick += 15000;
    EXPECT_EQ(s.iPagingStep(), 0) << "a new window started";
    m_clock.m_dwTick += 15001;
    EXPECT_EQ(s.iPagingStep(), 422);
    EXPECT_TRUE(nav.m_CurStock.tKey == m_tKey) << "the list wraps";
    // Twice the period passes with the switch off, so only the switch can be holding the page
    // back.
    s.m_tPaging.m_bOn = 0;
    m_clock.m_dwTick += 60000;
    EXPECT_EQ(s.iPagingStep(), 0) << "paging off";
}

TEST_F(EmergingTest, MenusNameTheLinkItemByTheGroup) {
    C_SHUTTLE nav;
    C_OCS_TickManager s(&nav);
    // -1 stands for no link group, and the menu then offers to open the link window; with any
    // group set, here 2, the same place offers to close it.
    s.m_iLinkGroup = -1;
    const std::string sOff = s.sBuildMenu(true);
    EXPECT_NE(sOff.find("<Item Return='HIDE_KEY_L0'\tHotKey='HIDE_KEY_L0'>開啟連動視窗</Item>"), std::string::npos);
    s.m_iLinkGroup = 2;
    EXPECT_NE(s.sBuildMenu(true).find("關閉連動視窗"), std::string::npos);
    const std::string sShort = s.sBuildMenu(false);
    EXPECT_NE(sShort.find("<Item Return='A_F10'\tHotKey='A_F10'>快速儲存自選股</Item>"), std::string::npos);
    EXPECT_NE(sShort.find("Set='標題'"), std::string::npos);
    // The two positions are compared to fix the order of the entries, not just their presence.
    EXPECT_LT(sShort.find("F1索引鍵"), sShort.find("產業總覽(加值)"));
}
