// The emerging-stock tick detail 423 over the fake kernel on a headless
// screen: its rows (n ticks give n − 1), the cells of its five columns, the
// side rule of the volume colour, the title's mark and total, its keys and
// its lower panel kept in OCS_TICK.set beside the table of 422.
#include "EmergingTickKernel.h"

#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "lists/Shuttle.h"
#include "screens/indextick/EmergingTickDetail.h"
#include "screens/indextick/EmergingTickScreen.h"
#include "support/TypedCodeFakes.h"

using emergingtest::sCompact;
using EmergingDetailTest = emergingtest::C_EmergingTest;
using N_OCS_Tick::C_OCS_TickManager;
// ---- the tick detail 423 ---------------------------------------------------------------

TEST(EmergingDetail, TickPriceAndSideRules) {
    // With two decimals 1234567 reads 12345.67, the decimals in compact digits. The -5 checks that
    // the sign survives a whole part of 0: it must read -0.05. The price above the 100 handed in
    // gets colour 12, the two below it 11.
    struct T_Price {
        int64_t v;
        std::string s;
        int iColor;
    } const prices[] = {{1234567, "12345" + sCompact("67"), 12}, {5, "0" + sCompact("05"), 11},
                        {-5, "-0" + sCompact("05"), 11}};
    for (const T_Price& c : prices) {
        // Starts at a value that is no expected colour, so a call that leaves the colour unset
        // fails.
        int iColor = -1;
        EXPECT_EQ(N_OCS_Detail::szFormatTickPrice(c.v, 100, 2, iColor), c.s) << c.v;
        EXPECT_EQ(iColor, c.iColor) << c.v;
    }
    // With both book prices the middle decides: for 99 and 101 it is 100, and a price of 100 is on
    // the ask side; for 99 and 102 it is 100.5, so the half must not be cut off. With one price
    // missing the other decides, and 999999 on one side gives the same result as that side's rule
    // for a one-sided book.
    struct T_Side {
        const char* pszWhy;
        int64_t p, b, a, r;
        bool bAsk;
    } const sides[] = {
        {"at the mid price", 100, 99, 101, 100, true},   {"below the mid price", 100, 99, 102, 100, false},
        {"no book, at the reference", 100, 0, 0, 100, true}, {"no book, below it", 99, 0, 0, 100, false},
        {"no price", 0, 99, 101, 0, false},              {"no bid, an ask", 100, 0, 101, 0, false},
        {"a bid, no ask", 100, 99, 0, 0, true},          {"bid 999999", 100, 999999, 101, 0, true},
        {"ask 999999", 100, 99, 999999, 0, false},
    };
    for (const T_Side& c : sides) EXPECT_EQ(N_OCS_Detail::bAskSide(c.p, c.b, c.a, c.r), c.bAsk) << c.pszWhy;
}

