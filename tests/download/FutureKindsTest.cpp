// The futures kinds over a range of days: the pairs each kind converts,
// its conversion-date pair, the files it deletes, the index futures' two
// modes (multi-day equal to day by day, old-path history included) and the
// old-format step that always follows.
#include "download/FutureCollect.h"
#include "download/FutureKinds.h"
#include "download/TeleKinds.h"

#include "FutureFixture.h"
#include "support/TeleTestSupport.h"

#include "download/ConvertDateLog.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "quoteserver/TeleDownload.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

using namespace N_FutureFixture;
using namespace N_TeleHistory;

namespace {

// A status row and its minute entry of a day, with the day's trade date.
T_FutRow tFutKindRow(int32_t lDay, uint16_t wCode, uint8_t byNearFar) {
    // The text is YYYYMMDD. The row needs its real month and day, because the record's key is
    // found from them.
    const std::string s = sTeleDayText(lDay);
    T_FutRow t;
    t.wCode = wCode;
    // Remainders of the day number make the days' records differ, so a mixed-up day shows in a
    // byte comparison. The low of 990 and a high of at least 1010 enclose open and last, so no
    // price is widened.
    t.lOpen = 1000 + lDay % 7;
    t.lHigh = 1010 + lDay % 5;
    t.lLow = 990;
    t.lReference = 1000;
    t.lLast = 1001 + lDay % 3;
    t.lVolume = lDay % 1000;
    t.byNearFar = byNearFar;
    t.byTradeMonth = static_cast<uint8_t>(std::stoi(s.substr(4, 2)));
    t.byTradeDay = static_cast<uint8_t>(std::stoi(s.substr(6, 2)));
    return t;
}

T_FutEntry tFutKindEntry(int32_t lDay, uint16_t wCode, uint8_t byNearFar, int n) {
    T_FutEntry e;
    e.wCode = wCode;
    e.byNearFar = byNearFar;
    for (int i = 0; i < n; ++i)
        e.v.push_back({dwFutSecondsOf(lDay, 525 + i), 1000 + i, 1000, 1005 + i, 995 - i, uint32_t(i + 1)});
    return e;
}

class FutureKindsTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
        g_tConfig.bFutureTransOldPath = false;
        // With 0 KB free, a range of index futures goes day by day; a test that wants the
        // multi-day mode raises this to the threshold.
        vSetFreeKB(0);
    }
    void TearDown() override {
        vSetTeleFreeMemory(nullptr);
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    void vSetFreeKB(int32_t iKB) {
        vSetTeleFreeMemory([iKB] { return iKB; });
    }
    // A family's day and minute files of a day (unpacked only).
    void vWriteFamily(int32_t lDay, char cFamily, uint16_t wCode, uint8_t byNearFar = 0x81) {
        // The minute entry has the same code as the day row, because an entry without a row is
        // skipped. Its seven bars give seven one-minute and two five-minute records.
        const std::string sDay = sTeleDayText(lDay);
        vWrite(sDay + ".df" + cFamily, sFutStatusFile({tFutKindRow(lDay, wCode, byNearFar)}));
        vWrite(sDay + ".mf" + cFamily, sFutMinuteFile({tFutKindEntry(lDay, wCode, byNearFar, 7)}));
    }
    // A conversion date is kept twice, under His and under SYSTEM. Tests give the two different
    // days to see them brought together.
    void vSetLog(const std::string& sName, int32_t lHis, int32_t lSystem) {
        vWriteLog("His\\" + sName, lHis);
        vWriteLog("SYSTEM\\" + sName, lSystem);
    }
    static void vWriteLog(const std::string& sPath, int32_t l) {
        std::filesystem::create_directories(N_Platform::sNativePath(sPath.substr(0, sPath.find('\\'))));
        C_ConvertDateLog log;
        log.Open(sPath);
        log.vSetDay(l);
        log.Close();
    }
    // A log that does not exist yet reads as day 0.
    static std::pair<int32_t, int32_t> tLogs(const std::string& sName) {
        C_ConvertDateLog a, b;
        a.Open("His\\" + sName);
        b.Open("SYSTEM\\" + sName);
        return {a.lDay(), b.lDay()};
    }
    // Every file under HIS with its bytes.
    std::map<std::string, std::string> mapHistory() const {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::recursive_directory_iterator(sAt("HIS")))
            if (e.is_regular_file())
                m[std::filesystem::relative(e.path(), sAt("")).string()] = sRead(
                    std::filesystem::relative(e.path(), sAt("")).string());
        return m;
    }
    // Writes n consecutive days that end the day before lBefore: 300 days before 19727 are keys
    // 19427 to 19726.
    static void vWriteOldDays(const std::string& sPath, int n, int32_t lBefore) {
        std::string sFolder, sName;
        N_Platform::vSplitWinPath(sPath, sFolder, sName);
        std::filesystem::create_directories(N_Platform::sNativePath(sFolder));
        std::vector<KIV::DayRecord46> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            v[size_t(i)].m_Key = static_cast<int16_t>(lBefore - n + i);
            v[size_t(i)].m_aValue[0] = uint32_t(500 + i);
        }
        KIV::TFEHisFile f(false);
        ASSERT_TRUE(f.KIV::C_HisFileCore::bOpen(sPath.c_str(), false));
        ASSERT_EQ(n, f.iWrite(v.data(), uint32_t(n)));
    }
    // A file by the program's path (its folders found case-insensitively).
    static size_t uSizeOf(const std::string& sWinPath) {
        // With the error code a missing file counts as 0 bytes instead of throwing, so the size
        // check itself fails.
        std::error_code ec;
        const auto n = std::filesystem::file_size(N_Platform::sNativePath(sWinPath), ec);
        return ec ? 0 : static_cast<size_t>(n);
    }
    C_TraceCapture m_tTrace;
};

