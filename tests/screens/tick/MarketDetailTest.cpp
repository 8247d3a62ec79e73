// Screen 148, the market time-sharing detail: its modes, the statistics
// scope setting, the slot rows and their texts, the page, the state file
// and the keys.
#include "support/TickTestFixture.h"
#include "support/ScreenLoopFakes.h"
#include "support/TypedCodeFakes.h"

#include "foundation/KeyCode.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/SmallHelpers.h"
#include "frame/MarketStatsSetting.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "screens/tick/MarketDetail.h"
#include "shell/SystemConfig.h"
#include "support/FakeMarketDetail.h"

#include <array>
#include <fstream>

using namespace ticktest;

namespace {

using T_Values = N_TestSupport::T_MarketValues;
using N_TestSupport::T_FakeMarket;

// A tick at that second of the day; the totals grow with the tick number.
T_Values tTick(int32_t iTime, int32_t iIndex, int32_t i) {
    // All totals are multiples of i + 1, so the difference between two ticks has the same
    // proportions as the totals: 10 buy orders to 8 sell orders is 1.25, and 100 lots on 10 orders
    // is 10 per order, whichever slot is looked at.
    T_Values v{};
    v[MI_INDEX] = iIndex;
    v[MI_TIME] = iTime;
    v[MI_AMOUNT] = 1000 * (i + 1);
    v[MI_BUY_COUNT] = 10 * (i + 1);
    v[MI_SELL_COUNT] = 8 * (i + 1);
    v[MI_BUY_VOLUME] = 100 * (i + 1);
    v[MI_SELL_VOLUME] = 50 * (i + 1);
    v[MI_TRADE_COUNT] = 3 * (i + 1);
    v[MI_TRADE_VOLUME] = 30 * (i + 1);
    return v;
}

// Runs the screen on a fake market. A test fills m_m with ticks and may write the two-byte state
// file, then opens the screen with pOpened. State and ticks come first because opening reads the
// state and draws the first page.
class MarketDetailTest : public C_TickScreenTest {
protected:
    void SetUp() override { vOpen("1024x768", 16); }
    void TearDown() override {
        // Both TV switches are global and would carry over into the next test.
        N_Frame::vSetTVMode(false);
        g_tConfig.bTvWall = false;
        C_TickScreenTest::TearDown();
    }
    // n ticks every 5 seconds from 09:00:00.
    void vTicks(int n, int32_t iFirst = 9 * 3600, int iStep = 5) {
        for (int i = 0; i < n; ++i) m_m.vTicks.push_back(tTick(iFirst + i * iStep, 700000 + i, i));
        // Marks the feed as having new data, so that the next vUpdate has ticks to take in.
        m_m.bNew = true;
    }
    void vWriteState(std::initializer_list<uint8_t> ab) {
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        // Opening truncates the file, so its size is exactly the number of bytes given. Tests rely
        // on that to write a file of the wrong size. The folder is created first because a stream
        // does not create one.
        std::ofstream f(sStateFile(), std::ios::binary);
        for (uint8_t b : ab) f.put(static_cast<char>(b));
    }
    std::string sStateFile() const { return m_sRoot + "/SYSTEM/RT_WTBL.DAT"; }
    std::string sStateBytes() const {
        std::ifstream f(sStateFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::unique_ptr<C_MarketDetailScreen> pOpened() {
        auto p = std::make_unique<C_MarketDetailScreen>(&m_nav);
        // Follows the order of a real entry: initialise, draw the fixed parts, then compute and
        // draw the rows. The check is an EXPECT because a function that returns a value can't use
        // ASSERT.
        EXPECT_TRUE(p->bInit());
        p->vDrawStatic();
        p->vUpdate();
        return p;
    }
    std::string sCell(const C_MarketDetailScreen& s, int c, int r, int iLine, int iWidth, int iColor) {
        return sReadText(s.xColumn(c), s.yRow(r) + iLine * s.m_iF, iWidth, s.m_iF, iColor);
    }

    // Declared before the feed, which is bound to it and is therefore destroyed first.
    T_FakeMarket m_m;
    N_TestSupport::C_FakeMarketFeed m_feed{m_m};
};

TEST(MarketDetailModes, ModeTableGivesSlotMarketAndTheNextModes) {
    // The six modes are three slot kinds times two markets: the kind is mode / 2 and an odd mode
    // is the OTC market. The next mode runs 0 to 5 and wraps to 0, while the other mode swaps
    // inside a pair, 2 with 3 for example.
    struct Row {
        int iMode;
        const char* pszText;
        int iSlotKind;
        bool bOtc;
        int iNext, iOther;
    } kRows[] = {
        {0, "五分鐘 上市", 0, false, 1, 1}, {1, "五分鐘 櫃檯", 0, true, 2, 0}, {2, "一分鐘 上市", 1, false, 3, 3},
        {3, "一分鐘 櫃檯", 1, true, 4, 2},  {4, "  所有 上市", 2, false, 5, 5}, {5, "  所有 櫃檯", 2, true, 0, 4},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.iMode);
        EXPECT_EQ(std::string(r.pszText), pszMarketDetailModeText(r.iMode));
        // Eleven bytes are five Chinese characters of two bytes each and one space, so the strings
        // must be compiled in a two-byte encoding. UTF-8 would give 16 for the first one.
        EXPECT_EQ(11u, std::string(pszMarketDetailModeText(r.iMode)).size());
        EXPECT_EQ(r.iSlotKind, iMarketDetailSlotKind(r.iMode));
        EXPECT_EQ(r.bOtc, bMarketDetailOtc(r.iMode));
        EXPECT_EQ(r.iNext, iNextMarketDetailMode(r.iMode));
        EXPECT_EQ(r.iOther, iOtherMarketDetailMode(r.iMode));
    }
}

TEST(MarketDetailTexts, ShownTimeRoundsUpToTheSlotsEnd) {
    // The shown time depends on the previous row too. 13:30 after 13:25 is the ordinary close and
    // is kept, but 13:30 after 13:30 gives -1, the mark of a fixed-price row.
    auto t = [](int h, int m, int s) { return h * 3600 + m * 60 + s; };
    struct Row {
        int iMode, iSlot;
        int32_t iTime, iPrev, iShown;
    } kRows[] = {
        {0, 1, t(9, 3, 15), 0, t(9, 5, 0)},          // five minutes: up to 09:05:00
        {1, 11, t(9, 55, 0), 0, t(9, 55, 0)},        // on the slot's end: kept
        {0, 8, t(9, 58, 1), 0, t(10, 0, 0)},         // 60 minutes become the next hour
        {2, 4, t(9, 3, 15), 0, t(9, 4, 0)},          // one minute
        {3, 4, t(9, 4, 0), 0, t(9, 4, 0)},
        {4, 40, t(9, 3, 15), 0, t(9, 3, 15)},        // every tick: exact
        {0, 0, 0, 0, t(9, 0, 0)},                    // slot 0 without a time: the open
        {0, 3, 0, t(9, 10, 0), t(9, 15, 0)},         // no time: the previous + 5 minutes
        {2, 3, 0, t(9, 10, 0), t(9, 11, 0)},         // ... + 1 minute
        {0, 50, t(13, 30, 0), t(13, 25, 0), t(13, 30, 0)},
        {0, 60, t(13, 30, 0), t(13, 30, 0), -1},     // the close twice: 定 價
        {2, 300, t(14, 30, 0), t(13, 30, 0), -1},    // after the close: 定 價
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << r.iMode << " " << r.iTime);
        EXPECT_EQ(r.iShown, iMarketSlotShownTime(r.iMode, r.iSlot, r.iTime, r.iPrev));
    }
}

TEST(MarketDetailTexts, RatiosAreSingleQuotientsRoundedToHundredths) {
    // v is the ratio in hundredths. 1/8 is 12.5 hundredths and becomes 13, and -1/8 becomes -13,
    // so ties go away from zero. This differs from sRatioText of the futures screen, which shows
    // 0.12 for the same quotient. A zero divisor gives 0.
    struct Row {
        int32_t a, b;
        int64_t v;
        const char* pszText;  // six wide
    } kRows[] = {
        {1, 8, 13, "  0.13"},     {2, 3, 67, "  0.67"}, {100, 3, 3333, " 33.33"}, {-1, 8, -13, " -0.13"},
        {7, 10, 70, "  0.70"},    {5, 0, 0, "  0.00"},  {1, 200, 0, "  0.00"},  // 0.005f lies below 0.005     {12345, 1, 1234500, "12345.00"},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << r.a << "/" << r.b);
        EXPECT_EQ(r.v, llMarketRatioHundredths(r.a, r.b));
        EXPECT_EQ(r.pszText, sFormatHundredths(llMarketRatioHundredths(r.a, r.b), 6));
    }
    EXPECT_EQ("   +0.00", sMarketChangeText(0));
    EXPECT_EQ("  +12.34", sMarketChangeText(1234));
    EXPECT_EQ("   -0.05", sMarketChangeText(-5));
    // The eight cells are a minimum width: this text takes nine and is not cut. Zero carries a
    // plus sign as well.
    EXPECT_EQ("-12345.67", sMarketChangeText(-1234567));
}

TEST_F(MarketDetailTest, ScopeTableIsMadeWhenAbsentAndRemovedInAnotherVersion) {
    // With no table yet, the load answers true and writes the default row, which the block below
    // reads back from a freshly loaded data set.
    EXPECT_TRUE(bLoadMarketFormat());
    {
        C_DataSet ds;
        ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
        C_DataSetTable* t = ds.pFindTable("F2畫面報價格式");
        ASSERT_NE(nullptr, t);
        C_DataSetRow r = t->tBegin();
        ASSERT_TRUE(r.bIsValid());
        EXPECT_EQ("設定內容", r.tGetCell("名稱").sGetString());
        EXPECT_EQ("1.0", r.tGetCell("紀錄檔版本").sGetString());
        EXPECT_EQ(1, r.tGetCell("數值").lGetInt32());
    }
    vSaveMarketFormat(false);
    EXPECT_FALSE(bLoadMarketFormat());
    // A row of version 0.9 makes the next load drop the table. It is not created again in the same
    // call, hence the null pointer at the end.
    N_Frame::bWriteMarketStatsSetting(0, "0.9");
    bLoadMarketFormat();
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
    EXPECT_EQ(nullptr, ds.pFindTable("F2畫面報價格式"));
}

TEST_F(MarketDetailTest, GeometryFollowsTheFontAndTheFrame) {
    vTicks(3);
    auto p = pOpened();
    // h is the width of a half-width character. The table is 63 characters and 10 pixels wide, so
    // x0 is (1024 - 504 - 10) / 2 = 255, column 0 starts at 256 and column 2 at 362. A row takes
    // two text lines and one pixel, 33 in all.
    const int fs = 16, h = 8;
    EXPECT_EQ(2 * fs + 1, p->m_tPage.iHeaderTop);
    EXPECT_EQ((p->m_pFrame->m_iFrameTop - 2 - p->m_tPage.iHeaderTop - fs - 2) / (2 * fs + 1), p->m_iRows);
    EXPECT_GT(p->m_iRows, 5);
    EXPECT_EQ(fs + p->m_tPage.iHeaderTop + (2 * fs + 1) * p->m_iRows + 1, p->m_iTableBottom);
    const int x0 = (1024 - 63 * h - 10) / 2;
    EXPECT_EQ(x0 + 1, p->xColumn(0));
    EXPECT_EQ(x0 + 1 + 5 * h + 1 + 8 * h + 1, p->xColumn(2));
    EXPECT_EQ("加權指數", sReadText(p->xColumn(1), p->m_tPage.iHeaderTop + 1, 8, fs, 14));
}

TEST_F(MarketDetailTest, OneMinuteRowsHoldTheSlotsDifferences) {
    // Without a state file the screen starts in mode 2, one minute per slot. Ticks 5 s apart make
    // 60 / 5 = 12 a minute, so slot k reads tick 12k and its row holds the change since tick 12(k
    // - 1).
    vTicks(30);  // 12 ticks a minute
    auto p = pOpened();
    EXPECT_EQ(12, p->m_tPage.iTicksPerMinute);
    EXPECT_EQ(60, p->m_tPage.iTicksPer5Min);
    ASSERT_GE(p->m_iFilled, 3);  // slots 0 (tick 0), 1 (tick 12), 2 (tick 24), ...
    const T_MarketSlotRow& r0 = p->m_vRows[0];
    EXPECT_EQ(700000, r0.iIndex);
    EXPECT_EQ(1000, r0.iCumAmount);
    EXPECT_EQ(10, r0.iBuyCount);  // nothing before the first slot: all of it
    const T_MarketSlotRow& r1 = p->m_vRows[1];
    EXPECT_EQ(700012, r1.iIndex);
    EXPECT_EQ(9 * 3600 + 60, r1.iTime);
    // Tick 12 has a running total of 13000 and tick 0 has 1000, so the slot's own amount is 12000.
    // The counts work the same way: 130 - 10 = 120 buy orders.
    EXPECT_EQ(13000, r1.iCumAmount);
    EXPECT_EQ(12000, r1.iAmount);
    EXPECT_EQ(120, r1.iBuyCount);
    EXPECT_EQ(96, r1.iSellCount);
    EXPECT_EQ(1200, r1.iBuyVolume);
    EXPECT_EQ(36, r1.iTradeCount);
    EXPECT_EQ(4, p->m_iFilled);  // slot 3 ends at the last tick 29; slot 4 would end there too
    // The row's texts: time, index, counts and the ratios.
    EXPECT_EQ("09:01", sCell(*p, 0, 1, 0, 5, 15));
    EXPECT_EQ("  :00", sCell(*p, 0, 1, 1, 5, 15));
    EXPECT_EQ("   +0.12", sCell(*p, 1, 1, 1, 8, 12));
    EXPECT_EQ("     120", sCell(*p, 3, 1, 0, 8, 12));
    EXPECT_EQ("      96", sCell(*p, 3, 1, 1, 8, 11));
    EXPECT_EQ("   10.00", sCell(*p, 5, 1, 0, 8, 12));  // 1200 lots / 120 orders
    EXPECT_EQ("  1.25", sCell(*p, 6, 1, 0, 6, 15));    // 120 / 96
}

TEST_F(MarketDetailTest, ZeroSellVolumeLeavesOnlyTheCountRatio) {
    vTicks(13);
    // The quotient of the volumes would divide by zero. Its line stays blank instead of showing
    // 0.00, and the count ratio above it is not affected.
    for (T_Values& v : m_m.vTicks) v[MI_SELL_VOLUME] = 0;
    auto p = pOpened();
    EXPECT_EQ("  1.25", sCell(*p, 6, 1, 0, 6, 15));
    EXPECT_EQ("", sCell(*p, 6, 1, 1, 6, 15));
}

TEST_F(MarketDetailTest, AfterTheCloseRowsKeepTheCumulativeTotalsUnderFixedPrice) {
    // One-minute mode on ticks a minute apart: 13:29, 13:30 and the fixed-price trade at 14:30.
    for (int i = 0; i < 3; ++i) m_m.vTicks.push_back(tTick(i == 2 ? 14 * 3600 + 1800 : 13 * 3600 + 29 * 60 + 60 * i, 700000, i));
    // Mode 2 and layout 15 must be on disk before pOpened. With ticks 60 s apart the rate is one a
    // minute, so the three ticks fill three slots.
    vWriteState({2, 15});
    auto p = pOpened();
    ASSERT_EQ(1, p->m_tPage.iTicksPerMinute);
    ASSERT_EQ(3, p->m_iFilled);
    EXPECT_EQ(10, p->m_vRows[1].iBuyCount);   // 20 - 10 before the close
    // A difference to the row before would give 10 here and 3 for the trades. The full totals, 30
    // and 9, show that subtraction stops once a row lies after the close.
    EXPECT_EQ(30, p->m_vRows[2].iBuyCount);   // cumulative after it
    EXPECT_EQ(9, p->m_vRows[2].iTradeCount);
    EXPECT_EQ("定 價", sCell(*p, 0, 2, 0, 5, 15));
}

TEST_F(MarketDetailTest, TickRateOfZeroKeepsThePreviousRate) {
    struct Row {
        int32_t t0, t1;
        int iPerMinute, iPer5;
    } kRows[] = {
        {0, 9 * 3600, 12, 60},               // a pre-open tick at 0
        {9 * 3600, 9 * 3600 + 90, 12, 3},    // 90 s apart: no ticks a minute
        {9 * 3600, 9 * 3600 + 400, 12, 60},  // both 0
        {9 * 3600, 9 * 3600 + 10, 6, 30},
        {9 * 3600, 9 * 3600, 12, 60},        // no gap
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.t1 - r.t0);
        // The rate comes from the gap between the first two ticks: 10 s gives 60 / 10 = 6 and 300
        // / 10 = 30. At 90 s the minute rate would be 0 and stays at 12, while 300 / 90 = 3 is
        // taken. The third tick, 5 s later, must not count.
        m_m.vTicks = {tTick(r.t0, 700000, 0), tTick(r.t1, 700000, 1), tTick(r.t1 + 5, 700000, 2)};
        // A new screen for each case, so the rate that is kept is the starting 12 and 60 and not
        // the result of the case before.
        C_MarketDetailScreen s(&m_nav);
        ASSERT_TRUE(s.bInit());
        s.vComputeRows();
        EXPECT_EQ(r.iPerMinute, s.m_tPage.iTicksPerMinute);
        EXPECT_EQ(r.iPer5, s.m_tPage.iTicksPer5Min);
    }
}

