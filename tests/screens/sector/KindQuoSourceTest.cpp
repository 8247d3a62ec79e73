// The stock grid source of the market's sectors: the members of the sector
// at a category position, the sort by a column title, and the everyday
// quote columns' cells.
#include "screens/sector/SystemKindQuoData.h"

#include "support/FakeHub.h"
#include "quotefields/QuoteFieldSettings.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace N_ClassQuo;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;
using R = T_KindQuoRow;

namespace {

// The sector ids 4 and 7 differ from their positions 0 and 1, so a test that mixes up an id and a
// position fails. Sector 4 has four stocks to sort and filter, sector 7 a single one for the cell
// tests.
class C_Sectors : public I_ClassMembers {
public:
    void vCollectSectors(std::vector<int32_t>& a) override { a = {4, 7}; }
    void vCollectMembers(int32_t c, std::vector<T_StockInfoKeys>& a) override {
        // The caller may pass a vector that still holds another sector's stocks. Without the
        // clear, the appends below would add to them, and an unknown sector would return them.
        a.clear();
        if (c == 4)
            for (uint16_t w : {1101, 1102, 1103, 1104}) a.push_back(tStockKey(0, w));
        if (c == 7) a = {tStockKey(0, 1216)};
    }
    std::string sCategoryCode(int32_t c) override { return std::to_string(c); }
    std::string sCategoryName(int32_t) override { return "x"; }
};

// A current-status handle with fixed values by field index.
class C_FixedRecord : public N_HNT_QUO::I_HNTRecord {
public:
    // Takes the whole field table at once. The record has no setter, so a test that needs other
    // values gives the row a new record.
    explicit C_FixedRecord(std::map<int, int32_t> m) : m_m(std::move(m)) {}
    // No field is found by name here. A row that uses this record needs its field indexes put into
    // it by the test.
    int iIndexOf(const std::string&) override { return -1; }
    // The count comes first because operator[] on the map would insert the missing index. An index
    // that was not given reads 0.
    int32_t iValue(int i) override { return m_m.count(i) ? m_m[i] : 0; }
    std::string sText(int) override { return std::string(); }
    bool bChanged(int) override { return false; }

private:
    std::map<int, int32_t> m_m;
};

// Joins a fake hub, the two sectors, the category source and the stock source under test. Each
// test picks a sector with vLoadKindRows and then reads the rows, their order or a single cell.
class KindQuoSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint16_t w : {1101, 1102, 1103, 1104, 1216})
            m_hub.rAdd(0, tStockKey(0, w)).mText = {{1, std::to_string(w)}};
        // The records are put into the hub first. The category rows have to be there before any
        // vLoadKindRows call, because a position is looked up among them.
        m_class.vLoadClassRows();
    }
    // Last, reference, inner, outer volume of row i.
    void vValues(size_t i, int32_t P, int32_t Ref, int32_t In = 0, int32_t Out = 0) {
        // The index is the place in m_vRows, the order in which the sector lists its stocks. It is
        // not the place shown after a sort.
        R& r = m_kind.m_vRows[i];
        r.aiValues[R::vLast] = P;
        r.aiValues[R::vReference] = Ref;
        r.aiValues[R::vInner] = In;
        r.aiValues[R::vOuter] = Out;
        // The same prices go to the row's values and to the hub's record, so code that reads
        // either one sees the same stock. Assigning mInt replaces the whole table: integer fields
        // set earlier for this stock are gone, and fields 6 and 12 remain.
        m_hub.rAdd(0, r.tKey).mInt = {{6, P}, {12, Ref}};
    }
    // Reads the codes through pGetRow, so the result is the order shown by the sort index. m_vRows
    // itself may be in another order.
    std::vector<uint16_t> vOrder() {
        std::vector<uint16_t> v;
        for (int32_t i = 0; i < m_kind.iGetRowCount(); ++i) v.push_back(static_cast<R*>(m_kind.pGetRow(i))->tKey.wCode());
        return v;
    }
    // Goes by the place in m_vRows, like vValues. The title must belong to a column of the grid,
    // since the found item is used without a check for null.
    T_CellInfo tCell(const char* pszTitle, size_t iRow = 0) {
        T_CellInfo c;
        m_kind.pFindItem(pszTitle)->vGetCellInfo(&m_kind.m_vRows[iRow], &c, false);
        return c;
    }

    // The declaration order matters: m_class is given the address of m_members, and m_kind the
    // addresses of both. Members are built from top to bottom and destroyed in reverse, so each
    // one outlives those that point to it.
    C_FakeHub m_hub;
    C_Sectors m_members;
    C_SystemClassQuoData m_class{0, T_ClassQuoSettings{}, ::testing::TempDir(), &m_members};
    C_SystemKindQuoData m_kind{&m_class, &m_members};
};

}  // namespace

