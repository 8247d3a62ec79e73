// The long/short line store HIS\HLY.set: the first merge, the line lengths
// of a day file, its bad rows, the summed series, and a damaged or
// unwritable store.
#include "download/HlyStore.h"

#include "support/TeleTestSupport.h"

#include "download/TeleHistory.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Days are counted from 1970-01-01, so the tests reach a neighbouring day by adding or subtracting
// 1.
constexpr int32_t kHlyDay = 19727;  // 2024-01-05

// One line of a day file. alCounts follows the order of T_HLYData::kSeriesNames, so alCounts[2] is
// what a merge puts into m_amSeries[2].
struct T_HlyRow {
    int32_t lEndDay, lDayCount, alCounts[4];
};

// Builds the bytes of a day file: a table filled row by row, then written through a zlib stream
// into a string. Another pszTable gives a readable stream that lacks the expected table.
std::string sHlyStream(const std::vector<T_HlyRow>& v, const char* pszTable = "HLYData") {
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable(pszTable);
    C_DataSetTableRef ref(t);
    // The last four names have to cover kSeriesNames, because the loop below fetches its cells by
    // those names.
    for (const char* psz : {"END_DAY", "DAY_COUNT", "RISE_STK", "FALL_STK", "RISE_OTC", "FALL_OTC"}) ref.bAddInt32Column(psz);
    C_DataSetRow row = t->tBegin();
    for (const T_HlyRow& r : v) {
        row.vAppendRow();
        row.tGetCell("END_DAY").vSetInt32(r.lEndDay);
        row.tGetCell("DAY_COUNT").vSetInt32(r.lDayCount);
        for (int s = 0; s < 4; ++s) row.tGetCell(T_HLYData::kSeriesNames[s]).vSetInt32(r.alCounts[s]);
    }
    std::ostringstream mem(std::ios::binary);
    {
        N_System::N_IO::C_ZlibOutStream z(mem.rdbuf());
        ds.vWrite(z);
        // The compressed bytes must reach mem before mem.str() copies them; the inner block also
        // ends z before that.
        z.flush();
    }
    return mem.str();
}

class HlyStoreTest : public C_TeleTest {
protected:
    // An empty sFolder means the working folder. "." then serves only the directory call, and the
    // file name gets no prefix.
    void vDayFile(int32_t lDay, const std::vector<T_HlyRow>& v, const std::string& sFolder = "cvstrans/") {
        std::filesystem::create_directories(sAt(sFolder.empty() ? "." : sFolder));
        vWrite(sFolder + sTeleDayText(lDay) + ".HLY", sHlyStream(v));
    }
    // Reads the store into a new object, so the checks see what reached the disk. EXPECT is used
    // because ASSERT cannot return from a function that has a result.
    T_HLYData tLoaded() {
        T_HLYData t;
        EXPECT_TRUE(t.bLoad());
        return t;
    }
};

// DAY_COUNT picks the slot: 5 goes to alCount[0] and 10 to alCount[1]. Series s therefore holds s
// + 1 and 10 * (s + 1), and the other five slots stay zero.
TEST_F(HlyStoreTest, TheFirstMergeCreatesTheFourSeriesWithTheDaysLines) {
    vDayFile(kHlyDay, {{kHlyDay, 5, {1, 2, 3, 4}}, {kHlyDay, 10, {10, 20, 30, 40}}});
    ASSERT_TRUE(bTransHLY(kHlyDay));
    const T_HLYData t = tLoaded();
    for (int s = 0; s < 4; ++s) {
        ASSERT_EQ(1u, t.m_amSeries[s].size()) << s;
        const T_HLYRecord& r = t.m_amSeries[s].at(kHlyDay);
        EXPECT_EQ(kHlyDay, r.Date);
        EXPECT_EQ(s + 1, r.alCount[0]);
        EXPECT_EQ(10 * (s + 1), r.alCount[1]);
        for (int k = 2; k < 7; ++k) EXPECT_EQ(0, r.alCount[k]) << s << " " << k;
    }
}

// A DAY_COUNT of 30 has no slot, so its nines appear nowhere. The row of the day before is traced
// but still counts for the merged day: its 60 lands in slot 4 as 7 for series 2. Of the two 240
// rows the later one wins, leaving 4 in slot 6.
TEST_F(HlyStoreTest, BadRowsAreTracedTheWrongDayIsUsedAndALaterRowOverwrites) {
    vDayFile(kHlyDay, {{kHlyDay, 30, {9, 9, 9, 9}},
                       {kHlyDay - 1, 60, {5, 6, 7, 8}},
                       {kHlyDay, 240, {1, 1, 1, 1}},
                       {kHlyDay, 240, {2, 3, 4, 5}}});
    C_TraceCapture trace;
    ASSERT_TRUE(bTransHLY(kHlyDay));
    EXPECT_TRUE(trace.bHasLineStarting("◢█◣多空線 DAY_COUNT 有問題[30]"));
    EXPECT_TRUE(trace.bHasLineStarting("◢█◣多空線 END_DAY 有問題[19727][19726]"));
    const T_HLYData t = tLoaded();
    const T_HLYRecord& r = t.m_amSeries[2].at(kHlyDay);
    EXPECT_EQ(7, r.alCount[4]);
    EXPECT_EQ(4, r.alCount[6]);
    EXPECT_EQ(0, r.alCount[0]);
    // Merging the day again replaces it.
    vDayFile(kHlyDay, {{kHlyDay, 5, {1, 1, 1, 1}}});
    ASSERT_TRUE(bTransHLY(kHlyDay));
    // Slot 6 held 4 after the first merge. The new file has no 240 row, so the zero shows that the
    // whole record is replaced, not slot by slot.
    EXPECT_EQ(0, tLoaded().m_amSeries[2].at(kHlyDay).alCount[6]);
}

