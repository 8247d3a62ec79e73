// The board's shared formats and its commodity binding: compact prices and
// their colours, abbreviated volumes, tick times of stocks and futures,
// limit highlighting, binding a stock after a futures commodity, and the
// display rows' cell rules.
#include "screening/board/FS2CommodityData.h"
#include "screening/board/FS2DisplayRows.h"

#include "support/FakeNameDirectory.h"
#include "support/FakeBoardKernel.h"
#include "kernel/Commodity.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace N_FS2MixQuo;
using boardtest::sCompact;

TEST(FS2Formats, CompactPriceBytesAndColours) {
    struct T_Case {
        int32_t iPrice, iReference, iDecimals;
        std::string sText;
        int32_t iColor;
    };
    // The decimals are listed apart from the whole part: 12345 with 2 decimals is 123 and then 4,
    // 5. Colour 12 means above the reference, 11 below, 15 equal. The sign survives a zero whole
    // part, as in -5, and INT32_MIN has no positive int32 counterpart, so its digits need wider or
    // unsigned arithmetic.
    const T_Case kCases[] = {
        {12345, 12345, 2, sCompact("123", {4, 5}), 15},
        {12345, 12000, 2, sCompact("123", {4, 5}), 12},
        {12345, 13000, 2, sCompact("123", {4, 5}), 11},
        {1234, 0, 2, sCompact("12", {3, 4}), 12},
        {5, 0, 2, sCompact("0", {0, 5}), 12},
        {-5, 0, 2, sCompact("-0", {0, 5}), 11},
        {-12345, 0, 2, sCompact("-123", {4, 5}), 11},
        {12345, 0, 0, "12345", 12},
        {0, 0, 1, sCompact("0", {0}), 15},
        {INT32_MIN, 0, 9, sCompact("-2", {1, 4, 7, 4, 8, 3, 6, 4, 8}), 11},
        {7, 0, 40, sCompact("0", {0, 0, 0, 0, 0, 0, 0, 0, 7}), 12},  // decimals beyond 9 clamped
        {7, 0, -3, "7", 12},
    };
    for (const T_Case& c : kCases) {
        // -1 is none of the expected colours, so an output left unwritten fails the check.
        int32_t iColor = -1;
        EXPECT_EQ(szCompactPrice(c.iPrice, c.iReference, c.iDecimals, iColor), c.sText) << c.iPrice << "/" << c.iDecimals;
        EXPECT_EQ(iColor, c.iColor) << c.iPrice << "/" << c.iReference;
    }
}

TEST(FS2Formats, VolumeTexts) {
    // Shortening starts at six digits and cuts instead of rounding: 999999 is 999K and 2500000 is
    // 2M. Negative volumes are written in full whatever their size.
    const std::pair<int32_t, const char*> kCases[] = {
        {0, "0"},         {99999, "99999"}, {100000, "100K"}, {999999, "999K"}, {1000000, "1M"},
        {2500000, "2M"},  {-3, "-3"},       {-2000000, "-2000000"}, {INT32_MAX, "2147M"}};
    for (const auto& [v, psz] : kCases) EXPECT_EQ(sVolumeText(v), psz) << v;
}