// The weekend, days 19728 and 19729, has no files, so a range from kD1 to kD3 also passes over
// empty days.
constexpr int32_t kD1 = 19727, kD2 = 19730, kD3 = 19731;  // Fri 2024-01-05, Mon 8th, Tue 9th

// The same starting state is converted once in each mode, and the whole history tree must match.
// The old files hold 300 and 40 days, which either mode must bring to the new path along with its
// three days; a collection written without that copy would lose them.
TEST_F(FutureKindsTest, MultiDayEqualsThreeSingleDaysByteForByteWithTheOldHistoryMigrated) {
    auto vPrepare = [&] {
        std::filesystem::remove_all(sAt("HIS"));
        vWriteOldDays("HIS\\DAY\\future\\94\\01\\53", 300, kD1);
        vWriteOldDays("HIS\\DAY\\future\\94\\01\\FF", 40, kD1);
        for (int32_t d : {kD1, kD2, kD3}) {
            vWriteFamily(d, '4', 1);
            vWriteFamily(d, '6', 0x0300, 2);
        }
    };
    vPrepare();
    C_TfeIndexHisData tSingle;
    ASSERT_TRUE(tSingle.bConvertDays(kD1, kD3, false));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[台指期貨][單日轉檔]"));
    const auto mapSingle = mapHistory();
    // A history file is a 12-byte header and 46 bytes per day: 300 old days and 3 new ones give
    // 303 * 46 + 12 = 13950.
    EXPECT_EQ(303u * 46 + 12, mapSingle.at("HIS/DAY/future/94/0001/53").size());
    EXPECT_EQ(43u * 46 + 12, mapSingle.at("HIS/DAY/future/94/0001/FF").size());
    EXPECT_EQ(3u * 46 + 12, mapSingle.at("HIS/DAY/future/94/0300/FE").size());
    vPrepare();
    vSetFreeKB(kFutureMultiDayMemoryKB);  // the threshold counts
    C_TfeIndexHisData tMulti;
    ASSERT_TRUE(tMulti.bConvertDays(kD1, kD3, false));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[台指期貨][多日轉檔]"));
    EXPECT_TRUE(mapSingle == mapHistory());
    EXPECT_EQ(kD3, tLogs("TWIFD.log").first);
}

