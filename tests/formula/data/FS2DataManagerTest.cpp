// The formula data manager over a market the test gives: the new-data
// test per market kind, minute records from tick lists, tick selections and
// interface ticks, and the period keys.
#include "formula/data/FS2DataManager.h"

#include "formula/RawSeries.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace N_FormulaData;

// An arrangement source whose reference changes when told.
class C_MgrArrangeSource : public I_ArrangeSource {
public:
    // The flag stays in the market and is only pointed to here, so a test can raise it after the
    // manager has already taken the source.
    explicit C_MgrArrangeSource(bool* pChange) : m_pChange(pChange) {}
    T_ArrangeFlags tFlags() override { return {}; }
    int32_t iTradeDay() override { return 0; }
    int iDecimals() override { return 0; }
    double dReference() override { return 100; }
    bool bSessionFieldsChanged() override { return false; }
    // Reading the flag also clears it, so one change is reported once.
    // FuturesFirstAnswerTrueWithoutArrangementThenItsRefresh relies on this: after
    // m_bArrangeChange is set, the next bHasNewData is true and the one after it false.
    bool bReferenceChanged() override {
        // The value is copied before the reset. Returning *m_pChange after the reset would report
        // false for every change.
        const bool b = *m_pChange;
        *m_pChange = false;
        return b;
    }
    bool bDecimalsChanged() override { return false; }
    bool bNewTicks() override { return false; }
    void vLoadSessions() override {}
    T_TradingSession tFindSession(int32_t) override { return {}; }
    void vBeginRead() override {}
    void vEndRead() override {}
    int iTickCount() override { return 0; }
    bool bTick(int, T_ArrangeTick&) override { return false; }
    bool* m_pChange;
};

// A market run by plain public fields: a test writes the fields, and the manager sees them at its
// next call. The manager owns the object, while the fixture keeps a bare pointer to it.
class C_MgrMarket : public I_ManagerMarket {
public:
    // operator[] adds a default T_ManagedKind for a code the fixture did not register, so an
    // unknown code gets an answer with the default flags and not an error.
    T_ManagedKind tKind(const std::string& s) override { return m_mKinds[s]; }
    bool bInterfacePriceChanged(const std::string&) override { return m_bPriceChanged; }
    // The caller brings its last seen copy and gets it updated in place when it differs. The
    // comparison is therefore against that caller's copy, and an unchanged record answers false
    // from the second call on.
    bool bStoredRecordChanged(const std::string& s, std::array<uint8_t, 30>& a) override {
        // A code without a stored record gets 30 zero bytes from operator[], which equal a zeroed
        // copy and so count as unchanged.
        const std::array<uint8_t, 30>& stored = m_mStored[s];
        if (a == stored) return false;
        a = stored;
        return true;
    }
    std::unique_ptr<I_ArrangeSource> pArrangeSource(const std::string&) override {
        // The count shows the tests when the manager creates an arrangement and how many it keeps.
        // The sources share m_bArrangeChange, so whichever source reads a change first uses it up.
        ++m_iArrangeSources;
        return std::make_unique<C_MgrArrangeSource>(&m_bArrangeChange);
    }
    // Interface ticks, tick lists and selections are served from the same m_vTicks. The kind
    // registered for a code decides how the manager reads them.
    void vInterfaceTicks(const std::string&, std::vector<T_ManagedTick>& v) override { v = m_vTicks; }
    bool bNameTableReady() override { return m_bNameTable; }
    void vTickListTicks(const std::string&, std::vector<T_ManagedTick>& v) override { v = m_vTicks; }
    void vSelectionTicks(const std::string&, std::vector<T_ManagedTick>& v) override { v = m_vTicks; }
    int iDecimals(const std::string&) override { return m_iDecimals; }
    // Writes at most iMax pairs and returns the number written, so neither a short caller array
    // nor a short session list is overrun.
    int iSessions(const std::string&, T_MinutePair* p, int iMax) override {
        int n = 0;
        for (; n < iMax && n < static_cast<int>(m_vSessions.size()); ++n) p[n] = m_vSessions[static_cast<size_t>(n)];
        return n;
    }
    bool bCurValues(const std::string&, double (&)[5]) override { return false; }
    int32_t lQuoteValue(const std::string&, int iField) override { return iField * 10; }
    std::string sContractCode(const std::string& s) override { return s == "TXF" ? "7011C" : ""; }

