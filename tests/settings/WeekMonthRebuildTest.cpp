// The week and month rebuild over a temporary data root: day files written
// through the history classes, the rebuilt week and month files compared
// with periods folded here (open first, high highest, low lowest, close
// last, volume summed; weeks Sunday to Saturday, calendar months), the
// stock kinds rebuilt and skipped, the emerging stocks' files kept, and a
// day file whose header counts more records than it holds.
#include "history/HisKinds.h"
#include "history/WMPeriod.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "settings/WeekMonthRebuild.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using N_Settings::T_RebuildStock;

// {period key, open, high, low, close, volume}
using T_Period = std::vector<int64_t>;

// The stored order is close, open, high, low, volume, while the parameters begin with the open;
// vFoldHere and vReadPeriods turn it back. Only these five values are set, and the tests compare
// no others.
KIV::DayRecord46 tDay(int iDay, uint32_t uOpen, uint32_t uHigh, uint32_t uLow, uint32_t uClose, uint32_t uVolume) {
    KIV::DayRecord46 d;
    // The key has 16 bits, so the day number must fit in them.
    d.m_Key = static_cast<int16_t>(iDay);
    const uint32_t a[5] = {uClose, uOpen, uHigh, uLow, uVolume};
    std::memcpy(d.m_aValue, a, sizeof a);
    return d;
}

// Works out the expected periods without the code under test. The days must come in date order,
// because the first day met in a period gives its open and the last one its close. The map returns
// the periods sorted by key, the order in which they are compared with the file.
std::vector<T_Period> vFoldHere(const std::vector<KIV::DayRecord46>& vDays, bool bWeek) {
    std::map<int, T_Period> m;
    for (const KIV::DayRecord46& d : vDays) {
        uint32_t a[11];
        // Copied out instead of read in place, so the alignment of the values inside the record
        // does not matter.
        std::memcpy(a, d.m_aValue, sizeof a);
        const int k = bWeek ? KIV::iWeekKey(d.m_Key) : KIV::iMonthKey(d.m_Key);
        auto it = m.find(k);
        if (it == m.end()) {
            // The first five sample days share a week and fold to open 100, high 120, low 90,
            // close 118 and volume 10 + 20 + 5 + 7 + 30 = 72.
            m[k] = {k, a[1], a[2], a[3], a[0], a[4]};
            continue;
        }
        T_Period& p = it->second;
        // The type is spelled out because p holds int64_t and a holds uint32_t, from which
        // std::max could not deduce one type.
        p[2] = std::max<int64_t>(p[2], a[2]);
        p[3] = std::min<int64_t>(p[3], a[3]);
        p[4] = a[0];
        p[5] += a[4];
    }
    std::vector<T_Period> v;
    for (auto& [k, p] : m) v.push_back(p);
    return v;
}

// Hands out the lists a test has filled in and answers no for futures and indexes, recording what
// was asked. With those refused, the stocks are the only data the rebuild gets from here.
class C_FakeRebuildSources : public N_Settings::I_RebuildSources {
public:
    std::vector<T_RebuildStock> vStocks() override { return m_vStocks; }
    // Without a value, the default, there is no emerging stock list at all, which is not the same
    // as an empty one.
    std::optional<std::vector<T_RebuildStock>> oEmergingStocks() override { return m_oEmerging; }
    bool bFutureKey(const char* pszCode, T_StockInfoKeys&) override {
        m_vAskedFutures.push_back(pszCode);
        return false;
    }
    bool bIndexExists(const char* pszId) override {
        m_vAskedIndexes.push_back(pszId);
        return false;
    }
    void vShowName(const std::string& s) override { m_vShown.push_back(s); }
    void vStartTimer() override { ++m_iTimers; }
    // Counts back what vStartTimer added, so 0 at the end means as many stops as starts.
    void vStopTimer() override { --m_iTimers; }

    std::vector<T_RebuildStock> m_vStocks;
    std::optional<std::vector<T_RebuildStock>> m_oEmerging;
    std::vector<std::string> m_vAskedFutures, m_vAskedIndexes, m_vShown;
    int m_iTimers = 0;
};

class WeekMonthRebuildTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // The name stands for nothing in the new root, so no viewer is needed; the tests read the
        // traces through the tap.
        N_Platform::vSetTraceSocketPath(m_sRoot + "/no-viewer");
        N_Platform::vSetTraceTap(&vTap, this);
    }
    void TearDown() override {
        // The tap was given this fixture's address, so it has to be removed before the fixture is
        // destroyed.
        N_Platform::vSetTraceTap(nullptr, nullptr);
        N_Platform::vSetTraceSocketPath("");
        vRemoveRoot();
    }
    static void vTap(void* p, const N_Platform::T_TraceMessage& msg) {
        auto* self = static_cast<WeekMonthRebuildTest*>(p);
        std::string s = msg.sData;
        // Drops one closing NUL, so the stored trace is plain text.
        if (!s.empty() && s.back() == '\0') s.pop_back();
        // vTap runs on the thread that traces, so the list is touched only under m_lock, here and
        // in bTraced.
        std::lock_guard<std::mutex> l(self->m_lock);
        self->m_vTraces.push_back(s);
    }
    bool bTraced(const std::string& sPart) {
        std::lock_guard<std::mutex> l(m_lock);
        for (const std::string& s : m_vTraces)
            if (s.find(sPart) != std::string::npos) return true;
        return false;
    }

    // Returns void because the ASSERT macros need it. A failed one leaves only this function, and
    // the calling test goes on. An empty v is allowed and must write 0 records, which the 1102
    // case uses.
    static void vWriteDays(const std::string& sCode, const std::vector<KIV::DayRecord46>& v) {
        KIV::DayHisFile f(false);
        ASSERT_TRUE(f.bOpen(sCode.c_str()));
        ASSERT_EQ(static_cast<int>(v.size()), f.iWrite(v.data(), static_cast<uint32_t>(v.size())));
        f.vClose();
    }
    // A stale period that a rebuild must drop, or an emerging rebuild keep.
    static void vWriteStalePeriod(const std::string& sCode, bool bWeek, int iKey) {
        KIV::WMHisFile f(false);
        ASSERT_TRUE(f.bOpen(sCode.c_str(), bWeek));
        KIV::WMRecord r;
        r.m_Key = static_cast<int16_t>(iKey);
        // The sample's prices start at 90, so a period of nines cannot be mistaken for a rebuilt
        // one.
        const uint32_t a[5] = {9, 9, 9, 9, 9};
        std::memcpy(r.m_aValue, a, sizeof a);
        ASSERT_EQ(1, f.iWrite(r));
        f.vClose();
    }
    static std::vector<T_Period> vReadPeriods(const std::string& sCode, bool bWeek) {
        std::vector<T_Period> v;
        KIV::WMHisFile f(true);
        // Reading is meant to find a file, not to make one. A file that does not open gives an
        // empty list, which then fails the comparison with the expected periods.
        f.m_bExistingOnly = true;
        if (!f.bOpen(sCode.c_str(), bWeek)) return v;
        std::vector<KIV::WMRecord> vRec(f.m_iRecordCount);
        const int n = f.iReadRecords(vRec.data(), f.m_iRecordCount);
        // The buffer is sized by the file's record count, but only the n records really read are
        // converted.
        for (int i = 0; i < n; ++i) {
            uint32_t a[5];
            std::memcpy(a, vRec[size_t(i)].m_aValue, sizeof a);
            // Puts the stored close-first order into that of T_Period, so the result compares
            // directly with vFoldHere.
            v.push_back({vRec[size_t(i)].m_Key, a[1], a[2], a[3], a[0], a[4]});
        }
        return v;
    }

    std::mutex m_lock;
    std::vector<std::string> m_vTraces;
};

