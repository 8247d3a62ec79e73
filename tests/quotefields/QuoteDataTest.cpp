/*
 * Loads four made-up stocks into a fake hub and drives C_Quote_Data through loading, sorting, row
 * numbering, filtering, redraw marks and push registration. The fixture fills the hub and saves
 * the global configuration; the tests then load keys with vInitial, with or without columns added,
 * and read the visible rows back. Some change hub fields after loading and expect the next sort or
 * redraw check to see the new values. m_vAllRows keeps the loaded rows while m_vRows holds the
 * shown ones, so a filter narrows the second and leaves the first alone.
 */
#include "support/FakeHub.h"
#include "support/TraceCapture.h"

#include "quotefields/FieldBase.h"
#include "gui/QuoteCellFormat.h"
#include "quotefields/QuoteData.h"
#include "quotefields/QuoteFieldSettings.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using N_GUI::N_Controls::T_CellInfo;
using N_Quote::C_Quote_Data;
using N_Quote::T_QuoteFilter;
using N_Quote::T_QuoteRow;
using N_Quote::C_Quote_Field::C_Field_Base;

namespace {

// A signal or indicator column the registry has no class for yet: int
// field 60 as value, /100 as decimal; red above 5000, cyan below, white at
// 5000, empty at 0.
class C_FakeColumn : public C_Field_Base {
public:
    explicit C_FakeColumn(const char* pszTitle) : C_Field_Base(pszTitle) {}
    void vDeclareData() override { m_mInt[60] = 0; }
    void vFormat(T_QuoteRow&, T_CellInfo& c) override {
        const int32_t v = I(60);
        // At 0 the text stays as it came and no colour is set, so 2303 passes neither the white
        // nor the red mode in the filter test.
        if (v == 0) {
            c.iTextColorKind = c.iBackColorKind = 0xFFFF;
            return;
        }
        c.strData = std::to_string(v);
        // With SetUp's values 1101 at 8000 gets 12, 1102 at 2000 gets 11 and 2330 at 5000 gets 15,
        // so each colour belongs to exactly one stock.
        c.iTextColor = v > 5000 ? 12 : v < 5000 ? 11 : 15;
        c.iBackColorKind = 0xFFFF;
    }
    int32_t iGetValue() override { return I(60); }
    double dGetValue() override { return I(60) / 100.0; }
};

struct T_Stock {
    uint16_t wCode;
    const char* pszCode;
    std::map<int32_t, int32_t> ints;
};

class QuoteDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_tConfig;
        // 漲幅 A +5%, B -1%, C +2%, D 0.
        const T_Stock stocks[] = {
            {1101, "1101", {{6, 1050}, {60, 8000}, {10, 1050}, {11, 0}, {8, 1050}, {9, 1000}}},
            {1102, "1102", {{6, 990}, {60, 2000}, {10, 0}, {11, 990}, {8, 1000}, {9, 900}}},
            {2330, "2330", {{6, 1020}, {60, 5000}, {10, 1020}, {11, 0}, {8, 1030}, {9, 1000}}},
            {2303, "2303", {{6, 1000}, {60, 0}, {10, 990}, {11, 0}, {8, 1000}, {9, 1000}}},
        };
        for (const T_Stock& s : stocks) {
            const T_StockInfoKeys k = tStockKey(0, s.wCode);
            T_FakeCommodity& c = m_hub.rAdd(0, k);
            // The common fields go in first and the stock's own are laid over them. The reference
            // (12) of 1000 keeps the percentages easy: a price of 1050 gives (1050 - 1000) / 1000
            // = +5%.
            c.mInt = {{3, 2}, {12, 1000}, {13, 1100}, {14, 900}};
            for (auto& kv : s.ints) c.mInt[kv.first] = kv.second;
            c.mText = {{0, "名"}, {1, s.pszCode}};
            m_vKeys.push_back(k);
        }
    }
    void TearDown() override {
        g_tConfig = m_saved;
        // Restoring g_tConfig alone is not enough: loading has carried it into the field and cell
        // settings, so they are written again here, or the next test would start with this one's
        // values.
        N_Quote::vApplyQuoteFieldConfig(g_tConfig);
    }

    // The codes of the rows in display order.
    std::vector<std::string> vOrder(C_Quote_Data& d) {
        std::vector<std::string> v;
        for (int32_t i = 0; i < d.iGetRowCount(); ++i) {
            std::string s;
            static_cast<T_QuoteRow*>(d.pGetRow(i))->sCodeText(s);
            v.push_back(s);
        }
        return v;
    }
    // Calls rAdd again for a key SetUp has already added. The tests count on getting the same
    // commodity back, so that writing one field leaves the others in place.
    T_FakeCommodity& rStock(size_t i) { return m_hub.rAdd(0, m_vKeys[i]); }

    C_FakeHub m_hub;
    std::vector<T_StockInfoKeys> m_vKeys;
    T_SystemConfig m_saved;
};

