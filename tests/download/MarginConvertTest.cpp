// The margin, lending and foreign-investor converters over generated day
// files: the margin file's header check and the ring files it fills, the
// ".OOW" tables into the lending store and the remainder files in both
// modes, the total-lots figure out of range, an import that throws, and the
// ".TWF" sizes and capital rule.
#include "download/MarginConvert.h"
#include "download/OIBroDB.h"

#include "DayFileFixture.h"
#include "MarginFileFixture.h"
#include "support/TeleTestSupport.h"

#include "display/InputQueue.h"
#include "frame/ScreenHelpers.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "history/RingFileFormat.h"
#include "kernel/StockNameDirectory.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace {

using namespace N_MarginFixture;
using N_DayFixture::vInstallNameTable;

// Counted from 1970-01-01, so kMarginDay + 3 is 2024-01-08. The day files in these tests carry the
// same date in their names, as in 20240105.OOY.
constexpr int32_t kMarginDay = 19727;  // 2024-01-05

// Counts the beeps and makes no sound. The number tells which read failed: three for a stock
// record, four for the market record.
class C_MarginBeeps : public N_Frame::I_Beeper {
public:
    void vBeep(int, int) override { ++iBeeps; }
    // Adds up over a whole test, so a test with two conversions sets it back to zero between them.
    int iBeeps = 0;
};

// The beeps' waits advance the test clock instead of sleeping.
class C_MarginWaitHost : public I_InputHost {
public:
    explicit C_MarginWaitHost(C_TeleFixedClock& c) : m_rClock(c) {}
    int iCurrentScreenIndex() override { return 0; }
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t ms) override { m_rClock.m_dwTick += ms; }
    C_TeleFixedClock& m_rClock;
};

// The installed name view, with a code-table text for stock number 77 of
// the listed market that has no row.
class C_CodeTableView : public N_ApKernel::I_StockNameDirectory {
public:
    // Keeps only a reference, so the wrapped directory must outlive this view. Apart from
    // bCodeTableText, each call is passed straight on.
    explicit C_CodeTableView(N_ApKernel::I_StockNameDirectory& r) : m_r(r) {}
    bool bLoaded() override { return m_r.bLoaded(); }
    int32_t iGetKindRange(int32_t k, int32_t* p) override { return m_r.iGetKindRange(k, p); }
    int32_t iRecordCount() override { return m_r.iRecordCount(); }
    int32_t iFindRecord(int32_t k, uint16_t w) override { return m_r.iFindRecord(k, w); }
    bool bGetRecord(int32_t i, N_ApKernel::T_NameEntry& e) override { return m_r.bGetRecord(i, e); }
    bool bGetByKindRow(int32_t k, int32_t i, N_ApKernel::T_NameEntry& e) override { return m_r.bGetByKindRow(k, i, e); }
    bool bGetOldByKindRow(int32_t k, int32_t i, N_ApKernel::T_NameEntry& e) override {
        return m_r.bGetOldByKindRow(k, i, e);
    }
    int32_t iGetRedirectedRecord(int32_t i) override { return m_r.iGetRedirectedRecord(i); }
    std::string sCodeByKindRow(int32_t k, int32_t i) override { return m_r.sCodeByKindRow(k, i); }
    std::string sNameByKindRow(int32_t k, int32_t i) override { return m_r.sNameByKindRow(k, i); }
    bool bFindByCode(const std::string& s, N_ApKernel::T_NameEntry& e) override { return m_r.bFindByCode(s, e); }
    bool bOldKind7RefersTo(int32_t k, uint16_t w) override { return m_r.bOldKind7RefersTo(k, w); }
    // Does not ask the wrapped directory: kind 0 with number 77 gives "7777", and any other pair
    // has no text.
    bool bCodeTableText(int32_t k, uint16_t w, std::string& s) override {
        if (k != 0 || w != 77) return false;
        s = "7777";
        return true;
    }

private:
    N_ApKernel::I_StockNameDirectory& m_r;
};

