// The week/month, futures day and minute pages of the history bar editor:
// grouping of minute records into days, the minute page's paging, and saves
// that find each changed bar by its key after the file changed meanwhile.
#include "convert/HisBarEditor.h"

#include "support/HisTestUtil.h"
#include "foundation/KeyCode.h"
#include "history/HisKinds.h"
#include "history/WMPeriod.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace N_HisEdit;

namespace {

// Each of the seven fields gets the close plus its index, so the volume, at index 4, is always the
// close plus 4.
KIV::MinRecord32 tPagesMinute(int32_t iKey, uint32_t uClose) {
    KIV::MinRecord32 r;
    r.m_Key = iKey;
    for (int k = 0; k < 7; ++k) r.m_aValue[k] = uClose + static_cast<uint32_t>(k);
    return r;
}

constexpr int32_t kPagesDay = 20000;  // a day number; its minutes start at kPagesDay * 1440

// Minute 1440 of one day and minute 0 of the next are the same key. Grouping gives that record to
// the day it ends, with the time 86400 seconds instead of 0, and iMinuteKeyOf has to turn the pair
// back into the same key, or a save would miss the record.
TEST(HisEditMinutes, MidnightEndsThePreviousDayAsTwentyFour) {
    const KIV::MinRecord32 a[] = {
        tPagesMinute(kPagesDay * 1440 + 545, 10), tPagesMinute(kPagesDay * 1440 + 1440, 11),
        tPagesMinute((kPagesDay + 1) * 1440 + 545, 12), tPagesMinute((kPagesDay + 1) * 1440 + 550, 13)};
    std::vector<T_MinuteDayBlock> v;
    ASSERT_EQ(2, iBuildMinuteDays(4, a, v));
    EXPECT_EQ(kPagesDay, v[0].m_iDay);
    ASSERT_EQ(2u, v[0].m_vBars.size());
    // Keys count minutes while bars count seconds, hence the factor 60.
    EXPECT_EQ(545 * 60, v[0].m_vBars[0].m_iTime);
    EXPECT_EQ(86400, v[0].m_vBars[1].m_iTime);
    EXPECT_EQ(11, v[0].m_vBars[1].m_iClose);
    // It goes back into its own record.
    EXPECT_EQ((kPagesDay + 1) * 1440, iMinuteKeyOf(v[0], v[0].m_vBars[1]));
    EXPECT_EQ(kPagesDay + 1, v[1].m_iDay);
    EXPECT_EQ(2u, v[1].m_vBars.size());
    EXPECT_EQ(17u, v[1].m_vBars[1].m_uVolume);  // the fifth field
}

// A new block starts whenever the day differs from that of the record before, without sorting or
// merging, so the day kPagesDay + 2 appears twice.
TEST(HisEditMinutes, OutOfOrderRecordsStayWithinTheirBlocks) {
    std::vector<KIV::MinRecord32> a;
    // Days out of order, then one day with more records than a day has bars.
    a.push_back(tPagesMinute((kPagesDay + 2) * 1440 + 600, 1));
    a.push_back(tPagesMinute(kPagesDay * 1440 + 600, 2));
    a.push_back(tPagesMinute((kPagesDay + 2) * 1440 + 601, 3));
    // The minute runs from 1 to 1439 and then starts over, so it is never 0, which would belong to
    // the day before. All 1500 records thus fall on one day and overfill its block.
    for (int i = 0; i < 1500; ++i) a.push_back(tPagesMinute((kPagesDay + 5) * 1440 + 1 + i % 1439, 4));
    std::vector<T_MinuteDayBlock> v;
    ASSERT_EQ(4, iBuildMinuteDays(static_cast<uint32_t>(a.size()), a.data(), v));
    EXPECT_EQ((std::vector<int32_t>{kPagesDay + 2, kPagesDay, kPagesDay + 2, kPagesDay + 5}),
              (std::vector<int32_t>{v[0].m_iDay, v[1].m_iDay, v[2].m_iDay, v[3].m_iDay}));
    // The surplus records are left out: the block stops at kMinuteBarsPerDay, and the count of
    // four above shows that no fifth block is opened for them.
    EXPECT_EQ(kMinuteBarsPerDay, v[3].m_vBars.size());
}

// Only futures may hold a negative price. The time column is tried with futures and a positive
// value, so that the column alone is the reason for the refusal.
TEST(HisEditMinutes, StoreRefusesNegativeStockPrices) {
    struct {
        const char* pszName;
        int iColumn;
        int64_t llValue;
        bool bFutures, bStored;
    } aCases[] = {
        {"futures negative close", 0, -15, true, true},
        {"stock negative close", 0, -15, false, false},
        {"stock negative low", 3, -1, false, false},
        {"stock close", 0, 15, false, true},
        {"volume", 4, 7, false, true},
        {"the time column holds no value", 5, 7, true, false},
    };
    for (const auto& c : aCases) {
        T_MinuteDayBlock b;
        b.m_vBars.resize(1);
        const bool bStored = bStoreMinuteCell(b, b.m_vBars[0], c.iColumn, c.llValue, c.bFutures);
        EXPECT_EQ(c.bStored, bStored) << c.pszName;
        // A refused value must leave the block unmarked too, or the save would rewrite the whole
        // day for nothing.
        EXPECT_EQ(c.bStored ? 1 : 0, b.m_bModified) << c.pszName;
        if (!c.bStored) EXPECT_EQ(0, b.m_vBars[0].m_iClose) << c.pszName;
    }
}

// iBlock is an index into vCounts, where the newest day is last; iFirst is the index within that
// day of the bar on the page's first line.
struct T_MinutePagerCase {
    const char* pszName;
    std::vector<size_t> vCounts;  // bars per day, oldest first
    bool bFloat;
    std::vector<int> vKeys;
    int iBlock, iFirst, iLine;
};

TEST(HisEditMinutes, PagerWalksDaysNewestFirst) {
    const T_MinutePagerCase aCases[] = {
        {"starts on the newest day's first bar", {5, 25}, false, {}, 1, 0, 0},
        {"PgDn: the same day's next bars", {5, 25}, false, {KEY_PGDN}, 1, 10, 0},
        {"PgDn past the day: the older day", {5, 25}, false, {KEY_PGDN, KEY_PGDN, KEY_PGDN}, 0, 0, 0},
        {"PgDn on the oldest day's last page does nothing", {5, 25}, false, {KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN},
         0, 0, 0},
        {"PgUp on the newest day's first page does nothing", {5, 25}, false, {KEY_PGUP}, 1, 0, 0},
        {"PgUp into a newer day: its last page, last line", {25, 5}, false, {KEY_PGDN, KEY_PGUP}, 1, 0, 4},
        {"PgUp into a day of whole pages", {5, 20}, false, {KEY_PGDN, KEY_PGDN, KEY_PGUP}, 1, 10, 9},
        {"PgUp into a day of 25: its page from 20", {5, 25}, false, {KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGUP}, 1, 20,
         4},
        {"Down off the last line pages", {5, 25}, false, {KEY_END, KEY_DOWN}, 1, 10, 0},
        {"Up on line 0 pages back", {5, 25}, false, {KEY_PGDN, KEY_UP}, 1, 0, 9},
        {"international: Down stays on the page", {5, 25}, true, {KEY_END, KEY_DOWN}, 1, 0, 9},
        {"international: PgUp leaves line 0", {25, 5}, true, {KEY_PGDN, KEY_PGUP}, 1, 0, 0},
    };
    for (const auto& c : aCases) {
        C_MinutePager p(c.vCounts, 10, c.bFloat);
        for (int k : c.vKeys) p.bKey(k, true);
        EXPECT_EQ(c.iBlock, p.m_iBlock) << c.pszName;
        EXPECT_EQ(c.iFirst, p.m_iFirst) << c.pszName;
        EXPECT_EQ(c.iLine, p.m_iLine) << c.pszName;
        EXPECT_EQ(5, p.m_iColumn) << c.pszName;
    }
}

class HisEditPagesSave : public his_test::C_HisDirTest {};

// Reads the records in file order, since the tests below compare positions as well as keys. A file
// that does not open gives an empty vector.
std::vector<KIV::MinRecord32> vPagesReadMinutes() {
    KIV::MinHisFile f(true);
    f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
    std::vector<KIV::MinRecord32> v;
    if (!f.bOpen("2330", true)) return v;
    v.resize(f.m_iRecordCount);
    // The first resize makes room for the records the file reports; this one cuts the vector to
    // the number really read.
    v.resize(static_cast<size_t>(f.iRead(0, v.data(), static_cast<uint32_t>(v.size()))));
    return v;
}

// One changed bar rewrites only its day, each bar into the record of its
// minute key, even after an older record was inserted meanwhile.
TEST_F(HisEditPagesSave, AChangedMinuteBarRewritesOnlyItsDayByKey) {
    {
        KIV::MinHisFile f(false);
        f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
        ASSERT_TRUE(f.bOpen("2330", true));
        const int32_t D = kPagesDay * 1440;
        // Three bars belong to the first day, the one at D + 1440 being its midnight bar, and two
        // to the next. The close is the minute within the day, so the midnight bar starts out with
        // 0.
        for (int32_t k : {D + 545, D + 550, D + 1440, D + 1440 + 545, D + 1440 + 550})
            ASSERT_EQ(1, f.iWrite(tPagesMinute(k, static_cast<uint32_t>(k % 1440))));
        f.vClose();
    }
    const auto vBefore = vPagesReadMinutes();
    std::vector<T_MinuteDayBlock> v;
    ASSERT_TRUE(bLoadMinuteDays(fnStockMinuteFile("2330", true), "2330 minute", v));
    ASSERT_EQ(2u, v.size());
    ASSERT_EQ(3u, v[0].m_vBars.size());  // the midnight bar ends day kPagesDay
    ASSERT_TRUE(bStoreMinuteCell(v[0], v[0].m_vBars[2], 0, 777, false));
    {
        KIV::MinHisFile f(false);
        f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
        ASSERT_TRUE(f.bOpen("2330", true));
        // The new record goes in front of all others and moves each of them up by one; the loaded
        // blocks know nothing of it.
        ASSERT_TRUE(f.bInsertAt(0, tPagesMinute(kPagesDay * 1440 + 540, 9)));
        f.vClose();
    }
    T_SaveCount t = tSaveMinutes(fnStockMinuteFile("2330", true), "2330 minute", v);
    // The changed mark belongs to the day and not to the bar, so one changed bar writes all three
    // of its day. The other day is unmarked and adds nothing.
    EXPECT_EQ(3, t.iWritten);
    EXPECT_EQ(0, t.iDropped);
    const auto vAfter = vPagesReadMinutes();
    ASSERT_EQ(6u, vAfter.size());
    EXPECT_EQ(9u, vAfter[0].m_aValue[0]);
    // After the insert, record i stands where i - 1 stood before. Only the midnight bar may
    // differ, and only in its close.
    for (size_t i = 1; i < 6; ++i) {
        const bool bMidnight = vAfter[i].m_Key == (kPagesDay + 1) * 1440;
        EXPECT_EQ(vBefore[i - 1].m_Key, vAfter[i].m_Key);
        EXPECT_EQ(bMidnight ? 777u : vBefore[i - 1].m_aValue[0], vAfter[i].m_aValue[0]) << i;
        // 24 bytes are the six four-byte fields behind the close.
        EXPECT_EQ(0, std::memcmp(&vBefore[i - 1].m_aValue[1], &vAfter[i].m_aValue[1], 24)) << i;
    }
}

TEST_F(HisEditPagesSave, WeekRowsSaveByPeriodAndLeaveTheDayFile) {
    // The first of January 2024 is a Monday, so each iLast below is the Friday of its week.
    const int iDay0 = KIV::iDayOfDate(2024, 1, 1);
    {
        KIV::DayHisFile d(false);
        ASSERT_TRUE(d.bOpen("2330"));
        KIV::DayRecord46 r;
        r.m_Key = static_cast<int16_t>(iDay0);
        ASSERT_EQ(1, d.iWrite(r));
        d.vClose();
        KIV::WMHisFile w(false);
        ASSERT_TRUE(w.bOpen("2330", true));
        for (int i = 0; i < 3; ++i) {
            KIV::WMRecord wr;
            const int iLast = iDay0 + 7 * i + 4;
            wr.m_Key = static_cast<int16_t>(KIV::iWeekKey(iLast));
            wr.m_sFirstDay = static_cast<int16_t>(iLast - 4);
            // The end day is one past the last day of the period; the loaded row shows the last
            // day itself, which is why v[1] is expected on iDay0 + 7 + 4.
            wr.m_sEndDay = static_cast<int16_t>(iLast + 1);
            // The values are 100 times the week plus the field index, so the highs, at index 2,
            // are 2, 102 and 202.
            for (int k = 0; k < 5; ++k) wr.m_aValue[k] = static_cast<uint32_t>(100 * i + k);
            ASSERT_EQ(1, w.iWrite(wr));
        }
        w.vClose();
    }
    const std::string sDayBefore = sRead("HIS/DAY/2/3/2330");
    std::vector<T_HisEditRow> v;
    ASSERT_TRUE(bLoadWeekMonthRows("2330", true, v));
    ASSERT_EQ(3u, v.size());
    EXPECT_EQ(iDay0 + 7 + 4, v[1].m_sDay);
    EXPECT_EQ(100, v[1].m_llClose);
    vStoreCell(v[1], 2, 4242);
    {
        // A week before the first one arrives meanwhile.
        KIV::WMHisFile w(false);
        ASSERT_TRUE(w.bOpen("2330", true));
        KIV::WMRecord wr;
        // iDay0 - 3 is the Friday before, so this key belongs to an earlier week. Its record goes
        // in at index 0 and moves the edited week from index 1 to 2.
        wr.m_Key = static_cast<int16_t>(KIV::iWeekKey(iDay0 - 3));
        wr.m_sEndDay = static_cast<int16_t>(iDay0 - 2);
        ASSERT_TRUE(w.bInsertAt(0, wr));
        w.vClose();
    }
    T_SaveCount t = tSaveWeekMonthRows("2330", true, v);
    EXPECT_EQ(1, t.iWritten);
    std::vector<T_HisEditRow> vAfter;
    ASSERT_TRUE(bLoadWeekMonthRows("2330", true, vAfter));
    ASSERT_EQ(4u, vAfter.size());
    EXPECT_EQ(4242, vAfter[2].m_llHigh);
    EXPECT_EQ(100, vAfter[2].m_llClose);
    // The neighbours on both sides keep their highs of 2 and 202. A save by the old position would
    // have put 4242 at index 1.
    EXPECT_EQ(2, vAfter[1].m_llHigh);
    EXPECT_EQ(202, vAfter[3].m_llHigh);
    EXPECT_EQ(sDayBefore, sRead("HIS/DAY/2/3/2330"));
}

// A futures day keeps its settlement in the eighth field; negative prices go
// in as their 32-bit patterns.
TEST_F(HisEditPagesSave, FuturesDaySavesSettlementAndNegativePrices) {
    KIV::T_HisKeyParts k;
    k.b0 = 0x01;
    k.w1 = 0x0102;
    k.b3 = 0x93;
    // The opener is handed to the load, the save and the final read, each of which gets a
    // container of its own, or null if the open fails. The return type is spelled out because the
    // two returns, nullptr and a pointer to the derived type, have no common type to deduce. The
    // key parts are captured by value.
    auto fnOpen = [k](bool bReadOnly) -> std::unique_ptr<KIV::HistoryFile<KIV::DayRecord46>> {
        auto p = std::make_unique<KIV::TFEHisFile>(bReadOnly);
        p->vSetLimits(KIV::kHisAll, KIV::kHisAll);
        if (!p->bOpenFutureKey(k)) return nullptr;
        return p;
    };
    vWrite("HIS/DAY/future/93/0102/01", sHeader(8, 46, 0));  // the series files exist before a write
    {
        // The container lives only in this block, so it is destroyed before the load opens the
        // same series.
        auto p = fnOpen(false);
        ASSERT_TRUE(p);
        for (int16_t d : {300, 301}) {
            KIV::DayRecord46 r;
            r.m_Key = d;
            r.m_aValue[7] = 5000;
            // Field 9 is not edited in this test; its 99 is there to show that a save changes only
            // the stored fields of a record and keeps the rest.
            r.m_aValue[9] = 99;
            ASSERT_EQ(1, p->iWrite(r));
        }
    }
    std::vector<T_HisEditRow> v;
    ASSERT_TRUE(bLoadDayRows(fnOpen, "futures day", v));
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ(5000, v[1].m_iSettle);
    vStoreCell(v[1], 5, 5100);
    vStoreCell(v[1], 0, -15);
    T_SaveCount t = tSaveDayRows(fnOpen, "futures day", v, true);
    // Two cells were changed, but both are in one row, and the count is of records.
    EXPECT_EQ(1, t.iWritten);
    std::vector<KIV::DayRecord46> a;
    // The record type has to be named here, since it cannot be deduced from a plain lambda.
    ASSERT_TRUE(bReadWholeFile<KIV::DayRecord46>(fnOpen, "futures day", a));
    ASSERT_EQ(2u, a.size());
    EXPECT_EQ(5100u, a[1].m_aValue[7]);
    EXPECT_EQ(static_cast<uint32_t>(-15), a[1].m_aValue[0]);
    EXPECT_EQ(99u, a[1].m_aValue[9]);
    EXPECT_EQ(5000u, +a[0].m_aValue[7]);
}

}  // namespace
