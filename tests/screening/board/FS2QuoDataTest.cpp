// The board's quote grid rows and columns over a kernel in memory: the
// cell text and colours of every column kind, futures against stock rows,
// the loads with a bad key and their trace lines, the sort index, and the
// change tests as the grid asks them, once per refresh in grid order.
#include "screening/board/FS2QuoData.h"

#include "support/FakeNameDirectory.h"
#include "support/TraceCapture.h"
#include "support/FakeBoardKernel.h"
#include "kernel/Commodity.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace N_FS2MixQuo;
using boardtest::sCompact;
using boardtest::tBoardKey;
using N_GUI::N_Controls::GRID_NO_COLOR;

// Each test gets five records, covering kinds 0 to 3, and may edit them through rRec after
// loading; the cells then show the new values without another load.
class FS2QuoDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager.vAdd(&m_kernel);
        // The lookup manager is global, so it has to be set before any grid data is loaded, and
        // TearDown must reset it because m_manager dies with the fixture.
        N_ApKernel::vSetLookupManager(&m_manager);
        m_dir.vAdd(0, 2330, "2330", "台積電", 2);
        m_dir.vAdd(0, 2317, "2317", "鴻海", 2);
        m_dir.vAdd(1, 6488, "6488", "環球晶", 2);
        m_dir.vAdd(2, 3001, "03001P", "權證甲", 2);
        m_dir.vAdd(3, 1, "TXF", "台指期", 0);
        rAdd(0, 2330, "2330", "台積電").m = {{"小數位數", 2}, {"參考價", 50000}, {"漲停價", 55000}, {"跌停價", 45000}};
        rAdd(0, 2317, "2317", "鴻海").m = {{"小數位數", 2}, {"參考價", 10000}};
        rAdd(1, 6488, "6488", "環球晶").m = {{"小數位數", 2}, {"參考價", 40000}};
        rAdd(2, 3001, "03001P", "權證甲").m = {{"小數位數", 2}, {"參考價", 150}};
        // With no decimals the futures prices read as they stand: 17050 is 17050, where a stock's
        // 50000 is 500.00.
        rAdd(3, 1, "TXF", "台指期").m = {{"小數位數", 0}, {"參考價", 17000}, {"成交價", 17050}, {"未平倉量", 812}};
    }
    void TearDown() override { N_ApKernel::vSetLookupManager(nullptr); }
    // Creates the record on first use and returns it, so the caller can fill its fields in the
    // same statement. The names given here repeat those in m_dir and should be kept equal.
    boardtest::T_BoardRec& rAdd(uint16_t wKind, uint16_t wCode, const char* pszCode, const char* pszName) {
        boardtest::T_BoardRec& r = m_kernel.m_mRecs[tBoardKey(wKind, wCode)];
        r.sCode = pszCode;
        r.sName = pszName;
        return r;
    }
    // An unknown key would silently create an empty record here, so pass only keys that SetUp
    // added.
    boardtest::T_BoardRec& rRec(uint16_t wKind, uint16_t wCode) { return m_kernel.m_mRecs[tBoardKey(wKind, wCode)]; }
    static T_CellInfo tCell(C_FS2QuoData& d, const char* pszItem, int iRow) {
        T_CellInfo t;
        // The kind starts at -1, so a kind of 0 seen by a test must have been written by the
        // column itself.
        t.iBackColorKind = -1;
        // The item is used without a null check, so pszItem must be the exact name of an existing
        // column.
        d.pFindItem(pszItem)->vGetCellInfo(d.pGetRow(iRow), &t, false);
        return t;
    }
    // One refresh as the grid runs it: every column asked once, in grid order.
    static std::map<std::string, int> mRefresh(C_FS2QuoData& d, int iRow) {
        std::map<std::string, int> m;
        // Asking is not free of effects: bIsChanged uses up the change it reports, and some
        // columns depend on what an earlier column found. Asking twice or in another order would
        // give different answers.
        for (auto* p : d.m_vItems)
            if (p->bIsChanged(d.pGetRow(iRow), iRow)) ++m[p->m_sName];
        return m;
    }

    C_FakeNameDirectory m_dir;
    boardtest::C_BoardKernel m_kernel;
    boardtest::C_BoardManager m_manager;
};