class MarginConvertTest : public C_TeleTest {
protected:
    // Replaces the sleep, the beeper and the input host, so that retries and beeps cost no real
    // time, then installs a small name table for the converters to look up.
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
        N_Frame::vSetBeeper(&m_tBeeps);
        vSetInputHost(&m_tWaits);
        // Each row is kind, number and code. A record for number 12 of kind 0 thus ends in a file
        // named after 2330.
        vInstallNameTable({{0, 11, "1101"}, {0, 12, "2330"}, {1, 21, "5347"}, {2, 31, "03001P"}});
        // The current directory is taken before the wrapper is installed; the other way round, the
        // wrapper would forward to itself.
        m_pView = std::make_unique<C_CodeTableView>(N_ApKernel::rStockNameDirectory());
        N_ApKernel::vSetStockNameDirectory(m_pView.get());
    }
    // The hooks point at members of this fixture, so they are cleared before those members go. The
    // row display is reset here too, since a failed ASSERT can leave a test before its own reset.
    void TearDown() override {
        vSetOIRowDisplay(nullptr);
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vFreeNameTables();
        vSetInputHost(nullptr);
        N_Frame::vSetBeeper(nullptr);
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    // The tests spell paths with backslashes, as the program does; this turns them into paths the
    // test's own file calls can use.
    static std::string sNative(const std::string& sProgramPath) { return N_Platform::sNativePath(sProgramPath); }
    void vPut(const std::string& sName, const std::string& sBytes) { vWriteBytes(sNative(sName), sBytes); }
    bool bExists(const std::string& sName) { return std::filesystem::exists(sNative(sName)); }
    // A ring file's records after its header.
    std::vector<std::string> vRing(const std::string& sName, size_t nHeader, size_t nRecord) {
        const std::string s = sReadBytes(sNative(sName));
        std::vector<std::string> v;
        // A tail shorter than nRecord is dropped, so the number of records alone does not prove
        // the exact file size.
        for (size_t at = nHeader; at + nRecord <= s.size(); at += nRecord) v.push_back(s.substr(at, nRecord));
        return v;
    }
    // A record starts with its day as two bytes, so sRecord must hold at least two.
    static int16_t sDayOf(const std::string& sRecord) {
        int16_t s = 0;
        std::memcpy(&s, sRecord.data(), 2);
        return s;
    }
    std::vector<T_MarginRemainRecord> vRemainders(const std::string& sId) {
        KIV::OIRemainDayHisFile f(true);
        std::vector<T_MarginRemainRecord> v;
        // A file that does not open gives an empty vector, the same as a file without records.
        if (!f.bOpen(sId.c_str())) return v;
        v.resize(f.m_iRecordCount);
        // The first resize makes room for the read, the second cuts to what was really read. A
        // negative result counts as zero records.
        v.resize(static_cast<size_t>(std::max(0, f.iRead(0, v.data(), f.m_iRecordCount))));
        return v;
    }

    C_MarginBeeps m_tBeeps;
    // m_tClock belongs to the base class, so it exists before this member and outlives it.
    C_MarginWaitHost m_tWaits{m_tClock};
    // Owns the view; the kernel gets only the raw pointer, which TearDown takes back.
    std::unique_ptr<C_CodeTableView> m_pView;
};

// ---- margin files ----------------------------------------------------------------

