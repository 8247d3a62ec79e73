// The stock blocks of the self-select group settings screen on the headless
// screen: their cell widths, the texts and colours they draw in each form,
// the empty edited list, the two-digit group and the emerging-stock mode.
#include "support/GuiTestScreen.h"
#include "UserListFakes.h"

#include "display/TextOut.h"
#include "lists/StockBlocks.h"

#include <vector>

using namespace N_StockBlocks;

namespace {

// The blocks get the addresses of m_byMode and m_bEmerging, not their values, so a test sets both
// before the calls whose result depends on them.
class StockBlocksTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        // At size 16 a narrow character takes 8 pixels and a Chinese one 16, which is the base of
        // the expected widths. The ground is colour 3, so fills of 0, 1 or 7 stand out from it.
        ASSERT_TRUE(bSetFontSize(16));
        vClear(3);
    }
    // The text of colour c at a cell's corner.
    std::string sAt(int x, int y, int c, int n = 20) const { return sReadText(x, y, n, 16, c); }
    userlisttest::C_FakeSources m_src;
    uint8_t m_byMode = 0;
    bool m_bEmerging = false;
};

}  // namespace

TEST_F(StockBlocksTest, CellWidthsFollowTheItems) {
    std::vector<int> vRows = {0, 1, 3};   // 1101 台泥, 2330 台積電, 6488 環球晶
    // 1101 台泥 needs 4 + 1 + 4 = 9 columns and the other two need 11, so the widest item sets 11 *
    // 8 = 88 pixels.
    C_StockBlock stocks(m_src, &vRows, &m_byMode, &m_bEmerging);
    stocks.vRecomputeWidth();
    EXPECT_EQ((4 + 1 + 6) * 8, stocks.iGetColumnWidth(0)) << "the longest code, a space and name";
    EXPECT_EQ(16, stocks.iGetRowHeight(3));
    m_byMode = kEmergingMode;
    stocks.vRecomputeWidth();
    EXPECT_EQ(88, stocks.iGetColumnWidth(0));

    struct {
        std::vector<int> vItems;
        int iWidth;
    } kinds[] = {
        {{0, 1}, (2 + 1 + 6) * 8},   // "24 半導體"
        {{3}, 22 * 8},               // no code: the whole name
        {{-23}, 56},                 // the two-digit group: 3.5 font sizes
    };
    // Back to the normal mode first: in emerging mode a kind block leaves its width unchanged, and
    // the widths below would not be computed.
    m_byMode = 0;
    for (const auto& k : kinds) {
        C_KindBlock b(m_src, &k.vItems, &m_byMode, &m_bEmerging);
        b.vRecomputeWidth();
        EXPECT_EQ(k.iWidth, b.iGetColumnWidth(0)) << k.vItems[0];
    }
    // A 2-byte code and a 14-byte name count 14 (17 exceeds 14).
    m_src.vCategoryTexts.push_back({"77", "一二三四五六七"});
    // Index 4 is the category pushed just above, so this relies on the fake starting with exactly
    // four.
    std::vector<int> vLong = {4};
    C_KindBlock b(m_src, &vLong, &m_byMode, &m_bEmerging);
    b.vRecomputeWidth();
    EXPECT_EQ(14 * 8, b.iGetColumnWidth(0));
    // No vRecomputeWidth call here: the edited list has its width from construction on, with the
    // font size as last argument.
    C_SelectedBlock sel(m_src, &vRows, &m_byMode, &m_bEmerging, 16);
    EXPECT_EQ(88, sel.iGetColumnWidth(0));
    EXPECT_EQ(4, sel.iGetCount()) << "the items and the append cell";
}

