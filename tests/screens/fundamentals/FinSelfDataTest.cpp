// The financial screening's row source over a temporary BASIC.DB holding
// FINHEALTH rows of the test quote server's six stocks (1101, 2317, 2330,
// 2603 listed; 5347, 6488 OTC): the clause, the market and list filter, the
// quote conditions, the own columns, the ranking and the potential-stock save.
#include "screens/fundamentals/FinSelfData.h"

#include "support/TraceCapture.h"
#include "support/FakeHub.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "fundamentals/BrieflyResultSql.h"
#include "lists/StockListFile.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quotefields/FieldBase.h"
#include "quoteserver/MarketData.h"
#include "shell/ShellServices.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_TableFinSelf;
using N_GUI::N_Controls::T_CellInfo;
using N_Quote::T_QuoteRow;
using N_Quote::C_Quote_Field::C_Field_Base;

// A quote column over the hub's int field 60 (its value; /100 as double).
class C_FinSelfProbeColumn : public C_Field_Base {
public:
    // The constructor declares hub field 60 at once. The qualified name makes plain that this
    // class's own vDeclareData runs, as a virtual call in a constructor would not reach a derived
    // class.
    explicit C_FinSelfProbeColumn(const std::string& s) : C_Field_Base(s) { C_FinSelfProbeColumn::vDeclareData(); }
    void vDeclareData() override { m_mInt[60] = 0; }
    void vFormat(T_QuoteRow&, T_CellInfo& c) override { c.strData = std::to_string(I(60)); }
    // The two value methods differ by a factor of 100, which shows which one a filter uses: with
    // 1500 in the field, 成交 is compared as 15.00 and 總量 as 1500.
    int32_t iGetValue() override { return I(60); }
    double dGetValue() override { return I(60) / 100.0; }
};

class C_FinSelfRefreshes : public I_BackgroundKernels {
public:
    bool bAccountsLoaded() override { return true; }
    void vAccountsStep() override {}
    // The texts are kept in order of arrival, so a test can check both that a refresh was asked
    // for and how often.
    void vRefreshAlarmSettings(const char* psz) override { m_vTexts.emplace_back(psz); }
    void vAlarmRoutine() override {}
    void vRobotRoutine() override {}
    std::vector<std::string> m_vTexts;
};

// wKind is 0 for a listed stock and 1 for an OTC one, and together with wCode it forms the stock
// key.
struct T_FinSelfStock {
    uint16_t wKind, wCode;
    int32_t iProbe;   // hub field 60
};
// 2603 and 6488 share the value 1000. The ranking test needs this tie to show the second sort key
// at work, and the bounds test needs it for a range of exactly 1000.
const T_FinSelfStock kFinSelfStocks[] = {{0, 1101, 500}, {0, 2317, 1500}, {0, 2330, 2500},
                                         {0, 2603, 1000}, {1, 5347, 700}, {1, 6488, 1000}};

