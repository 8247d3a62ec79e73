// The warrant comprehensive quote's rows and columns: the field texts of
// every column kind, the change flags of 名稱, the pricing columns of a
// ready warrant, the loads (bad keys, push keys, the init thread, rows on
// demand) and the sort by cell texts, over a warrant kernel in memory.
#include "screens/derivatives/SubsMixQuoData.h"

#include "support/FakeNameDirectory.h"
#include "support/TraceCapture.h"
#include "FakeWarrantKernel.h"
#include "decode/SecondsCount.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "platform/Clock.h"
#include "screens/derivatives/SubsFormula.h"
#include "screens/derivatives/SubsFormulaContext.h"
#include "screens/derivatives/SubsInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace N_SUBS_MixQuo;

namespace {

// Builds the text the formatters are expected to return: s, then each digit d of v as the single
// byte 0x10 + d, then sEnd. With "+12", {3, 5} and "%" the result is "+12", the bytes 0x13 and
// 0x15, and "%". The decimals are not ASCII digits and no decimal point is written.
std::string sSubsMixQuoDataCompact(const std::string& s, std::initializer_list<int> v, const std::string& sEnd = "") {
    std::string r = s;
    for (int d : v) r += static_cast<char>(0x10 + d);
    return r + sEnd;
}

// The same key serves as the index into the kernel's records and as the identity of a row, so
// tests must build both through this helper.
T_StockInfoKeys tSubsMixQuoDataKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// Covers the free functions that turn numbers into cell texts and cell texts back into sort
// values; no kernel or name table is needed.
TEST(SubsMixQuoTexts, PercentPriceAndSortValues) {
    EXPECT_EQ(sFormatPercent(100.0f), sSubsMixQuoDataCompact("+100", {0, 0}, "%"));
    EXPECT_EQ(sFormatPercent(-5.0f), sSubsMixQuoDataCompact("-5", {0, 0}, "%"));
    // The second decimal is rounded, not cut: 12.345f is stored slightly above 12.345, so it shows
    // as 12.35.
    EXPECT_EQ(sFormatPercent(12.345f), sSubsMixQuoDataCompact("+12", {3, 5}, "%"));
    // A moneyness over a strike of 0 is not finite: no text, and no search
    // for a decimal point that a huge text would not have.
    EXPECT_EQ(sFormatPercent(INFINITY), "");
    EXPECT_EQ(sFormatPercent(-INFINITY), "");
    EXPECT_EQ(sFormatPercent(NAN), "");
    // The largest magnitudes still format as a long run of digits, of which the first four
    // characters are compared.
    EXPECT_EQ(sFormatPercent(3.0e38f).substr(0, 4), "+300");

    EXPECT_EQ(sCompactPrice(12345, 2), sSubsMixQuoDataCompact("123", {4, 5}));
    EXPECT_EQ(sCompactPrice(5, 2), sSubsMixQuoDataCompact("0", {0, 5}));
    // The minus sign must survive an integer part of 0: -5 with two decimals is -0.05, and "0"
    // alone would lose the sign.
    EXPECT_EQ(sCompactPrice(-5, 2), sSubsMixQuoDataCompact("-0", {0, 5}));
    EXPECT_EQ(sCompactPrice(7, 40), sSubsMixQuoDataCompact("0", {0, 0, 0, 0, 0, 0, 0, 0, 7}));  // decimals clamped to 9
    // A negative number of decimals acts as 0, so the value is written whole.
    EXPECT_EQ(sCompactPrice(7, -3), "7");

    struct T_Case {
        std::string sText;
        int32_t iValue;
    };
    // Compact decimals count as further digits, so a text of 1.25 gives 125 and one of +12.34 %
    // gives 1234. Reading stops at the percent sign, values outside 32 bits stop at the nearest
    // limit, and texts without a leading number give 0.
    const T_Case kCases[] = {{sSubsMixQuoDataCompact("+12", {3, 4}, "%"), 1234},
                             {sSubsMixQuoDataCompact("-5", {0, 0}, "%"), -500},
                             {sSubsMixQuoDataCompact("1", {2, 5}), 125},
                             {"99999999999999999999", INT32_MAX},
                             {"-99999999999", INT32_MIN},
                             {"", 0},
                             {"市價", 0},
                             {"12%34", 12}};
    for (const T_Case& c : kCases) EXPECT_EQ(iSortValueOfText(c.sText), c.iValue) << c.sText;
    EXPECT_EQ(iSortValueTimes10000("35.12"), 351200);
    // The product is cut toward zero: -0.00019 times 10000 is -1.9 and becomes -1, where rounding
    // would give -2.
    EXPECT_EQ(iSortValueTimes10000("-0.00019"), -1);
    EXPECT_EQ(iSortValueTimes10000("1e300"), INT32_MAX);
    EXPECT_EQ(iSortValueTimes10000("abc"), 0);
}

// Puts a warrant kernel in memory behind the global lookup, so the rows under test find their
// commodities the way they look up any kernel. Tests add records with rAdd, then build rows
// through pRow or load them into a C_SubsQuoData.
class SubsMixQuo : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
    }
    // The global lookup holds a plain pointer to m_manager, which dies with the fixture; it must
    // be cleared before then.
    void TearDown() override { N_ApKernel::vSetLookupManager(nullptr); }
    // A commodity of the name table and the kernel: kind 2 warrants, 0 listed, 1 OTC.
    T_Rec& rAdd(uint16_t wKind, uint16_t wCode, const char* pszCode, const char* pszName) {
        m_dir.vAdd(static_cast<uint8_t>(wKind), wCode, pszCode, pszName, 2);
        T_Rec& r = m_kernel.m_mRecs[tSubsMixQuoDataKey(wKind, wCode)];
        r.sCode = pszCode, r.sName = pszName;
        // Prices are whole numbers scaled by the two decimals: the reference is 10.00, the limits
        // 11.00 and 9.00. Percentages in the tests below are worked against this 1000.
        r.m = {{"小數位數", 2}, {"參考價", 1000}, {"漲停價", 1100}, {"跌停價", 900}};
        return r;
    }
    // Returns a row that is ready to be read: the key goes in first, then the row is initialised
    // on the spot, without the init thread. Failures are reported, but the row is still returned.
    std::unique_ptr<T_SubsQuoRow> pRow(uint16_t wKind, uint16_t wCode) {
        auto p = std::make_unique<T_SubsQuoRow>();
        EXPECT_TRUE(p->bSetKey(tSubsMixQuoDataKey(wKind, wCode)));
        EXPECT_TRUE(p->bEnsureInitialised(true));
        return p;
    }
    // Asks one column for its cell. The item name must match a column exactly, including the space
    // inside "代 碼", because the found item is used directly.
    static T_CellInfo tCell(C_SubsQuoData& d, const char* pszItem, T_SubsQuoRow& r) {
        T_CellInfo t;
        d.pFindItem(pszItem)->vGetCellInfo(&r, &t, false);
        return t;
    }
    // Polls until the init thread has ended. Tests call it before they look into m_vRows, which
    // that thread is still filling in until then.
    static void vWaitInit(C_SubsQuoData& d) {
        while (d.bInitRunning()) N_Platform::vSleep(1);
    }

    C_FakeNameDirectory m_dir;
    // Declared before m_manager, which keeps its address: members are destroyed in reverse order,
    // so the manager goes first.
    C_WarrantKernel m_kernel;
    C_Manager m_manager;
};

