// The per-stock readers of BASIC.DB over rows put in by bound INSERTs: the
// missing-value marks, the announced estimate in hundredths, the cut texts,
// the twin rule, the capacity, the one-meeting reader and a dropped table.
#include "fundamentals/BasicSql.h"

#include "fundamentals/BasicRecords.h"
#include "fundamentals/StockCapitalTable.h"
#include "foundation/BugOut.h"
#include "foundation/CppSQLite3Exception.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace {

using T_Value = std::variant<std::nullptr_t, long long, double, std::string>;

// Filled by vBasTap and searched by bTraced, both under rBasTraceLock. It outlives the single
// test, so SetUp empties it.
std::vector<std::string>& vBasTraces() {
    static std::vector<std::string> v;
    return v;
}
std::mutex& rBasTraceLock() {
    static std::mutex m;
    return m;
}
// Stores the bare line, without the trailing NUL and the kBugOutPrefix characters in front,
// because bTraced looks for exact equality.
void vBasTap(void*, const N_Platform::T_TraceMessage& msg) {
    std::string s = msg.sData;
    if (!s.empty() && s.back() == '\0') s.pop_back();
    std::lock_guard<std::mutex> h(rBasTraceLock());
    vBasTraces().push_back(s.size() > kBugOutPrefix ? s.substr(kBugOutPrefix) : s);
}

// Works with two connections on one file: m_pRaw puts rows in and alters tables, while a C_BAS_SQL
// made in each test reads them. The readers are thus checked against rows that their own class did
// not write.
class BasicReadersTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    // A C_BAS_SQL is made and dropped first, because its opening creates the file and its tables;
    // m_pRaw then finds them ready for vInsert.
    void SetUp() override {
        vMakeRoot();
        { C_BAS_SQL db; }
        ASSERT_EQ(SQLITE_OK, sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &m_pRaw));
        N_Platform::vSetTraceTap(&vBasTap, nullptr);
        std::lock_guard<std::mutex> h(rBasTraceLock());
        vBasTraces().clear();
    }
    // The connection is closed before the folder is removed, since Windows does not delete a file
    // that is open.
    void TearDown() override {
        N_Platform::vSetTraceTap(nullptr, nullptr);
        sqlite3_close(m_pRaw);
        vRemoveRoot();
    }
    // Names no columns, so v must hold one value for every column in the table's own order; with
    // another count the prepare fails and the test reports it.
    void vInsert(const char* pszTable, const std::vector<T_Value>& v) {
        std::string s = std::string("INSERT INTO ") + pszTable + " VALUES (";
        for (size_t i = 0; i < v.size(); ++i) s += i ? ",?" : "?";
        s += ")";
        sqlite3_stmt* p = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(m_pRaw, s.c_str(), -1, &p, nullptr)) << sqlite3_errmsg(m_pRaw);
        for (size_t i = 0; i < v.size(); ++i) {
            // SQLite numbers its parameters from 1, the vector from 0.
            const int k = static_cast<int>(i) + 1;
            // The type held by the variant decides what is bound, so 1LL, 1.0 and "1" in a test
            // are different inputs, and nullptr falls through to NULL.
            if (const auto* pl = std::get_if<long long>(&v[i])) sqlite3_bind_int64(p, k, *pl);
            else if (const auto* pd = std::get_if<double>(&v[i])) sqlite3_bind_double(p, k, *pd);
            else if (const auto* ps = std::get_if<std::string>(&v[i])) sqlite3_bind_text(p, k, ps->c_str(), -1, SQLITE_TRANSIENT);
            else sqlite3_bind_null(p, k);
        }
        EXPECT_EQ(SQLITE_DONE, sqlite3_step(p)) << sqlite3_errmsg(m_pRaw);
        sqlite3_finalize(p);
    }
    // A quarterly row: type, id, yqtr and n figures of value d.
    void vQuarter(const char* pszTable, const std::string& sId, long long llYqtr, int n, double d) {
        // The figures rise by one from d: with d 300.0 and n 17 they are 300 to 316, so the index
        // of a figure read back can be told from its value.
        std::vector<T_Value> v{0LL, sId, llYqtr};
        for (int i = 0; i < n; ++i) v.emplace_back(d + i);
        vInsert(pszTable, v);
    }
    // Finds a line traced at any time since SetUp; the order and the number of repeats are not
    // looked at.
    bool bTraced(const std::string& s) {
        std::lock_guard<std::mutex> h(rBasTraceLock());
        for (const std::string& t : vBasTraces())
            if (t == s) return true;
        return false;
    }
    // Stays open for the whole test, which lets a test change a table while a C_BAS_SQL is open on
    // the same file.
    sqlite3* m_pRaw = nullptr;
};

