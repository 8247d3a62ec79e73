// The block-trade volume kind "BigVol": which ".DD4" tables apply, the
// record's figures, the start-day rule, a day loaded twice, when the purge
// runs and which markets it walks, the mode choice, the last converted day
// and a stream cut in the middle.
#include "download/BigVolConvert.h"
#include "download/TeleKinds.h"

#include "DayFileFixture.h"
#include "support/GhrFixture.h"
#include "support/TeleTestSupport.h"

#include "download/TeleHistory.h"
#include "download/TeleSystem.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Days since 1970-01-01: 19723 is 2024-01-01, so four days later is the 5th. The tests write the
// same day as 20240105 in file and table names, and both forms have to agree.
constexpr int32_t kDd4Day = 19727;  // 2024-01-05

// One row of a test table. lCount is signed here although its column is unsigned, which lets a
// test hand over a bit pattern above the signed range.
struct T_Dd4Row {
    std::string sId;
    double dVol, dMoney;
    int32_t lCount, lPer;
};

// Adds one table with the five columns to the data set. The columns are declared before the first
// row is appended, because the cells are then looked up by column name. Calling it again with
// another name puts a second table into the same day file.
void vAddDd4Table(C_DataSet& ds, const std::string& sName, const std::vector<T_Dd4Row>& v) {
    C_DataSetTable* t = ds.pTable(sName);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("ID", "");
    ref.bAddDoubleColumn("VOL", 0);
    ref.bAddDoubleColumn("MONEY", 0);
    ref.bAddUInt32Column("COUNT");
    ref.bAddInt32Column("PER");
    C_DataSetRow row = t->tBegin();
    for (const T_Dd4Row& r : v) {
        row.vAppendRow();
        row.tGetCell("ID").vSetString(r.sId);
        row.tGetCell("VOL").vSetDouble(r.dVol);
        row.tGetCell("MONEY").vSetDouble(r.dMoney);
        // A signed setter on an unsigned column: -16 goes in as 0xFFFFFFF0, which the record test
        // relies on.
        row.tGetCell("COUNT").vSetInt32(r.lCount);
        row.tGetCell("PER").vSetInt32(r.lPer);
    }
}

// Stands in for the market lists the purge walks. It notes each market asked for, in order, so an
// empty vAsked means that no purge ran and a filled one shows which markets it covered.
class C_FakeBigVolMarkets : public I_BigVolMarkets {
public:
    bool bMarketCodes(const char* pszKernel, std::vector<std::string>& vCodes) override {
        vAsked.push_back(pszKernel);
        // The other markets leave vCodes as it was and still report success, so the purge goes on
        // to the next market.
        if (std::string(pszKernel) == "上市") vCodes = {"2330", "1101"};
        return true;
    }
    std::vector<std::string> vAsked;
};

// Builds ".DD4" day files from rows, runs the loader or the kind over them and reads the day
// records back per code. The name table carries the start days the rule depends on: 2330 from
// 19720, 1101 from 19730 and none for 1000, which is why 1000 serves wherever the start day should
// play no part.
class StockBigVolKindTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
        vSetBigVolMarkets(&m_tMarkets);
        // The lambda reads m_iFreeKB at each call, so a test can change the memory between
        // conversions. It holds this, so TearDown has to remove it before the fixture goes.
        vSetTeleFreeMemory([this] { return m_iFreeKB; });
        // 2330 counts block trades from day 19720 on, 1101 from a later day.
        N_DayFixture::vInstallNameTable({{0, 1, "2330", kDd4Day - 7}, {0, 2, "1101", kDd4Day + 3}, {0, 3, "1000"},
                                         {2, 4, "03001P"}});
    }
    void TearDown() override {
        vInstallStockNameTable(nullptr);
        vSetTeleFreeMemory(nullptr);
        vSetBigVolMarkets(nullptr);
        g_bTeleSubs = false;
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    // The file name comes from lDay while the table names are passed as they are, so a test can
    // give a table a name that does not fit its file.
    void vDay(int32_t lDay, const std::vector<std::pair<std::string, std::vector<T_Dd4Row>>>& vTables) {
        C_DataSet ds;
        for (const auto& [sName, v] : vTables) vAddDd4Table(ds, sName, v);
        vWrite(sTeleDayText(lDay) + ".DD4", N_GhrFixture::sZlibDataSet(ds));
    }
    // Returns at most 64 records. A file that does not open and a failed read both give an empty
    // list, so a code without records and a code without a file look alike to the tests.
    std::vector<T_BigVolRecord> vRecords(const std::string& sId) {
        KIV::BigVolDayHisFile f(true);
        std::vector<T_BigVolRecord> v(64);
        if (!f.bOpen(sId.c_str())) return {};
        v.resize(static_cast<size_t>(std::max(0, f.iRead(0, v.data(), 64))));
        return v;
    }
    // Joins the day keys in file order, for example "19717;19727;", so one comparison covers the
    // number of records, their days and their order.
    std::string sDays(const std::string& sId) {
        std::string s;
        for (const T_BigVolRecord& r : vRecords(sId)) s += std::to_string(r.m_Key) + ";";
        return s;
    }
    C_FakeBigVolMarkets m_tMarkets;
    // Below the threshold of 307200, so a test that does not change it gets the single-day mode.
    int32_t m_iFreeKB = 100000;
};