TEST_F(FS2QuoDataTest, ColumnsInGridOrderWithTheirWidths) {
    C_FS2QuoData d;
    const std::pair<const char*, int32_t> kColumns[] = {
        {"名稱", 6}, {"買進", 5}, {"賣出", 5}, {"成交", 5}, {"漲跌", 5},   {"漲幅", 5},   {"總量", 6},
        {"代碼", 7}, {"現量", 6}, {"內盤", 6}, {"外盤", 6}, {"最高", 5},   {"最低", 5},   {"昨收", 5},
        {"未平倉", 6}, {"價差", 5}, {"昨收量", 6}, {"量增率", 6}, {"買賣氣", 7}};
    // The size is asserted first because the loop indexes both lists. The order itself matters
    // beyond the display: 成交 has to come before 漲跌 and 漲幅, which read the flag it leaves.
    ASSERT_EQ(d.m_vItems.size(), std::size(kColumns));
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        EXPECT_EQ(d.m_vItems[i]->m_sName, kColumns[i].first);
        EXPECT_EQ(d.m_vItems[i]->m_iData, kColumns[i].second) << kColumns[i].first;
    }
}

TEST_F(FS2QuoDataTest, CellTextsAndColours) {
    // One column checked against one record state. mFields is laid over the base fields, so a case
    // names only what it changes, and mMarks lists the fields that carry a mark, shown as a
    // leading #.
    struct T_Case {
        const char* pszWhat;
        const char* pszItem;
        std::map<std::string, int32_t> mFields;
        std::string sText;
        int32_t iColor;
        int32_t iBack = -2;  // -2: no cell background; else a palette colour
        std::map<std::string, int32_t> mMarks = {};
    };
    // Text is 12 above the reference, 11 below and 15 at it; a price at or beyond a limit turns 14
    // on a back of 12 or 9, as the low of 44000 under the 45000 limit shows. Percent: (56170 -
    // 50000) / 50000 gives +12.34%. Volume ratio: 150 / 100 gives 150%. Buy-sell ratio: outer 100
    // over inner 400 gives 25%. A zero or absent divisor gives an empty cell, as does a ratio of
    // exactly 100%.
    const T_Case kCases[] = {
        {"bid at market", "買進", {{"委買價一", 999999}}, "市價", 12},
        {"ask at market", "賣出", {{"委賣價一", 999999}}, "市價", 11},
        {"bid", "買進", {{"委買價一", 50500}}, sCompact("505", {0, 0}), 12, 0},
        {"no bid", "買進", {{"委買價一", 0}}, "", 0, 0},
        {"trade at limit up", "成交", {{"成交價", 55000}}, sCompact("550", {0, 0}), 14, 12},
        {"trade at limit down", "成交", {{"成交價", 45000}}, sCompact("450", {0, 0}), 14, 9},
        {"trade at reference", "成交", {{"成交價", 50000}}, sCompact("500", {0, 0}), 15, 0},
        {"marked trade", "成交", {{"成交價", 49900}}, "#" + sCompact("499", {0, 0}), 11, 0, {{"成交價", 1}}},
        {"marked without trade", "成交", {{"成交價", 0}}, "#", 0, 0, {{"成交價", 1}}},
        {"change up", "漲跌", {{"成交價", 50500}}, "+" + sCompact("5", {0, 0}), 12},
        {"change down", "漲跌", {{"成交價", 49950}}, "-" + sCompact("0", {5, 0}), 11},
        {"change at reference", "漲跌", {{"成交價", 50000}}, "", 15},
        {"change without trade", "漲跌", {{"成交價", 0}}, "", 15},
        {"change without reference", "漲跌", {{"成交價", 50500}, {"參考價", 0}}, "", 15},
        {"percent up", "漲幅", {{"成交價", 56170}}, "+" + sCompact("12", {3, 4}, "%"), 12},
        {"percent down", "漲幅", {{"成交價", 47500}}, sCompact("-5", {0, 0}, "%"), 11},
        {"percent at reference", "漲幅", {{"成交價", 50000}}, "", 15},
        {"percent without trade", "漲幅", {{"成交價", 0}}, "", 15},
        {"total volume", "總量", {{"總成交量", 12345}}, "12345", 15},
        {"no total volume", "總量", {}, "0", 15},
        {"code", "代碼", {}, "2330", 7},
        {"volume, inner side", "現量", {{"現成交量", 12}, {"內外盤狀態", 0}}, "12", 11},
        {"volume, outer side", "現量", {{"現成交量", 12}, {"內外盤狀態", 2}}, "12", 12},
        {"volume, no side", "現量", {{"現成交量", 12}, {"內外盤狀態", 1}}, "12", 15},
        {"marked volume", "現量", {{"現成交量", 3}, {"內外盤狀態", 5}}, "#3", 15, -2, {{"現成交量", 1}}},
        {"no volume", "現量", {{"現成交量", 0}}, "", 11},
        {"high", "最高", {{"最高價", 51000}}, sCompact("510", {0, 0}), 12, 0},
        {"low at limit down", "最低", {{"最低價", 44000}}, sCompact("440", {0, 0}), 14, 9},
        {"reference always white", "昨收", {{"參考價", 55000}}, sCompact("550", {0, 0}), 15, 0},
        {"stock open interest", "未平倉", {{"未平倉量", 77}}, "0", 15},
        {"stock spread", "價差", {{"成交價", 50500}}, "", 15},
        {"volume ratio", "量增率", {{"總成交量", 150}, {"昨收量", 100}}, sCompact("150", {0, 0}, "%"), 15},
        {"volume ratio at yesterday's", "量增率", {{"總成交量", 100}, {"昨收量", 100}}, "", 15},
        {"volume ratio without yesterday", "量增率", {{"總成交量", 100}}, "", 15},
        {"buy-sell ratio above", "買賣氣", {{"內盤量", 200}, {"外盤量", 300}}, sCompact("150", {0, 0}, "%"), 12},
        {"buy-sell ratio below", "買賣氣", {{"內盤量", 400}, {"外盤量", 100}}, sCompact("25", {0, 0}, "%"), 11},
        {"buy-sell ratio equal", "買賣氣", {{"內盤量", 300}, {"外盤量", 300}}, "", 15},
        {"buy-sell ratio without inner", "買賣氣", {{"外盤量", 300}}, "", 15},
    };
    for (const T_Case& c : kCases) {
        boardtest::T_BoardRec& r = rRec(0, 2330);
        // The whole field map is replaced, so nothing set by one case reaches the next.
        r.m = {{"小數位數", 2}, {"參考價", 50000}, {"漲停價", 55000}, {"跌停價", 45000}};
        // Applied after the base fields so that a case can override them, as the one that sets 參考價
        // to 0 does.
        for (const auto& [k, v] : c.mFields) r.m[k] = v;
        r.mMark = c.mMarks;
        C_FS2QuoData d;
        d.vLoadKeys({tBoardKey(0, 2330)});
        ASSERT_EQ(d.iGetRowCount(), 1);
        const T_CellInfo t = tCell(d, c.pszItem, 0);
        EXPECT_EQ(t.strData, c.sText) << c.pszWhat;
        EXPECT_EQ(t.iTextColor, c.iColor) << c.pszWhat;
        if (c.iBack == -2) {
            // A column without its own background must report GRID_NO_COLOR; otherwise kind 0 says
            // that iBackColor holds the palette colour.
            EXPECT_EQ(t.iBackColorKind, GRID_NO_COLOR) << c.pszWhat;
        } else {
            EXPECT_EQ(t.iBackColorKind, 0) << c.pszWhat;
            EXPECT_EQ(t.iBackColor, c.iBack) << c.pszWhat;
        }
    }
}

