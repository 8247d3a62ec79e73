// The emerging-stock day line kind "OCS": the ".d_2" reader (identities,
// the packets applied to their rows, a file cut in a frame), the day
// record of a row with and without a trade, the single-day run with its
// log and deletions, the multi-day run, and a failed multi-day write that
// keeps both the log and the day's files.
#include "download/OcsDayConvert.h"
#include "download/OcsDayFile.h"
#include "download/TeleKinds.h"

#include "DayFileFixture.h"
#include "support/TeleTestSupport.h"
#include "support/TraceCapture.h"

#include "download/ConvertDateLog.h"
#include "download/TeleHistory.h"
#include "download/TeleSystem.h"
#include "history/HisKinds.h"
#include "kernel/StockNameDirectory.h"
#include "platform/WinPath.h"
#include "quoteserver/EmergingDayFile.h"
#include "quoteserver/TeleDownload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Counted in days from 1970-01-01. The tests lean on this being a Friday: kOcsDay + 1 is Saturday
// 2024-01-06, and kOcsDay + 3 is Monday 2024-01-08, which falls in the next week but the same
// month.
constexpr int32_t kOcsDay = 19727;  // 2024-01-05

N_QuoteServer::T_EmergingDayBar tBar(uint16_t wCode, const char* pszCode, int32_t lRef, int32_t lOpen, int32_t lHigh,
                                     int32_t lLow, int32_t lClose, int32_t lVolume) {
    N_QuoteServer::T_EmergingDayBar b;
    b.wCode = wCode;
    b.sCode = pszCode;
    // The name is derived from the code, so "6615" gets "S6615" and the reader test can work out
    // the expected name without a second table.
    b.sName = std::string("S") + pszCode;
    b.lReference = lRef;
    b.lOpen = lOpen;
    b.lHigh = lHigh;
    b.lLow = lLow;
    b.lClose = lClose;
    b.lVolume = lVolume;
    return b;
}

// Tests reuse this one set for several days. 7703 is the odd one: its volume and prices are 0, so
// its day record has to be built from the reference 880.
const std::vector<N_QuoteServer::T_EmergingDayBar> kBars = {
    tBar(0x0301, "6615", 5000, 5100, 5300, 4950, 5200, 120),
    // No trade: the reference price only.
    tBar(0x0302, "7703", 880, 0, 0, 0, 0, 0),
    tBar(0x0303, "1269", 2100, 2050, 2150, 2000, 2010, 33),
};

// Keeps the first six values of a day record, in the order close, open, high, low, volume, trade
// word. The values after them are not compared by the tests of this kind.
std::vector<uint32_t> vFields(const KIV::DayRecord46& r) {
    const auto a = KIV::aValuesOf(r);
    return std::vector<uint32_t>(a.begin(), a.begin() + 6);
}

class StockOcsKindTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        std::filesystem::create_directories(sAt("His"));
        // History file code that waits between attempts would slow the tests, so its sleep is
        // replaced by one that returns at once.
        KIV::vSetHisSleep([](uint32_t) {});
        // The lambda reads m_iFreeKB at each call rather than a copy, so a test can change the
        // member between two conversions and the next one sees the new amount.
        vSetTeleFreeMemory([this] { return m_iFreeKB; });
    }
    // The free-memory hook holds this fixture's address. It has to be withdrawn before the fixture
    // is destroyed, or a later call would read a dead object.
    void TearDown() override {
        vSetTeleFreeMemory(nullptr);
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    // Writes one day either as the plain ".d_2" file or as a ".dd2" archive holding that same
    // file. Both are opened as binary so that no byte of the frames is translated on the way to
    // disk.
    void vPutDay(int32_t lDay, const std::vector<N_QuoteServer::T_EmergingDayBar>& v, bool bZip) {
        const std::string sDay = sTeleDayText(lDay);
        const std::string s = N_QuoteServer::sEmergingDayFile(v);
        std::ofstream f(sAt(sDay + (bZip ? ".dd2" : ".d_2")), std::ios::binary);
        if (bZip) {
            // The entry inside the archive carries the plain file's name, for example 20240105.d_2
            // inside 20240105.dd2.
            const std::vector<uint8_t> z = N_QuoteServer::vZipOneEntry(sDay + ".d_2", s);
            f.write(reinterpret_cast<const char*>(z.data()), static_cast<std::streamsize>(z.size()));
        } else {
            f << s;
        }
    }
    // Reads back the whole day history of one stock. A file that does not open gives an empty
    // list, so a size check in a test also covers a missing history.
    std::vector<KIV::DayRecord46> vDays(const char* pszCode) {
        KIV::DayHisFile f(true);
        if (!f.bOpen(pszCode)) return {};
        std::vector<KIV::DayRecord46> v(f.m_iRecordCount);
        // The read may return fewer records than the header count, or a negative number on
        // failure. Cutting the list to the returned count, with 0 as the floor, keeps unread
        // records out of the comparison.
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
    // Asks a fresh object, so the answer comes from the log and not from something the converter
    // under test still remembers.
    int32_t lLogged() {
        N_TeleHistory::C_OCSHisData k;
        return k.lLastConvertedDay();
    }
    // With this default a range of days goes through the single-day run. Tests that want the
    // multi-day run raise it to 400000 first.
    int32_t m_iFreeKB = 100000;
};

TEST_F(StockOcsKindTest, TheReaderAppliesEachStocksPacketsToItsRow) {
    const std::string s = N_QuoteServer::sEmergingDayFile(kBars);
    C_OcsDayFile f;
    // The bytes are handed over straight from memory; no file called "t.d_2" is created.
    ASSERT_TRUE(f.bLoadBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size(), "t.d_2"));
    ASSERT_EQ(3u, f.vRows().size());
    struct T_Case {
        const char* pszCode;
        std::vector<uint32_t> vRecord;  // close, open, high, low, volume, trade word
    };
    // 7703 shows the case without a trade: the reference 880 fills close, open, high and low,
    // while volume and trade word stay 0. The two traded stocks keep their own prices and have 1
    // as trade word.
    for (const T_Case& c : {T_Case{"6615", {5200, 5100, 5300, 4950, 120, 1}}, T_Case{"7703", {880, 880, 880, 880, 0, 0}},
                            T_Case{"1269", {2010, 2050, 2150, 2000, 33, 1}}}) {
        // Rows are looked up by code, so their order in the reader does not matter. Without this
        // flag a stock missing from the rows would skip every check and the case would pass.
        bool bFound = false;
        for (const C_OcsDayFile::T_Row& r : f.vRows()) {
            if (C_OcsDayFile::sCode(r) != c.pszCode) continue;
            bFound = true;
            EXPECT_EQ(112, C_OcsDayFile::wKind(r));
            EXPECT_EQ(std::string("S") + c.pszCode, C_OcsDayFile::sName(r));
            KIV::DayRecord46 d;
            ASSERT_TRUE(bMakeOcsDayRecord(r, kOcsDay, d)) << c.pszCode;
            // The unary plus turns the key into a plain int value, so the macro binds its
            // reference to a temporary and not to the record's field.
            EXPECT_EQ(kOcsDay, +d.m_Key);
            EXPECT_EQ(c.vRecord, vFields(d)) << c.pszCode;
        }
        EXPECT_TRUE(bFound) << c.pszCode;
    }
    // A row with neither a trade nor a reference gives no record.
    C_OcsDayFile::T_Row tEmpty{};
    // The rest of the row is zero. Setting the same kind that the loaded rows have leaves the
    // absent trade and reference as the reason for the refusal.
    tEmpty[22] = 112;
    KIV::DayRecord46 d;
    EXPECT_FALSE(bMakeOcsDayRecord(tEmpty, kOcsDay, d));
}

TEST_F(StockOcsKindTest, AFileCutInAFrameOrWithAnEmptyFrameIsRefused) {
    const std::string s = N_QuoteServer::sEmergingDayFile(kBars);
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    // The lengths cut the file near its start and just before its end. With one byte missing the
    // earlier frames are complete, yet their rows must be dropped too: a load gives the whole file
    // or nothing.
    for (size_t n : {size_t{1}, size_t{30}, s.size() - 1}) {
        C_OcsDayFile f;
        EXPECT_FALSE(f.bLoadBytes(p, n, "t.d_2")) << n;
        EXPECT_TRUE(f.vRows().empty()) << n;
    }
    // Two zero bytes after the last good frame stand for a frame of length zero. The whole file is
    // refused for it, although all that comes before loads well on its own.
    std::string sZero = s;
    sZero += std::string(2, '\0');
    // The same object is loaded twice. The second load, of zero bytes, must succeed, so an earlier
    // refusal may not stick to the reader.
    C_OcsDayFile f;
    EXPECT_FALSE(f.bLoadBytes(reinterpret_cast<const uint8_t*>(sZero.data()), sZero.size(), "t.d_2"));
    // Packets of a stock without an identity change nothing; an empty file has no rows.
    EXPECT_TRUE(f.bLoadBytes(p, 0, "t.d_2"));
    EXPECT_TRUE(f.vRows().empty());
}