// Loading a day only adds a contract's records to maps keyed by path, and the write at the end
// stores each path's whole range together. The FF alias does not wait for that write, so its file
// grows with each loaded day.
TEST_F(FutureKindsTest, TheCollectionWritesEachFileOnceAndNeverAnOldPath) {
    g_tConfig.bFutureTransOldPath = true;
    T_FutureDayMap mapDay;
    T_FutureMinMap map1, map5;
    for (int32_t d : {kD1, kD2, kD3}) {
        vWriteFamily(d, '4', 1);
        ASSERT_TRUE(bLoadFutureDayFile(d, "fd4", "df4", mapDay));
        ASSERT_TRUE(bLoadFutureMinFile(d, "fm4", "mf4", map1, map5));
        // The alias has the day at once; the contract's file waits.
        EXPECT_TRUE(N_Platform::bPathExists("HIS\\DAY\\future\\94\\0001\\FF"));
        EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\future\\94\\0001\\53"));
    }
    const auto& v = mapDay.at("HIS\\DAY\\future\\94\\0001\\53").v;
    ASSERT_EQ(3u, v.size());
    EXPECT_EQ(kD1, v[0].m_Key);
    EXPECT_EQ(kD3, v[2].m_Key);
    // Three days of seven bars make 21. Five-minute groups start anew each day, which gives 3 * 2
    // = 6 records and not the 5 that one run of 21 bars would make.
    EXPECT_EQ(21u, map1.at("HIS\\MIN1\\future\\94\\0001\\53").v.size());
    EXPECT_EQ(6u, map5.at("HIS\\MIN5\\future\\94\\0001\\53").v.size());
    // Indexing the map creates an entry with no records; the writer must pass it over without
    // making a file or folder.
    mapDay["HIS\\DAY\\future\\94\\0009\\53"];  // an empty array
    ASSERT_TRUE(bWriteCollectedFutureFiles(mapDay, map1, map5));
    EXPECT_TRUE(mapDay.empty() && map1.empty() && map5.empty());
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\future\\94\\0009"));
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\future\\94\\01"));
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\MIN1\\future\\94\\01"));
    EXPECT_EQ(3u * 46 + 12, uSizeOf("HIS\\DAY\\future\\94\\0001\\53"));
    EXPECT_EQ(3u * 46 + 12, uSizeOf("HIS\\DAY\\future\\94\\0001\\FF"));
}

// A failed write at the end of the range must keep the conversion date and the downloads, or the
// missing history could not be converted again. Day files are written before minute files, so code
// 0002 already has both its days when the minute write fails.
TEST_F(FutureKindsTest, AFailedCollectedWriteIsTracedAndKeepsTheDatesAndFiles) {
    vSetFreeKB(kFutureMultiDayMemoryKB + 1);
    for (int32_t d : {kD1, kD2}) {
        vWriteFamily(d, '4', 1);
        vWriteFamily(d, '6', 2);
    }
    std::filesystem::create_directories(sAt("HIS/MIN1/future/94/0002/53"));  // a folder where the file goes
    // The result is still true: the failure shows in the trace and the unchanged date.
    ASSERT_TRUE(C_TfeIndexHisData().bConvertDays(kD1, kD2, true));
    EXPECT_TRUE(m_tTrace.bHasLineStarting(
        "[台指期貨][多日轉檔]寫入檔案錯誤!!, FilePath[HIS\\MIN1\\future\\94\\0002\\53], LINE[7627], File[Function/TRANSDM]"));
    EXPECT_EQ(0, tLogs("TWIFD.log").first);
    EXPECT_TRUE(bExists("20240105.df4") && bExists("20240108.mf6"));
    EXPECT_EQ(2u * 46 + 12, uSizeOf("HIS\\DAY\\future\\94\\0002\\53")) << "written before the failure";
}

