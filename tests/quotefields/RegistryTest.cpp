/*
 * Checks the table that maps column names to indexes and the factory that builds a column from a
 * name. A name is looked up to an index, and an unknown one gives -1, a null column and a trace
 * line. kAllNames is the reference list: the tests walk it to prove that each index from 0 to 189
 * has one name or is a known gap, and that each name yields a column. The last test destroys the
 * table and expects lookup and factory to fail quietly.
 */
#include "foundation/Singleton.h"
#include "support/FakeHub.h"
#include "support/TraceCapture.h"

#include "quotefields/FieldBase.h"
#include "quotefields/QuoteData.h"
#include "quotefields/DifSignalItems.h"
#include "quotefields/FundamentalItems.h"
#include "quotefields/IndicatorItems.h"
#include "quotefields/MaAlignmentItems.h"
#include "quotefields/NearHighRsvItems.h"
#include "quotefields/PriceVolumeItems.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "quotefields/RangeOrderItems.h"
#include "quotefields/RsvDifSignalItems.h"
#include "quotefields/TrendItems.h"
#include "quotefields/ValueItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace N_Quote::C_Quote_Field;

namespace {

// Every name of the registry, in index order.
const char* const kAllNames[] = {
    "名稱", "代碼", "買進", "賣出", "成交", "漲跌", "漲幅", "總量", "現量", "內盤", "外盤", "開盤", "最高",
    "最低", "參考", "昨收量", "量增率", "振幅", "買賣氣", "買量", "賣量", "停板量", "今定盤", "昨定盤", "狀態",
    "註記", "權值", "市值億", "點數", "價差", "未平倉", "到期日", "標的股", "備註", "今日均", "筆數", "昨日均",
    "總金額", "創今高", "破今低", "預估量", "估昨比", "日RSV", "分RSV", "日DIF", "分DIF", "興櫃漲幅", "興櫃漲跌",
    "日J2", "分J2", "YOY", "MOM", "EPS", "券資比", "券增量", "法人買賣超", "日D-M", "分D-M", "股本", "毛利率",
    "營益率", "本益比", "股價淨值比", "殖利率", "淨利率", "MA1", "MA2", "MA3", "MA4", "MA5", "昨日量增率", "次高",
    "次低", "收上", "走上", "排上", "列上", "收合", "走合", "排合", "列合", "總合", "標上", "轉上", "強上",
    "直上", "小合", "資餘率", "近上", "短上", "極上", "極簡上", "微上", "基上", "順上", "振高上", "有上", "和上",
    "中上", "停總比", "漲停板", "備註2", "股東權益報酬率", "資產報酬率", "負債比率", "現金股利", "自由現金流",
    "淨值", "業外營收比率", "大戶比", "大戶增比", "散戶比", "散戶增比", "日MACD", "分MACD", "端上", "錦上",
    "昨S", "備註3", "備註4", "備註5", "簡1", "簡2", "M1", "M2", "普1", "普2", "鼎1", "鼎2", "S比", "昨合",
    "漲昨", "昨漲比", "金額", "評價", "昨M2", "備註6", "前合", "合變", "M01", "M02", "M3", "昨M3", "振今",
    "當沖率", "EPS年增率", "借券增減", "借券餘額", "昨M1", "M4", "M5", "M6", "昨總", "普3", "極2上", "普4",
    "M7", "極3", "總變", "振2", "項次", "週幅", "月幅", "季幅", "年幅", "大差額", "大單", "大單外盤",
    "中單外盤", "小單外盤", "大單內盤", "中單內盤", "小單內盤", "周轉率", "趨勢"};

// Every name the registry can hold, found through the lookup over all the
// Big5 texts the registry gives back for its indexes.
TEST(RegistryTest, NamesCoverEveryIndexButTheGaps) {
    // The lookup needs the table: without it even a valid name gives -1, as the exit test below
    // shows.
    BuildQuoteFieldTable();
    // These 15 indexes have no name. Together with the 175 names they make up the 190 indexes from
    // 0 to 189, so a new column that takes a gap has to change both lists and the count below.
    const std::set<int32_t> gaps = {62, 63, 64, 80, 81, 87, 89, 97, 98, 99, 102, 103, 104, 112, 149};
    struct T_Case {
        const char* pszName;
        int32_t iIndex;
    };
    const T_Case samples[] = {{"名稱", 0},     {"興櫃漲幅", 46}, {"興櫃漲跌", 47}, {"本益比", 61}, {"股價淨值比", 65},
                              {"備註2", 115},  {"簡2", 136},     {"M1", 137},     {"評價", 148},  {"昨M2", 150},
                              {"項次", 175},   {"趨勢", 189},    {"日D-M", 56},   {"極2上", 169}, {"周轉率", 188}};
    for (const T_Case& c : samples) EXPECT_EQ(FindQuoteFieldIndex(c.pszName), c.iIndex) << c.iIndex;
    // Only the exact bytes match: a trailing space, a shortened name, another letter case or one
    // extra byte each miss.
    for (const char* psz : {"名稱 ", "", "名", "m1", "趨勢\xA1"}) EXPECT_EQ(FindQuoteFieldIndex(psz), -1) << psz;

    // Each index either has exactly one name or is a gap.
    std::map<int32_t, int> count;
    int32_t iNames = 0;
    // Starts every index at 0, so that one no name reaches still appears in the final check
    // instead of being absent from the map.
    for (int32_t i = 0; i <= 189; ++i) count[i] = 0;
    for (const char* psz : kAllNames) {
        const int32_t i = FindQuoteFieldIndex(psz);
        // Stops the test at the first unknown name, before -1 could be counted as an index.
        ASSERT_GE(i, 0) << psz;
        ++count[i];
        ++iNames;
    }
    EXPECT_EQ(iNames, 175);
    // A name missing from the list shows up as 0 at its index, and two names sharing an index show
    // up as 2.
    for (auto& kv : count) EXPECT_EQ(kv.second, gaps.count(kv.first) ? 0 : 1) << kv.first;
}

TEST(RegistryTest, FactoryTitlesArgumentsAndUnknownNames) {
    C_FakeHub hub;
    C_TraceCapture trace;
    ASSERT_TRUE(trace.bListening());
    struct T_Case {
        const char* pszName;
        const char* pszTitle;   // null: no column
    };
    // The two 興櫃 columns carry a title that differs from their name and equals the name of another
    // column, so a title cannot be used to look a column up again.
    const T_Case cases[] = {{"名稱", "名稱"},   {"興櫃漲幅", "漲跌"}, {"興櫃漲跌", "漲幅"},
                            {"備註5", "備註5"}, {"名稱 ", nullptr},  {"普9", nullptr}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The caller owns the new column; the unique_ptr deletes it at the end of each round and
        // also copes with the null of an unknown name.
        std::unique_ptr<C_Field_Base> p(pNewItem(c.pszName, 6));
        if (!c.pszTitle) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sTitle(), c.pszTitle);
        EXPECT_EQ(p->iGetParam(), 6);
    }
    // Both lines are awaited before the trace is counted, since a count taken earlier could miss
    // one still on its way.
    EXPECT_TRUE(trace.bWaitForLine("[C_Quote_Field] pNewItem(-1,名稱 ) 欄位沒加到"));
    EXPECT_TRUE(trace.bWaitForLine("[C_Quote_Field] pNewItem(-1,普9) 欄位沒加到"));
    int iUnknown = 0;
    // Each comparison adds 1 or 0. The total of 2 shows that the four valid names wrote no such
    // line.
    for (const std::string& s : trace.vLines()) iUnknown += s.find("pNewItem(-1,") != std::string::npos;
    EXPECT_EQ(iUnknown, 2);

