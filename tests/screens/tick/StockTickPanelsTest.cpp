// The right-hand panel of the stock tick screen: the outer/inner rule of
// the tick list, the modes TAB steps through, the order book, the tick
// list and the price-volume tables.
#include "support/TickTestFixture.h"

#include "foundation/KeyCode.h"

using namespace ticktest;

namespace {

// One row of the outer/inner rule. In these rows 999999 as bid or ask marks a market order and 0
// means no such price; bOuter is the expected answer.
struct T_TradeCase {
    const char* pszName;
    int32_t iBid, iAsk, iPrice, iReference;
    bool bOuter;
};

// With a normal bid and ask the middle decides, and the middle itself counts as outer: (49900 +
// 50100) / 2 = 50000, so a deal at 50000 is outer. Without a book the reference takes that place:
// 50000 is outer, 49900 inner. A market bid makes the deal outer, but only if there is a deal
// price at all, as the last row shows.
TEST(StockTickOuterTrade, TheTickListsRule) {
    const T_TradeCase aCases[] = {
        {"a market bid", 999999, 50100, 50000, 50000, true},
        {"no ask with a bid", 49900, 0, 49900, 50000, true},
        {"at the ask", 49900, 50000, 50000, 50000, true},
        {"at the middle", 49900, 50100, 50000, 50000, true},
        {"at the bid", 49900, 50000, 49900, 50000, false},
        {"no book, at the reference", 0, 0, 50000, 50000, true},
        {"no book, above the reference", 0, 0, 50100, 50000, true},
        {"no book, below the reference", 0, 0, 49900, 50000, false},
        {"a market ask with a normal bid", 49900, 999999, 50000, 50000, false},
        {"no deal price", 999999, 0, 0, 50000, false},
    };
    for (const T_TradeCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.bOuter, C_StockTickScreen::bIsOuterTrade(c.iBid, c.iAsk, c.iPrice, c.iReference));
    }
}

class StockTickPanelTest : public C_TickScreenTest {
protected:
    // The screen drawn once, as its first pass does.
    std::unique_ptr<C_StockTickScreen> pDrawn() {
        // The first pass draws from m_svc, so a test fills in its record, ticks and book before it
        // calls this.
        auto p = pScreen();
        p->vDrawScreenFrame();
        p->vUpdateTickScreen(true, false);
        return p;
    }
    // Fills the fake best-five book with (price, volume) pairs, best level first on each side.
    void vBook(std::initializer_list<std::pair<int32_t, int32_t>> bids,
               std::initializer_list<std::pair<int32_t, int32_t>> asks) {
        T_Best5Book& b = m_svc.m_tBook;
        // Clears the levels of an earlier call, which a shorter book would otherwise leave behind.
        b = T_Best5Book{};
        int i = 0;
        for (auto [p, v] : bids) {
            b.aiPair[2 * i] = p;
            b.aiPair[2 * i + 1] = v;
            ++i;
        }
        // i runs on from the bids, so the asks follow them without a gap: with two bids and three
        // asks, the bids take aiPair[0] to [3] and the asks [4] to [9].
        for (auto [p, v] : asks) {
            b.aiPair[2 * i] = p;
            b.aiPair[2 * i + 1] = v;
            ++i;
        }
        // The number of bids goes in from bit 1 and the number of asks from bit 5, while 0x11 sets
        // bits 0 and 4. Two bids and three asks give 4 | 96 | 17 = 117. A count above 7 would run
        // out of its three bits.
        b.byFlags = static_cast<uint8_t>(static_cast<int>(bids.size()) << 1 | static_cast<int>(asks.size()) << 5 | 0x11);
        m_svc.m_bBook = true;
    }
    // The lower panel's mode: 0 is the tick list, 1 the volumes sorted by price, 2 the same sorted
    // by volume, 3 the ladder.
    int Mode(const C_StockTickScreen& s) const { return s.m_abState[T_StockTickState::kLowerPanel]; }
};

