// The depository holdings table's rows: the two half views over one sorted
// table, the four columns' texts and colours, the sort by a column and the
// item subtotal with its foot line.
#include "support/GuiTestScreen.h"
#include "support/StatTableFixture.h"

#include "display/MessageBoxes.h"
#include "screens/statistics/TableGHR.h"

using namespace stattest;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_CellInfo;
using N_TableGHR::C_DataGHR;
using N_TableGHR::C_DataGHROne;
using N_TableGHR::C_DataGHRTwo;
using N_TableGHR::T_GhrSubtotal;

namespace {

class TableGHRTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        std::vector<T_Stock> v;
        static const char* const kNames[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬"};
        static const char* const kCodes[] = {"1101", "1102", "1103", "1104", "1105", "1106", "1107", "1108", "1109"};
        for (int i = 0; i < 9; ++i) v.push_back({0, static_cast<uint16_t>(i + 1), kCodes[i], kNames[i]});
        vInstallNames(v);
    }
    void TearDown() override {
        vDropNames();
        C_GuiScreenTest::TearDown();
    }
    // Rows with code words 1.. and the given changes.
    void vSetChanges(const std::vector<int32_t>& vChange) {
        m_v.clear();
        for (size_t i = 0; i < vChange.size(); ++i)
            m_v.push_back({static_cast<uint16_t>(i + 1), 1000 * int32_t(i + 1), 100 * int32_t(i + 1), vChange[i]});
        m_data.vSetData(static_cast<int16_t>(m_v.size()), m_v.data(), 0);
    }
    // The view's cells of a column, row by row.
    static std::vector<std::string> vColumn(C_GridView::I_Data& view, int iColumn) {
        std::vector<std::string> v;
        for (int32_t i = 0; i < view.iGetRowCount(); ++i) {
            T_CellInfo c;
            void* p = view.pGetRow(i);
            view.m_vItems[static_cast<size_t>(iColumn)]->vGetCellInfo(p, &c, false);
            v.push_back(c.strData);
        }
        return v;
    }

    std::vector<T_GhrTableRecord> m_v;
    C_DataGHR m_data;
};

TEST_F(TableGHRTest, TheHalfViewsShowTheSortedTableFromItsTopAndFromItsEnd) {
    vSetChanges({30, -10, 0, 20, -40});
    m_data.vSortByColumn("增減");
    EXPECT_EQ(m_data.m_sSortColumn, "增減");
    C_DataGHROne one(&m_data);
    C_DataGHRTwo two(&m_data);
    N_TableGHR::vBuildGhrColumns(one, m_data);
    N_TableGHR::vBuildGhrColumns(two, m_data);
    ASSERT_EQ(one.iGetRowCount(), 3);
    ASSERT_EQ(two.iGetRowCount(), 3);
    EXPECT_EQ(vColumn(one, 3), std::vector<std::string>({"      30", "      20", "       0"}));
    EXPECT_EQ(vColumn(two, 3), std::vector<std::string>({"     -40", "     -10", "       0"}));
    // The name column counts ranks of the whole table: the second view from 5 down.
    EXPECT_EQ(vColumn(one, 0), std::vector<std::string>({"  1 甲", "  2 丁", "  3 丙"}));
    EXPECT_EQ(vColumn(two, 0), std::vector<std::string>({"  5 戊", "  4 乙", "  3 丙"}));
    EXPECT_EQ(one.pGetRow(3), nullptr);
    EXPECT_EQ(two.pGetRow(3), nullptr);
    EXPECT_EQ(two.pGetRow(-1), nullptr);
}

TEST_F(TableGHRTest, FourRowsGiveTwoPerView) {
    vSetChanges({4, 3, 2, 1});
    C_DataGHROne one(&m_data);
    C_DataGHRTwo two(&m_data);
    N_TableGHR::vBuildGhrColumns(one, m_data);
    N_TableGHR::vBuildGhrColumns(two, m_data);
    EXPECT_EQ(vColumn(one, 0), std::vector<std::string>({"  1 甲", "  2 乙"}));
    EXPECT_EQ(vColumn(two, 0), std::vector<std::string>({"  4 丁", "  3 丙"}));
    // New data bind the columns again without adding more.
    N_TableGHR::vBuildGhrColumns(one, m_data);
    EXPECT_EQ(one.m_vItems.size(), 4u);
}

TEST_F(TableGHRTest, HoldingsSortAsUnsignedCountsAndPrintSo) {
    m_v = {{1, 2000000000, 10, 0}, {2, int32_t(3000000000u), 20, 0}, {3, 5, 4567, 0}};
    m_data.vSetData(3, m_v.data(), 0);
    m_data.vSortByColumn("庫存");
    EXPECT_EQ(m_data.m_vSortIndex, std::vector<int32_t>({1, 0, 2}));
    EXPECT_EQ(vColumn(m_data, 1), std::vector<std::string>({"3000000000", "2000000000", "       5"}));
    m_data.vSortByColumn("比率");
    EXPECT_EQ(m_data.m_vSortIndex, std::vector<int32_t>({2, 1, 0}));
    // Any other column gives every row the same value: the natural order.
    m_data.vSortByColumn("名稱");
    EXPECT_EQ(m_data.m_vSortIndex, std::vector<int32_t>({0, 1, 2}));
    // New data forget the sort.
    m_data.vSetData(3, m_v.data(), 0);
    EXPECT_TRUE(m_data.m_vSortIndex.empty());
    EXPECT_TRUE(m_data.m_sSortColumn.empty());
}