// Runs one record through many field sets and checks text and colours per column, then the text
// columns and the differences between the three kinds.
TEST_F(SubsMixQuo, ColumnCells) {
    T_Rec& rec = rAdd(2, 10001, "H-0001", "權證甲");
    C_SubsQuoData d;
    ASSERT_EQ(d.m_vItems.size(), 27u);
    // One cell to check. mFields is laid over the four standard prices, so a case names just the
    // fields that matter to its column.
    struct T_Case {
        const char* pszWhat;
        const char* pszItem;
        std::map<std::string, int32_t> mFields;
        std::string sText;
        int32_t iColor, iBack = -1;  // -1: not checked
    };
    // Worked values: 振幅 is (1050 - 990) / 1000 = 6 %, and 買賣氣 is 100 / 200 = 50 %. 現量 compares the
    // trade with the middle of bid and ask: 1000 lies above (990 + 1000) / 2 = 995 and gives 12,
    // while 1000 against a middle of exactly 1000 gives 11. Prices beyond a limit are coloured
    // like those at it, and a zero divisor leaves the text empty.
    const T_Case kCases[] = {
        {"bid at market", "買進", {{"委買價一", 999999}}, "市價", 12},
        {"ask at market", "賣出", {{"委賣價一", 999999}}, "市價", 11},
        {"bid", "買進", {{"委買價一", 1005}}, sSubsMixQuoDataCompact("10", {0, 5}), 12, 0},
        {"trade at limit up", "成交", {{"成交價", 1100}}, sSubsMixQuoDataCompact("11", {0, 0}), 14, 12},
        {"trade above limit up", "成交", {{"成交價", 1200}}, sSubsMixQuoDataCompact("12", {0, 0}), 14, 12},
        {"trade at limit down", "成交", {{"成交價", 900}}, sSubsMixQuoDataCompact("9", {0, 0}), 14, 9},
        {"no trade", "成交", {{"成交價", 0}}, "", 0, 0},
        {"change up", "漲跌", {{"成交價", 1005}}, "+" + sSubsMixQuoDataCompact("0", {0, 5}), 12},
        {"change down", "漲跌", {{"成交價", 995}}, "-" + sSubsMixQuoDataCompact("0", {0, 5}), 11},
        {"no change", "漲跌", {{"成交價", 1000}}, "", 15},
        {"change without trade", "漲跌", {{"成交價", 0}}, "", 15},
        {"percent without trade", "漲幅", {{"成交價", 0}}, "", 15},
        {"percent up", "漲幅", {{"成交價", 1050}}, sSubsMixQuoDataCompact("+5", {0, 0}, "%"), 12},
        {"volume ratio at the previous volume", "量增率", {{"總成交量", 500}, {"昨收量", 500}},
         sSubsMixQuoDataCompact("+100", {0, 0}, "%"), 15},
        {"volume ratio without previous volume", "量增率", {{"總成交量", 500}, {"昨收量", 0}}, "", 15},
        {"range", "振幅", {{"最高價", 1050}, {"最低價", 990}}, sSubsMixQuoDataCompact("+6", {0, 0}, "%"), 15},
        {"buy-sell ratio below", "買賣氣", {{"內盤量", 200}, {"外盤量", 100}}, sSubsMixQuoDataCompact("+50", {0, 0}, "%"), 11},
        {"buy-sell ratio without inside", "買賣氣", {{"內盤量", 0}, {"外盤量", 100}}, "", 15},
        {"current volume above the middle", "現量", {{"現成交量", 7}, {"委買價一", 990}, {"委賣價一", 1000}, {"成交價", 1000}},
         "7", 12},
        {"current volume at the middle", "現量", {{"現成交量", 7}, {"委買價一", 990}, {"委賣價一", 1010}, {"成交價", 1000}},
         "7", 11},
        {"limit volume up", "停板量", {{"漲停板量", 3}, {"跌停板量", 4}}, "3", 15},
        {"limit volume down", "停板量", {{"漲停板量", 0}, {"跌停板量", 4}}, "4", 15},
        {"previous close", "昨收", {}, sSubsMixQuoDataCompact("10", {0, 0}), 15, 0},
        {"total volume", "總量", {{"總成交量", 1234}}, "1234", 15},
    };
    for (const T_Case& c : kCases) {
        // The record is set back for each case; fields left from the case before would otherwise
        // leak into columns that read them.
        rec.m = {{"小數位數", 2}, {"參考價", 1000}, {"漲停價", 1100}, {"跌停價", 900}};
        for (const auto& [k, v] : c.mFields) rec.m[k] = v;
        // A new row per case, made after the record is filled, so no copy kept by an earlier row
        // can reach the cell.
        auto r = pRow(2, 10001);
        const T_CellInfo t = tCell(d, c.pszItem, *r);
        EXPECT_EQ(t.strData, c.sText) << c.pszWhat;
        EXPECT_EQ(t.iTextColor, c.iColor) << c.pszWhat;
        if (c.iBack >= 0) {
            EXPECT_EQ(t.iBackColor, c.iBack) << c.pszWhat;
            EXPECT_EQ(t.iBackColorKind, 0) << c.pszWhat;
        }
    }
    // Texts: the name by family, the code, the underlying and the expiry.
    rec.mText = {{"標的股名稱", "台積電"}, {"到期日", "2026/06/30"}};
    auto r = pRow(2, 10001);
    EXPECT_EQ(tCell(d, "名稱", *r).strData, "權證甲");
    EXPECT_EQ(tCell(d, "名稱", *r).iTextColor, 15);
    EXPECT_EQ(tCell(d, "代 碼", *r).strData, "700001");  // the shown form of H-0001
    EXPECT_EQ(tCell(d, "代 碼", *r).iTextColor, 7);
    EXPECT_EQ(tCell(d, "標的股", *r).strData, "台積電");
    EXPECT_EQ(tCell(d, "標的股", *r).iTextColor, 14);
    EXPECT_EQ(tCell(d, "到期日", *r).strData, "2026/06/30");
    // The stock is given an underlying name on purpose: the column must stay empty because of the
    // kind, not because the text is missing.
    rAdd(0, 2330, "2330", "台積電").mText = {{"標的股名稱", "x"}};
    auto s = pRow(0, 2330);
    EXPECT_EQ(tCell(d, "名稱", *s).iTextColor, 14);
    EXPECT_EQ(tCell(d, "標的股", *s).strData, "");
    EXPECT_EQ(tCell(d, "隱含波動率", *s).strData, "");
    // A stock has no text here at all, unlike a warrant whose pricing is not ready, which shows
    // 價平.
    EXPECT_EQ(tCell(d, "價內外程度", *s).strData, "");
    rAdd(1, 6488, "6488", "環球晶");
    // The temporary row lives until the end of the full expression, so the cell is filled from a
    // live row.
    EXPECT_EQ(tCell(d, "名稱", *pRow(1, 6488)).iTextColor, 10);
}