TEST(FS2DisplayRows, CellRulesOfTheFourAndTwoCellRows) {
    // In the four-cell row the setters take the value and cell in different orders: vSetText has
    // the cell first, the colour setters have the colour first. Indices past the end land on cell
    // 3, for reads as well as writes.
    T_CellRow4 r;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r.sGetText(k), "");
        EXPECT_EQ(r.iGetColor(k), 15);
        EXPECT_EQ(r.iGetBackColor(k), 0);
    }
    r.vSetText(1, "A");
    r.vSetText(7, "D");  // beyond the row: the last cell
    // Colour 12 for cell 9, which ends up in cell 3.
    r.vSetColor(12, 9);
    for (int k = 0; k < 4; ++k) r.vSetBackColor(9, k);
    // Clears from cell 2 to the end of the row, not cell 2 alone, so the expected backgrounds are
    // 9, 9, 0, 0.
    r.vClearBackColor(2);
    EXPECT_EQ(r.sGetText(0), "");
    EXPECT_EQ(r.sGetText(1), "A");
    EXPECT_EQ(r.sGetText(3), "D");
    EXPECT_EQ(r.sGetText(5), "D");
    EXPECT_EQ(r.iGetColor(3), 12);
    EXPECT_EQ(r.iGetColor(2), 15);
    const int32_t aiBack[] = {9, 9, 0, 0};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.iGetBackColor(k), aiBack[k]) << k;
    const T_CellRow4 tCopy = r;
    EXPECT_EQ(tCopy.sGetText(1), "A");
    EXPECT_EQ(tCopy.iGetBackColor(1), 9);

    // The two-cell row differs from the four-cell one: its colour setters take the cell first, and
    // a write to a cell outside the row is dropped instead of moved to the last cell.
    T_CellRow2 p;
    p.vSetText(1, "買");
    p.vSetText(2, "X");  // no such cell: nothing
    p.vSetColor(0, 11);
    p.vSetColor(-1, 3);
    p.vSetBackColor(1, 12);
    EXPECT_EQ(p.sGetText(1), "買");
    EXPECT_EQ(p.sGetText(0), "");
    EXPECT_EQ(p.sGetText(2), "");  // cell 0
    EXPECT_EQ(p.m_aiFore[0], 11);
    EXPECT_EQ(p.m_aiFore[1], 15);
    // Here a clear touches just the named cell: clearing cell 0 leaves the 12 in cell 1.
    p.vClearBackColor(0);
    EXPECT_EQ(p.m_aiBack[1], 12);
    p.vClearBackColor(1);
    EXPECT_EQ(p.m_aiBack[1], 0);

    T_LabelQuad q;
    q.vShow(r);
    EXPECT_EQ(q.pLabel(3)->m_sText, "D");
    EXPECT_EQ(q.pLabel(3)->m_iTextColor, 12);
    // An index past the labels gives the first label, whereas the row's own cells fall back to the
    // last one.
    EXPECT_EQ(q.pLabel(9), q.pLabel(0));
    T_LabelPair l;
    l.vShow(p);
    EXPECT_EQ(l.pLabel(1)->m_sText, "買");
    EXPECT_EQ(l.pLabel(2), l.pLabel(0));
}

// Sets up one stock and one futures commodity in a fake kernel that is reached through the global
// lookup manager. Tests change a record through rRec to alter what later reads see.
class FS2CommodityDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        // Kind 0 listed stocks, kind 3 futures (both futures flags).
        m_dir.vAdd(0, 2330, "2330", "台積電", 2);
        m_dir.vAdd(3, 1, "TXF", "台指期", 0);
        // Prices are integers scaled by 小數位數, so 50000 with 2 decimals is 500.00. The futures
        // record below has no limit fields, which the limit tests rely on.
        vAdd(0, 2330, "2330", "台積電") = {{"小數位數", 2}, {"參考價", 50000}, {"漲停價", 55000}, {"跌停價", 45000}};
        vAdd(3, 1, "TXF", "台指期") = {{"小數位數", 0}, {"參考價", 17000}};
    }
    // The global pointer refers to a member of this fixture, so it is reset before that member is
    // destroyed.
    void TearDown() override { N_ApKernel::vSetLookupManager(nullptr); }
    // Returns the record's field map by reference, so the caller's assignment fills the stored
    // record itself. Adding the same key again reuses the record.
    std::map<std::string, int32_t>& vAdd(uint16_t wKind, uint16_t wCode, const char* pszCode, const char* pszName) {
        boardtest::T_BoardRec& r = m_kernel.m_mRecs[boardtest::tBoardKey(wKind, wCode)];
        r.sCode = pszCode;
        r.sName = pszName;
        return r.m;
    }
    // The lookup creates an empty record when the key is not there, so a mistyped code gives a
    // blank commodity and no error.
    boardtest::T_BoardRec& rRec(uint16_t wKind, uint16_t wCode) {
        return m_kernel.m_mRecs[boardtest::tBoardKey(wKind, wCode)];
    }

    C_FakeNameDirectory m_dir;
    // Declared before the manager, which is given its address; members are destroyed in reverse
    // order, so the kernel outlives the manager.
    boardtest::C_BoardKernel m_kernel;
    boardtest::C_BoardManager m_manager;
};