TEST_F(MarketDetailTest, FirstTickPlacesThePageOnItsSlot) {
    // Opened without ticks on purpose: the page is placed when the first data arrive, so the empty
    // state has to come first.
    auto p = pOpened();
    EXPECT_EQ(0, p->m_iFilled);
    EXPECT_EQ(0, p->m_tPage.iPageFirst);
    const int iRows = p->m_iRows;
    // The first tick is late in the day: 12 a minute, so slot n / 12 + 1.
    for (int i = 0; i < 12 * iRows + 7; ++i) m_m.vTicks.push_back(tTick(9 * 3600 + 5 * i, 700000, i));
    m_m.bNew = true;
    p->vUpdate();
    // The last tick has number 12 * iRows + 6, and dividing by 12 and adding 1 gives iRows + 1
    // slots. That is one more than a page holds, so the page starts at iRows.
    EXPECT_EQ(iRows + 1, p->m_iSlotCount);
    EXPECT_EQ(iRows, p->m_tPage.iPageFirst);
    EXPECT_GT(p->m_iFilled, 0);
    p->vOnPageKey(KEY_PGUP);
    EXPECT_EQ(0, p->m_tPage.iPageFirst);
    // Paging stops at both ends: a second PgUp stays at 0, and PgDn on the last page stays at
    // iRows.
    p->vOnPageKey(KEY_PGUP);
    EXPECT_EQ(0, p->m_tPage.iPageFirst);
    p->vOnPageKey(KEY_END);
    EXPECT_EQ(iRows, p->m_tPage.iPageFirst);
    p->vOnPageKey(KEY_PGDN);
    EXPECT_EQ(iRows, p->m_tPage.iPageFirst);
    p->vOnPageKey(KEY_HOME);
    EXPECT_EQ(0, p->m_tPage.iPageFirst);
}