TEST_F(KindQuoSourceTest, TheSectorAtACategoryPositionThroughItsSortIndex) {
    // With no sort index, position 1 is the second collected sector: {4, 7} gives 7.
    m_kind.vLoadKindRows(1);
    EXPECT_EQ(m_kind.m_iSectorId, 7);
    EXPECT_EQ(vOrder(), (std::vector<uint16_t>{1216}));
    // The category grid is now shown in reverse. Position 1 leads to row 0, which is sector 4.
    m_class.m_aSortIndex = {1, 0};
    m_kind.vLoadKindRows(1);
    EXPECT_EQ(m_kind.m_iSectorId, 4);
    EXPECT_EQ(m_kind.iGetRowCount(), 4);
    EXPECT_TRUE(m_kind.bIsShownSector(4));
    // -1 stands for whichever sector is shown, so it matches while 4 is loaded, just as 4 itself
    // does.
    EXPECT_TRUE(m_kind.bIsShownSector(-1));
    EXPECT_FALSE(m_kind.bIsShownSector(7));
    // -1 keeps the sector and finds where the category grid now shows it.
    m_class.m_aSortIndex.clear();
    m_kind.vLoadKindRows(-1);
    EXPECT_EQ(m_kind.m_iSectorId, 4);
    // Sector 4 was loaded from position 1. With the sort index gone it stands at row 0 again, and
    // the position follows the sector.
    EXPECT_EQ(m_kind.m_iSectorPosition, 0);
    // Past the rows or below -1: no sector, no rows.
    m_kind.vLoadKindRows(5);
    EXPECT_EQ(m_kind.iGetRowCount(), 0);
    m_kind.vLoadKindRows(-2);
    EXPECT_EQ(m_kind.iGetRowCount(), 0);
    EXPECT_EQ(m_kind.pGetRow(0), nullptr);
}

// Runs several titles over the same four rows without reloading them, so each sort must give the
// right order whatever the sort before it left.
TEST_F(KindQuoSourceTest, SortsByTitle) {
    m_kind.vLoadKindRows(0);
    // 1101 +2 %, 1102 -1 %, 1103 unchanged without outside volume, 1104 +1 % without inside volume.
    vValues(0, 5100, 5000, 100, 300);
    vValues(1, 4950, 5000, 200, 100);
    vValues(2, 3000, 3000, 50, 0);
    vValues(3, 2020, 2000, 0, 40);
    struct T_Case {
        const char* pszTitle;
        uint8_t byAscending;
        std::vector<uint16_t> vOrder;
        // vSortByTitle takes both switches by reference and may change them. 跌幅 is called with 0
        // for ascending and hands back 1.
        uint8_t byOnAfter, byAscendingAfter;
    } const cases[] = {
        {"成交", 1, {1104, 1103, 1102, 1101}, 1, 1},
        {"成交", 0, {1101, 1102, 1103, 1104}, 1, 0},
        {"漲幅", 0, {1101, 1104, 1103, 1102}, 1, 0},
        // 跌幅 is always ascending.
        {"跌幅", 0, {1102, 1103, 1104, 1101}, 1, 1},
        // No outside volume: after the others, by change rate.
        {"買賣氣", 1, {1102, 1101, 1104, 1103}, 1, 1},
        {"代碼", 0, {1104, 1103, 1102, 1101}, 1, 0},
    };
    // For 買賣氣 the key is outside over inside volume in percent: 1102 gives 100 / 200 = 50, 1101
    // gives 300 / 100 = 300, and 1104 without inside volume counts as 10000. 1103 has no outside
    // volume and comes last, although its ratio of 0 would put it first.
    for (const T_Case& c : cases) {
        // Set anew for every case, since the call before may have rewritten them.
        uint8_t byOn = 1, byUp = c.byAscending;
        m_kind.vSortByTitle(c.pszTitle, byOn, byUp);
        EXPECT_EQ(vOrder(), c.vOrder) << c.pszTitle << int(c.byAscending);
        EXPECT_EQ(byOn, c.byOnAfter) << c.pszTitle;
        EXPECT_EQ(byUp, c.byAscendingAfter) << c.pszTitle;
    }
    // A title without a sort key turns the sort off; 名稱 changes nothing.
    uint8_t byOn = 1, byUp = 1;
    m_kind.vSortByTitle("項次", byOn, byUp);
    EXPECT_EQ(byOn, 0);
    m_kind.vSortByTitle("成交", byOn, byUp);
    // A copy, not a reference: the comparison below needs the index as it was before the call.
    const std::vector<int32_t> vIndex = m_kind.m_vSortIndex;
    m_kind.vSortByTitle("名稱", byOn, byUp);
    EXPECT_EQ(m_kind.m_vSortIndex, vIndex);
}

