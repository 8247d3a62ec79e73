// The option quote table over a fake options kernel: titles and default
// columns, the rows in the kernel's order, the cells with their colours and
// decimals, the implied volatility, the key poll with its wrap, what the
// table registers and gives back, the LAN notice, and a headless drawing.
#include "screens/derivatives/OptionQuoteTable.h"

#include "support/OptionTableFixture.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST_F(OptionQuoteTable, TitlesPairEachCallColumnWithItsPutAndTheDefaultColumnsFitTheWidth) {
    const auto& t = rOptionTitles();
    EXPECT_STREQ(t[0].sTitle, "履約價");
    EXPECT_EQ(t[0].iId, 90);
    for (int i = 1; i <= 28; ++i) {
        EXPECT_EQ(t[size_t(i + 28)].iId, t[size_t(i)].iId + 45) << i;
        EXPECT_EQ(t[size_t(i + 28)].iWidth, t[size_t(i)].iWidth) << i;
        EXPECT_EQ(t[size_t(i)].iAlign, 2);
    }
    EXPECT_STREQ(t[56].sTitle, "隱含P");
    EXPECT_EQ(t[56].iId, 89);
    EXPECT_EQ(t[27].iType, 5);

    struct T_Case {
        int iWidth, iFont, iMax;
        std::vector<int32_t> vIds;
    } kCases[] = {
        {800, 16, 32, {1, 4, 6, 26, 18, 25, 0, 29, 32, 34, 54, 46, 53}},
        {640, 24, 32, {1, 4, 6, 0, 29, 32, 34}},
        {800, 16, 5, {1, 4, 0, 29, 32}},  // no more pairs than the room for ids
        {1280, 16, 32, {1, 4, 6, 26, 18, 25, 28, 2, 3, 0, 29, 32, 34, 54, 46, 53, 56, 30, 31}},
        {100, 20, 32, {0}},
    };
    for (const T_Case& c : kCases) {
        ASSERT_TRUE(bSetThirdFontSize(c.iFont));
        C_OPTQuoTitle o;
        o.m_iAreaWidth = c.iWidth;
        int32_t a[32] = {};
        const int n = o.iDefaultItems(a, c.iMax);
        EXPECT_EQ(std::vector<int32_t>(a, a + n), c.vIds) << c.iWidth << " px, font " << c.iFont;
    }
    C_OPTQuoTitle o;
    int32_t a[1];
    EXPECT_EQ(o.iDefaultItems(a, 0), 0);
}

TEST_F(OptionQuoteTable, AStoredGroupNamingTitle57FallsBackToTheDefaultColumns) {
    ASSERT_TRUE(bSetThirdFontSize(16));
    std::ofstream(N_Platform::sNativePath(sTaskFile("QUOTITLE.INI")), std::ios::binary)
        << "[OPT]\r\nUsingItem=1\r\nItem1=3 1 57 2\r\nItem2=3 29 0 1\r\n";
    C_OPTQuoTitle o;
    o.m_iAreaWidth = 800;
    o.vInitTitles();
    EXPECT_EQ(o.iCurrentGroup(), 1);
    ASSERT_EQ(o.iColumnCount(), 13);
    EXPECT_EQ(o.pShownItem(6)->iId, 90);
    // A group of known titles stays as stored; the table is built only once.
    EXPECT_TRUE(o.bSelectGroup(2));
    ASSERT_EQ(o.iColumnCount(), 3);
    EXPECT_STREQ(o.pShownItem(0)->sTitle, "賣權");
    o.vInitTitles();
    EXPECT_EQ(o.iColumnCount(), 3);
    EXPECT_EQ(o.iInfoColumnId(), 91);
    EXPECT_EQ(o.iMarkedColumnId(), 90);
}