TEST_F(BasicReadersTest, NullsReadAsTheMarksOfTheirKindAndAnEmptyTextAsZero) {
    // One row with each kind of input: NULL for type and two figures, an empty text for ACC_EARN
    // and a plain 7 for ACC_EARN_FIS.
    vInsert("FIN_EARN", {nullptr, "2330", 202401LL, nullptr, nullptr, "", 7LL});
    vInsert("FIC_CASH", {0LL, "2330", 20240715LL, nullptr, nullptr});
    vInsert("FIC_DIV", {0LL, "2330", 2024LL, 20240701LL, nullptr, "", 1.5, nullptr});
    C_BAS_SQL db;
    T_BAS_FIN_EARN e[1];
    ASSERT_EQ(1, db.iGetFinEarn("2330", 1, e));
    // The mark depends on the field: 9999 for type and div_year, 99999999 for the FIN_EARN
    // figures, 9.999999 for the dividend amounts.
    EXPECT_EQ(9999, e[0].type);
    EXPECT_STREQ("2330", e[0].id);
    EXPECT_EQ(202401, e[0].ym);
    EXPECT_EQ(99999999, e[0].EARN_CT);
    EXPECT_EQ(99999999, e[0].EARN_ANNOUNCE);
    EXPECT_EQ(0, e[0].ACC_EARN);
    EXPECT_EQ(7, e[0].ACC_EARN_FIS);
    T_BAS_FIC_CASH c[1];
    ASSERT_EQ(1, db.iGetFicCash("2330", 1, c));
    EXPECT_EQ(9999, c[0].div_year);
    // The mark is the float 9.999999f widened to double. The double literal 9.999999 is a
    // different number, so code that looks for the mark has to compare with the float's value.
    EXPECT_EQ(9.999999046325684, c[0].cash_div);
    EXPECT_EQ(static_cast<double>(9.999999f), c[0].cash_div);
    T_BAS_FIC_DIV d[1];
    ASSERT_EQ(1, db.iGetFicDiv("2330", 1, d));
    EXPECT_EQ(9.999999046325684, d[0].RISU_DATE);
    // An empty text is not a missing value: it reads as 0, while the NULL beside it gets the mark.
    EXPECT_EQ(0.0, d[0].TOTAL_DIV);
    EXPECT_EQ(1.5, d[0].EARN_DIV);
}

TEST_F(BasicReadersTest, TheAnnouncedEstimateIsKeptInHundredthsRoundedHalfUp) {
    struct T_Case {
        const char* pszText;
        int32_t lWant;
    };
    // The results fit adding 0.5 to the hundredths and cutting toward zero: 1.235 gives 123.5,
    // then 124.0 and 124; -1.23 gives -123, then -122.5 and -122. A negative whole number of
    // hundredths therefore moves up by one.
    const T_Case aCases[] = {{"1.234", 123}, {"1.235", 124}, {"-1.23", -122}, {"2", 200}, {"", 0}};
    long long llYm = 202401;
    // Each case gets its own month, 202401 to 202405, so the rows come back in the order of aCases
    // and can share an index with it.
    for (const T_Case& c : aCases) vInsert("FIN_EARN", {0LL, "2330", llYm++, 1LL, std::string(c.pszText), 1LL, 1LL});
    C_BAS_SQL db;
    T_BAS_FIN_EARN a[5];
    // The 1 means that the read went well, not how many records were filled: here there are five.
    ASSERT_EQ(1, db.iGetFinEarn("2330", 5, a));
    for (size_t i = 0; i < std::size(aCases); ++i) EXPECT_EQ(aCases[i].lWant, a[i].EARN_ANNOUNCE) << aCases[i].pszText;
}