TEST_F(HlyStoreTest, AFileWithoutTheTableMergesFourZeroRecordsAndAMissingOneNothing) {
    EXPECT_FALSE(bTransHLY(kHlyDay));
    EXPECT_FALSE(std::filesystem::exists(sAt("HIS/HLY.set")));
    std::filesystem::create_directories(sAt("cvstrans"));
    // Written by hand because vDayFile always uses the expected table name.
    vWrite("cvstrans/" + sTeleDayText(kHlyDay) + ".HLY", sHlyStream({{kHlyDay, 5, {1, 2, 3, 4}}}, "Other"));
    ASSERT_TRUE(bTransHLY(kHlyDay));
    const T_HLYData t = tLoaded();
    for (int s = 0; s < 4; ++s) {
        ASSERT_EQ(1u, t.m_amSeries[s].count(kHlyDay));
        for (int k = 0; k < 7; ++k) EXPECT_EQ(0, t.m_amSeries[s].at(kHlyDay).alCount[k]);
    }
}

TEST_F(HlyStoreTest, TheWorkingFoldersFileMergesToo) {
    vDayFile(kHlyDay, {{kHlyDay, 5, {1, 2, 3, 4}}}, "");
    EXPECT_FALSE(bTransHLY(kHlyDay));  // not in the drop folder
    ASSERT_TRUE(bTransHLY(kHlyDay, ""));
    EXPECT_EQ(3, tLoaded().m_amSeries[2].at(kHlyDay).alCount[0]);
}

// Only series 0 and 2 are filled. Type 4 adds them day by day and drops the 31st day, which series
// 2 lacks.
TEST_F(HlyStoreTest, TheMarketSeriesSumTheDaysBothMarketsHold) {
    T_HLYData t;
    for (int d = 0; d < 31; ++d) {
        T_HLYRecord r;
        r.Date = kHlyDay + d;
        for (int k = 0; k < 7; ++k) r.alCount[k] = d + k;
        t.m_amSeries[0][r.Date] = r;
        if (d < 30) t.m_amSeries[2][r.Date] = r;  // day 30: the listed market only
    }
    ASSERT_TRUE(t.bSave());
    T_HLYSeries m;
    t.vGetSeries(4, m);
    ASSERT_EQ(30u, m.size());
    // Day 7 holds 7 + 6 = 13 in slot 6 of both series, so the sum is 26.
    EXPECT_EQ(2 * (7 + 6), m.at(kHlyDay + 7).alCount[6]);
    t.vGetSeries(5, m);
    // m still held 30 records from the call before, so this also shows that the output is cleared.
    EXPECT_TRUE(m.empty());
    C_TraceCapture trace;
    t.vGetSeries(7, m);
    EXPECT_TRUE(m.empty());
    EXPECT_TRUE(trace.bHasLineStarting("◢█◣多空線取錯資料TYPE[7]"));
    T_HLYRecord a, b;
    a.Date = 1;
    b.Date = 2;
    a.alCount[0] = 5;
    // Records of different dates do not add up: the 5 of a is not carried over.
    EXPECT_EQ(0, a.Plus(b).alCount[0]);
}

TEST_F(HlyStoreTest, ADamagedStoreIsTracedAndReplacedByTheMergeOfTheNewDay) {
    vDayFile(kHlyDay - 1, {{kHlyDay - 1, 5, {1, 2, 3, 4}}});
    ASSERT_TRUE(bTransHLY(kHlyDay - 1));
    std::string s = sRead("HIS/HLY.set");
    ASSERT_GT(s.size(), 8u);
    // Each round writes a cut of the first store again, so the second does not start from the
    // store merged in the first. The size check above keeps the two cuts different.
    for (const size_t uCut : {s.size() / 2, size_t(3)}) {
        vWrite("HIS/HLY.set", s.substr(0, uCut));
        C_TraceCapture trace;
        T_HLYData t;
        EXPECT_FALSE(t.bLoad());
        EXPECT_TRUE(trace.bHasLineStarting("◢█◣多空線 HIS\\HLY.set 讀取失敗"));
        vDayFile(kHlyDay, {{kHlyDay, 5, {5, 6, 7, 8}}});
        ASSERT_TRUE(bTransHLY(kHlyDay));
        const T_HLYData u = tLoaded();
        // A single record means that nothing of the damaged store's earlier day is carried into
        // the new one.
        EXPECT_EQ(1u, u.m_amSeries[0].size());
        EXPECT_EQ(5, u.m_amSeries[0].at(kHlyDay).alCount[0]);
    }
}

TEST_F(HlyStoreTest, AMergeThatCannotWriteLeavesTheOldStoreReadable) {
    vDayFile(kHlyDay - 1, {{kHlyDay - 1, 5, {1, 2, 3, 4}}});
    ASSERT_TRUE(bTransHLY(kHlyDay - 1));
    const std::string sBefore = sRead("HIS/HLY.set");
    // The new file's place is taken: the write stops before the rename.
    std::filesystem::create_directories(sAt("HIS/HLY.set.new"));
    vDayFile(kHlyDay, {{kHlyDay, 5, {5, 6, 7, 8}}});
    C_TraceCapture trace;
    // The result is not checked here; the trace and the unchanged bytes of the store are what
    // count.
    bTransHLY(kHlyDay);
    EXPECT_TRUE(trace.bHasLineStarting("◢█◣多空線 HIS\\HLY.set 無法寫入"));
    EXPECT_EQ(sBefore, sRead("HIS/HLY.set"));
    EXPECT_EQ(1u, tLoaded().m_amSeries[0].size());
}

}  // namespace