TEST_F(FS2QuoDataTest, NameColoursByKind) {
    C_FS2QuoData d;
    d.vLoadKeys({tBoardKey(0, 2330), tBoardKey(1, 6488), tBoardKey(2, 3001), tBoardKey(3, 1)});
    ASSERT_EQ(d.iGetRowCount(), 4);
    // Kind 0 gives 14 and kind 1 gives 10, while kinds 2 and 3 share 15.
    const std::pair<const char*, int32_t> kNames[] = {{"台積電", 14}, {"環球晶", 10}, {"權證甲", 15}, {"台指期", 15}};
    for (int i = 0; i < 4; ++i) {
        const T_CellInfo t = tCell(d, "名稱", i);
        EXPECT_EQ(t.strData, kNames[i].first);
        EXPECT_EQ(t.iTextColor, kNames[i].second) << kNames[i].first;
    }
}

TEST_F(FS2QuoDataTest, FuturesRowsShowOpenInterestAndTheSpreadToTheSpot) {
    // The spot of kind-3 code 1: bytes 1-3 of the key kept, byte 0 cleared.
    T_StockInfoKeys tSpot;
    tSpot.abyKey[2] = 3;
    boardtest::T_BoardRec& rSpot = m_kernel.m_mRecs[tSpot];
    rSpot.sCode = "TWI";
    rSpot.sName = "現貨";
    rSpot.m = {{"成交價", 17010}};
    C_FS2QuoData d;
    d.vLoadKeys({tBoardKey(3, 1)});
    ASSERT_EQ(d.iGetRowCount(), 1);
    EXPECT_EQ(tCell(d, "未平倉", 0).strData, "812");
    // The spread is the futures trade less the spot trade: 17050 - 17010 = +40, and below, with
    // the spot at 17090, -40.
    EXPECT_EQ(tCell(d, "價差", 0).strData, "+40");
    EXPECT_EQ(tCell(d, "價差", 0).iTextColor, 12);
    rSpot.m["成交價"] = 17090;
    EXPECT_EQ(tCell(d, "價差", 0).strData, "-40");
    // The spot's move alone flashes the spread once.
    mRefresh(d, 0);
    // The refresh just before this one is unchecked: it takes in the values already present, so
    // that only later edits can show up.
    EXPECT_TRUE(mRefresh(d, 0).empty());
    rSpot.m["成交價"] = 17100;
    auto m = mRefresh(d, 0);
    // The size check proves that no other column reacts, since the futures' own trade stayed at
    // 17050.
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m["價差"], 1);
    rRec(3, 1).m["未平倉量"] = 813;
    m = mRefresh(d, 0);
    EXPECT_EQ(m["未平倉"], 1);
}