TEST_F(BasicReadersTest, TextsAreCutToTheirFields) {
    // 14 bytes of Big5 name, a ct_code of six characters.
    const std::string sName = "\xA5\x78\xBF\x6E\xB9\x71\xA4\x6C\xAA\xD1\xA5\xF7\xA6\xB3";
    // Two texts are longer than their fields: ct_code keeps 5 of 6 characters and nm_e 39 of 60,
    // while the 14 bytes of the name fit whole.
    vInsert("CORBAS", {0LL, "2330", "012345", sName, std::string(60, 'E'), "2330", "", 1LL, nullptr});
    C_BAS_SQL db;
    T_BAS_CORBAS r;
    // Filled with a byte that is not zero, so the end of each text compared below must have been
    // written by the reader.
    std::memset(&r, 0x55, sizeof r);
    ASSERT_EQ(1, db.iGetCompanyData("2330", r));
    EXPECT_STREQ("01234", r.ct_code);
    EXPECT_EQ(sName, r.nm);
    EXPECT_EQ(std::string(39, 'E'), r.nm_e);
    EXPECT_STREQ("", r.otccode);
    EXPECT_EQ(9999, r.acc_mm);
    T_BAS_CORBAS untouched;
    std::memset(&untouched, 0x55, sizeof untouched);
    // An id without a row gives 0, and the first byte of the record shows that it was not cleared
    // on the way.
    EXPECT_EQ(0, db.iGetCompanyData("1101", untouched));
    EXPECT_EQ(0x55, static_cast<unsigned char>(untouched.id[0]));
    T_BAS_BBSCOR b;
    // The row stands in CORBAS only, and this reader does not fall back on it.
    EXPECT_EQ(0, db.iGetCompanyData2("2330", b));
}

TEST_F(BasicReadersTest, TheSwitchLeadsFourTablesToTheirTwins) {
    // Every table gets its own hundred, so a figure read back tells which table it came from: 100
    // is the plain INCOME_STAT, 200 its twin.
    vQuarter("INCOME_STAT", "2330", 1131, 11, 100.0);
    vQuarter("INCOME_STAT_CNSOD", "2330", 1131, 11, 200.0);
    vQuarter("INCOME_STAT_CNSOD", "2330", 1132, 11, 210.0);
    vQuarter("BLNC_SHEET_CNSOD", "2330", 1131, 17, 300.0);
    vQuarter("FIN_ANALYSIS_CNSOD", "2330", 1131, 17, 400.0);
    C_BAS_SQL db;
    // Table number 2 is INCOME_STAT, with one plain row and two in the twin, so the count alone
    // shows which of them was read.
    EXPECT_EQ(1, db.iCountStockRows(2, "2330"));
    db.bCnsod = true;
    EXPECT_EQ(2, db.iCountStockRows(2, "2330")) << "INCOME_STAT_CNSOD";
    T_BAS_INCOME_STAT a[2];
    ASSERT_EQ(1, db.iGetIncomeStat("2330", 2, a));
    EXPECT_EQ(200.0, a[0].ad[0]);
    EXPECT_EQ(210.0, a[1].ad[0]);
    T_BAS_INCOME_STAT_IFRS b[1];
    // Takes a table number as its last argument and reads that table even with the switch on,
    // unlike iGetIncomeStat just before.
    ASSERT_EQ(1, db.iGetIncomeStatIFRS("2330", 1, b, 2));
    EXPECT_EQ(100.0, b[0].ad[0]) << "the IFRS reader reads table 2 as named";
    // A 20-column BLNC_SHEET_CNSOD: the pre-IFRS reader refuses it, the IFRS
    // reader of table 15 reads it.
    T_BAS_BLNC_SHEET s[1];
    s[0].ad[0] = -1;
    EXPECT_EQ(0, db.iGetBalanceSheet("2330", 1, s));
    EXPECT_EQ(-1.0, s[0].ad[0]) << "nothing written";
    T_BAS_BLNC_SHEET_IFRS t[1];
    ASSERT_EQ(1, db.iGetBalanceSheetIFRS("2330", 1, t, 15));
    EXPECT_EQ(311.0, t[0].ad[11]) << "CAPITAL_STOCK_IFRS";
    // The all-stock ratios read the twin whatever the switch.
    db.bCnsod = false;
    std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>> m;
    EXPECT_GT(db.iGetFinAnalysis(m), 0);
    // NET_WTH_P_SHARE is the first of the 17 figures, so it holds the start value 400. at(0)
    // throws if the stock has no record, where [0] would read past the end.
    EXPECT_EQ(400.0, m["2330"].at(0).NET_WTH_P_SHARE);
}