// The stored trade states of the status sort, by code.
std::map<uint16_t, T_StoredTradeState> g_mStates;
// A plain function is installed as the source and carries no test data of its own, so the states
// sit in the global map. The market is ignored. For an unknown code it returns false and leaves
// rOut as it was.
bool bFakeStoredState(uint16_t, uint16_t wCode, T_StoredTradeState& rOut) {
    auto it = g_mStates.find(wCode);
    if (it == g_mStates.end()) return false;
    rOut = it->second;
    return true;
}

// The after-hours flag wins over the state and the trend. State 1 shows the first time and state 2
// the second. State 3 shows the second time only when it is later than the first, so 93000 then
// 101500 gives 10:15:00, but 101500 then 93000 gives nothing. State 0 shows the trend. A time is
// HHMMSS in one number, with a one-digit hour padded by a space.
TEST(KindQuoStatusText, TheStoredTradeStateGivesTheText) {
    struct T_Case {
        uint8_t byAfterHours, byState;
        int32_t lFirst, lSecond;
        int16_t nTrend;
        const char* pszText;
    } const kCases[] = {
        {1, 1, 93000, 0, 1, "盤後延續撮合"}, {0, 1, 93000, 101500, 0, " 9:30:00"}, {0, 2, 93000, 101500, 0, "10:15:00"},
        {0, 3, 93000, 101500, 0, "10:15:00"}, {0, 3, 101500, 93000, 0, ""},         {0, 3, 93000, 0, 0, ""},
        {0, 0, 0, 0, 1, "趨漲"},             {0, 0, 0, 0, 2, "趨跌"},               {0, 0, 0, 0, 3, ""},
        {0, 4, 93000, 101500, 1, ""},
    };
    for (const T_Case& c : kCases) {
        T_StoredTradeState t;
        t.byAfterHours = c.byAfterHours;
        t.byState = c.byState;
        t.lFirstTime = c.lFirst;
        t.lSecondTime = c.lSecond;
        t.nTrend = c.nTrend;
        EXPECT_EQ(sStoredStatusText(t), c.pszText) << int(c.byState) << " " << c.lFirst << " " << c.lSecond;
    }
}

TEST_F(KindQuoSourceTest, SortsByTheStoredStatusText) {
    // The shown status cells say otherwise: the sort reads the stored states.
    m_hub.rAdd(0, tStockKey(0, 1101)).mText[134] = "盤後延續撮合";
    m_hub.rAdd(0, tStockKey(0, 1103)).mText[133] = "暫停交易 9:30:00";
    // The map is global, so entries from an earlier test would still be in it.
    g_mStates.clear();
    g_mStates[1101].byState = 0;  // no status
    g_mStates[1102].byAfterHours = 1;
    g_mStates[1103].byState = 1, g_mStates[1103].lFirstTime = 100000;
    g_mStates[1104].byState = 2, g_mStates[1104].lSecondTime = 93000;
    // The source has to be in place before the sort, which asks it for each stock's state.
    vSetStoredTradeStateSource(&bFakeStoredState);
    m_kind.vLoadKindRows(0);
    // " 9:30:00" < "10:00:00" < the after-hours text, byte by byte.
    const std::vector<uint16_t> vUp = {1101, 1104, 1103, 1102};
    for (uint8_t byAscending : {1, 0}) {
        uint8_t byOn = 1, byUp = byAscending;
        m_kind.vSortByTitle("狀態", byOn, byUp);
        std::vector<uint16_t> vExpected = vUp;
        // Descending is the exact reverse: the stock without a status moves from first to last and
        // is not held in a group at the end.
        if (!byAscending) vExpected.assign(vUp.rbegin(), vUp.rend());
        EXPECT_EQ(vOrder(), vExpected) << int(byAscending);
        EXPECT_EQ(byOn, 1) << "狀態 has a sort key";
    }
    // The source is set outside the fixture and would stay for later tests, so it is taken out
    // again.
    vSetStoredTradeStateSource(nullptr);
}