// The loaders' lines among the trace (a first commodity lookup traces its own).
std::vector<std::string> vLoadLines(C_TraceCapture& trace) {
    std::vector<std::string> v;
    // The prefix leaves out the closing bracket on purpose: it has to match both [商品Initial] and
    // [商品Initial有誤], the two forms the loaders write.
    for (const std::string& s : trace.vLines())
        if (s.rfind("[商品Initial", 0) == 0) v.push_back(s);
    return v;
}

TEST_F(FS2QuoDataTest, LoadsSkipBadKeysAndTraceTheCountGiven) {
    struct T_Case {
        bool bTexts;
        const char* pszOpening;
        std::string sFailure;
    };
    const T_StockInfoKeys tBad = tBoardKey(0, 9999);  // no name
    // The two loaders word a failure differently, with 有誤 outside the first bracket for keys and
    // inside it for key texts, so each case carries its own line.
    const T_Case kCases[] = {
        {false, "[商品Initial]T_StockInfoKeys", "[商品Initial]有誤[" + T_StockInfoKeys::sKeyText(tBad) + "]"},
        {true, "[商品Initial]cpKeys", "[商品Initial有誤][" + T_StockInfoKeys::sKeyText(tBad) + "]"}};
    for (const T_Case& c : kCases) {
        C_TraceCapture trace;
        C_FS2QuoData d;
        // A leftover order that would swap the two rows; the load has to drop it, or the name
        // checks below would find them reversed.
        d.m_vSortIndex = {1, 0};
        // The bad key sits in the middle to show that its row is skipped without a gap: the third
        // key becomes row 1.
        const std::vector<T_StockInfoKeys> vKeys = {tBoardKey(0, 2330), tBad, tBoardKey(0, 2317)};
        if (c.bTexts) {
            std::vector<std::string> v;
            for (const T_StockInfoKeys& k : vKeys) v.push_back(T_StockInfoKeys::sKeyText(k));
            d.vLoadKeyTexts(v);
        } else {
            d.vLoadKeys(vKeys);
        }
        ASSERT_EQ(d.iGetRowCount(), 2) << c.pszOpening;
        EXPECT_TRUE(d.m_vSortIndex.empty());
        EXPECT_EQ(tCell(d, "名稱", 0).strData, "台積電");
        EXPECT_EQ(tCell(d, "名稱", 1).strData, "鴻海");
        // Comparing whole lists also fixes the order of the lines. The count is of the keys given,
        // 3, not of the 2 rows loaded.
        EXPECT_EQ(vLoadLines(trace), (std::vector<std::string>{c.pszOpening, c.sFailure, "[商品Initial]共[3]筆"}));
    }
    C_TraceCapture trace;
    C_FS2QuoData d;
    // An empty list writes neither an opening line nor a count.
    d.vLoadKeys({});
    d.vLoadKeyTexts({});
    EXPECT_TRUE(vLoadLines(trace).empty());
}