// SetUp builds the whole surroundings of the row source: name table, database, hub values and the
// global hooks. Each test then makes its own C_FinSelf_Data, sets market and conditions, calls
// bRunFilter and compares the stock codes in row order through sCodes.
class FinSelfDataTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    // The order matters: the root folder comes before all files, the name table before the
    // directory view over it, and the database before the rows that vSql inserts.
    void SetUp() override {
        vMakeRoot();
        const N_QuoteServer::C_MarketData market(7);
        const std::vector<uint8_t> v = market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        // The kind counts are read here because p is empty after the release below. Kinds outside
        // 0 to 7 are skipped.
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        // release gives up ownership of the table, so the unique_ptr will not delete it. TearDown
        // ends its life through vFreeNameTables.
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        {
            // bOpen has to come first, as the FINHEALTH table must exist before the insert at the
            // end of SetUp. The inner block ends this object before vSql opens the same file on a
            // connection of its own.
            C_BRIEFLY_RESULT_SQL t;
            ASSERT_TRUE(t.bOpen());
        }
        for (const T_FinSelfStock& s : kFinSelfStocks) m_hub.rAdd(0, tStockKey(s.wKind, s.wCode)).mInt[60] = s.iProbe;
        // Asked for 上市, this source returns the four stocks of kind 0; any other text returns the
        // two of kind 1.
        vSetFinSelfKernelKeys([](const char* psz, std::vector<T_StockInfoKeys>& v) {
            for (const T_FinSelfStock& s : kFinSelfStocks)
                if ((std::string(psz) == "上市") == (s.wKind == 0)) v.push_back(tStockKey(s.wKind, s.wCode));
        });
        // The hook keeps a pointer to a member of the fixture, so TearDown must reset it before
        // the fixture is destroyed.
        vSetBackgroundKernels(&m_refreshes);
        // Period, month growth, year growth.
        vSql("INSERT INTO FINHEALTH(basID, basYQTR, basLastMSALES_R, basLastYSALES_R) VALUES "
             "('1101', 20234, 5, 30), ('2317', 20230, 12.5, 20), ('2330', NULL, NULL, 10), "
             "('2603', 20233, -3, 20.004), ('5347', 20234, 0, 19.99), ('6488', 20232, 8, NULL)");
    }
    // The hooks are global and would otherwise reach into the next test. The group chooser is
    // reset here too, because a test may have installed one that refers to its own local
    // variables.
    void TearDown() override {
        vSetFinSelfKernelKeys(nullptr);
        vSetFinSelfGroupChooser(nullptr);
        vSetBackgroundKernels(nullptr);
        vFreeNameTables();
        vRemoveRoot();
    }
    // The function returns void because ASSERT_EQ leaves by a plain return. The error text is
    // freed only after the expectation has printed it, and sqlite3_free accepts null.
    void vSql(const std::string& s) {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &db));
        char* pszErr = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, s.c_str(), nullptr, nullptr, &pszErr)) << (pszErr ? pszErr : "");
        sqlite3_free(pszErr);
        sqlite3_close(db);
    }
    static std::string sCodes(C_FinSelf_Data& d) {
        std::string s;
        for (int32_t i = 0; i < d.iGetRowCount(); ++i) s += (s.empty() ? "" : " ") + d.sCodeAt(i);
        return s;
    }
    // The placeholder text shows up in the comparison if a column writes nothing. An unknown
    // column is reported with EXPECT, as ASSERT cannot be used in a function that returns a value,
    // so the call below still has to check p.
    static T_CellInfo tCell(C_FinSelf_Data& d, int32_t i, const std::string& sColumn) {
        T_CellInfo c;
        c.strData = "<untouched>";
        auto* p = d.pFindItem(sColumn);
        EXPECT_NE(nullptr, p) << sColumn;
        void* pRow = d.pGetRow(i);
        if (p) p->vGetCellInfo(pRow, &c, false);
        return c;
    }
    // The function takes over pNew: it goes into the slot of the deleted column, or is deleted if
    // no column has that name. A null pNew leaves a null slot, which the caller must erase before
    // the next use, since the loop reads through every pointer.
    static void vReplaceColumn(C_FinSelf_Data& d, const std::string& sName, C_GridView::I_Item* pNew) {
        for (auto& p : d.m_vItems) {
            if (p->m_sName != sName) continue;
            delete p;
            p = pNew;
            return;
        }
        delete pNew;
    }
    static std::vector<T_GridColumn> vGrid(const std::vector<std::string>& v) {
        std::vector<T_GridColumn> r;
        for (const std::string& s : v) {
            T_GridColumn c;
            c.vSet(s, s, 6, 1);
            r.push_back(c);
        }
        return r;
    }
    // A file that cannot be loaded gives an empty vector, just as a saved empty list does.
    std::vector<uint16_t> vSavedCodes(const std::string& sFile) {
        C_StockListFile f;
        std::vector<uint16_t> v;
        if (f.bLoad(-1, sFile))
            for (const T_StockInfoKeys& k : f.m_vKeys) v.push_back(k.wCode());
        return v;
    }

    C_FakeHub m_hub;
    C_FinSelfRefreshes m_refreshes;
};