TEST_F(StockOcsKindTest, SingleDaysWriteTheFilesRaiseTheLogAndAMissingDayLeavesIt) {
    // Day 1 as the archive, day 2 missing, day 3 the plain file alone.
    vPutDay(kOcsDay, kBars, true);
    vPutDay(kOcsDay + 3, {tBar(0x0301, "6615", 5200, 5250, 5400, 5200, 5390, 99)}, false);
    N_TeleHistory::C_OCSHisData k;
    // The free memory is still the default, so these two days are converted one by one. The run
    // returns true although the second day has no file; the log is where the gap shows.
    ASSERT_TRUE(k.bConvertDays(kOcsDay, kOcsDay + 1, true));
    EXPECT_EQ(kOcsDay, lLogged()) << "the missing day leaves the log at the last good one";
    EXPECT_FALSE(std::filesystem::exists(sAt(sTeleDayText(kOcsDay) + ".dd2")));
    // The test put down just the archive for this day, so this checks that no unpacked copy is
    // left beside it after the run.
    EXPECT_FALSE(std::filesystem::exists(sAt(sTeleDayText(kOcsDay) + ".d_2")));
    ASSERT_TRUE(k.bConvertDays(kOcsDay + 3, kOcsDay + 3, false));
    EXPECT_EQ(kOcsDay + 3, lLogged());
    EXPECT_TRUE(std::filesystem::exists(sAt(sTeleDayText(kOcsDay + 3) + ".d_2"))) << "kept without bDeleteFiles";
    const std::vector<KIV::DayRecord46> v = vDays("6615");
    ASSERT_EQ(2u, v.size());
    // Records are in day order, so index 1 is the Monday. The values differ from Friday's in every
    // price, which shows that the second file was read and Friday's record was not repeated.
    EXPECT_EQ((std::vector<uint32_t>{5390, 5250, 5400, 5200, 99, 1}), vFields(v[1]));
    // 7703 is in Friday's file but not in Monday's. Its single record also proves that a day
    // without a trade is written to the history.
    EXPECT_EQ(1u, vDays("7703").size());
    // A Friday and the Monday after: two weeks, one month.
    for (const auto& [bWeek, uRecords] : {std::pair{true, 2u}, std::pair{false, 1u}}) {
        KIV::WMHisFile w(true);
        ASSERT_TRUE(w.bOpen("6615", bWeek));
        EXPECT_EQ(uRecords, w.m_iRecordCount) << bWeek;
    }
}

TEST_F(StockOcsKindTest, SeveralDaysAreWrittenOnceAndAFailedWriteKeepsTheLogAndTheFiles) {
    // Ample memory together with a range of more than one day leads to the multi-day run.
    m_iFreeKB = 400000;
    vPutDay(kOcsDay, kBars, false);
    vPutDay(kOcsDay + 3, kBars, true);
    N_TeleHistory::C_OCSHisData k;
    // The range covers four dates but just the first and last have files. The two dates in between
    // neither fail the run nor stop the log from reaching the last day.
    ASSERT_TRUE(k.bConvertDays(kOcsDay, kOcsDay + 3, true));
    EXPECT_EQ(kOcsDay + 3, lLogged());
    EXPECT_EQ(2u, vDays("1269").size());
    EXPECT_FALSE(std::filesystem::exists(sAt(sTeleDayText(kOcsDay) + ".d_2")));
    // 7703's day file cannot be written: a folder stands where it goes.
    std::string sPath;
    {
        // The path is taken from the history class itself. The inner block ends the object's life
        // before the file is removed, so no open handle stands in the way.
        KIV::DayHisFile f(true);
        ASSERT_TRUE(f.bOpen("7703"));
        sPath = f.sPath();
    }
    std::filesystem::remove(N_Platform::sNativePath(sPath));
    std::filesystem::create_directories(N_Platform::sNativePath(sPath));
    vPutDay(kOcsDay + 4, kBars, false);
    vPutDay(kOcsDay + 5, kBars, false);
    // The result is true even though 7703 could not be written. A caller learns of the failure
    // from the unmoved log and the kept day files, not from the return value.
    ASSERT_TRUE(k.bConvertDays(kOcsDay + 4, kOcsDay + 5, true));
    EXPECT_EQ(kOcsDay + 3, lLogged());
    EXPECT_TRUE(std::filesystem::exists(sAt(sTeleDayText(kOcsDay + 4) + ".d_2")));
    EXPECT_TRUE(std::filesystem::exists(sAt(sTeleDayText(kOcsDay + 5) + ".d_2")));
    // The stocks that could be written were.
    EXPECT_EQ(4u, vDays("1269").size());
}