using V = std::vector<std::string>;

TEST_F(QuoteDataTest, LoadingKeepsKeyOrderAndDropsUnknownKeys) {
    C_TraceCapture trace;
    ASSERT_TRUE(trace.bListening());
    C_Quote_Data d;
    const T_StockInfoKeys otc = tStockKey(1, 6488);
    m_hub.rAdd(1, otc).mText[1] = "6488";
    // Four keys go in and two rows come out: 9999 was never added to the hub and the default key
    // matches no stock. The survivors keep the order of this list, not that of the hub.
    d.vInitial({m_vKeys[2], tStockKey(0, 9999), otc, T_StockInfoKeys()});
    ASSERT_EQ(d.iGetRowCount(), 2);
    EXPECT_EQ(vOrder(d), (V{"2330", "6488"}));
    EXPECT_EQ(d.m_vAllRows.size(), 2u);
    // The index key's code follows the board: 0x1000 for the row from board 0, 0x2000 for the one
    // from board 1.
    EXPECT_EQ(d.m_vRows[0].m_tIndexKey.wCode(), 0x1000);
    EXPECT_EQ(d.m_vRows[0].m_tIndexKey.wKind(), 0x5F);
    EXPECT_EQ(d.m_vRows[1].m_tIndexKey.wCode(), 0x2000);
    EXPECT_EQ(d.m_vRows[1].m_iMarket, 1);
    EXPECT_TRUE(trace.bWaitForLine("[C_Quote_Data]vInitial商品數[4]!=[2]Resize"));
    EXPECT_TRUE(trace.bWaitForLine("[C_Quote_Data]vInitial商品有誤["));
    // With two rows the valid indexes are 0 and 1; one past the end and a negative one both give
    // null.
    EXPECT_EQ(d.pGetRow(2), nullptr);
    EXPECT_EQ(d.pGetRow(-1), nullptr);

    // An empty list empties both the visible and the filter's rows.
    d.vInitial({});
    EXPECT_EQ(d.iGetRowCount(), 0);
    EXPECT_TRUE(d.m_vAllRows.empty());
    // Running the filter after the empty load shows that no old row is left in m_vAllRows to come
    // back.
    d.vRunFilter();
    EXPECT_EQ(d.iGetRowCount(), 0);
}

TEST_F(QuoteDataTest, EveryLoadTakesTheConfigurationAsItStands) {
    g_tConfig.iTotalVolWidth = 3;
    g_tConfig.bShowPercentMark = false;
    g_tConfig.tTradeVolFilter = {true, 20};
    C_Quote_Data d;
    // No apply call is made here: vInitial itself carries g_tConfig into both the field settings
    // and the cell settings.
    d.vInitial(m_vKeys);
    EXPECT_EQ(N_Quote::rQuoteFieldSettings().iTotalVolWidth, 3);
    EXPECT_FALSE(N_GUI::N_Controls::rQuoteCellSettings().bPercentMark);
    EXPECT_TRUE(N_GUI::N_Controls::rQuoteCellSettings().bTradeVolFilter);
    EXPECT_EQ(N_GUI::N_Controls::rQuoteCellSettings().iTradeVolThreshold, 20);
}

