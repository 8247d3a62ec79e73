// The day conversion of broker day files into INFO.DB, TOP.DB and
// TURNOVER.DB: the schema as sqlite_master keeps it, the dates, the
// warrant rows, re-conversion, the batches of a large day, damaged and
// missing files, and what the drop-folder scan deletes or keeps.
#include "BrokerFixture.h"

#include "broker/BrokerConversion.h"
#include "convert/DropFolder.h"
#include "download/TeleServices.h"
#include "history/BrokerDateText.h"

#include <filesystem>

namespace {

// Converts small hand-made broker day files and reads the three stores back through SQL, so that
// schema, rows and dates are compared as text. The fixture supplies a fresh data root, the
// captured trace lines and a replaceable environment whose skip list and poll counter the cases
// use. Control enters at four levels: one file, one day number, the broker files of the drop
// folder, and the whole drop-folder scan. The outcome is judged by the return value, the trace,
// the rows and whether the source file is still there. The last two cases check the date helpers
// alone, without a store.
constexpr const char* kInfo = "HIS\\BROKER\\INFO.DB";
constexpr const char* kTop = "HIS\\BROKER\\TOP.DB";
constexpr const char* kTurnover = "HIS\\BROKER\\TURNOVER.DB";

// The fields are broker id, name, buy money, sell money, total money, buy quantity and sell
// quantity. The total is the sum of the two money fields, as in 1000 + 2000 = 3000. The id 102A is
// there because ids are text and may hold letters; it sorts after 1021.
const std::vector<T_WpbRow> kBrokers = {
    {"1020", "合庫", "1000", "2000", "3000", "10", "20"},
    {"1021", "合庫台中", "500", "0", "500", "5", "0"},
    {"102A", "合庫甲", "7", "8", "15", "1", "2"},
};
// The fields are stock, broker, shares bought, shares sold, buy money and sell money. The last row
// counts as a warrant only when a case puts 03001P into m_setWarrants; otherwise it is stored like
// the others, giving three Top rows.
const std::vector<T_BrkRow> kTrades = {
    {"2330", "1020", "1000", "0", "500000", "0"},
    {"2331", "1021", "10", "20", "300", "600"},
    {"03001P", "1020", "5", "0", "50", "0"},  // a warrant
};

class BrokerDbConvertTest : public C_BrokerTest {
protected:
    // The date goes into both the file name and the contents, so the two agree for files written
    // this way.
    void vWriteDay(const std::string& sDate, const std::vector<T_WpbRow>& vWpb, const std::vector<T_BrkRow>& vBrk) {
        vWrite(sDate + ".BK0", sBk0Bytes(sDate, vWpb, vBrk));
    }
};

TEST_F(BrokerDbConvertTest, FirstConversionCreatesTheStoresWithTheirExactCreationTexts) {
    vWriteDay("20240305", kBrokers, kTrades);
    ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    struct T_Case {
        const char* pszDb;
        const char* pszName;
        const char* pszSql;
    };
    // The texts are compared byte for byte, including the blanks before line feeds and the uneven
    // blanks before closing brackets. Tidying a creation statement in the converter therefore
    // fails here.
    const T_Case cases[] = {
        {kInfo, "BrokerInfo",
         "CREATE TABLE [BrokerInfo] ( \n[Date] DATE  NOT NULL, \n[BrokerId] TEXT  NOT NULL, \n[BrokerName] TEXT  NOT "
         "NULL, \nPRIMARY KEY ([Date],[BrokerId],[BrokerName]) \n)"},
        {kTop, "Top",
         "CREATE TABLE [Top] ( \n[Date] DATE  NOT NULL, \n[StockId] TEXT  NOT NULL, \n[BrokerId] TEXT  NOT NULL, "
         "\n[BuyStock] FLOAT  NOT NULL, \n[SellStock] FLOAT  NOT NULL, \n[BuyMoney] FLOAT  NOT NULL, \n[SellMoney] FLOAT  "
         "NOT NULL, \nPRIMARY KEY ([Date],[StockId],[BrokerId]) \n)"},
        {kTop, "IndexStockId", "CREATE INDEX [IndexStockId] ON [Top]( [StockId] ASC )"},
        {kTop, "IndexDate", "CREATE INDEX [IndexDate] ON [Top]( [Date] ASC )"},
        {kTop, "IndexStkIdBrkId", "CREATE INDEX [IndexStkIdBrkId] ON [Top]( [StockId] ASC,[BrokerId] ASC)"},
        {kTop, "IndexStkIdDate", "CREATE INDEX [IndexStkIdDate] ON [Top]( [StockId] ASC,[Date] DESC)"},
        {kTop, "DBInfo",
         "CREATE TABLE [DBInfo] ( \n[Version] INT  NOT NULL, \n[MaxDate] DATE  NOT NULL, \n[MinDate] DATE  NOT NULL, "
         "\nPRIMARY KEY ([Version]) \n)"},
        {kTurnover, "Turnover",
         "CREATE TABLE [Turnover] ( \n[Date] DATE  NOT NULL, \n[BrokerId] TEXT  NOT NULL, \n[BuyMoney] INTEGER  NOT "
         "NULL, \n[SellMoney] INTEGER  NOT NULL, \n[TotalMoney] INTEGER  NOT NULL, \n[BuyQty] FLOAT  NOT NULL, "
         "\n[SellQty] FLOAT  NOT NULL, \nPRIMARY KEY ([Date],[BrokerId]) \n)"},
    };
    for (const T_Case& c : cases) {
        C_SQLiteDb db;
        // Checked apart from the query because vRows returns an empty list when the store cannot
        // be opened, which would look like a missing table.
        ASSERT_TRUE(db.bOpen(c.pszDb, true)) << c.pszDb;
        const auto v = vRows(c.pszDb, ("select sql from sqlite_master where name='" + std::string(c.pszName) + "'").c_str());
        ASSERT_EQ(v.size(), 1u) << c.pszName;
        // SQLite keeps the text up to the statement's end, without a final ';'.
        EXPECT_EQ(v[0], c.pszSql) << c.pszName;
    }
    // The columns are version, newest day and oldest day; after a single conversion both days are
    // the same.
    EXPECT_EQ(vRows(kTop, "select * from DBInfo"), (std::vector<std::string>{"1|2024-03-05|2024-03-05"}));
}

TEST_F(BrokerDbConvertTest, DayIsStoredAsDateTextAndWarrantRowsAreSkippedButCounted) {
    // The fixture's fnSkipStock looks stocks up in this set, so it has to be filled before the
    // conversion runs.
    m_setWarrants = {"03001P"};
    vWriteDay("20240305", kBrokers, kTrades);
    ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    // The first number counts the warrant too: 3 rows read, 1 of them skipped, 2 stored.
    EXPECT_TRUE(bTraced("[券商進出] 轉TOP.DB檔資料數[3]權證數[1]"));
    EXPECT_EQ(vRows(kInfo, "select * from BrokerInfo order by BrokerId"),
              (std::vector<std::string>{"2024-03-05|1020|合庫", "2024-03-05|1021|合庫台中", "2024-03-05|102A|合庫甲"}));
    EXPECT_EQ(vRows(kTop, "select Date, StockId, BrokerId, BuyStock, SellMoney from Top order by StockId"),
              (std::vector<std::string>{"2024-03-05|2330|1020|1000.0|0.0", "2024-03-05|2331|1021|10.0|600.0"}));
    // The money columns are INTEGER and read back as 1000, while the quantity columns are FLOAT
    // and read back as 10.0.
    EXPECT_EQ(vRows(kTurnover, "select * from Turnover order by BrokerId"),
              (std::vector<std::string>{"2024-03-05|1020|1000|2000|3000|10.0|20.0", "2024-03-05|1021|500|0|500|5.0|0.0",
                                        "2024-03-05|102A|7|8|15|1.0|2.0"}));
    // Even a day this small polls the screen once.
    EXPECT_EQ(m_iPolls, 1);
}

TEST_F(BrokerDbConvertTest, ReconvertingADayReplacesItsTopAndTurnoverRowsAndKeepsOtherDays) {
    vWriteDay("20240304", kBrokers, kTrades);
    ASSERT_TRUE(bConvertBrokerFile("20240304.BK0"));
    vWriteDay("20240305", kBrokers, kTrades);
    ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    // The corrected file no longer lists 1021 and 102A, nor stock 2331.
    vWriteDay("20240305", {{"1020", "合庫", "1", "2", "3", "4", "5"}}, {{"2330", "1020", "1", "2", "3", "4"}});
    ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    EXPECT_EQ(vRows(kTop, "select StockId, BrokerId, BuyStock from Top where Date='2024-03-05'"),
              (std::vector<std::string>{"2330|1020|1.0"}));
    EXPECT_EQ(vRows(kTurnover, "select BrokerId, BuyMoney from Turnover where Date='2024-03-05'"),
              (std::vector<std::string>{"1020|1"}));
    // No warrant is set in this case, so the untouched day still has its three rows, 03001P
    // included.
    EXPECT_EQ(vRows(kTop, "select count(*) from Top where Date='2024-03-04'"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(vRows(kTurnover, "select count(*) from Turnover where Date='2024-03-04'"), (std::vector<std::string>{"3"}));
}

TEST_F(BrokerDbConvertTest, BrokerInfoKeepsOnlyTheNewestDayWhenAnOlderDayComesLater) {
    vWriteDay("20240305", {{"1020", "新名", "1", "1", "2", "1", "1"}}, {});
    ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    // The older day brings another name for 1020 and a broker, 9800, that the newer day lacks.
    // Neither may reach BrokerInfo, so the newest day's list is not merged with older ones.
    vWriteDay("20240301", {{"1020", "舊名", "1", "1", "2", "1", "1"}, {"9800", "元大", "1", "1", "2", "1", "1"}}, {});
    ASSERT_TRUE(bConvertBrokerFile("20240301.BK0"));
    EXPECT_EQ(vRows(kInfo, "select * from BrokerInfo"), (std::vector<std::string>{"2024-03-05|1020|新名"}));
    // A missing BrkData table still converts the day: an empty Top day.
    EXPECT_EQ(vRows(kTop, "select count(*) from Top"), (std::vector<std::string>{"0"}));
}

TEST_F(BrokerDbConvertTest, LargeDayCommitsEveryFiftyThousandRows) {
    std::vector<T_BrkRow> v;
    v.reserve(120000);
    // The pairs must differ because date, stock and broker form the primary key. i / 40 gives 3000
    // stocks, 1000 to 3999, and i % 40 gives 40 brokers, 1000 to 1039, so the 120000 rows hold no
    // duplicate.
    for (int i = 0; i < 120000; ++i) v.push_back({std::to_string(1000 + i / 40), std::to_string(1000 + i % 40), "1", "2", "3", "4"});
    vWriteDay("20240305", kBrokers, v);
    ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    // Full batches end at rows 50000 and 100000. The last 20000 rows are stored without this trace
    // line, and the row count below proves that they arrived.
    EXPECT_EQ(iTracedCount("Commit"), 2);
    EXPECT_EQ(vRows(kTop, "select count(*) from Top"), (std::vector<std::string>{"120000"}));
}

TEST_F(BrokerDbConvertTest, UnusableFilesConvertNothing) {
    const std::string sGood = sBk0Bytes("20240305", kBrokers, kTrades);
    struct T_Case {
        const char* pszWhat;
        std::string sBytes;
        std::string sTrace;
    };
    const std::string sLoad = "[券商進出][C_ZlibInStream]元件載入檔案[cvs.BK0]失敗";
    // The cases follow the order of the checks: the file must unpack, then list brokers, then
    // carry a real date. An absent WPBData table and an empty one give the same message. 20240230
    // has eight digits but no such day exists.
    const T_Case cases[] = {
        {"empty", "", sLoad},
        {"truncated", sGood.substr(0, sGood.size() / 2), sLoad},
        {"not zlib", std::string(64, 'x'), sLoad},
        {"no broker rows", sBk0Bytes("20240305", {}, kTrades), "[券商進出] 中間檔無券商資料"},
        {"no WPBData", sBk0Bytes("20240305", {}, kTrades, false), "[券商進出] 中間檔無券商資料"},
        {"not a calendar day", sBk0Bytes("20240230", kBrokers, kTrades), "[券商進出] 中間檔日期[20240230]不正確"},
        {"seven digits", sBk0Bytes("2024035", kBrokers, kTrades), "[券商進出] 中間檔日期[2024035]不正確"},
        {"quote in date", sBk0Bytes("2024'305", kBrokers, kTrades), "[券商進出] 中間檔日期[2024'305]不正確"},
    };
    for (const T_Case& c : cases) {
        vWrite("cvs.BK0", c.sBytes);
        EXPECT_FALSE(bConvertBrokerFile("cvs.BK0")) << c.pszWhat;
        EXPECT_TRUE(bTraced(c.sTrace)) << c.pszWhat;
        // A refused file must not leave even an empty store behind. The root is shared by the
        // cases, so a store created by an earlier one would be noticed too.
        for (const char* psz : {"HIS/BROKER/INFO.DB", "HIS/BROKER/TOP.DB", "HIS/BROKER/TURNOVER.DB"})
            EXPECT_FALSE(bExists(psz)) << c.pszWhat << " " << psz;
    }
}

TEST_F(BrokerDbConvertTest, DayEntryTracesAMissingFileAndConvertsAPresentOne) {
    // The day number counts from 1970-01-01 and is turned into the file name 20240305.BK0.
    EXPECT_FALSE(bConvertBrokerDay(19787));  // 2024-03-05
    EXPECT_TRUE(bTraced("[券商進出] 中間檔[20240305.BK0] 不存在"));
    EXPECT_FALSE(bExists("HIS/BROKER/TOP.DB"));
    vWriteDay("20240305", kBrokers, kTrades);
    EXPECT_TRUE(bConvertBrokerDay(19787));
    EXPECT_EQ(vRows(kTop, "select count(*) from Top where Date='2024-03-05'"), (std::vector<std::string>{"3"}));
}

TEST_F(BrokerDbConvertTest, DropFolderDeletesConvertedAndUnreadableFilesAndKeepsAFailedDatabaseStep) {
    vWrite("cvstrans/20240304.BK0", sBk0Bytes("20240304", kBrokers, kTrades));
    // These bytes cannot be unpacked, so keeping the file would not help a later scan; it is
    // deleted like a converted one.
    vWrite("cvstrans/20240305.BK0", "damaged");
    vConvertCvstransBk0();
    EXPECT_FALSE(bExists("cvstrans/20240304.BK0"));
    EXPECT_FALSE(bExists("cvstrans/20240305.BK0"));
    EXPECT_EQ(vRows(kTop, "select count(*) from Top"), (std::vector<std::string>{"3"}));
    // TOP.DB cannot be opened: the day must stay for the next scan.
    std::filesystem::remove(sAt("HIS/BROKER/TOP.DB"));
    // A folder with the store's name makes the open fail, since SQLite cannot open a directory as
    // a database.
    std::filesystem::create_directories(sAt("HIS/BROKER/TOP.DB"));
    vWrite("cvstrans/20240306.BK0", sBk0Bytes("20240306", kBrokers, kTrades));
    vConvertCvstransBk0();
    EXPECT_TRUE(bExists("cvstrans/20240306.BK0"));
    EXPECT_TRUE(bTraced("[券商進出] 中間檔[cvstrans\\20240306.BK0] 資料庫轉檔失敗，保留待下次轉檔"));
}

// The whole drop-folder scan with the program's steps: a day file whose
// store is held (TOP.DB cannot be opened) stays in the folder after the
// scan, and the next scan, with the store back, converts and removes it.
TEST_F(BrokerDbConvertTest, DropFolderScanKeepsADayItsStoreRefusedUntilTheNextScan) {
    // Installs the broker step that vConvertDropFolder calls, which the case above bypasses by
    // calling the broker scan directly.
    vInstallBrokerConversion();
    std::filesystem::create_directories(sAt("HIS/BROKER/TOP.DB"));
    vWrite("cvstrans/20240306.BK0", sBk0Bytes("20240306", kBrokers, kTrades));
    vConvertDropFolder();
    EXPECT_TRUE(bExists("cvstrans/20240306.BK0"));
    EXPECT_TRUE(bTraced("[券商進出] 中間檔[cvstrans\\20240306.BK0] 資料庫轉檔失敗，保留待下次轉檔"));
    // The folder is empty, so remove can delete it, and the next scan is free to create the store.
    std::filesystem::remove(sAt("HIS/BROKER/TOP.DB"));
    vConvertDropFolder();
    EXPECT_FALSE(bExists("cvstrans/20240306.BK0"));
    EXPECT_EQ(vRows(kTop, "select count(*) from Top where Date='2024-03-06'"), (std::vector<std::string>{"3"}));
    // The installed step outlives the fixture, so it is taken out again. An ASSERT added above
    // would return early on failure and skip this line.
    vSetBrokerConversion(nullptr);
}

TEST(BrokerDateTextTest, DayNumbersAndDateTexts) {
    struct T_Case {
        int32_t lDay;
        const char* pszText;
    };
    // The cases cover day 0, a leap day, a negative number and the far side of 2099. Since 1969
    // had 365 days, -365 is its first day.
    const T_Case cases[] = {{11323, "2001-01-01"}, {0, "1970-01-01"}, {12477, "2004-02-29"}, {-365, "1969-01-01"},
                            {47482, "2100-01-01"}, {19787, "2024-03-05"}};
    for (const T_Case& c : cases) {
        // Ten characters of date text and the ending null fit exactly.
        char sz[11];
        vDayToDateText(c.lDay, sz, sizeof sz);
        EXPECT_STREQ(sz, c.pszText) << c.lDay;
        EXPECT_EQ(lDateTextToDay(c.pszText), c.lDay) << c.pszText;
    }
    char sz[16];
    // -1 is a special value with its own label and does not become 1969-12-31.
    vDayToDateText(-1, sz, sizeof sz);
    EXPECT_STREQ(sz, "模 擬 日");
    // Text without two-digit month and day gives 0, as null does. That is also the number of
    // 1970-01-01, so 0 alone does not tell a bad text from that day.
    EXPECT_EQ(lDateTextToDay("2001-1-1"), 0);
    EXPECT_EQ(lDateTextToDay(nullptr), 0);
    // A short buffer gets a cut text that is still terminated: four characters and the null.
    char szShort[5];
    vDayToDateText(11323, szShort, sizeof szShort);
    EXPECT_STREQ(szShort, "2001");
}

TEST(BrokerDateTextTest, OnlyRealEightDigitDatesPass) {
    // 2024 is a leap year and 2023 is not. 2024-3-5 has the right length but holds dashes, and
    // 19691231 is a real date refused for lying before 1970.
    const std::pair<const char*, bool> cases[] = {{"20240229", true}, {"20230229", false}, {"20241301", false},
                                                  {"20240100", false}, {"2024030", false},  {"202403051", false},
                                                  {"2024-3-5", false}, {"19691231", false}, {"20991231", true}};
    for (const auto& [psz, b] : cases) EXPECT_EQ(bIsEightDigitDate(psz), b) << psz;
}

}  // namespace