TEST_F(EmergingDetailTest, DetailRowsLeaveOutTheNewestTickAndFillTheirCells) {
    using N_GUI::N_Controls::T_CellInfo;
    // The rows are built over the fake ticks as they stand, so ticks added later show up in the
    // row count without setting the commodity again.
    N_OCS_Detail::C_OCS_DetailDataProcess d;
    d.vSetCommodity(m_pCommodity.get(), "當日TICK");
    EXPECT_EQ(d.iGetRowCount(), 0) << "no ticks";
    m_pTicks->vAdd(9 * 3600, 0, 2510, 2505, 3000);
    EXPECT_EQ(d.iGetRowCount(), 0) << "one tick gives no row";
    // 65 seconds after nine, so that minutes and seconds both show in the time cell, 09:01:05.
    m_pTicks->vAdd(9 * 3600 + 65, 2490, 2510, 2490, 2000);
    m_pTicks->vAdd(9 * 3600 + 70, 2490, 2510, 2500, 0);
    EXPECT_EQ(d.iGetRowCount(), 2);
    // Looks up a column by its caption and fills one cell. The check for null is repeated in the
    // if because a lambda with a result cannot use ASSERT; a missing column then fails the test
    // and gives an empty cell instead of crashing.
    auto cell = [&](const char* pszItem, int iRow) {
        T_CellInfo c;
        N_GUI::N_Controls::C_GridView::I_Item* p = d.pFindItem(pszItem);
        EXPECT_NE(p, nullptr) << pszItem;
        if (p) p->vGetCellInfo(d.pGetRow(iRow), &c, false);
        return c;
    };
    EXPECT_EQ(cell("時間", 0).strData, "09:00:00");
    EXPECT_EQ(cell("時間", 0).iTextColor, 14);
    EXPECT_EQ(cell("時間", 1).strData, "09:01:05");
    EXPECT_EQ(cell("委買價一", 0).strData, "-") << "no bid";
    EXPECT_EQ(cell("委買價一", 0).iTextColor, 15);
    EXPECT_EQ(cell("委賣價一", 0).strData, "25" + sCompact("10"));
    EXPECT_EQ(cell("成交價", 1).strData, "24" + sCompact("90"));
    EXPECT_EQ(cell("成交價", 1).iTextColor, 11);
    EXPECT_EQ(cell("現成交量", 0).strData, "3000");
    EXPECT_EQ(cell("現成交量", 0).iTextColor, 11) << "no bid with an ask: the bid side";
    // The middle of 2490 and 2510 is 2500, and the tick's price is 2490.
    EXPECT_EQ(cell("現成交量", 1).iTextColor, 11) << "below the mid price";
    // Row 2 is the newest tick, outside the row count of 2, yet its cell can still be asked for; a
    // volume of 0 is left blank and not written as a digit.
    EXPECT_EQ(cell("現成交量", 2).strData, "") << "no volume";
    EXPECT_EQ(cell("時間", 5).strData, "") << "beyond the ticks";
    rRecord().mValues["總成交量"] = 5000;
    EXPECT_EQ(d.iGetTotalVolume(), 5000);
}

// The mark takes three characters of 16 pixels from the left edge, x 5 to 52, and the full height,
// y 5 to 20. Both ends belong to it, so 4 and 53 miss.
TEST_F(EmergingDetailTest, DetailTitleMarkHitAndTotal) {
    N_OCS_Detail::C_OCS_DetailTitle t;
    t.vSetFontSize(16);
    t.vSetRect(5, 5, 1014, 16);
    struct T_Hit {
        int x, y;
        bool b;
    } const hits[] = {{5, 5, true}, {52, 20, true}, {4, 10, false}, {53, 10, false}};
    for (const T_Hit& h : hits) EXPECT_EQ(t.bHitMark(h.x, h.y), h.b) << h.x << "," << h.y;
    t.vSetTotal(123456);
    EXPECT_EQ(t.m_apLabel[N_OCS_Detail::C_OCS_DetailTitle::L_VALUE]->m_sText, "123456");
    EXPECT_EQ(t.m_apLabel[N_OCS_Detail::C_OCS_DetailTitle::L_CAPTION]->m_sText, "總量：");
    // A null name must clear the label, or the name of the previous stock would remain.
    t.vSetName(nullptr);
    EXPECT_EQ(t.m_apLabel[N_OCS_Detail::C_OCS_DetailTitle::L_NAME]->m_sText, "");
}