TEST_F(StockBigVolKindTest, OnlyTablesNamedDd4DateMarketApply) {
    struct T_Case {
        const char* pszTable;
        bool bSubs;
        bool bApplied;
    };
    // Market 023 depends on the SUBS switch. The refused names each break one part: a fourth
    // field, another prefix, a date of seven digits and a date with a letter.
    const std::vector<T_Case> vCases = {
        {"DD4;20240105;003", false, true},    {"DD4;20240105;013", false, true},
        {"DD4;20240105;5F3", false, true},    {"DD4;20240105;777", false, true},
        {"DD4;20240105;023", false, false},   {"DD4;20240105;023", true, true},
        {"DD4;20240105;003;X", false, false}, {"DD5;20240105;003", false, false},
        {"DD4;2024015;003", false, false},    {"DD4;2024010x;003", false, false},
    };
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.pszTable);
        // Without this, the record of an earlier case would still be there and a refused table
        // would seem to have been applied.
        std::filesystem::remove_all(sAt("HIS"));
        g_bTeleSubs = c.bSubs;
        vDay(kDd4Day, {{c.pszTable, {{"1000", 5, 6000, 7, 8}}}});
        // The loader reports false when the file is readable but none of its tables applies.
        EXPECT_EQ(bLoadDd4DayFile("20240105.DD4"), c.bApplied);
        EXPECT_EQ(vRecords("1000").size(), c.bApplied ? 1u : 0u);
    }
}

TEST_F(StockBigVolKindTest, RecordHoldsVolumeMoneyInThousandsAndUnsignedCounts) {
    vDay(kDd4Day, {{"DD4;20240105;003", {{"1000", 1234.5, 987654321.0, -16, 42}}}});
    ASSERT_TRUE(bLoadDd4DayFile("20240105.DD4"));
    const auto v = vRecords("1000");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].m_Key, kDd4Day);
    EXPECT_FLOAT_EQ(v[0].m_aValue[0], 1234.5f);
    // Money is stored in thousands: 987654321 / 1000 is 987654.321.
    EXPECT_FLOAT_EQ(v[0].m_aValue[1], 987654.321f);
    // 4294967296 - 16 is 4294967280. Floats of this size lie 256 apart, so both sides round to
    // 4294967296; a signed read would give -16 and fail.
    EXPECT_FLOAT_EQ(v[0].m_aValue[2], 4294967280.0f);  // 0xFFFFFFF0 read unsigned
    EXPECT_FLOAT_EQ(v[0].m_aValue[3], 42.0f);
    N_TeleHistory::C_StockBigVolHisDate kind;
    // Loading the file is enough to move the last converted day; bConvertDays did not run here.
    EXPECT_EQ(kind.lLastConvertedDay(), kDd4Day);
}

TEST_F(StockBigVolKindTest, RowsBeforeTheStartDayAreSkippedAndTraced) {
    vDay(kDd4Day, {{"DD4;20240105;003", {{"2330", 1, 1, 1, 1}, {"1101", 2, 2, 2, 2}, {"1000", 3, 3, 3, 3}}}});
    C_TraceCapture trace;
    ASSERT_TRUE(bLoadDd4DayFile("20240105.DD4"));
    // Day 19727 is past 2330's start day 19720 but before 1101's 19730, so 1101 alone is left out.
    // A skipped row does not make the load fail.
    EXPECT_EQ(sDays("2330"), "19727;");
    EXPECT_EQ(sDays("1101"), "");
    EXPECT_EQ(sDays("1000"), "19727;");
    EXPECT_TRUE(trace.bHasLineStarting("[含鉅量] 不要轉含距額量生效日前的ID[1101]，生效日[20240108]，轉檔日[20240105]"));
}

