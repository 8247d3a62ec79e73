// The institutional futures and options store: its schema as created, where
// the file lives, replacing a row, the empty table, the refused query, the
// closed store and the date texts.
#include "convert/FuOpJPDB.h"

#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The statements exactly as the store's readers elsewhere expect them (SQLite keeps them without the ';').
const char* const kExpectedCreate[2] = {
    "CREATE TABLE 'FutContract_Table' ( [日期] INTEGER, [商品名稱] TEXT, [身份別] TEXT,[多方交易口數] INTEGER, "
    "[多方交易契約金額(千元)] INTEGER,[空方交易口數] INTEGER, [空方交易契約金額(千元)] INTEGER,[多空交易口數淨額] "
    "INTEGER, [多空交易契約金額淨額(千元)] INTEGER,[多方未平倉口數] INTEGER, [多方未平倉契約金額(千元)] "
    "INTEGER,[空方未平倉口數] INTEGER, [空方未平倉契約金額(千元)] INTEGER,[多空未平倉口數淨額] INTEGER, "
    "[多空未平倉契約金額淨額(千元)] INTEGER,PRIMARY KEY ([日期],[商品名稱],[身份別]))",
    "CREATE TABLE 'OptContract_Table' ( [日期] INTEGER, [商品名稱] TEXT, [身份別] TEXT,[多方交易口數] INTEGER, "
    "[多方交易契約金額(千元)] INTEGER,[空方交易口數] INTEGER, [空方交易契約金額(千元)] INTEGER,[多空交易口數淨額] "
    "INTEGER, [多空交易契約金額淨額(千元)] INTEGER,[多方未平倉口數] INTEGER, [多方未平倉契約金額(千元)] "
    "INTEGER,[空方未平倉口數] INTEGER, [空方未平倉契約金額(千元)] INTEGER,[多空未平倉口數淨額] INTEGER, "
    "[多空未平倉契約金額淨額(千元)] INTEGER,PRIMARY KEY ([日期],[商品名稱],[身份別]))"};

T_FuOpJPRow tRow(int32_t iDay, const std::string& sProduct, const std::string& sIdentity, int32_t lFirst) {
    T_FuOpJPRow r;
    r.iDay = iDay;
    r.sProduct = sProduct;
    r.sIdentity = sIdentity;
    for (int k = 0; k < 12; ++k) r.alValue[k] = lFirst + k;
    return r;
}

