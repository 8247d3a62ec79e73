// The price-volume views: accumulation with decay, pressure and support,
// the row layout, the day tables and the marked price's row.
#include "PQFixture.h"

using namespace pqtest;

namespace {

// Turns a raw array into values that the test framework can compare and print. With n = 0 the
// pointer is not read.
std::vector<std::pair<int32_t, int32_t>> vAsPairs(const T_PQ_ITEM* p, int n) {
    std::vector<std::pair<int32_t, int32_t>> r;
    for (int i = 0; i < n; ++i) r.emplace_back(p[i].lPrice, p[i].lVolume);
    return r;
}

class PQViewsTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
    }
    // Sets the days, history and source together and points the owner at the new source. The
    // owner's cursor, range, bars shown and marked price stay as the test left them, and limits or
    // decimals must be set before this call.
    void vSource(const std::vector<T_Day>& v, const std::string& sCode = "2330", bool bFutures = false) {
        m_svc.m_vDays = v;
        vWriteHistory(sCode, v);
        m_pSource = bFutures ? pFuturesSource(m_svc, sCode) : pStockSource(m_svc, sCode);
        m_owner.m_pSource = m_pSource.get();
        m_owner.m_iBars = static_cast<int>(v.size());
    }
    // Places the list in the right half of the screen with the panel below it.
    std::unique_ptr<C_PQ_ACCU_VIEW> pAccu() {
        auto p = std::make_unique<C_PQ_ACCU_VIEW>(m_owner);
        p->vSetListRect(T_PQ_RECT{400, 20, 799, 400});
        p->vSetPanelRect(T_PQ_RECT{400, 410, 799, 599});
        return p;
    }
    C_PQFixtureServices m_svc;
    C_FakeOwner m_owner;
    std::unique_ptr<C_PQ_SOURCE> m_pSource;
};

// Three days of one price each, 400 lots a day: the newest day first.
std::vector<T_Day> vThreeDays() {
    // Each day has a price of its own, so a row of the result shows the weight its day was given.
    return {T_Day{kToday - 2, 1, 1, 1, 1, {{100, 400}}}, T_Day{kToday - 1, 1, 1, 1, 1, {{101, 400}}},
            T_Day{kToday, 1, 1, 1, 1, {{102, 400}}}};
}

TEST_F(PQViewsTest, AccumulationWeighsTheDaysByTheDecay) {
    vSource(vThreeDays());
    auto p = pAccu();
    struct T_Case {
        int iRate, iDays;
        std::vector<std::pair<int32_t, int32_t>> vWant;
    };
    // The cases fit a weight of rate to the power min(age, days), where the newest day has age 1.
    // At 50% over 2 days 400 becomes 200, then 100, and the third day stays at 100 because the
    // power stops at 2. Over 0 days the power is 0 and nothing is reduced.
    for (const T_Case& c : std::vector<T_Case>{
             {100, 0, {{102, 400}, {101, 400}, {100, 400}}},
             {100, 30, {{102, 400}, {101, 400}, {100, 400}}},
             {50, 2, {{102, 200}, {101, 100}, {100, 100}}},
             {50, 1, {{102, 200}, {101, 200}, {100, 200}}},
             {50, 0, {{102, 400}, {101, 400}, {100, 400}}},
         }) {
        // The caller provides the buffer, with room for the longest list; the return value says
        // how many rows were filled.
        T_PQ_ITEM a[MAX_ACCU_ITEM];
        const int n = p->iAccumulate(a, kToday - 2, kToday, c.iRate, c.iDays);
        EXPECT_EQ(c.vWant, vAsPairs(a, n)) << c.iRate << "% over " << c.iDays << " days";
    }
}

TEST_F(PQViewsTest, WithoutARangeTheLastShownBars) {
    vSource(vThreeDays());
    m_owner.m_iShown = 2;
    auto p = pAccu();
    p->vRecompute();
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{102, 400}, {101, 400}}), vAsPairs(p->pAccu(), p->iAccuCount()));
    // A start other than 0 puts the range ahead of the bars shown, with both end days counted. Day
    // 20398 fits the 16-bit fields.
    m_owner.m_sStart = static_cast<int16_t>(kToday - 2);
    m_owner.m_uEnd = static_cast<uint16_t>(kToday - 1);
    p->vRecompute();
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{101, 400}, {100, 400}}), vAsPairs(p->pAccu(), p->iAccuCount()))
        << "the range's days";
}