    std::map<std::string, T_ManagedKind> m_mKinds;
    std::map<std::string, std::array<uint8_t, 30>> m_mStored;
    std::vector<T_ManagedTick> m_vTicks;
    // Sessions are minutes of the day: 540 is 09:00 and 810 is 13:30.
    std::vector<T_MinutePair> m_vSessions{{540, 810}};
    bool m_bPriceChanged = false, m_bArrangeChange = false, m_bNameTable = true;
    int m_iArrangeSources = 0, m_iDecimals = 0;
};

struct ManagerFixture : ::testing::Test {
    ManagerFixture() {
        auto p = std::make_unique<C_MgrMarket>();
        // The bare pointer has to be taken before p is moved into the manager, since p is null
        // afterwards. It stays valid as long as mgr lives.
        m = p.get();
        T_ManagedKind fut;
        fut.bDynamicKey = true;
        fut.bValid = true;
        m->m_mKinds["TXF"] = fut;
        T_ManagedKind stock;
        stock.bValid = true;
        m->m_mKinds["2330"] = stock;
        m->m_mKinds["2317"] = stock;
        T_ManagedKind intl;
        intl.bInternational = true;
        m->m_mKinds["DJI"] = intl;
        T_ManagedKind iface;
        iface.bInterface = true;
        m->m_mKinds["IF"] = iface;
        // TWI starts as a copy of the futures kind, so it differs from TXF in the bFuturesKernel
        // flag alone.
        T_ManagedKind twi = fut;
        twi.bFuturesKernel = true;
        m->m_mKinds["TWI"] = twi;
        // The kind is the same as for 2330. A price scale that differs between the two must
        // therefore come from the code itself.
        m->m_mKinds["7005"] = stock;
        mgr = std::make_unique<C_FS2DataManager>(std::move(p));
    }
    std::vector<T_MinuteBar> vRecords(const std::string& s) {
        // The first call, with room for 0 records and no buffer, asks for the count. The second
        // fills a buffer of that size, and the result is cut to the number really written.
        const int n = mgr->iGetMinuteRecords(s, 0, nullptr);
        // A negative count becomes 0 here, because converted to size_t it would ask for an
        // enormous vector.
        std::vector<T_MinuteBar> v(static_cast<size_t>(std::max(n, 0)));
        v.resize(static_cast<size_t>(mgr->iGetMinuteRecords(s, n, v.data())));
        return v;
    }
    C_MgrMarket* m = nullptr;
    std::unique_ptr<C_FS2DataManager> mgr;
};

TEST_F(ManagerFixture, FuturesFirstAnswerTrueWithoutArrangementThenItsRefresh) {
    EXPECT_TRUE(mgr->bHasNewData("TXF", 1));
    // The first true comes from the manager alone, as no source exists yet. The second call
    // creates one and passes on its flags, which are all false.
    EXPECT_EQ(0, m->m_iArrangeSources);
    EXPECT_FALSE(mgr->bHasNewData("TXF", 1));
    EXPECT_EQ(1, m->m_iArrangeSources);
    m->m_bArrangeChange = true;
    EXPECT_TRUE(mgr->bHasNewData("TXF", 1));
    EXPECT_FALSE(mgr->bHasNewData("TXF", 1));
    // One arrangement per code and period kind.
    EXPECT_FALSE(mgr->bHasNewData("TXF", 2));
    // A second period kind creates a second source. Its first question already answered false, so
    // the opening true belongs to the code and not to each code and period pair.
    EXPECT_EQ(2, m->m_iArrangeSources);
    EXPECT_EQ(mgr->pGetArrangement("TXF", 1), mgr->pGetArrangement("TXF", 1));
    EXPECT_NE(mgr->pGetArrangement("TXF", 1), mgr->pGetArrangement("TXF", 2));
}

TEST_F(ManagerFixture, TwoOldKindCommoditiesEachKeepTheirOwnRecordCopy) {
    m->m_mStored["2330"].fill(1);
    m->m_mStored["2317"].fill(2);
    EXPECT_TRUE(mgr->bHasNewData("2330", 3));
    EXPECT_TRUE(mgr->bHasNewData("2317", 3));
    // The two codes are asked in turn on purpose. With one copy shared between them, each question
    // would meet the other code's bytes (1s against 2s) and report a change every time.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(mgr->bHasNewData("2330", 3)) << i;
        EXPECT_FALSE(mgr->bHasNewData("2317", 3)) << i;
    }
    // One differing byte out of 30 is enough for 2317 to report, and 2330 must stay quiet.
    m->m_mStored["2317"][5] = 9;
    EXPECT_FALSE(mgr->bHasNewData("2330", 3));
    EXPECT_TRUE(mgr->bHasNewData("2317", 3));
    // International commodities without a dynamic key never report.
    EXPECT_FALSE(mgr->bHasNewData("DJI", 3));
}