TEST_F(TableGHRTest, CellsTextsAndColours) {
    m_v = {{1, 1234, 4567, 0}, {2, 0, 0, 12}, {3, 0, 0, -7}, {99, 1, 1, 1}};
    m_data.vSetData(4, m_v.data(), 0);
    struct T_Case {
        int iRow, iColumn;
        const char* pszText;
        int iColor;
    } const kCases[] = {
        {0, 0, "  1 甲", 14}, {0, 1, "    1234", 15}, {0, 2, "  45.67%", 7}, {0, 3, "       0", 15},
        {1, 3, "      12", 12}, {2, 3, "      -7", 11}, {1, 2, "   0.00%", 7},
        {3, 0, "", 14},  // a code word the name table does not hold: no name
    };
    for (const T_Case& c : kCases) {
        T_CellInfo cell;
        m_data.m_vItems[static_cast<size_t>(c.iColumn)]->vGetCellInfo(m_data.pGetRow(c.iRow), &cell, false);
        EXPECT_EQ(cell.strData, c.pszText) << c.iRow << "," << c.iColumn;
        EXPECT_EQ(cell.iTextColor, c.iColor) << c.iRow << "," << c.iColumn;
        EXPECT_EQ(cell.iBackColor, 0);
        EXPECT_EQ(cell.iBackColorKind, 0);
    }
    EXPECT_EQ(m_data.m_vItems[0]->m_sName, "名稱");
    EXPECT_EQ(m_data.m_vItems[1]->m_sName, "庫存");
    EXPECT_EQ(m_data.m_vItems[2]->m_sName, "比率");
    EXPECT_EQ(m_data.m_vItems[3]->m_sName, "增減");
    EXPECT_EQ(m_data.pGetRow(4), nullptr);
}

TEST_F(TableGHRTest, TheSubtotalCoversTheRowsBetweenTwoMarksInEitherOrder) {
    vSetChanges({1, 2, 3, 4, 5, 6, 7, 8, 9});
    T_GhrSubtotal s;
    EXPECT_EQ(s.sCaption(), "自   至   號股票庫存小計為:             增減小計為:");
    s.vInsert(6, m_data);  // rank 7
    EXPECT_EQ(s.iFromMark, 6);
    EXPECT_EQ(s.iToMark, -1);
    EXPECT_EQ(s.sCaption(), "自  7至   號股票庫存小計為:             增減小計為:");
    // A move keeps a first mark alone.
    EXPECT_FALSE(s.bClearOnMove());
    s.vInsert(2, m_data);  // rank 3
    EXPECT_EQ(s.iFromMark, 2);
    EXPECT_EQ(s.iToMark, 6);
    EXPECT_EQ(s.sCaption(), "自  3至  7號股票庫存小計為:             增減小計為:");
    EXPECT_EQ(s.llSumHoldings, 3000 + 4000 + 5000 + 6000 + 7000);
    EXPECT_EQ(s.llSumChange, 3 + 4 + 5 + 6 + 7);
    // INS on a completed subtotal starts again.
    s.vInsert(4, m_data);
    EXPECT_EQ(s.iFromMark, 4);
    EXPECT_EQ(s.iToMark, -1);
    EXPECT_EQ(s.llSumHoldings, 0);
    s.vInsert(8, m_data);
    EXPECT_TRUE(s.bClearOnMove());
    EXPECT_EQ(s.iFromMark, -1);
    EXPECT_EQ(s.iToMark, -1);
    EXPECT_EQ(s.llSumHoldings, 0);
    // Through the sort: display positions, not array indexes.
    m_data.vSortByColumn("增減");
    s.vInsert(0, m_data);
    s.vInsert(1, m_data);
    EXPECT_EQ(s.llSumChange, 9 + 8);
}

TEST_F(TableGHRTest, TheFootLineShowsSumsBeyond32BitsInThe20PixelFont) {
    m_v = {{1, int32_t(3000000000u), 0, 5}, {2, 2000000000, 0, -5}, {3, 1, 0, 1}};
    m_data.vSetData(3, m_v.data(), 0);
    T_GhrSubtotal s;
    s.vInsert(0, m_data);
    s.vInsert(1, m_data);
    EXPECT_EQ(s.llSumHoldings, 5000000000LL);
    const int iFont = iGetFontSize();
    s.vDraw();
    EXPECT_EQ(iGetFontSize(), iFont);
    const int y = m_pScreen->m_nHeight - 26;
    EXPECT_EQ(sReadText(293, y, 10, 20, 15), "5000000000");
    // A change sum of 0 in colour 15.
    EXPECT_EQ(sReadText(533, y, 10, 20, 15), "         0");
    EXPECT_EQ(sReadText(3, y, 5, 20, 14), "自  1");
    // The bar in colour 1 reaches the screen's right edge.
    EXPECT_EQ(dwAt(m_pScreen->m_nWidth - 1, y + 20), dwPal(1));
    // A rising change sum in colour 12.
    s.vInsert(0, m_data);
    s.vInsert(2, m_data);
    s.vDraw();
    EXPECT_EQ(sReadText(533, y, 10, 20, 12), "         1");
}

}  // namespace