TEST_F(BasicReadersTest, TheCapacityBoundsTheRecordsWritten) {
    // The figures start at the quarter's own number, but only sYqtr is checked below.
    for (long long q : {1131LL, 1132LL, 1133LL}) vQuarter("CASH_FLOW_IFRS", "2330", q, 5, static_cast<double>(q));
    C_BAS_SQL db;
    struct T_Case {
        uint16_t n;
        int iFilled;
    };
    // A capacity of 0 still succeeds and writes nothing, 2 takes the two oldest of three quarters,
    // and 4 fills three and leaves the last record alone.
    for (const T_Case& c : {T_Case{0, 0}, T_Case{2, 2}, T_Case{4, 3}}) {
        SCOPED_TRACE(c.n);
        T_BAS_CASH_FLOW_IFRS a[4];
        // -7 is no quarter in the table, so a record that still shows it was not written.
        for (auto& r : a) r.sYqtr = -7;
        ASSERT_EQ(1, db.iGetCashFlowIFRS("2330", c.n, a));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(i < c.iFilled ? 1131 + i : -7, a[i].sYqtr) << i;
    }
}

TEST_F(BasicReadersTest, OneMeetingWritesOnlyItsDateAndTime) {
    // The two meetings differ in date and time, so the result tells which row was picked.
    vInsert("FIC_MET", {0LL, "2330", 20230606LL, "09:00", "A", 1.0, 2.0, 3.0, 4.0, 5.0, 20230408.0, 20230606.0,
                        "20230407", "p", "d", "t", "n"});
    vInsert("FIC_MET", {0LL, "2330", 20240604LL, "10:30", "B", 1.0, 2.0, 3.0, 4.0, 5.0, 20240406.0, 20240604.0,
                        "20240405", "p", "d", "t", "n"});
    C_BAS_SQL db;
    // Table number 9 is FIC_MET; the count confirms both rows before single ones are asked for.
    const int n = db.iCountStockRows(9, "2330");
    ASSERT_EQ(2, n);
    struct T_Case {
        int n;
        int32_t lDate;
        const char* pszTime;
    };
    // The number counts from 1, and 0 gives the first meeting as well. Past the last row, as with
    // 3, the call still returns 1 but leaves the missing mark 99999999 and an empty time, so the
    // return value does not prove that a meeting was found.
    for (const T_Case& c : {T_Case{0, 20230606, "09:00"}, T_Case{1, 20230606, "09:00"}, T_Case{2, 20240604, "10:30"},
                            T_Case{3, 99999999, ""}}) {
        SCOPED_TRACE(c.n);
        T_BAS_FIC_MET r{};
        // Both values differ from what the rows hold, so a reader that filled the whole record
        // would change them.
        r.meet_desti = 42;
        std::strcpy(r.note, "keep");
        ASSERT_EQ(1, db.iGetFicMet("2330", c.n, r));
        EXPECT_EQ(c.lDate, r.meet_date);
        EXPECT_STREQ(c.pszTime, r.meet_time);
        EXPECT_EQ(42.0, r.meet_desti);
        EXPECT_STREQ("keep", r.note);
    }
    T_BAS_FIC_MET a[2];
    // The overload that takes an array fills whole records, oldest first, so a[1] is the meeting
    // of 2024 with its transfer dates.
    ASSERT_EQ(1, db.iGetFicMet("2330", 2, a));
    EXPECT_EQ(20240406.0, a[1].trn_bgn_dt);
    EXPECT_STREQ("20240405", a[1].trn_lst_dt);
}