TEST_F(OptionQuoteTable, RowsFollowTheKernelsOrderOneForEachCallStrike) {
    m_kernel.vKey(18100, 'C');
    m_kernel.vKey(17900, 'P');
    m_kernel.vKey(17900, 'C');
    m_kernel.vKey(18300, 'P');         // a put without its call: no row
    m_kernel.vKey(18000, 'C');         // its put has no record
    m_kernel.vKey(18200, 'C', false);  // no record of the call
    m_kernel.vKey(18100, 'P');
    m_kernel.rOption(18200, 'P');
    C_FakeOptionKernel::vField(m_kernel.rOption(18200, 'P'), 1, 21);
    m_kernel.m_vKeys.push_back(tOpt(17000, 'C'));
    m_kernel.m_vKeys.back().abyKey[0] = 0x67;  // another month: not this series
    C_TraceCapture trace;
    auto d = pTable();
    EXPECT_STREQ(d->pszKeyText(), "  TXM6");
    EXPECT_EQ(d->rFilter(), (std::array<uint8_t, 4>{kMonth, kProduct, 0, kRoute}));
    EXPECT_EQ(vStrikes(*d), (std::vector<uint32_t>{18100, 17900, 18000, 18200}));
    EXPECT_EQ(d->iKeyCount(), 7);
    EXPECT_TRUE(trace.bHasLineStarting("Put Strike[18000] Initial False"));
    EXPECT_TRUE(trace.bHasLineStarting("Call Strike[18200] Initial False"));
    EXPECT_FALSE(trace.bHasLineStarting("Put Strike[18100]"));
    // The row without a call: its call cells are empty, its put's are there.
    C_OPTInfo* r = d->pGetRow(3);
    std::string s = "x";
    int32_t l = 77;
    EXPECT_EQ(r->wGetItem(8, s, l), 0);
    EXPECT_EQ(l, 77);
    EXPECT_EQ(r->wGetItem(45, s, l), kColourWhite);
    EXPECT_EQ(s, "21");
    EXPECT_EQ(r->iGetDecimals(53), 0);
    EXPECT_EQ(d->pGetRowCommodity(3, true), nullptr);
    EXPECT_NE(d->pGetRowCommodity(3, false), nullptr);
    EXPECT_EQ(d->pGetRowCommodity(4, true), nullptr);
    EXPECT_EQ(d->pGetRow(-1), nullptr);
    // Every contract the rows made is registered for push, put or call.
    EXPECT_EQ(m_links.m_iPushes, 8);
}

TEST_F(OptionQuoteTable, WithoutTheProductInTheNameTableOrAReadyKernelTheTableIsEmpty) {
    m_kernel.vKey(18000, 'C');
    m_kernel.m_bOptionsReady = false;
    EXPECT_EQ(pTable()->iGetRowCount(), 0);
    m_kernel.m_bOptionsReady = true;
    m_dir.m_vRecords.clear();
    auto d = pTable();
    EXPECT_EQ(d->iGetRowCount(), 0);
    EXPECT_EQ(d->rFilter(), (std::array<uint8_t, 4>{kMonth, 0, 0, 0}));
    EXPECT_EQ(pTable("9999")->iGetRowCount(), 0);  // no product at all
}

struct T_CellCase {
    int iId;
    uint16_t wColour;
    int32_t lValue;         // for number cells
    const char* pszText;    // for text cells, else null
    int iDecimals;
};

class OptionQuoteCells : public OptionQuoteTable, public ::testing::WithParamInterface<T_CellCase> {};