// Asking 名稱 whether it changed is what refreshes the row's flags; its own answer stays false here.
// The other columns then answer from what that call found, so 名稱 has to be asked first in each
// pass.
TEST_F(SubsMixQuo, NameColumnKeepsTheChangeFlags) {
    T_Rec& rec = rAdd(2, 10001, "H-0001", "權證甲");
    C_SubsQuoData d;
    auto r = pRow(2, 10001);
    auto* pName = d.pFindItem("名稱");
    pName->bIsChanged(r.get(), 0);  // the handle keeps its first copies
    rec.m["成交價"] = 1010, rec.m["總成交量"] = 5;
    EXPECT_FALSE(pName->bIsChanged(r.get(), 0));
    EXPECT_TRUE(r->m_abFlags[T_SubsQuoRow::kFlagTrade]);
    EXPECT_TRUE(r->m_abFlags[T_SubsQuoRow::kFlagVolume]);
    EXPECT_TRUE(d.pFindItem("成交")->bIsChanged(r.get(), 0));
    EXPECT_TRUE(d.pFindItem("漲幅")->bIsChanged(r.get(), 0));
    // The high was not touched, so a new trade and volume must not mark its column.
    EXPECT_FALSE(d.pFindItem("最高")->bIsChanged(r.get(), 0));
    // A second pass compares with the values taken by the first, finds no difference and clears
    // the flags again.
    EXPECT_FALSE(pName->bIsChanged(r.get(), 0));  // nothing moved since
    EXPECT_FALSE(r->m_abFlags[T_SubsQuoRow::kFlagTrade]);
    EXPECT_FALSE(d.pFindItem("成交")->bIsChanged(r.get(), 0));
    rec.m["最低價"] = 990;
    pName->bIsChanged(r.get(), 0);
    // 振幅 is computed from the high and the low, so a new low alone has to mark it.
    EXPECT_TRUE(d.pFindItem("振幅")->bIsChanged(r.get(), 0));
    // A warrant whose context is not ready never counts as repriced.
    EXPECT_FALSE(r->m_abFlags[T_SubsQuoRow::kFlagPricing]);
    EXPECT_FALSE(d.pFindItem("代 碼")->bIsChanged(r.get(), 0));
}