TEST_F(BasicReadersTest, ADroppedTableGivesMinusOneAndItsTraceLine) {
    // Dropped behind the open object's back (a new object recreates them).
    C_BAS_SQL db;
    // Needs db to be open already and m_pRaw to do it: the readers then meet tables that are gone,
    // which a newly opened object would have made again.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, "DROP TABLE FIN_SOLD; DROP TABLE FIN_ANALYSIS; DROP TABLE FIC_MET",
                                      nullptr, nullptr, nullptr));
    T_BAS_FIN_SOLD s[1];
    // A missing table is an error, -1, as opposed to the 0 for a stock without rows. The trace
    // line carries the stock id in brackets, and its place among the exclamation marks differs
    // from reader to reader.
    EXPECT_EQ(-1, db.iGetFinSold("2330", 1, s));
    EXPECT_TRUE(bTraced("C_BAS_SQL::iGetFinSold 資料庫內容異常[2330]!!!"));
    T_BAS_FIN_ANALYSIS f[1];
    EXPECT_EQ(-1, db.iGetFinAnalysis("2330", 1, f));
    EXPECT_TRUE(bTraced("C_BAS_SQL::iGetFinAnalysis 資料庫內容異常!!![2330]"));
    T_BAS_FIC_MET m{};
    EXPECT_EQ(-1, db.iGetFicMet("2330", 1, m));
    EXPECT_TRUE(bTraced("C_BAS_SQL::iGetFicMet 資料庫內容異常[2330]!!!"));
    EXPECT_EQ(0, db.iCountStockRows(5, "2330")) << "the count answers 0 for its chart callers";
}