TEST_F(KindQuoSourceTest, EveryFilterRunSortsByTheScreensSortTitleEvenWithTheSortOff) {
    m_kind.vLoadKindRows(0);
    vValues(0, 5100, 5000);
    vValues(1, 4950, 5000);
    vValues(2, 3000, 3000);
    vValues(3, 2020, 2000);
    // vValues changed m_vRows after the load, so m_vAllRows is copied again. Otherwise the filter
    // run would start from rows without these prices.
    m_kind.m_vAllRows = m_kind.m_vRows;  // the filters start from all rows
    std::string sTitle = "成交";
    uint8_t byOn = 0, byUp = 1;
    // The source keeps pointers to the screen's title and switches, not copies. The three locals
    // must be alive whenever vApplyFilters runs.
    m_kind.m_psSortTitle = &sTitle;
    m_kind.m_pbySortOn = &byOn;
    m_kind.m_pbyAscending = &byUp;
    m_kind.vApplyFilters();
    EXPECT_EQ(vOrder(), (std::vector<uint16_t>{1104, 1103, 1102, 1101}));
    // The rows rebuilt by a filter never keep an index past them.
    m_kind.m_vFilters = {T_KindFilter{"成交", "3000", "", 0}};
    m_kind.vApplyFilters();
    // The upper bound 3000 keeps 3000 itself and 2020. The sort index of the earlier run had four
    // entries, so one left in place would point past the two rows.
    ASSERT_EQ(m_kind.iGetRowCount(), 2);
    for (int32_t p = 0; p < m_kind.iGetRowCount(); ++p) EXPECT_NE(m_kind.pGetRow(p), nullptr);
    EXPECT_EQ(vOrder(), (std::vector<uint16_t>{1104, 1103}));
}

// 2000000000 times 100 does not fit in 32 bits, whose signed limit is 2147483647. A wrapped key
// could be small or negative and put the largest ratio in the wrong place.
TEST_F(KindQuoSourceTest, RatioKeysOfHugeVolumesStayInRangeAndSortFirst) {
    m_kind.vLoadKindRows(0);
    vValues(0, 5100, 5000, 100, 100);
    vValues(1, 5100, 5000, 1, 2000000000);
    vValues(2, 5100, 5000, 200, 100);
    vValues(3, 5100, 5000, 100, 300);
    m_kind.m_vRows[0].aiValues[R::vVolume] = 100;
    m_kind.m_vRows[0].aiValues[R::vYesterdayVolume] = 100;
    m_kind.m_vRows[1].aiValues[R::vVolume] = 50;
    m_kind.m_vRows[1].aiValues[R::vYesterdayVolume] = 100;
    m_kind.m_vRows[2].aiValues[R::vVolume] = 2000000000;
    m_kind.m_vRows[2].aiValues[R::vYesterdayVolume] = 1;
    m_kind.m_vRows[3].aiValues[R::vVolume] = 300;
    m_kind.m_vRows[3].aiValues[R::vYesterdayVolume] = 100;
    uint8_t byOn = 1, byUp = 0;
    m_kind.vSortByTitle("量增率", byOn, byUp);
    // The percentages are 1103 with 2000000000 / 1, 1104 with 300, 1101 with 100 and 1102 with 50.
    EXPECT_EQ(vOrder(), (std::vector<uint16_t>{1103, 1104, 1101, 1102}));
    m_kind.vSortByTitle("買賣氣", byOn, byUp);
    // Here 1102 has the huge ratio, 2000000000 outside against 1 inside. 1104 follows with 300,
    // 1101 with 100 and 1103 with 50.
    EXPECT_EQ(vOrder(), (std::vector<uint16_t>{1102, 1104, 1101, 1103}));
}