TEST_F(PQViewsTest, PressureAndSupportAroundTheCurrentPrice) {
    struct T_Case {
        const char* pszWhat;
        std::string sCode;
        bool bFutures;
        float fClose;
        int iUp, iDown;
        int32_t lPressure, lPressureVolume, lSupport, lSupportVolume;
    };
    // Prices 103.00 (10), 102.00 (50), 101.00 (90), 100.00 (30), 99.00 (60).
    const std::vector<T_PQ_ITEM> vPairs{{10300, 10}, {10200, 50}, {10100, 90}, {10000, 30}, {9900, 60}};
    // The level on each side is the row of the largest volume. At 101.0 the rows above are 10200
    // (50) and 10300 (10), so 10200 is pressure. At 101.5 the next lower row, 10100, counts to the
    // upper side and support starts at 10000. A price equal to the lower limit still counts: 99 x
    // 100 keeps 9900. A side without rows gives price -1 and volume 0.
    const std::vector<T_Case> vCases = {
        {"on a list price: that row on neither side", "2330", false, 101.0f, 20000, 0, 10200, 50, 9900, 60},
        {"between two prices: the lower one is pressure", "2330", false, 101.5f, 20000, 0, 10100, 90, 9900, 60},
        {"limit-up 0: no pressure", "2330", false, 101.0f, 0, 0, -1, 0, 9900, 60},
        {"limit-down cuts the walk down", "2330", false, 101.0f, 20000, 9950, 10200, 50, 10000, 30},
        {"limit-up cuts the walk", "2330", false, 101.0f, 10250, 0, 10200, 50, 9900, 60},
        {"futures 7000: limits x 100", "70001", true, 101.0f, 103, 99, 10200, 50, 9900, 60},
        {"futures 7002: limits x 10", "70021", true, 101.0f, 1025, 990, 10200, 50, 9900, 60},
        {"other futures: limits kept", "70991", true, 101.0f, 103, 99, -1, 0, 9900, 60},
        {"below every price: no support", "2330", false, 90.0f, 20000, 0, 10100, 90, -1, 0},
        {"above every price: the highest is pressure", "2330", false, 110.0f, 20000, 0, 10300, 10, 10100, 90},
    };
    for (const T_Case& c : vCases) {
        // The limits go into the document when it is built, so they must be set before vSource.
        m_svc.m_iLimitUp = c.iUp;
        m_svc.m_iLimitDown = c.iDown;
        // With a single day the accumulated list is the pairs themselves, so the volumes can be
        // compared directly.
        vSource({T_Day{kToday, c.fClose, c.fClose, c.fClose, c.fClose, vPairs}}, c.sCode, c.bFutures);
        // Starts before the view exists, so that level lines traced while it is built are caught
        // too.
        C_TraceCapture trace;
        auto p = pAccu();
        EXPECT_EQ(c.lPressure, p->lPressurePrice()) << c.pszWhat;
        EXPECT_EQ(c.lPressureVolume, p->lPressureVolume()) << c.pszWhat;
        EXPECT_EQ(c.lSupport, p->lSupportPrice()) << c.pszWhat;
        EXPECT_EQ(c.lSupportVolume, p->lSupportVolume()) << c.pszWhat;
        EXPECT_TRUE(trace.bHasLineStarting("[壓力] 價[" + std::to_string(c.lPressure) + "] 量[" +
                                           std::to_string(c.lPressureVolume) + "]"))
            << c.pszWhat;
        EXPECT_TRUE(trace.bHasLineStarting("[支撐] 價[" + std::to_string(c.lSupport) + "] 量[" +
                                           std::to_string(c.lSupportVolume) + "]"))
            << c.pszWhat;
    }
}

TEST_F(PQViewsTest, TheFirstOfEqualVolumesIsTheLevel) {
    m_svc.m_iLimitUp = 20000;
    // The row of 10100 is the current price and belongs to neither side. A later row has to be
    // larger, not equal, to take the level over.
    vSource({T_Day{kToday, 101, 101, 101, 101, {{10400, 50}, {10300, 50}, {10100, 1}, {9900, 70}, {9800, 70}}}});
    auto p = pAccu();
    EXPECT_EQ(10300, p->lPressurePrice()) << "walking up from the price, the first met";
    EXPECT_EQ(9900, p->lSupportPrice()) << "walking down from the price, the first met";
}