// 1269 starts trading the day after kOcsDay: the single-day run writes
// its day anyway, the multi-day run and the drop folder's day skip it.
TEST_F(StockOcsKindTest, AStockThatStartsAfterTheDayIsSkippedOnlyByTheMultiDayRunAndTheDropFolder) {
    // 6615 started ten days before and serves as the control: it must get both days in each case,
    // so a missing day of 1269 can be put down to its start date.
    N_DayFixture::vInstallNameTable({{0, 0x0303, "1269", kOcsDay + 1}, {0, 0x0301, "6615", kOcsDay - 10}});
    ASSERT_EQ(kOcsDay + 1, iGetStockDays("1269"));
    struct T_Case {
        const char* pszName;
        int iFreeKB;
        bool bDrop;
        size_t uDays1269, uDays6615;
    };
    // The days are the 5th and the 8th and 1269 starts on the 6th. Where the start date counts,
    // the 5th is skipped and 1 record remains; the single-day run gives 2.
    for (const T_Case& c : {T_Case{"single days", 100000, false, 2, 2}, T_Case{"several days", 400000, false, 1, 2},
                            T_Case{"drop folder", 0, true, 1, 2}}) {
        SCOPED_TRACE(c.pszName);
        // The history of the case before is cleared, or its records of 1269 would hide a skipped
        // day. The log stays at the last day, and the range is nevertheless converted again.
        std::filesystem::remove_all(N_Platform::sNativePath("HIS\\DAY"));
        std::filesystem::remove_all(N_Platform::sNativePath("HIS\\WEEK"));
        std::filesystem::remove_all(N_Platform::sNativePath("HIS\\MONTH"));
        std::filesystem::create_directories(sAt("cvstrans"));
        m_iFreeKB = c.iFreeKB;
        for (int32_t d : {kOcsDay, kOcsDay + 3}) {
            vPutDay(d, kBars, false);
            // vPutDay writes to the main folder, so a drop case moves the file to where
            // bConvertOcsDropDay looks for it.
            if (c.bDrop)
                std::filesystem::rename(sAt(sTeleDayText(d) + ".d_2"), sAt("cvstrans/" + sTeleDayText(d) + ".d_2"));
        }
        if (c.bDrop) {
            for (int32_t d : {kOcsDay, kOcsDay + 3}) ASSERT_TRUE(N_TeleHistory::bConvertOcsDropDay(d));
        } else {
            N_TeleHistory::C_OCSHisData k;
            ASSERT_TRUE(k.bConvertDays(kOcsDay, kOcsDay + 3, true));
        }
        EXPECT_EQ(c.uDays1269, vDays("1269").size());
        EXPECT_EQ(c.uDays6615, vDays("6615").size());
    }
    // The name table is shared by the whole process. It is taken down here so that tests running
    // later do not inherit these start dates.
    vFreeNameTables();
    N_ApKernel::vSetStockNameDirectory(nullptr);
}