// Only the health data's own columns end up in the clause. Quote columns such as 成交 or EPS are
// accepted but add nothing, as they are tested against the quotes later. 序號, 名稱, 代碼 and unknown
// names make the build fail.
TEST(FinSelfClause, ConditionsToTheClause) {
    struct T_Case {
        std::vector<std::pair<std::string, T_FinSelfBounds>> v;
        bool bOk;
        const char* pszClause;
    };
    const double N = kFinSelfNoBound;
    // The order in the clause is not the order of insertion: in the first case the year growth is
    // set second but comes first. Bounds are written with two decimals, so 1.005, which is stored
    // slightly below that value, becomes 1.00.
    const T_Case cases[] = {
        {{{"月營收成長率%", {5, N}}, {"月營收去年比%", {N, 20}}},
         true,
         "basLastYSALES_R <= 20.00 AND basLastMSALES_R >= 5.00  "},
        {{{"年度季別", {20231, 20234}}}, true, "basYQTR >= 20231.00 AND basYQTR <= 20234.00  "},
        {{{"月營收成長率%", {1.005, N}}}, true, "basLastMSALES_R >= 1.00  "},
        {{{"月營收成長率%", {N, N}}}, true, ""},
        {{{"成交", {10, 20}}, {"EPS", {1, N}}, {"總量", {N, 5}}, {"殖利率", {3, N}}}, true, ""},
        {{{"月營收去年比%", {-3, N}}, {"本益比", {N, 15}}}, true, "basLastYSALES_R >= -3.00  "},
        {{}, true, ""},
        {{{"序號", {1, N}}}, false, nullptr},
        {{{"名稱", {1, N}}}, false, nullptr},
        {{{"代碼", {1, N}}}, false, nullptr},
        {{{"不存在", {1, N}}}, false, nullptr},
    };
    for (const T_Case& c : cases) {
        C_FinSelf_Data d;
        for (const auto& [s, b] : c.v) d.m_mConditions[s] = b;
        C_TraceCapture trace;
        // The preset text shows that a failed build leaves the caller's string alone.
        std::string s = "<untouched>";
        ASSERT_EQ(c.bOk, d.bBuildFilterClause(s)) << (c.v.empty() ? "" : c.v[0].first);
        if (c.bOk) {
            EXPECT_EQ(c.pszClause, s);
        } else {
            EXPECT_EQ("<untouched>", s);
            EXPECT_TRUE(trace.bHasLineStarting("[財務選股--錯誤] 找不到資料庫欄位[" + c.v[0].first + "]"));
            EXPECT_FALSE(d.bRunFilter(nullptr)) << "the filter fails too";
        }
    }
}

// A negative result puts the first record ahead. Larger values come first, later values count only
// when earlier ones are equal, and the code text in ascending order settles a full tie. NaN ranks
// below even kFinSelfLowest, and two NaNs count as equal. Records with different numbers of values
// compare as 0, whatever their codes.
TEST(FinSelfSortOrder, StrictWeakWithNaNLowest) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct T_Case {
        std::vector<double> a, b;
        const char *pszA, *pszB;
        int iSign;
    };
    const T_Case cases[] = {
        {{2}, {1}, "2", "1", -1},          {{1}, {2}, "1", "2", 1},
        {{1, 5}, {1, 3}, "9", "1", -1},    {{1}, {1}, "1101", "2330", -1},
        {{nan}, {kFinSelfLowest}, "1", "2", 1}, {{nan}, {nan}, "2", "1", 1},
        {{1}, {1, 2}, "2", "1", 0},
    };
    for (const T_Case& c : cases) {
        T_FinSelfSortRecord a{0, c.a, c.pszA}, b{1, c.b, c.pszB};
        const int r = iCompareSortRecords(a, b);
        // Only the sign is compared, since the size of the result has no meaning.
        EXPECT_EQ(c.iSign, (r > 0) - (r < 0)) << c.pszA << " " << c.pszB;
        // Swapping the records must turn the sign round. Sorting relies on this, and plain
        // comparisons with NaN would break it.
        EXPECT_EQ(-c.iSign, (iCompareSortRecords(b, a) > 0) - (iCompareSortRecords(b, a) < 0));
    }
}