TEST_F(PQViewsTest, RowLayout) {
    struct T_Case {
        int H, n;
        int iPitch, iFirstY, iBar, iAccuBar;
    };
    // top 20: first y = top + ((H - 2) mod n + 2) / 2 + gap / 2.
    for (const T_Case& c : std::vector<T_Case>{
             {102, 10, 10, 20 + 1 + 1, 8, 8},
             {52, 10, 5, 20 + 1 + 1, 3, 4},
             {42, 10, 4, 20 + 1 + 0, 3, 3},
             {72, 10, 7, 20 + 1 + 1, 5, 5},
             {62, 10, 6, 20 + 1 + 1, 4, 4},
             {12, 10, 1, 20 + 1 + 0, 1, 1},
             {165, 10, 16, 20 + (163 % 10 + 2) / 2 + 2, 12, 12},
         }) {
        vSource(vThreeDays());
        C_SORTED_BY_PRICE oDay(m_owner);
        // The sum is an int, and braces do not allow narrowing it to the rectangle's 16-bit field
        // without the cast.
        oDay.vSetListRect(T_PQ_RECT{400, 20, 799, static_cast<int16_t>(20 + c.H)});
        std::vector<T_PQ_ITEM> v(static_cast<size_t>(c.n), T_PQ_ITEM{100, 10});
        oDay.vLayoutRows(v.data(), c.n);
        EXPECT_EQ(c.iPitch, oDay.iPitch()) << c.H << "/" << c.n;
        EXPECT_EQ(c.iFirstY, oDay.iRowY(0)) << c.H << "/" << c.n;
        EXPECT_EQ(c.iBar, oDay.iBarHeight()) << c.H << "/" << c.n;
        auto pA = pAccu();
        pA->vSetListRect(T_PQ_RECT{400, 20, 799, static_cast<int16_t>(20 + c.H)});
        pA->vLayoutRows(v.data(), c.n);
        EXPECT_EQ(c.iAccuBar, pA->iBarHeight()) << c.H << "/" << c.n;
        // Thin bars give up their insets: the top one needs more than 3 pixels of height and the
        // bottom one more than 1.
        EXPECT_EQ(pA->iBarHeight() > 3 ? 1 : 0, pA->iTopInset());
        EXPECT_EQ(pA->iBarHeight() > 1 ? 1 : 0, pA->iBottomInset());
    }
}

// A bar is volume / scale + 0.5 pixels from 2 pixels right of the left edge;
// the scale is the largest volume over the list width less 3.
TEST_F(PQViewsTest, BarLengths) {
    // List 400..503: width 103, scale 1000 / 100 = 10 a pixel.
    vSource({T_Day{kToday, 1, 1, 1, 1, {{300, 1000}, {200, 254}, {100, 4}}}});
    m_owner.m_tMarked = T_ScaledValue{100, 9.0f};
    C_SORTED_BY_PRICE oDay(m_owner);
    oDay.vSetListRect(T_PQ_RECT{400, 20, 503, 122});
    oDay.vSetPanelRect(T_PQ_RECT{400, 130, 799, 599});
    // Loads the rows and works out the scale, so it comes before both the scale check and the
    // drawing.
    oDay.vLoadDay();
    EXPECT_FLOAT_EQ(10.0f, oDay.fScale());
    vClear(0);
    oDay.vDrawList();
    // Counts the run of colour 7 from the bar's first pixel, one line below the row's top, and
    // stops at the first other colour. The 0.5 is added before the fraction is cut: 254 / 10 + 0.5
    // = 25.9 gives 25.
    auto length = [&](int r) {
        const int y = oDay.iRowY(r) + 1;
        int n = 0;
        while (dwAt(402 + n, y) == dwPal(7)) ++n;
        return n;
    };
    EXPECT_EQ(0, iCount(400, 20, 401, 122, 7)) << "nothing left of left + 2";
    EXPECT_EQ(100, length(0));
    EXPECT_EQ(25, length(1)) << "25.4 + 0.5";
    EXPECT_EQ(0, length(2)) << "0.4 + 0.5 is under a pixel";
}