// The share-capital loader: oldest quarter first, so each stock keeps its
// newest CAPITAL_STOCK_IFRS in ten thousands (NULL and negative give 0); a
// row without an id touches nothing; ids that begin alike stay apart.
TEST_F(BasicReadersTest, TheCapitalLoaderLeavesEachStockItsNewestQuarter) {
    // Makes the 20 columns of BLNC_SHEET_IFRS: three keys and 17 figures, with the capital at
    // index 11 and 1.0 elsewhere. A loader that took a neighbouring column would get 1.0, which is
    // 0 in ten thousands.
    auto vSheet = [this](const char* pszId, long long llYqtr, T_Value tCapital) {
        std::vector<T_Value> v{0LL, std::string(pszId), llYqtr};
        for (int i = 0; i < 17; ++i) v.emplace_back(i == 11 ? tCapital : T_Value{1.0});
        vInsert("BLNC_SHEET_IFRS", v);
    };
    // The newer quarter goes in first, so the loader passes only if it orders the rows itself
    // instead of taking them as inserted. 259300000000 divided by 10000 is 25930000.
    vSheet("2330", 20234, 259300000000.0);
    vSheet("2330", 20233, 250000000000.0);
    // 123456789 divided by 10000 is 12345.6789 and is cut to 12345. The id shares its first four
    // characters with 1101, whose capital must not mix with it.
    vSheet("1101B", 20234, 123456789.0);
    vSheet("1101", 20234, 73610000000.0);
    vSheet("1101", 20233, 7000000000.0);
    // The newest quarter wins even when it holds NULL: the result is 0 and not the 400000 of the
    // quarter before.
    vSheet("6488", 20234, nullptr);
    vSheet("6488", 20233, 4000000000.0);
    vSheet("5347", 20234, -5.0e9);
    vSheet("", 20234, 5.0e9);
    // Stands in the consolidated table only, and the 0 expected for 2603 shows that the loader
    // does not read it.
    vInsert("BLNC_SHEET_CNSOD", {0LL, "2603", 20234LL, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 9.0e9,
                                 1.0, 1.0, 1.0, 1.0, 1.0});
    // The capital table is shared by the whole process, so the test brings it to its unloaded
    // state here and again at the end.
    N_Fundamentals::vInitStockCapitalTable();
    EXPECT_EQ(0, N_Fundamentals::iGetStockCapital("2330")) << "before a load";
    C_BAS_SQL db;
    ASSERT_EQ(1, db.iGetBalanceSheetIFRS());
    struct T_Case {
        const char* pszId;
        int32_t lCapital;
    };
    // The entry with an empty id belongs to the row of 5.0e9 without an id, which must not be
    // stored under any stock.
    for (const T_Case& c : {T_Case{"2330", 25930000}, T_Case{"1101", 7361000}, T_Case{"1101B", 12345},
                            T_Case{"6488", 0}, T_Case{"5347", 0}, T_Case{"2603", 0}, T_Case{"", 0}})
        EXPECT_EQ(c.lCapital, N_Fundamentals::iGetStockCapital(c.pszId)) << c.pszId;
    const std::string s41(41, '!');
    EXPECT_TRUE(bTraced("C_BAS_SQL::iGetBalanceSheetIFRS 開始讀取股本" + s41));
    EXPECT_TRUE(bTraced("C_BAS_SQL::iGetBalanceSheetIFRS 結束讀取股本" + s41));
    // Another layout leaves the table and its mark as they were; a dropped
    // table gives -1 and the trace line.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, "DROP TABLE BLNC_SHEET_IFRS; CREATE TABLE BLNC_SHEET_IFRS(id, yqtr)",
                                      nullptr, nullptr, nullptr));
    {
        // Opening does not replace the table with two columns, as one of that name exists, so the
        // loader meets a layout it does not know and answers 0. The inner scope closes this object
        // before the table is dropped again.
        C_BAS_SQL other;
        EXPECT_EQ(0, other.iGetBalanceSheetIFRS());
    }
    // A refused load must not clear what an earlier one stored: 73610000000 divided by 10000 is
    // still there.
    EXPECT_EQ(7361000, N_Fundamentals::iGetStockCapital("1101")) << "still ready, still filled";
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, "DROP TABLE BLNC_SHEET_IFRS", nullptr, nullptr, nullptr));
    C_BAS_SQL last;  // the whole layout again, then dropped behind its back
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, "DROP TABLE BLNC_SHEET_IFRS", nullptr, nullptr, nullptr));
    // Unlike the unknown layout, a missing table is a database error and gives -1.
    EXPECT_EQ(-1, last.iGetBalanceSheetIFRS());
    EXPECT_TRUE(bTraced("C_BAS_SQL::iGetBalanceSheetIFRS 資料庫內容異常!!!"));
    N_Fundamentals::vInitStockCapitalTable();
}