TEST_F(FinSelfDataTest, MarketsAndListsAdmitTheirStocks) {
    {
        // These files feed markets 3 and 4. Market 3 reads the user list with the list number in
        // its name, such as USERST2.DAT. Market 4 reads a potential-stock group, where number 0 is
        // FS_STK.DAT and number 3 is FS_STK03.dat with two digits.
        C_StockListFile f;
        f.m_sListName = "USERST2.DAT";
        f.vSetGroupKeys({tStockKey(0, 2330), tStockKey(1, 6488)});
        ASSERT_TRUE(f.bSave("USERST2.DAT"));
        C_StockListFile g;
        g.m_sListName = "FS_STK.DAT";
        g.vSetGroupKeys({tStockKey(0, 1101)});
        ASSERT_TRUE(g.bSave("FS_STK.DAT"));
        C_StockListFile h;
        h.m_sListName = "FS_STK03.dat";
        h.vSetGroupKeys({tStockKey(0, 2603), tStockKey(1, 5347)});
        ASSERT_TRUE(h.bSave("FS_STK03.dat"));
    }
    struct T_Case {
        int32_t iMarket, iList;
        const char* pszCodes;
    };
    // Market 0 is listed, 1 is OTC and 2 is both. User list 5 has no file: the filter still
    // succeeds but yields no rows.
    const T_Case cases[] = {
        {0, -1, "1101 2317 2330 2603"}, {1, -1, "5347 6488"}, {2, -1, "1101 2317 2330 2603 5347 6488"},
        {3, 2, "2330 6488"},            {3, 5, ""},          {4, 0, "1101"},
        {4, 3, "2603 5347"},
    };
    for (const T_Case& c : cases) {
        C_FinSelf_Data d;
        d.m_iMarket = c.iMarket;
        d.m_iList = c.iList;
        ASSERT_TRUE(d.bRunFilter(nullptr));
        EXPECT_EQ(c.pszCodes, sCodes(d)) << c.iMarket << "/" << c.iList;
    }
}

TEST_F(FinSelfDataTest, BoundsAreInclusiveOnBothPaths) {
    struct T_Case {
        const char* pszColumn;
        T_FinSelfBounds b;
        const char* pszCodes;
    };
    const double N = kFinSelfNoBound;
    // The growth columns go through the database clause, 成交 and 總量 through the quote check. The
    // range 19.99 to 20 keeps 5347 and 2317, which lie exactly on its ends, and drops 2603 with
    // 20.004. A NULL meets no bound, so 2330 is missing from the first two cases.
    const T_Case cases[] = {
        {"月營收成長率%", {5, N}, "1101 2317 6488"},
        {"月營收成長率%", {N, 0}, "2603 5347"},
        {"月營收去年比%", {19.99, 20}, "2317 5347"},
        {"成交", {10, 15}, "2317 2603 6488"},
        {"總量", {1000, 1000}, "2603 6488"},
        {"成交", {N, N}, "1101 2317 2330 2603 5347 6488"},
    };
    for (const T_Case& c : cases) {
        C_FinSelf_Data d;
        vReplaceColumn(d, "成交", new C_FinSelfProbeColumn("成交"));
        vReplaceColumn(d, "總量", new C_FinSelfProbeColumn("總量"));
        d.m_iMarket = 2;
        d.m_mConditions[c.pszColumn] = c.b;
        ASSERT_TRUE(d.bRunFilter(nullptr));
        EXPECT_EQ(c.pszCodes, sCodes(d)) << c.pszColumn;
    }
}

TEST_F(FinSelfDataTest, AQuoteColumnWithoutItsObjectKeepsNoRow) {
    C_FinSelf_Data d;
    vReplaceColumn(d, "EPS", nullptr);
    // The null slot left by vReplaceColumn has to go before the filter walks the columns.
    d.m_vItems.erase(std::remove(d.m_vItems.begin(), d.m_vItems.end(), nullptr), d.m_vItems.end());
    d.m_iMarket = 2;
    d.m_mConditions["EPS"] = {0, kFinSelfNoBound};
    C_TraceCapture trace;
    // Unlike an unknown name, which makes the filter fail, the missing column object gives a
    // successful run with no rows and a trace line.
    ASSERT_TRUE(d.bRunFilter(nullptr));
    EXPECT_EQ(0, d.iGetRowCount());
    EXPECT_TRUE(trace.bHasLineStarting("[財務選股排行榜][ERROR] 欄位錯誤"));
}

