// The technical indicator columns of the sector stock grids: today's bar
// over the stored RSV bars, the DIF step, the averages, distances and the
// trend class, and the oracle values of TTR and stats::filter.
#include "KindQuoColumnFixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

using namespace N_KindQuoTest;
using N_ApKernel::T_DifData;
using N_ApKernel::T_PriceBar;
using N_ApKernel::T_RsvData;
using N_GUI::N_Controls::GRID_NO_COLOR;

namespace {

// Turns on the indicator switches and periods that the column makers and the cells read from
// g_tConfig, and supplies a standard set of stored day bars.
class KindQuoIndicatorTest : public KindQuoColumnTest {
protected:
    void SetUp() override {
        // The base call has to come first: it saves g_tConfig for TearDown, so a setting changed
        // before it would be saved as the original and leak into later tests.
        KindQuoColumnTest::SetUp();
        g_tConfig.tDayRsv = {true, 9};
        g_tConfig.tMinRsv = {true, 9};
        g_tConfig.bDayDifDm = g_tConfig.bMinDifDm = true;
        g_tConfig.tDayM1 = {true, 5};
        g_tConfig.bRsvFilter = false;
        g_tConfig.iRsvWidth = g_tConfig.iDifWidth = g_tConfig.iDmWidth = -1;
    }
    // Three stored day bars before today: window high 1060, low 1000, last close 1030.
    void vStoredBars(float fLast, float fPrev, bool bLastIsToday = false) {
        // The defaults leave the last bar on yesterday, so a traded today joins the window. With
        // bLastIsToday the same three bars move one day later and the last one carries today's
        // date.
        T_RsvData r;
        const int32_t t0 = bLastIsToday ? kToday - 2 * kDay : kToday - 3 * kDay;
        // Bar fields run time, high, low, open, close, so the first bar is 1050 high, 1000 low,
        // 1010 open and 1040 close.
        r.vBars = {{t0, 1050, 1000, 1010, 1040}, {t0 + kDay, 1060, 1010, 1040, 1020}, {t0 + 2 * kDay, 1055, 1005, 1020, 1030}};
        r.fRsv = fLast;
        r.fPrevRsv = fPrev;
        m_rec.mRsv["日RSV"] = r;
    }
};

// Colour 12 marks an RSV above the one it is compared with, 11 one below. The sort value follows
// the shown text only while today's bar joins (87.5 gives 8750). In the other two cases the text
// is worked out from the bars as 50, but the sort value is the stored fRsv of 90 in hundredths,
// 9000.
TEST_F(KindQuoIndicatorTest, DayRsvJoinsTodaysBarOnlyWhenItIsNotStoredAndTradedAndColoursByTheRightStoredRsv) {
    struct T_Case {
        const char* pszWhat;
        bool bStoredToday;
        int32_t O, H, L, P;
        const char* pszText;
        int32_t iColour;
        int32_t iValue;
    };
    const T_Case cases[] = {
        // Stored window: (1030 - 1000) / 60 = 50 %, against fRsvPrev 40.
        {"before the first trade", false, 0, 0, 0, 0, "50{0}{0}", 12, 9000},
        // Today's bar joins: (1070 - 1000) / 80 = 87.5 %, against fRsvLast 90.
        {"trading", false, 1030, 1080, 1020, 1070, "87{5}{0}", 11, 8750},
        // The day's history converted: the stored bars alone, against fRsvPrev.
        {"today stored", true, 1030, 1080, 1020, 1070, "50{0}{0}", 12, 9000},
    };
    for (const T_Case& c : cases) {
        vStoredBars(90, 40, c.bStoredToday);
        // No reference price is passed, so field 12 stays unset; these cells are coloured against
        // a stored RSV and not against a price.
        vToday(c.O, c.H, c.L, c.P);
        const T_CellInfo cell = tCell("日RSV");
        EXPECT_EQ(sShow(cell.strData), c.pszText) << c.pszWhat;
        EXPECT_EQ(cell.iTextColor, c.iColour) << c.pszWhat;
        EXPECT_EQ(iValue("日RSV"), c.iValue) << c.pszWhat;
    }
}

// With high equal to low the RSV formula would divide by zero. The day column then falls back to
// the stored fRsv of 33, while the minute column shows 0 although its record holds the same 33.
TEST_F(KindQuoIndicatorTest, AFlatWindowGivesTheStoredRsvForDaysAndZeroForMinutes) {
    g_tConfig.tDayRsv = {true, 1};
    g_tConfig.tMinRsv = {true, 1};
    T_RsvData r;
    r.vBars = {{kToday - kDay, 1000, 1000, 1000, 1000}};
    r.fRsv = 33;
    r.fPrevRsv = 20;
    m_rec.mRsv["日RSV"] = r;
    EXPECT_EQ(sShow(tCell("日RSV").strData), "33{0}{0}");
    // The day record is removed so that the minute result can come from nothing but the record
    // under its own key.
    m_rec.mRsv.clear();
    m_rec.mRsv["分RSV"] = r;
    // No ticks: the stored five-minute bars alone, flat: 0.
    EXPECT_EQ(sShow(tCell("分RSV").strData), "0{0}{0}");
    EXPECT_EQ(iValue("分RSV"), 0);
}

TEST_F(KindQuoIndicatorTest, TheRsvFilterHidesValuesOutsideBothRanges) {
    g_tConfig.bRsvFilter = true;
    // The four numbers are two inclusive ranges, 1 to 20 and 80 to 100. Over a bar from 1000 to
    // 1100, a close of 1020 gives exactly 20 and is kept, 1090 gives 90 and is kept, and 1050
    // gives 50 and is hidden.
    const int32_t aRanges[4] = {1, 20, 80, 100};
    std::copy(aRanges, aRanges + 4, g_tConfig.aiRsvFilter);
    struct T_Case {
        float fClose;
        const char* pszText;
    } cases[] = {{1050, ""}, {1020, "20{0}{0}"}, {1090, "90{0}{0}"}};
    for (const T_Case& c : cases) {
        T_RsvData r;
        r.vBars = {{kToday - kDay, 1100, 1000, 1000, c.fClose}};
        m_rec.mRsv["日RSV"] = r;
        const T_CellInfo cell = tCell("日RSV");
        EXPECT_EQ(sShow(cell.strData), c.pszText) << c.fClose;
        // A hidden value must also drop its text colour, so the cell is the same as an empty one.
        if (!*c.pszText) {
            EXPECT_EQ(cell.iTextColorKind, GRID_NO_COLOR);
        }
    }
}

// The S比 divisor of 0.5 is below 1: a plain division would give 30 / 0.5 = 60, but the column is
// expected to show 1.
TEST_F(KindQuoIndicatorTest, RsvRatioAndYesterdaysRsv) {
    T_RsvData r;
    r.vBars = {{kToday - kDay, 1100, 1000, 1000, 1050}};
    r.fRsv = 0.5f;
    r.fPrevRsv = 70;
    m_rec.mRsv["日RSV"] = r;
    // Today (1030 - 1000) / 100 = 30 % over yesterday's 0.5: the ratio is 1.
    vToday(1000, 1100, 1000, 1030);
    EXPECT_EQ(sShow(tCell("S比").strData), "1{0}{0}");
    // The int sort value is the ratio in hundredths, the double one is the ratio itself.
    EXPECT_EQ(iValue("S比"), 100);
    EXPECT_DOUBLE_EQ(dValue("S比"), 1.0);
    // Yesterday's RSV is the stored latest until today's bar is stored.
    EXPECT_EQ(sShow(tCell("昨S").strData), "0{5}{0}");
    EXPECT_EQ(tCell("昨S").iTextColor, 15);
    // Once the last bar carries today's date, fRsv (40) belongs to today, so yesterday's value
    // moves to fPrevRsv: 70, or 7000 in hundredths.
    r.fRsv = 40;
    r.vBars.back().iTime = kToday;
    m_rec.mRsv["日RSV"] = r;
    EXPECT_EQ(iValue("昨S"), 7000);
}

TEST_F(KindQuoIndicatorTest, OtherMarketsAndMissingRecordsGiveEmptyCells) {
    vStoredBars(90, 40);
    vDouble(33, 10.5);
    vDouble(58, 10);
    vDouble(59, 9);
    vDouble(60, 10);
    vDouble(61, 9);
    vToday(1030, 1080, 1020, 1070, 1000);
    // Proves that these inputs do fill the cell on board 0, so the empty cell on board 2 below
    // comes from the board.
    EXPECT_FALSE(tCell("日RSV").strData.empty());
    // vStock builds a new hub and a new row, so the prices and averages set above are gone and
    // must be set again. The derived records live in m_rec and survive the change.
    vStock(2);
    vStoredBars(90, 40);
    vToday(1030, 1080, 1020, 1070, 1000);
    vDouble(33, 10.5);
    for (const char* t : {"日RSV", "昨S", "MA1", "趨勢", "次高"}) {
        const T_CellInfo c = tCell(t);
        EXPECT_EQ(c.strData, "") << t;
        EXPECT_EQ(c.iBackColorKind, GRID_NO_COLOR) << t;
    }
    // The sort value tests only the found flag.
    EXPECT_EQ(iValue("日RSV"), 8750);
    // Back on board 0 it is now the missing record that empties the cell, and with the found flag
    // false the sort value drops to 0 as well.
    m_rec.mRsv.clear();
    vStock(0);
    EXPECT_EQ(tCell("日RSV").strData, "");
    EXPECT_EQ(iValue("日RSV"), 0);
}

// Averages are in price units and P and Ref in hundredths, so 990 is compared as 9.90. Classes
// above zero are coloured 12, those below zero 11. An unknown average and a 盤整期 cell both sort as
// 0; they differ in the text and in the colour kind.
TEST_F(KindQuoIndicatorTest, TrendClassAndItsCell) {
    struct T_Case {
        const char* pszWhat;
        double L, Lp, S, Sp;
        int32_t P, Ref;
        const char* pszText;
        int32_t iColour;
        int32_t iClass;
    };
    // Worked through: in the first row the long average rises (9.40 to 9.50) on a down day (990
    // under 1000) with 9.90 above both averages, class 1. In the fourth the long average rises
    // too, but 9.40 lies below both and the short average falls, class -2.
    const T_Case cases[] = {
        {"rising long average on a down day", 9.50, 9.40, 9.80, 9.70, 990, 1000, "多趨勢", 12, 1},
        {"falling long average on an up day", 9.50, 9.60, 9.80, 9.70, 990, 980, "多攻擊", 12, 2},
        {"falling long average, the rest down", 9.50, 9.60, 9.80, 9.90, 940, 1000, "空趨勢", 11, -1},
        {"rising long average, down day below both", 9.50, 9.40, 9.80, 9.90, 940, 1000, "空攻擊", 11, -2},
        {"before the first trade", 9.50, 9.40, 9.80, 9.70, 0, 1000, "盤整期", 15, 0},
        {"a flat long average", 9.50, 9.50, 9.80, 9.70, 990, 980, "盤整期", 15, 0},
        {"an average unknown", 9.50, 0, 9.80, 9.70, 990, 980, "", 15, 0},
    };
    // One stock serves all rows, so each turn rewrites all six inputs and nothing is carried over
    // from the row before.
    for (const T_Case& c : cases) {
        vDouble(58, c.L);
        vDouble(59, c.Lp);
        vDouble(60, c.S);
        vDouble(61, c.Sp);
        vInt(6, c.P);
        vInt(12, c.Ref);
        const T_CellInfo cell = tCell("趨勢");
        EXPECT_EQ(cell.strData, c.pszText) << c.pszWhat;
        if (*c.pszText) EXPECT_EQ(cell.iTextColor, c.iColour) << c.pszWhat;
        else EXPECT_EQ(cell.iTextColorKind, GRID_NO_COLOR) << c.pszWhat;
        EXPECT_EQ(iValue("趨勢"), c.iClass) << c.pszWhat;
    }
}

TEST_F(KindQuoIndicatorTest, MovingAveragesAndDistancesFromTodaysExtremes) {
    // Nothing has been stored for the average yet, so the cell is empty rather than showing a
    // zero.
    EXPECT_EQ(tCell("MA1").strData, "");
    vDouble(33, 10.004);
    vDouble(34, 9.99);
    T_CellInfo c = tCell("MA1");
    // The text is cut to two decimals, but the sort value keeps ten-thousandths: 10.004 becomes
    // 100040. Colour 12 comes from 10.004 being above the previous 9.99.
    EXPECT_EQ(sShow(c.strData), "10{0}{0}");
    EXPECT_EQ(c.iTextColor, 12);
    EXPECT_EQ(iValue("MA1"), 100040);
    // No switch, no column.
    g_tConfig.tDayM2.bOn = false;
    EXPECT_EQ(pColumn("MA2"), nullptr);

    vToday(1000, 1100, 950, 1045, 1000);
    // 次高: (1100 - 1045) / 1100 = 5 %; 次低: (1045 - 950) / 950 = 10 %.
    c = tCell("次高");
    EXPECT_EQ(sShow(c.strData), "5{0}{0}");
    EXPECT_EQ(c.iTextColor, 12);
    // The distance sorts in thousandths of a percent, so 5 % is 5000.
    EXPECT_EQ(iValue("次高"), 5000);
    EXPECT_EQ(sShow(tCell("次低").strData), "10{0}{0}");
    EXPECT_EQ(iValue("次低"), 10000);
    // Today's high is the divisor of 次高; at 0 the cell must be empty and the sort value 0.
    vInt(8, 0);
    EXPECT_EQ(tCell("次高").strData, "");
    EXPECT_EQ(iValue("次高"), 0);
}

// The stored averages move one step with today's price as long as iLastTime lies before today and
// the stock has traded. Otherwise the stored DIF is used unchanged, since a second step would
// count today twice.
TEST_F(KindQuoIndicatorTest, DayDifStepsFromTheStoredStateUntilTodayIsInTheRecord) {
    T_DifData D;
    D.fEmaShort = 10.5f;
    D.fEmaLong = 10.0f;
    D.fDif = 50.0005f;
    D.fDifPrev = 45;
    D.fDm = 40;
    D.fPrevDm = 38;
    D.iCount = 100;
    D.iLastTime = kToday - kDay;
    m_rec.mDif["日DIF"] = D;
    // Before the first trade: the stored values.
    EXPECT_EQ(sShow(tCell("日DIF").strData), "50{0}{0}");
    EXPECT_EQ(tCell("日DIF").iTextColor, 12);
    EXPECT_EQ(iValue("日DIF"), 5000);
    EXPECT_EQ(sShow(tCell("日MACD").strData), "40{0}{0}");
    // D-M sorts without the 0.0005 of its step: 50.0005 - 40.
    EXPECT_NEAR(iValue("日D-M"), 100005, 1);
    // A flat day at 10.00: both averages step toward it, DIF falls.
    vToday(1000, 1000, 1000, 1000);
    const T_CellInfo c = tCell("日DIF");
    EXPECT_EQ(c.iTextColor, 11);
    // Expected step, with 1000 taken as 10.00: the short average goes to 135.5 / 13 = 10.423 and
    // the long one stays at 10. Their gap of 0.423 sorts as about 4231, below the stored 5000,
    // hence colour 11.
    const float es = (11 * 10.5f + 2 * 10.0f) / 13, el = (23 * 10.0f + 2 * 10.0f) / 25;
    EXPECT_NEAR(iValue("日DIF"), (es - el) * 10000.0, 1.0);
    // Converted: the record holds today.
    D.iLastTime = kToday + 3600;
    m_rec.mDif["日DIF"] = D;
    EXPECT_EQ(iValue("日DIF"), 5000);
}

// ---------------------------------------------------------------- oracle values

struct T_OracleRow {
    // The fields are filled in this order from the columns of the oracle file.
    int32_t i;
    float h, l, o, c;
    double rsv9, ema12, ema24, dif, signal;
};

// Reads the oracle rows after dropping the header line. A missing file gives an empty vector
// rather than an error, which the size check in the test catches.
std::vector<T_OracleRow> vOracle() {
    std::vector<T_OracleRow> v;
    std::ifstream f(TQ_TEST_DATA_DIR "/indicator_oracle.csv");
    std::string s;
    std::getline(f, s);
    while (std::getline(f, s)) {
        for (char& ch : s)
            if (ch == ',') ch = ' ';
        std::istringstream in(s);
        T_OracleRow r{};
        in >> r.i >> r.h >> r.l >> r.o >> r.c >> r.rsv9 >> r.ema12 >> r.ema24 >> r.dif >> r.signal;
        // A line with a missing or unreadable number leaves the stream failed and is skipped.
        if (in) v.push_back(r);
    }
    return v;
}

class KindQuoOracleTest : public KindQuoIndicatorTest {
protected:
    // Bars 0 .. k - 1 stored (before today), bar k today.
    void vDay(const std::vector<T_OracleRow>& v, size_t k) {
        // k must be at least 1 and below v.size(), because both v[k - 1] and v[k] are read. Bar j
        // is dated k - j days back, so the last stored bar is yesterday's and today's joins it.
        T_RsvData r;
        for (size_t j = 0; j < k; ++j)
            r.vBars.push_back({kToday - static_cast<int32_t>(k - j) * kDay, v[j].h, v[j].l, v[j].o, v[j].c});
        m_rec.mRsv["日RSV"] = r;
        T_DifData D;
        D.fEmaShort = static_cast<float>(v[k - 1].ema12);
        D.fEmaLong = static_cast<float>(v[k - 1].ema24);
        // The stored DIF carries an extra 0.0005, as the 50.0005 in the DIF step test does.
        D.fDif = static_cast<float>(v[k - 1].dif + 0.0005);
        D.fDm = static_cast<float>(v[k - 1].signal);
        D.iCount = static_cast<int32_t>(k);
        D.iLastTime = kToday - kDay;
        m_rec.mDif["日DIF"] = D;
        // The casts drop fractions, so today's bar equals the oracle's only for whole-number
        // prices.
        vToday(static_cast<int32_t>(v[k].o), static_cast<int32_t>(v[k].h), static_cast<int32_t>(v[k].l),
               static_cast<int32_t>(v[k].c));
    }
};

TEST_F(KindQuoOracleTest, RsvDifAndSignalMatchTheLibraries) {
    const std::vector<T_OracleRow> v = vOracle();
    // Stops the test here if rows are lost, since the loop indexes up to row 59.
    ASSERT_EQ(v.size(), 60u);
    g_tConfig.aiDayDifDm[0] = 12;
    g_tConfig.aiDayDifDm[1] = 24;
    g_tConfig.aiDayDifDm[2] = 9;
    // From index 8 the 9-bar window is full; the running means meet TTR's
    // SMA-seeded averages from index 23.
    for (size_t k : {8u, 15u, 30u, 44u, 59u}) {
        vDay(v, k);
        // 日RSV's int value is (P - low) x 10000 / (high - low).
        EXPECT_NEAR(iValue("日RSV") / 100.0, v[k].rsv9, 0.011) << k;
        // Rows 8 and 15 therefore check the RSV alone.
        if (k < 24) continue;
        // 日DIF sorts by the DIF in hundredths, truncated.
        EXPECT_NEAR(iValue("日DIF") / 100.0, v[k].dif, 0.011) << k;
        // The signal and D-M sort in ten-thousandths, unlike the hundredths of 日DIF, hence the
        // other divisor.
        EXPECT_NEAR(iValue("日MACD") / 10000.0, v[k].signal, 5e-3) << k;
        EXPECT_NEAR(iValue("日D-M") / 10000.0, v[k].dif - v[k].signal, 5e-3) << k;
    }
}

}  // namespace
