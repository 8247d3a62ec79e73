/*
 * Checks how a quote column fetches a row's values, formats them into a cell and keeps that cell
 * in the row's m_mCells under the column's title. One probe column serves several rows and holds
 * only the values of its last fetch, so some cases look for leftovers from another row or an
 * earlier key. A commodity has to be in the hub before bSetCommodity, which accepts only a key
 * that some board holds.
 */
#include "support/FakeHub.h"
#include "support/TraceCapture.h"

#include "quotefields/FieldBase.h"
#include "quotefields/PriceVolumeItems.h"
#include "quotefields/QuoteData.h"

#include <gtest/gtest.h>

#include <memory>

using N_Quote::T_QuoteRow;
using N_Quote::C_Quote_Field::C_Field_Base;
using N_GUI::N_Controls::T_CellInfo;

namespace {

// Shows int 6 as text, coloured by int 7, and sorts by both.
class C_ProbeField : public C_Field_Base {
public:
    explicit C_ProbeField(const char* pszTitle = "探針") : C_Field_Base(pszTitle) {}
    void vDeclareData() override {
        m_mInt[6] = 0;
        m_mInt[7] = 0;
        m_mString[0] = "";
    }
    void vFormat(T_QuoteRow&, T_CellInfo& c) override {
        ++m_iFormats;
        // The row number column leaves its text alone here, because the base class supplies the
        // position and the probe must not overwrite it.
        if (m_sName != "項次") c.strData = std::to_string(I(6));
        c.iTextColor = I(7);
    }
    int32_t iGetValue() override { return I(6); }
    // Half the integer value, so a test can tell the double sort key from the integer one: 900
    // gives 450.0.
    double dGetValue() override { return I(6) / 2.0; }
    void sGetValue(std::string& s) override { s = S(0); }
    // Counts formatting runs, which lets a test prove that a row without a commodity never gets
    // that far.
    int m_iFormats = 0;
};

class FieldBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_keyA = tStockKey(0, 2330);
        m_keyB = tStockKey(1, 6488);
        auto& a = m_hub.rAdd(0, m_keyA);
        a.mInt = {{6, 5150}, {7, 12}};
        a.mText = {{0, "台積"}, {1, "2330"}};
        auto& b = m_hub.rAdd(1, m_keyB);
        b.mInt = {{6, 900}, {7, 11}};
        b.mText = {{0, "環球"}, {1, "6488"}};
        // The hub fills only ids that are already in the request maps, so the declaration has to
        // come before the first fetch.
        m_probe.vDeclareData();
    }
    C_FakeHub m_hub;
    C_ProbeField m_probe;
    T_StockInfoKeys m_keyA, m_keyB;
};

// The first refresh counts as a change because the row has no cached cell yet. After that the new
// cell is compared with the cached one, and either a new colour or a new text is enough.
TEST_F(FieldBaseTest, RefreshReportsChangesOfTextOrColourOnly) {
    T_QuoteRow row;
    ASSERT_TRUE(row.bSetCommodity(m_keyA));
    EXPECT_TRUE(m_probe.bRefresh(row, 0));
    EXPECT_FALSE(m_probe.bRefresh(row, 0));
    m_hub.rAdd(0, m_keyA).mInt[7] = 11;   // colour only
    EXPECT_TRUE(m_probe.bRefresh(row, 0));
    EXPECT_EQ(row.m_mCells["探針"].iTextColor, 11);
    m_hub.rAdd(0, m_keyA).mInt[6] = 5200;  // text only
    EXPECT_TRUE(m_probe.bRefresh(row, 0));
    EXPECT_EQ(row.m_mCells["探針"].strData, "5200");
    EXPECT_FALSE(m_probe.bRefresh(row, 0));
}

TEST_F(FieldBaseTest, CellEqualityCoversAllFourColourWords) {
    T_CellInfo a, b;
    EXPECT_TRUE(C_Field_Base::bStringEquals(a, b));
    // Passes 0 to 3 alter one colour word each and pass 4 alters the text. The cell is new in each
    // pass, so exactly one member differs from the default.
    for (int i = 0; i < 5; ++i) {
        T_CellInfo c;
        int32_t* ap[] = {&c.iTextColor, &c.iTextColorKind, &c.iBackColor, &c.iBackColorKind};
        if (i < 4) *ap[i] += 1;
        else c.strData = "x";
        EXPECT_FALSE(C_Field_Base::bStringEquals(a, c)) << i;
    }
}

