/*
 * Checks that share prices are adjusted for stock and cash dividends read from an SQLite store.
 * Rows go into a DivTable file under a temporary data root, C_DivDB reads them as events, and
 * C_DivTranslate loads one stock code and adjusts a price between its record date and
 * m_uReferenceDate. The reference date has to be set before fAdjustPrice is called, and it decides
 * the direction. Expected dates come from a separate calendar calculation in the helpers, so the
 * date conversion under test is not checked against itself.
 */
#include "kernel/DivTranslate.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "support/TempRootFolder.h"

namespace {

// The seconds of a day at 00:00 in the program's count, the store's form.
// Days from 1970-01-01 of a calendar day (proleptic Gregorian, years from 1970).
int64_t llCivilDays(int y, unsigned m, unsigned d) {
    // January and February count as months of the year before, so the leap day falls at the end of
    // the counted year and needs no special case. Traced for 2023-06-01: era 5, yoe 23, doy 92,
    // doe 8492, giving 730485 + 8492 - 719468 = 19509 days.
    y -= m <= 2 ? 1 : 0;
    const int era = y / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int64_t>(era) * 146097 + doe - 719468;
}
// For 2023-06-01 this gives 19509 * 86400 + 18000 = 1685595600. Even 1970-01-01 gives 18000 and
// not 0, so a real date stays distinct from the 0 expected for an unreadable one.
uint32_t uAt(int y, unsigned m, unsigned d) { return static_cast<uint32_t>(llCivilDays(y, m, d) * 86400 + 18000); }

class DivTranslateTest : public C_TempDataRoot {
protected:
    void vMakeStore(const char* pszRows) {
        // SQLite creates a missing database file but not its folders, so these must exist first.
        std::filesystem::create_directories(m_sRoot + "/HIS/MISC/DIV");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_sRoot + "/HIS/MISC/DIV/DIV_FILE").c_str(), &db), SQLITE_OK);
        const std::string s = std::string("CREATE TABLE DivTable(ID TEXT, lYear INT, lDate INT, fEXR REAL, fDIV REAL, "
                                          "fZero INT);") + pszRows;
        // One call runs the CREATE and the INSERT statements together. CREATE TABLE fails if the
        // table is already there, so a test calls this once per store file.
        ASSERT_EQ(sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

TEST_F(DivTranslateTest, TwoEventsAdjustBackwardsAndForwards) {
    // The rows are out of date order and include another code, so both the sorting and the
    // filtering by code show in the checks.
    vMakeStore(
        "INSERT INTO DivTable VALUES('2330',2023,20230801,0,1.0,0);"
        "INSERT INTO DivTable VALUES('2330',2023,20230601,2.0,0,0);"
        "INSERT INTO DivTable VALUES('2317',2023,20230701,0,5.0,0);");
    N_GUI::C_DivTranslate t;
    ASSERT_TRUE(t.vLoad("2330"));
    EXPECT_EQ(t.m_iCount, 2);
    EXPECT_EQ(static_cast<uint32_t>(t.m_vEvents[0].lDate), uAt(2023, 6, 1));  // sorted by date
    t.m_uReferenceDate = uAt(2023, 12, 31);
    // Backwards, the latest event comes first: 60 - 1.0 cash = 59, then 59 / 1.2 for fEXR 2.0
    // gives 49.1667. The other order would give 60 / 1.2 - 1 = 49.
    EXPECT_NEAR(t.fAdjustPrice(60.0f, uAt(2023, 1, 1)), 49.1667f, 0.001f);
    int a, b;
    // Walking back, the step is -1 from index 1 (August) to index 0 (June), both ends included.
    EXPECT_EQ(t.iFindEvents(uAt(2023, 1, 1), a, b), -1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Forwards from an earlier reference: the earliest first.
    t.m_uReferenceDate = uAt(2023, 1, 1);
    EXPECT_NEAR(t.fAdjustPrice(49.1667f, uAt(2023, 12, 31)), 60.0f, 0.001f);
    EXPECT_EQ(t.fAdjustPrice(60.0f, uAt(2023, 1, 1)), 60.0f);
}

TEST_F(DivTranslateTest, EventDatesAtTheEdges) {
    vMakeStore("INSERT INTO DivTable VALUES('1101',2023,20230601,0,2.0,0);");
    N_GUI::C_DivTranslate t;
    ASSERT_TRUE(t.vLoad("1101"));
    // One rule covers the five cases: an event counts when its date is after the earlier of the
    // two dates and not after the later one. Cash of 2.0 then turns 10 into 8 backwards or 12
    // forwards.
    const struct {
        uint32_t uReference, uRecord;
        float fExpected;
    } cases[] = {
        {uAt(2023, 12, 31), uAt(2023, 6, 1), 10.0f},  // on the record date, record before the reference: not applied
        {uAt(2023, 1, 1), uAt(2023, 6, 1), 12.0f},  // on the record date, record after the reference: applied
        {uAt(2023, 6, 1), uAt(2023, 1, 1), 8.0f},   // on the reference date, adjusting backwards: applied
        {uAt(2023, 6, 1), uAt(2023, 12, 31), 10.0f},  // on the reference date, forwards: not applied (R < lDate)
        {uAt(2023, 6, 1), uAt(2023, 6, 1), 10.0f},
    };
    for (const auto& c : cases) {
        t.m_uReferenceDate = c.uReference;
        EXPECT_FLOAT_EQ(t.fAdjustPrice(10.0f, c.uRecord), c.fExpected) << c.uReference << " " << c.uRecord;
    }
}

TEST_F(DivTranslateTest, StoredDatesOfEitherFormAreReadAsTheSecondsOfTheirDay) {
    // A store kept from before dates its rows yyyymmdd; a value from
    // 100000000 on is already seconds (any ex-date after 3 March 1973).
    const struct {
        const char* pszStored;
        uint32_t uRead;
    } aCases[] = {
        {"20230601", uAt(2023, 6, 1)},  {"20240229", uAt(2024, 2, 29)},    {"19700101", uAt(1970, 1, 1)},
        {"1685595600", uAt(2023, 6, 1)}, {"1685595600 ", uAt(2023, 6, 1)}, {"20230229", 0},
        {"20231301", 0},                 {"20230600", 0},                  {"0", 0},
        {"-5", 0},                       {"", 0},                          {"abc", 0},
    };
    std::string sRows;
    for (const auto& c : aCases) sRows += std::string("INSERT INTO DivTable VALUES('2330',2023,'") + c.pszStored + "',0,1.0,0);";
    vMakeStore(sRows.c_str());
    N_GUI::C_DivDB db;
    ASSERT_TRUE(db.bOpen(1));
    std::vector<N_GUI::T_DivEvent> v;
    ASSERT_TRUE(db.iReadDividends(v, "2330"));
    // A row with an unreadable date is still returned, with date 0. The comparison by index below
    // also needs the rows in the order they were inserted.
    ASSERT_EQ(std::size(aCases), v.size());
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(aCases[i].uRead, static_cast<uint32_t>(v[i].lDate)) << "[" << aCases[i].pszStored << "]";
}

TEST_F(DivTranslateTest, NoEventsOrNoStoreLeavePricesAlone) {
    N_GUI::C_DivTranslate t;
    // Set beforehand so that the check after the failed load proves the flag is reset.
    t.m_byLoaded = 1;
    EXPECT_FALSE(t.vLoad("2330"));  // no store: an empty one is made
    EXPECT_EQ(t.m_byLoaded, 0);
    // The load above left a store with its table, which would make the CREATE in vMakeStore fail.
    std::filesystem::remove(m_sRoot + "/HIS/MISC/DIV/DIV_FILE");
    vMakeStore("INSERT INTO DivTable VALUES('2317',2023,20230701,0,5.0,0);");
    EXPECT_FALSE(t.vLoad("2330' OR '1'='1"));  // the code is bound, never part of the SQL
    EXPECT_EQ(t.m_iCount, 0);
    t.m_uReferenceDate = uAt(2023, 12, 31);
    EXPECT_EQ(t.fAdjustPrice(33.0f, uAt(2023, 1, 1)), 33.0f);
}

TEST_F(DivTranslateTest, AReaderCreatesAnEmptyStoreWhereNoneIsYet) {
    const std::string sStore = m_sRoot + "/HIS/MISC/DIV/DIV_FILE";
    N_GUI::C_DivDB db;
    EXPECT_FALSE(db.bOpen(1)) << "read-only needs the store";
    EXPECT_FALSE(std::filesystem::exists(sStore));
    ASSERT_TRUE(db.bOpen(0));
    std::vector<N_GUI::T_DivEvent> v;
    EXPECT_FALSE(db.iReadDividends(v, "2330"));
    db.vClose();
    ASSERT_TRUE(std::filesystem::exists(sStore));
    sqlite3* p = nullptr;
    ASSERT_EQ(sqlite3_open(sStore.c_str(), &p), SQLITE_OK);
    // Naming the columns proves that the store made by bOpen(0) has the table layout a writer
    // needs.
    EXPECT_EQ(sqlite3_exec(p, "INSERT INTO DivTable (ID,lYear,lDate,fEXR,fDIV,fZero) VALUES('2330',2023,20230701,0,5,0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(p);
    N_GUI::C_DivTranslate t;
    EXPECT_TRUE(t.vLoad("2330"));
    EXPECT_TRUE(db.bOpen(1)) << "read-only once it is there";
}

}  // namespace