TEST_P(OptionQuoteCells, EachCellHasItsValueColourAndDecimals) {
    // Strike 10500 with one decimal; the call: reference 100, last 105, a
    // market-price bid and ask; the put: a fall to 90, bid 1234.
    m_kernel.vKey(10500, 'C');
    m_kernel.vKey(10500, 'P');
    T_Record& c = m_kernel.rOption(10500, 'C', 2, 1);
    const std::vector<std::pair<int, int32_t>> vCall = {{1, 30},  {2, 101}, {3, 99},  {4, 200}, {5, 1},
                                                       {7, 100}, {8, 34200}, {9, 105}, {10, 3}, {11, 9999999},
                                                       {12, 104}, {16, 0},  {17, 5},  {21, 9999999}, {35, 812},
                                                       {39, 98},  {42, 1500}};
    for (auto [f, v] : vCall) C_FakeOptionKernel::vField(c, f, v);
    T_Record& p = m_kernel.rOption(10500, 'P', 2, 1);
    for (auto [f, v] : std::vector<std::pair<int, int32_t>>{{1, 30}, {7, 100}, {9, 90}, {11, 1234}, {21, 5}})
        C_FakeOptionKernel::vField(p, f, v);
    auto d = pTable();
    ASSERT_EQ(d->iGetRowCount(), 1);
    C_OPTInfo* r = d->pGetRow(0);
    const T_CellCase& k = GetParam();
    std::string s;
    int32_t l = 0;
    EXPECT_EQ(r->wGetItem(k.iId, s, l), k.wColour);
    if (k.pszText) EXPECT_EQ(s, k.pszText);
    else EXPECT_EQ(l, k.lValue);
    EXPECT_EQ(r->iGetDecimals(k.iId), k.iDecimals);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, OptionQuoteCells,
    ::testing::Values(T_CellCase{0, kColourWhite, 0, "30", 0},            // days to expiry as text
                      T_CellCase{1, kColourRise, 101, nullptr, 2},        // open above the reference
                      T_CellCase{2, kColourFall, 99, nullptr, 2},         // high below it
                      T_CellCase{3, kColourRise, 200, nullptr, 2},        // low
                      T_CellCase{4, kColourWhite, 1, nullptr, 2},         // limit up: always white
                      T_CellCase{6, kColourWhite, 100, nullptr, 2},
                      T_CellCase{7, kColourWhite, 0, "09:30", 0},         // the last trade's time
                      T_CellCase{52, 0, 0, "", 0},                        // none yet: empty, colour word 0
                      T_CellCase{8, kColourRise, 105, nullptr, 2},
                      T_CellCase{10, kColourRise, 0, "   M   ", 2},       // a market-price bid
                      T_CellCase{20, kColourFall, 0, "   M   ", 2},       // and ask
                      T_CellCase{55, kColourRise, 0, "12\x13\x14", 2},    // a put's bid, compact decimals
                      T_CellCase{65, wCompareColor(5, 100), 0, "0\x10\x15", 2},  // zero-padded to d + 1 digits
                      T_CellCase{11, kColourRise, 104, nullptr, 2},
                      T_CellCase{15, 0, 0, nullptr, 0},                   // no volume: colour word 0
                      T_CellCase{16, kColourWhite, 5, nullptr, 0},
                      T_CellCase{34, kColourWhite, 812, nullptr, 0},
                      T_CellCase{38, kColourFall, 98, nullptr, 2},
                      T_CellCase{41, kColourWhite, 1500, nullptr, 0},
                      T_CellCase{42, kColourRise, 5, nullptr, 2},          // 漲跌
                      T_CellCase{43, kColourRise, 500, nullptr, 2},        // 漲幅 in hundredths of a percent
                      T_CellCase{87, kColourFall, -10, nullptr, 2},
                      T_CellCase{88, kColourFall, -1000, nullptr, 2},
                      T_CellCase{44, kColourWhite, 0, nullptr, 2},         // no volatility field: no IV
                      T_CellCase{53, kColourFall, 90, nullptr, 2},         // put decimals are the call's
                      T_CellCase{90, kColourCaption, 10500, nullptr, 1},
                      T_CellCase{91, kColourCaption, 0, "1050\x10", 0},
                      T_CellCase{92, 0, 0, nullptr, 0}));

TEST_F(OptionQuoteTable, WithoutALastPriceChangeAndRateAreBlankAndWhite) {
    m_kernel.vKey(18000, 'C');
    C_FakeOptionKernel::vField(m_kernel.rOption(18000, 'C'), 7, 100);
    auto d = pTable();
    std::string s;
    int32_t l = 9;
    EXPECT_EQ(d->pGetRow(0)->wGetItem(42, s, l), kColourWhite);
    EXPECT_EQ(l, 0);
    l = 9;
    EXPECT_EQ(d->pGetRow(0)->wGetItem(43, s, l), kColourWhite);
    EXPECT_EQ(l, 0);
}

TEST_F(OptionQuoteTable, CaptionDecimalsAreBoundedByTheCaption) {
    m_kernel.vKey(5, 'C');
    m_kernel.rOption(5, 'C', 2, 7);  // more decimals than digits
    auto d = pTable();
    std::string s;
    int32_t l = 0;
    d->pGetRow(0)->wGetItem(91, s, l);
    EXPECT_EQ(s, "\x15");
}

TEST_F(OptionQuoteTable, ImpliedVolatilityIsTruncatedToHundredthsOfAPercent) {
    // S = K = 18000, 30 days: at 20 % the call is worth 424.457966650 and the
    // put 398.586166583, so a price one tick above shows 20.00, one below 19.99.
    struct T_Case {
        char cLetter;
        int32_t lPrice;  // two decimals
        int32_t lSigma;
        int32_t lCell;
    } kCases[] = {{'C', 42446, 2000, 2000}, {'C', 42445, 2000, 1999}, {'P', 39859, 2000, 2000},
                  {'P', 39858, 2000, 1999}, {'C', 42446, 200, 2000},  {'C', 42446, 20, 2000},
                  {'C', 42446, 2, 2000},    {'C', 42446, 0, 0},       {'C', 0, 2000, 0},
                  // Above the underlying no volatility gives the price: blank.
                  {'C', 2000000, 2000, 0}};
    for (const T_Case& c : kCases) {
        m_kernel.m_mOptions.clear();
        m_kernel.m_vKeys = {tOpt(18000, 'C'), tOpt(18000, 'P')};
        for (char cSide : {'C', 'P'}) {
            T_Record& r = m_kernel.rOption(18000, cSide);
            C_FakeOptionKernel::vField(r, 1, 30);
            vPut32(r, 188, c.lSigma);
            if (cSide == c.cLetter) C_FakeOptionKernel::vField(r, 9, c.lPrice);
        }
        auto d = pTable();
        std::string s;
        int32_t l = -1;
        d->pGetRow(0)->wGetItem(c.cLetter == 'C' ? 44 : 89, s, l);
        EXPECT_EQ(l, c.lCell) << c.cLetter << " " << c.lPrice << " sigma field " << c.lSigma;
    }
    // Without an underlying price there is nothing to solve for.
    m_kernel.m_mFutures.clear();
    auto d = pTable();
    EXPECT_EQ(d->pGetRow(0)->dImpliedVolatility(true), 0.0);
}