// The all-stock readers: each stock's records in the statement's order, an
// empty id a key like any other, the map kept; another layout reads 0 and a
// dropped table -1 with the reader's trace line (no stock id).
TEST_F(BasicReadersTest, AllStockReadersGatherEachStocksRowsInOrder) {
    // The later month goes in first, so the order found in the map has to come from the reader.
    vInsert("FIN_SOLD", {0LL, "2330", 202402LL, 0LL, 20LL, 1LL, 1LL, 1LL, 1LL});
    vInsert("FIN_SOLD", {0LL, "1101", 202401LL, 0LL, 30LL, 1LL, 1LL, 1LL, 1LL});
    vInsert("FIN_SOLD", {0LL, "2330", 202401LL, 0LL, nullptr, 1LL, 1LL, 1LL, 1LL});
    vInsert("FIN_SOLD", {0LL, "", 202403LL, 0LL, 5LL, 1LL, 1LL, 1LL, 1LL});
    vQuarter("FIN_ANALYSIS", "2330", 1131, 17, 1.0);
    vQuarter("FIN_ANALYSIS_CNSOD", "2330", 1132, 17, 50.0);
    vQuarter("FIN_ANALYSIS_CNSOD", "2330", 1131, 17, 40.0);
    vInsert("FIC_CASH", {0LL, "2330", 20240715LL, 2024LL, 3.5});
    C_BAS_SQL db;
    std::map<std::string, std::vector<T_BAS_FIN_SOLD>> mSold;
    // An entry made beforehand. It has to survive the read, which makes the keys four: 9999, 2330,
    // 1101 and the empty one.
    mSold["9999"];
    ASSERT_EQ(1, db.iGetFinSold(mSold));
    ASSERT_EQ(4u, mSold.size()) << "the map is kept, the empty id is a key";
    ASSERT_EQ(2u, mSold["2330"].size());
    EXPECT_EQ(202401, mSold["2330"][0].lYm);
    // The month whose SALES is NULL: it becomes the mark 99999999, and the row is not left out.
    EXPECT_EQ(99999999, mSold["2330"][0].lSales);
    EXPECT_EQ(20, mSold["2330"][1].lSales);
    EXPECT_EQ(5, mSold[""].at(0).lSales);
    std::map<std::string, std::vector<T_BAS_FIN_ANALYSIS>> mAnalysis;
    ASSERT_EQ(1, db.iGetFinAnalysis(mAnalysis));
    ASSERT_EQ(2u, mAnalysis["2330"].size());
    // The switch is off, yet the plain row with its 1.0 does not appear; the two records come from
    // the twin, although 1132 was inserted first.
    EXPECT_EQ(40.0, mAnalysis["2330"][0].ad[0]) << "the consolidated twin, oldest first";
    // The last of 17 figures that start at 50: 50 + 16.
    EXPECT_EQ(66.0, mAnalysis["2330"][1].ad[16]);
    std::map<std::string, std::vector<T_BAS_FIC_CASH>> mCash;
    // The type of the map picks the overload and with it the table: T_BAS_FIC_CASH reads FIC_CASH
    // here, and T_BAS_CASH_FLOW_IFRS further down reads CASH_FLOW_IFRS.
    ASSERT_EQ(1, db.iGetvectCashFlowIFRS(mCash));
    EXPECT_EQ(3.5, mCash["2330"].at(0).cash_div);
    EXPECT_EQ(2024, mCash["2330"].at(0).div_year);
    std::map<std::string, std::vector<T_BAS_INCOME_STAT_IFRS>> mIncome;
    // An empty table is a successful read, 1, and adds no keys.
    EXPECT_EQ(1, db.iGetIncomeStatCSIN(mIncome));
    EXPECT_TRUE(mIncome.empty());
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, "DROP TABLE CASH_FLOW_IFRS", nullptr, nullptr, nullptr));
    std::map<std::string, std::vector<T_BAS_CASH_FLOW_IFRS>> mFlow;
    EXPECT_EQ(-1, db.iGetvectCashFlowIFRS(mFlow));
    EXPECT_TRUE(bTraced("C_BAS_SQL::iGetvectCashFlowIFRS 資料庫內容異常!!!"));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, "CREATE TABLE CASH_FLOW_IFRS(id, yqtr)", nullptr, nullptr, nullptr));
    // The table exists again, but with two columns, so a new object leaves it as it is and the
    // reader declines it with 0 instead of failing with -1.
    C_BAS_SQL other;
    EXPECT_EQ(0, other.iGetvectCashFlowIFRS(mFlow)) << "another layout";
}

TEST_F(BasicReadersTest, AClosedObjectReadsNothing) {
    N_Platform::vSetDataRoot(m_sRoot + "/nowhere");
    std::filesystem::create_directories(m_sRoot + "/nowhere");
    // A plain file takes the name of the HIS folder, so the path to the database cannot be created
    // and the object stays closed.
    std::ofstream(m_sRoot + "/nowhere/HIS") << "x";
    C_BAS_SQL db;
    ASSERT_FALSE(db.bIsOpen());
    T_BAS_FIN_EARN e[1];
    // A closed object answers 0 and not -1, the same as for a stock without rows; callers who need
    // to know the difference have to ask bIsOpen.
    EXPECT_EQ(0, db.iGetFinEarn("2330", 1, e));
    EXPECT_EQ(0, db.iCountStockRows(2, "2330"));
    T_BAS_CORBAS c;
    EXPECT_EQ(0, db.iGetCompanyData("2330", c));
    // Puts the data root back on the fixture's folder before TearDown runs.
    N_Platform::vSetDataRoot(m_sRoot);
}

}  // namespace