// The typed-code entry of the detail grid is named for the time-sharing
// tables (a typed stock opens its table, 146) and knows no sector numbers;
// that of 422 opens the typed stock's tick screen.
TEST_F(EmergingDetailTest, TypedCodesOfTheDetailGridAndOfTheTickScreen) {
    // Just 2317 can be found, so 326 shows what happens to a code that is neither a stock here nor
    // accepted as a sector number.
    typedtest::C_OneTypedStock codes("2317", 2317);
    struct T_Case {
        bool bDetail;
        const char* pszTyped;
        int32_t iResult;
    };
    const T_Case aCases[] = {
        {true, "2317", 146}, {true, "326", 0}, {false, "2317", 145}, {false, "326", 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::string(c.bDetail ? "423 " : "422 ") + c.pszTyped);
        C_SHUTTLE nav;
        nav.m_CurStock.vSetKey(m_tKey);
        // The first character goes to iOnKey and opens the entry, which reads the rest from the
        // host's queue. They are therefore posted beforehand, with Enter last to end the entry.
        for (const char* p = c.pszTyped + 1; *p; ++p) m_pHost->vPost(*p);
        m_pHost->vPost(KEY_ENTER);
        if (c.bDetail) {
            N_OCS_Detail::C_OCS_TickDetail d(&nav);
            EXPECT_EQ(d.iOnKey(c.pszTyped[0]), c.iResult);
        } else {
            C_OCS_TickManager s(&nav);
            ASSERT_TRUE(s.bStart());
            EXPECT_EQ(s.iOnKey(c.pszTyped[0]), c.iResult);
        }
        // The shuttle moves to the typed stock only when a screen is to be opened; a result of 0
        // must leave it on the stock it had.
        EXPECT_EQ(nav.m_CurStock.tKey.wCode(), c.iResult > 0 ? 2317 : m_tKey.wCode());
    }
}

// Both screens write to one settings file, so the test saves the table of 422 first, lets 423
// change its lower panel, and then checks that both are there.
TEST_F(EmergingDetailTest, DetailKeysAndItsLowerPanelBesideTheTableOf422) {
    {
        C_SHUTTLE nav;
        C_OCS_TickManager s(&nav);
        // A period chosen by the test, so that the check at the end recognises the saved table and
        // not a fresh one.
        s.m_tPaging.m_iPeriod = 45000;
        ASSERT_TRUE(s.bSaveSettings());
    }
    C_SHUTTLE nav;
    nav.m_CurStock.vSetKey(m_tKey);
    {
        N_OCS_Detail::C_OCS_TickDetail d(&nav);
        // A result is the number of the screen to go to, 423 being this screen again after a
        // redraw, and 0 means to stay.
        struct T_Key {
            int32_t k, r;
        } const keys[] = {{KEY_ESC, 422},        {KEY_SPACE, 422},   {iKeyNameToCodeSafe("F3"), 144},
                          {iKeyNameToCodeSafe("F4"), 144}, {iKeyNameToCodeSafe("F8"), 172},
                          {iKeyNameToCodeSafe("F9"), 0},   {KEY_REDRAW, 423}, {KEY_CLOSING, 101}};
        for (const T_Key& c : keys) EXPECT_EQ(d.iOnKey(c.k), c.r) << c.k;
        // Sets the panel by hand, so the steps that follow, 0 to 5 and 5 to 3, do not depend on a
        // stored setting.
        d.m_iLower = 0;
        EXPECT_EQ(d.iOnKey('L'), 0);
        EXPECT_EQ(d.m_iLower, 5) << "LOWER_NONE gives LOWER_ALL";
        EXPECT_EQ(d.iOnKey('L'), 0);
        EXPECT_EQ(d.m_iLower, 3);
    }
    // Read after the detail screen has gone out of scope, so the file is seen as that screen left
    // it. The flag is stored by name: 3 is written as LOWER_NEWS_TIME.
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds, "OCS_TICK.set"));
    EXPECT_EQ(ds.pFindTable("Lower設定")->tBegin().tGetCell("LowerFlag").sGetString(), "LOWER_NEWS_TIME");
    ASSERT_NE(ds.pFindTable("興櫃走勢"), nullptr) << "the table of 422 stays";
    EXPECT_EQ(ds.pFindTable("興櫃走勢")->tBegin().tGetCell("自動翻頁時間").lGetInt32(), 45000);
    // A new screen has to start with the stored panel, which shows that the name is also turned
    // back into 3.
    N_OCS_Detail::C_OCS_TickDetail again(&nav);
    EXPECT_EQ(again.m_iLower, 3);
}