TEST_F(OptionQuoteTable, VolatilityFieldsScaleByTheirSize) {
    struct T_Case {
        int32_t lField;
        double dSigma;
    } kCases[] = {{1000, 0.1}, {999, 0.999}, {100, 0.1}, {99, 0.99}, {10, 0.1}, {9, 0.9}, {0, 0}, {-5, -5}};
    for (const T_Case& c : kCases) EXPECT_DOUBLE_EQ(dScaleVolatility(c.lField), c.dSigma) << c.lField;
}

TEST_F(OptionQuoteTable, ChangeMarksFollowTheCellsFieldAndTheReference) {
    m_kernel.vKey(18000, 'C');
    m_kernel.vKey(18000, 'P');
    auto d = pTable();
    C_OPTInfo* r = d->pGetRow(0);
    r->vRefresh();
    EXPECT_FALSE(r->bIsChanged(8));
    C_FakeOptionKernel::vField(m_kernel.rOption(18000, 'C', 2, 0), 9, 50);
    EXPECT_TRUE(r->bIsChanged(8));
    EXPECT_TRUE(r->bIsChanged(42));  // computed from the last price
    EXPECT_FALSE(r->bIsChanged(53));
    EXPECT_FALSE(r->bIsChanged(90));  // the put's reference only
    C_FakeOptionKernel::vField(m_kernel.m_mOptions[std::string(reinterpret_cast<const char*>(tOpt(18000, 'P').abyKey), 11)], 7, 60);
    EXPECT_TRUE(r->bIsChanged(45));
    EXPECT_TRUE(r->bIsChanged(91));
    r->vRefresh();
    EXPECT_FALSE(r->bIsChanged(8));
    EXPECT_FALSE(r->bIsChanged(91));
}

TEST_F(OptionQuoteTable, TheKeyListIsPolledEvery9900MsAcrossTheCounterWrap) {
    m_kernel.vKey(18000, 'C');
    m_clock.m_dwTick = 0xF8000000u;
    auto d = pTable();
    EXPECT_FALSE(d->bPollKeys());  // due at once: the same keys
    m_kernel.vKey(18100, 'C');
    m_clock.m_dwTick = 0xF8000000u + 9899;
    EXPECT_FALSE(d->bPollKeys());
    m_clock.m_dwTick = 0xF8000000u + 9900;
    EXPECT_TRUE(d->bPollKeys());
    // The next due time lies past 0xF0000000: a counter that wrapped is due.
    m_clock.m_dwTick = 0xF8000000u + 9900 + 5000;
    EXPECT_FALSE(d->bPollKeys());
    m_clock.m_dwTick = 0x00000020u;
    EXPECT_TRUE(d->bPollKeys());
    // Without a link nothing is polled; a kernel not ready lists no keys.
    m_clock.m_dwTick = 0x00100000u;
    vSetKernelRecordLink(nullptr);
    EXPECT_FALSE(d->bPollKeys());
    vSetKernelRecordLink(&m_kernel);
    m_kernel.m_bOptionsReady = false;
    EXPECT_TRUE(d->bPollKeys());
    EXPECT_EQ(d->iGetRowCount(), 1);  // the rows are not rebuilt in place
}

