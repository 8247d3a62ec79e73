// The index tick lists 543 and 493 on a headless screen: the text formatters,
// 543's rows over a fake index kernel (n ticks give n − 1 rows, the change
// and the tick's own amount up to 13:30:00), the clamped row time, the
// title's mark and total, the keys of both screens, their settings in
// SETTING.DAT and the newest page followed as ticks arrive.
#include "support/DialogTestHost.h"
#include "support/FakeTickKernel.h"

#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "gui/Lable.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "screens/indextick/IndexTickDetail.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using N_GUI::N_Controls::T_CellInfo;
using N_IndexTickDetail::C_IndexDetailData;
using N_IndexTickDetail::C_IndexDetailScreen;
using N_IndexTickDetail::D_NATIONAL;
using N_IndexTickDetail::D_TAIWAN;

// Expected form of fraction digits: each byte is lowered by 0x20, so "50" (0x35 0x30) becomes 0x15
// 0x10.
std::string sDetailCompact(const char* psz) {
    std::string s(psz);
    for (char& c : s) c = static_cast<char>(c - 0x20);
    return s;
}

enum { F_TIME, F_PRICE, F_AMOUNT, F_COUNT };
const char* const kaszTick[F_COUNT] = {"成交時間", "成交價", "總成交金額"};

struct T_Ticks : tickfake::T_Ticks {
    // Takes the time in seconds after midnight, the price in hundredths and the running total of
    // the amount, not the tick's own share; the rows work that share out from neighbouring ticks.
    void vAdd(int t, int p, int m) {
        tickfake::T_Row r;
        r.a[F_TIME] = t, r.a[F_PRICE] = p, r.a[F_AMOUNT] = m;
        vPush(r);
    }
};

class C_IndexKernel : public tickfake::C_Kernel<tickfake::T_Record, T_Ticks> {
public:
    C_IndexKernel()
        : tickfake::C_Kernel<tickfake::T_Record, T_Ticks>("新大盤類股", {"參考價", "小數位數", "總成交金額"}, true,
                                                          kaszTick, F_COUNT) {}
};

// Shared ground for both lists: one index with reference 23000.00, its tick series, and a
// navigator already standing on it, so a screen needs only vInitial(&m_nav) to find its data.
class IndexDetailTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        g_tCycle.byLayoutReload = 0;
        m_tManager.vAdd(&m_tKernel);
        N_ApKernel::vSetLookupManager(&m_tManager);
        vSetCommodityKey(m_tKey, 95, 1000);
        tickfake::T_Record& r = m_tKernel.m_mRecords[m_tKey];
        r.sName = "加權指數";
        r.mValues["參考價"] = 2300000;
        r.mValues["小數位數"] = 2;
        m_pTicks = &m_tKernel.m_mSeries[m_tKey];
        // The record is filled before the commodity is built on it.
        m_pCommodity = std::make_unique<C_Commodity>(m_tKey);
        m_nav.m_CurStock.vSetKey(m_tKey);
    }
    void TearDown() override {
        m_pCommodity.reset();
        N_ApKernel::vSetLookupManager(nullptr);
        // Cleared here as well, because the flag is global and would otherwise carry over into the
        // next test.
        g_tCycle.byLayoutReload = 0;
        guitest::C_DialogTest::TearDown();
    }
    // Reads one cell the way the grid does, through the column's item and the row's data. A
    // missing column is reported without ending the test, so the check below keeps the null
    // pointer from being used, and the untouched cell then fails the caller's comparison.
    static T_CellInfo tCell(C_IndexDetailData& d, const char* pszItem, int iRow) {
        T_CellInfo c;
        N_GUI::N_Controls::C_GridView::I_Item* p = d.pFindItem(pszItem);
        EXPECT_NE(p, nullptr) << pszItem;
        if (p) p->vGetCellInfo(d.pGetRow(iRow), &c, false);
        return c;
    }
    C_IndexKernel m_tKernel;
    tickfake::C_Manager m_tManager;
    T_StockInfoKeys m_tKey;
    T_Ticks* m_pTicks = nullptr;
    std::unique_ptr<C_Commodity> m_pCommodity;
    C_SHUTTLE m_nav;
};

}  // namespace

