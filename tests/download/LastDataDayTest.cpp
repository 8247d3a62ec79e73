// The last data day of a reference commodity: the smaller of its day and
// five-minute histories' last days, the futures series by their keys, and
// the broker store's day for the weighted index.
#include "download/TeleData.h"
#include "download/TeleFiles.h"

#include "support/TeleTestSupport.h"

#include "history/HisKinds.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using LastDataDay = C_TeleTest;

void vDayFile(const char* pszId, const std::vector<int16_t>& vDays) {
    KIV::DayHisFile f(false);
    ASSERT_TRUE(f.bOpen(pszId));
    for (int16_t d : vDays) {
        KIV::DayHisFile::RecordType r{};
        r.m_Key = d;
        ASSERT_EQ(f.iWrite(r), 1);
    }
}

void vMinFile(const char* pszId, const std::vector<int32_t>& vKeys) {
    KIV::MinHisFile f(false);
    ASSERT_TRUE(f.bOpen(pszId, true));
    for (int32_t k : vKeys) {
        KIV::MinHisFile::RecordType r{};
        r.m_Key = k;
        ASSERT_EQ(f.iWrite(r), 1);
    }
}

// A raw history file: the 8-byte header {8, record size, count}, then records
// of which only the key is set.
template <class K>
std::string sRawHistory(uint32_t uRecordSize, const std::vector<K>& vKeys) {
    const uint32_t a[3] = {8, uRecordSize, static_cast<uint32_t>(vKeys.size())};
    std::string s(reinterpret_cast<const char*>(a), 12);
    for (K k : vKeys) {
        std::string r(uRecordSize, '\0');
        std::memcpy(r.data(), &k, sizeof(K));
        s += r;
    }
    return s;
}

TEST_F(LastDataDay, TheSmallerOfTheDayAndMinuteHistories) {
    vDayFile("2330", {19725, 19727});
    vMinFile("2330", {19725 * 1440 + 600, 19726 * 1440 + 810});
    EXPECT_EQ(lLastDataDay("2330"), 19726);
    vMinFile("2330", {19728 * 1440 + 600});
    EXPECT_EQ(lLastDataDay("2330"), 19727);
}

TEST_F(LastDataDay, AMissingOrEmptyHistoryGivesZero) {
    vDayFile("2330", {19727});
    EXPECT_EQ(lLastDataDay("2330"), 0);  // no minute file
    vMinFile("2330", {});
    EXPECT_EQ(lLastDataDay("2330"), 0);  // no minute record
    EXPECT_EQ(lLastDataDay("9999"), 0);
    EXPECT_EQ(lLastDataDay(""), 0);
}

TEST_F(LastDataDay, TheFuturesSeriesAreFoundByTheirKeys) {
    vWrite("HIS/DAY/future/94/0000/00", sRawHistory<int16_t>(46, {19726, 19727}));
    vWrite("HIS/MIN5/future/94/0000/00", sRawHistory<int32_t>(32, {19727 * 1440 + 5}));
    EXPECT_EQ(lLastDataDay("7000"), 19727);
    vWrite("HIS/DAY/future/8A/000F/FF", sRawHistory<int16_t>(46, {19720}));
    vWrite("HIS/MIN5/future/8A/000F/FF", sRawHistory<int32_t>(32, {19727 * 1440 + 5}));
    EXPECT_EQ(lLastDataDay("9000"), 19720);
}

TEST_F(LastDataDay, TheWeightedIndexAlsoTakesTheBrokerStoresDay) {
    vDayFile("1000", {19727});
    vMinFile("1000", {19727 * 1440 + 810});
    EXPECT_EQ(lLastDataDay("1000"), 19727);

    std::filesystem::create_directories(sAt("HIS/BROKER"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(sAt("HIS/BROKER/StkVol.DB").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table StkVol(Date text, StockId text, StockVol int);"
                           "insert into StkVol values('2024-01-04', '2002', 1);"
                           "insert into StkVol values('2024-01-03', '2303', 1);"
                           "insert into StkVol values('2024-01-08', '2330', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    {
        C_TraceCapture trace;
        EXPECT_EQ(lLastDataDay("1000"), 19726);
        EXPECT_TRUE(trace.bHasLineStarting("日線[19727] 券商進出[19726] 技術分析轉檔日期取[19726]"));
    }
    // Another code does not read the store.
    vDayFile("2330", {19727});
    vMinFile("2330", {19727 * 1440 + 810});
    EXPECT_EQ(lLastDataDay("2330"), 19727);
    // A store without the two stocks counts as absent.
    ASSERT_EQ(sqlite3_open(sAt("HIS/BROKER/StkVol.DB").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "delete from StkVol where StockId<>'2330';", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(lLastDataDay("1000"), 19727);
}

// The alarm check after a conversion takes the weighted index's day
// history as it stands: its record count and its last record's day, whatever
// its minute history holds; nothing changes without a day record.
TEST_F(LastDataDay, TheAlarmCheckTakesTheIndexDayHistorysCountAndLastDay) {
    const struct {
        const char* pszName;
        std::vector<int16_t> vDays;
        bool bDayFile;
        std::vector<int32_t> vMinutes;
        int iCount;
        int32_t lDay;
    } aCases[] = {
        {"both histories to the same day", {19725, 19726, 19727}, true, {19727 * 1440 + 810}, 3, 19727},
        {"the minute history a day behind", {19725, 19726, 19727}, true, {19726 * 1440 + 810}, 3, 19727},
        {"no minute history", {19726, 19727}, true, {}, 2, 19727},
        {"an empty day history", {}, true, {19727 * 1440 + 810}, -1, -1},
        {"no day history", {}, false, {}, -1, -1},
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.pszName);
        std::filesystem::remove_all(sAt("HIS"));
        if (t.bDayFile) vDayFile("1000", t.vDays);
        if (!t.vMinutes.empty()) vMinFile("1000", t.vMinutes);
        int iCount = -1;
        int32_t lDay = -1;
        rProgramTeleConvertEnv().vReadIndexLastDay(iCount, lDay);
        EXPECT_EQ(iCount, t.iCount);
        EXPECT_EQ(lDay, t.lDay);
    }
}

}  // namespace