// The first answer is true although m_bPriceChanged is still false. After that the market's flag
// is passed through, and the fake does not clear it when read.
TEST_F(ManagerFixture, InterfaceCommoditiesAnswerThePriceFieldAfterTheFirstCall) {
    EXPECT_TRUE(mgr->bHasNewData("IF", 1));
    EXPECT_FALSE(mgr->bHasNewData("IF", 1));
    m->m_bPriceChanged = true;
    EXPECT_TRUE(mgr->bHasNewData("IF", 1));
}

// The time is in seconds of the day, and the price is an integer still to be scaled: for 2330,
// 10100 reads as 101.
T_ManagedTick tMgrTick(int h, int mi, int s, int32_t iPrice, int32_t iVolume) {
    return T_ManagedTick{h * 3600 + mi * 60 + s, iPrice, iVolume};
}

TEST_F(ManagerFixture, TickListMinutesOverTheSessions) {
    // The three expected vectors run in parallel, one element for each minute bar.
    struct MgrCase {
        const char* pszName;
        std::vector<T_MinutePair> vSessions;
        std::vector<T_ManagedTick> vTicks;
        std::vector<int> vStamps;      // seconds of the day
        std::vector<float> vCloses;
        std::vector<float> vVolumes;
    };
    // A bar carries the end of its minute, and a tick exactly on a minute closes that minute:
    // 09:00:01 goes to 09:01, 13:35:00 to 13:35. In the break case the ticks of 11:29:10, 11:45:00
    // and 13:00:00 all land in 11:30, giving volume 3 and the last price, 102. The night tick of
    // 01:00 becomes 3600 + 64800 = 68400, which keeps it after 15:00 (54000).
    const MgrCase cases[] = {
        {"pre-open ticks go to the opening minute",
         {{540, 810}},
         {tMgrTick(8, 59, 0, 10000, 5), tMgrTick(9, 0, 0, 10100, 1), tMgrTick(9, 0, 1, 10200, 2)},
         {9 * 3600, 9 * 3600 + 60},
         {101, 102},
         {6, 2}},
        {"the last session has no end",
         {{540, 810}},
         {tMgrTick(13, 29, 30, 10000, 1), tMgrTick(13, 35, 0, 10100, 3)},
         {13 * 3600 + 30 * 60, 13 * 3600 + 35 * 60},
         {100, 101},
         {1, 3}},
        {"the break goes to the morning's close",
         {{540, 690}, {780, 810}},
         {tMgrTick(11, 28, 30, 10000, 1), tMgrTick(11, 29, 10, 10100, 1), tMgrTick(11, 45, 0, 10300, 1),
          tMgrTick(13, 0, 0, 10200, 1), tMgrTick(13, 0, 1, 10400, 1)},
         {11 * 3600 + 29 * 60, 11 * 3600 + 30 * 60, 13 * 3600 + 60},
         {100, 102, 104},
         {1, 3, 1}},
        {"price-0 ticks are skipped, a minute without prices is not written",
         {{540, 810}},
         {tMgrTick(9, 0, 30, 0, 7), tMgrTick(9, 2, 30, 10000, 1), tMgrTick(9, 2, 40, 9900, 1), tMgrTick(9, 2, 50, 10050, 1)},
         {9 * 3600 + 3 * 60},
         {100.5f},
         {3}},
        {"a time below 21600 counts 64800 later",
         {{900, 1500}},
         {tMgrTick(15, 0, 0, 10000, 1), tMgrTick(1, 0, 0, 10100, 1)},
         {15 * 3600, 1 * 3600 + 64800},
         {100, 101},
         {1, 1}},
    };
    for (const MgrCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case asks for the same code with new sessions and ticks, so the records have to be
        // built from the market's present data and not kept from the case before.
        m->m_vSessions = c.vSessions;
        m->m_vTicks = c.vTicks;
        const std::vector<T_MinuteBar> v = vRecords("2330");
        // The sizes must match before the loop, which indexes the expected vectors by the number
        // of bars received.
        ASSERT_EQ(c.vStamps.size(), v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(c.vStamps[i], v[i].iTime) << i;
            EXPECT_FLOAT_EQ(c.vCloses[i], v[i].fClose) << i;
            EXPECT_FLOAT_EQ(c.vVolumes[i], v[i].fVolume) << i;
        }
    }
    // High and low of a minute; the code "7005" in thousandths.
    m->m_vSessions = {{540, 810}};
    // The three ticks share the minute ending 09:06. The first gives the open, the second the
    // high, and the third both the low and the close; 123456 reads as 123.456.
    m->m_vTicks = {tMgrTick(9, 5, 1, 123456, 1), tMgrTick(9, 5, 2, 123999, 1), tMgrTick(9, 5, 3, 123000, 1)};
    const std::vector<T_MinuteBar> v = vRecords("7005");
    ASSERT_EQ(1u, v.size());
    EXPECT_FLOAT_EQ(123.456f, v[0].fOpen);
    EXPECT_FLOAT_EQ(123.999f, v[0].fHigh);
    EXPECT_FLOAT_EQ(123.0f, v[0].fLow);
    EXPECT_FLOAT_EQ(123.0f, v[0].fClose);
    // The sessions and ticks of the step before are still set, so the count of 0 comes from the
    // name table not being ready.
    m->m_bNameTable = false;
    EXPECT_EQ(0, mgr->iGetMinuteRecords("2330", 0, nullptr));
}