// The first formatter drops trailing zeros and a bare point. The second cuts after three digits
// without rounding, so 12.3456 gives 12.345, and pads a fraction to three digits, yet a whole
// number such as 200 shows none.
TEST(IndexDetailText, FormattersTrimAndCutTheFraction) {
    struct T_Case {
        double d;
        const char *pszTrimmed, *pszThousandths;
    } const cases[] = {
        {1.05, "1.05", "1.050"}, {3.0, "3", "3"},         {12.5, "12.5", "12.500"},
        {200.0, "200", "200"},   {12.3456, "12.3456", "12.345"}, {-0.5, "-0.5", "-0.500"},
    };
    for (const T_Case& c : cases) {
        EXPECT_EQ(N_IndexTickDetail::sFormatDecimalTrimmed(c.d), c.pszTrimmed) << c.d;
        EXPECT_EQ(N_IndexTickDetail::sFormatThousandths(c.d), c.pszThousandths) << c.d;
    }
    // The largest double prints all its digits, bounded, without a fraction.
    const std::string s = N_IndexTickDetail::sFormatDecimalTrimmed(1.7e308);
    // 1.7e308 has 309 digits before the point, so the formatter must have room for far more than
    // any usual amount.
    EXPECT_EQ(s.size(), 309u);
    EXPECT_EQ(s.find('.'), std::string::npos);
}

// Five ticks give four rows, and the last tick, with price 0, serves as the newest one that is
// left out. Times are seconds: 32400 is 09:00:00 and 48600 is 13:30:00.
TEST_F(IndexDetailTest, TaiwanRowsLeaveOutTheNewestTickAndShowEachTicksAmount) {
    C_IndexDetailData d(D_TAIWAN);
    d.vSetCommodity(m_pCommodity.get(), "當日TICK");
    EXPECT_EQ(d.iGetRowCount(), 0) << "no ticks";
    m_pTicks->vAdd(32400, 2300000, 1000000);
    EXPECT_EQ(d.iGetRowCount(), 0) << "one tick gives no row";
    m_pTicks->vAdd(32405, 2301050, 1500000);
    m_pTicks->vAdd(48600, 2298000, 9000000);
    m_pTicks->vAdd(48601, 2298000, 9500000);
    m_pTicks->vAdd(48700, 0, 9600000);
    EXPECT_EQ(d.iGetRowCount(), 4);
    struct T_Case {
        const char* pszItem;
        int iRow;
        std::string s;
        int iColor;
    } const cases[] = {
        {"成交時間", 0, "09:00:00", 14},
        {"成交時間", 2, "13:30:00", 14},
        {"成交時間", 9, "", 14},  // beyond the ticks
        {"成交價", 0, "23000" + sDetailCompact("00"), 15},
        {"成交價", 1, "23010" + sDetailCompact("50"), 12},
        {"成交價", 2, "22980" + sDetailCompact("00"), 11},
        {"漲跌", 0, "", 0},  // at the reference
        {"漲跌", 1, "+10" + sDetailCompact("50"), 12},
        {"漲跌", 2, "-20" + sDetailCompact("00"), 11},
        {"總成交金額", 0, "1000", 15},         // row 0: all of it
        {"總成交金額", 1, "500", 15},          // less the tick before
        {"總成交金額", 2, "7500", 15},         // 13:30:00 still its own
        {"總成交金額", 3, "9500", 15},         // 13:30:01: the cumulative amount
    };
    // Amounts are shown in thousands. Row 1 is 1500000 - 1000000 = 500000, shown as 500, and row 2
    // is 9000000 - 1500000, shown as 7500. Row 3 is one second past 13:30:00 and shows its whole
    // running total, 9500. The change follows the same pattern: 2301050 - 2300000 = 1050 reads +10
    // and compact 50.
    for (const T_Case& c : cases) {
        const T_CellInfo cell = tCell(d, c.pszItem, c.iRow);
        EXPECT_EQ(cell.strData, c.s) << c.pszItem << " row " << c.iRow;
        EXPECT_EQ(cell.iTextColor, c.iColor) << c.pszItem << " row " << c.iRow;
    }
    EXPECT_EQ(tCell(d, "漲跌", 1).iBackColorKind, 0xFFFF) << "the change keeps the row's background";
    // The clamped row time: past the end the newest tick, negative row 1.
    EXPECT_EQ(d.iGetRowTime(500), 48700);
    EXPECT_EQ(d.iGetRowTime(-3), 32405);
    m_tKernel.m_mRecords[m_tKey].mValues["總成交金額"] = 12345;
    // The total comes from the record's current value, not from the sum or the last of the ticks,
    // which stand at 9600000.
    EXPECT_DOUBLE_EQ(d.dGetTotal(), 12345.0);
}