TEST_F(KindQuoSourceTest, BidAskAndPressureCells) {
    m_kind.vLoadKindRows(1);
    R& r = m_kind.m_vRows[0];
    struct T_Case {
        const char* pszTitle;
        int32_t iHalt, iTrend, iBid, iAsk, iIn, iOut;
        const char* pszText;
        int32_t iColour;
    } const cases[] = {
        {"買進", 1, 0, 5000, 0, 0, 0, " Ｘ ", 10},
        {"買進", 0, 0, 999999, 0, 0, 0, "市價", 12},
        {"賣出", 0, 0, 0, 999999, 0, 0, "市價", 11},
        {"賣出", 0, 2, 0, 5000, 0, 0, " ▼ ", 11},
    };
    // The halt and trend signs take the place of a price of 5000. The price 999999 is shown as the
    // word 市價, in 12 on the bid side and 11 on the ask side.
    for (const T_Case& c : cases) {
        r.aiValues[R::vHalt] = c.iHalt;
        r.aiValues[R::vTrend] = c.iTrend;
        r.aiValues[R::vBid] = c.iBid;
        r.aiValues[R::vAsk] = c.iAsk;
        const T_CellInfo cell = tCell(c.pszTitle);
        EXPECT_EQ(cell.strData, c.pszText) << c.pszTitle << c.iBid;
        EXPECT_EQ(cell.iTextColor, c.iColour) << c.pszTitle;
    }
    r.aiValues[R::vHalt] = r.aiValues[R::vTrend] = 0;
    // No inside volume: the ratio 10000, a rise.
    r.aiValues[R::vInner] = 0;
    r.aiValues[R::vOuter] = 30;
    EXPECT_EQ(tCell("買賣氣").iTextColor, 12);
    r.aiValues[R::vInner] = 30;
    r.aiValues[R::vOuter] = 0;
    EXPECT_EQ(tCell("買賣氣").iTextColor, 11);
}

// At the reference the cell has neither text nor colour, yet the column's value is still a plain
// 0, so such a row can be sorted with the others.
TEST_F(KindQuoSourceTest, ChangeCellsAreEmptyAtTheReference) {
    m_kind.vLoadKindRows(1);
    vValues(0, 3000, 3000);
    for (const char* p : {"漲跌", "漲幅"}) {
        const T_CellInfo c = tCell(p);
        EXPECT_TRUE(c.strData.empty()) << p;
        EXPECT_EQ(c.iTextColorKind, GRID_NO_COLOR) << p;
        EXPECT_EQ(m_kind.pFindItem(p)->iGetIntValue(&m_kind.m_vRows[0]), 0) << p;
    }
    vValues(0, 3030, 3000);
    // The row keeps the cells it has made. Without the clear, 漲幅 would still show the empty cell
    // made at 3000.
    m_kind.m_vRows[0].mCells.clear();
    EXPECT_EQ(tCell("漲幅").iTextColor, 12);
    // 3030 on 3000 is +1 %, and the integer value is in hundredths of a percent, hence 100.
    EXPECT_EQ(m_kind.pFindItem("漲幅")->iGetIntValue(&m_kind.m_vRows[0]), 100);
}

TEST_F(KindQuoSourceTest, FiltersKeepTheRowsWithinTheBoundsAndStartFromAllRowsEachTime) {
    // Total volumes 100, 250, 400, 0; 1101 and 1103 up, 1102 down, 1104 unchanged.
    const int32_t aiVolume[] = {100, 250, 400, 0};
    const int32_t aiLast[] = {5100, 4950, 3030, 2000};
    const uint16_t awCode[] = {1101, 1102, 1103, 1104};
    // Field 6 is the last price, 12 the reference and 22 the total volume. They are written before
    // the load below, so the rows start with them.
    for (size_t i = 0; i < 4; ++i)
        m_hub.rAdd(0, tStockKey(0, awCode[i])).mInt = {{6, aiLast[i]}, {12, i == 3 ? 2000 : i == 2 ? 3000 : 5000},
                                                       {22, aiVolume[i]}};
    struct T_Case {
        const char* pszUpper;
        const char* pszLower;
        const char* pszTitle;
        int32_t iColourMode;
        std::vector<uint16_t> vShown;
    } const cases[] = {
        {"250", "", "總量", 0, {1101, 1102, 1104}},
        {"", "250", "總量", 0, {1102, 1103}},
        {"400", "100", "總量", 0, {1101, 1102, 1103}},
        // Colour mode 2: drawn in 12 (a rise); 3: in 11 (a fall); the unchanged stock's cell is empty.
        {"", "", "漲跌", 2, {1101, 1103}},
        {"", "", "漲跌", 3, {1102}},
        // A column that does not exist tests nothing.
        {"5", "", "無此欄", 0, {1101, 1102, 1103, 1104}},
        // Each run starts again from all rows.
        {"", "", "總量", 0, {1101, 1102, 1103, 1104}},
    };
    m_kind.vLoadKindRows(0);
    for (const T_Case& c : cases) {
        // The bounds are inclusive: an upper bound of 250 keeps the stock at 250, and 400 with 100
        // keeps both end values.
        m_kind.m_vFilters = {T_KindFilter{c.pszTitle, c.pszUpper, c.pszLower, c.iColourMode}};
        m_kind.vApplyFilters();
        EXPECT_EQ(vOrder(), c.vShown) << c.pszTitle << " " << c.pszUpper << ".." << c.pszLower << " " << c.iColourMode;
        // The flag must be back at 0 when the run ends, also when the filter's column does not
        // exist.
        EXPECT_EQ(m_kind.m_byFiltering, 0);
    }
    // Two conditions together; the screen's sort follows the filters.
    std::string sTitle = "代碼";
    uint8_t byOn = 1, byUp = 0;
    m_kind.m_psSortTitle = &sTitle;
    m_kind.m_pbySortOn = &byOn;
    m_kind.m_pbyAscending = &byUp;
    // A row has to pass both. The volume of at least 100 leaves 1101, 1102 and 1103, the rise then
    // drops 1102, and the descending code order puts 1103 before 1101.
    m_kind.m_vFilters = {T_KindFilter{"總量", "", "100", 0}, T_KindFilter{"漲跌", "", "", 2}};
    m_kind.vApplyFilters();
    EXPECT_EQ(vOrder(), (std::vector<uint16_t>{1103, 1101}));
    // The rows that were filtered out hold 1 here too, so one run's verdict does not stay in the
    // full list from which the next run starts.
    for (const R& r : m_kind.m_vAllRows) EXPECT_EQ(r.byFilter, 1);
}