TEST_F(QuoteDataTest, SortCommands) {
    C_Quote_Data d;
    d.vAddItem("成交", 4);
    d.vAddItem("代碼", 6);
    d.vAddItem("漲幅", 6);
    d.vAddItem("創今高", 6);
    d.vAddItem("不存在", 6);       // adds nothing
    ASSERT_EQ(d.m_vItems.size(), 4u);
    d.m_vItems.push_back(new C_FakeColumn("M1"));
    // This column goes into the list directly instead of through vAddItem, so its field is
    // declared by hand before the rows are loaded.
    static_cast<C_Field_Base*>(d.m_vItems.back())->vDeclareData();
    d.vInitial(m_vKeys);
    ASSERT_EQ(vOrder(d), (V{"1101", "1102", "2330", "2303"}));

    struct T_Step {
        const char* pszName;
        V order;
    };
    // Repeated clicks on one name walk through its states. 成交 has two, falling and then loading
    // order; 代碼 and M1 have three, falling, rising and loading order. 跌幅 orders by 漲幅 rising: -1,
    // 0, 2, 5 gives 1102, 2303, 2330, 1101.
    const T_Step steps[] = {
        {"成交", {"1101", "2330", "2303", "1102"}},
        {"成交", {"1101", "1102", "2330", "2303"}},
        {"代碼", {"2330", "2303", "1102", "1101"}},
        {"代碼", {"1101", "1102", "2303", "2330"}},
        {"代碼", {"1101", "1102", "2330", "2303"}},
        {"跌幅", {"1102", "2303", "2330", "1101"}},
        // Group sort, falling: 1102 (2), 2303 (1), then the zero group by 漲幅 falling.
        {"M1", {"1102", "2303", "1101", "2330"}},
        // Rising: 2303, 1102, then the zero group by 漲幅 rising.
        {"M1", {"2303", "1102", "2330", "1101"}},
        {"M1", {"1101", "1102", "2330", "2303"}},
    };
    // The values change after loading and without a reload. 1101 and 2330 now share 0 and form the
    // zero group, where their 漲幅 of +5% and +2% decides.
    rStock(0).mInt[60] = 0;
    rStock(1).mInt[60] = 2;
    rStock(2).mInt[60] = 0;
    rStock(3).mInt[60] = 1;
    for (const T_Step& s : steps) {
        SCOPED_TRACE(s.pszName);
        // 跌幅 has no column of its own: it is the 漲幅 column sorted the other way. The name is
        // therefore passed next to the column, as the column alone would not tell the two apart.
        C_Field_Base* pColumn = std::string(s.pszName) == "跌幅" ? d.pFindColumn("漲幅") : d.pFindColumn(s.pszName);
        EXPECT_TRUE(d.bToggleSort(pColumn, s.pszName));
        EXPECT_EQ(vOrder(d), s.order);
    }
    d.bToggleSort(d.pFindColumn("漲幅"), "跌幅");
    // The remembered name is the one clicked, not the title of the column that did the sorting.
    EXPECT_EQ(d.m_sSortName, "跌幅");

    // A name no column answers to: false, order unchanged.
    std::string sName = "普9";
    const V before = vOrder(d);
    EXPECT_FALSE(d.bSortByName(sName));
    EXPECT_EQ(vOrder(d), before);
    // A column whose switch is off falls back to natural order.
    sName = "日RSV";
    g_tConfig.tDayRsv.bOn = false;
    EXPECT_TRUE(d.bSortByName(sName));
    // bSortByName takes the name by reference and writes back the one it really used, so the
    // caller's string changes on the fallback. The unknown name above returned false instead.
    EXPECT_EQ(sName, "名稱");
    EXPECT_EQ(vOrder(d), (V{"1101", "1102", "2330", "2303"}));
    sName = "跌幅";
    EXPECT_TRUE(d.bSortByName(sName));
    EXPECT_EQ(d.m_sSortName, "跌幅");
    EXPECT_EQ(vOrder(d), (V{"1102", "2303", "2330", "1101"}));
}