// A good day sets both logs to the largest of the two stored days and its own. From 20000 and
// 20005, day 20003 gives 20005 in both and day 20010 gives 20010. A day without files leaves them
// different.
TEST_F(FutureKindsTest, TheDatePairSyncsAndRisesOnlyOnAGoodDay) {
    const struct {
        const char* pszName;
        int32_t lDay;
        bool bFiles;
        int32_t lHis, lSystem;
    } aCases[] = {
        {"a failed day changes nothing", 20003, false, 20000, 20005},
        {"a good earlier day syncs both to the larger", 20003, true, 20005, 20005},
        {"a good later day raises both", 20010, true, 20010, 20010},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vSetLog("TWISTOCKFD.log", 20000, 20005);
        if (c.bFiles) vWriteFamily(c.lDay, '5', 0x0401, 0);
        ASSERT_TRUE(C_TfeSTOCKHisData().bConvertDays(c.lDay, c.lDay, true));
        EXPECT_EQ(std::make_pair(c.lHis, c.lSystem), tLogs("TWISTOCKFD.log"));
    }
    EXPECT_EQ(20010, C_TfeSTOCKHisData().lLastConvertedDay());
}

// The two families are judged apart. Family 4 is good, so its files are deleted and the dates are
// synced, to 20005 because the converted day is earlier. Family 6 keeps its files although
// deletion was asked for.
TEST_F(FutureKindsTest, IndexFuturesWithOnlyFamilyFourGoodSyncsDeletesItsFilesAndKeepsFamilySix) {
    vSetFreeKB(kFutureMultiDayMemoryKB * 4);  // one day goes day by day whatever the memory
    vSetLog("TWIFD.log", 20000, 20005);
    vWriteFamily(kD1, '4', 1);
    vWrite("20240105.df6", "damaged");
    vWrite("20240105.mf6", sFutMinuteFile({tFutKindEntry(kD1, 2, 0, 3)}));
    ASSERT_TRUE(C_TfeIndexHisData().bConvertDays(kD1, kD1, true));
    EXPECT_EQ(std::make_pair(20005, 20005), tLogs("TWIFD.log"));
    EXPECT_FALSE(bExists("20240105.df4") || bExists("20240105.mf4"));
    EXPECT_TRUE(bExists("20240105.df6") && bExists("20240105.mf6"));
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\MIN1\\future\\94\\0002")) << "no minute pair after a failed day pair";
    EXPECT_EQ(1u * 46 + 12, uSizeOf("HIS\\DAY\\future\\94\\0001\\53"));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[台指期貨][單日轉檔]"));
    EXPECT_FALSE(m_tTrace.bHasLineStarting("[台指期貨][多日轉檔]"));
}

// The old-format step, family 3, runs even when the range has no files of family 4 or 6. History
// is written in both passes, but the index and stock dates rise only when the day's .bfm file is
// there too.
TEST_F(FutureKindsTest, TheOldFormatStepFollowsAndRaisesBothPairsOnlyWithItsBuySellFile) {
    for (bool bBuySell : {false, true}) {
        SCOPED_TRACE(bBuySell);
        vSetLog("TWIFD.log", 0, 0);
        vSetLog("TWISTOCKFD.log", 0, 0);
        vWriteFamily(kD2, '3', 1);
        if (bBuySell) vWrite("20240108.bfm", sFutBuySellFile({T_FutBsEntry{.v = {{dwFutSecondsOf(kD2, 600), 1, 2, 3}}}}));
        ASSERT_TRUE(C_TfeIndexHisData().bConvertDays(kD1, kD2, false));
        const int32_t l = bBuySell ? kD2 : 0;
        EXPECT_EQ(std::make_pair(l, l), tLogs("TWIFD.log"));
        EXPECT_EQ(std::make_pair(l, l), tLogs("TWISTOCKFD.log"));
        EXPECT_TRUE(N_Platform::bPathExists("HIS\\MIN5\\future\\94\\0001\\53"));
    }
    EXPECT_TRUE(m_tTrace.bHasLineStarting("台指期轉FD3、FM3"));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[台指期貨]轉檔日期[20240108]"));
}

