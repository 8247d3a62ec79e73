// The international stocks' and raw materials' day files: the two tables
// and their kinds, the trade day, both modes, progress and the final log,
// symbols that would leave their folder, and streams that break off.
#include "convert/TransIMD.h"
#include "convert/DropFolder.h"
#include "download/TeleHistory.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"
#include "history/HisKinds.h"
#include "platform/WinPath.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int32_t kImdDay = 20450;  // 2025-12-29

// dTradeDay is the date written as a number, 20251226 for example, and not a day count. The
// remaining prices of a row are derived from dClose in sImdFile.
struct T_ImdRow {
    std::string sId;
    double dTradeDay;
    double dClose;
};

// Makes a compressed data set with one table per pair, in the given order and under the given
// name, so a test can also add a table that the converter doesn't know.
std::string sImdFile(const std::vector<std::pair<std::string, std::vector<T_ImdRow>>>& vTables) {
    C_DataSet ds;
    for (const auto& [sName, vRows] : vTables) {
        C_DataSetTable* t = ds.pTable(sName);
        C_DataSetTableRef ref(t);
        for (const char* psz : {"TRADEDAY", "CLOSE", "OPEN", "HIGH", "LOW", "VOLUME", "COUNT"})
            ref.bAddDoubleColumn(psz, 0.0);
        ref.bAddStringColumn("ID", "");
        ref.bAddStringColumn("FULLNAME", "");
        C_DataSetRow row = t->tBegin();
        for (const T_ImdRow& r : vRows) {
            row.vAppendRow();
            row.tGetCell("TRADEDAY").vSetDouble(r.dTradeDay);
            row.tGetCell("CLOSE").vSetDouble(r.dClose);
            // Open, high and low lie at different distances from the close, so swapped columns
            // would show: a close of 71 gives 70, 72 and 69.
            row.tGetCell("OPEN").vSetDouble(r.dClose - 1);
            row.tGetCell("HIGH").vSetDouble(r.dClose + 1);
            row.tGetCell("LOW").vSetDouble(r.dClose - 2);
            row.tGetCell("VOLUME").vSetDouble(700);
            row.tGetCell("COUNT").vSetDouble(9);
            row.tGetCell("ID").vSetString(r.sId);
            row.tGetCell("FULLNAME").vSetString(r.sId + " full");
        }
    }
    std::stringbuf buf;
    {
        // The compressor has to be flushed and gone before the buffer is returned, or the stream
        // could lack its end.
        N_System::N_IO::C_ZlibOutStream z(&buf);
        ds.vWrite(z);
        z.flush();
    }
    return buf.str();
}

class TransIMD : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override { vMakeRoot(); }
    void TearDown() override { vRemoveRoot(); }
    // sExt brings its own dot and sFolder its closing backslash, since the parts are simply
    // joined. The stream is a temporary that closes at the end of the statement, so the file is
    // complete when the converter opens it, and a second call replaces the first one's content.
    void vPut(const std::string& sExt, const std::string& sBytes, const std::string& sFolder = "") {
        if (!sFolder.empty()) std::filesystem::create_directories(N_Platform::sNativePath(sFolder));
        std::ofstream(N_Platform::sNativePath(sFolder + sTeleDayText(kImdDay) + sExt), std::ios::binary) << sBytes;
    }
    // (day, close) of the symbol's day file.
    std::vector<std::pair<int, float>> vDays(const std::string& sId, int iKind) {
        std::vector<std::pair<int, float>> v;
        KIV::DayFloatHisFile f(true);
        if (!f.bOpen(sId.c_str(), iKind)) return v;
        std::vector<T_ImdDayRecord> vr(f.m_iRecordCount);
        const int n = f.iRead(0, vr.data(), f.m_iRecordCount);
        // The unary plus makes a plain value of each field, so emplace_back gets a temporary and
        // not a reference into the record.
        for (int i = 0; i < n; ++i) v.emplace_back(+vr[size_t(i)].m_Key, +vr[size_t(i)].m_aValue[0]);
        return v;
    }
    // Paths are relative to the folder and sorted, because the order of a directory walk isn't
    // defined. A folder that doesn't exist gives an empty list; walking it would throw.
    std::vector<std::string> vFilesUnder(const std::string& s) {
        std::vector<std::string> v;
        const std::string sRoot = N_Platform::sNativePath(s);
        if (!std::filesystem::exists(sRoot)) return v;
        for (auto& e : std::filesystem::recursive_directory_iterator(sRoot))
            if (e.is_regular_file()) v.push_back(std::filesystem::relative(e.path(), sRoot));
        std::sort(v.begin(), v.end());
        return v;
    }
    // Being a member, it listens from before SetUp until the test's end, and its lines pile up
    // over the passes of a loop.
    C_TraceCapture m_trace;
};