TEST_F(StockBigVolKindTest, SameDayTwiceReplacesItsRecord) {
    vDay(kDd4Day, {{"DD4;20240105;003", {{"1000", 1, 1, 1, 1}}}});
    ASSERT_TRUE(bLoadDd4DayFile("20240105.DD4"));
    // Overwrites the day file with other figures, so the 9 below shows that the later load wins
    // and the record count shows that the key is not doubled.
    vDay(kDd4Day, {{"DD4;20240105;003", {{"1000", 9, 9, 9, 9}}}});
    ASSERT_TRUE(bLoadDd4DayFile("20240105.DD4"));
    const auto v = vRecords("1000");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FLOAT_EQ(v[0].m_aValue[0], 9.0f);
}

TEST_F(StockBigVolKindTest, PurgeRunsAfterASingleDayOnlyWhenItsFileWasDeleted) {
    // An old record of 2330 lies before its start day (written before the rule came).
    KIV::BigVolDayHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330"));
    T_BigVolRecord r{};
    // 19717 lies three days before 2330's start day 19720. Writing through the history file goes
    // round the loader, which would have skipped such a row.
    r.m_Key = kDd4Day - 10;
    ASSERT_EQ(f.iWrite(r), 1);
    // Closed before the conversion opens the same history file for itself.
    f.vClose();
    vDay(kDd4Day, {{"DD4;20240105;003", {{"2330", 2, 2, 2, 2}}}});
    N_TeleHistory::C_StockBigVolHisDate kind;
    // With its file kept, a single day loads but does not purge, so the old record 19717 survives
    // beside the new one.
    ASSERT_TRUE(kind.bConvertDays(kDd4Day, kDd4Day, false));
    EXPECT_TRUE(m_tMarkets.vAsked.empty());
    EXPECT_EQ(sDays("2330"), "19717;19727;");
    EXPECT_TRUE(bExists("20240105.DD4"));
    // The same day again, now with deletion: the purge runs, gets 2330 from the first market and
    // drops 19717, while 19727 lies after the start day and stays.
    ASSERT_TRUE(kind.bConvertDays(kDd4Day, kDd4Day, true));
    EXPECT_EQ(m_tMarkets.vAsked, (std::vector<std::string>{"上市", "上櫃", "新大盤類股"}));
    EXPECT_EQ(sDays("2330"), "19727;");
    EXPECT_FALSE(bExists("20240105.DD4"));
}

TEST_F(StockBigVolKindTest, MultiDayModeNeedsMoreThanTheThresholdAndPurgesWheneverADayLoaded) {
    struct T_Case {
        int32_t iFreeKB;
        int32_t lFirst, lLast;
        const char* pszTrace;
    };
    // The threshold is strict, so 307201 is enough and 307200 is not. A range of one day stays in
    // single-day mode however much memory is free.
    const std::vector<T_Case> vCases = {
        {307201, kDd4Day, kDd4Day + 1, "[含鉅額量][多日轉檔]轉檔日期[20240105]"},
        {307200, kDd4Day, kDd4Day + 1, "[含鉅額量][單日轉檔]轉檔日期[20240105]"},
        {900000, kDd4Day, kDd4Day, "[含鉅額量][單日轉檔]轉檔日期[20240105]"},
    };
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.iFreeKB);
        m_iFreeKB = c.iFreeKB;
        vDay(kDd4Day, {{"DD4;20240105;003", {{"1000", 1, 1, 1, 1}}}});
        C_TraceCapture trace;
        N_TeleHistory::C_StockBigVolHisDate kind;
        // The second day of the longer ranges has no file yet, and the conversion still succeeds.
        ASSERT_TRUE(kind.bConvertDays(c.lFirst, c.lLast, false));
        EXPECT_TRUE(trace.bHasLineStarting(c.pszTrace));
    }
    // Multi-day, files kept: the purge still runs; with SUBS it walks the warrants too.
    m_tMarkets.vAsked.clear();
    g_bTeleSubs = true;
    m_iFreeKB = 900000;
    vDay(kDd4Day + 1, {{"DD4;20240106;003", {{"1000", 2, 2, 2, 2}}}});
    N_TeleHistory::C_StockBigVolHisDate kind;
    // The loop above kept 20240105.DD4, so two days load here and 1000 gets both keys. The range
    // goes by calendar day: 2024-01-06 is a Saturday and its file converts like the other.
    ASSERT_TRUE(kind.bConvertDays(kDd4Day, kDd4Day + 1, false));
    EXPECT_EQ(m_tMarkets.vAsked, (std::vector<std::string>{"上市", "上櫃", "新大盤類股", "權證"}));
    EXPECT_EQ(sDays("1000"), "19727;19728;");
    EXPECT_TRUE(bExists("20240106.DD4"));
    // The last day of this range has no file, which hinders neither the result nor the deletion of
    // the two others.
    ASSERT_TRUE(kind.bConvertDays(kDd4Day, kDd4Day + 2, true));
    EXPECT_FALSE(bExists("20240105.DD4"));
    EXPECT_FALSE(bExists("20240106.DD4"));
}