struct T_HeaderCase {
    // Also becomes the test's name in gtest, so it may hold only letters, digits and underscores.
    const char* pszName;
    // The fixed 128 bytes are the 4-byte header and the 124-byte market record. Two stocks make 2
    // * 62 + 128 = 252 bytes.
    int iExtraBytes;  // on top of 62n + 128
    // The day stored inside the file. The file name and the day asked for stay at kMarginDay, so a
    // different value here is a mismatch.
    int16_t sHeaderDay;
    int iCount;
    bool bValid;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// next to the one the fixture already has.
class MarginHeaderTest : public MarginConvertTest, public ::testing::WithParamInterface<T_HeaderCase> {};

TEST_P(MarginHeaderTest, AFileIsValidOnlyWithItsLengthDayAndCount) {
    const T_HeaderCase& c = GetParam();
    std::vector<T_MarginRecord> v;
    for (int i = 0; i < c.iCount; ++i) v.push_back(tStock(12, 100));
    std::string s = sMarginFile(c.sHeaderDay, v, tMarket(1));
    if (c.iExtraBytes > 0) s.append(size_t(c.iExtraBytes), '\0');
    // Negated before the cast: -1 becomes 1 byte to remove, while casting first would give a huge
    // size.
    if (c.iExtraBytes < 0) s.resize(s.size() - size_t(-c.iExtraBytes));
    vPut("20240105.OOY", s);
    C_TraceCapture trace;
    EXPECT_EQ(bCheckMarginFile(kMarginDay, 0, ""), c.bValid);
    // A file that fails the check is deleted, a valid one stays, so the result, the file and the
    // trace must agree.
    EXPECT_EQ(bExists("20240105.OOY"), c.bValid);
    EXPECT_EQ(trace.bHasLineStarting("[融資融券][驗證檔案]中間檔案[20240105.OOY]檔頭有誤"), !c.bValid);
}

// Each bad case spoils one thing: the length by one byte either way, the header's day, or the
// count. NoStock shows that a count of zero is refused even when the length fits it.
INSTANTIATE_TEST_SUITE_P(Lengths, MarginHeaderTest,
                         ::testing::Values(T_HeaderCase{"Valid", 0, kMarginDay, 2, true},
                                           T_HeaderCase{"OneByteShort", -1, kMarginDay, 2, false},
                                           T_HeaderCase{"OneByteLong", 1, kMarginDay, 2, false},
                                           T_HeaderCase{"WrongDay", 0, kMarginDay - 1, 2, false},
                                           T_HeaderCase{"NoStock", 0, kMarginDay, 0, false}),
                         [](const ::testing::TestParamInfo<T_HeaderCase>& i) { return std::string(i.param.pszName); });

// Type 0 looks for .OOY and type 1 for .OOT. Type 2 is refused before a file name is formed, hence
// the empty brackets in the traces, and the .OOT file on the disk is left alone.
TEST_F(MarginConvertTest, AMissingFileOrAWrongMarketIsTracedAndKept) {
    C_TraceCapture trace;
    EXPECT_FALSE(bCheckMarginFile(kMarginDay, 0, ""));
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券][驗證檔案]中間檔案[20240105.OOY]不存在"));
    vPut("20240105.OOT", sMarginFile(kMarginDay, {tStock(21, 1)}, tMarket(1)));
    EXPECT_FALSE(bCheckMarginFile(kMarginDay, 2, ""));
    EXPECT_FALSE(bConvertMarginDay(kMarginDay, 2, ""));
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券][驗證檔案]中檔檔案[]傳進來的盤別參數有誤, Type[2]"));
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券][單日轉檔]中檔檔案[]傳進來的盤別參數有誤, Type[2]"));
    EXPECT_TRUE(bExists("20240105.OOT"));
    std::filesystem::create_directories(sAt("cvstrans"));
    vPut("cvstrans\\20240105.OOT", sMarginFile(kMarginDay, {tStock(21, 1)}, tMarket(1)));
    // The folder is put directly before the file name, so it has to bring its own separator.
    EXPECT_TRUE(bCheckMarginFile(kMarginDay, 1, "cvstrans\\"));
}

TEST_F(MarginConvertTest, StockRecordsGoToTheirRingsAndTheMarketRecordToItsTotal) {
    // 2330 has a row, 77 only a code-table text, 99 neither.
    const T_MarginRecord a = tStock(12, 1000, 'O', 'X'), b = tStock(77, 2000), c = tStock(99, 3000);
    const T_MarketMarginRecord m = tMarket(50);
    vPut("20240105.OOY", sMarginFile(kMarginDay, {a, b, c}, m));
    ASSERT_TRUE(bCheckMarginFile(kMarginDay, 0, ""));
    ASSERT_TRUE(bConvertMarginDay(kMarginDay, 0, ""));
    std::vector<std::string> v = vRing("YLOAN\\2330.TOI", sizeof(T_OIHeader), 62);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(sDayOf(v[0]), kMarginDay);
    // The first two bytes hold the day, checked above; the remaining 60 must arrive unchanged.
    EXPECT_EQ(v[0].substr(2), std::string(reinterpret_cast<const char*>(&a), 62).substr(2));
    EXPECT_EQ(v[0][56], 'O');
    // Number 77 has no row in the name table, so its file name comes from bCodeTableText.
    EXPECT_EQ(vRing("YLOAN\\7777.TOI", sizeof(T_OIHeader), 62).size(), 1u);
    int iFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(sNative("YLOAN"))) (void)e, ++iFiles;
    EXPECT_EQ(iFiles, 3) << "2330, 7777 and 1000; number 99 is skipped";
    // The market record is 124 bytes, twice a stock record, so its ring is cut with another size.
    v = vRing("YLOAN\\1000.TOI", sizeof(T_OIHeader), 124);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(sDayOf(v[0]), kMarginDay);
    EXPECT_EQ(v[0].substr(2), std::string(reinterpret_cast<const char*>(&m), 124).substr(2));
    // The header's limit is bytes 6-9 of the newest record.
    const std::string sHead = sReadBytes(sNative("YLOAN\\2330.TOI")).substr(0, 10);
    T_OIHeader h;
    std::memcpy(&h, sHead.data(), sizeof h);
    EXPECT_EQ(h.sLastKey, kMarginDay);
    // The unary plus hands EXPECT_EQ a copy, not a reference to the field, which matters when a
    // struct's fields need not be aligned.
    EXPECT_EQ(+h.lValue, 1001);
}

