// The value columns of the sector stock grids: estimates, limits and market
// values; fundamentals with the valuation band; chips and period changes.
// Each table row is one column's cell and values for a few field values.
#include "KindQuoColumnFixture.h"

#include "screens/sector/KindQuoValueColumns.h"

using namespace N_KindQuoTest;
using N_GUI::N_Controls::GRID_NO_COLOR;

namespace {

// Makes a column by its title, reads it against the one row m_row and drops the cell afterwards,
// so a test can change fields and read again at once.
class KindQuoValueTest : public KindQuoColumnTest {
protected:
    void SetUp() override {
        KindQuoColumnTest::SetUp();
        // These settings are shared by all columns, so they are put to a known state before each
        // test. The % sign in the expected texts depends on the first one.
        N_GUI::N_Controls::rQuoteCellSettings().bPercentMark = true;
        N_GUI::N_Controls::rQuoteCellSettings().bGuessVolRefRateFilter = false;
    }
    // Asks the market columns first and the fundamental ones only if that title is unknown there.
    // Every call makes a new column and hands it to m_vOwned, so callers do not delete it. Null
    // means that neither knows the title.
    C_GridView::I_Item* pValueColumn(const std::string& t) {
        C_GridView::I_Item* p = N_ClassQuo::pNewMarketColumn(t);
        if (!p) p = N_ClassQuo::pNewFundamentalColumn(t);
        if (p) m_vOwned.emplace_back(p);
        return p;
    }
    T_CellInfo tValueCell(const std::string& t) {
        C_GridView::I_Item* p = pValueColumn(t);
        T_CellInfo c;
        EXPECT_NE(p, nullptr) << t;
        // A failed EXPECT does not end the function, so the null check is still needed. The caller
        // then gets a default cell.
        if (p) p->vGetCellInfo(&m_row, &c, false);
        // The row caches its cells. Left in place, this one would be returned for the same title
        // after the fields had changed.
        m_row.mCells.clear();
        return c;
    }
    int32_t iValueOf(const std::string& t) {
        C_GridView::I_Item* p = pValueColumn(t);
        // An unknown title reads 0 here, without a failure of its own.
        return p ? p->iGetIntValue(&m_row) : 0;
    }
    double dValueOf(const std::string& t) {
        C_GridView::I_Item* p = pValueColumn(t);
        return p ? p->dGetValue(&m_row) : 0;
    }
    // Empty text without colours of its own, or the text and colour.
    void vExpect(const std::string& t, const std::string& sText, int32_t iColour, const std::string& sWhat) {
        const T_CellInfo c = tValueCell(t);
        // In the expected texts each decimal stands in braces and the point is left out: 12345.67
        // is written 12345{6}{7}.
        EXPECT_EQ(sShow(c.strData), sText) << t << ": " << sWhat;
        if (iColour < 0) EXPECT_EQ(c.iTextColorKind, GRID_NO_COLOR) << t << ": " << sWhat;
        else EXPECT_EQ(c.iTextColor, iColour) << t << ": " << sWhat;
    }
};

// One state of the row and the cell it must give. The pairs are a field index and its value,
// integer fields apart from floating-point ones.
struct T_IntCase {
    const char* pszWhat;
    std::vector<std::pair<int32_t, int32_t>> vInts;
    std::vector<std::pair<int32_t, double>> vDoubles;
    const char* pszText;
    int32_t iColour;   // -1: a blank cell
};

TEST_F(KindQuoValueTest, EstimateLimitAndMarketCells) {
    struct T_Case {
        const char* pszTitle;
        T_IntCase t;
        // A plain function pointer, so the lambdas in the table cannot capture and change the
        // global settings directly. Null means the case needs no setting.
        void (*fnSetting)();
    };
    // 昨漲比 has two forms. After a rise of 0.5 % yesterday it shows today's rate itself, 3.00. After
    // 2 % it divides, 3 / 2 = 150 %. 預估量 with GuessVol 3 counts in thousands: 12345 gives 12, and
    // 999 gives a blank cell.
    const T_Case cases[] = {
        {"預估量", {"GuessVol 3 under 1000", {{31, 999}}, {}, "", -1}, [] { g_tConfig.iGuessVol = 3; }},
        {"預估量", {"GuessVol 3", {{31, 12345}}, {}, "12", 15}, [] { g_tConfig.iGuessVol = 3; }},
        {"預估量", {"no GuessVol, no estimate", {{31, 0}}, {}, "0", 15}, [] { g_tConfig.iGuessVol = -1; }},
        {"估昨比", {"filter 150, at 120 %", {{31, 1200}, {26, 1000}}, {}, "", -1},
         [] {
             N_GUI::N_Controls::rQuoteCellSettings().bGuessVolRefRateFilter = true;
             // The estimate of 1200 against yesterday's 1000 is 120 %, below the threshold of 150,
             // so the cell stays blank. The next case reaches 200 % and is shown.
             N_GUI::N_Controls::rQuoteCellSettings().fGuessThreshold = 150;
         }},
        {"估昨比", {"filter 150, at 200 %", {{31, 2000}, {26, 1000}}, {}, "200{0}{0}%", 15},
         [] {
             N_GUI::N_Controls::rQuoteCellSettings().bGuessVolRefRateFilter = true;
             N_GUI::N_Controls::rQuoteCellSettings().fGuessThreshold = 150;
         }},
        {"創今高", {"10.50 on 10.00", {{10, 1050}, {12, 1000}}, {}, "5{0}{0}%", 12}, nullptr},
        {"創今高", {"at the reference", {{10, 1000}, {12, 1000}}, {}, "", -1}, nullptr},
        {"昨漲比", {"yesterday +0.5 %, today +3 %", {{6, 10300}, {12, 10000}, {15, 9950}}, {}, "3{0}{0}", 12}, nullptr},
        {"昨漲比", {"yesterday +2 %, today +3 %", {{6, 10506}, {12, 10200}, {15, 10000}}, {}, "150{0}{0}", 12},
         nullptr},
        {"停總比", {"both limit volumes: the limit-up one", {{22, 1000}, {27, 250}, {28, 500}}, {}, "25{0}{0}", 15},
         nullptr},
        {"停總比", {"no limit volume", {{22, 1000}}, {}, "", -1}, nullptr},
        {"大單", {"all zero", {}, {}, "", 15}, nullptr},
        {"大單", {"equal sums", {{52, 10}, {56, 10}}, {}, "平手", 15}, nullptr},
        {"大單", {"big buyers ahead", {{52, 50}, {53, 10}, {55, 5}, {56, 5}}, {}, "大買", 12}, nullptr},
        {"周轉率", {"no capital", {{22, 1000}, {26, 900}}, {}, "", -1}, nullptr},
        {"周轉率", {"1000 on a capital of 100000", {{22, 1000}, {26, 900}, {75, 100000}}, {}, "1{0}{0}", 12}, nullptr},
        {"大差額", {"outside ahead", {{24, 300}, {25, 1000}}, {}, "700", 12}, nullptr},
        {"漲停板", {"at limit-up", {{131, 1}}, {}, "1", 15}, nullptr},
        {"權值", {"no market value", {{16, 150}}, {}, "", -1}, nullptr},
        {"市值億", {"12345.67", {{17, 1234567}}, {}, "12345{6}{7}", 15}, nullptr},
    };
    for (const T_Case& c : cases) {
        vStock(0);
        // An earlier case may have turned the filter on. It goes off before the case's own setting
        // runs, since the other order would undo that setting.
        N_GUI::N_Controls::rQuoteCellSettings().bGuessVolRefRateFilter = false;
        if (c.fnSetting) c.fnSetting();
        for (const auto& kv : c.t.vInts) vInt(kv.first, kv.second);
        vExpect(c.pszTitle, c.t.pszText, c.t.iColour, c.t.pszWhat);
    }
}

TEST_F(KindQuoValueTest, SortValuesOfTheMarketColumns) {
    vInt(18, 1234);
    vInt(19, 98765);
    // The index market shows 總成交金額 / 10 but sorts by 金額.
    vStock(3);
    vInt(18, 1234);
    vInt(19, 98765);
    // 98765 / 10 is cut to 9876 and shown as 98.76. The sort value below comes from field 18
    // instead, so the shown figure and the sort key differ.
    EXPECT_EQ(sShow(tValueCell("金額").strData), "98{7}{6}");
    EXPECT_EQ(iValueOf("金額"), 1234);
    vStock(0);
    vInt(22, 1000);
    EXPECT_EQ(iValueOf("周轉率"), 0);
    EXPECT_DOUBLE_EQ(dValueOf("周轉率"), 0.0);
    vInt(75, 100000);
    // 1000 on a capital of 100000 is 1 %, and the integer value is in hundredths of a percent.
    // Without a capital it was 0, so the division is not made.
    EXPECT_EQ(iValueOf("周轉率"), 100);
    // 大單's rank runs 1 (大賣) to 7 (大買).
    vInt(55, 60);
    vInt(52, 5);
    // Fields 52 and 53 count as buying, 55 and 56 as selling. 60 sold against 5 bought gives the
    // lowest rank.
    EXPECT_EQ(iValueOf("大單"), 1);
    EXPECT_EQ(sShow(tValueCell("大單").strData), "大賣");
    vInt(137, 3);
    vInt(136, 2);
    rStock().mText[136] = "處置";
    // The two marks form one sort key: field 137 is the tens digit and 136 the units, 3 * 10 + 2 =
    // 32.
    EXPECT_EQ(iValueOf("註記"), 32);
    EXPECT_EQ(tValueCell("註記").strData, "處置");
    rStock().mText[137] = "注意";
    // The text of field 137 comes first, in the same order as in the sort key, and the plus sign
    // appears only when both texts are there.
    EXPECT_EQ(tValueCell("註記").strData, "注意+處置");
    EXPECT_EQ(tValueCell("註記").iTextColor, 10);
}

TEST_F(KindQuoValueTest, FundamentalCells) {
    struct T_Case {
        const char* pszTitle;
        T_IntCase t;
    };
    // 評價 places the price in a band of net value times the two ratios. With 20.0, 1.00 and 3.00
    // the band runs from 20 to 60. A quarter of its width, 10, in from each end gives the
    // thresholds 30 and 50, and a price exactly on one already counts as cheap or dear. With the
    // previous net value 15.0 the band is 15 to 45 and the lower threshold 22.50.
    const T_Case cases[] = {
        {"YOY", {"12.34 against 10.00", {{63, 1234}, {65, 1000}}, {}, "12{3}{4}", 12}},
        {"YOY", {"no value", {{65, 1000}}, {}, "", -1}},
        {"EPS年增率", {"2.50 against 2.00 a year ago", {{67, 250}, {119, 200}}, {}, "25{0}{0}%", 12}},
        {"EPS年增率", {"no year-ago EPS", {{67, 250}}, {}, "", -1}},
        {"股本", {"123456", {{75, 123456}}, {}, "12{3}{5}", 15}},
        {"股本", {"no capital", {}, {}, "", 15}},
        {"評價", {"at the high threshold", {{6, 5000}, {116, 300}, {117, 100}}, {{98, 20.0}}, "昂貴", 12}},
        {"評價", {"at the low threshold", {{6, 3000}, {116, 300}, {117, 100}}, {{98, 20.0}}, "便宜", 11}},
        {"評價", {"between", {{6, 4000}, {116, 300}, {117, 100}}, {{98, 20.0}}, "合理", 15}},
        {"評價", {"no net value now: the previous one", {{6, 2250}, {116, 300}, {117, 100}}, {{99, 15.0}},
                  "便宜", 11}},
        {"評價", {"no band", {{6, 4000}}, {{98, 20.0}}, "", -1}},
        {"自由現金流", {"negative", {}, {{110, -12.5}, {111, 3.0}}, "-12{5}{0}", 11}},
        {"毛利率", {"25.50 %", {{76, 2550}, {77, 2550}}, {}, "25{5}{0}", 15}},
    };
    for (const T_Case& c : cases) {
        vStock(0);
        for (const auto& kv : c.t.vInts) vInt(kv.first, kv.second);
        for (const auto& kv : c.t.vDoubles) vDouble(kv.first, kv.second);
        vExpect(c.pszTitle, c.t.pszText, c.t.iColour, c.t.pszWhat);
    }
    vStock(0);
    vInt(67, 250);
    vInt(119, 200);
    // The same growth of 25 % in two scales: the integer value is in hundredths of a percent, the
    // floating-point one a plain fraction.
    EXPECT_EQ(iValueOf("EPS年增率"), 2500);
    EXPECT_DOUBLE_EQ(dValueOf("EPS年增率"), 0.25);
}

TEST_F(KindQuoValueTest, ChipAndPeriodCells) {
    struct T_Case {
        const char* pszTitle;
        T_IntCase t;
        void (*fnSetting)();
    };
    // Turns on the 券資比 filter with a limit of 5. The ratio 3.2 is left blank, while 7.5 is shown,
    // in the colour of a rise because it is above 6.0.
    auto smFilter = [] {
        g_tConfig.tSmRateFilter.bOn = true;
        g_tConfig.tSmRateFilter.dValue = 5;
    };
    // Most figures here are cut, not rounded: -3.456 shows as 3.45 and 7.9 at width 0 as 7. 週幅 and
    // 大戶增比 leave out the minus sign, so only colour 11 tells a fall. 法人買賣超 keeps the sign, and
    // turns 2330 shares into 2 sheets of 1000.
    const T_Case cases[] = {
        {"券資比", {"filter 5, at 3.2", {}, {{69, 3.2}}, "", -1}, smFilter},
        {"券資比", {"filter 5, 7.5 against 6.0", {}, {{69, 7.5}, {70, 6.0}}, "7{5}{0}", 12}, smFilter},
        {"法人買賣超", {"999 is 0 sheets", {{73, 999}}, {}, "", -1}, nullptr},
        {"法人買賣超", {"-2330 against -1000", {{73, -2330}, {74, -1000}}, {}, "-2", 11}, nullptr},
        {"當沖率", {"0.256", {}, {{118, 0.256}}, "25{6}{0}%", 15}, nullptr},
        {"大戶增比", {"-0.1234", {}, {{113, -0.1234}}, "0{1}{2}", 11}, nullptr},
        {"大戶增比", {"0", {}, {}, "0{0}{0}", 15}, nullptr},
        {"借券增減", {"0", {}, {}, "0", 15}, nullptr},
        {"借券餘額", {"a positive increase", {{121, 500}, {120, 20}}, {}, "500", 12}, nullptr},
        {"週幅", {"0", {}, {}, "", -1}, nullptr},
        {"週幅", {"-3.456", {}, {{48, -3.456}}, "3{4}{5}%", 11}, nullptr},
        {"週幅", {"width 0, 7.9", {}, {{48, 7.9}}, "7%", 12}, [] { g_tConfig.iWeekRateWidth = 0; }},
        {"年幅", {"12.5", {}, {{51, 12.5}}, "12{5}{0}%", 12}, nullptr},
    };
    for (const T_Case& c : cases) {
        vStock(0);
        // Both settings are global, so each case starts from the filter off and the default width,
        // and only then applies its own.
        g_tConfig.tSmRateFilter.bOn = false;
        g_tConfig.iWeekRateWidth = -1;
        if (c.fnSetting) c.fnSetting();
        for (const auto& kv : c.t.vInts) vInt(kv.first, kv.second);
        for (const auto& kv : c.t.vDoubles) vDouble(kv.first, kv.second);
        vExpect(c.pszTitle, c.t.pszText, c.t.iColour, c.t.pszWhat);
    }
    vStock(0);
    vDouble(48, -3.456);
    // -3.456 times 100 is cut towards zero, giving -345 and not -346.
    EXPECT_EQ(iValueOf("週幅"), -345);
    vInt(73, -2330);
    // The floating-point value is in whole sheets as well: -2330 gives -2.0, not -2.33.
    EXPECT_DOUBLE_EQ(dValueOf("法人買賣超"), -2.0);
}

}  // namespace