TEST_F(TransIMD, RowsGoToTheirTablesKindAndDay) {
    // In single-day mode the reading itself writes the day files. In multi-day mode it fills the
    // map, and bWriteImdMap writes them afterwards; both ways must end in the same files.
    for (const bool bSingle : {true, false}) {
        SCOPED_TRACE(bSingle ? "single-day" : "multi-day");
        std::filesystem::remove_all(N_Platform::sNativePath("HIS"));
        // 0 and the seven-digit 2025122 aren't dates, so those rows take the file's day. GOLD's
        // rows also come with the later day first, while the day file is expected in day order.
        vPut(".IMD", sImdFile({{"ISTKDLYData", {{"AAPL;NASDAQ", 20251226, 190}, {"AAPL;NASDAQ", 0, 191}}},
                               {"MTDLYData", {{"GOLD", 2025122, 2000}, {"GOLD", 20251226, 1990}, {"AAPL", 20251226, 5}}},
                               {"Other", {{"X", 20251226, 1}}}}));
        C_TransIMD t(bSingle);
        T_ImdDayMap map;
        ASSERT_TRUE(t.bReadImdFile(kImdDay, map));
        if (!bSingle) {
            // The three entries are AAPL;NASDAQ, GOLD and the raw material AAPL. The row of the
            // unknown table isn't among them.
            EXPECT_EQ(3u, map.size());
            ASSERT_TRUE(t.bWriteImdMap(map));
        }
        // 20251226 is day 20448; a TRADEDAY that is not eight digits is the file's day.
        EXPECT_EQ((std::vector<std::pair<int, float>>{{20448, 190}, {kImdDay, 191}}), vDays("AAPL;NASDAQ", 464));
        EXPECT_EQ((std::vector<std::pair<int, float>>{{20448, 1990}, {kImdDay, 2000}}), vDays("GOLD", 480));
        // The same ID in the other table is another file.
        EXPECT_EQ((std::vector<std::pair<int, float>>{{20448, 5}}), vDays("AAPL", 480));
        // The folder under DAY is the kind in hexadecimal: 464 is 01D0 and 480 is 01E0. For an ID
        // with a semicolon, the part behind it becomes a folder and the part before it the file
        // name.
        EXPECT_EQ((std::vector<std::string>{"DAY/01D0/NASDAQ/AAPL", "DAY/01E0/AAPL", "DAY/01E0/GOLD"}), vFilesUnder("HIS"));
        EXPECT_TRUE(m_trace.bHasLineStarting("[國際原物料][中間檔案] " + sTeleDayText(kImdDay) + ".IMD [奇怪的表格名稱] Other"));
    }
}

TEST_F(TransIMD, RecordFieldsAndALaterRowOfTheDay) {
    // Two rows of one symbol and day must leave one record with the later row's figures, not two
    // records.
    vPut(".IMD2", sImdFile({{"MTDLYData", {{"OIL", 20251229, 70}, {"OIL", 20251229, 71}}}}));
    C_TransIMD t(true);
    T_ImdDayMap map;
    ASSERT_TRUE(t.bReadImd2File(kImdDay, map));
    KIV::DayFloatHisFile f(true);
    ASSERT_TRUE(f.bOpen("OIL", 480));
    ASSERT_EQ(1u, f.m_iRecordCount);
    T_ImdDayRecord r{};
    ASSERT_EQ(1, f.iRead(0, &r, 1));
    // The record's order is close, open, high, low, volume and count, followed by five zeros.
    // Whole numbers this small are exact in a float, so they can be compared for equality.
    const float af[] = {71, 70, 72, 69, 700, 9, 0, 0, 0, 0, 0};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(af[i], +r.m_aValue[i]) << i;
}