TEST_F(ManagerFixture, FuturesKernelSelectionsScaleByDecimalsAndStartANewMinuteOnTheMinute) {
    m->m_vSessions = {{525, 825}};
    m->m_iDecimals = 1;
    // Selection times here count seconds over many days. 20000 * 86400 is 1728000000, so the sum
    // still fits the int32_t it is cast to.
    const int64_t lDay = 20000LL * 86400;
    // The added second cancels the one the manager takes off, so iSeconds is the second of the day
    // it ends up with.
    auto t = [&](int iSeconds, int32_t p) { return T_ManagedTick{static_cast<int32_t>(lDay + iSeconds + 1), p, 1}; };
    // (time - 1) mod 86400: 08:45:00 exactly is the opening minute's, 08:46:00
    // exactly starts the next minute for the futures kernels.
    m->m_vTicks = {t(525 * 60, 170000), t(526 * 60 - 1, 170010), t(526 * 60, 170020)};
    const std::vector<T_MinuteBar> v = vRecords("TWI");
    ASSERT_EQ(2u, v.size());
    // The ticks at 08:45:00 and 08:45:59 share the bar stamped 08:46, with volume 2. The tick at
    // 08:46:00 opens the bar stamped 08:47, where the stock rule would have put it in the earlier
    // one. With one decimal, 170010 reads as 17001.0.
    EXPECT_EQ(525 * 60 + 60, v[0].iTime);
    EXPECT_FLOAT_EQ(17001.0f, v[0].fClose);
    EXPECT_FLOAT_EQ(2, v[0].fVolume);
    EXPECT_EQ(525 * 60 + 120, v[1].iTime);
    EXPECT_FLOAT_EQ(17002.0f, v[1].fClose);
}

TEST_F(ManagerFixture, InterfaceTicksFromTheSecondWithTheirVolumeInThousands) {
    m->m_vTicks = {{32400, 10000, 5000}, {32401, 10100, 7000}, {32405, 10050, 12500}};
    const std::vector<T_MinuteBar> v = vRecords("IF");
    // Three ticks give two records. The tick volumes are running totals, so the first tick yields
    // no record of its own but is the base for the next: (7000 - 5000) / 1000 = 2, then (12500 -
    // 7000) / 1000 = 5.5.
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ(32401, v[0].iTime);
    EXPECT_FLOAT_EQ(101, v[0].fClose);
    EXPECT_FLOAT_EQ(101, v[0].fLow);
    EXPECT_FLOAT_EQ(0, v[0].fVolume);
    EXPECT_FLOAT_EQ(2, v[0].fVolume2);
    EXPECT_FLOAT_EQ(5.5f, v[1].fVolume2);
    // Two records are available and the buffer holds one, so the limit must be kept. The temporary
    // vector lives until the whole statement ends, which covers the call.
    EXPECT_EQ(1, mgr->iGetMinuteRecords("IF", 1, std::vector<T_MinuteBar>(1).data()));
}