TEST_F(MarginConvertTest, TheOtcMarketRecordGoesTo4000) {
    vPut("20240105.OOT", sMarginFile(kMarginDay, {tStock(21, 10)}, tMarket(70)));
    ASSERT_TRUE(bConvertMarginDay(kMarginDay, 1, ""));
    EXPECT_EQ(vRing("YLOAN\\5347.TOI", sizeof(T_OIHeader), 62).size(), 1u);
    const std::string s = sReadBytes(sNative("YLOAN\\4000.TOI"));
    // The exact size proves one single 124-byte record with nothing after it, which vRing would
    // not show.
    EXPECT_EQ(s.size(), sizeof(T_OIHeader) + 124);
    EXPECT_FALSE(bExists("YLOAN\\1000.TOI"));
}

TEST_F(MarginConvertTest, ShortReadsBeepThreeTimesForAStockAndFourForTheMarket) {
    // The header counts three stocks but the file ends inside the second.
    std::string s = sMarginFile(kMarginDay, {tStock(12, 1), tStock(11, 2)}, tMarket(1), 3);
    // 4 header bytes, the whole first record and 30 of the second's 62 bytes: 96 in all.
    s.resize(4 + 62 + 30);
    vPut("20240105.OOY", s);
    // Called without bCheckMarginFile, which would delete a file of this length before its records
    // are read.
    EXPECT_FALSE(bConvertMarginDay(kMarginDay, 0, ""));
    EXPECT_EQ(m_tBeeps.iBeeps, 3);
    EXPECT_TRUE(bExists("YLOAN\\2330.TOI")) << "the records before stay written";
    EXPECT_FALSE(bExists("YLOAN\\1000.TOI"));
    m_tBeeps.iBeeps = 0;
    s = sMarginFile(kMarginDay, {tStock(12, 1)}, tMarket(1));
    // Only the market record is cut now, to 123 of its 124 bytes; the stock record is still
    // complete.
    s.resize(s.size() - 1);
    vPut("20240105.OOY", s);
    EXPECT_FALSE(bConvertMarginDay(kMarginDay, 0, ""));
    EXPECT_EQ(m_tBeeps.iBeeps, 4);
    EXPECT_FALSE(bExists("YLOAN\\1000.TOI"));
}

// ---- lending file ----------------------------------------------------------------

T_OowRow tOow(const std::string& sId, double dTrade, double dTotal, double dRate, double dBase = 1) {
    // With dBase 1 the eight figures after the id are 1, 2, 150, 3, 4, 149, 5 and 6. They reach
    // m_aValue in this order, so a test can tell from one value which slot or which write it came
    // from.
    return T_OowRow{sId, dBase, dBase + 1, 150, dBase + 2, dBase + 3, 149, dBase + 4, dBase + 5, dTrade, dTotal, dRate};
}