TEST_F(FinSelfDataTest, OwnColumnsTextsAndColours) {
    C_FinSelf_Data d;
    d.m_iMarket = 2;
    ASSERT_TRUE(d.bRunFilter(nullptr));
    // The cases below address rows by index, so this order is their precondition: row 2 is 2330
    // with its NULLs, row 5 is 6488.
    ASSERT_EQ("1101 2317 2330 2603 5347 6488", sCodes(d));
    struct T_Case {
        int32_t iRow;
        const char* pszColumn;
        const char* pszText;
        int32_t iColor;
    };
    // A period is the year followed by a quarter digit: 20234 gives 2023 - 1911 = 112 and quarter
    // 4, while digit 0 means the whole year. Growth has colour 12 above zero, 11 below, 15 at zero
    // and 14 when missing.
    const T_Case cases[] = {
        {0, "年度季別", "112年4季", 15}, {1, "年度季別", "112年度", 15},   {2, "年度季別", "- - -", 14},
        {3, "年度季別", "112年3季", 15}, {0, "月營收成長率%", "5.00%", 12}, {3, "月營收成長率%", "-3.00%", 11},
        {4, "月營收成長率%", "0.00%", 15}, {2, "月營收成長率%", "- - -", 14}, {5, "月營收去年比%", "- - -", 14},
        {1, "月營收去年比%", "20.00%", 12}, {0, "序號", "    1", 14},      {4, "序號", "    5", 10},
    };
    for (const T_Case& c : cases) {
        const T_CellInfo t = tCell(d, c.iRow, c.pszColumn);
        EXPECT_EQ(c.pszText, t.strData) << c.iRow << " " << c.pszColumn;
        EXPECT_EQ(c.iColor, t.iTextColor) << c.iRow << " " << c.pszColumn;
        EXPECT_EQ(0, t.iBackColor);
    }
    // Period 0 gives an empty text here, whereas a NULL period in a row shows dashes.
    EXPECT_EQ("", sFinSelfPeriodText(0));
    // A missing growth gets the lowest sort value, which ranks it behind every real figure.
    EXPECT_EQ(kFinSelfLowest, d.pFindItem("月營收成長率%")->dGetValue(d.pGetRow(2)));
}

TEST_F(FinSelfDataTest, RankingByGridColumns) {
    C_FinSelf_Data d;
    vReplaceColumn(d, "成交", new C_FinSelfProbeColumn("成交"));
    d.m_iMarket = 2;
    // The grid columns must outlive the sorting: the source works on this vector after bRunFilter
    // and changes its header colours. Their order from left to right also sets the priority of the
    // sort keys.
    std::vector<T_GridColumn> vColumns = vGrid({"代碼", "月營收去年比%", "成交", "月營收成長率%"});
    ASSERT_TRUE(d.bRunFilter(&vColumns));
    EXPECT_FALSE(d.bToggleSortColumn("代碼"));
    EXPECT_FALSE(d.bToggleSortColumn("序號"));
    EXPECT_TRUE(d.m_sSortSet.empty());
    // Growth descending, its NULL (2330) last.
    ASSERT_TRUE(d.bToggleSortColumn("月營收成長率%"));
    EXPECT_EQ("2317 6488 1101 5347 2603 2330", sCodes(d));
    // Background 5 and cursor colour 13 mark a column that takes part in the sort; 0 and 1 are the
    // unmarked state checked below.
    EXPECT_EQ(5, vColumns[3].ColorBack1);
    EXPECT_EQ(13, vColumns[3].iHeaderCursorColor);
    EXPECT_EQ(0, vColumns[3].iReserved);
    EXPECT_EQ(0, vColumns[2].ColorBack1);
    EXPECT_EQ(1, vColumns[2].iHeaderCursorColor);
    EXPECT_EQ("    1", tCell(d, 0, "序號").strData) << "the row number is the rank";
    EXPECT_EQ("    6", tCell(d, 5, "序號").strData);
    // The trade price (integer sort values) is left of the growth: it decides first.
    ASSERT_TRUE(d.bToggleSortColumn("成交"));
    EXPECT_EQ(2u, d.m_sSortSet.size());
    EXPECT_EQ("2330 2317 6488 2603 5347 1101", sCodes(d)) << "6488 and 2603 tie on the price; growth 8 before -3";
    // The year growth, leftmost, then decides; NULL (6488) last.
    ASSERT_TRUE(d.bToggleSortColumn("月營收去年比%"));
    // The unrounded values decide: 2603 with 20.004 ranks before 2317 with 20, although two
    // decimals would make them equal.
    EXPECT_EQ("1101 2603 2317 5347 2330 6488", sCodes(d));
    // Picked twice: out of the sort.
    ASSERT_TRUE(d.bToggleSortColumn("月營收去年比%"));
    ASSERT_TRUE(d.bToggleSortColumn("成交"));
    EXPECT_EQ(std::set<std::string>{"月營收成長率%"}, d.m_sSortSet);
    EXPECT_EQ(0, vColumns[1].ColorBack1);
    EXPECT_EQ("2317 6488 1101 5347 2603 2330", sCodes(d));
    // Without sort keys the code texts decide.
    ASSERT_TRUE(d.bSortByKeys({}));
    // Sorting with an empty key list leaves the remembered set alone, which is why bApplySort can
    // rank by growth again further down.
    EXPECT_EQ("1101 2317 2330 2603 5347 6488", sCodes(d));
    // A new filter run empties the order; the remembered set sorts again.
    ASSERT_TRUE(d.bRunFilter(&vColumns));
    EXPECT_TRUE(d.m_vSortIndex.empty());
    ASSERT_TRUE(d.bApplySort());
    EXPECT_EQ("2317 6488 1101 5347 2603 2330", sCodes(d));
}