TEST_F(ManagerFixture, NightSessionKOfTheTicksWithTimes) {
    m->m_iDecimals = 2;
    // The last tick is out of time order: 50005 follows 50010. That separates the greatest time
    // from the last position in the list.
    m->m_vTicks = {{0, 99999, 100}, {50000, 1000, 2}, {50010, 1200, 3}, {50005, 900, 4}};
    double k[5];
    int32_t iLatest = 0;
    ASSERT_TRUE(mgr->bGetNightSessionK("TXF", k, iLatest));
    EXPECT_EQ(50010, iLatest);
    // This is 900 / 100, the last listed price, and not the 12 of the tick with the greatest time.
    // The volume total 2 + 3 + 4 happens to be 9 as well.
    EXPECT_DOUBLE_EQ(9, k[0]);
    EXPECT_DOUBLE_EQ(10, k[1]);
    EXPECT_DOUBLE_EQ(12, k[2]);
    EXPECT_DOUBLE_EQ(9, k[3]);
    EXPECT_DOUBLE_EQ(9, k[4]);  // the tick without a time takes no part
    // A copy of the TXF kind with one more flag, so the 46800 seconds (13 hours) added to the
    // latest time come from bExtendedKind alone.
    T_ManagedKind ext = m->m_mKinds["TXF"];
    ext.bExtendedKind = true;
    m->m_mKinds["EXT"] = ext;
    ASSERT_TRUE(mgr->bGetNightSessionK("EXT", k, iLatest));
    EXPECT_EQ(50010 + 46800, iLatest);
    m->m_vTicks.clear();
    // Without ticks the call fails but still writes its outputs: the 9 and the time left by the
    // earlier call are replaced by 0.
    EXPECT_FALSE(mgr->bGetNightSessionK("TXF", k, iLatest));
    EXPECT_EQ(0, iLatest);
    EXPECT_DOUBLE_EQ(0, k[0]);
    EXPECT_EQ("7011C", mgr->sGetContractCode("TXF"));
    EXPECT_EQ("", mgr->sGetContractCode(""));
    // The fake returns ten times the field number, so 470 shows that field 47 reached it
    // unchanged.
    EXPECT_EQ(470, mgr->lGetQuoteValue("TXF", 47));
    EXPECT_EQ(0, mgr->lGetQuoteValue("", 47));
    EXPECT_FALSE(mgr->bGetCurRecord("", k));
}

TEST(ManagerKeys, PeriodKeysUnitsAndMonths) {
    EXPECT_EQ(0, C_FS2DataManager::iPeriodKey(4, 0));
    EXPECT_EQ(0, C_FS2DataManager::iPeriodKey(4, 2));
    EXPECT_EQ(1, C_FS2DataManager::iPeriodKey(4, 3));  // 1970-01-04, a Sunday
    // Month keys start at -1 for January 1970, so day 31, the first of February, gives 0. Kind 3
    // returns the day number as it is.
    EXPECT_EQ(-1, C_FS2DataManager::iPeriodKey(5, 0));
    EXPECT_EQ(-1, C_FS2DataManager::iPeriodKey(5, 30));
    EXPECT_EQ(0, C_FS2DataManager::iPeriodKey(5, 31));
    EXPECT_EQ(1234, C_FS2DataManager::iPeriodKey(3, 1234));
    // Each row holds two period kinds and the two units expected for them. The 1440 minutes of a
    // day go to the side opposite the day kind 3: (1, 3) gives 1440 and 1, (3, 2) gives 1 and
    // 1440.
    const int units[][4] = {{1, 2, 1, 1}, {1, 3, 1440, 1}, {3, 2, 1, 1440}, {4, 5, 1, 1}, {2, 2, 1, 1}};
    for (const auto& u : units) {
        // Both start at 0, which no row expects, so an output left unwritten fails.
        int a = 0, b = 0;
        C_FS2DataManager::vPeriodUnits(u[0], u[1], a, b);
        EXPECT_EQ(u[2], a) << u[0] << " " << u[1];
        EXPECT_EQ(u[3], b) << u[0] << " " << u[1];
    }
    // 1970-02-01 00:00:00 belongs to January (one second before), 00:00:01 to February.
    EXPECT_EQ(70 * 12, C_FS2DataManager::iMonthOfMinute(31LL * 86400));
    // Months are counted from January 1900, so January 1970 is 70 * 12 = 840. Despite the
    // function's name, the argument is in seconds.
    EXPECT_EQ(70 * 12 + 1, C_FS2DataManager::iMonthOfMinute(31LL * 86400 + 1));
}

}  // namespace