TEST_F(FS2CommodityDataTest, RefusesWhatIsNotACommodity) {
    C_FS2CommodityData d;
    EXPECT_FALSE(d.bBind(nullptr));
    const C_Commodity oMissing{T_StockInfoKeys{}};  // resolves to nothing
    EXPECT_FALSE(d.bBind(&oMissing));
    EXPECT_FALSE(d.bIsValid());
    // After a refused bind every status index is -1, which is how a field that was not found is
    // marked.
    for (int32_t i : d.m_aiStatus) EXPECT_EQ(i, -1);
    std::string s = "keep";
    int32_t f = -1, b = -1;
    // Still usable without a binding: decimals count as 0, so 100 is written whole, and being
    // above reference 0 it gets colour 12.
    d.vPriceCell(100, s, f, b);  // no fields: no limits, reference 0
    EXPECT_EQ(s, "100");
    EXPECT_EQ(f, 12);
}

TEST_F(FS2CommodityDataTest, TickTimesOfStocksAndFutures) {
    const C_Commodity oStock(boardtest::tBoardKey(0, 2330)), oFutures(boardtest::tBoardKey(3, 1));
    C_FS2CommodityData d;
    // 2026-12-17 18:15:30 UTC; 2026-12-17 03:05:09 UTC, a stock's 19:05:09 of the day before.
    const int64_t llEvening = 1797531330, llEarly = 1797476709;
    struct T_Case {
        const C_Commodity* p;
        int64_t llTime;
        const char* pszText;
    };
    // For full timestamps the stock's text is 8 hours behind the futures' text: 18:15:30 becomes
    // 10:15:30. Small values are taken as seconds of the day and not shifted: 32401 is 9 * 3600 +
    // 1, so 09:00:01, where a shift would give 01:00:01.
    const T_Case kCases[] = {{&oStock, llEvening, "10:15:30"},
                             {&oFutures, llEvening, "18:15:30"},
                             {&oStock, llEarly, "19:05:09"},
                             {&oFutures, llEarly, "03:05:09"},
                             // A stock kernel's tick time: seconds of the day.
                             {&oStock, 32401, "09:00:01"},
                             {&oStock, 36001, "10:00:01"},
                             {&oStock, 48600, "13:30:00"}};
    for (const T_Case& c : kCases) {
        // One object is bound again for every case, so the time rule has to follow the latest
        // commodity and keep nothing from the previous one.
        ASSERT_TRUE(d.bBind(c.p));
        std::string s;
        int32_t f = -1, b = -1;
        d.vTimeCell(c.llTime, s, f, b);
        EXPECT_EQ(s, c.pszText);
        EXPECT_EQ(f, 15);
        EXPECT_EQ(b, 0);
    }
}

TEST_F(FS2CommodityDataTest, PriceCellsAgainstTheLimits) {
    const C_Commodity oStock(boardtest::tBoardKey(0, 2330)), oFutures(boardtest::tBoardKey(3, 1));
    C_FS2CommodityData d;
    struct T_Case {
        const C_Commodity* p;
        int32_t iPrice;
        std::string sText;
        int32_t iFore, iBack;
    };
    // At or beyond a limit the text is 14 on background 12 for limit-up and 9 for limit-down. In
    // between, the colour compares with the reference and the background is 0. A price of 0 leaves
    // the text as it was but sets both colours to 0.
    const T_Case kCases[] = {
        {&oStock, 55000, sCompact("550", {0, 0}), 14, 12},
        {&oStock, 56000, sCompact("560", {0, 0}), 14, 12},
        {&oStock, 45000, sCompact("450", {0, 0}), 14, 9},
        {&oStock, 50000, sCompact("500", {0, 0}), 15, 0},
        {&oStock, 50500, sCompact("505", {0, 0}), 12, 0},
        {&oStock, 49950, sCompact("499", {5, 0}), 11, 0},
        {&oStock, 0, "kept", 0, 0},
        {&oFutures, 99999999, "99999999", 12, 0},  // limit-up 0: never highlighted
        {&oFutures, 1, "1", 11, 0},                // limit-down 0: never highlighted
    };
    for (const T_Case& c : kCases) {
        ASSERT_TRUE(d.bBind(c.p));
        std::string s = "kept";
        int32_t f = -1, b = -1;
        d.vPriceCell(c.iPrice, s, f, b);
        EXPECT_EQ(s, c.sText) << c.iPrice;
        EXPECT_EQ(f, c.iFore) << c.iPrice;
        EXPECT_EQ(b, c.iBack) << c.iPrice;
    }
    // The reference and decimals are read at call time.
    ASSERT_TRUE(d.bBind(&oStock));
    // 50500 was above the old reference of 50000 and is below 51000, so the colour turns from 12
    // to 11 without another bind.
    rRec(0, 2330).m["參考價"] = 51000;
    int32_t iColor = -1;
    EXPECT_EQ(d.szPriceText(50500, iColor), sCompact("505", {0, 0}));
    EXPECT_EQ(iColor, 11);
}