// A file whose schema does not read: the read-only open answers every
// all-stock reader with no rows and a trace line holding SQLite's own
// words, each reader as the first one; mended by another connection, the
// same open object reads the rows.
TEST_F(BasicReadersTest, ADamagedSchemaFailsEveryAllStockReaderWithSQLitesWordsUntilMended) {
    // The row that the mended schema must bring back at the end.
    vQuarter("FIN_ANALYSIS_CNSOD", "2330", 20241, 17, 1.0);
    // The table's own text, put back to mend it.
    sqlite3_stmt* p = nullptr;
    // Has to be read before the damage, which overwrites the only copy of this text in the file.
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(m_pRaw, "SELECT sql FROM sqlite_master WHERE name='FIC_MET'", -1, &p, nullptr));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(p));
    const std::string sTable = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
    sqlite3_finalize(p);
    // SQLite allows an UPDATE of sqlite_master only while writable_schema is on, so it is turned
    // on just for the change. m_pRaw can do this on the damaged file as well, as it read the
    // schema while it was still whole.
    const auto vSetSql = [&](const std::string& sSql) {
        sqlite3_stmt* pSet = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr));
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(m_pRaw, "UPDATE sqlite_master SET sql=? WHERE name='FIC_MET'", -1, &pSet,
                                                nullptr));
        sqlite3_bind_text(pSet, 1, sSql.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(SQLITE_DONE, sqlite3_step(pSet)) << sqlite3_errmsg(m_pRaw);
        sqlite3_finalize(pSet);
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(m_pRaw, "PRAGMA writable_schema=OFF", nullptr, nullptr, nullptr));
    };
    // None of the three readers uses FIC_MET. SQLite parses the whole schema before a connection's
    // first statement, so one unfinished CREATE text stops the reading of every table.
    vSetSql("CREATE TABLE FIC_MET(");
    // Opening succeeds in spite of the damage, because SQLite does not read the schema until a
    // statement needs it.
    const std::unique_ptr<C_BAS_SQL> pDb = C_BAS_SQL::pOpenExisting();
    ASSERT_TRUE(pDb->bIsOpen());
    std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>> mAnalysis;
    std::map<std::string, std::vector<N_ApKernel::T_FinSoldRow>> mSold;
    std::map<std::string, std::vector<N_ApKernel::T_CashFlowRow>> mFlow;
    // Two rounds, so a failed read is seen to leave the object in a state where the next read
    // gives the same answer.
    for (int i = 0; i < 2; ++i) {
        // Here the failure gives 0 with a trace, whereas a dropped table gives -1; the maps stay
        // empty.
        EXPECT_EQ(0, pDb->iGetFinAnalysis(mAnalysis));
        EXPECT_EQ(0, pDb->iGetFinSold(mSold));
        EXPECT_EQ(0, pDb->iGetvectCashFlowIFRS(mFlow));
    }
    for (const char* psz : {"iGetFinAnalysis", "iGetFinSold", "iGetvectCashFlowIFRS"})
        EXPECT_TRUE(bTraced(std::string("C_BAS_SQL::") + psz + " 資料庫內容異常!!! [malformed database schema (FIC_MET) - incomplete input]"))
            << psz;
    EXPECT_TRUE(mAnalysis.empty());
    // The creating open lets the failure go to its caller, as the first
    // table it would make meets it.
    std::string sThrown;
    // sThrown stays empty if nothing is thrown, and the comparison below then fails.
    try {
        C_BAS_SQL rw;
    } catch (const CppSQLite3Exception& e) {
        sThrown = e.szErrorMessage();
    }
    EXPECT_EQ(sThrown, "SQLITE_CORRUPT[11]: malformed database schema (FIC_MET) - incomplete input");
    // pDb is not opened again: its next statement makes SQLite parse the schema anew, and the row
    // from the start of the test is found.
    vSetSql(sTable);
    EXPECT_EQ(1, pDb->iGetFinAnalysis(mAnalysis));
    EXPECT_EQ(1u, mAnalysis["2330"].size());
    // The creating open, which threw on the damaged file, has to work on the mended one.
    C_BAS_SQL rw;
    EXPECT_TRUE(rw.bIsOpen());
}
