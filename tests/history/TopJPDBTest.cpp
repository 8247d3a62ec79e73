/*
 * Exercises the SQLite store of daily ten-value records and the reader that works on the same
 * file. A record's month, contract, route, put/call and code select a row in Indx, and that row's
 * StockSerial ties the day rows in Data to the series. The tests write through the store and then
 * look at the file through a second connection, so they check what is really stored and not just
 * what the store reads back.
 */
#include "history/TopJPDB.h"

#include "support/HisTestUtil.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstring>

namespace {

// The values count up from lBase, so g5b is lBase and s_oi is lBase + 9. A base of 50 gives 50 to
// 59, and a value taken from the wrong column shows up.
T_TopJPRecord tRecord(uint8_t byMonth, int32_t lBase, const char* pszCode = "TXF") {
    T_TopJPRecord r;
    r.byMonth = byMonth;
    r.wContract = 0x0102;
    r.byRoute = 0x12;
    std::strncpy(r.szCode, pszCode, sizeof(r.szCode) - 1);
    // The ten values g5b .. s_oi in a row, through an aligned copy: the
    // record is packed, its values start at byte 15.
    int32_t a[10];
    for (int k = 0; k < 10; ++k) a[k] = lBase + k;
    std::memcpy(reinterpret_cast<unsigned char*>(&r) + offsetof(T_TopJPRecord, g5b), a, sizeof a);
    return r;
}

std::vector<int32_t> vValues(const T_TopJPRecord& r) {
    std::vector<int32_t> v(10);
    std::memcpy(v.data(), reinterpret_cast<const unsigned char*>(&r) + offsetof(T_TopJPRecord, g5b), 10 * sizeof(int32_t));
    return v;
}

class TopJPDBTest : public his_test::C_HisDirTest {
protected:
    // The store's file through a connection of its own.
    std::vector<std::string> vColumn(const std::string& sSql) {
        // Only the first column of a row is kept, so a query that checks several columns joins
        // them with '|'. An SQL null arrives as a null pointer and becomes the text "NULL",
        // because a std::string cannot be built from a null pointer.
        sqlite3* p = nullptr;
        std::vector<std::string> v;
        EXPECT_EQ(SQLITE_OK, sqlite3_open(sNative("HIS/MISC/TJP/TOPJP").c_str(), &p));
        sqlite3_exec(
            p, sSql.c_str(),
            [](void* pv, int, char** a, char**) {
                static_cast<std::vector<std::string>*>(pv)->push_back(a[0] ? a[0] : "NULL");
                // Another value than 0 would make sqlite3_exec stop after this row.
                return 0;
            },
            &v, nullptr);
        sqlite3_close(p);
        return v;
    }
    void vExec(const std::string& sSql) { vColumn(sSql); }
};

TEST_F(TopJPDBTest, OpenCreatesTheTablesAndIndexesAsWritten) {
    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen());
    // sqlite_master keeps the blanks, line breaks and spelling of the statements, so these are
    // part of the comparison. Names sort by byte, capitals first: DATE, Data, Indx, SERNO.
    const std::vector<std::string> v = vColumn("SELECT sql FROM sqlite_master ORDER BY name");
    const std::vector<std::string> vExpected = {
        "CREATE INDEX [DATE] ON [Data]( [iDate] ASC )",
        "CREATE TABLE [Data] ( \n[DataSerial] INTEGER, \n[iDate] INTEGER, \n[g5b] TEXT, \n[g5s] TEXT, \n[g10b] TEXT, "
        "\n[g10s] TEXT, \n[oi] TEXT, \n[s5b] TEXT, \n[s5s] TEXT, \n[s10b] TEXT, \n[s10s] TEXT, \n[s_oi] TEXT, "
        "\n[SerNo] INTEGER, \nPRIMARY KEY ([DataSerial]) \n)",
        "CREATE TABLE [Indx] ( \n[StockSerial] INTEGER, \n[yr_mon] INTEGER, \n[idx] INTEGER, \n[route] INTEGER, "
        "\n[putcall] INTEGER, \n[ID] TEXT, \nPRIMARY KEY ([StockSerial]) \n)",
        "CREATE INDEX [SERNO] ON [Data]( [Serno] ASC )",
    };
    EXPECT_EQ(vExpected, v);
}