// Both kinds of title share their labels and their mark and differ in how the total is written:
// whole numbers for the national list, up to three cut decimals for the Taiwan list.
TEST_F(IndexDetailTest, TitleMarkCaptionAndTotals) {
    for (N_IndexTickDetail::E_Detail e : {D_NATIONAL, D_TAIWAN}) {
        N_IndexTickDetail::C_IndexDetailTitle t(e);
        t.vSetFontSize(16);
        t.vSetRect(5, 5, 1014, 16);
        struct T_Hit {
            int x, y;
            bool b;
        } const hits[] = {{5, 5, true}, {52, 20, true}, {4, 10, false}, {53, 10, false}};
        // The mark is three font heights wide from the title's left edge: 5 + 48 makes 52 the last
        // column inside and 53 the first outside. In height it covers the title's 16 lines, 5 to
        // 20.
        for (const T_Hit& h : hits) EXPECT_EQ(t.bHitMark(h.x, h.y), h.b) << e << ": " << h.x << "," << h.y;
        using T = N_IndexTickDetail::C_IndexDetailTitle;
        EXPECT_EQ(t.m_apLabel[T::L_CAPTION]->m_sText, "總金額:") << e << " keeps its caption over volumes too";
        t.vSetTotal(e == D_NATIONAL ? 1234567.0 : 12.3456);
        EXPECT_EQ(t.m_apLabel[T::L_VALUE]->m_sText, e == D_NATIONAL ? "1234567" : "12.345") << e;
        // A null name is allowed and empties the label.
        t.vSetName(nullptr);
        EXPECT_EQ(t.m_apLabel[T::L_NAME]->m_sText, "") << e;
    }
}

// A result of 0 keeps the screen, and any other is the number of the screen to go to next. One
// screen takes all the keys in turn, so a key that names another screen must leave this one able
// to handle the next key.
TEST_F(IndexDetailTest, KeysOfBothScreens) {
    const int F9 = iKeyNameToCodeSafe("F9"), C_T = iKeyNameToCodeSafe("C_T");
    struct T_Key {
        int32_t k, iNational, iTaiwan;
    } const keys[] = {{KEY_ESC, 492, 542},
                      {KEY_SPACE, 492, 542},
                      {iKeyNameToCodeSafe("F3"), 144, 144},
                      {iKeyNameToCodeSafe("F4"), 144, 144},
                      {iKeyNameToCodeSafe("F8"), 172, 172},
                      {F9, 173, 0},
                      {KEY_REDRAW, 493, 543},
                      {KEY_CLOSING, 101, 101}};
    for (N_IndexTickDetail::E_Detail e : {D_NATIONAL, D_TAIWAN}) {
        C_IndexDetailScreen s(e);
        s.vInitial(&m_nav);
        for (const T_Key& c : keys) EXPECT_EQ(s.iOnKey(c.k), e == D_NATIONAL ? c.iNational : c.iTaiwan) << e << ": " << c.k;
        // C_T switches 493's day mode and builds it again; 543 has no such key.
        EXPECT_EQ(s.iOnKey(C_T), e == D_NATIONAL ? 493 : 0) << e;
        // The day mode starts as one day; one C_T turns the national list to two days, and the
        // Taiwan list stays as it was.
        EXPECT_EQ(s.m_sDayMode, e == D_NATIONAL ? "雙日TICK" : "當日TICK") << e;
        s.m_iLower = 4;
        EXPECT_EQ(s.iOnKey('L'), 0);
        EXPECT_EQ(s.m_iLower, 5);
        EXPECT_EQ(s.iOnKey('L'), 0);
        EXPECT_EQ(s.m_iLower, 0) << e << ": L steps modulo 6";
    }
}