TEST_F(StockTickPanelTest, TabStepsThroughFourModesWithABookAndThreeWithout) {
    for (bool bOld : {true, false}) {
        SCOPED_TRACE(bOld ? "with a book" : "without one");
        m_svc.m_bOldStyle = bOld;
        auto p = pDrawn();
        std::vector<int> v;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(-1, p->iHandleKey(KEY_TAB));
            v.push_back(Mode(*p));
        }
        // Both lists begin with 1 because the screen starts in mode 0. Without the old style, mode
        // 3 is left out and 2 goes straight back to 0.
        EXPECT_EQ(bOld ? (std::vector<int>{1, 2, 3, 0, 1}) : (std::vector<int>{1, 2, 0, 1, 2}), v);
        // The first pass ends in mode 1. Writing mode 0 back lets the next screen start from the
        // tick list, which the expected steps rely on.
        p->m_abState[T_StockTickState::kLowerPanel] = 0;
        p->vWriteState();
    }
}

// Rows below the first come from the book: 49900 with 30 is bid row 1, 50100 with 40 is ask row 1.
// The volume starts 2 * S right of its column, after the four half-width characters of the price.
TEST_F(StockTickPanelTest, TheBookShowsItsLevels) {
    vBook({{49950, 12}, {49900, 30}}, {{50050, 7}, {50100, 40}, {50150, 41}});
    m_svc.m_tRecord.lBid = 49950;
    m_svc.m_tRecord.lAsk = 50050;
    auto p = pDrawn();
    const int S = p->m_iS;
    const int y0 = p->m_iPanelTop + S + 2;
    const int xBid = p->m_aiAuxColumns[1], xAsk = p->m_aiAuxColumns[2];
    EXPECT_EQ("    30", sReadText(xBid + 2 * S, y0 + S, 6, S, 15));
    EXPECT_EQ("    40", sReadText(xAsk + 2 * S, y0 + S, 6, S, 15));
    EXPECT_EQ("    41", sReadText(xAsk + 2 * S, y0 + 2 * S, 6, S, 15));
    // No third bid level: its row stays empty.
    EXPECT_EQ("", sReadText(xBid + 2 * S, y0 + 2 * S, 6, S, 15));
    // Row 0 is the best level of the current record; without a volume
    // source its volume is "   ---".
    EXPECT_EQ("   ---", sReadText(xBid + 2 * S, y0, 6, S, 15));
}

TEST_F(StockTickPanelTest, ASideWithoutLevels) {
    vBook({}, {{50050, 7}});
    auto p = pDrawn();
    const int S = p->m_iS;
    // pDrawn has drawn the panel once already, so the marks are reset before the rows are drawn
    // again directly.
    p->vResetLowerPanelMarks();
    p->vDrawBestFiveRows();
    // Ten characters: four for the missing price, six for the missing volume.
    EXPECT_EQ("----   ---", sReadText(p->m_aiAuxColumns[1], p->m_iPanelTop + S + 2, 10, S, 15));
}

// A price of 999999 is shown as the same four-byte text on both sides; the colour tells them
// apart, 12 for the bid and 11 for the ask.
TEST_F(StockTickPanelTest, MarketBidAndAskOfTheBestLevel) {
    vBook({{999999, 12}}, {{999999, 7}});
    m_svc.m_tRecord.lBid = 999999;
    m_svc.m_tRecord.lAsk = 999999;
    // Turns on the volume source for row 0: index 0 is the bid's volume, index 1 the ask's.
    m_svc.m_bVolumes = true;
    m_svc.m_aiVolumes[0] = 12;
    m_svc.m_aiVolumes[1] = 7;
    auto p = pDrawn();
    const int S = p->m_iS;
    const int y0 = p->m_iPanelTop + S + 2;
    EXPECT_EQ("\xA5\xAB\xBB\xF9", sReadText(p->m_aiAuxColumns[1], y0, 4, S, 12));
    EXPECT_EQ("\xA5\xAB\xBB\xF9", sReadText(p->m_aiAuxColumns[2], y0, 4, S, 11));
    // The quote block too.
    const int x0 = p->m_iQuoteLeft + 2 * p->m_iF;
    EXPECT_EQ("\xA5\xAB\xBB\xF9", sReadText(x0, p->m_iQuoteRowY, 4, p->m_iF, 12));
    EXPECT_EQ("\xA5\xAB\xBB\xF9", sReadText(x0 + p->m_iQuotePitch, p->m_iQuoteRowY, 4, p->m_iF, 11));
}