TEST_F(StockBlocksTest, TextsAndColoursOfEachForm) {
    std::vector<int> vRows = {0, 3, 4};
    C_StockBlock stocks(m_src, &vRows, &m_byMode, &m_bEmerging);
    stocks.vRecomputeWidth();
    stocks.vDrawNormalItem(0, 0, 0, 0, 0);
    stocks.vDrawCursorItem(1, 0, 20, 0, 1);
    stocks.vDrawInactiveItem(2, 0, 40, 0, 2);
    // sAt picks out one colour, so the code in 15 and the name in 14 read as separate strings
    // although they share a cell.
    EXPECT_EQ("1101", sAt(0, 0, 15));
    EXPECT_EQ("台泥", sAt(40, 0, 14)) << "listed: colour 14 after the code and a space";
    EXPECT_EQ("環球晶", sAt(40, 20, 10)) << "OTC: colour 10";
    // Here code and name are both in colour 15, so the read stops after 6 characters to leave the
    // name out.
    EXPECT_EQ("701234", sAt(0, 40, 15, 6)) << "the letter form undone";
    EXPECT_EQ("權證甲", sAt(56, 40, 15)) << "another market: colour 15";
    // The fill is probed in the last pixel column of the cell, 8 pixels below each row's top: 0
    // for normal, 1 for the cursor, 7 for inactive.
    EXPECT_EQ(dwPal(0), dwAt(stocks.iGetColumnWidth(0) - 1, 8));
    EXPECT_EQ(dwPal(1), dwAt(stocks.iGetColumnWidth(0) - 1, 28));
    EXPECT_EQ(dwPal(7), dwAt(stocks.iGetColumnWidth(0) - 1, 48));

    std::vector<int> vKinds = {1, 3};
    C_KindBlock kinds(m_src, &vKinds, &m_byMode, &m_bEmerging);
    kinds.vRecomputeWidth();
    kinds.vDrawNormalItem(0, 300, 0, 0, 0);
    kinds.vDrawNormalItem(1, 300, 20, 0, 1);
    EXPECT_EQ("24", sAt(300, 0, 15));
    // The name starts after the code and a space: 300 + (2 + 1) * 8 = 324.
    EXPECT_EQ("半導體", sAt(324, 0, 10));
    EXPECT_EQ("一個名稱很長很", sAt(300, 20, 10)) << "14 bytes of a name without a code";
    std::vector<int> vGroup = {-23};
    C_KindBlock group(m_src, &vGroup, &m_byMode, &m_bEmerging);
    group.vRecomputeWidth();
    group.vDrawNormalItem(0, 300, 40, 0, 0);
    EXPECT_EQ("23類股", sAt(300, 40, 10));

    C_SelectedBlock sel(m_src, &vRows, &m_byMode, &m_bEmerging, 16);
    sel.vDrawNormalItem(1, 600, 0, 0, 0);
    // Index 3 equals vRows.size(), one past the last item, which is the append cell.
    sel.vDrawCursorItem(3, 600, 20, 0, 0);
    EXPECT_EQ("環球晶", sAt(600, 0, 12));
    EXPECT_EQ("", sAt(600, 20, 12)) << "the append cell: only its fill";
    EXPECT_EQ(dwPal(1), dwAt(601, 21));
}

TEST_F(StockBlocksTest, AnEmptyEditedListDrawsNothingButCountsOne) {
    std::vector<int> v;
    C_SelectedBlock sel(m_src, &v, &m_byMode, &m_bEmerging, 16);
    EXPECT_EQ(1, sel.iGetCount());
    sel.vDrawCursorItem(0, 0, 0, 0, 0);
    // Colour 1 is the cursor fill, so a count of 0 shows that the cursor form left the area alone.
    EXPECT_EQ(0, iCount(0, 0, 100, 20, 1)) << "not even the fill";
    C_TableView view(0, 0, 400, 200, &sel);
    view.m_wFlags |= C_TableView::TV_ACTIVE;
    view.vDraw();
    EXPECT_EQ(1, view.m_iColumns);
    EXPECT_EQ(0, view.m_iCursor) << "the cursor stands on the invisible append cell";
}

TEST_F(StockBlocksTest, EmergingModeDrawsCommodityTexts) {
    m_byMode = kEmergingMode;
    m_bEmerging = true;
    // In this mode the entry is a commodity code, 7001, and not a position in the stock list.
    std::vector<int> v = {7001};
    C_StockBlock stocks(m_src, &v, &m_byMode, &m_bEmerging);
    stocks.vRecomputeWidth();
    stocks.vDrawNormalItem(0, 0, 0, 0, 0);
    EXPECT_EQ("7001 興7001", sAt(0, 0, 15));
    C_SelectedBlock sel(m_src, &v, &m_byMode, &m_bEmerging, 16);
    sel.vDrawNormalItem(0, 0, 20, 0, 0);
    EXPECT_EQ("興7001", sAt(0, 20, 12));
    std::vector<int> vKinds = {1};
    C_KindBlock kinds(m_src, &vKinds, &m_byMode, &m_bEmerging);
    // An arbitrary width set by hand shows whether vRecomputeWidth touches it; kinds have no use
    // in emerging mode.
    kinds.m_iColumnWidth = 50;
    kinds.vRecomputeWidth();
    EXPECT_EQ(50, kinds.iGetColumnWidth(0)) << "unchanged";
    kinds.vDrawCursorItem(0, 0, 40, 0, 0);
    EXPECT_EQ(0, iCount(0, 40, 60, 60, 1)) << "nothing drawn";
}

TEST_F(StockBlocksTest, TheHolderFramesItsView) {
    std::vector<int> vRows = {0, 1};
    C_StockBlock stocks(m_src, &vRows, &m_byMode, &m_bEmerging);
    T_ViewBlock h;
    h.pBlock = &stocks;
    C_TableView* v = h.pCreateView(10, 10, 300, 200);
    // The frame lies on the given corners, x 10 and 300, and the view is inset by one pixel on
    // each side.
    EXPECT_EQ(11, v->iLeft());
    EXPECT_EQ(299, v->iRight());
    v->m_iColumnGap = 40;
    // vReset must undo the gap of 40 and also measure the block, since nothing here has called
    // vRecomputeWidth.
    h.vReset();
    EXPECT_EQ(10, v->m_iColumnGap);
    EXPECT_EQ((4 + 1 + 6) * 8, stocks.iGetColumnWidth(0));
    h.vRedraw();
    EXPECT_EQ(dwPal(15), dwAt(10, 100));
    EXPECT_EQ(dwPal(15), dwAt(300, 100));
}