TEST_F(StockBigVolKindTest, StreamCutMidBlockAppliesNothingAndKeepsTheFiles) {
    vDay(kDd4Day, {{"DD4;20240105;003", {{"1000", 1, 1, 1, 1}}}});
    ASSERT_TRUE(bLoadDd4DayFile("20240105.DD4"));
    std::vector<T_Dd4Row> vMany;
    for (int i = 0; i < 400; ++i) vMany.push_back({"1000", double(i), 1, 1, 1});
    vDay(kDd4Day + 1, {{"DD4;20240106;003", vMany}});
    const std::string s = sRead("20240106.DD4");
    // A zlib stream ends in a four-byte checksum, so taking off five bytes also cuts into the
    // compressed data.
    vWrite("20240106.DD4", s.substr(0, s.size() - 5));
    C_TraceCapture trace;
    EXPECT_FALSE(bLoadDd4DayFile("20240106.DD4"));
    EXPECT_TRUE(trace.bHasLineStarting("[含鉅額量][單日轉檔][C_ZlibInStream]元件載入中間檔案 20240106.DD4 失敗"));
    // Day 19728 would appear here if rows decoded before the break had been applied; the earlier
    // day's record has to stay as well.
    EXPECT_EQ(sDays("1000"), "19727;");
}

}  // namespace

namespace {

// The fixture written by data/make_fixtures.py with Python's zlib.
TEST_F(StockBigVolKindTest, CommittedDayFromAnotherWriterConverts) {
    // Converted from a copy in the data root, because the conversion below deletes its input.
    std::filesystem::copy_file(std::string(TQ_TEST_DATA_DIR) + "/20240105.DD4", sAt("20240105.DD4"));
    N_TeleHistory::C_StockBigVolHisDate kind;
    ASSERT_TRUE(kind.bConvertDays(kDd4Day, kDd4Day, true));
    EXPECT_FALSE(bExists("20240105.DD4"));
    const auto v = vRecords("1000");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FLOAT_EQ(v[0].m_aValue[1], 312000000.0f);
    // 4000000000 is above 2147483647, so it survives only when the count is read as unsigned.
    EXPECT_FLOAT_EQ(v[0].m_aValue[2], 4000000000.0f);
    EXPECT_EQ(sDays("2330"), "19727;");
    EXPECT_EQ(sDays("03001P"), "");  // warrants only with SUBS
    EXPECT_EQ(kind.lLastConvertedDay(), kDd4Day);
}

}  // namespace

namespace {

TEST_F(StockBigVolKindTest, CodesThatCannotNameAFileWriteNothing) {
    vDay(kDd4Day, {{"DD4;20240105;003", {{"..\\..\\x", 1, 1, 1, 1}, {"../y", 1, 1, 1, 1}, {"/abs", 1, 1, 1, 1},
                                          {"1000", 2, 2, 2, 2}}}});
    // Codes that cannot name a file are passed over one by one; the load succeeds and the good row
    // after them is still written.
    ASSERT_TRUE(bLoadDd4DayFile("20240105.DD4"));
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sAt("")))
        if (e.is_regular_file()) v.push_back(std::filesystem::relative(e.path(), sAt("")).string());
    // rfind with position 0 tests for a prefix. A code such as "../y" put behind HIS/DD4/ would
    // end up in HIS/ and fail here.
    for (const std::string& s : v)
        EXPECT_TRUE(s.rfind("HIS/DD4/", 0) == 0 || s.rfind("SYSTEM/", 0) == 0 || s == "20240105.DD4") << s;
    EXPECT_EQ(sDays("1000"), "19727;");
}

}  // namespace