// Row n lies n * F below y. The bid is at x, the ask 2.5 F to its right, and the volume fills 7 F
// to 10 F; the volume's colour is 12 for an outer trade and 11 for an inner one.
TEST_F(StockTickPanelTest, TickListRowsColumnsAndColours) {
    m_svc.m_vTicks = {C_FakeTickServices::tAt(9, 0, 5, 50000, 3, 49950, 50000), C_FakeTickServices::tAt(10, 0, 0, 49950, 4, 999999, 50000),
                      C_FakeTickServices::tAt(13, 0, 0, 50000, 5, 49950, 999999), C_FakeTickServices::tAt(14, 30, 0, 50000, 6, 49950, 50000)};
    auto p = pDrawn();
    const int F = p->m_iF;
    const int x = p->m_aiAuxColumns[3];
    const int y = p->iTickHeaderY() + F;
    EXPECT_EQ(0, p->m_iTickFirstShown);
    EXPECT_EQ(3, p->m_iTickLastShown);
    // Row 1: a market bid in colour 12, an outer volume.
    EXPECT_EQ("\xA5\xAB\xBB\xF9", sReadText(x, y + F, 4, F, 12));
    EXPECT_EQ("     4", sReadText(x + 7 * F, y + F, 6, F, 12));
    // Row 2: a market ask in colour 11 with a normal bid is an inner trade.
    EXPECT_EQ("\xA5\xAB\xBB\xF9", sReadText(x + 5 * F / 2, y + 2 * F, 4, F, 11));
    EXPECT_GT(iCount(x + 7 * F, y + 2 * F, x + 10 * F, y + 3 * F - 1, 11), 0);
    EXPECT_EQ(0, iCount(x + 7 * F, y + 2 * F, x + 10 * F, y + 3 * F - 1, 12));
    // Row 3: from 14:00 on, bid and ask are "----".
    EXPECT_EQ("----", sReadText(x, y + 3 * F, 4, F, 15));
    EXPECT_EQ("----", sReadText(x + 5 * F / 2, y + 3 * F, 4, F, 15));
}

TEST_F(StockTickPanelTest, NoRowsForTheTickListDrawsNothing) {
    for (int i = 0; i < 5; ++i) m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 0, i, 50000, 1, 49950, 50000));
    auto p = pDrawn();
    // The five ticks were listed by pDrawn, so the marks are reset before the panel shrinks. A
    // first row of -1 then means that no tick is shown.
    p->vResetLowerPanelMarks();
    p->m_iPanelBottom = p->iTickHeaderY() + p->m_iF;  // (B - (header y + F)) / F = 0
    p->vDrawTickList();
    EXPECT_EQ(-1, p->m_iTickFirstShown);
}

TEST_F(StockTickPanelTest, TheTickListShowsTheNewestTicksThatFit) {
    for (int i = 0; i < 60; ++i) m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 1, i, 50000 + (i % 3) * 50, 1, 49950, 50000));
    // A tick outside the price window is not counted.
    m_svc.m_vTicks[58].lDeal = 60000;
    auto p = pDrawn();
    const int n = (p->m_iPanelBottom - (p->iTickHeaderY() + p->m_iF)) / p->m_iF;
    ASSERT_GT(n, 0);
    EXPECT_EQ(59, p->m_iTickLastShown);
    // The skipped tick 58 takes no row, so the list reaches one tick further back than 60 - n.
    // With n = 10 it shows 59 and then 57 down to 49, which is 59 - 10.
    EXPECT_EQ(59 - n, p->m_iTickFirstShown);
}