class FuOpJPDB : public C_TempDataRoot {
protected:
    // The rows of a store file read with SQLite itself: "day|product|identity|first value".
    std::vector<std::string> vStoredRows(const std::string& sRel, const char* pszTable) {
        std::vector<std::string> v;
        sqlite3* p = nullptr;
        if (sqlite3_open_v2(sAt(sRel).c_str(), &p, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(p);
            return v;
        }
        sqlite3_stmt* s = nullptr;
        const std::string sSql = std::string("select [日期],[商品名稱],[身份別],[多方交易口數],[多空未平倉契約金額淨額(千元)] from ") +
                                 pszTable + " order by 1,2,3";
        if (sqlite3_prepare_v2(p, sSql.c_str(), -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                v.push_back(std::to_string(sqlite3_column_int(s, 0)) + "|" +
                            reinterpret_cast<const char*>(sqlite3_column_text(s, 1)) + "|" +
                            reinterpret_cast<const char*>(sqlite3_column_text(s, 2)) + "|" +
                            std::to_string(sqlite3_column_int(s, 3)) + "|" + std::to_string(sqlite3_column_int(s, 4)));
        sqlite3_finalize(s);
        sqlite3_close(p);
        return v;
    }
};

TEST_F(FuOpJPDB, CreatesBothTablesWithTheirExactStatementsOnce) {
    {
        C_FuOpJPDB db;
        ASSERT_TRUE(db.bOpen());
    }
    C_FuOpJPDB again;
    ASSERT_TRUE(again.bOpen());  // the second open finds the tables
    sqlite3* p = nullptr;
    ASSERT_EQ(sqlite3_open_v2(sAt("HIS/MISC/FOQ/FuOpJP.JP").c_str(), &p, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(p, "select name, sql from sqlite_master where type='table' order by name", -1, &s, nullptr),
              SQLITE_OK);
    std::vector<std::string> v;
    while (sqlite3_step(s) == SQLITE_ROW) v.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    sqlite3_close(p);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], kExpectedCreate[0]);
    EXPECT_EQ(v[1], kExpectedCreate[1]);
}

TEST_F(FuOpJPDB, PrefersTheRootFileOverTheMiscFolder) {
    {
        C_FuOpJPDB db;  // makes HIS\MISC\FOQ\FuOpJP.JP
        ASSERT_TRUE(db.bOpen());
    }
    vWrite("FuOpJP.JP", "");  // an empty file is an empty database
    C_FuOpJPDB db;
    ASSERT_TRUE(db.bOpen());
    db.bSaveRow(tRow(16496, "臺股期貨", "外資", 5));
    db.vClose();
    EXPECT_EQ(vStoredRows("FuOpJP.JP", "FutContract_Table"), std::vector<std::string>{"16496|臺股期貨|外資|5|16"});
    EXPECT_TRUE(vStoredRows("HIS/MISC/FOQ/FuOpJP.JP", "FutContract_Table").empty());
}

TEST_F(FuOpJPDB, KeepsOneRowPerDayProductAndIdentity) {
    struct T_Case {
        const char* pszName;
        std::vector<T_FuOpJPRow> vSaves;
        std::vector<std::string> vStored;
    };
    const std::vector<T_Case> vCases = {
        {"same key twice: the second values",
         {tRow(100, "臺股期貨", "外資", 1), tRow(100, "臺股期貨", "外資", 50)},
         {"100|臺股期貨|外資|50|61"}},
        {"identity only differs",
         {tRow(100, "臺股期貨", "外資", 1), tRow(100, "臺股期貨", "投信", 2)},
         {"100|臺股期貨|外資|1|12", "100|臺股期貨|投信|2|13"}},
        {"product only differs",
         {tRow(100, "臺股期貨", "外資", 1), tRow(100, "電子期貨", "外資", 3)},
         {"100|電子期貨|外資|3|14", "100|臺股期貨|外資|1|12"}},  // Big5 byte order
        {"day only differs",
         {tRow(100, "臺股期貨", "外資", 1), tRow(101, "臺股期貨", "外資", 4)},
         {"100|臺股期貨|外資|1|12", "101|臺股期貨|外資|4|15"}},
    };
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove_all(sAt("HIS"));
        C_FuOpJPDB db;
        ASSERT_TRUE(db.bOpen());
        for (const T_FuOpJPRow& r : c.vSaves) EXPECT_TRUE(db.bSaveRow(r));
        db.vClose();
        EXPECT_EQ(vStoredRows("HIS/MISC/FOQ/FuOpJP.JP", "FutContract_Table"), c.vStored);
        EXPECT_TRUE(vStoredRows("HIS/MISC/FOQ/FuOpJP.JP", "OptContract_Table").empty());
    }
}

TEST_F(FuOpJPDB, AnswersTheDaysNamesAndRowsOfTheChosenTable) {
    C_FuOpJPDB db;
    ASSERT_TRUE(db.bOpen());
    int32_t iMax = -1, iFirst = -1, iLast = -1;
    EXPECT_TRUE(db.bGetMaxDate(iMax));
    EXPECT_TRUE(db.bGetDateRange(iFirst, iLast));
    EXPECT_EQ(iMax, 0);
    EXPECT_EQ(iFirst, 0);
    EXPECT_EQ(iLast, 0);
    db.bSaveRow(tRow(200, "電子期貨", "外資", 1));
    db.bSaveRow(tRow(200, "臺股期貨", "投信", 1));
    db.bSaveRow(tRow(200, "臺股期貨", "外資", 1));
    db.bSaveRow(tRow(190, "臺股期貨", "外資", 7));
    db.m_iTable = 1;
    db.bSaveRow(tRow(250, "臺指選擇權", "外資", 9));
    EXPECT_TRUE(db.bGetDateRange(iFirst, iLast));
    EXPECT_EQ(iFirst, 250);
    EXPECT_FALSE(db.bHasDate(200));
    db.m_iTable = 0;
    EXPECT_TRUE(db.bGetDateRange(iFirst, iLast));
    EXPECT_EQ(iFirst, 190);
    EXPECT_EQ(iLast, 200);
    EXPECT_TRUE(db.bHasDate(200));
    EXPECT_FALSE(db.bHasDate(195));
    std::set<std::string> set{"left over"};
    db.vGetProductNames(200, set);
    EXPECT_EQ(set, (std::set<std::string>{"臺股期貨", "電子期貨"}));
    T_FuOpJPRow r;
    r.iDay = 190;
    r.sProduct = "臺股期貨";
    r.sIdentity = "外資";
    ASSERT_TRUE(db.bGetRow(r));
    for (int k = 0; k < 12; ++k) EXPECT_EQ(r.alValue[k], 7 + k);
    r.sIdentity = "自營商";
    r.alValue[0] = -5;
    EXPECT_FALSE(db.bGetRow(r));
    EXPECT_EQ(r.alValue[0], -5);  // untouched
}

// The row query is prepared once and asked again: each answer is the store's
// row at that moment, of the table chosen then, and the store stays free for
// another writer between the questions.
TEST_F(FuOpJPDB, AsksForRowsAgainAndAgainAsTheStoreChanges) {
    C_FuOpJPDB db;
    ASSERT_TRUE(db.bOpen());
    auto lFirst = [&](int iTable, int32_t iDay, const char* pszIdentity) {
        db.m_iTable = iTable;
        T_FuOpJPRow r = tRow(iDay, "臺股期貨", pszIdentity, -1);
        return db.bGetRow(r) ? r.alValue[0] : -1;
    };
    struct T_Step {
        const char* pszName;
        std::function<void()> fnChange;
        int iTable;
        int32_t iDay;
        const char* pszIdentity;
        int32_t lExpected;
    };
    const std::vector<T_Step> vSteps = {
        {"nothing stored yet", [] {}, 0, 400, "外資", -1},
        {"a row saved after the first question", [&] { db.m_iTable = 0; db.bSaveRow(tRow(400, "臺股期貨", "外資", 5)); }, 0, 400, "外資", 5},
        {"the row replaced", [&] { db.m_iTable = 0; db.bSaveRow(tRow(400, "臺股期貨", "外資", 8)); }, 0, 400, "外資", 8},
        {"another identity of the day", [] {}, 0, 400, "投信", -1},
        {"the options table has no such row", [] {}, 1, 400, "外資", -1},
        {"a row of the options table", [&] { db.m_iTable = 1; db.bSaveRow(tRow(400, "臺股期貨", "外資", 30)); }, 1, 400, "外資", 30},
        {"the futures table again", [] {}, 0, 400, "外資", 8},
        {"written by another connection meanwhile",
         [&] {
             sqlite3* p = nullptr;
             ASSERT_EQ(sqlite3_open_v2(sAt("HIS/MISC/FOQ/FuOpJP.JP").c_str(), &p, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(p, "update FutContract_Table set [多方交易口數]=77", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(p);
         },
         0, 400, "外資", 77},
        {"closed and opened again", [&] { db.vClose(); ASSERT_TRUE(db.bOpen()); }, 0, 400, "外資", 77},
    };
    for (const T_Step& t : vSteps) {
        SCOPED_TRACE(t.pszName);
        t.fnChange();
        EXPECT_EQ(lFirst(t.iTable, t.iDay, t.pszIdentity), t.lExpected);
    }
}

TEST_F(FuOpJPDB, QueriesAProductAndIdentityOnlyWithBothTexts) {
    C_FuOpJPDB db;
    ASSERT_TRUE(db.bOpen());
    db.bSaveRow(tRow(300, "臺股期貨", "外資", 1));
    db.bSaveRow(tRow(301, "臺股期貨", "外資", 2));
    db.bSaveRow(tRow(301, "臺股期貨", "投信", 3));
    C_DataSetTable t;
    EXPECT_FALSE(db.bQueryProductIdentity("", "外資", &t));
    EXPECT_FALSE(db.bQueryProductIdentity("臺股期貨", "", &t));
    EXPECT_EQ(C_DataSetTableRef(&t).iColumnCount(), 0);
    // A product text that is SQL stays a text.
    EXPECT_TRUE(db.bQueryProductIdentity("x' or '1'='1", "外資", &t));
    EXPECT_EQ(C_DataSetTableRef(&t).iRowCount(), 0);
    EXPECT_TRUE(db.bQueryProductIdentity("臺股期貨", "外資", &t));
    EXPECT_EQ(C_DataSetTableRef(&t).iRowCount(), 2);
    EXPECT_EQ(C_DataSetTableRef(&t).iColumnCount(), 15);
}

TEST_F(FuOpJPDB, AClosedStoreOrAnUnknownTableAnswersNothing) {
    C_FuOpJPDB db;
    int32_t iMax = 42;
    EXPECT_FALSE(db.bSaveRow(tRow(1, "臺股期貨", "外資", 1)));
    EXPECT_FALSE(db.bGetMaxDate(iMax));
    EXPECT_EQ(iMax, 42);
    std::set<std::string> set{"x"};
    db.vGetProductNames(1, set);
    EXPECT_TRUE(set.empty());
    ASSERT_TRUE(db.bOpen());
    db.m_iTable = 2;
    EXPECT_FALSE(db.bSaveRow(tRow(1, "臺股期貨", "外資", 1)));
    EXPECT_FALSE(db.bHasDate(1));
}

TEST(FuOpJPDate, DayOfTheDateTexts) {
    // The C library's calendar as the reference (the standard chrono header cannot be built in Big5).
    auto iDays = [](int y, int m, int d) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = d;
        t.tm_hour = 12;
        return static_cast<int32_t>((::timegm(&t) - 43200) / 86400);
    };
    const struct {
        const char* psz;
        int32_t iExpected;
    } aCases[] = {
        {"2015/03/02", 16496},         {"2015-3-2", 16496},           {"/2015//03/02/", 16496},
        {"2015/03/02", iDays(2015, 3, 2)}, {"2016/02/29", iDays(2016, 2, 29)}, {"2000-03-01", iDays(2000, 3, 1)},
        {"1900/03/01", iDays(1900, 3, 1)}, {"1970/01/01", 0},             {"2024-12-31", iDays(2024, 12, 31)},
    };
    for (const auto& c : aCases) EXPECT_EQ(iDayFromDateText(c.psz), c.iExpected) << c.psz;
}

}  // namespace