// A table counts only if its name is a known kind, an eight-digit day and a third part. The first
// lending table and the "OOW" table qualify; the other three would add days or overwrite 2330 if
// they were read.
TEST_F(MarginConvertTest, OnlyThreePartTablesOfTheTwoKindsAreReadWithTheirOwnDay) {
    C_DataSet ds;
    vAddLendTable(ds, "stCrdBorrStkD;20240108;A", {{"2330", "MARK12", 10, 2, 1, 0, 11, 500, 300, 41000}});
    vAddLendTable(ds, "stCrdBorrStkD;20240109", {{"2330", "", 1, 1, 1, 1, 1, 1, 1, 1}});       // two parts
    vAddLendTable(ds, "stCrdBorrStkD;2024011;A", {{"2330", "", 1, 1, 1, 1, 1, 1, 1, 1}});      // seven digits
    vAddLendTable(ds, "OTHER;20240110;A", {{"2330", "", 1, 1, 1, 1, 1, 1, 1, 1}});             // another kind
    vAddOowTable(ds, "OOW;20240108;B", {tOow("M_010300", 5000, 0, 12.5), tOow("2330", 9, 9000, 0)});
    vPut("20240105.OOW", sBlockStream(ds));
    T_MarginRemainMap m;
    EXPECT_TRUE(bConvertOowDay(kMarginDay, kOISingleDayMode, m, ""));
    // The single-day mode writes straight to the remainder files and leaves the map untouched.
    EXPECT_TRUE(m.empty());
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    std::map<std::string, T_BorrowSum> mBorrow;
    // The range is wide enough to take in each day the tests use, so a record stored under a wrong
    // day would show up as well.
    db.iReadBorrowRange(0, 99999, mBorrow);
    ASSERT_EQ(mBorrow.size(), 1u);
    EXPECT_EQ(mBorrow["2330"].lDate, 19730) << "the day of the table name, not of the file";
    EXPECT_EQ(mBorrow["2330"].dLimit, 500);
    // The note "MARK12" is kept to five characters. The explicit length avoids relying on a
    // terminating zero.
    EXPECT_EQ(std::string(mBorrow["2330"].szNote, 5), "MARK1");
    std::map<std::string, T_DayTradeSum> mTrade;
    db.iReadDayTradeRange(0, 99999, mTrade);
    db.vCommitAndClose();
    // 2330 from the lending table; the market id and its alias from "OOW",
    // the total lots 5000 / 0.125; the stock row of "OOW" writes none.
    EXPECT_EQ(mTrade.size(), 3u);
    // The lending table's 41000 stays, though the "OOW" table also has a row for 2330.
    EXPECT_EQ(mTrade["2330"].lVolume, 41000);
    EXPECT_EQ(mTrade["M_010300"].dDayTrade, 5000);
    EXPECT_EQ(mTrade["M_010300"].lVolume, 40000);
    EXPECT_EQ(mTrade["1000"].lVolume, 40000);
    EXPECT_EQ(mTrade["1000"].dDayTrade, 5000);
    const std::vector<T_MarginRemainRecord> v = vRemainders("M_010300");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].m_Key, 19730);
    EXPECT_EQ(+v[0].m_aValue[0], 1.0f);
    EXPECT_EQ(+v[0].m_aValue[2], 150.0f);
    EXPECT_EQ(+v[0].m_aValue[5], 149.0f);
    EXPECT_EQ(+v[0].m_aValue[7], 6.0f);
}

TEST_F(MarginConvertTest, AMissingOrTablelessFileFails) {
    T_MarginRemainMap m;
    C_TraceCapture trace;
    EXPECT_FALSE(bConvertOowDay(kMarginDay, kOISingleDayMode, m, ""));
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券][中間檔案] 20240105.OOW 不存在"));
    // The file exists but yields no table, which fails just like a missing file.
    vPut("20240105.OOW", "not a block stream");
    EXPECT_FALSE(bConvertOowDay(kMarginDay, kOISingleDayMode, m, ""));
}