// Two months, weeks across a month end: 2025-01-27 (Monday) to 2025-02-12.
std::vector<KIV::DayRecord46> vSampleDays() {
    const int d0 = KIV::iDayOfDate(2025, 1, 27);
    std::vector<KIV::DayRecord46> v;
    // Each row is open, high, low, close, volume. The first five rows fold into January and the
    // other seven into February: open 118, high 131, low 99, close 116, volume 79.
    const uint32_t a[][5] = {{100, 104, 98, 103, 10}, {103, 110, 101, 108, 20}, {108, 109, 95, 96, 5},
                             {96, 99, 90, 97, 7},     {97, 120, 97, 118, 30},   {118, 119, 111, 112, 11},
                             {112, 113, 100, 101, 3}, {101, 105, 99, 104, 8},   {104, 130, 104, 129, 40},
                             {129, 131, 120, 121, 2}, {121, 125, 119, 124, 6}, {124, 126, 115, 116, 9}};
    // Weekdays only.
    int iDay = d0;
    for (const auto& r : a) {
        v.push_back(tDay(iDay, r[0], r[1], r[2], r[3], r[4]));
        // With d0 a Monday, offset 4 is a Friday and the step is 3: the offsets run 0 to 4, 7 to
        // 11, then 14 and 15. The twelve rows thus spread 5, 5 and 2 over three weeks.
        iDay += (iDay - d0) % 7 == 4 ? 3 : 1;
    }
    return v;
}

TEST_F(WeekMonthRebuildTest, StocksOfKindsZeroToTwoAreEmptiedAndRebuilt) {
    const std::vector<KIV::DayRecord46> vDays = vSampleDays();
    C_FakeRebuildSources src;
    // Naming the type of the first pair lets the bare braces after it be read as the same type.
    for (const auto& [sCode, iKind] : {std::pair{"2330", 0}, {"5347", 1}, {"03001P", 2}, {"9999", 3}}) {
        vWriteDays(sCode, vDays);
        vWriteStalePeriod(sCode, true, 100);
        vWriteStalePeriod(sCode, false, 100);
        src.m_vStocks.push_back({sCode, std::string("n") + sCode, iKind});
    }
    N_Settings::vRebuildWeekMonth(src);
    for (const char* psz : {"2330", "5347", "03001P"}) {
        SCOPED_TRACE(psz);
        // The whole lists are compared, so the stale period with key 100 must be gone as well as
        // the new ones present.
        EXPECT_EQ(vFoldHere(vDays, true), vReadPeriods(psz, true));
        EXPECT_EQ(vFoldHere(vDays, false), vReadPeriods(psz, false));
    }
    // Checks the sample itself: if it fell into a single week or month, the comparisons above
    // would say little about where periods split.
    EXPECT_EQ(3u, vFoldHere(vDays, true).size());
    EXPECT_EQ(2u, vFoldHere(vDays, false).size());
    // Kind 3 is not a stock of the rebuild: its stale period stays alone.
    EXPECT_EQ(1u, vReadPeriods("9999", true).size());
    EXPECT_TRUE(bTraced("上市股票[2330][n2330]日線轉週月線"));
    EXPECT_TRUE(bTraced("上櫃股票[5347][n5347]日線轉週月線"));
    EXPECT_TRUE(bTraced("權證[03001P][n03001P]日線轉週月線"));
    EXPECT_EQ(0, src.m_iTimers) << "every started timer is stopped";
    EXPECT_EQ("", src.m_vShown.back()) << "the message area is cleared at the end";
}

TEST_F(WeekMonthRebuildTest, EmergingStocksAreNotEmptiedFirst) {
    const std::vector<KIV::DayRecord46> vDays = vSampleDays();
    vWriteDays("6999", vDays);
    // Only the week file gets a stale period. The month file starts without one and must equal the
    // plain fold.
    vWriteStalePeriod("6999", true, 100);
    C_FakeRebuildSources src;
    src.m_oEmerging = std::vector<T_RebuildStock>{{"6999", "em", 0}};
    N_Settings::vRebuildWeekMonth(src);
    std::vector<T_Period> vWant = vFoldHere(vDays, true);
    // Key 100 sorts before the sample's weeks, so the kept period stands first.
    vWant.insert(vWant.begin(), T_Period{100, 9, 9, 9, 9, 9});
    EXPECT_EQ(vWant, vReadPeriods("6999", true));
    EXPECT_EQ(vFoldHere(vDays, false), vReadPeriods("6999", false));
    EXPECT_TRUE(bTraced("興櫃[0][6999][em]日線轉週月線"));
}