TEST_F(OptionQuoteTable, WhatTheTableRegistersItGivesBack) {
    m_kernel.vKey(18000, 'C');
    C_SpecialStockList& sl = rSpecialStockList();
    {
        auto a = pTable();
        auto b = pTable();
        EXPECT_EQ(sl.dwUses("  TXM6"), 2u);
        EXPECT_EQ(sl.dwUsers("  TXM6"), 2u);
    }
    EXPECT_EQ(sl.dwUses("  TXM6"), 0u);
    EXPECT_EQ(sl.dwUsers("  TXM6"), 0u);
    EXPECT_FALSE(sl.bIsListed("  TXM6"));
    const std::vector<std::string> vHalf = {"+slot 4,255", "+filter 66 40 00 94"};
    ASSERT_EQ(m_links.m_vLog.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(m_links.m_vLog.begin(), m_links.m_vLog.begin() + 2), vHalf);
    EXPECT_EQ(m_links.m_vLog[6], "-slot 4,255");
    EXPECT_EQ(m_links.m_vLog[7], "-filter 66 40 00 94");
    EXPECT_TRUE(m_links.m_vLan.empty());
    // The rows' push registrations stay.
    EXPECT_EQ(m_links.m_iPushes, 4);
}

TEST_F(OptionQuoteTable, ALanClientAsksItsDataServerOnceForANewProduct) {
    m_links.m_bLan = true;
    m_kernel.vKey(18000, 'C');
    {
        auto a = pTable();
        auto b = pTable();  // listed already
        const std::vector<uint8_t> v = {0xD1, 0x2A, 0x41, 0x01, ' ', ' ', 'T', 'X', 'M', '6', 0};
        ASSERT_EQ(m_links.m_vLan.size(), 1u);
        EXPECT_EQ(m_links.m_vLan[0], v);
    }
    // No event-buffer registration on a LAN node.
    EXPECT_TRUE(m_links.m_vLog.empty());
}

TEST_F(OptionQuoteTable, AContractListReachesTheSeriesOfTheUnderlyingsContract) {
    m_nav.rActive().m_iListType = 11;
    m_nav.m_CurStock.tKey = tOpt(18000, 'C');
    m_kernel.vKey(18000, 'C');
    auto d = pTable();
    EXPECT_EQ(d->rFilter(), (std::array<uint8_t, 4>{kMonth, kProduct, 0, kRoute}));
    EXPECT_EQ(d->iGetRowCount(), 1);
    EXPECT_EQ(m_links.m_vLog, (std::vector<std::string>{"+filter 66 40 00 94"}));
    // A stock on the list has no contract: no rows, nothing registered.
    m_links.m_vLog.clear();
    vSetCommodityKey(m_nav.m_CurStock.tKey, 0, 2330);
    EXPECT_EQ(pTable()->iGetRowCount(), 0);
    EXPECT_TRUE(m_links.m_vLog.empty());
    m_nav.rActive().m_iListType = 1;
    m_nav.m_CurStock.tKey = tOpt(18000, 'C');
    EXPECT_EQ(pTable()->iGetRowCount(), 0);
}

TEST_F(OptionQuoteTable, ATenStrikeTableDrawsIntoAListScreen) {
    ASSERT_TRUE(bSetThirdFontSize(16));
    for (int i = 0; i < 10; ++i) {
        const uint32_t k = 17500 + 100 * static_cast<uint32_t>(i);
        for (char cSide : {'C', 'P'}) {
            m_kernel.vKey(k, cSide);
            T_Record& r = m_kernel.rOption(k, cSide);
            const int32_t lRef = cSide == 'C' ? 60000 - 5000 * i : 10000 + 5000 * i;
            for (auto [f, v] : std::vector<std::pair<int, int32_t>>{{1, 30},
                                                                    {7, lRef},
                                                                    {9, lRef + (i % 3 - 1) * 700},
                                                                    {11, lRef - 200},
                                                                    {21, lRef + 200},
                                                                    {35, 100 * (i + 1)},
                                                                    {42, 3000 + 10 * i}})
                C_FakeOptionKernel::vField(r, f, v);
            vPut32(r, 188, 2000);
        }
    }
    auto d = pTable();
    ASSERT_EQ(d->iGetRowCount(), 10);
    C_OPTQuoTitle t;
    t.m_iAreaWidth = 800;
    t.vInitTitles();
    ASSERT_EQ(t.iColumnCount(), 13);
    N_Frame::C_QuoScreen s(0, 0, 799, 16 * 14 - 1);
    s.m_pTitle = &t;
    s.m_pData = d.get();
    s.vSetFontSize(16, 16);
    ASSERT_TRUE(s.bCreateViews());
    vClear(0);
    s.vDraw();
    // The strike column in yellow between the calls and the puts.
    const int y = s.m_pView->m_pRows[0].iTop();
    EXPECT_GT(iCount(0, y, 799, y + 15, 14), 0);
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "option_quote_table.png"));
}

}  // namespace