TEST_F(StockTickPanelTest, PriceVolumeRowsSortAndScroll) {
    // Prices rise from 48000 to 50900 while volumes fall from 30 to 1, so the two sort orders are
    // exact opposites.
    for (int i = 0; i < 30; ++i) m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 1, i, 48000 + i * 100, 30 - i));
    m_svc.m_tRecord.lUpLimit = 55000;
    m_svc.m_tRecord.lDownLimit = 45000;
    auto p = pDrawn();
    EXPECT_EQ(-1, p->iHandleKey(KEY_TAB));
    ASSERT_EQ(1, Mode(*p));
    EXPECT_EQ(50900, p->m_pPrices[0]);  // by price, highest first
    EXPECT_EQ(-1, p->iHandleKey(KEY_UP));
    EXPECT_EQ(0, p->m_iPvFirst);  // UP on row 0 keeps row 0
    EXPECT_EQ(-1, p->iHandleKey(KEY_DOWN));
    EXPECT_EQ(1, p->m_iPvFirst);
    // More steps than the 30 rows can need, so the scroll runs into its end. The table shows
    // m_iRowCapacity + 1 rows: with a capacity of 12 it stops at 17, showing rows 17 to 29.
    for (int i = 0; i < 40; ++i) p->iHandleKey(KEY_DOWN);
    EXPECT_EQ(30 - (p->m_iRowCapacity + 1), p->m_iPvFirst);  // the last row stays in view
    // A new, higher price sorts in above: the rows looked at stay in place.
    const int32_t iShown = p->m_pPrices[p->m_iPvFirst];
    m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(9, 2, 0, 52000, 1));
    m_svc.m_bChanged = true;
    p->vUpdateTickScreen(false, false);
    EXPECT_EQ(iShown, p->m_pPrices[p->m_iPvFirst]);
    EXPECT_EQ(-1, p->iHandleKey(KEY_TAB));
    ASSERT_EQ(2, Mode(*p));
    EXPECT_EQ(48000, p->m_pPrices[0]);  // by volume, most first
    EXPECT_EQ(0, p->m_iPvFirst);
}

// The rows are added by hand on a screen that was never drawn. 100 and 300 tie at 5 and stay in
// the order they were added; breaking the tie by the higher price would put 300 first.
TEST_F(StockTickPanelTest, EqualVolumesKeepTheFirstFound) {
    auto p = pScreen();
    p->vAddPriceVolume(100, 5);
    p->vAddPriceVolume(300, 5);
    p->vAddPriceVolume(200, 1);
    p->vSortPriceVolume(true);
    EXPECT_EQ((std::vector<int32_t>{100, 300, 200}),
              (std::vector<int32_t>{p->m_pPrices[0], p->m_pPrices[1], p->m_pPrices[2]}));
}