TEST_F(TransIMD, MultiDayProgressRunsToTheSymbolCount) {
    vPut(".IMD", sImdFile({{"MTDLYData", {{"A1", 20251229, 1}, {"B2", 20251229, 2}, {"C3", 20251229, 3}}}}));
    C_TransIMD t(false);
    T_ImdDayMap map;
    ASSERT_TRUE(t.bReadImdFile(kImdDay, map));
    ASSERT_TRUE(t.bWriteImdMap(map));
    EXPECT_TRUE(m_trace.bHasLineStarting("[國際原物料][多日轉檔]轉檔順利完成，共轉幾隻原物料商品[3]"));
    // A converter in single-day mode refuses to write a map, even a filled one.
    EXPECT_FALSE(C_TransIMD(true).bWriteImdMap(map));
}

TEST_F(TransIMD, FilesThatConvertNothingReportFalse) {
    struct T_Case {
        const char* pszName;
        std::string sBytes;
        const char* pszTrace;
    } aCases[] = {
        {"tables of other names only", sImdFile({{"Other", {{"X", 20251229, 1}}}}), "[奇怪的表格名稱]"},
        {"a stream that breaks off", sImdFile({{"MTDLYData", {{"A1", 20251229, 1}}}}).substr(0, 20), "解壓縮失敗"},
        {"not a stream", "garbage", "解壓縮失敗"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vPut(".IMD", c.sBytes);
        C_TransIMD t(true);
        T_ImdDayMap map;
        EXPECT_FALSE(t.bReadImdFile(kImdDay, map));
        const auto v = m_trace.vLines();
        EXPECT_TRUE(std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.find(c.pszTrace) != std::string::npos; }));
    }
    // No .IMD2 file was written in this test, so the second form fails for want of its file, and
    // the trace names it.
    C_TransIMD t(true);
    T_ImdDayMap map;
    EXPECT_FALSE(t.bReadImd2File(kImdDay, map));
    EXPECT_TRUE(m_trace.bHasLineStarting("[國際原物料][中間檔案] " + sTeleDayText(kImdDay) + ".IMD2 不存在"));
    // Checked after the last case, so it covers the whole test: no failed reading may leave a day
    // file behind.
    EXPECT_TRUE(vFilesUnder("HIS").empty());
}

TEST_F(TransIMD, SymbolsThatWouldLeaveTheirFolderAreSkipped) {
    // The IDs try a parent folder, a slash and a drive colon, in the symbol as well as in the part
    // behind the semicolon. IBM;NYSE comes last to show that a skipped row doesn't stop those
    // after it.
    vPut(".IMD", sImdFile({{"ISTKDLYData", {{"..\\x;NYSE", 20251229, 1}, {"a;..", 20251229, 1}, {"a/b;NYSE", 20251229, 1},
                                            {"IBM;NYSE", 20251229, 1}}},
                           {"MTDLYData", {{"..\\x", 20251229, 1}, {"a/b", 20251229, 1}, {"C:x", 20251229, 1}}}}),
         "cvstrans\\");
    C_TransIMD t(true);
    T_ImdDayMap map;
    // Skipped symbols don't make the reading fail; it still reports true, as one row was
    // converted.
    ASSERT_TRUE(t.bReadImdFile(kImdDay, map, "cvstrans\\"));
    EXPECT_EQ((std::vector<std::string>{"DAY/01D0/NYSE/IBM"}), vFilesUnder("HIS"));
    EXPECT_TRUE(m_trace.bHasLineStarting("[國際原物料]代碼[C:x]不能當檔名，略過"));
    EXPECT_TRUE(m_trace.bHasLineStarting("[國際原物料]代碼[a;..]不能當檔名，略過"));
}

// The drop folder's step converts the day's file found in "cvstrans\",
// the second form when asked for it.
TEST_F(TransIMD, TheDropFolderStepConvertsFromItsFolder) {
    // 20251226 is day 20448, so this row's own date gives 20450, the day expected below.
    vPut(".IMD2", sImdFile({{"MTDLYData", {{"GOLD", 20251228, 1900}}}}), "cvstrans\\");
    I_DropFolderSteps& r = rProgramDropSteps();
    // The last argument picks the form: 0 looks for .IMD, which isn't there, so the step reports
    // false and writes nothing; 1 takes the .IMD2 file.
    EXPECT_FALSE(r.bStep(E_DropStep::RAW_MATERIALS, kImdDay, nullptr, 0));
    EXPECT_TRUE(vFilesUnder("HIS").empty());
    ASSERT_TRUE(r.bStep(E_DropStep::RAW_MATERIALS, kImdDay, nullptr, 1));
    EXPECT_EQ((std::vector<std::pair<int, float>>{{kImdDay, 1900.0f}}), vDays("GOLD", 480));
}

}  // namespace