TEST_F(PQViewsTest, TheMarkedPriceSelectsItsRowAtEveryDecimals) {
    struct T_Case {
        int iDecimals;
        float fMarked;
        int32_t lPrice;
    };
    // As a float 100.7 lies slightly below 100.7, so reaching 1007 takes rounding: cut off, it
    // could end at 1006.
    for (const T_Case& c : std::vector<T_Case>{{1, 123.4f, 1234}, {2, 12.34f, 1234}, {3, 1.234f, 1234}, {1, 100.7f, 1007}}) {
        m_svc.m_iDecimals = c.iDecimals;
        // The neighbours are one unit away on both sides, so a price that is off by one would
        // select row 0 or 2 instead of 1.
        vSource({T_Day{kToday, 1, 1, 1, 1, {{c.lPrice + 1, 5}, {c.lPrice, 7}, {c.lPrice - 1, 9}}}});
        m_owner.m_tMarked = T_ScaledValue{100, c.fMarked};
        auto p = pAccu();
        p->vRecompute();
        EXPECT_EQ(c.lPrice, p->iScreenPrice()) << c.iDecimals;
        EXPECT_EQ(1, p->iSelected()) << c.iDecimals << " decimals";
        // Built from the accumulated view, whose place on the screen it takes over; its rows are
        // then ordered by volume.
        C_SORTED_BY_QUANTITY oDay(*p);
        oDay.vLoadDay();
        EXPECT_EQ(c.lPrice, oDay.iSelectedPrice()) << c.iDecimals;
    }
}

TEST_F(PQViewsTest, DayViewsSortAndSelect) {
    m_owner.m_tMarked = T_ScaledValue{100, 1.01f};
    vSource({T_Day{kToday, 1.02f, 1.00f, 1.03f, 0.99f, {{103, 5}, {102, 9}, {101, 9}, {100, 20}}}});
    C_SORTED_BY_PRICE oPrice(m_owner);
    oPrice.vSetListRect(T_PQ_RECT{400, 20, 799, 400});
    oPrice.vSetPanelRect(T_PQ_RECT{400, 410, 799, 599});
    oPrice.vLoadDay();
    EXPECT_EQ((std::vector<int32_t>{103, 102, 101, 100}),
              (std::vector<int32_t>{oPrice.rDay()[0].lPrice, oPrice.rDay()[1].lPrice, oPrice.rDay()[2].lPrice,
                                    oPrice.rDay()[3].lPrice}));
    // The marked 1.01 is 101 with two decimals, the third row from the top.
    EXPECT_EQ(2, oPrice.iSelected());
    // The marks come from the cursor day's bar: its close is 1.02 and its open 1.00.
    EXPECT_STREQ("C", oPrice.pszMark(102));
    EXPECT_STREQ("O", oPrice.pszMark(100));
    EXPECT_STREQ("", oPrice.pszMark(101));

    C_SORTED_BY_QUANTITY oQuantity(oPrice);
    EXPECT_EQ(oPrice.rListRect().bottom, oQuantity.rListRect().bottom) << "the rectangles are taken over";
    EXPECT_EQ(oPrice.rPanelRect().top, oQuantity.rPanelRect().top);
    oQuantity.vLoadDay();
    ASSERT_EQ(4u, oQuantity.rDay().size());
    EXPECT_EQ(100, oQuantity.rDay()[0].lPrice);
    EXPECT_EQ(9, oQuantity.rDay()[1].lVolume);
    EXPECT_EQ(9, oQuantity.rDay()[2].lVolume) << "equal volumes in either order";
    EXPECT_EQ(103, oQuantity.rDay()[3].lPrice);
    // 101 may be row 1 or 2, since it ties with 102, so the test asks for the price and not the
    // row.
    EXPECT_EQ(101, oQuantity.iSelectedPrice()) << "the marked price is kept";

    m_owner.m_tMarked = T_ScaledValue{100, 5.0f};
    oQuantity.vLoadDay();
    EXPECT_EQ(0, oQuantity.iSelected()) << "a price the day lacks: row 0";

    // Open and close on one price.
    vSource({T_Day{kToday, 1.02f, 1.02f, 1.03f, 0.99f, {{102, 9}}}});
    C_SORTED_BY_PRICE oOC(m_owner);
    // The table was not loaded in this view: the marks do not depend on vLoadDay.
    EXPECT_STREQ("OC", oOC.pszMark(102));
}