namespace {

// The column set of a stock grid by the switches: the titles made, in order.
std::vector<std::string> vMadeTitles() {
    std::vector<C_GridView::I_Item*> v;
    // The columns depend on g_tConfig at the time of this call, so a test changes the switches
    // first and then asks for the titles.
    N_ClassQuo::vAddStockGridColumns(v);
    std::vector<std::string> s;
    for (C_GridView::I_Item* p : v) {
        s.push_back(p->m_sName);
        // The caller owns the columns made. The name is copied before the column goes.
        delete p;
    }
    return s;
}

bool bHas(const std::vector<std::string>& v, const std::string& t) {
    return std::find(v.begin(), v.end(), t) != v.end();
}

TEST(KindQuoColumnSet, EverySwitchOnGivesTheWholeOrderAndEachSwitchItsColumns) {
    // A full copy of the global configuration, put back at the end so that later tests do not run
    // with these switches.
    const T_SystemConfig saved = g_tConfig;
    T_SystemConfig& g = g_tConfig;
    g.tDayRsv = g.tMinRsv = g.tDayJ2 = g.tMinJ2 = {true, 9};
    g.tDayM1 = g.tDayM2 = g.tDayM3 = g.tDayM4 = g.tDayM5 = {true, 5};
    g.bDayDifDm = g.bMinDifDm = g.bBullIndex = true;
    // Compares the order as well as the set, so a new column must go to the same place in the
    // title list and in the code that makes the columns.
    EXPECT_EQ(vMadeTitles(), N_ClassQuo::vStockGridTitles());
    EXPECT_EQ(vMadeTitles().size(), 159u);

    struct T_Case {
        const char* pszWhat;
        void (*fnOff)(T_SystemConfig&);
        std::vector<std::string> vGone;
    };
    const T_Case cases[] = {
        {"DayRSVSwitch", [](T_SystemConfig& c) { c.tDayRsv.bOn = false; }, {"日RSV", "昨S", "S比"}},
        {"MinRSVSwitch", [](T_SystemConfig& c) { c.tMinRsv.bOn = false; }, {"分RSV"}},
        {"DayDIFDMSwitch", [](T_SystemConfig& c) { c.bDayDifDm = false; }, {"日DIF", "日D-M", "日MACD"}},
        {"MinDIFDMSwitch", [](T_SystemConfig& c) { c.bMinDifDm = false; }, {"分DIF", "分D-M", "分MACD"}},
        {"DayJ2Switch", [](T_SystemConfig& c) { c.tDayJ2.bOn = false; }, {"日J2"}},
        {"DayM3Switch", [](T_SystemConfig& c) { c.tDayM3.bOn = false; }, {"MA3"}},
        {"BullIndexSwitch", [](T_SystemConfig& c) { c.bBullIndex = false; },
         {"收上", "總變", "振今", "M4", "昨M1", "鼎2", "小合", "振2"}},
    };
    for (const T_Case& c : cases) {
        // Keeps the state with everything on, so that each case turns off just its own switch.
        T_SystemConfig on = g;
        c.fnOff(g);
        const std::vector<std::string> v = vMadeTitles();
        for (const std::string& t : c.vGone) EXPECT_FALSE(bHas(v, t)) << c.pszWhat << " off: " << t;
        // Nothing else goes.
        size_t n = 0;
        // Counts how many titles of the full list are still made. With DayRSVSwitch off, 159 - 3 =
        // 156 must remain, so a switch that removes one column too many fails too.
        for (const std::string& t : N_ClassQuo::vStockGridTitles()) n += bHas(v, t) ? 1 : 0;
        // The bull-index case names only eight of its columns. The switch removes 56, which leaves
        // 103.
        if (std::string(c.pszWhat) != "BullIndexSwitch") EXPECT_EQ(n, 159u - c.vGone.size()) << c.pszWhat;
        else EXPECT_EQ(n, 159u - 56u) << c.pszWhat;
        g = on;
    }
    // Reached because the checks above are EXPECTs. A failing ASSERT would return early and leave
    // the global configuration changed.
    g_tConfig = saved;
}

}  // namespace