// The pricing columns of a ready call: strike 100, 30 days, volatility 32.5 %.
TEST_F(SubsMixQuo, PricingColumnsOfAReadyWarrant) {
    rAdd(2, 10001, "H-0001", "權證甲");
    C_SubsQuoData d;
    N_TRANS_SUBS::T_SubsInfo t;
    t.strKind = "C", t.strStrike = "100.00", t.strRatio = "0.100", t.strHisVolatility = "32.50", t.strTD1Y = "1.60";
    // The last exercise day lies 30 days after the date given to bCreateModule below.
    t.strExerEnd = "2026/02/01", t.strLimitPrice = "0";
    // S is the price of the underlying and W that of the warrant, in the order bRecalculateFrom
    // takes them.
    struct T_Case {
        float S, W;
        std::string sPrefix;
        int32_t iColor;
        bool bNegative;
    };
    // Against the strike of 100 the three prices lie below, above and on it. Each W leaves room
    // for a volatility to be found: at 110 the exercise value is (110 - 100) x 0.100 = 1.00, and
    // 1.05 lies above it.
    const T_Case kCases[] = {{90.0f, 0.06f, "價外", 15, true}, {110.0f, 1.05f, "價內", 11, false}, {100.0f, 0.40f, "價平", 11, false}};
    for (const T_Case& c : kCases) {
        auto r = pRow(2, 10001);
        r->m_pPricing = std::make_unique<C_SubsFormulaContext>();
        // The day is passed in rather than read from the clock, so the results do not depend on
        // when the test runs.
        ASSERT_TRUE(r->m_pPricing->bCreateModule(t, static_cast<int>(llDaysFromEpoch(2026, 1, 2))));
        ASSERT_TRUE(r->m_pPricing->bRecalculateFrom(c.S, c.W));
        const T_CellInfo m = tCell(d, "價內外程度", *r);
        // Four bytes are the two characters of the prefix, two bytes each; whatever follows at
        // index 4 is the sign or first digit of the percentage.
        EXPECT_EQ(m.strData.substr(0, 4), c.sPrefix) << c.S;
        EXPECT_EQ(m.iTextColor, c.iColor) << c.S;
        if (c.sPrefix == "價平") EXPECT_EQ(m.strData, "價平");
        else EXPECT_EQ(m.strData.size() > 4 && m.strData[4] == '-', c.bNegative) << c.S;
        const T_CellInfo iv = tCell(d, "隱含波動率", *r);
        // The module keeps the volatility as a fraction; the column shows it as a percentage
        // through the same float formatting.
        const float p = static_cast<float>(r->m_pPricing->m_pModule->m_dImpliedVol * 100.0);
        EXPECT_EQ(iv.strData, p == 0.0f ? std::string() : sFormatPercent(p)) << c.S;
        // Without this check a volatility of 0 would pass, since the comparison above accepts an
        // empty text for it.
        EXPECT_FALSE(iv.strData.empty()) << c.S;
    }
    // A context that is not ready: no volatility, at the money.
    auto r = pRow(2, 10001);
    r->m_pPricing = std::make_unique<C_SubsFormulaContext>();
    EXPECT_EQ(tCell(d, "隱含波動率", *r).strData, "");
    EXPECT_EQ(tCell(d, "價內外程度", *r).strData, "價平");
}

