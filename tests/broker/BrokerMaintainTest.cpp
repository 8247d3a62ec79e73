// The upkeep of the broker stores: the purge by age on rest days only, the
// stored date range, the range that screens and the download read, and the
// history length of HisDef.Dat.
#include "BrokerFixture.h"

#include "foundation/ScreenSetting.h"
#include "history/BrokerDateText.h"

#include <filesystem>

namespace {

// Builds small broker stores with known dates, runs the upkeep at a chosen clock time and reads
// the effect back with plain SQL. vFillDays writes the rows, m_llNow sets the moment, and sMin
// reports the oldest date left, so a purge shows as a later minimum. The tests count days from
// 1970-01-01, while the tables keep yyyy-mm-dd text. Where a case needs untouched stores, the root
// folder is removed and made again first.
constexpr const char* kPurgeTop = "HIS\\BROKER\\TOP.DB";
constexpr const char* kPurgeTurnover = "HIS\\BROKER\\TURNOVER.DB";
constexpr const char* kPurgeStkVol = "HIS\\BROKER\\StkVol.DB";
constexpr int32_t kSunday = 19729;  // 2024-01-07

std::string sPurgeText(int32_t lDay) {
    char sz[16];
    vDayToDateText(lDay, sz, sizeof sz);
    return sz;
}

class BrokerMaintainTest : public C_BrokerTest {
protected:
    // One row a day from lFirst to lLast in each of the three stores.
    void vFillDays(int32_t lFirst, int32_t lLast) {
        std::filesystem::create_directories(sAt("HIS/BROKER"));
        // The DBInfo row is inserted only when the table is empty, so filling the same store twice
        // still leaves one row to hold the range.
        vExec(kPurgeTop, "CREATE TABLE IF NOT EXISTS [Top] (Date, StockId, BrokerId, BuyStock, SellStock, BuyMoney, SellMoney);"
                    "CREATE TABLE IF NOT EXISTS DBInfo (Version, MaxDate, MinDate);"
                    "INSERT INTO DBInfo SELECT 1, '', '' WHERE NOT EXISTS (SELECT 1 FROM DBInfo)");
        vExec(kPurgeTurnover, "CREATE TABLE IF NOT EXISTS Turnover (Date, BrokerId)");
        vExec(kPurgeStkVol, "CREATE TABLE IF NOT EXISTS StkVol (Date, StockId, StockVol)");
        // All rows of a store go in as one transaction; without BEGIN and COMMIT SQLite would
        // commit several hundred inserts one by one.
        std::string sTop = "BEGIN;", sTurn = "BEGIN;", sVol = "BEGIN;";
        for (int32_t d = lFirst; d <= lLast; ++d) {
            const std::string s = "'" + sPurgeText(d) + "'";
            sTop += "INSERT INTO Top VALUES(" + s + ",'2330','1020',1,2,3,4);";
            sTurn += "INSERT INTO Turnover VALUES(" + s + ",'1020');";
            sVol += "INSERT INTO StkVol VALUES(" + s + ",'2330',5);";
        }
        vExec(kPurgeTop, sTop + "COMMIT");
        vExec(kPurgeTurnover, sTurn + "COMMIT");
        vExec(kPurgeStkVol, sVol + "COMMIT");
    }
    // min() compares the dates as text, which gives the oldest day because year, month and day
    // have fixed widths in that order.
    static std::string sMin(const char* pszDb, const char* pszTable) {
        const auto v = vRows(pszDb, (std::string("select min(Date) from ") + pszTable).c_str());
        return v.empty() ? "" : v[0];
    }
};

TEST_F(BrokerMaintainTest, PurgeCutsThirtyDaysOnceTheSpanReachesTheLengthPlusThirty) {
    struct T_Case {
        int32_t lMax;
        int32_t lMinAfter;
    };
    // History length 365: 394 days of span keep everything; 395 cut 30.
    const T_Case cases[] = {{10394, 10000}, {10395, 10030}};
    for (const T_Case& c : cases) {
        // Without a new root the rows and the purge of the previous case would decide the minimum
        // of this one.
        vRemoveRoot();
        vMakeRoot();
        vFillDays(10000, c.lMax);
        m_llNow = llAtTen(kSunday);
        C_BrokerDbConvert().vPurgeBrokerHistory();
        for (const auto& [pszDb, pszTable] : {std::pair{kPurgeTop, "Top"}, {kPurgeTurnover, "Turnover"}, {kPurgeStkVol, "StkVol"}})
            EXPECT_EQ(sMin(pszDb, pszTable), sPurgeText(c.lMinAfter)) << c.lMax << " " << pszTable;
    }
    // This trace belongs to the first case: 10394 - 10000 = 394 is below the limit of 395, which
    // is the length 365 plus 30.
    EXPECT_TRUE(bTraced("[券商進出] 不須砍檔 MaxNo=[10394] MinNo=[10000]  MaxCount[395]"));
}

TEST_F(BrokerMaintainTest, RepeatedRestDayRunsBringTheSpanDownThirtyDaysAtATime) {
    vFillDays(10000, 10000 + 365 + 100);
    m_llNow = llAtTen(kSunday);
    // The newest day is 10465, so the spans before the four runs are 465, 435, 405 and 375. The
    // first three reach 395 and lose 30 days; the last does not, and the minimum stays at 10090.
    const int32_t expected[] = {10030, 10060, 10090, 10090};
    for (int32_t lMin : expected) {
        C_BrokerDbConvert().vPurgeBrokerHistory();
        EXPECT_EQ(sMin(kPurgeTop, "Top"), sPurgeText(lMin));
    }
}

TEST_F(BrokerMaintainTest, NothingIsPurgedOnWorkingDays) {
    struct T_Case {
        int64_t llNow;
        bool bPurges;
    };
    const T_Case cases[] = {
        {llAtTen(kSunday + 1), false},               // Monday
        {llAtTen(kSunday + 5), false},               // Friday
        {llAtTen(kSunday - 1), false},               // 2024-01-06, the first Saturday
        {llAtTen(kSunday + 13), false},              // 2024-01-20, the third Saturday
        {llAtTen(kSunday + 6), true},                // 2024-01-13, the second Saturday
        {llAtTen(kSunday + 1) - 8 * 3600, true},     // Monday 02:00 is still Sunday's working day
    };
    for (const T_Case& c : cases) {
        vRemoveRoot();
        vMakeRoot();
        // A span of 400 is over the limit of 395, so the calendar alone decides whether rows go.
        vFillDays(10000, 10400);
        m_llNow = c.llNow;
        C_BrokerDbConvert().vPurgeBrokerHistory();
        EXPECT_EQ(sMin(kPurgeTop, "Top"), sPurgeText(c.bPurges ? 10030 : 10000)) << c.llNow;
        EXPECT_EQ(sMin(kPurgeTurnover, "Turnover"), sPurgeText(c.bPurges ? 10030 : 10000)) << c.llNow;
    }
    EXPECT_TRUE(bTraced("[券商進出] 平日不砍檔"));
}

TEST_F(BrokerMaintainTest, DateRangeIsStoredAndReadBack) {
    vFillDays(11323, 11687);
    // Monday is no rest day, so the maintenance run stores the range without cutting any rows.
    m_llNow = llAtTen(kSunday + 1);
    vMaintainBrokerDB();
    EXPECT_EQ(vRows(kPurgeTop, "select MaxDate, MinDate from DBInfo"), (std::vector<std::string>{"2001-12-31|2001-01-01"}));
    // Neither start value is a day of the store, so the checks below prove that both were written.
    int32_t lBegin = -5, lEnd = -5;
    ASSERT_TRUE(bGetTopDbDateRange(lBegin, lEnd));
    EXPECT_EQ(lBegin, 11323);
    EXPECT_EQ(lEnd, 11687);
    // With no rows left, both stored dates fall back to day 0, 1970-01-01, instead of keeping the
    // old range.
    vExec(kPurgeTop, "DELETE FROM Top");
    vSetBeginDayEndDay();
    EXPECT_EQ(vRows(kPurgeTop, "select MaxDate, MinDate from DBInfo"), (std::vector<std::string>{"1970-01-01|1970-01-01"}));
}

TEST_F(BrokerMaintainTest, MissingTopStoreLeavesTheRangeUntouched) {
    int32_t lBegin = 7, lEnd = 8;
    EXPECT_FALSE(bGetTopDbDateRange(lBegin, lEnd));
    EXPECT_EQ(lBegin, 7);
    EXPECT_EQ(lEnd, 8);
    // The failed read must not leave a new empty TOP.DB behind, which SQLite can do when it opens
    // a missing file.
    EXPECT_FALSE(bExists("HIS/BROKER/TOP.DB"));
}

TEST_F(BrokerMaintainTest, HistoryLengthFileIsCreatedWithTheBrokerRow) {
    // The first call returns false because it has to create the file; the second finds it and
    // returns true.
    EXPECT_FALSE(bEnsureHisDef());
    EXPECT_TRUE(bEnsureHisDef());
    EXPECT_EQ(iGetHisDefLength(), 365);
    ASSERT_TRUE(bSetHisDefLength(200));
    EXPECT_EQ(iGetHisDefLength(), 200);
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSharedSetting(ds, "HisDef.Dat"));
    C_DataSetRow row = ds.pTable("His資料長度設定")->tBegin();
    ASSERT_TRUE(row.bIsValid());
    EXPECT_EQ(row.tGetCell("項目").sGetString(), "券商進出");
}