TEST_F(PQViewsTest, DayTablePagesByTwoColumns) {
    std::vector<T_PQ_ITEM> v;
    for (int i = 0; i < 25; ++i) v.push_back(T_PQ_ITEM{1000 - i, 10 + i});
    vSource({T_Day{kToday, 1, 1, 1, 1, v}});
    m_owner.m_tMarked = T_ScaledValue{100, 10.0f};
    C_SORTED_BY_PRICE oDay(m_owner);
    oDay.vSetListRect(T_PQ_RECT{400, 20, 799, 400});
    // Heading at top + 2, separator one font and 2 below, rows 10 apart.
    oDay.vSetPanelRect(T_PQ_RECT{400, 500, 799, 599});
    oDay.vLoadDay();
    // The separator lies at 520, which leaves (599 - 520 - 3) / 10 = 7 rows a column and 14 a
    // page. The 25 rows therefore take two pages.
    const int iRows = (599 - (500 + 2 + 16 + 2) - 3) / 10;
    EXPECT_EQ(iRows, oDay.iRowsPerColumn());
    EXPECT_EQ(2 * iRows, oDay.iRowsPerPage());
    EXPECT_EQ(0, oDay.iSelected());
    // From row 0 to row 13, the last of the first page, so the frame can stay; one step more
    // crosses to page 1.
    EXPECT_TRUE(oDay.bMoveSelection(2 * iRows - 1));
    EXPECT_EQ(0, oDay.iPage());
    EXPECT_FALSE(oDay.bFrameRedrawAsked());
    EXPECT_TRUE(oDay.bMoveSelection(1));
    EXPECT_EQ(1, oDay.iPage());
    EXPECT_TRUE(oDay.bFrameRedrawAsked()) << "another page";
    EXPECT_TRUE(oDay.bMoveSelection(1000));
    EXPECT_EQ(24, oDay.iSelected()) << "clamped to the last row";
    // Already on the last row: false says that nothing moved.
    EXPECT_FALSE(oDay.bMoveSelection(1));
    EXPECT_TRUE(oDay.bMoveSelection(-1000));
    EXPECT_EQ(0, oDay.iSelected());
    vClear(0);
    oDay.vDrawPanelFrame();
    oDay.vDrawPanel();
    // The area is the left column below the separator, where row 0 stands.
    EXPECT_GT(iCount(401, 521, 599, 598, 1), 0) << "the selected row's highlight";
}

// The cursor on a day outside the accumulated range, or on a day whose
// prices a full list dropped: the rest is drawn and nothing is thrown.
TEST_F(PQViewsTest, DayPricesWithoutARowAreSkipped) {
    std::vector<T_PQ_ITEM> vHigh, vLow;
    // The days share no price: one runs from 100000 down to 98501, the other from 10000 down to
    // 8501. A list of 2000 keeps all of the first and 500 of the second, so 1000 prices lose their
    // row.
    for (int i = 0; i < 1500; ++i) {
        vHigh.push_back(T_PQ_ITEM{100000 - i, 10});
        vLow.push_back(T_PQ_ITEM{10000 - i, 10});
    }
    vSource({T_Day{kToday - 2, 1, 1, 1, 1, {{5, 3}}}, T_Day{kToday - 1, 1, 1, 1, 1, vLow},
             T_Day{kToday, 1, 1, 1, 1, vHigh}});
    // Keeps the oldest day, with its price 5, out of the accumulated list.
    m_owner.m_iShown = 2;
    {
        // The last two bars: 3000 prices, the list keeps the highest 2000.
        C_TraceCapture trace;
        auto p = pAccu();
        p->vRecompute();
        EXPECT_EQ(MAX_ACCU_ITEM, p->iAccuCount());
        m_owner.m_iCursor = 2;
        // Loads the day the cursor now points at, the one whose lower prices were dropped.
        p->vLoadDay();
        vClear(0);
        EXPECT_NO_THROW(p->vDrawList());
        // Runs over the same missing prices as vDrawList, which must not add a second trace.
        EXPECT_NO_THROW(p->drawDayBars(false));
        EXPECT_EQ(1, p->iMissingTraces()) << "traced once";
        const std::vector<std::string> vLines = trace.vLines();
        EXPECT_EQ(1, static_cast<int>(std::count_if(vLines.begin(), vLines.end(), [](const std::string& s) {
                      return s.find("outside the accumulated list") != std::string::npos;
                  })));
    }
    {
        // The cursor on the first bar, before the two shown.
        m_owner.m_iCursor = 3;
        auto p = pAccu();
        p->vRecompute();
        // The cursor's day is there after vRecompute, without a call of vLoadDay. Its one price,
        // 5, has no row in the list.
        EXPECT_EQ(1u, p->rDay().size());
        EXPECT_NO_THROW(p->vDrawList());
        EXPECT_EQ(1, p->iMissingTraces());
    }
}

}  // namespace