// With no stocks and no emerging list, the recorded questions are what is left to see. The fake
// refuses each one, so a refusal must not stop the questions after it, and the comparison fixes
// their order too.
TEST_F(WeekMonthRebuildTest, WithoutAnEmergingKernelFuturesAndIndexesAreStillAsked) {
    C_FakeRebuildSources src;
    N_Settings::vRebuildWeekMonth(src);
    EXPECT_EQ((std::vector<std::string>{"7000A", "7001A", "7002A", "7010A", "7009A", "7003A"}),
              src.m_vAskedFutures);
    EXPECT_EQ((std::vector<std::string>{"M_010300", "M_020300"}), src.m_vAskedIndexes);
}

// Day files that leave the week and month files as they were.
TEST_F(WeekMonthRebuildTest, UnusableDayFilesKeepTheOldFiles) {
    const std::vector<KIV::DayRecord46> vDays = vSampleDays();
    vWriteDays("1101", vDays);
    // The header counts a million records more than the file holds.
    KIV::DayHisFile probe(true);
    // The probe is opened only to learn the file's path, and closed before the bytes are changed
    // behind the history class.
    ASSERT_TRUE(probe.bOpen("1101"));
    const std::string sNative = N_Platform::sNativePath(probe.sPath());
    probe.vClose();
    {
        // Opened for both reading and writing, which keeps the contents; an output stream alone
        // would truncate the file.
        std::fstream f(sNative, std::ios::in | std::ios::out | std::ios::binary);
        const uint32_t uCount = 1000000;
        // The header begins with three 32-bit values, header size, record size and count, so the
        // count lies at byte 8.
        f.seekp(8);
        f.write(reinterpret_cast<const char*>(&uCount), 4);
    }
    vWriteDays("1102", {});
    C_FakeRebuildSources src;
    // 1101 counts too many records, 1102 holds none and 1103 has no day file. The stale period
    // must survive in all three, so a rebuild may not empty the old files before it knows the day
    // file is usable.
    for (const char* psz : {"1101", "1102", "1103"}) {
        vWriteStalePeriod(psz, true, 100);
        src.m_vStocks.push_back({psz, "x", 0});
    }
    N_Settings::vRebuildWeekMonth(src);
    for (const char* psz : {"1101", "1102", "1103"}) {
        SCOPED_TRACE(psz);
        EXPECT_EQ((std::vector<T_Period>{{100, 9, 9, 9, 9, 9}}), vReadPeriods(psz, true));
    }
    EXPECT_TRUE(bTraced("[1101][x]日線檔筆數與檔案大小不符"));
}

TEST(DayFileCountFitsTest, HeaderAgainstSize) {
    const C_ScopedDataRoot root;
    // Two records of 46 bytes need the 92 body bytes, and one byte less is refused. In the
    // wrapping case 93368856 * 46 is 4294967376, which is 80 past 2^32: a product kept in 32 bits
    // would be 80 and seem to fit into 92.
    struct T_Case {
        const char* pszName;
        std::vector<uint32_t> vHeader;  // header size, record size, count
        size_t uBody;
        bool bFits;
    } const aCases[] = {
        {"two records", {8, 46, 2}, 92, true},   {"empty", {8, 46, 0}, 0, true},
        {"count too big", {8, 46, 3}, 92, false}, {"count wraps 32 bits", {8, 46, 93368856}, 92, false},
        {"short header", {8}, 0, false},          {"partial record", {8, 46, 2}, 91, false},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        {
            // trunc clears the previous case's bytes, and the inner block closes the stream, so
            // the data is on disk before the check reads it.
            std::ofstream f(root.sRoot() + "/d", std::ios::binary | std::ios::trunc);
            for (const uint32_t u : c.vHeader) f.write(reinterpret_cast<const char*>(&u), 4);
            f << std::string(c.uBody, 'x');
        }
        EXPECT_EQ(c.bFits, N_Settings::bDayFileCountFits("d"));
    }
    // A file that cannot be found does not fit either; it is not taken for an empty one.
    EXPECT_FALSE(N_Settings::bDayFileCountFits("missing"));
}

}  // namespace