// The kind's single days say nothing of the files (the message line does),
// its several days and the drop folder each name them in their own words.
TEST_F(StockOcsKindTest, EachWayThroughADayTracesItsOwnTexts) {
    N_DayFixture::vInstallNameTable({{0, 0x0303, "1269", kOcsDay + 1}, {0, 0x0301, "6615", kOcsDay - 10}});
    std::filesystem::create_directories(sAt("cvstrans"));
    enum E_Way { SINGLE, MULTI, DROP };
    enum E_Day { NO_FILES, BAD_ARCHIVE, STARTS_LATER };
    struct T_Case {
        E_Way eWay;
        E_Day eDay;
        const char* pszLine;  // null: no line names a file of the day
    };
    // Lines are compared whole, so spacing counts: the multi-day text has a space before the file
    // part and the drop folder's has none. There is no single-day case for a later start, because
    // that run writes the stock anyway.
    const T_Case aCases[] = {
        {SINGLE, NO_FILES, nullptr},
        {MULTI, NO_FILES, "[興櫃日線][多日轉檔] 中間檔[20240105.dd2]不存在"},
        {DROP, NO_FILES, "[興櫃日線][單日轉檔]中間檔[cvstrans\\20240105.dd2]不存在"},
        {SINGLE, BAD_ARCHIVE, nullptr},
        {MULTI, BAD_ARCHIVE, "[興櫃日線][多日轉檔] 中間檔[20240105.dd2]解壓縮失敗"},
        {DROP, BAD_ARCHIVE, "[興櫃日線][單日轉檔]中間檔[cvstrans\\20240105.dd2]解壓縮失敗"},
        {MULTI, STARTS_LATER, "[興櫃日線][多日轉檔] 不要轉興櫃的ID[1269]，生效日[20240106]，轉檔日[20240105]"},
        {DROP, STARTS_LATER, "[興櫃日線][單日轉檔] 不要轉興櫃的ID[1269]，生效日[20240106]，轉檔日[20240105]"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.eWay) + "/" + std::to_string(c.eDay));
        const std::string sFolder = c.eWay == DROP ? "cvstrans/" : "";
        // The runs below are told to keep their files, so what one case leaves would change the
        // next; a leftover archive would turn a case without files into another one. The 6th is
        // cleared too because the multi-day range reaches it.
        for (const char* psz : {".dd2", ".d_2"}) {
            std::filesystem::remove(sAt(sFolder + "20240105" + psz));
            std::filesystem::remove(sAt(sFolder + "20240106" + psz));
        }
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the conversion opens the file.
        if (c.eDay == BAD_ARCHIVE) std::ofstream(sAt(sFolder + "20240105.dd2")) << "not an archive";
        if (c.eDay == STARTS_LATER) {
            vPutDay(kOcsDay, kBars, false);
            if (c.eWay == DROP) std::filesystem::rename(sAt("20240105.d_2"), sAt("cvstrans/20240105.d_2"));
        }
        // Capturing starts after the files are prepared, so the lines come from the conversion
        // alone.
        C_TraceCapture tTrace;
        m_iFreeKB = c.eWay == MULTI ? 400000 : 100000;
        N_TeleHistory::C_OCSHisData k;
        // The drop folder's result is not checked here, since the trace text is what matters. The
        // other two ways must return true even for a missing or broken day.
        if (c.eWay == DROP) N_TeleHistory::bConvertOcsDropDay(kOcsDay);
        else ASSERT_TRUE(k.bConvertDays(kOcsDay, c.eWay == MULTI ? kOcsDay + 1 : kOcsDay, false));
        const std::vector<std::string> v = tTrace.vLines();
        if (c.pszLine) {
            EXPECT_NE(std::find(v.begin(), v.end(), c.pszLine), v.end()) << c.pszLine;
        } else {
            // The search is for the opening words of any file message, so a wording borrowed from
            // either of the other two ways would fail as well.
            for (const std::string& s : v) EXPECT_EQ(s.find("中間檔["), std::string::npos) << s;
        }
    }
    vFreeNameTables();
    N_ApKernel::vSetStockNameDirectory(nullptr);
}

TEST_F(StockOcsKindTest, TheLastConvertedDayIsTheLogsAndZeroWithoutOne) {
    EXPECT_EQ(0, lLogged());
    EXPECT_TRUE(std::filesystem::exists(sAt("His/OCS.log"))) << "a missing log is created";
    {
        std::ofstream f(sAt("His/OCS.log"), std::ios::binary);
        // The log holds the day as two bytes, low byte first: 0x10, 0x01 is read as 0x0110, that
        // is 272.
        const char a[2] = {0x10, 0x01};
        f.write(a, 2);
    }
    EXPECT_EQ(0x0110, lLogged());
}

}  // namespace