TEST_F(MarketDetailTest, LastFilledSlotWalksDownToAFilledTick) {
    vTicks(40);
    m_m.iRef = 700000;
    for (int i = 20; i < 40; ++i) {
        T_Values& v = m_m.vTicks[static_cast<size_t>(i)];
        // Index and order figures are cleared while time, amount and trade totals keep their
        // values. The tick must still count as unfilled, so those remaining fields may not be used
        // to decide it.
        v[MI_INDEX] = 0;
        v[MI_BUY_COUNT] = v[MI_SELL_COUNT] = v[MI_BUY_VOLUME] = v[MI_SELL_VOLUME] = 0;
    }
    auto p = pOpened();
    EXPECT_EQ(1, p->iLastFilledSlot(1));   // tick 12 is filled
    EXPECT_EQ(2, p->iLastFilledSlot(2));   // from tick 24 down to 19: 19 / 12 + 1
    EXPECT_EQ(2, p->iLastFilledSlot(30));  // beyond the count
    // With five empty ticks the walk down finds nothing, and -1 is the answer for that.
    m_m.vTicks.resize(5);
    for (T_Values& v : m_m.vTicks) v = T_Values{};
    EXPECT_EQ(-1, p->iLastFilledSlot(0));
}

TEST_F(MarketDetailTest, StateFileOfAnotherSizeIsReplacedAndTheModeIsChecked) {
    vTicks(3);
    // One byte instead of two: the file is not used, mode 2 is taken, and the file is rewritten
    // with the defaults 2 and 15.
    vWriteState({7});
    {
        C_MarketDetailScreen s(&m_nav);
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(2, s.m_iMode);
        EXPECT_EQ(std::string("\x02\x0F", 2), sStateBytes());
    }
    // The size is right this time but mode 9 is outside the table, so the value is checked
    // separately from the size. The fallback mode opens the listed market's index.
    vWriteState({9, 15});
    C_MarketDetailScreen s(&m_nav);
    ASSERT_TRUE(s.bInit());
    EXPECT_EQ(2, s.m_iMode);  // outside 0..5
    EXPECT_EQ("M_010300/股", m_m.vOpened.back());
}