TEST_F(QuoteDataTest, TextKeysCompareAsUnsignedBytesAndTiesByCode) {
    rStock(0).mText[1] = "1101";
    rStock(1).mText[1] = "110";
    rStock(2).mText[1] = "\xA4\x40";
    rStock(3).mText[1] = "A1";
    C_Quote_Data d;
    d.vAddItem("代碼", 6);
    d.vInitial(m_vKeys);
    EXPECT_TRUE(d.bToggleSort(d.pFindColumn("代碼"), "代碼"));
    // 0xA4 is 164 as an unsigned byte and ranks above 'A' (65); as a signed char it would be
    // negative and land at the other end. 1101 stands before 110 because the longer text is the
    // greater when one begins with the other.
    EXPECT_EQ(vOrder(d), (V{"\xA4\x40", "A1", "1101", "110"}));
    EXPECT_TRUE(d.bToggleSort(d.pFindColumn("代碼"), "代碼"));
    EXPECT_EQ(vOrder(d), (V{"110", "1101", "A1", "\xA4\x40"}));
    // Equal values fall back to the code, rising.
    for (size_t i = 0; i < 4; ++i) rStock(i).mInt[6] = 1000;
    // The column is added after loading and sorts without another vInitial.
    d.vAddItem("成交", 4);
    // A first click sorts falling, yet the tied rows still come out by rising code: the tie rule
    // does not turn with the direction.
    EXPECT_TRUE(d.bToggleSort(d.pFindColumn("成交"), "成交"));
    EXPECT_EQ(vOrder(d), (V{"110", "1101", "A1", "\xA4\x40"}));
}

TEST_F(QuoteDataTest, RowNumbersFollowTheShownOrder) {
    C_Quote_Data d;
    d.vAddItem("漲幅", 6);
    d.vAddItem("項次", 4);
    d.vInitial(m_vKeys);
    C_Field_Base* pNumber = d.pFindColumn("項次");
    ASSERT_NE(pNumber, nullptr);
    auto vNumbers = [&] {
        V v;
        for (int32_t i = 0; i < d.iGetRowCount(); ++i) {
            // A fresh cell for each row, so that no text can carry over from the row before.
            T_CellInfo c;
            pNumber->vGetCellInfo(*static_cast<T_QuoteRow*>(d.pGetRow(i)), c);
            v.push_back(c.strData);
        }
        return v;
    };
    // The first draw refreshes a page of two rows; the others were never drawn.
    for (int32_t i = 0; i < 2; ++i) pNumber->bIsChanged(d.pGetRow(i), i);
    const V vTop{"1", "2", "3", "4"};
    EXPECT_EQ(vNumbers(), vTop);
    // Sorted, then back to the loading order: the numbers stay 1..n from the top.
    struct T_Case {
        const char* pszSort;
        V vOrder;
    };
    const T_Case cases[] = {
        {"漲幅", V{"1101", "2330", "2303", "1102"}},
        {"漲幅", V{"1101", "1102", "2330", "2303"}},
    };
    for (const T_Case& c : cases) {
        d.bToggleSort(d.pFindColumn(c.pszSort), c.pszSort);
        EXPECT_EQ(vOrder(d), c.vOrder) << c.pszSort;
        // After the first sort 1102, loaded second, stands last and must show 4. A number kept
        // with the row from its first draw would fail here.
        EXPECT_EQ(vNumbers(), vTop) << c.pszSort;
    }
    std::string sName = "漲幅";
    EXPECT_TRUE(d.bSortByName(sName));
    EXPECT_EQ(vNumbers(), vTop);
}