TEST_F(FS2CommodityDataTest, StockBoundAfterFuturesKeepsTheFuturesTickHandle) {
    const C_Commodity oStock(boardtest::tBoardKey(0, 2330)), oFutures(boardtest::tBoardKey(3, 1));
    C_FS2CommodityData d;
    ASSERT_TRUE(d.bBind(&oStock));
    EXPECT_FALSE(d.m_bFutureA);
    EXPECT_FALSE(d.m_bFutureB);
    EXPECT_FALSE(d.m_oFuturesTick.bIsUsable());
    // The futures tick indices stay at -1 until a futures commodity has been bound for the first
    // time.
    for (int32_t i : d.m_aiFuturesTick) EXPECT_EQ(i, -1);
    EXPECT_EQ(d.m_aiStatus[C_FS2CommodityData::kReference], d.m_oCurStatus.iGetIndexByName("參考價"));
    EXPECT_EQ(d.m_aiStatus[C_FS2CommodityData::kBid3], -1);  // not in this layout
    EXPECT_GE(d.m_aiTick[C_FS2CommodityData::kTickVolume], 0);

    ASSERT_TRUE(d.bBind(&oFutures));
    EXPECT_TRUE(d.m_bFutureA);
    EXPECT_TRUE(d.m_bFutureB);
    ASSERT_TRUE(d.m_oFuturesTick.bIsUsable());
    // The last tick kind asked of the kernel shows that the futures bind opened the futures series
    // after any other one.
    EXPECT_EQ(m_kernel.m_vTickKinds.back(), C_FS2CommodityData::kFuturesTickKind);
    EXPECT_GE(d.m_aiFuturesTick[C_FS2CommodityData::kFutSellLots], 0);
    // Copied before the next bind, so the later comparison can show that the handle still points
    // to the futures commodity.
    const T_StockInfoKeys tFuturesKey = d.m_oFuturesTick.oGetKey();

    ASSERT_TRUE(d.bBind(&oStock));
    // After the stock is bound the futures handle is still usable, so that alone does not say what
    // is bound; bIsFuturesStyle does.
    EXPECT_FALSE(d.bIsFuturesStyle());
    EXPECT_TRUE(d.m_oFuturesTick.bIsUsable());
    EXPECT_TRUE(d.m_oFuturesTick.oGetKey() == tFuturesKey);
    EXPECT_GE(d.m_aiFuturesTick[C_FS2CommodityData::kFutSellLots], 0);
    // The binding keeps the caller's pointer, not a copy, so the commodity must live as long as
    // that pointer is used.
    EXPECT_EQ(d.m_pCommodity, &oStock);
}

TEST_F(FS2CommodityDataTest, TickReadsAreBracketedByTheLock) {
    rRec(0, 2330).vTicks = {{{"時間", 32400}, {"成交價", 50100}, {"成交量", 5}},
                            {{"時間", 32460}, {"成交價", 50200}, {"成交量", 7}}};
    const C_Commodity oStock(boardtest::tBoardKey(0, 2330));
    C_FS2CommodityData d;
    ASSERT_TRUE(d.bBind(&oStock));
    // The column index is found at bind time and holds with the series closed; only reading rows
    // needs the lock.
    const int iVolume = d.m_aiTick[C_FS2CommodityData::kTickVolume];
    // Outside the lock a read does not fail but looks empty: count 0 and value 0, although two
    // ticks are stored. A forgotten vLock therefore shows up as missing data, not as an error.
    EXPECT_EQ(d.m_oTick.iGetCount(), 0);  // not open
    EXPECT_EQ(d.m_oTick.oGetRow(1).iGetInt32ByIndex(iVolume), 0);
    d.m_oTick.vLock();
    EXPECT_TRUE(d.m_oTick.bIsOpen());
    EXPECT_EQ(d.m_oTick.iGetCount(), 2);
    // Row 1 is the second tick stored, whose volume is 7; the same call gave 0 before the lock.
    EXPECT_EQ(d.m_oTick.oGetRow(1).iGetInt32ByIndex(iVolume), 7);
    d.m_oTick.vUnlock();
    EXPECT_FALSE(d.m_oTick.bIsOpen());
}

}  // namespace