// dBase marks each write, so the first value of a record tells which write it came from. Both
// modes are run on the same id, one after the other, to show when the file changes.
TEST_F(MarginConvertTest, SingleDayModeInsertsReplacesAndTheMultiDayModeCollects) {
    auto vDay = [&](const char* pszDay, double dBase, uint8_t byMode, T_MarginRemainMap& m) {
        C_DataSet ds;
        vAddOowTable(ds, std::string("OOW;") + pszDay + ";B", {tOow("M_020300", 10, 1000, 0, dBase)});
        // The file name stays the same in each call; only the day in the table name moves, and
        // that is the day stored.
        vPut("20240105.OOW", sBlockStream(ds));
        return bConvertOowDay(kMarginDay, byMode, m, "");
    };
    T_MarginRemainMap m;
    EXPECT_TRUE(vDay("20240109", 1, kOISingleDayMode, m));
    EXPECT_TRUE(vDay("20240105", 2, kOISingleDayMode, m));   // older: inserted before
    EXPECT_TRUE(vDay("20240109", 3, kOISingleDayMode, m));   // same day: replaced
    std::vector<T_MarginRemainRecord> v = vRemainders("M_020300");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].m_Key, 19727);
    EXPECT_EQ(v[1].m_Key, 19731);
    // The third write's 3 has taken the place of the first write's 1 under the same day.
    EXPECT_EQ(v[1].m_aValue[0], 3.0f);
    EXPECT_TRUE(m.empty());
    EXPECT_TRUE(vDay("20240110", 4, kOIMultiDayMode, m));
    EXPECT_TRUE(vDay("20240111", 5, kOIMultiDayMode, m));
    ASSERT_EQ(m["M_020300"].size(), 2u);
    EXPECT_EQ(vRemainders("M_020300").size(), 2u) << "nothing written yet";
    EXPECT_TRUE(bWriteCollectedRemainders(kOIMultiDayMode, m));
    EXPECT_TRUE(m.empty());
    v = vRemainders("M_020300");
    // The two records already in the file and the two collected ones, in day order; the last is
    // 2024-01-11 with base 5.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[3].m_Key, 19733);
    EXPECT_EQ(v[3].m_aValue[0], 5.0f);
}

// An empty map is refused, and so is the single-day mode even with a record to write. The caller
// cannot try again with the same map, because the refusal empties it too.
TEST_F(MarginConvertTest, WritingCollectedRemaindersNeedsTheMultiDayModeAndRecords) {
    T_MarginRemainMap m;
    EXPECT_FALSE(bWriteCollectedRemainders(kOIMultiDayMode, m));
    m["M_010300"].push_back(T_MarginRemainRecord{});
    EXPECT_FALSE(bWriteCollectedRemainders(kOISingleDayMode, m));
    EXPECT_TRUE(m.empty()) << "emptied in every case";
}

// The first id contains path separators and would lead out of the folder. Its row is passed over
// without failing the conversion, and the row for 1000 in the same table is still written.
TEST_F(MarginConvertTest, AnIdThatCannotNameAFileWritesNoRemainderFile) {
    C_DataSet ds;
    vAddOowTable(ds, "OOW;20240105;B", {tOow("..\\..\\x", 1, 1000, 0), tOow("1000", 7, 2000, 0)});
    vPut("20240105.OOW", sBlockStream(ds));
    T_MarginRemainMap m;
    EXPECT_TRUE(bConvertOowDay(kMarginDay, kOISingleDayMode, m, ""));
    EXPECT_EQ(vRemainders("1000").size(), 1u);
    int iFiles = 0;
    // Counts through all subfolders, so a stray file at any depth below the remainder folder would
    // be seen.
    for (const auto& e : std::filesystem::recursive_directory_iterator(sNative("HIS\\OOW\\DAY")))
        iFiles += e.is_regular_file();
    EXPECT_EQ(iFiles, 1);
}

struct T_LotsCase {
    double dTotal, dTrade, dRate;
    int32_t lExpected;
    // unused
    bool bTraced;
};

// The function works on plain numbers, so no files or name table are set up here.
class MarginLotsTest : public ::testing::TestWithParam<T_LotsCase> {};

// The total is turned into lots by dividing by 1000, so 5'999'999 gives 5999. If that leaves no
// lots, the day-trade figure is divided by its percentage: 5000 / 12.5 % = 40000. A total of 999
// is less than one lot, so 10 / 3 % = 333 is used.
TEST_P(MarginLotsTest, TotalLotsStayWithinInt32) {
    const T_LotsCase& c = GetParam();
    C_TraceCapture trace;
    EXPECT_EQ(lMarginTotalLots(c.dTotal, c.dTrade, c.dRate), c.lExpected);
    EXPECT_EQ(trace.bHasLineStarting("[融資融券][大盤融資維持率]"), c.bTraced);
}

