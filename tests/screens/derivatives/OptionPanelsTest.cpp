// The two panels of the option quotation screen (431) over the fake
// options kernel: the underlying's quote panel (its key, its cell texts, the
// first draw and the blinks of a changed value) and the call/put detail
// panel (its change and percentage texts, the hidden limits, the market
// mark of the book and the narrow screen without column 2).
#include "support/OptionTableFixture.h"

#include "display/DrawApi.h"
#include "lists/RepeatTimer.h"
#include "platform/Clock.h"
#include "screens/derivatives/OptionDetail.h"
#include "screens/derivatives/ShowOneCurStock.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <map>

namespace {

// Small digits are the digit codes less 32.
std::string sSmall(const char* p) {
    std::string s = p;
    for (char& c : s) c = static_cast<char>(c - 0x20);
    return s;
}

T_StockInfoKeys tNavKey(uint8_t by0, uint16_t w12, uint8_t by3, uint32_t dwStrike = 0) {
    T_StockInfoKeys k;
    k.abyKey[0] = by0;
    k.vSetWord(1, w12);
    k.abyKey[3] = by3;
    k.abyKey[4] = static_cast<uint8_t>(dwStrike);
    k.abyKey[5] = static_cast<uint8_t>(dwStrike >> 8);
    k.abyKey[8] = 'C';
    k.vSetMarket(3);
    return k;
}

TEST(UnderlyingPanel, TheIndexFuturesSeriesMapToTheNearMonthAndOthersKeepTheirFirstFourBytes) {
    struct T_Case {
        uint8_t by0;
        uint16_t w;
        uint8_t by3;
        bool bNear;
    } kCases[] = {{0x66, 12, 148, true},  {0x66, 13, 148, true},  {0x66, 15, 148, true}, {0x66, 16, 148, true},
                  {0x66, 14, 148, false}, {0x66, 13, 147, false}, {0x66, 64, 148, false}};
    for (const T_Case& c : kCases) {
        const T_StockInfoKeys k = tUnderlyingKey(tNavKey(c.by0, c.w, c.by3, 18000));
        if (c.bNear) {
            T_StockInfoKeys want;
            want.abyKey[0] = 255;
            want.abyKey[3] = 148;
            EXPECT_TRUE(k == want) << c.w;
            continue;
        }
        EXPECT_EQ(k.abyKey[0], c.by0);
        EXPECT_EQ(k.wWord(1), c.w);
        EXPECT_EQ(k.abyKey[3], c.by3);
        for (size_t i = 4; i < sizeof k.abyKey; ++i) EXPECT_EQ(k.abyKey[i], 0) << c.w << " byte " << i;
    }
}

TEST(UnderlyingPanel, TheValueSourceFollowsTheKeysForm) {
    T_StockInfoKeys opt = tNavKey(0x66, 64, 148, 18000), fut = tNavKey(0x66, 64, 148, 0), k0, k2;
    vSetCommodityKey(k0, 0, 2330);
    vSetCommodityKey(k2, 2, 9);
    EXPECT_EQ(iUnderlyingSourceType(opt), 2);
    EXPECT_EQ(iUnderlyingSourceType(fut), 1);
    EXPECT_EQ(iUnderlyingSourceType(k0), 4);
    EXPECT_EQ(iUnderlyingSourceType(k2), 0);
    T_CommodityLocator t;
    t.tKey = k2;
    EXPECT_TRUE(bIsOldOtherKind(t));
    t.tKey = k0;
    EXPECT_FALSE(bIsOldOtherKind(t));
}

TEST(UnderlyingPanel, CellTexts) {
    T_UnderlyingValues v;
    v.iDecimals = 2;
    v.lReference = 1800000;
    v.lTrade = 1801500;
    v.lOpen = 1799000;
    v.lHigh = 1803000;
    v.lLow = 1795000;
    struct T_Case {
        int iCell;
        bool bReader;
        int32_t lTrade;
        bool bShown;
        std::string sWant;
        int iColour;
    } kCases[] = {
        // The small decimals are dropped from the right to fit six places.
        {2, true, 1801500, true, "18015" + sSmall("0"), 12},
        {2, true, 1795000, true, "17950" + sSmall("0"), 11},
        {2, true, 1800000, true, "18000" + sSmall("0"), 15},
        {2, true, 50, true, "   M  ", 15},  // a value-reader price of 1..100 is the market mark
        {2, false, 50, true, "   0" + sSmall("50"), 11},
        {2, true, 0, false, "", 15},
        // The change: four characters, the decimals the width leaves.
        {3, true, 1801500, true, "+15" + sSmall("0"), 12},
        {3, true, 1799995, true, "-0" + sSmall("05"), 11},
        {3, true, 1800500, true, "+5" + sSmall("00"), 12},
        {3, true, 1788800, true, "-112", 11},
        {3, true, 0, false, "", 15},        // no trade: no change
        {3, true, 1800000, false, "", 15},  // no change
        {4, true, 1809000, true, "  0" + sSmall("50") + "%", 12},
        {11, true, 1801500, true, "  0" + sSmall("44") + "%", 15},
    };
    for (const T_Case& c : kCases) {
        T_UnderlyingValues w = v;
        w.lTrade = c.lTrade;
        std::string s;
        int iColour = -1;
        EXPECT_EQ(bFormatUnderlyingCell(c.iCell, w, c.bReader, s, iColour), c.bShown) << c.iCell << " " << c.lTrade;
        EXPECT_EQ(s, c.sWant) << c.iCell << " " << c.lTrade;
        if (c.bShown) {
            EXPECT_EQ(iColour, c.iColour) << c.iCell << " " << c.lTrade;
        }
    }
    // The bid and ask marks take their sides' colours.
    T_UnderlyingValues m = v;
    m.lBid = 10;
    m.lAsk = 100;
    std::string s;
    int iColour = 0;
    ASSERT_TRUE(bFormatUnderlyingCell(0, m, true, s, iColour));
    EXPECT_EQ(iColour, 12);
    ASSERT_TRUE(bFormatUnderlyingCell(1, m, true, s, iColour));
    EXPECT_EQ(s, "   M  ");
    EXPECT_EQ(iColour, 11);
}

class UnderlyingPanelScreen : public OptionQuoteTable {
protected:
    void SetUp() override {
        OptionQuoteTable::SetUp();
        m_bBlink = g_tConfig.bBlink;
        g_tConfig.bBlink = true;
        T_Record& f = rFutures();
        C_FakeOptionKernel::vField(f, 7, 1790000);
        C_FakeOptionKernel::vField(f, 2, 1795000);
        C_FakeOptionKernel::vField(f, 3, 1805000);
        C_FakeOptionKernel::vField(f, 4, 1785000);
    }
    void TearDown() override {
        g_tConfig.bBlink = m_bBlink;
        OptionQuoteTable::TearDown();
    }
    T_Record& rFutures() { return m_kernel.m_mFutures.begin()->second; }
    bool bInit(C_ShowOneCurStock& p) { return p.bInit(&m_nav, 0, 0, 1023, 40, 16, 16, 18, 2); }
    static std::vector<int> vCells(const C_ShowOneCurStock& p) {
        std::vector<int> v;
        for (const auto& c : p.m_vDrawn) v.push_back(c.iCell);
        return v;
    }
    static std::vector<int> vBlinks(const C_ShowOneCurStock& p) {
        std::vector<int> v;
        for (const auto& c : p.m_vDrawn) v.push_back(c.iBlink);
        return v;
    }
    bool m_bBlink = true;
};

TEST_F(UnderlyingPanelScreen, TheFirstDrawShowsFiveValuesWithoutBlinking) {
    C_ShowOneCurStock p;
    ASSERT_TRUE(bInit(p));
    EXPECT_EQ(p.m_iSourceType, 1);  // the near-month futures: the value reader
    p.vDraw();
    EXPECT_EQ(vCells(p), (std::vector<int>{2, 3, 7, 8, 9}));
    EXPECT_EQ(vBlinks(p), (std::vector<int>{-1, -1, -1, -1, -1}));
    ASSERT_EQ(p.m_vDrawn.size(), 5u);
    EXPECT_EQ(p.m_vDrawn[0].sText, "18000" + sSmall("0"));
    EXPECT_EQ(p.m_vDrawn[1].sText, "+100");
    // The change stands one half-width left of the value column and ends
    // three half-widths before the next label.
    const int x = 2 + 8 * (12 + 11 * 1) - 8, y = 2 + 18;
    EXPECT_EQ(sReadText(x, y, 7, 16, 12), "+100");
    EXPECT_EQ(sReadText(x + 7 * 8, y, 4, 16, 14), "開盤");
    // Nothing changed: nothing is redrawn.
    EXPECT_EQ(p.iRefresh(), 0);
}

TEST_F(UnderlyingPanelScreen, AChangedValueBlinksThreeTimesTwoSecondsApartThenRests) {
    // Also across the wrap of the millisecond counter.
    int32_t lHigh = 1806000;
    for (uint32_t dwStart : {1000u, 0xFFFFFFFFu - 3000u}) {
        m_clock.m_dwTick = dwStart;
        C_ShowOneCurStock p;
        ASSERT_TRUE(bInit(p));
        p.vDraw();
        C_FakeOptionKernel::vField(rFutures(), 3, lHigh += 1000);  // a new high only
        EXPECT_EQ(p.iRefresh(), 1);
        EXPECT_EQ(vCells(p), (std::vector<int>{8}));
        EXPECT_EQ(vBlinks(p), (std::vector<int>{3}));
        m_clock.m_dwTick += 1000;
        EXPECT_EQ(p.iRefresh(), 0) << dwStart;  // not due yet
        std::vector<int> vSeen;
        for (int i = 0; i < 5; ++i) {
            m_clock.m_dwTick += 1001;
            p.iRefresh();
            for (int b : vBlinks(p)) vSeen.push_back(b);
        }
        EXPECT_EQ(vSeen, (std::vector<int>{2, 1, -1})) << dwStart;
        EXPECT_EQ(p.m_pBlinks->anRemaining[3], -1);  // the slot is idle
    }
}

TEST_F(UnderlyingPanelScreen, WithTheHighlightSwitchOffNothingBlinks) {
    g_tConfig.bBlink = false;
    C_ShowOneCurStock p;
    ASSERT_TRUE(bInit(p));
    p.vDraw();
    C_FakeOptionKernel::vField(rFutures(), 9, 1801000);
    p.iRefresh();
    EXPECT_EQ(vCells(p), (std::vector<int>{2, 3}));  // the trade and the change
    EXPECT_EQ(vBlinks(p), (std::vector<int>{-1, -1}));
    m_clock.m_dwTick += 2500;
    EXPECT_EQ(p.iRefresh(), 0);
}

// A stock option product stands on its stock, as its kind-7 name record
// links it; an index option product (linked to the futures) and a product
// the name table lacks on the futures' near month. 台積電選 showed the index
// future's 22958 as its underlying, and its implied volatilities followed.
TEST_F(UnderlyingPanelScreen, AnOptionProductStandsOnTheCommodityItsNameRecordLinks) {
    constexpr uint16_t kStockProduct = 0x41;
    m_dir.vAdd(7, static_cast<uint16_t>(kStockProduct << 8 | ((kRoute + 128) & 0xFF)), "CD", "台積電選", 0, 1, 2330);
    struct T_Case {
        uint16_t wProduct;
        uint8_t byRoute;
        bool bStock;
    } kCases[] = {{kStockProduct, kRoute, true}, {kProduct, kRoute, false}, {0x42, kRoute, false},
                  {kStockProduct, 0x95, false}};
    for (const T_Case& c : kCases) {
        T_StockInfoKeys k;
        k.vSetNew(c.byRoute, c.wProduct, kMonth);
        const T_CommodityLocator l = tOptionProductUnderlying(k);
        if (c.bStock) {
            EXPECT_FALSE(l.tKey.bIsNewForm()) << c.wProduct;
            EXPECT_EQ(l.tKey.wKind(), 1) << c.wProduct;
            EXPECT_EQ(l.tKey.wCode(), 2330) << c.wProduct;
            continue;
        }
        T_StockInfoKeys want;
        want.abyKey[0] = 255;
        want.abyKey[3] = 148;
        EXPECT_TRUE(l.tKey == want) << c.wProduct << " " << int(c.byRoute);
    }
}

TEST_F(UnderlyingPanelScreen, AnUnresolvedUnderlyingFailsTheStart) {
    m_nav.m_CurStock.vClear();
    C_ShowOneCurStock p;
    EXPECT_FALSE(bInit(p));
    EXPECT_FALSE(p.bInit(nullptr, 0, 0, 100, 40, 16, 16, 18, 2));
}

TEST_F(UnderlyingPanelScreen, TheTitleAndTheNameBoxOpenTheMenu) {
    C_ShowOneCurStock p;
    ASSERT_TRUE(bInit(p));
    p.m_sSeriesText = "TXOM";
    p.m_sProductKey = "TXO6M";
    p.vDraw();
    // The title box spans 7 to 17 half widths right of the border.
    EXPECT_TRUE(p.bHit(2 + 8 * 8, 8));
    EXPECT_TRUE(p.bHit(10, 8));  // the product-name box at the corner
    EXPECT_FALSE(p.bHit(600, 30));
}

// ---- the detail panel ----------------------------------------------------------

TEST(OptionDetailTexts, ChangeAndPercent) {
    struct T_Case {
        int32_t c, d;
        int iDec;
        std::string sChange, sPercent;
    } kCases[] = {
        {105, 100, 2, "+0" + sSmall("05"), " 5" + sSmall("00")},  // 5 % = p 500 -> " 500%" cut to four
        {100, 100, 2, "", ""},
        {0, 100, 2, "", ""},
        {100, 0, 2, "", ""},
        {95, 100, 2, "-0" + sSmall("05"), " 5" + sSmall("00")},
        {12345, 100, 2, "+122", "12245%"},  // cut to four: the small digits go first
        {100100, 100000, 0, "+100", " 0" + sSmall("10")},  // p 10 -> " 010%"
        {1234, 1000, 1, "+23" + sSmall("4"), " 23" + sSmall("4") + "%"},
        {30000, 100, 0, "+299", "29900%"},
        {1500, 1000, 2, "+5" + sSmall("00"), " 50" + sSmall("0") + "%"},
    };
    for (const T_Case& c : kCases) {
        EXPECT_EQ(sOptionDetailChange(c.c, c.d, c.iDec), c.sChange) << c.c << "/" << c.d;
        EXPECT_EQ(sOptionDetailPercent(c.c, c.d), c.sPercent) << c.c << "/" << c.d;
    }
    EXPECT_EQ(sOptionDetailNumber(0, 2), "");
    EXPECT_EQ(sOptionDetailNumber(1234, 0), "1234");
    EXPECT_EQ(sOptionDetailNumber(5, 2), "0" + sSmall("05"));
    EXPECT_EQ(sOptionDetailNumber(12345, 2), "123" + sSmall("45"));
}

class OptionDetailPanel : public OptionQuoteTable {
protected:
    void SetUp() override {
        OptionQuoteTable::SetUp();
        for (uint32_t s : {17800u, 18000u, 18200u}) {
            m_kernel.vKey(s, 'C');
            m_kernel.vKey(s, 'P');
        }
        T_Record& c = m_kernel.rOption(18000, 'C');
        C_FakeOptionKernel::vField(c, 1, 30);
        C_FakeOptionKernel::vField(c, 5, C_OptionDetail::kNoLimitUp);
        C_FakeOptionKernel::vField(c, 6, C_OptionDetail::kNoLimitDown);
        C_FakeOptionKernel::vField(c, 7, 40000);
        C_FakeOptionKernel::vField(c, 9, 40005);
        C_FakeOptionKernel::vField(c, 11, 9999999);  // a market bid
        C_FakeOptionKernel::vField(c, 16, 12);
        T_Record& p = m_kernel.rOption(18000, 'P');
        C_FakeOptionKernel::vField(p, 5, 80000);
        C_FakeOptionKernel::vField(p, 6, 100);
        C_FakeOptionKernel::vField(p, 7, 30000);
        C_FakeOptionKernel::vField(p, 9, 30000);
        C_FakeOptionKernel::vField(p, 21, 9999999);  // a market ask
    }
    static const C_OptionDetail::T_DrawnCell* pCell(const C_OptionDetail& d, int iSide, int iColumn) {
        for (const auto& c : d.m_vDrawn)
            if (c.iSide == iSide && c.iColumn == iColumn) return &c;
        return nullptr;
    }
    static bool bLabel(const C_OptionDetail& d, const char* psz) {
        return std::find(d.m_vDrawnLabels.begin(), d.m_vDrawnLabels.end(), psz) != d.m_vDrawnLabels.end();
    }
};

TEST_F(OptionDetailPanel, BothSidesShowTheirBookLimitsAndChange) {
    auto t = pTable();
    ASSERT_EQ(t->iGetRowCount(), 3);
    C_OptionDetail d(2, 600, 1021, 600, 0);
    EXPECT_EQ(d.iDraw(), 0);  // nothing bound
    d.vBindRow(t->pGetRow(1));
    EXPECT_EQ(d.iDraw(), 1);
    // The call's market bid shows as "  M  " in colour 12, the put's market ask in 11.
    const auto* pBid = pCell(d, 0, 10);
    ASSERT_NE(pBid, nullptr);
    EXPECT_EQ(pBid->sText, "  M  ");
    EXPECT_EQ(pBid->iForeground, 12);
    const auto* pAsk = pCell(d, 1, 20);
    ASSERT_NE(pAsk, nullptr);
    EXPECT_EQ(pAsk->sText, "  M  ");
    EXPECT_EQ(pAsk->iForeground, 11);
    EXPECT_EQ(pAsk->iBackground, 0);
    // The call has no limits: neither is shown; the put's are.
    ASSERT_NE(pCell(d, 0, 4), nullptr);
    EXPECT_EQ(pCell(d, 0, 4)->sText, "");
    EXPECT_EQ(pCell(d, 0, 5)->sText, "");
    EXPECT_EQ(pCell(d, 1, 4)->sText, "800" + sSmall("00"));
    EXPECT_EQ(pCell(d, 1, 5)->sText, "1" + sSmall("00"));
    // A change of 5 with two decimals; the put at its reference shows none.
    EXPECT_EQ(pCell(d, 0, 42)->sText, "+0" + sSmall("05"));
    EXPECT_EQ(pCell(d, 0, 42)->iForeground, 12);
    EXPECT_EQ(pCell(d, 1, 42)->sText, "");
    EXPECT_EQ(pCell(d, 1, 43)->sText, "");
    EXPECT_EQ(pCell(d, 0, 0)->sText, "30");  // days to expiry
    EXPECT_EQ(pCell(d, 0, 15)->sText, "12");
    EXPECT_TRUE(bLabel(d, "開盤"));
    // Then only what changed is drawn again.
    EXPECT_EQ(d.iDrawValues(), 1);
    EXPECT_TRUE(d.m_vDrawn.empty());
    // The put's record as it stands (rOption would make it anew).
    const T_StockInfoKeys kPut = tOpt(18000, 'P');
    C_FakeOptionKernel::vField(m_kernel.m_mOptions[std::string(reinterpret_cast<const char*>(kPut.abyKey), 11)], 16, 7);
    d.iDrawValues();
    ASSERT_EQ(d.m_vDrawn.size(), 1u);
    EXPECT_EQ(d.m_vDrawn[0].iSide, 1);
    EXPECT_EQ(d.m_vDrawn[0].iColumn, 15);
    EXPECT_EQ(d.m_vDrawn[0].sText, "7");
}

// A book line's four cells clear only their own columns: each price stays
// whole beside its volume, and each cell's text lies in what it cleared.
TEST_F(OptionDetailPanel, TheBookCellsOfALineDoNotClearTheirNeighbours) {
    auto t = pTable();
    T_Record& c = m_kernel.rOption(18000, 'C');
    for (int f = 11; f <= 30; ++f) C_FakeOptionKernel::vField(c, f, f <= 15 || (f >= 21 && f <= 25) ? 50362 - f : 7);
    for (int iWidth : {1024, 1280}) {
        SCOPED_TRACE(iWidth);
        C_OptionDetail d(2, 600, iWidth - 3, 600, 0);
        d.vBindRow(t->pGetRow(1));
        ASSERT_EQ(d.iDraw(), 1);
        std::map<int32_t, std::vector<const C_OptionDetail::T_DrawnCell*>> mLines;
        for (const auto& r : d.m_vDrawn)
            if (r.iSide == 0 && r.iColumn >= 10 && r.iColumn <= 29) mLines[r.y].push_back(&r);
        ASSERT_EQ(mLines.size(), 5u);
        for (auto& [y, v] : mLines) {
            ASSERT_EQ(v.size(), 4u) << y;
            std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->xRight < b->xRight; });
            for (size_t i = 0; i < v.size(); ++i) {
                EXPECT_FALSE(v[i]->sText.empty()) << v[i]->iColumn;
                EXPECT_GE(v[i]->xText, v[i]->xCleared) << v[i]->iColumn;
                if (i > 0) EXPECT_GT(v[i]->xCleared, v[i - 1]->xRight) << v[i]->iColumn << " over " << v[i - 1]->iColumn;
            }
        }
    }
}

TEST_F(OptionDetailPanel, ANarrowScreenHasNoColumnTwo) {
    auto u = pTable();
    ASSERT_NE(u->pGetRow(1), nullptr);
    vDropScreen();
    vMakeScreen("640x480");
    ASSERT_LT(iGetScreenWidth(), 800);
    C_OptionDetail d(2, 300, 637, 300, 0);
    d.vBindRow(u->pGetRow(1));
    EXPECT_EQ(d.iDraw(), 1);
    for (const char* psz : {"開盤", "最高", "最低", "參考", "漲停", "跌停", "到期日"}) EXPECT_FALSE(bLabel(d, psz)) << psz;
    EXPECT_TRUE(bLabel(d, "委買筆"));
    for (int iColumn : {0, 1, 2, 3, 4, 5, 6}) EXPECT_EQ(pCell(d, 0, iColumn), nullptr) << iColumn;
    ASSERT_NE(pCell(d, 0, 42), nullptr);
}

}  // namespace