TEST_F(KindQuoSourceTest, ValuesByTitleComeFromTheRecordAndStayInRange) {
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt = {{22, 2000000000}, {24, 0}, {25, 30}, {26, 1}};
    m_hub.rAdd(0, tStockKey(0, 1102)).mInt = {{22, 300}, {24, 200}, {25, 100}, {26, 100}};
    m_kind.vLoadKindRows(0);
    // These references point into m_vRows and hold only while the rows are not loaded or filtered
    // again.
    R& a = m_kind.m_vRows[0];
    R& b = m_kind.m_vRows[1];
    // Field 24 is the inside volume and 25 the outside. With 0 inside, the fixed ratio 10000
    // replaces a division by zero. The second row gives 100 / 200 = 50.
    EXPECT_DOUBLE_EQ(m_kind.dGetValueByTitle(a, "買賣氣"), 10000);
    EXPECT_DOUBLE_EQ(m_kind.dGetValueByTitle(b, "買賣氣"), 50);
    // 總量 x 10000 overflows int32: computed in 64 bits.
    EXPECT_DOUBLE_EQ(m_kind.dGetValueByTitle(a, "量增率"), 200000000000.0);
    EXPECT_DOUBLE_EQ(m_kind.dGetValueByTitle(b, "量增率"), 300);
    EXPECT_DOUBLE_EQ(m_kind.dGetValueByTitle(b, "昨收量"), 100);
    // A row without a record reads 0.
    R empty;
    EXPECT_DOUBLE_EQ(m_kind.dGetValueByTitle(empty, "總量"), 0);
    // An unknown title gives 0, the same as a column whose value is 0.
    EXPECT_DOUBLE_EQ(m_kind.dGetValueByTitle(b, "無此欄"), 0);
}

TEST_F(KindQuoSourceTest, LimitVolumeAndBullIndexSortsAndTheirZeroGroups) {
    m_kind.vLoadKindRows(0);
    vValues(0, 5100, 5000);
    vValues(1, 4950, 5000);
    vValues(2, 3030, 3000);
    vValues(3, 2000, 2000);
    // Second limit volume first, else the first; none: after the others by change rate.
    auto vLimit = [this](size_t i, int32_t iUp, int32_t iDown) {
        R& r = m_kind.m_vRows[i];
        // aiSecond holds field indexes, not volumes: the volumes are read from the row's record at
        // 1 and 2, the two indexes filled in below.
        r.aiSecond[R::kLimitUpVolume] = 1;
        r.aiSecond[R::kLimitDownVolume] = 2;
        r.pRecord = std::make_shared<C_FixedRecord>(std::map<int, int32_t>{{1, iUp}, {2, iDown}});
    };
    vLimit(0, 0, 0);
    vLimit(1, 500, 0);
    vLimit(2, 0, 0);
    vLimit(3, 900, 300);
    uint8_t byOn = 1, byUp = 0;
    m_kind.vSortByTitle("停板量", byOn, byUp);
    EXPECT_EQ(byOn, 1);
    // 1102 has only the first volume, 500. 1104 has both and uses the second, 300; with its first,
    // 900, it would lead. The other two follow by change rate, +2 % before +1 %.
    EXPECT_EQ(vOrder(), (std::vector<uint16_t>{1102, 1104, 1101, 1103}));
    // A bull-index title whose column was not built turns the sort off.
    EXPECT_TRUE(C_KindQuoData::bIsBullIndexTitle("振今"));
    // 振幅 begins with the same character as 振今, so a test by the first character alone would be
    // wrong.
    EXPECT_FALSE(C_KindQuoData::bIsBullIndexTitle("振幅"));
    m_kind.vSortByTitle("收上", byOn, byUp);
    EXPECT_EQ(byOn, 0);
}