TEST_F(SubsMixQuo, LoadsPushKeysAndTheInitThread) {
    // All forty share one code text; what tells them apart is wCode.
    for (uint16_t i = 0; i < 40; ++i) rAdd(2, static_cast<uint16_t>(10001 + i), "H-0001", "權證");
    rAdd(0, 2330, "2330", "台積電");
    // The default key is the bad one: it is counted among the keys received but gets no row. That
    // makes 1 + 1 + 40 + 1 = 43 keys and 42 rows.
    std::vector<T_StockInfoKeys> v = {tSubsMixQuoDataKey(0, 2330), T_StockInfoKeys{}};
    for (uint16_t i = 0; i < 40; ++i) v.push_back(tSubsMixQuoDataKey(2, static_cast<uint16_t>(10001 + i)));
    v.push_back(tSubsMixQuoDataKey(0xFF, 30000));  // a kind that is never pushed
    // Capture has to start before the load, whose first trace lines come at once.
    C_TraceCapture trace;
    C_SubsQuoData d;
    d.vLoadKeys(v);
    vWaitInit(d);
    EXPECT_TRUE(trace.bHasLineStarting("[商品Initial]Key有誤["));
    EXPECT_TRUE(trace.bHasLineStarting("[商品Initial]共[43]筆"));
    EXPECT_TRUE(trace.bHasLineStarting("[商品Initial]C_Thread結束，共[42]筆"));
    ASSERT_EQ(d.iGetRowCount(), 42);
    // Rows 0 to 40 are the stock and the forty warrants. The last row, of kind 0xFF, has no record
    // in the kernel and is left out.
    for (int i = 0; i < 41; ++i) EXPECT_TRUE(d.m_vRows[static_cast<size_t>(i)]->bIsInitialised()) << i;
    EXPECT_EQ(d.m_vPushKeys.size(), 40u);  // the stock is shown, not pushed
    for (const T_StockInfoKeys& k : d.m_vPushKeys) EXPECT_EQ(k.wKind(), 2);
    // A key set again is initialised again before it is shown.
    T_SubsQuoRow& r0 = *d.m_vRows[0];
    ASSERT_TRUE(r0.bSetKey(tSubsMixQuoDataKey(2, 10005)));
    EXPECT_FALSE(r0.bIsInitialised());
    // With false the row is not initialised on the spot, so it still answers that it is not ready.
    EXPECT_FALSE(r0.bEnsureInitialised(false));
    // Fetching a row for display initialises it on demand. Row 0 was the stock and now carries a
    // warrant's key, which m_bWarrant confirms.
    ASSERT_EQ(d.pGetRow(0), &r0);
    EXPECT_TRUE(r0.m_bWarrant);

    // Push registration and its trace lines.
    d.vRegisterPush(true);
    EXPECT_TRUE(trace.bHasLineStarting("[權證綜合報價]權證商品全部註冊"));
    d.vRegisterPush(false);
    EXPECT_TRUE(trace.bHasLineStarting("[權證綜合報價]權證商品部分註冊"));
    d.vUnregisterPush(false);
    EXPECT_TRUE(trace.bHasLineStarting("[權證綜合報價]權證商品部分反註冊"));
    // Unregistering also empties the list of push keys.
    EXPECT_TRUE(d.m_vPushKeys.empty());

    // Commodities: at once, without the thread.
    std::vector<C_Commodity> vc = {C_Commodity(tSubsMixQuoDataKey(0, 2330)), C_Commodity(T_StockInfoKeys{}), C_Commodity(tSubsMixQuoDataKey(2, 10002))};
    d.vLoadCommodities(vc);
    EXPECT_TRUE(trace.bHasLineStarting("[商品Initial]Commodity有誤"));
    // The invalid commodity is dropped, the other two replace the 42 rows, and no wait is needed
    // before reading them.
    ASSERT_EQ(d.iGetRowCount(), 2);
    EXPECT_TRUE(d.m_vRows[0]->bIsInitialised());
    EXPECT_EQ(d.m_vPushKeys.size(), 1u);
    std::vector<T_StockInfoKeys> vOut;
    d.vGetKeysInOrder(vOut);
    ASSERT_EQ(vOut.size(), 2u);
    EXPECT_EQ(vOut[0].wCode(), 2330);
    EXPECT_EQ(vOut[1].wCode(), 10002);
    EXPECT_EQ(vOut[1].wKind(), 2);
}