// A rate of 0 gives 0 without a trace, while a tiny rate, a NaN or 1e9 / 1 % leaves the int32
// range and gives a traced 0. The total 1e16 is too large as well, but there the fallback still
// works: 1 / 100 % = 1, with a trace.
INSTANTIATE_TEST_SUITE_P(
    Figures, MarginLotsTest,
    ::testing::Values(T_LotsCase{5'999'999, 1, 12.5, 5999, false}, T_LotsCase{0, 5000, 12.5, 40000, false},
                      T_LotsCase{0, 5000, 0, 0, false}, T_LotsCase{999, 10, 3, 333, false},
                      T_LotsCase{0, 5000, 1e-30, 0, true}, T_LotsCase{0, 1, std::nan(""), 0, true},
                      T_LotsCase{0, 1e9, 1, 0, true}, T_LotsCase{1e16, 1, 100, 1, true}));

// Both rates lead to zero lots, but only the tiny one is out of range. The rows are stored all the
// same, also under the alias 4000, and keep their day-trade figure of 5000.
TEST_F(MarginConvertTest, AShareRateOfZeroOrNearlyZeroStoresNoTotal) {
    C_DataSet ds;
    vAddOowTable(ds, "OOW;20240105;B", {tOow("M_010300", 5000, 0, 1e-30), tOow("M_020300", 5000, 0, 0)});
    vPut("20240105.OOW", sBlockStream(ds));
    T_MarginRemainMap m;
    C_TraceCapture trace;
    EXPECT_TRUE(bConvertOowDay(kMarginDay, kOISingleDayMode, m, ""));
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券][大盤融資維持率] TradeShares/shareRate 超出範圍，記為 0"));
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    std::map<std::string, T_DayTradeSum> mTrade;
    db.iReadDayTradeRange(0, 99999, mTrade);
    EXPECT_EQ(mTrade["M_010300"].lVolume, 0);
    EXPECT_EQ(mTrade["4000"].lVolume, 0);
    EXPECT_EQ(mTrade["4000"].dDayTrade, 5000);
}

// The rows come in the order 1101, 2330, 5347. The hook throws at the second, so just 1101 is in
// the store, and the conversion reports failure although that row is committed.
TEST_F(MarginConvertTest, ALendingImportThatThrowsCommitsWhatWasWrittenAndFails) {
    C_DataSet ds;
    vAddLendTable(ds, "stCrdBorrStkD;20240105;A",
                  {{"1101", "", 1, 1, 0, 0, 2, 9, 1, 10}, {"2330", "", 1, 1, 0, 0, 2, 9, 1, 10}, {"5347", "", 1, 1, 0, 0, 2, 9, 1, 10}});
    vPut("20240105.OOW", sBlockStream(ds));
    // The display hook gets each row's id, which makes it a way to throw in the middle of an
    // import.
    vSetOIRowDisplay([](const std::string& s) {
        if (s == "2330") throw std::runtime_error("display");
    });
    C_TraceCapture trace;
    T_MarginRemainMap m;
    EXPECT_FALSE(bConvertOowDay(kMarginDay, kOISingleDayMode, m, ""));
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券][借券資料][單日轉檔模式]轉檔時發生例外，[..\\..\\..\\Function\\TRANSOI.CPP][722]"));
    vSetOIRowDisplay(nullptr);
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    ASSERT_TRUE(db.m_bOpen) << "the store reopens";
    std::map<std::string, T_BorrowSum> mBorrow;
    db.iReadBorrowRange(0, 99999, mBorrow);
    EXPECT_EQ(mBorrow.size(), 1u);
    EXPECT_EQ(mBorrow.count("1101"), 1u);
    int32_t lMin = 0, lMax = 0;
    EXPECT_TRUE(db.bReadDateRange(lMin, lMax));
    // The one committed row also counts in the store's date range.
    EXPECT_EQ(lMax, kMarginDay);
}