TEST_F(StockTickPanelTest, TheLadderTotalsItsLevels) {
    // The ladder is reached only in the old style; otherwise the third TAB would land on mode 0.
    m_svc.m_bOldStyle = true;
    vBook({{49950, 10}, {49900, 20}}, {{50000, 1}, {50050, 2}, {50100, 3}});
    m_svc.m_tRecord.lBid = 49950;
    m_svc.m_tRecord.lAsk = 50000;
    m_svc.m_bVolumes = true;
    // The same volumes as the book's first pairs, so the best level counts alike from either
    // source.
    m_svc.m_aiVolumes[0] = 10;
    m_svc.m_aiVolumes[1] = 1;
    auto p = pDrawn();
    for (int i = 0; i < 3; ++i) p->iHandleKey(KEY_TAB);
    ASSERT_EQ(3, Mode(*p));
    ASSERT_GT(p->m_iLadderStep, 0);
    EXPECT_EQ((std::array<int32_t, 5>{10, 20, 0, 0, 0}),
              (std::array<int32_t, 5>{p->m_aiBidVolume[0], p->m_aiBidVolume[1], p->m_aiBidVolume[2], p->m_aiBidVolume[3],
                                      p->m_aiBidVolume[4]}));
    EXPECT_EQ((std::array<int32_t, 5>{1, 2, 3, 0, 0}),
              (std::array<int32_t, 5>{p->m_aiAskVolume[0], p->m_aiAskVolume[1], p->m_aiAskVolume[2], p->m_aiAskVolume[3],
                                      p->m_aiAskVolume[4]}));
    const int F = p->m_iF, L = p->m_iRightLeft;
    // The asks' total, 1 + 2 + 3 = 6, stands near the panel's top; the bids' total, 10 + 20 = 30,
    // stands five ladder steps below the middle.
    EXPECT_EQ("     6", sReadText(L + 6 * F, p->m_iPanelTop + F, 6, F, 15));
    EXPECT_EQ("    30", sReadText(L + 6 * F, p->m_iLadderMiddle + 4 + 5 * p->m_iLadderStep, 6, F, 15));
    p->m_abState[T_StockTickState::kLowerPanel] = 0;
    p->vWriteState();
}

// The day's inner (left, 11) and outer (right, 12) volumes split the bar
// right of the estimate, and it follows them on the next trade.
TEST_F(StockTickPanelTest, TheInnerOuterBarSplitsByTheDaysVolumes) {
    // iInnerPercent is the inner share of the day's volume: 300 of 300 + 100 is 75.
    struct T_Case {
        const char* pszName;
        int32_t iInner, iOuter;
        int iInnerPercent;  // -1: no fill at all
    };
    const T_Case aCases[] = {
        {"three quarters inner", 300, 100, 75},
        {"all outer", 0, 500, 0},
        {"all inner", 40, 0, 100},
        {"no volume yet", 0, 0, -1},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_svc.m_tRecord.lInnerVolume = c.iInner;
        m_svc.m_tRecord.lOuterVolume = c.iOuter;
        auto p = pDrawn();
        const int F = p->m_iF;
        // A single pixel line at half the height of the estimate's row is enough to measure the
        // split.
        const int x1 = p->m_iRightLeft + 5 * F, x2 = p->m_iRightRight, y = p->m_iEstimateY + F / 2;
        const int n11 = iCount(x1, y, x2, y, 11), n12 = iCount(x1, y, x2, y, 12);
        if (c.iInnerPercent < 0) {
            EXPECT_EQ(0, n11 + n12);
            continue;
        }
        // Keeps the division below from a zero total and from a bar too short for a tolerance of 3
        // percent.
        ASSERT_GT(n11 + n12, 20);
        EXPECT_NEAR(c.iInnerPercent, 100 * n11 / (n11 + n12), 3);
        // A trade turns the split round.
        m_svc.m_tRecord.lInnerVolume = c.iOuter;
        m_svc.m_tRecord.lOuterVolume = c.iInner;
        m_svc.m_vTicks.push_back(C_FakeTickServices::tAt(10, 45, 0, 50000, 1));
        m_svc.m_bChanged = true;
        p->vUpdateTickScreen(false, false);
        const int m11 = iCount(x1, y, x2, y, 11), m12 = iCount(x1, y, x2, y, 12);
        ASSERT_GT(m11 + m12, 20);
        EXPECT_NEAR(100 - c.iInnerPercent, 100 * m11 / (m11 + m12), 3);
        // Takes the added trade out again, so each case starts from the same tick list. The case
        // without a fill leaves the loop body before it adds one.
        m_svc.m_vTicks.pop_back();
    }
}

}  // namespace
