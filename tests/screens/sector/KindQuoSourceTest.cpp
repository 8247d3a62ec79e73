// The stock grid source of the market's sectors: the members of the sector
// at a category position, the sort by a column title, and the everyday
// quote columns' cells.
#include "screens/sector/SystemKindQuoData.h"

#include "../../quotefields/FakeHub.h"
#include "quotefields/QuoteFieldSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace N_ClassQuo;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;
using R = T_KindQuoRow;

namespace {

class C_Sectors : public I_ClassMembers {
public:
    void vCollectSectors(std::vector<int32_t>& a) override { a = {4, 7}; }
    void vCollectMembers(int32_t c, std::vector<T_StockInfoKeys>& a) override {
        a.clear();
        if (c == 4)
            for (uint16_t w : {1101, 1102, 1103, 1104}) a.push_back(tStockKey(0, w));
        if (c == 7) a = {tStockKey(0, 1216)};
    }
    std::string sCategoryCode(int32_t c) override { return std::to_string(c); }
    std::string sCategoryName(int32_t) override { return "x"; }
};

class KindQuoSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint16_t w : {1101, 1102, 1103, 1104, 1216})
            m_hub.rAdd(0, tStockKey(0, w)).mText = {{1, std::to_string(w)}};
        m_class.vLoadClassRows();
    }
    // Last, reference, inner, outer volume of row i.
    void vValues(size_t i, int32_t P, int32_t Ref, int32_t In = 0, int32_t Out = 0) {
        R& r = m_kind.m_vRows[i];
        r.aiValues[R::vLast] = P;
        r.aiValues[R::vReference] = Ref;
        r.aiValues[R::vInner] = In;
        r.aiValues[R::vOuter] = Out;
        m_hub.rAdd(0, r.tKey).mInt = {{6, P}, {12, Ref}};
    }
    std::vector<uint16_t> vOrder() {
        std::vector<uint16_t> v;
        for (int32_t i = 0; i < m_kind.iGetRowCount(); ++i) v.push_back(static_cast<R*>(m_kind.pGetRow(i))->tKey.wCode());
        return v;
    }
    T_CellInfo tCell(const char* pszTitle, size_t iRow = 0) {
        T_CellInfo c;
        m_kind.pFindItem(pszTitle)->vGetCellInfo(&m_kind.m_vRows[iRow], &c, false);
        return c;
    }

    C_FakeHub m_hub;
    C_Sectors m_members;
    C_SystemClassQuoData m_class{0, T_ClassQuoSettings{}, ::testing::TempDir(), &m_members};
    C_SystemKindQuoData m_kind{&m_class, &m_members};
};

}  // namespace

TEST_F(KindQuoSourceTest, TheSectorAtACategoryPositionThroughItsSortIndex) {
    m_kind.vLoadKindRows(1);
    EXPECT_EQ(m_kind.m_iSectorId, 7);
    EXPECT_EQ(vOrder(), (std::vector<uint16_t>{1216}));
    m_class.m_aSortIndex = {1, 0};
    m_kind.vLoadKindRows(1);
    EXPECT_EQ(m_kind.m_iSectorId, 4);
    EXPECT_EQ(m_kind.iGetRowCount(), 4);
    EXPECT_TRUE(m_kind.bIsShownSector(4));
    EXPECT_TRUE(m_kind.bIsShownSector(-1));
    EXPECT_FALSE(m_kind.bIsShownSector(7));
    // -1 keeps the sector and finds where the category grid now shows it.
    m_class.m_aSortIndex.clear();
    m_kind.vLoadKindRows(-1);
    EXPECT_EQ(m_kind.m_iSectorId, 4);
    EXPECT_EQ(m_kind.m_iSectorPosition, 0);
    // Past the rows or below -1: no sector, no rows.
    m_kind.vLoadKindRows(5);
    EXPECT_EQ(m_kind.iGetRowCount(), 0);
    m_kind.vLoadKindRows(-2);
    EXPECT_EQ(m_kind.iGetRowCount(), 0);
    EXPECT_EQ(m_kind.pGetRow(0), nullptr);
}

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
    for (const T_Case& c : cases) {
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
    const std::vector<int32_t> vIndex = m_kind.m_vSortIndex;
    m_kind.vSortByTitle("名稱", byOn, byUp);
    EXPECT_EQ(m_kind.m_vSortIndex, vIndex);
}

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
    EXPECT_EQ(vOrder(), (std::vector<uint16_t>{1103, 1104, 1101, 1102}));
    m_kind.vSortByTitle("買賣氣", byOn, byUp);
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
    m_kind.m_vRows[0].mCells.clear();
    EXPECT_EQ(tCell("漲幅").iTextColor, 12);
    EXPECT_EQ(m_kind.pFindItem("漲幅")->iGetIntValue(&m_kind.m_vRows[0]), 100);
}