// Releasing the rows while the init thread is at work must end the thread before the call returns.
TEST_F(SubsMixQuo, InitThreadStopsOnRequest) {
    std::vector<T_StockInfoKeys> v;
    for (uint16_t i = 0; i < 3000; ++i) v.push_back(tSubsMixQuoDataKey(2, static_cast<uint16_t>(20001 + i)));
    C_TraceCapture trace;
    C_SubsQuoData d;
    d.vLoadKeys(v);
    // Waiting for the start line makes sure the release interrupts a running thread and not one
    // that has yet to begin.
    ASSERT_TRUE(trace.bWaitForLine("[商品Initial]C_Thread開始"));
    d.vReleaseRows();  // 3000 rows take at least 3 s of sleeps: it stops well before
    EXPECT_FALSE(d.bInitRunning());
    EXPECT_TRUE(trace.bHasLineStarting("[商品Initial]C_Thread已Init["));
    // The closing line gives the number of rows loaded, 3000, even though the thread was stopped
    // part way.
    EXPECT_TRUE(trace.bHasLineStarting("[商品Initial]C_Thread結束，共[3000]筆"));
    EXPECT_EQ(d.iGetRowCount(), 0);
}

// Checks that a sort changes m_vSortIndex and leaves m_vRows in load order, so that keys and rows
// are read through the index.
TEST_F(SubsMixQuo, SortByCellTexts) {
    const int32_t kTrades[] = {1010, 1050, 990, 1000};
    const char* const kCodes[] = {"H-0003", "H-0001", "H-0004", "H-0002"};
    std::vector<T_StockInfoKeys> v;
    for (uint16_t i = 0; i < 4; ++i) {
        rAdd(2, static_cast<uint16_t>(10001 + i), kCodes[i], "權證").m["成交價"] = kTrades[i];
        v.push_back(tSubsMixQuoDataKey(2, static_cast<uint16_t>(10001 + i)));
    }
    C_SubsQuoData d;
    d.vLoadKeys(v);
    vWaitInit(d);
    struct T_Case {
        const char* pszColumn;
        // Positions in load order: {1, 0, 3, 2} for 成交 means 10.50, 10.10, 10.00, 9.90.
        std::vector<int32_t> vOrder;
    };
    const T_Case kCases[] = {
        {"成交", {1, 0, 3, 2}},      // descending by value
        {"漲幅", {1, 0, 3, 2}},      // +5.00 %, +1.00 %, empty (0), -1.00 %
        {"代 碼", {1, 3, 0, 2}},     // ascending by text
    };
    for (const T_Case& c : kCases) {
        ASSERT_TRUE(d.bSortByColumn(c.pszColumn)) << c.pszColumn;
        EXPECT_EQ(d.m_vSortIndex, c.vOrder) << c.pszColumn;
        std::vector<T_StockInfoKeys> vOut;
        d.vGetKeysInOrder(vOut);
        for (size_t i = 0; i < vOut.size(); ++i) EXPECT_EQ(vOut[i], v[static_cast<size_t>(c.vOrder[i])]) << c.pszColumn;
        EXPECT_EQ(d.pGetRow(0), d.m_vRows[static_cast<size_t>(c.vOrder[0])].get());
    }
    // 名稱 keeps the order; an unknown name falls back to the natural one.
    EXPECT_FALSE(d.bSortByColumn("名稱"));
    // The order of the sort before is still in place, although the call answered false.
    EXPECT_EQ(d.m_vSortIndex.size(), 4u);
    EXPECT_FALSE(d.bSortByColumn("沒有"));
    // An empty index stands for load order.
    EXPECT_TRUE(d.m_vSortIndex.empty());
    // A row not yet initialised sorts as "0".
    ASSERT_TRUE(d.m_vRows[2]->bSetKey(v[2]));
    ASSERT_TRUE(d.bSortByColumn("成交"));
    EXPECT_EQ(d.m_vSortIndex.back(), 2);
    EXPECT_FALSE(d.m_vRows[2]->bIsInitialised());  // sorting starts no initialisation
    // A position beyond a shorter sort index (a reload under way) gives null.
    d.m_vSortIndex.resize(2);
    // Position 3 still has a row but no longer an entry in the index; position 4 is beyond both.
    EXPECT_EQ(d.pGetRow(3), nullptr);
    EXPECT_EQ(d.pGetRow(4), nullptr);
    C_SubsQuoData empty;
    // Without rows there is nothing to sort, even by a column that exists.
    EXPECT_FALSE(empty.bSortByColumn("成交"));
}

}  // namespace