namespace {

// A cell not on the screen is never refreshed by the grid: read fresh, it
// shows the value of now and leaves the row's cached cell as it was (a
// cached copy would keep the value of when it was made).
TEST_F(KindQuoColumnTest, AFreshCellShowsTheValueNowAndLeavesTheCache) {
    std::vector<C_GridView::I_Item*> v;
    N_ClassQuo::vAddBasicQuoteColumns(v);
    for (C_GridView::I_Item* p : v) m_vOwned.emplace_back(p);
    auto it = std::find_if(v.begin(), v.end(), [](C_GridView::I_Item* p) { return p->m_sName == "振幅"; });
    ASSERT_NE(it, v.end());
    // vFreshCellInfo is called through the field base class, while the list holds plain grid
    // items, so the type is checked at run time.
    auto* pColumn = dynamic_cast<N_ClassQuo::C_KindQuoData::C_Field_Base*>(*it);
    ASSERT_NE(pColumn, nullptr);
    vToday(10000, 11000, 9000, 10000, 10000);
    T_CellInfo tMade;
    pColumn->vGetCellInfo(&m_row, &tMade, false);
    // Only the second value changes, from 11000 to 12000, which widens the gap to 9000 and so must
    // change 振幅. The cached cell knows nothing of it.
    vToday(10000, 12000, 9000, 10000, 10000);
    T_CellInfo tCached, tFresh;
    pColumn->vGetCellInfo(&m_row, &tCached, false);
    EXPECT_EQ(tCached.strData, tMade.strData) << "the cache holds the cell made first";
    pColumn->vFreshCellInfo(m_row, tFresh);
    EXPECT_NE(tFresh.strData, tMade.strData);
    // Forces the next read to build the cell anew, giving a reference for what the fresh read
    // should have shown.
    m_row.mCells.clear();
    T_CellInfo tNew;
    pColumn->vGetCellInfo(&m_row, &tNew, false);
    EXPECT_EQ(tFresh.strData, tNew.strData);
    T_KindQuoRow empty;
    // tFresh still holds the text of the last read, so the empty result shows that the call
    // overwrites the cell even for a row without a record.
    pColumn->vFreshCellInfo(empty, tFresh);
    EXPECT_TRUE(tFresh.strData.empty());
}

}  // namespace