// These kinds delete by the flag alone, even after a damaged day file, unlike the index futures,
// which keep a failed family. The packed .fm file goes with the unpacked ones.
TEST_F(FutureKindsTest, SingleFamilyKindsDeleteTheirDayGoodOrNotAndReserveKeepsEverything) {
    const struct {
        const char* pszName;
        char cFamily;
        bool bDelete;
    } aCases[] = {{"TFESTOCK", '5', true}, {"SIMEX", '0', true}, {"TFESTOCK kept", '5', false}, {"SIMEX kept", '0', false}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vWrite(std::string("20240105.df") + c.cFamily, "damaged");
        vWrite(std::string("20240105.fm") + c.cFamily, "zip");
        vWrite(std::string("20240105.mf") + c.cFamily, "minutes");
        // The branches create different classes, so one is cast to the base to give the
        // conditional a common type.
        std::unique_ptr<C_HisData> p(c.cFamily == '5' ? static_cast<C_HisData*>(new C_TfeSTOCKHisData)
                                                      : new C_SimexHisData);
        ASSERT_TRUE(p->bConvertDays(kD1, kD1, c.bDelete));
        EXPECT_EQ(!c.bDelete, bExists(std::string("20240105.df") + c.cFamily));
        EXPECT_EQ(!c.bDelete, bExists(std::string("20240105.fm") + c.cFamily));
        EXPECT_EQ(!c.bDelete, bExists(std::string("20240105.mf") + c.cFamily));
    }
    EXPECT_EQ(std::make_pair(0, 0), tLogs("TFEFD.log"));
}

// The first day lies after the last, so no day is visited and the files stay even with deletion
// asked for.
TEST_F(FutureKindsTest, AnEmptyRangeConvertsNothingAndIsTrue) {
    vWriteFamily(kD1, '4', 1);
    for (C_HisData* p : std::initializer_list<C_HisData*>{new C_TfeIndexHisData, new C_TfeSTOCKHisData,
                                                           new C_SimexHisData, new C_TfeHisData}) {
        EXPECT_TRUE(p->bConvertDays(kD2, kD1, true));
        delete p;
    }
    EXPECT_TRUE(bExists("20240105.df4"));
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\future"));
}

// The driver unpacks the .fd4 when there is one and otherwise takes a .df4 already in place. It
// gives 1 for a converted file and 0 when neither exists.
TEST_F(FutureKindsTest, APackedFileIsUnpackedAndAnUnpackedOneAloneConverts) {
    const std::string sDay = sFutStatusFile({tFutKindRow(kD1, 1, 0)});
    vWrite("20240105.fd4", std::string([&] {
               const auto v = N_QuoteServer::vZipOneEntry("20240105.df4", sDay);
               return std::string(v.begin(), v.end());
           }()));
    EXPECT_EQ(1, bConvertIntermediateFile(kD1, "fd4", "df4", bConvertFutureDayFile, nullptr));
    EXPECT_EQ(sDay, sRead("20240105.df4"));
    EXPECT_TRUE(bExists("20240105.fd4")) << "the driver deletes nothing";
    std::filesystem::remove(sAt("20240105.fd4"));
    EXPECT_EQ(1, bConvertIntermediateFile(kD1, "fd4", "df4", bConvertFutureDayFile, nullptr));
    EXPECT_EQ(0, bConvertIntermediateFile(kD1, "fd6", "df6", bConvertFutureDayFile, nullptr));
    vWrite("cvstrans/20240105.df4", sDay);
    vWrite("cvstrans/20240105.mf6", "x");
    // The last argument is a folder prefix for the file names; the calls above pass nullptr for
    // the main folder.
    EXPECT_EQ(1, bConvertIntermediateFile(kD1, "fd4", "df4", bConvertFutureDayFile, "cvstrans\\"));
    vDeleteTfeIndexTransFiles(kD1);
    EXPECT_FALSE(bExists("cvstrans/20240105.df4") || bExists("cvstrans/20240105.mf6"));
}