TEST_F(FieldBaseTest, RowWithoutCommodityIsEmptyAndSortsAsZero) {
    T_QuoteRow row;
    EXPECT_FALSE(row.bSetCommodity(T_StockInfoKeys()));
    EXPECT_EQ(row.m_iMarket, -1);
    T_CellInfo c;
    // Old content shows that the call overwrites the caller's cell even when there is nothing to
    // display.
    c.strData = "junk";
    m_probe.vGetCellInfo(row, c);
    EXPECT_EQ(c.strData, "");
    EXPECT_EQ(c.iTextColorKind, 0xFFFF);
    EXPECT_EQ(c.iBackColorKind, 0xFFFF);
    EXPECT_EQ(m_probe.iGetSortInt(row), 0);
    EXPECT_EQ(m_probe.dGetSortDouble(row), 0.0);
    EXPECT_EQ(m_probe.sGetSortText(row), "");
    EXPECT_EQ(m_probe.m_iFormats, 0);
}

TEST_F(FieldBaseTest, RefusedKeyClearsTheBoardOfTheKeyBefore) {
    T_QuoteRow row;
    ASSERT_TRUE(row.bSetCommodity(m_keyA));
    EXPECT_EQ(row.m_iMarket, 0);
    EXPECT_FALSE(row.bSetCommodity(T_StockInfoKeys()));
    EXPECT_EQ(row.m_iMarket, -1);
    ASSERT_TRUE(row.bSetCommodity(m_keyA));
    // Unlike the empty key above, this one is well formed and fails only in the board lookup. The
    // row must still drop board 0, which it had from the key before.
    EXPECT_FALSE(row.bSetCommodity(tStockKey(0, 9999)));   // no board holds it
    EXPECT_EQ(row.m_iMarket, -1);
    EXPECT_TRUE(row.m_mCells.empty());
}

TEST_F(FieldBaseTest, SortKeysComeFromTheRowJustFetched) {
    T_QuoteRow a, b;
    a.bSetCommodity(m_keyA);
    b.bSetCommodity(m_keyB);
    EXPECT_EQ(m_probe.iGetSortInt(a), 5150);
    // 900 / 2.0, read from the second row although the probe has just fetched the first.
    EXPECT_EQ(m_probe.dGetSortDouble(b), 450.0);
    EXPECT_EQ(m_probe.sGetSortText(a), "台積");
    EXPECT_EQ(m_probe.sGetSortText(b), "環球");
}

TEST_F(FieldBaseTest, RowTheHubLacksShowsNothingOfThePreviousRow) {
    T_QuoteRow a, gone;
    a.bSetCommodity(m_keyA);
    // Has to happen while m_hub is still the reader, since the silent hub below knows no key and
    // would refuse this one.
    gone.bSetCommodity(m_keyB);
    EXPECT_EQ(m_probe.iGetSortInt(a), 5150);
    EXPECT_EQ(m_probe.sGetSortText(a), "台積");
    {
        // A hub that answers false and leaves the request maps alone.
        C_FakeHub silent;
        // The probe's maps still hold 5150 and the first row's name at this point. The failed
        // fetch does not touch them, so the zeros and the empty text below appear only if the
        // column clears them itself.
        T_CellInfo c;
        m_probe.vGetCellInfo(gone, c);
        EXPECT_EQ(c.strData, "0");
        EXPECT_EQ(c.iTextColor, 0);
        EXPECT_EQ(m_probe.iGetSortInt(gone), 0);
        EXPECT_EQ(m_probe.sGetSortText(gone), "");
    }
    // The inner hub's destructor left no reader at all, so the fixture's hub is put back.
    vSetDIRodeReader(&m_hub);
}

// A refresh is given a zero-based position, shown one higher: 4 becomes "5". Reading the cell
// passes no position, so the number can come only from the last refresh.
TEST_F(FieldBaseTest, RowNumberKeepsThePositionOfItsLastRefresh) {
    C_ProbeField number("項次");
    number.vDeclareData();
    T_QuoteRow row;
    row.bSetCommodity(m_keyA);
    EXPECT_TRUE(number.bRefresh(row, 4));
    T_CellInfo c;
    number.vGetCellInfo(row, c);
    EXPECT_EQ(c.strData, "5");
    EXPECT_FALSE(number.bRefresh(row, 4));
    EXPECT_TRUE(number.bRefresh(row, 0));
    m_hub.rAdd(0, m_keyA).mInt[7] = 3;    // the colour changes outside a refresh
    number.vGetCellInfo(row, c);
    EXPECT_EQ(c.strData, "1");
    // Still the colour of the last refresh, not the 3 now in the hub: this column's cell is read
    // from the cache and not formatted again.
    EXPECT_EQ(c.iTextColor, 12);
}

// Reading a cell also stores it, so the refresh that follows finds nothing new. A later read
// fetches again and replaces the stored cell.
TEST_F(FieldBaseTest, FirstCellInfoFillsTheCache) {
    T_QuoteRow row;
    row.bSetCommodity(m_keyA);
    T_CellInfo c;
    m_probe.vGetCellInfo(row, c);
    ASSERT_EQ(row.m_mCells.count("探針"), 1u);
    EXPECT_EQ(row.m_mCells["探針"].strData, "5150");
    EXPECT_FALSE(m_probe.bRefresh(row, 0));
    m_hub.rAdd(0, m_keyA).mInt[6] = 1;
    m_probe.vGetCellInfo(row, c);
    EXPECT_EQ(row.m_mCells["探針"].strData, "1");
}