TEST_F(TopJPDBTest, MissingIndexesAreMadeAgain) {
    {
        C_TopJPDB db;
        ASSERT_TRUE(db.bOpen());
    }
    vExec("DROP INDEX [SERNO]");
    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen());
    EXPECT_EQ((std::vector<std::string>{"DATE", "SERNO"}),
              vColumn("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
}

TEST_F(TopJPDBTest, WritingADayAgainLeavesOneRowWithTheNewValues) {
    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen());
    ASSERT_TRUE(db.bBegin());
    ASSERT_TRUE(db.bWriteDay(tRecord(0x05, 10), 19000));
    // Months 0x05 and 0x06 both map to yr_mon 0, so this write lands on the row of the first one
    // and replaces 10..19 with 50..59. In Indx the contract 0x0102 shows as 258 and the route 0x12
    // as 18.
    ASSERT_TRUE(db.bWriteDay(tRecord(0x06, 50), 19000)) << "another month of the same series";
    ASSERT_TRUE(db.bCommit());
    EXPECT_EQ((std::vector<std::string>{"0|258|18|0|TXF"}),
              vColumn("SELECT yr_mon || '|' || idx || '|' || route || '|' || putcall || '|' || ID FROM Indx"));
    EXPECT_EQ((std::vector<std::string>{"19000|50|59"}), vColumn("SELECT iDate || '|' || g5b || '|' || s_oi FROM Data"));

    T_TopJPRecord r = tRecord(0x07, 0);
    ASSERT_TRUE(db.bReadDay(r, 19000));
    // r asked with month 0x07 and still gets the row. Only the ten values are compared, so the
    // 0x05 here has no effect.
    EXPECT_EQ(vValues(tRecord(0x05, 50)), vValues(r));
    EXPECT_TRUE(db.bHasDay(tTopJPSeries(r), 19000));
    EXPECT_FALSE(db.bHasDay(tTopJPSeries(r), 19001));
    EXPECT_FALSE(db.bHasDay(tTopJPSeries(tRecord(0xFF, 0)), 19000)) << "the all-months series is another";
}

TEST_F(TopJPDBTest, OutsideTextIsStoredAsItIs) {
    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen());
    // The quote and the parenthesis would end a string literal if the code were pasted into the
    // SQL text. Month 0xFF is kept as 255 and not folded into 0.
    ASSERT_TRUE(db.bWriteDay(tRecord(0xFF, 1, "X');DROP"), 5));
    EXPECT_EQ((std::vector<std::string>{"X');DROP"}), vColumn("SELECT ID FROM Indx"));
    EXPECT_EQ((std::vector<std::string>{"255"}), vColumn("SELECT yr_mon FROM Indx"));
}

TEST_F(TopJPDBTest, DaysMoreThanNinetyBeforeTheNewestAreDeleted) {
    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen());
    // The newest day is 200, so the limit is 200 - 90 = 110: day 100 goes and day 150 stays.
    for (int iDay : {150, 100, 200}) ASSERT_TRUE(db.bWriteDay(tRecord(0x05, iDay), iDay));
    int iMax = 0;
    ASSERT_TRUE(db.bGetMaxDate(iMax));
    EXPECT_EQ(200, iMax);
    ASSERT_TRUE(db.bDeleteOld());
    EXPECT_EQ((std::vector<std::string>{"150", "200"}), vColumn("SELECT iDate FROM Data ORDER BY iDate"));
    int iFirst = 0, iLast = 0;
    ASSERT_TRUE(db.bGetDateRange(tTopJPSeries(tRecord(0x05, 0)), iFirst, iLast));
    EXPECT_EQ(150, iFirst);
    EXPECT_EQ(200, iLast);
}