// The settings file is shared with other screens, so saving has to change single cells and leave
// the rest in place. The test writes such a file first, lets a screen of each kind read and save
// it, and looks at what remains.
TEST_F(IndexDetailTest, SettingsKeepOtherRowsAndTablesAndWaitForTheLayout) {
    {
        // A shared table without "Lower_Status", the chart's own table and
        // another screen's.
        C_DataSet ds;
        C_DataSetTable* t = ds.pTable("共用設定");
        C_DataSetTableRef(t).bAddStringColumn("名稱", "");
        C_DataSetTableRef(t).bAddStringColumn("Data", "");
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("其他");
        r.tGetCell("Data").vSetString("x");
        C_DataSetTable* c = ds.pTable("台盤指數Tick走勢圖");
        C_DataSetTableRef(c).bAddStringColumn("天數", "");
        C_DataSetTableRef(c).bAddStringColumn("顯示模式", "");
        C_DataSetRow rc = c->tBegin();
        rc.vAppendRow();
        rc.tGetCell("天數").vSetString("雙日TICK");
        rc.tGetCell("顯示模式").vSetString("全日寬度");
        C_DataSetTable* o = ds.pTable("連動機制");
        C_DataSetTableRef(o).bAddStringColumn("名稱", "");
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    }
    {
        C_IndexDetailScreen s(D_TAIWAN);
        s.vInitial(&m_nav);
        EXPECT_EQ(s.m_sDayMode, "雙日TICK") << "the chart's day mode";
        // The shared table is there but has no row for the lower setting, which must lead to the
        // default 5 and not to an error.
        EXPECT_EQ(s.m_iLower, 5) << "no Lower_Status row: LOWER_ALL";
        s.m_iLower = 2;
        g_tCycle.byLayoutReload = 1;
        EXPECT_FALSE(s.bSaveSettings()) << "nothing is written while a layout loads";
        // Cleared before the screen goes out of scope, because the screen saves once more when it
        // is destroyed.
        g_tCycle.byLayoutReload = 0;
        // Nothing saves this explicitly: the new day mode reaches the file through the screen's
        // destruction at the end of the block, and the check on the chart's table below relies on
        // that.
        s.m_sDayMode = "當日TICK";
    }
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
    C_DataSetTable* t = ds.pFindTable("共用設定");
    ASSERT_NE(t, nullptr);
    int iRows = 0;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) ++iRows;
    // The lower setting 2 therefore leaves no trace in the file; only the foreign row is still
    // there.
    EXPECT_EQ(iRows, 1) << "an existing shared table gets no Lower_Status row";
    C_DataSetTable* c = ds.pFindTable("台盤指數Tick走勢圖");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tBegin().tGetCell("天數").sGetString(), "當日TICK");
    EXPECT_EQ(c->tBegin().tGetCell("顯示模式").sGetString(), "全日寬度") << "the chart's other columns stay";
    EXPECT_NE(ds.pFindTable("連動機制"), nullptr) << "another screen's table stays";
    // 493's table is made with its three columns when absent.
    {
        // The screen is only set up and destroyed, and its defaults, one day and a shown cursor,
        // end up in a table that did not exist before.
        C_IndexDetailScreen s(D_NATIONAL);
        s.vInitial(&m_nav);
    }
    C_DataSet again;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(again));
    C_DataSetTable* n = again.pFindTable("國際指數Tick走勢圖");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->tBegin().tGetCell("天數").sGetString(), "當日TICK");
    EXPECT_EQ(n->tBegin().tGetCell("游標狀態").sGetString(), "顯示游標");
}

// The list follows new ticks only while it stands on the newest page. The page size k is read from
// the grid, so the test holds for whatever number of rows fits.
TEST_F(IndexDetailTest, TheNewestPageIsFollowedOnePageDownAtATime) {
    C_IndexDetailScreen s(D_TAIWAN);
    s.vInitial(&m_nav);
    for (int i = 0; i < 3; ++i) m_pTicks->vAdd(32400 + i, 2300000 + i, 1000 * (i + 1));
    s.vStart();
    N_GUI::N_Controls::C_GridViewEntity& g = *s.m_pGrid->m_pEntity;
    const int k = g.iGetAttribute("資料顯示數量");
    // A page of no rows would make every page count below meaningless.
    ASSERT_GT(k, 0);
    EXPECT_EQ(g.iGetAttribute("資料顯示起始位置"), 0);
    // Adds ticks until the list has the wanted number of rows. It counts rows and not ticks
    // because the newest tick has none, so k + 1 rows take k + 2 ticks.
    auto vAddTo = [&](int iRows) {
        while (s.m_pData->iGetRowCount() < iRows) {
            const int i = static_cast<int>(m_pTicks->vRows.size());
            m_pTicks->vAdd(32400 + i, 2300000 + i, 1000 * (i + 1));
        }
    };
    vAddTo(k + 1);
    s.vRefresh();
    // The page number counts from 0: k + 1 rows put the last row on page 1, and 2k + 1 rows put it
    // on page 2. Each growth crosses a single page limit, which matches the one page down made by
    // a refresh.
    EXPECT_EQ(s.m_iLastPage, 1);
    const int iSecond = g.iGetAttribute("資料顯示起始位置");
    EXPECT_GT(iSecond, 0) << "a second page: one PGDN";
    vAddTo(2 * k + 1);
    s.vRefresh();
    EXPECT_EQ(s.m_iLastPage, 2);
    EXPECT_GT(g.iGetAttribute("資料顯示起始位置"), iSecond) << "a third page: one PGDN more";
    // A user who paged back stays where they are.
    s.iOnKey(KEY_PGUP);
    const int iBack = g.iGetAttribute("資料顯示起始位置");
    vAddTo(3 * k + 1);
    s.vRefresh();
    // After PGUP the view is no longer on the newest page, so a fourth page appears without moving
    // the start position.
    EXPECT_EQ(g.iGetAttribute("資料顯示起始位置"), iBack);
}
