// Long/short power of a downloaded day: the tables taken, the snapshots
// kept as five-minute and day records, the size check, the empty day, both
// forms writing the same files, and a damaged stream.
#include "download/PowerConvert.h"

#include "support/TeleTestSupport.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr int32_t kPowerDay = 19727;  // 2024-01-05
const char* const kPowerNames[26] = {
    "O", "C", "H", "L", "VOL", "MONEY", "COUNT", "S_VOL", "S_MONEY", "S_COUNT", "BuyVOL", "BuyCOUNT", "SellVOL",
    "SellCOUNT", "S_BuyVOL", "S_BuyCOUNT", "S_SellVOL", "S_SellCOUNT", "S_BuyVOL_UL", "S_BuyVOL_DL", "S_SellVOL_UL",
    "S_SellVOL_DL", "S_BuyCount_UL", "S_BuyCount_DL", "S_SellCount_UL", "S_SellCount_DL"};

struct T_Snapshot {
    std::string sId;
    uint32_t dwTime;
    int32_t lBase;  // column i holds lBase + i
};

// The time of snapshot k of day d: the count of day d + 1 and k minutes.
uint32_t dwSnapTime(int32_t lDay, int k) { return static_cast<uint32_t>(lDay + 1) * 86400u + 3600u + 60u * k; }

void vAddPowerTable(C_DataSet& ds, const std::string& sName, const std::vector<T_Snapshot>& v) {
    C_DataSetTable* t = ds.pTable(sName);
    C_DataSetTableRef ref(t);
    ref.bAddInt32Column("TIME");
    for (const char* psz : kPowerNames) ref.bAddInt32Column(psz);
    ref.bAddStringColumn("ID", "");
    C_DataSetRow row = t->tBegin();
    for (const T_Snapshot& s : v) {
        row.vAppendRow();
        row.tGetCell("TIME").vSetInt32(static_cast<int32_t>(s.dwTime));
        for (int i = 0; i < 26; ++i) row.tGetCell(kPowerNames[i]).vSetInt32(s.lBase + i);
        row.tGetCell("ID").vSetString(s.sId);
    }
}

std::string sPowerStream(const C_DataSet& ds) {
    std::ostringstream mem(std::ios::binary);
    {
        N_System::N_IO::C_ZlibOutStream z(mem.rdbuf());
        ds.vWrite(z);
        z.flush();
    }
    return mem.str();
}

std::vector<T_Snapshot> vDaySnapshots(int32_t lDay, int n, int nOtc) {
    std::vector<T_Snapshot> v;
    for (int k = 0; k < n; ++k) v.push_back({"M_010300", dwSnapTime(lDay, k), 1000 * k});
    for (int k = 0; k < nOtc; ++k) v.push_back({"M_020300", dwSnapTime(lDay, k), -1000 * k});
    v.push_back({"M_030300", dwSnapTime(lDay, 1), 7});
    v.push_back({"M_010300", dwSnapTime(lDay + 1, 2), 9});  // another day's time
    return v;
}

class PowerConvertTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
    }
    void TearDown() override {
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    template <class File>
    static std::vector<T_PowerRecord> vRead(File& f) {
        std::vector<T_PowerRecord> v(f.m_iRecordCount);
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
    static std::vector<T_PowerRecord> vDayRecords(const char* pszId) {
        KIV::IndexDayHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(pszId) ? vRead(f) : std::vector<T_PowerRecord>{};
    }
    static std::vector<T_PowerRecord> vFiveRecords(const char* pszId) {
        KIV::MinUInt32HisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(pszId) ? vRead(f) : std::vector<T_PowerRecord>{};
    }
    std::map<std::string, std::string> mapHistory() const {
        std::map<std::string, std::string> m;
        if (!std::filesystem::exists(sAt("HIS"))) return m;
        for (auto& e : std::filesystem::recursive_directory_iterator(sAt("HIS")))
            if (e.is_regular_file()) {
                std::ifstream f(e.path(), std::ios::binary);
                m[e.path().string()] = std::string(std::istreambuf_iterator<char>(f), {});
            }
        return m;
    }
};

TEST(PowerTables, OnlyIbsTablesOfAnEightDigitDateCount) {
    struct T_Case {
        const char* psz;
        bool b;
        int32_t lDay;
    };
    for (const T_Case& c : {T_Case{"IBS;20240105;1", true, kPowerDay}, T_Case{"IBS;20240105;", true, kPowerDay},
                            T_Case{"IBS;2024015;1", false, 0}, T_Case{"IBS;20240105", false, 0},
                            T_Case{"IBS;20240105;1;2", false, 0}, T_Case{"XBS;20240105;1", false, 0},
                            T_Case{"IBS;2024010x;1", false, 0}, T_Case{"IBS;20241305;1", false, 0}}) {
        int32_t lDay = 0;
        EXPECT_EQ(c.b, bPowerTableDay(c.psz, lDay)) << c.psz;
        if (c.b) EXPECT_EQ(c.lDay, lDay) << c.psz;
    }
}

TEST_F(PowerConvertTest, SixtyOneSnapshotsGiveTwelveFiveMinuteBarsAndTheLastOneTheDay) {
    C_DataSet ds;
    vAddPowerTable(ds, "IBS;20240105;1", vDaySnapshots(kPowerDay, 61, 61));
    vAddPowerTable(ds, "IBS;2024015;1", vDaySnapshots(kPowerDay - 1, 61, 61));  // skipped
    vWrite("20240105.IBS", sPowerStream(ds));
    ASSERT_TRUE(bTransPower(kPowerDay, ""));

    const auto v5 = vFiveRecords("M_010300");
    ASSERT_EQ(12u, v5.size());
    for (size_t i = 0; i < v5.size(); ++i) {
        const int k = 5 * static_cast<int>(i + 1);  // snapshots 6, 11, ... 61
        EXPECT_EQ(static_cast<int32_t>(dwSnapTime(kPowerDay, k) - 57600u), v5[i].m_Key);
        EXPECT_EQ(static_cast<uint32_t>(1000 * k + 3), +v5[i].m_aValue[3]);
    }
    const auto vDay = vDayRecords("M_020300");
    ASSERT_EQ(1u, vDay.size());
    EXPECT_EQ(kPowerDay, vDay[0].m_Key);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(static_cast<uint32_t>(-60000 + i), +vDay[0].m_aValue[i]) << i;
    EXPECT_EQ(1u, vDayRecords("M_010300").size());
    for (bool bWeek : {true, false}) {
        KIV::WMIndexHisFile w(true);
        w.m_bExistingOnly = true;
        ASSERT_TRUE(w.bOpen("M_010300", bWeek));
        EXPECT_EQ(1u, w.m_iRecordCount);
    }

    // The same day again leaves the files as they were.
    const auto m = mapHistory();
    ASSERT_TRUE(bTransPower(kPowerDay, ""));
    EXPECT_EQ(m, mapHistory());
}

TEST_F(PowerConvertTest, UnequalSeriesFailTheTableAndStoreNothing) {
    C_DataSet ds;
    vAddPowerTable(ds, "IBS;20240105;1", vDaySnapshots(kPowerDay, 61, 60));
    vWrite("20240105.IBS", sPowerStream(ds));
    C_TraceCapture trace;
    EXPECT_FALSE(bTransPower(kPowerDay, ""));
    EXPECT_TRUE(trace.bHasLineStarting("data[19727], Index Size [61], OTC Size [60]"));
    EXPECT_TRUE(mapHistory().empty());
}

TEST_F(PowerConvertTest, ADayWithoutSnapshotsCountsAsConvertedAndLeavesTheDayFilesAlone) {
    C_DataSet ds;
    vAddPowerTable(ds, "IBS;20240105;1", vDaySnapshots(kPowerDay - 4, 3, 3));  // all of another day
    vWrite("20240105.IBS", sPowerStream(ds));
    EXPECT_TRUE(bTransPower(kPowerDay, ""));
    EXPECT_TRUE(mapHistory().empty());
    EXPECT_FALSE(bTransPower(kPowerDay + 1, ""));  // no file
}

TEST_F(PowerConvertTest, TheMultiDayFormWritesWhatTheSingleDayFormWrites) {
    C_DataSet ds;
    vAddPowerTable(ds, "IBS;20240105;1", vDaySnapshots(kPowerDay, 61, 61));
    vWrite("20240105.IBS", sPowerStream(ds));
    ASSERT_TRUE(bTransPower(kPowerDay, ""));
    const auto mSingle = mapHistory();
    std::filesystem::remove_all(sAt("HIS"));
    T_TelePowerStore tDay, tMin;
    ASSERT_TRUE(bTransPowerToMemory(kPowerDay, tDay, tMin));
    EXPECT_EQ(12u, tMin["M_020300"].size());
    ASSERT_TRUE(bWritePowerFromMemory(tDay, tMin));
    EXPECT_EQ(mSingle, mapHistory());
}

TEST_F(PowerConvertTest, ADamagedStreamIsTracedAndStoresNothing) {
    C_DataSet ds;
    vAddPowerTable(ds, "IBS;20240105;1", vDaySnapshots(kPowerDay, 61, 61));
    const std::string s = sPowerStream(ds);
    for (const std::string& sBad : {s.substr(0, s.size() / 2), std::string("\x05\x00\x00garbage", 10), std::string()}) {
        vWrite("20240105.IBS", sBad);
        C_TraceCapture trace;
        T_TelePowerStore tDay, tMin;
        EXPECT_FALSE(bTransPowerToMemory(kPowerDay, tDay, tMin));
        EXPECT_FALSE(bTransPower(kPowerDay, ""));
        EXPECT_TRUE(trace.bHasLineStarting("[多空力道][單日轉檔][C_ZlibInStream]載入中間檔案 20240105.IBS 失敗"));
        EXPECT_TRUE(mapHistory().empty());
    }
}

// The committed stream written by tests/download/data/make_fixtures.py with
// Python's zlib and its own data-set writer: 11 snapshots of each series
// (column i of snapshot k = base + 100 k + i) and one other id.
TEST_F(PowerConvertTest, ThePythonWrittenStreamConvertsToItsSnapshots) {
    std::filesystem::copy_file(std::string(TQ_TEST_DATA_DIR) + "/20240105.IBS", sAt("20240105.IBS"));
    ASSERT_TRUE(bTransPower(kPowerDay, ""));
    const struct {
        const char* pszId;
        int32_t lBase;
    } aSeries[] = {{"M_010300", 1000}, {"M_020300", 50000}};
    for (const auto& x : aSeries) {
        const std::vector<T_PowerRecord> vDay = vDayRecords(x.pszId);
        ASSERT_EQ(1u, vDay.size()) << x.pszId;
        EXPECT_EQ(kPowerDay, vDay[0].m_Key);
        for (int i = 0; i < 26; ++i) EXPECT_EQ(x.lBase + 1000 + i, +vDay[0].m_aValue[i]) << x.pszId << " " << i;
        // Snapshots 6 and 11, keyed by their time less 57,600 s.
        const std::vector<T_PowerRecord> vFive = vFiveRecords(x.pszId);
        ASSERT_EQ(2u, vFive.size()) << x.pszId;
        for (int j = 0; j < 2; ++j) {
            const int k = 5 + 5 * j;
            EXPECT_EQ(static_cast<long>((kPowerDay + 1) * 86400 + 3600 + 60 * k - 57600), vFive[size_t(j)].m_Key);
            EXPECT_EQ(x.lBase + 100 * k, +vFive[size_t(j)].m_aValue[0]);
        }
    }
    EXPECT_TRUE(vDayRecords("M_030300").empty());
}

}  // namespace