namespace {

// Sectors 4 and 7 share 1102; sector 9's stock has not traded.
class C_SharedLeader : public I_ClassMembers {
public:
    void vCollectSectors(std::vector<int32_t>& a) override { a = {4, 7, 9}; }
    void vCollectMembers(int32_t c, std::vector<T_StockInfoKeys>& a) override {
        a.clear();
        if (c == 4) a = {tStockKey(0, 1101), tStockKey(0, 1102)};
        if (c == 7) a = {tStockKey(0, 1102), tStockKey(0, 1216)};
        if (c == 9) a = {tStockKey(0, 1301)};
    }
    std::string sCategoryCode(int32_t c) override { return std::to_string(c); }
    std::string sCategoryName(int32_t) override { return "x"; }
};

}  // namespace

// In leader mode each row stands for a sector and holds its strongest stock. 1102 at +6 % beats
// 1101 at +2 % in one sector and 1216 at +1 % in the other, so it appears twice. Sector 9 gets no
// row.
TEST(KindQuoLeaders, OneLeaderPerTradedSectorAndAStockLeadingTwoShownOnceWhenAsked) {
    C_FakeHub hub;
    hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 5100}, {12, 5000}, {22, 10}};
    hub.rAdd(0, tStockKey(0, 1102)).mInt = {{6, 5300}, {12, 5000}, {22, 10}};
    hub.rAdd(0, tStockKey(0, 1216)).mInt = {{6, 3030}, {12, 3000}, {22, 10}};
    hub.rAdd(0, tStockKey(0, 1301)).mInt = {{6, 0}, {12, 3000}, {22, 0}};
    C_SharedLeader members;
    C_SystemClassQuoData cls{0, T_ClassQuoSettings{}, ::testing::TempDir(), &members};
    cls.vLoadClassRows();
    C_SystemKindQuoData kind{&cls, &members};
    // Set before the load, because the load decides whether the rows are one sector's members or
    // the leaders.
    kind.m_byLeaderMode = 1;
    kind.vLoadKindRows(0);
    ASSERT_EQ(kind.iGetRowCount(), 2);
    EXPECT_EQ(kind.m_vRows[0].tKey.wCode(), 1102);
    EXPECT_EQ(kind.m_vRows[1].tKey.wCode(), 1102);
    for (const bool bOnce : {false, true}) {
        // The setting is read at the sort, so the rows need no new load between the two rounds.
        g_tConfig.bInsStockFilter = bOnce;
        uint8_t byOn = 1, byUp = 0;
        kind.vSortByTitle("成交", byOn, byUp);
        int32_t n = 0;
        while (kind.pGetRow(n)) ++n;
        EXPECT_EQ(n, bOnce ? 1 : 2);
    }
    g_tConfig.bInsStockFilter = false;
    // A leader at rate 0 gives way to the next member that traded.
    hub.rAdd(0, tStockKey(0, 1101)).mInt = {{6, 4900}, {12, 5000}, {22, 10}};
    hub.rAdd(0, tStockKey(0, 1102)).mInt = {{6, 5000}, {12, 5000}, {22, 10}};
    T_StockInfoKeys k;
    ASSERT_TRUE(C_SystemKindQuoData::bFindSectorLeader({tStockKey(0, 1101), tStockKey(0, 1102)}, k));
    // 1102 now stands at 0 % and 1101 at -2 %. The falling stock is chosen because an unchanged
    // one does not lead while another has moved.
    EXPECT_EQ(k.wCode(), 1101);
    // The last price of 1301 is 0, so no member has traded and there is no leader.
    EXPECT_FALSE(C_SystemKindQuoData::bFindSectorLeader({tStockKey(0, 1301)}, k));
}