TEST_F(MarketDetailTest, KeysTabLayoutAndTheOtcIndex) {
    vTicks(3);
    vWriteState({5, 15});
    auto p = pOpened();
    EXPECT_EQ("M_020300/股", m_m.vOpened.back());
    EXPECT_EQ("櫃檯指數", sReadText(p->xColumn(1), p->m_tPage.iHeaderTop + 1, 8, 16, 14));
    // Tab steps from mode 5 round to 0 and returns 148, this screen's own number, so the change
    // takes effect by entering the screen again.
    EXPECT_EQ(148, p->iOnKey(KEY_TAB));
    EXPECT_EQ(0, p->m_iMode);
    // L: 15, 12, 10, 8: the third press hides the lower panel.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(148, p->iOnKey('L'));
    EXPECT_EQ(8, p->m_abyState[1]);
    EXPECT_EQ(149, p->iOnKey(KEY_F1 + 5));
    EXPECT_EQ(144, p->iOnKey(KEY_ESC));
    EXPECT_EQ(142, p->iOnKey(KEY_F1 + 1));
    EXPECT_EQ(101, p->iOnKey(KEY_CLOSING));
    EXPECT_EQ(-1, p->iOnKey(KEY_LEFT));
    // Returns -1 because the screen stays, but it forces one back-fill, which the counter below
    // shows.
    EXPECT_EQ(-1, p->iOnKey(578));
    EXPECT_EQ(1, m_m.iForced);
    p.reset();
    C_MarketDetailScreen s(&m_nav);
    s.m_abyState[1] = 8;
    s.vLayout();
    EXPECT_EQ(0, s.m_pFrame->m_iMode);
}