TEST_F(QuoteDataTest, NewHighSortPutsZerosLastByAmplitude) {
    // 創今高: 1101 and 2303 equal (+5%), 1102 and 2330 none.
    rStock(0).mInt[10] = 1050;
    rStock(1).mInt[10] = 0;
    rStock(2).mInt[10] = 0;
    rStock(3).mInt[10] = 1050;
    rStock(1).mInt[8] = 1100;   // amplitude 1102: 20%, 2330: 3%
    rStock(1).mInt[9] = 900;
    C_Quote_Data d;
    d.vInitial(m_vKeys);
    // No column was added to this object, so sorting by name does not depend on the column being
    // shown.
    std::string sName = "創今高";
    EXPECT_TRUE(d.bSortByName(sName));
    const V v = vOrder(d);
    ASSERT_EQ(v.size(), 4u);
    // The two leaders have equal values, so they are compared as a set and their order is left
    // open.
    EXPECT_EQ((std::set<std::string>{v[0], v[1]}), (std::set<std::string>{"1101", "2303"}));
    EXPECT_EQ(v[2], "1102");
    EXPECT_EQ(v[3], "2330");
}

TEST_F(QuoteDataTest, NewHighMarkRedrawsOnceEachWay) {
    C_Quote_Data d;
    d.vAddItem("成交", 4);
    d.vSetMarkSwitches(true, true);
    d.vInitial(m_vKeys);      // a reload keeps the switches
    EXPECT_TRUE(d.m_bHigherHint);
    rStock(0).mInt[10] = 0;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(d.bIsRowChanged(0));
    rStock(0).mInt[10] = 1050;
    // A new mark is not reported by the first check after the change but by the second, and then
    // only once. Taking the mark away below follows the same pattern.
    EXPECT_FALSE(d.bIsRowChanged(0));
    EXPECT_TRUE(d.bIsRowChanged(0));
    EXPECT_FALSE(d.bIsRowChanged(0));
    rStock(0).mInt[10] = 0;
    EXPECT_FALSE(d.bIsRowChanged(0));
    EXPECT_TRUE(d.bIsRowChanged(0));
    EXPECT_FALSE(d.bIsRowChanged(0));

    // Bottom lines: selected, new high, new low, no trade.
    rStock(0).mInt[10] = 1050;
    // Selection wins over the new high: the same row gives 14 when selected and 15 when not.
    EXPECT_EQ(d.iRowLineColor(0, true), 14);
    EXPECT_EQ(d.iRowLineColor(0, false), 15);
    EXPECT_EQ(d.iRowLineColor(1, false), 3);
    // Field 11 still holds the new low of 990, but a price of 0 comes first and gives no line.
    rStock(1).mInt[6] = 0;
    EXPECT_EQ(d.iRowLineColor(1, false), -1);
    d.vSetMarkSwitches(false, false);
    EXPECT_FALSE(d.bIsRowChanged(0));
}

struct T_FilterCase {
    // A case label, the filter and the codes it should leave, in loading order. The filter's parts
    // are column name, upper bound, lower bound and colour mode; an empty bound text sets no
    // limit.
    const char* pszWhat;
    T_QuoteFilter tFilter;
    V visible;
};