// With a length of 100 the limit is 130, and 10130 - 10000 just reaches it, so 30 days go although
// the default length would keep them.
TEST_F(BrokerMaintainTest, ShorterHistoryLengthPurgesEarlier) {
    ASSERT_TRUE(bSetHisDefLength(100));
    vFillDays(10000, 10130);
    m_llNow = llAtTen(kSunday);
    C_BrokerDbConvert().vPurgeBrokerHistory();
    EXPECT_EQ(sMin(kPurgeTop, "Top"), sPurgeText(10030));
}

}  // namespace

namespace {

// The conversion's ".\HIS\BROKER" and the readers' "his\Broker" are one
// folder, whatever the letter case of the folders already there.
TEST_F(BrokerMaintainTest, StoresAreFoundWhateverTheCaseOfTheExistingFolders) {
    for (const char* pszFolder : {"His", "his/Broker", "HIS/broker"}) {
        vRemoveRoot();
        vMakeRoot();
        std::filesystem::create_directories(sAt(pszFolder));
        vWrite("20240305.BK0", sBk0Bytes("20240305", {{"1020", "x", "1", "1", "2", "1", "1"}}, {{"2330", "1020", "1", "2", "3", "4"}}));
        // Day 19787 is 2024-03-05, the date in the name of the day file written above.
        ASSERT_TRUE(bConvertBrokerDay(19787)) << pszFolder;
        int32_t lBegin = 0, lEnd = 0;
        EXPECT_TRUE(bGetTopDbDateRange(lBegin, lEnd)) << pszFolder;
        EXPECT_EQ(lEnd, 19787) << pszFolder;
    }
}

}  // namespace