// The hook throws at the second id, so the map keeps only what was collected for the first. The
// failure does not empty it.
TEST_F(MarginConvertTest, ARemainderImportThatThrowsFailsInTheMultiDayMode) {
    C_DataSet ds;
    vAddOowTable(ds, "OOW;20240105;B", {tOow("M_010300", 1, 1000, 0), tOow("M_020300", 1, 1000, 0)});
    vPut("20240105.OOW", sBlockStream(ds));
    vSetOIRowDisplay([](const std::string& s) {
        if (s == "M_020300") throw std::runtime_error("display");
    });
    C_TraceCapture trace;
    T_MarginRemainMap m;
    EXPECT_FALSE(bConvertOowDay(kMarginDay, kOIMultiDayMode, m, ""));
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券][大盤融資維持率][多日轉檔模式]轉檔時發生例外，[..\\..\\..\\Function\\TRANSOI.CPP][801]"));
    EXPECT_EQ(m.size(), 1u);
}

// ---- foreign-investor files -------------------------------------------------------------

TEST_F(MarginConvertTest, AForeignFileOfAWrongSizeIsDeletedAndTwoRecordsConvert) {
    // Two whole records and one extra byte: the size is no longer a multiple of the record size.
    vPut("20240105.TWF", sTwfRecord(12, 1, 2, 3, 4, 5) + sTwfRecord(11, 1, 2, 3, 4, 5) + "x");
    C_TraceCapture trace;
    EXPECT_EQ(bConvertTwfDay(kMarginDay, 0, ""), 0);
    EXPECT_FALSE(bExists("20240105.TWF"));
    EXPECT_TRUE(trace.bHasLineStarting("[外資分析] 中間檔案20240105.TWF 大小錯誤"));
    vPut("20240105.TWF", sTwfRecord(12, 2593, 800, 7, 1900, -1) + sTwfRecord(11, 300, 80, 0, 190, 2));
    // The result is the number of records converted, so 0 stands for a refused or missing file.
    EXPECT_EQ(bConvertTwfDay(kMarginDay, 0, ""), 2);
    const std::vector<std::string> v = vRing("TWF\\2330.TWF", sizeof(T_TWFHeader), sizeof(T_TWFRecord));
    ASSERT_EQ(v.size(), 1u);
    T_TWFRecord r;
    std::memcpy(&r, v[0].data(), sizeof r);
    EXPECT_EQ(r.sDay, kMarginDay);
    // The record starts with 800; the 2593 before it in the file is the capital, which is kept in
    // the ring's header.
    EXPECT_EQ(+r.alValue[0], 800);
    EXPECT_EQ(+r.alValue[1], 7);
    EXPECT_EQ(+r.alValue[2], 1900);
    EXPECT_EQ(r.sValue, -1);
    // Type 3 is no known market and gives 0 although a valid .TWF file is there.
    EXPECT_EQ(bConvertTwfDay(kMarginDay, 3, ""), 0);
    EXPECT_EQ(bConvertTwfDay(kMarginDay, 1, ""), 0) << "no .TWO";
}

// The header has one capital for the whole ring. It is taken from a day equal to or later than the
// newest one: 19730 sets 3000, 19727 changes nothing, and 19730 again sets 3100.
TEST_F(MarginConvertTest, TheCapitalFollowsOnlyADayNotOlderThanTheNewest) {
    // Reads the header from the disk at each call, so it shows the state after the latest
    // conversion.
    auto lCapital = [&] {
        T_TWFHeader h;
        std::memcpy(&h, sReadBytes(sNative("TWF\\2330.TWF")).data(), sizeof h);
        return h.lCapital;
    };
    vPut("20240108.TWF", sTwfRecord(12, 3000, 1, 1, 1, 0));
    ASSERT_EQ(bConvertTwfDay(kMarginDay + 3, 0, ""), 1);
    EXPECT_EQ(lCapital(), 3000);
    vPut("20240105.TWF", sTwfRecord(12, 2000, 1, 1, 1, 0));
    ASSERT_EQ(bConvertTwfDay(kMarginDay, 0, ""), 1);
    EXPECT_EQ(lCapital(), 3000) << "an older day keeps the capital";
    vPut("20240108.TWF", sTwfRecord(12, 3100, 1, 1, 1, 0));
    ASSERT_EQ(bConvertTwfDay(kMarginDay + 3, 0, ""), 1);
    EXPECT_EQ(lCapital(), 3100) << "the newest day again";
    // Three conversions leave two records, because the second file for 2024-01-08 replaced the
    // first one's record.
    EXPECT_EQ(vRing("TWF\\2330.TWF", sizeof(T_TWFHeader), sizeof(T_TWFRecord)).size(), 2u);
}

}  // namespace