TEST_F(TopJPDBTest, SeriesWithoutRowsAndClosedStoresAnswerFalse) {
    C_TopJPDB closed;
    T_TopJPRecord r = tRecord(0x05, 1);
    int a = 0, b = 0;
    EXPECT_FALSE(closed.bWriteDay(r, 1));
    EXPECT_FALSE(closed.bReadDay(r, 1));
    EXPECT_FALSE(closed.bGetMaxDate(a));
    EXPECT_FALSE(closed.bDeleteOld());
    EXPECT_FALSE(closed.bBegin());

    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen());
    EXPECT_FALSE(db.bGetMaxDate(a)) << "no rows at all";
    EXPECT_FALSE(db.bDeleteOld());
    EXPECT_FALSE(db.bGetDateRange(tTopJPSeries(r), a, b));
    EXPECT_FALSE(db.bReadDay(r, 1));
}

TEST_F(TopJPDBTest, SeriesNamedTwiceIsNotWritten) {
    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen());
    ASSERT_TRUE(db.bWriteDay(tRecord(0x05, 1), 10));
    // StockSerial is assigned by sqlite, so the primary key does not stop a second row with the
    // same five values. With two serials for one series the write must fail and leave Data with
    // day 10 only.
    vExec("INSERT INTO Indx (yr_mon, idx, route, putcall, ID) VALUES (0, 258, 18, 0, 'TXF')");
    EXPECT_FALSE(db.bWriteDay(tRecord(0x05, 2), 11));
    EXPECT_EQ((std::vector<std::string>{"10"}), vColumn("SELECT iDate FROM Data"));
}

TEST_F(TopJPDBTest, ReaderGivesTheSeriesInDayOrderBesideTheStore) {
    T_CppSQLiteHolder reader;
    ASSERT_TRUE(reader.bOpenTopJP());
    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen()) << "the reader's tables are the store's";
    for (int iDay : {300, 100, 200}) ASSERT_TRUE(db.bWriteDay(tRecord(0x05, iDay), iDay));
    // This day belongs to the all-months series and must stay out of the list read below.
    ASSERT_TRUE(db.bWriteDay(tRecord(0xFF, 7), 150));
    // Day 400 gets a null, an empty text and eight columns left out, which are null too.
    vExec("INSERT INTO Data (iDate, g5b, g5s, SerNo) SELECT 400, NULL, '', StockSerial FROM Indx WHERE yr_mon = 0");

    // Byte 0 is the month, bytes 1 and 2 the contract with its low byte first, byte 3 the route
    // and byte 4 the put/call. No code text is set, and month 0x06 finds the rows written with
    // 0x05.
    uint8_t aKey[11] = {0x06, 0x02, 0x01, 0x12, 0};
    std::vector<T_TopJPRecord> v;
    std::vector<int> vDays;
    ASSERT_TRUE(reader.bReadTopJPSeries(aKey, v, vDays));
    EXPECT_EQ((std::vector<int>{100, 200, 300, 400}), vDays);
    ASSERT_EQ(4u, v.size());
    EXPECT_EQ(vValues(tRecord(0, 200)), vValues(v[1]));
    EXPECT_EQ(std::vector<int32_t>(10, 0), vValues(v[3])) << "null and empty values read as 0";
    // The month comes from the key asked with, since the file holds 0 for this series.
    EXPECT_EQ(0x06, v[0].byMonth);
    EXPECT_EQ(0x0102, +v[0].wContract);
    EXPECT_EQ('\0', v[0].szCode[0]);

    aKey[4] = 'C';
    EXPECT_FALSE(reader.bReadTopJPSeries(aKey, v, vDays)) << "no such series";
}

}  // namespace