TEST_F(KindQuoSourceTest, ANewHighIsMarkedAtTheSecondCheckThatSeesIt) {
    g_tConfig.bHigherHint = true;
    m_hub.rAdd(0, tStockKey(0, 1216)).mInt = {{6, 3030}, {12, 3000}, {10, 1}};
    m_kind.vLoadKindRows(1);
    // Seen, seen again (marked), still there; gone, gone again (marked).
    const struct {
        int32_t iNewHigh;
        bool bMarked;
    } steps[] = {{1, false}, {1, true}, {1, false}, {0, false}, {0, true}, {0, false}};
    for (const auto& s : steps) {
        m_hub.rAdd(0, tStockKey(0, 1216)).mInt[10] = s.iNewHigh;
        // Asking is itself the check that moves the marks on. One more call in a step would shift
        // every later expectation.
        EXPECT_EQ(m_kind.bIsRowDirty(0), s.bMarked) << s.iNewHigh;
    }
    // A load starts the marks again; without hints nothing is marked.
    m_hub.rAdd(0, tStockKey(0, 1216)).mInt[10] = 1;
    m_kind.vLoadKindRows(1);
    EXPECT_FALSE(m_kind.bIsRowMarked(0));
    g_tConfig.bHigherHint = false;
    m_kind.vLoadKindRows(1);
    // Asked twice because a mark would come at the second check if the hints were on.
    EXPECT_FALSE(m_kind.bIsRowMarked(0));
    EXPECT_FALSE(m_kind.bIsRowMarked(0));
}

TEST_F(KindQuoSourceTest, TheDataDayIsTheFirstRowsTradingDay) {
    // The field counts seconds: 20000 whole days and one hour, which still gives day 20000 after
    // division by 86400. The sum, 1728003600, fits in int32.
    m_hub.rAdd(0, tStockKey(0, 1101)).mInt[62] = 20000 * 86400 + 3600;
    m_kind.vLoadKindRows(0);
    // The day is handed to the category source, not kept only by the stock source that read it.
    EXPECT_EQ(m_class.m_iDataDay, 20000);
}

namespace {

class C_Groups : public I_ClassMembers {
public:
    // The group numbers have a gap, so position 1 is group 3 and the two cannot be confused.
    void vCollectSectors(std::vector<int32_t>& a) override { a = {0, 3}; }
    void vCollectMembers(int32_t g, std::vector<T_StockInfoKeys>& a) override {
        a.clear();
        if (g == 0 && !bEmptied) a = {tStockKey(0, 1101), tStockKey(0, 1102)};
        if (g == 3) a = {tStockKey(0, 2330)};
    }
    std::string sCategoryCode(int32_t g) override { return std::to_string(301 + g); }
    std::string sCategoryName(int32_t) override { return "x"; }
    // Lets a test empty group 0 between two loads while the group itself stays in the list.
    bool bEmptied = false;
};

}  // namespace

TEST(UserKindQuoSource, AGroupThatBecameEmptyLeavesTheRowsShown) {
    C_FakeHub hub;
    C_Groups groups;
    C_UserClassQuoData cls{0, T_ClassQuoSettings{}, ::testing::TempDir(), &groups};
    C_UserKindQuoData kind{&cls, &groups};
    // No category rows yet: nothing happens.
    kind.vLoadKindRows(0);
    EXPECT_EQ(kind.m_iGroup, -1);
    cls.vLoadClassRows();
    kind.vLoadKindRows(1);
    EXPECT_EQ(kind.m_iGroup, 3);
    kind.vLoadKindRows(0);
    EXPECT_EQ(kind.m_iGroup, 0);
    ASSERT_EQ(kind.iGetRowCount(), 2);
    groups.bEmptied = true;
    kind.vLoadKindRows(-1);
    // The group has no members now, but the two rows loaded before stay.
    EXPECT_EQ(kind.iGetRowCount(), 2);
    // -1 finds where the category grid now shows the group.
    cls.m_aSortIndex = {1, 0};
    kind.vLoadKindRows(-1);
    EXPECT_EQ(kind.m_iSectorPosition, 1);
    kind.vLoadKindRows(-2);
    // A position below -1 changes nothing here, whereas the source of the market's sectors drops
    // its rows.
    EXPECT_EQ(kind.m_iGroup, 0);
}