TEST_F(FutureKindsTest, TheIndexAndStockKindsReadTheirLogAndCreateIt) {
    // Asking for the last day opens the log, which creates the missing file and reads 0.
    EXPECT_EQ(0, C_TfeIndexHisData().lLastConvertedDay());
    EXPECT_TRUE(N_Platform::bPathExists(kTwifdLog));
    vSetLog("TWIFD.log", 20001, 0);
    EXPECT_EQ(20001, C_TfeIndexHisData().lLastConvertedDay());
}

// The exception comes before the first day is converted, so no history is written, the date stays
// 0 and the downloads are kept in spite of the delete flag.
TEST_F(FutureKindsTest, AnExceptionEndsTheKindWithItsErrorTextAndFalse) {
    vWriteFamily(kD1, '4', 1);
    vWriteFamily(kD1, '6', 2);
    // The hook refers to this local, so it must not be called after the test body; TearDown
    // replaces it.
    int iCalls = 0;
    // The start's memory report throws; the error's report answers.
    vSetTeleFreeMemory([&iCalls]() -> int32_t {
        if (++iCalls == 1) throw std::runtime_error("memory report");
        return 0;
    });
    EXPECT_FALSE(C_TfeIndexHisData().bConvertDays(kD1, kD1, true));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[C_TfeIndexHisData]◢█◣台指期貨轉檔有問題"));
    EXPECT_EQ(0, tLogs("TWIFD.log").first);
    EXPECT_TRUE(bExists("20240105.df4"));
    EXPECT_FALSE(N_Platform::bPathExists("HIS\\DAY\\future"));
}

// Day kD2 is converted and its downloads deleted, then the range around it is converted without
// it. A write that replaced everything from kD1 to kD3 would drop the stored day and leave 2 * 46
// + 12 = 104 bytes instead of 150.
TEST_F(FutureKindsTest, ADayMissingFromTheRangeKeepsItsStoredBarsInBothModes) {
    for (const int32_t iFreeKB : {0, kFutureMultiDayMemoryKB}) {
        SCOPED_TRACE(iFreeKB);
        std::filesystem::remove_all(sAt("HIS"));
        // The middle day was converted before; its files are gone now.
        vWriteFamily(kD2, '4', 1);
        vWriteFamily(kD2, '6', 2);
        ASSERT_TRUE(C_TfeIndexHisData().bConvertDays(kD2, kD2, true));
        for (int32_t d : {kD1, kD3}) {
            vWriteFamily(d, '4', 1);
            vWriteFamily(d, '6', 2);
        }
        vSetFreeKB(iFreeKB);
        ASSERT_TRUE(C_TfeIndexHisData().bConvertDays(kD1, kD3, false));
        vSetFreeKB(0);
        EXPECT_EQ(3u * 46 + 12, uSizeOf("HIS\\DAY\\future\\94\\0001\\53"));
        // Minute records take 32 bytes, so three days of seven bars and the header give 21 * 32 +
        // 12 = 684.
        EXPECT_EQ(21u * 32 + 12, uSizeOf("HIS\\MIN1\\future\\94\\0001\\53"));
        EXPECT_EQ(6u * 32 + 12, uSizeOf("HIS\\MIN5\\future\\94\\0002\\53"));
    }
}

}  // namespace