// Keys the table has no use for are the list screens' shared keys: a typed
// stock opens its tick screen, a number that names no stock (a user-sector
// number among them) opens nothing, and the product pages open.
TEST_F(MarketDetailTest, TypedCodesAndProductPagesAreTheSharedKeys) {
    typedtest::C_OneTypedStock codes("2317", 2317);
    typedtest::C_PageOpenings pages;
    vTicks(3);
    auto p = pOpened();
    const std::pair<const char*, int32_t> aCases[] = {{"2317", 145}, {"326", -1}};
    for (const auto& [pszTyped, iResult] : aCases) {
        SCOPED_TRACE(pszTyped);
        // The first character goes straight to iOnKey. The rest and Enter have to be waiting in
        // the host's queue by then, because the code input reads them from there before iOnKey
        // returns.
        for (const char* c = pszTyped + 1; *c; ++c) m_pHost->vPost(*c);
        m_pHost->vPost(KEY_ENTER);
        EXPECT_EQ(iResult, p->iOnKey(pszTyped[0]));
    }
    // Checked after the second pass, so it also shows that the unknown 326 left the chosen stock
    // alone.
    EXPECT_EQ(2317, m_nav.m_CurStock.tKey.wCode());
    for (int32_t k : {54017, 54018}) EXPECT_EQ(-1, p->iOnKey(k)) << k;
    EXPECT_EQ(pages.m_vCalls, (std::vector<std::string>{"shell https://home.example/", "shell https://social.example/"}));
}