TEST_F(QuoteDataTest, FilterBoundsScalesAndColourModes) {
    const T_FilterCase cases[] = {
        {"int value / 100", {"日RSV", "60", "", 0}, {"1102", "2330", "2303"}},
        {"int value / 10000", {"分DIF", "0.6", "0.4", 0}, {"2330"}},
        {"decimal value unscaled", {"漲幅", "", "1", 0}, {"1101", "2330"}},
        {"empty bounds, mode 0", {"漲幅", "", "", 0}, {"1101", "1102", "2330", "2303"}},
        {"no such column", {"振幅", "0", "0", 3}, {"1101", "1102", "2330", "2303"}},
        {"mode 1 keeps white", {"分DIF", "", "", 1}, {"2330"}},
        {"mode 1 on 創今高 keeps red and cyan too", {"創今高", "", "", 1}, {"1101", "2330", "2303"}},
        {"mode 2 keeps red", {"分DIF", "", "", 2}, {"1101"}},
        {"mode 2 on 日RSV keeps white too", {"日RSV", "", "", 2}, {"1101", "2330"}},
        {"mode 3 keeps cyan", {"漲幅", "", "", 3}, {"1102"}},
        {"other modes hide", {"漲幅", "", "", 4}, {}},
    };
    // The filter picks its scale by column name. 日RSV and 分DIF are the same fake class here, yet
    // 8000 counts as 80 for the first, above 60, and as 0.8 for the second, above 0.6. 2330 at
    // 5000 gives 0.5 and fits between 0.4 and 0.6.
    for (const T_FilterCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        C_Quote_Data d;
        d.vAddItem("漲幅", 6);
        d.vAddItem("創今高", 6);
        d.vAddItem("成交", 4);
        for (const char* psz : {"日RSV", "分DIF"}) {
            d.m_vItems.push_back(new C_FakeColumn(psz));
            static_cast<C_Field_Base*>(d.m_vItems.back())->vDeclareData();
        }
        d.vInitial(m_vKeys);
        // Fills the 成交 cell of every row before filtering, so the check below can tell whether the
        // rows kept their cached cells.
        for (int32_t i = 0; i < d.iGetRowCount(); ++i) d.pFindColumn("成交")->bRefresh(d.m_vRows[i], i);
        d.m_vFilters = {c.tFilter};
        d.vRunFilter();
        EXPECT_EQ(vOrder(d), c.visible);
        for (const T_QuoteRow& r : d.m_vRows) EXPECT_EQ(r.m_mCells.count("成交"), 1u);   // caches survive
        // Rows the filter hides stay visible by this flag in the full list, so m_bVisible there
        // does not tell the filter's result.
        for (const T_QuoteRow& r : d.m_vAllRows) EXPECT_TRUE(r.m_bVisible);
        EXPECT_FALSE(d.m_bFilterRunning);
    }
}

TEST_F(QuoteDataTest, PushKeysOfWarrantsEmergingAndFutures) {
    C_Quote_Data d;
    std::vector<T_StockInfoKeys> keys;
    for (int32_t b : {0, 1, 3, 4, 5, 6, 7}) {
        const T_StockInfoKeys k = tStockKey(static_cast<uint16_t>(10 + b), static_cast<uint16_t>(100 + b));
        m_hub.rAdd(b, k);
        keys.push_back(k);
    }
    d.vInitial(keys);
    ASSERT_EQ(d.iGetRowCount(), 7);
    // The second pass must give the same answers, but without registering anything twice: the
    // count below stays at 4 for boards 4 to 7.
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t i = 0; i < d.iGetRowCount(); ++i)
            EXPECT_EQ(d.bOnRowShown(d.pGetRow(i)), d.m_vRows[i].m_iMarket >= 4) << i;
    EXPECT_EQ(d.m_vRegisteredPush.size(), 4u);
    // Collecting only queues the keys; this call hands them to the hub. The flush that follows
    // finds nothing left and sends nothing more.
    d.vOnRowsShown();
    ASSERT_EQ(m_hub.m_vPushed.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(N_Quote::bKeysDiffer(m_hub.m_vPushed[i], keys[3 + i])) << i;
    d.vFlushPushKeys();
    EXPECT_EQ(m_hub.m_vPushed.size(), 4u);
    // Keys differing only in their market word are different keys.
    T_QuoteRow other = d.m_vRows[3];
    other.m_tKey.vSetMarket(9);
    EXPECT_TRUE(d.bCollectPushKey(other));
    // A count of 1 also shows that the four keys sent before have left the pending list.
    EXPECT_EQ(d.m_vPendingPush.size(), 1u);
}

}  // namespace