TEST_F(FS2QuoDataTest, RowsThroughTheSortIndex) {
    C_FS2QuoData d;
    d.vLoadKeys({tBoardKey(0, 2330), tBoardKey(0, 2317), tBoardKey(1, 6488)});
    ASSERT_EQ(d.iGetRowCount(), 3);
    // Row addresses serve as identities here; they hold only while m_vRows is not reloaded or
    // resized.
    void* const p0 = &d.m_vRows[0];
    void* const p1 = &d.m_vRows[1];
    void* const p2 = &d.m_vRows[2];
    // With an empty sort index a position is the row number itself.
    EXPECT_EQ(d.pGetRow(1), p1);
    EXPECT_EQ(d.pGetRow(3), nullptr);
    EXPECT_EQ(d.pGetRow(-1), nullptr);
    d.m_vSortIndex = {2, 0, 7};  // shorter than the rows, one number no row
    EXPECT_EQ(d.pGetRow(0), p2);
    EXPECT_EQ(d.pGetRow(1), p0);
    EXPECT_EQ(d.pGetRow(2), nullptr);
    // Once the index holds anything, a position past its end gives null and does not fall back to
    // the unsorted row.
    d.m_vSortIndex = {2};
    EXPECT_EQ(d.pGetRow(1), nullptr);
    // Position 1 holds -1, which is no row. Position 3 holds the valid row 0 but still gives null,
    // because positions are limited to the three rows however long the index is.
    d.m_vSortIndex = {1, -1, 2, 0};
    EXPECT_EQ(d.pGetRow(1), nullptr);
    EXPECT_EQ(d.pGetRow(3), nullptr);  // not below the row count
}

TEST_F(FS2QuoDataTest, ATradeFlashesTradeChangeAndPercentOnceEach) {
    C_FS2QuoData d;
    d.vLoadKeys({tBoardKey(0, 2330), tBoardKey(0, 2317)});
    // A new row's trade flag is replaced by 成交's answer before 漲跌 and 漲幅
    // read it: nothing flashes before a change.
    auto m = mRefresh(d, 0);
    EXPECT_EQ(m, (std::map<std::string, int>{}));
    // Row 1 is settled as well, so the later check on it proves that a trade in row 0 leaves its
    // neighbour alone.
    mRefresh(d, 1);
    // One changed field must reach three columns: 成交 notices the new price, and 漲跌 and 漲幅 follow
    // its flag in the same pass.
    rRec(0, 2330).m["成交價"] = 50500;
    m = mRefresh(d, 0);
    EXPECT_EQ(m, (std::map<std::string, int>{{"成交", 1}, {"漲跌", 1}, {"漲幅", 1}}));
    EXPECT_TRUE(mRefresh(d, 0).empty());
    EXPECT_TRUE(mRefresh(d, 1).empty());

    // Volumes: 總量 and 量增率, 內盤 and 買賣氣, each once; 現量 by its side too.
    boardtest::T_BoardRec& r = rRec(0, 2330);
    r.m["總成交量"] = 10;
    // 外盤量 is left alone, so 買賣氣 flashes here on the inner volume only and 外盤 stays quiet.
    r.m["內盤量"] = 4;
    m = mRefresh(d, 0);
    EXPECT_EQ(m, (std::map<std::string, int>{{"總量", 1}, {"量增率", 1}, {"內盤", 1}, {"買賣氣", 1}}));
    EXPECT_TRUE(mRefresh(d, 0).empty());
    r.m["總成交量"] = 11;
    // 量增率 has two sources, the total and yesterday's volume, and this changes both before a single
    // refresh.
    r.m["昨收量"] = 5;
    m = mRefresh(d, 0);
    // Only this column is checked, since the changed volumes may flash their own columns in the
    // same refresh.
    EXPECT_EQ(m["量增率"], 1);
    // Both flags were set; one is taken per refresh.
    m = mRefresh(d, 0);
    EXPECT_EQ(m, (std::map<std::string, int>{{"量增率", 1}}));
    EXPECT_TRUE(mRefresh(d, 0).empty());
    // The side alone is enough to flash 現量, though its volume did not change.
    r.m["內外盤狀態"] = 2;
    EXPECT_EQ(mRefresh(d, 0), (std::map<std::string, int>{{"現量", 1}}));
    // 漲跌 and 漲幅 are computed from the reference too, yet they follow the trade's flag only, so
    // they do not flash even though the change goes from 5.00 to 4.00.
    r.m["參考價"] = 50100;
    EXPECT_EQ(mRefresh(d, 0), (std::map<std::string, int>{{"昨收", 1}}));
}

}  // namespace