TEST_F(MarketDetailTest, F8AndF9MarkTheNamedEntryForTheCharts) {
    vTicks(3);
    vWriteState({5, 15});
    struct {
        int iKey, iScreen;
    } cases[] = {{KEY_F1 + 7, 172}, {KEY_F1 + 8, 173}};
    for (const auto& c : cases) {
        auto p = pOpened();
        // Reset before each key, so the 1 found afterwards was set by that key and not by the pass
        // before.
        m_nav.m_bIdCurrent = 0;
        EXPECT_EQ(c.iScreen, p->iOnKey(c.iKey));
        EXPECT_EQ(1, m_nav.m_bIdCurrent) << c.iKey;
    }
}

// Each pass runs the trade-report notice step and shows the tracking
// systems' queued popups; a jump the popup window asks for comes before the
// key (ESC here).
TEST_F(MarketDetailTest, TheLoopRunsNoticesAndPopupsAndTakesThePopupJump) {
    vTicks(3);
    C_FakeScreenLoop loop(true);
    loop.m_iJumpOnTake = 1;
    loop.m_iJumpCode = 142;
    auto p = pOpened();
    // Esc alone would end the loop with 144. Getting 142 proves that the popup's jump was taken
    // before the queued key, and the counters of 1 show that a single pass was enough.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(142, p->iRun());
    EXPECT_EQ(1, loop.m_iPostponed);
    EXPECT_EQ(1, loop.m_iRoutines);
    EXPECT_EQ(1, loop.m_iShown);
}