    // Two columns of one name are separate objects with their own data.
    const T_StockInfoKeys k = tStockKey(0, 2330);
    hub.rAdd(0, k).mInt = {{3, 2}, {6, 5150}, {12, 5000}, {13, 5500}, {14, 4500}};
    std::unique_ptr<C_Field_Base> a(pNewItem("成交", 4)), b(pNewItem("成交", 0));
    N_Quote::T_QuoteRow row;
    // Ties the row to its stock in the hub, and has to come before the sort values are read.
    row.bSetCommodity(k);
    // The price 5150 with 2 in field 3 stands for 51.50 and sorts as 515000, which is 51.50 times
    // 10000.
    EXPECT_EQ(a->iGetSortInt(row), 515000);
    EXPECT_EQ(b->iGetSortInt(row), 515000);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->iGetParam(), 4);
    EXPECT_EQ(b->iGetParam(), 0);
}

TEST(RegistryTest, EveryNameCreatesItsColumn) {
    C_FakeHub hub;
    for (const char* psz : kAllNames) {
        std::unique_ptr<C_Field_Base> p(pNewItem(psz, 0));
        ASSERT_NE(p, nullptr) << psz;
        const int32_t i = FindQuoteFieldIndex(psz);
        EXPECT_EQ(p->sTitle(), i == 46 ? "漲跌" : i == 47 ? "漲幅" : psz) << psz;
    }
    // No family makes a column for an index without a name.
    for (int32_t i : {62, 63, 64, 80, 81, 87, 89, 97, 98, 99, 102, 103, 104, 112, 149}) {
        // The family functions are called directly with the index, because no name leads to a gap.
        // Each one must refuse it, or a column would exist that the registry cannot name.
        for (C_Field_Base* (*fn)(int32_t) :
             {pNewPriceVolumeItem, pNewDifSignalItem, pNewMaAlignmentItem, pNewRsvDifSignalItem, pNewFundamentalItem,
              pNewIndicatorItem, pNewNearHighRsvItem, pNewValueItem, pNewRangeOrderItem, pNewTrendItem}) {
            std::unique_ptr<C_Field_Base> p(fn(i));
            EXPECT_EQ(p, nullptr) << i;
        }
    }
}

TEST(RegistryExitTest, NoColumnAfterTheRegistryIsGone) {
    // The statement runs in a child process, so destroying the table there leaves it intact for
    // the other tests. The child reports through its exit code: 0 only if both the factory gave
    // null and the lookup gave -1.
    EXPECT_EXIT(
        {
            BuildQuoteFieldTable();
            N_System::N_Memory::C_Singleton<C_QuoteFieldTable>::vDestroy();
            const bool bNone = N_Quote::C_Quote_Data::pNewQuoteItem("名稱", 0) == nullptr &&
                               FindQuoteFieldIndex("名稱") == -1;
            std::_Exit(bNone ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