// A reader beside the grid sees what it drew and leaves the change for the
// grid to draw: one that took it would leave the old value on the screen.
TEST_F(FieldBaseTest, TheShownCellLeavesTheChangeToTheGrid) {
    T_QuoteRow row;
    row.bSetCommodity(m_keyA);
    T_CellInfo c;
    // Not drawn yet: the value now, and nothing cached.
    m_probe.vShownCellInfo(row, c);
    EXPECT_EQ(c.strData, "5150");
    EXPECT_EQ(row.m_mCells.count("探針"), 0u);
    // Still reported as a change, because the look before it cached nothing.
    EXPECT_TRUE(m_probe.bRefresh(row, 0));
    m_hub.rAdd(0, m_keyA).mInt[6] = 5200;
    // Drawn at 5150: that is what is shown until the grid's refresh.
    m_probe.vShownCellInfo(row, c);
    EXPECT_EQ(c.strData, "5150");
    EXPECT_TRUE(m_probe.bRefresh(row, 0));
    m_probe.vShownCellInfo(row, c);
    EXPECT_EQ(c.strData, "5200");
    T_QuoteRow empty;
    m_probe.vShownCellInfo(empty, c);
    EXPECT_EQ(c.strData, "");
}

TEST_F(FieldBaseTest, IndexKeyByKind) {
    struct T_Case {
        uint16_t wKind;
        uint16_t wIndexCode;
        uint16_t wIndexKind;
    };
    // Kinds 0 and 1 each lead to an index key of their own, both of kind 0x5F. The other two kinds
    // tried have none, and their index key stays zero.
    const T_Case cases[] = {{0, 0x1000, 0x5F}, {1, 0x2000, 0x5F}, {2, 0, 0}, {5, 0, 0}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.wKind);
        const T_StockInfoKeys k = tStockKey(c.wKind, 1234);
        m_hub.rAdd(c.wKind == 1 ? 1 : 0, k);
        T_QuoteRow row;
        ASSERT_TRUE(row.bSetCommodity(k));
        EXPECT_EQ(row.m_tIndexKey.wCode(), c.wIndexCode);
        EXPECT_EQ(row.m_tIndexKey.wKind(), c.wIndexKind);
    }
}

TEST_F(FieldBaseTest, WarrantCodeIsShownInItsDisplayForm) {
    const T_StockInfoKeys w = tStockKey(2, 4001), s = tStockKey(0, 1000);
    // Both commodities carry the same code text, so the leading dot can come only from what sort
    // of commodity the row holds.
    m_hub.rAdd(4, w).mText[1] = "1000";
    m_hub.rAdd(0, s).mText[1] = "1000";
    N_Quote::C_Quote_Field::C_Item1 code;
    code.vDeclareData();
    T_QuoteRow rw, rs;
    rw.bSetCommodity(w);
    rs.bSetCommodity(s);
    std::string sText;
    rw.sCodeText(sText);
    EXPECT_EQ(sText, ".1000");
    rs.sCodeText(sText);
    EXPECT_EQ(sText, "1000");
    T_CellInfo c;
    code.vGetCellInfo(rw, c);
    EXPECT_EQ(c.strData, ".1000");
    EXPECT_EQ(c.iTextColor, 7);
    code.vGetCellInfo(rs, c);
    EXPECT_EQ(c.strData, "1000");
}

TEST_F(FieldBaseTest, RemarksOneToSixAndTheBadIndexTrace) {
    // Created before the remarks are read, so that it is already listening when the bad indexes
    // are traced.
    C_TraceCapture trace;
    ASSERT_TRUE(trace.bListening());
    auto& a = m_hub.rAdd(0, m_keyA);
    // Remark n is read from text id 139 + n: remark 1 from 140 and remark 6 from 145.
    a.mText[140] = "注意";
    a.mText[145] = "第六";
    T_QuoteRow row;
    row.bSetCommodity(m_keyA);
    std::string s;
    N_Quote::C_Quote_Data::sRemarkText(row, s, 1);
    EXPECT_EQ(s, "注意");
    N_Quote::C_Quote_Data::sRemarkText(row, s, 6);
    EXPECT_EQ(s, "第六");
    // The nearest indexes outside 1 to 6. At 0 the string still holds remark 6, so the empty
    // result shows that it is cleared as well as traced.
    for (int n : {0, 7}) {
        N_Quote::C_Quote_Data::sRemarkText(row, s, n);
        EXPECT_EQ(s, "");
        EXPECT_TRUE(trace.bWaitForLine("[Exception] 錯誤的備註index=[" + std::to_string(n) + "]"));
    }
    T_QuoteRow none;
    N_Quote::C_Quote_Data::sRemarkText(none, s, 1);
    EXPECT_EQ(s, "");
}

}  // namespace