// The title label lights up while the mouse is over it and goes back to
// grey when the mouse leaves; mouse moves elsewhere leave it alone.
TEST_F(MarketDetailTest, TheTitleLabelFollowsTheMouse) {
    vTicks(3);
    auto p = pOpened();
    const int fs = p->m_iF, xIn = 2 * fs, yIn = fs + fs / 2, xOut = 20 * fs, yOut = 5 * fs;
    // Counts bright pixels inside the label's area on the second text line. Comparing them with
    // m_iTextColor makes sure a colour change was also drawn and not merely stored.
    auto iLit = [&] { return iCount(1, fs, fs * 29 / 2, 2 * fs - 1, 15); };
    ASSERT_EQ(0, iLit()) << "grey at first";
    struct T_Step {
        int x, y;
        int iColour;
    };
    const T_Step aSteps[] = {{xOut, yOut, 7}, {xIn, yIn, 15}, {xIn + 4, yIn, 15}, {xOut, yOut, 7}};
    for (const T_Step& t : aSteps) {
        SCOPED_TRACE(t.x);
        m_pHost->vPost(MOUSE_MOVE, 0, t.x, t.y);
        // Esc ends the run right after the move, so each step is one complete run. The same screen
        // is used throughout, so the label's state carries over, and the second point inside must
        // leave it lit.
        m_pHost->vPost(KEY_ESC);
        EXPECT_EQ(144, p->iRun());
        EXPECT_EQ(t.iColour, p->m_pTitle->m_iTextColor);
        EXPECT_EQ(t.iColour == 15, iLit() > 0);
    }
}

TEST_F(MarketDetailTest, EntryWritesTheStateWhenAByteChangedAndFailsWithoutTheIndex) {
    // The index can't be opened, so the entry returns 144, the code of Esc. The state file did not
    // exist before and must still hold the default bytes afterwards.
    m_m.bBuild = false;
    EXPECT_EQ(144, iMarketDetailScreen(&m_nav));
    EXPECT_EQ(std::string("\x02\x0F", 2), sStateBytes());
}

TEST_F(MarketDetailTest, TvWallPeriodCannotWrapIntoAlwaysDue) {
    // This many seconds times 1000 wraps in 32 bits to 4294966296, which is less than the elapsed
    // 4294967280, so a wrapped period would count as due. The product therefore has to be kept
    // from wrapping.
    g_tConfig.iTvWallRefreshTime = 0x7FFFFFFF;
    C_MarketDetailScreen s(&m_nav);
    EXPECT_FALSE(s.bTvWallDue(s.m_dwTvWallStart + 0xFFFFFFF0u));
    g_tConfig.iTvWallRefreshTime = 30;
    C_MarketDetailScreen t(&m_nav);
    EXPECT_FALSE(t.bTvWallDue(t.m_dwTvWallStart + 29999));
    // The period includes its end: 30 s are due at exactly 30000 ms, and not at 29999.
    EXPECT_TRUE(t.bTvWallDue(t.m_dwTvWallStart + 30000));
}

class MarketDetailSmallTest : public MarketDetailTest {
protected:
    void SetUp() override { vOpen("640x480", 16); }
};

TEST_F(MarketDetailSmallTest, TvModeOn640x480ReturnsTheWaveScreenAndIgnoresF6) {
    N_Frame::vSetTVMode(true);
    // The entry returns 152 at once in this mode, so the F6 check below builds and initialises the
    // screen itself. There F6 gives -1, where the larger screen returns 149.
    EXPECT_EQ(152, iMarketDetailScreen(&m_nav));
    vTicks(3);
    C_MarketDetailScreen s(&m_nav);
    ASSERT_TRUE(s.bInit());
    EXPECT_EQ(-1, s.iOnKey(KEY_F1 + 5));
}

}  // namespace