TEST_F(FinSelfDataTest, SavingAsAPotentialGroup) {
    {
        C_StockListFile g;
        g.m_sListName = "FS_STK05.dat";
        g.vSetGroupKeys({tStockKey(0, 2330)});
        ASSERT_TRUE(g.bSave("FS_STK05.dat"));
    }
    struct T_Case {
        int32_t iGroup;
        const char* pszFile;
        bool bEmpty;
        std::vector<uint16_t> vCodes;
    };
    // The third case saves an empty result over the group written by the second, so the old codes
    // must be gone.
    const T_Case cases[] = {
        {0, "FS_STK.DAT", false, {5347, 6488}},
        {12, "FS_STK12.dat", false, {5347, 6488}},
        {12, "FS_STK12.dat", true, {}},
    };
    for (const T_Case& c : cases) {
        C_FinSelf_Data d;
        d.m_iMarket = 1;
        // No stock has a growth of 1000 or more, so the result is empty.
        if (c.bEmpty) d.m_mConditions["月營收成長率%"] = {1000, kFinSelfNoBound};
        ASSERT_TRUE(d.bRunFilter(nullptr));
        vSetFinSelfGroupChooser([&c] { return c.iGroup; });
        m_refreshes.m_vTexts.clear();
        EXPECT_EQ(c.iGroup, d.iSaveAsPotentialGroup());
        EXPECT_EQ(c.vCodes, vSavedCodes(c.pszFile)) << c.pszFile;
        // The refresh is asked for exactly once per save, even when the saved group is empty.
        EXPECT_EQ(std::vector<std::string>{"潛力股重整中..."}, m_refreshes.m_vTexts);
    }
    EXPECT_EQ(std::vector<uint16_t>{2330}, vSavedCodes("FS_STK05.dat")) << "the other groups stay";
    // Cancelled: nothing written, nothing refreshed.
    C_FinSelf_Data d;
    // Market 0 differs from the OTC stocks saved earlier, so a write despite the cancel would show
    // in FS_STK.DAT.
    d.m_iMarket = 0;
    ASSERT_TRUE(d.bRunFilter(nullptr));
    vSetFinSelfGroupChooser([] { return -1; });
    m_refreshes.m_vTexts.clear();
    EXPECT_GT(0, d.iSaveAsPotentialGroup());
    EXPECT_TRUE(m_refreshes.m_vTexts.empty());
    EXPECT_EQ((std::vector<uint16_t>{5347, 6488}), vSavedCodes("FS_STK.DAT"));
}

}  // namespace
