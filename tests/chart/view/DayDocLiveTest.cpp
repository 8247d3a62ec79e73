// The live bars of the day document over a stock of a fake name table, with
// kernel values the test gives: today's bar after the first poll, the week
// and n-day merges, the previous day from ticks, the back-fill timer across
// the counter's wrap, and simulated bars among the history.
#include "chart/view/ArrangeDay.h"
#include "chart/view/DayDoc.h"

#include "support/ChartViewFixture.h"
#include "support/FakeTekDoc.h"

#include "support/IniKeeperFixture.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"
#include "support/TraceCapture.h"
#include "decode/TradeDate.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/TradingSessions.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Gives days since 1 January 1970; 8 March 2024, a Friday, is 19790.
int iLiveDay(int y, int m, int d) { return static_cast<int>(N_Tek::llDaysFromCivil(y, m, d)); }

// A history held in memory. It returns the same day records for any code and has no week or month
// records, so the week and month documents here get their bars from the days.
class C_LiveSource : public I_DayHistorySource {
public:
    bool bReadDays(const std::string&, std::vector<T_DayRecord>& v) override {
        v = m_vDays;
        return true;
    }
    bool bReadWeekMonth(const std::string&, bool, std::vector<KIV::WMRecord>& v) override {
        v.clear();
        return false;
    }
    // Two decimals for each commodity, so a stored 10000 becomes a price of 100.00.
    int iNameDecimals(const C_Commodity&) override { return 2; }
    bool bLoadEvents(const std::string&, C_ChartDivTranslate&) override { return false; }
    bool bDividendsAllowed() override { return true; }
    // Weekdays from a day on, through the last day (inclusive), close 100 + i.
    void vDays(int iFrom, int iLast) {
        for (int d = iFrom; d <= iLast; ++d) {
            // Day 0 was a Thursday, so adding 4 makes 0 a Sunday and 6 a Saturday. Monday 4 March
            // 2024: (19786 + 4) % 7 = 1.
            const int wd = (d + 4) % 7;
            if (wd == 0 || wd == 6) continue;
            T_DayRecord r;
            r.m_Key = static_cast<int16_t>(d);
            // The price grows with the number of records already held, so weekends leave no gap:
            // Monday 4 March is 10000 and Friday 8 March 10400. A second call continues the count,
            // so tests that loop over cases clear m_vDays first.
            const uint32_t p = 10000 + 100 * static_cast<uint32_t>(m_vDays.size());
            r.m_aValue[0] = p;
            r.m_aValue[1] = p;
            r.m_aValue[2] = p + 50;
            r.m_aValue[3] = p - 50;
            r.m_aValue[4] = 10;
            m_vDays.push_back(r);
        }
    }
    std::vector<T_DayRecord> m_vDays;
};

// Kernel values by column name; ticks of the stream.
class C_Inputs : public I_DayBarInputs {
public:
    // Presence is decided by the integer map alone. A column listed just in m_mDoubles would count
    // as missing, so a double column needs an entry in both maps.
    bool bHasColumn(const std::string& s) override { return m_mValues.count(s) != 0; }
    int64_t llValue(const std::string& s) override {
        auto it = m_mValues.find(s);
        return it == m_mValues.end() ? 0 : it->second;
    }
    // Falls back to the integer value when no double is given, and through it to 0 for an unknown
    // column.
    double dValue(const std::string& s) override {
        auto it = m_mDoubles.find(s);
        return it != m_mDoubles.end() ? it->second : static_cast<double>(llValue(s));
    }
    bool bColumnChanged(const std::string& s) override { return m_mValues.count(s) != 0; }
    std::vector<T_DayTick> vTicks() override { return m_vTicks; }
    // Reading the flag clears it, so each time a test sets it exactly one poll sees new ticks.
    bool bTicksChanged() override { return std::exchange(m_bChanged, false); }
    void vRequestStreamBackfill(const char*) override {}
    std::map<std::string, int64_t> m_mValues;
    // Columns a kernel keeps as doubles (their integer reading in m_mValues).
    std::map<std::string, double> m_mDoubles;
    std::vector<T_DayTick> m_vTicks;
    bool m_bChanged = false;
};

using chartview::tStockKey;

// Opens the manager's kernel list so that a test can put its fake kernels into the lookup. It
// stores plain pointers to kernels that the fixture or the test holds.
class C_Manager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

// Connects a fake kernel, name table and clock to the global lookups, and hands each document
// inputs that the test can keep changing.
class DayDocLive : public C_IniKeeperFixture {
protected:
    void SetUp() override {
        C_IniKeeperFixture::SetUp();
        m_oNames.vAdd(0, 2330, "2330", "台積電", 2);
        // The lookup finds a stock through its kernel record, so the record is in place before any
        // document is created.
        m_oKernel.m_mRecords[tStockKey(2330)] = {"2330", "台積電", 5000, 0, 0, 0.0, true};
        m_oManager.vAdd(&m_oKernel);
        N_ApKernel::vSetLookupManager(&m_oManager);
        N_Platform::vSetClock(&m_oClock);
        // The trade date is a global that vToday overwrites. It is saved here and put back in
        // TearDown, so one test's today does not reach the next.
        m_lSavedTradeDate = g_lTradeDate.load();
    }
    void TearDown() override {
        g_lTradeDate = m_lSavedTradeDate;
        // The clock and the manager are members of this fixture, so the globals must let go of
        // them before the fixture is destroyed.
        N_Platform::vSetClock(nullptr);
        N_ApKernel::vSetLookupManager(nullptr);
        C_IniKeeperFixture::TearDown();
    }
    // A stock document whose kernel gives today's (and the previous day's) values.
    std::unique_ptr<C_DAY_DOC_MILD> pDoc(int iKind, int iGroup, const T_StockInfoKeys& tKey = tStockKey(2330)) {
        auto p = std::make_unique<C_DAY_DOC_MILD>(C_Commodity(tKey), iKind, iGroup, &m_oSource);
        // The factory copies m_oToday or m_oPrevious at the moment the document asks. Values set
        // before that go through those members; later changes must go through m_pToday or
        // m_pPrevious, which point at the copy the document owns and are valid as long as it keeps
        // it.
        p->m_fnLiveInputs = [this](bool bPrevious) {
            auto in = std::make_unique<C_Inputs>();
            *in = bPrevious ? m_oPrevious : m_oToday;
            (bPrevious ? m_pPrevious : m_pToday) = in.get();
            return in;
        };
        p->m_fnBackfill = [this] { ++m_iBackfills; };
        return p;
    }
    // Today is the day number d: the trade date and the kernel's values.
    void vToday(int d, int64_t llClose, int64_t llHigh, int64_t llLow, int64_t llVolume = 7) {
        // The trade date is stamped 05:00 of day d, the same second that live bars carry.
        g_lTradeDate = d * 86400 + 18000;
        const N_Tek::T_CivilDate c = N_Tek::tCivilOf(static_cast<int64_t>(d) * 86400 + 43200);
        // Replaces the whole map, so extra columns must be added after this call. The opening
        // price is set to the low, and prices are stored with two decimals: 10550 is 105.50.
        m_oToday.m_mValues = {{"小數位數", 2},     {"交易日月份", c.iMonth}, {"交易日日期", c.iDay},
                              {"成交價", llClose}, {"開盤價", llLow},       {"最高價", llHigh},
                              {"最低價", llLow},   {"總成交量", llVolume}};
    }

    C_FakeNameDirectory m_oNames;
    C_FakeRecordKernel m_oKernel{"上市", 0, "TW"};
    C_Manager m_oManager;
    N_Platform::C_ManualClock m_oClock;
    C_LiveSource m_oSource;
    C_Inputs m_oToday, m_oPrevious;
    // Null until a document first asks for its inputs, so a test polls or refreshes before using
    // it.
    C_Inputs* m_pToday = nullptr;
    C_Inputs* m_pPrevious = nullptr;
    int m_iBackfills = 0;
    int32_t m_lSavedTradeDate = 0;
};

// History covers Monday to Thursday, four bars; the kernel adds Friday as the fifth. The first
// poll also creates the inputs, which is why m_pToday can be used after it.
TEST_F(DayDocLive, TodaysBarFollowsTheHistoryAfterTheFirstPollBeforeAnyTick) {
    m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 7));  // Monday to Thursday
    vToday(iLiveDay(2024, 3, 8), 10550, 10600, 10400, 42);
    auto d = pDoc(0, 1);
    ASSERT_TRUE(d->bIsReady());
    ASSERT_EQ(d->iGetRecordCount(), 4);
    EXPECT_TRUE(d->bPollLive(false)) << "the first poll reports a change";
    EXPECT_FALSE(d->bPollLive(false)) << "then only new ticks do";
    // Raises the tick flag for one poll, on the copy the document holds.
    m_pToday->m_bChanged = true;
    EXPECT_TRUE(d->bPollLive(false));
    for (int k = 0; k < 2; ++k) {  // a second refresh does not add it twice
        EXPECT_TRUE(d->bRefreshLastBars());
        ASSERT_EQ(d->iGetRecordCount(), 5);
        const T_GRID_REC& b = d->m_vRecords[4];
        EXPECT_FLOAT_EQ(b.fClose, 105.5f);
        EXPECT_FLOAT_EQ(b.fHigh, 106.0f);
        EXPECT_FLOAT_EQ(b.fLow, 104.0f);
        EXPECT_FLOAT_EQ(b.fVolume, 42);
        // Live bars are stamped 05:00, while bars from the stored history carry noon.
        EXPECT_EQ(b.lTime, iLiveDay(2024, 3, 8) * 86400 + 18000) << "a live day bar's stamp";
        // The base count covers history alone. It stays at 4 with the live bar present, so a
        // refresh knows where the history ends.
        EXPECT_EQ(d->m_iBaseCount, 4);
    }
    // The year is counted from 1911: 2024 - 1911 = 113.
    EXPECT_EQ(d->sGetBarDateText(4), "113-0308");

    // A bar the kernel cannot give yet (no trade month) or without a price is not merged.
    m_pToday->m_mValues["成交價"] = 0;
    d->bRefreshLastBars();
    // The price is now 0, so the refresh goes back to the four history bars and drops the live bar
    // it added before.
    EXPECT_EQ(d->iGetRecordCount(), 4);
    m_pToday->m_mValues.erase("交易日月份");
    // Without the trade month the day of the bar cannot be worked out, and the refresh reports
    // that it has nothing new.
    EXPECT_FALSE(d->bRefreshLastBars());
}

// The group rule for 3-day bars: history from 4 to 7 March gives the groups 4-5-6 and 7, so the
// 8th joins the second group and the count stays 2. History from 4 to 6 March fills one group, so
// the 7th opens a new one.
TEST_F(DayDocLive, PeriodDocumentsMergeTodayIntoTheirLastBarOrStartANewOne) {
    struct {
        const char* pszCase;
        int iKind, iGroup;
        int iLastHistory;  // day number of the last history day (from Monday 2024-03-04)
        int iToday;
        int iBarsBefore, iBarsAfter;
    } cases[] = {
        {"week, same week", 5, 1, iLiveDay(2024, 3, 6), iLiveDay(2024, 3, 7), 1, 1},
        {"week, next week", 5, 1, iLiveDay(2024, 3, 8), iLiveDay(2024, 3, 11), 1, 2},
        {"3 days, position 1 of the group", 0, 3, iLiveDay(2024, 3, 7), iLiveDay(2024, 3, 8), 2, 2},
        {"3 days, a new group", 0, 3, iLiveDay(2024, 3, 6), iLiveDay(2024, 3, 7), 1, 2},
        {"month, same month", 6, 1, iLiveDay(2024, 3, 8), iLiveDay(2024, 3, 11), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        // Starts each case from an empty history. Otherwise the days would be listed twice and the
        // prices would not begin at 100 again.
        m_oSource.m_vDays.clear();
        m_oSource.vDays(iLiveDay(2024, 3, 4), c.iLastHistory);
        // The high of 201 and the low of 90 lie outside the whole history range, so both must come
        // from today even in a merged bar.
        vToday(c.iToday, 20000, 20100, 9000, 5);
        auto d = pDoc(c.iKind, c.iGroup);
        ASSERT_EQ(d->iGetRecordCount(), c.iBarsBefore);
        // A copy, because the refresh changes m_vRecords.
        const T_GRID_REC tBefore = d->m_vRecords.back();
        ASSERT_TRUE(d->bPollLive(false));
        ASSERT_TRUE(d->bRefreshLastBars());
        ASSERT_EQ(d->iGetRecordCount(), c.iBarsAfter);
        const T_GRID_REC& b = d->m_vRecords.back();
        EXPECT_FLOAT_EQ(b.fClose, 200.0f);
        EXPECT_FLOAT_EQ(b.fHigh, 201.0f);
        EXPECT_FLOAT_EQ(b.fLow, 90.0f);
        if (c.iBarsAfter == c.iBarsBefore) {
            EXPECT_FLOAT_EQ(b.fOpen, tBefore.fOpen) << "merged: the period's open stays";
            // In the first case three history days of volume 10 and today's 5 make 35.
            EXPECT_FLOAT_EQ(b.fVolume, tBefore.fVolume + 5);
        } else {
            EXPECT_FLOAT_EQ(b.fVolume, 5);
        }
        // The refresh starts from the history again: nothing adds up twice.
        d->bRefreshLastBars();
        EXPECT_EQ(d->iGetRecordCount(), c.iBarsAfter);
        EXPECT_FLOAT_EQ(d->m_vRecords.back().fVolume, b.fVolume);
    }
}

// History already ends on Friday 8 March with a close of 104, and the kernel reports the same day
// with very different prices. The stored bar must win and no sixth bar may appear.
TEST_F(DayDocLive, TheHistoryDayItselfIsNotTakenTwice) {
    m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 8));
    vToday(iLiveDay(2024, 3, 8), 99999, 99999, 1);
    auto d = pDoc(0, 1);
    d->bPollLive(false);
    d->bRefreshLastBars();
    ASSERT_EQ(d->iGetRecordCount(), 5);
    EXPECT_FLOAT_EQ(d->m_vRecords[4].fClose, 104.0f) << "today is already in the history";
}

TEST_F(DayDocLive, ThePreviousDayFromItsTicksWhenTheStatusLacksIt) {
    m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 6));
    vToday(iLiveDay(2024, 3, 8), 10550, 10600, 10400);
    const N_Tek::T_CivilDate c = N_Tek::tCivilOf(static_cast<int64_t>(iLiveDay(2024, 3, 7)) * 86400);
    // The previous inputs start as a copy of today's; the date columns of the previous day and the
    // ticks are then added to that copy.
    m_oPrevious = m_oToday;
    m_oPrevious.m_mValues["前交易日月份"] = c.iMonth;
    m_oPrevious.m_mValues["前交易日日期"] = c.iDay;
    const int32_t t = iLiveDay(2024, 3, 7) * 86400 + 18000 + 9 * 3600;
    // Each tick is a time, a price and a volume. The open is the first price 103 and the close the
    // last, 102; the high 105 and low 101 come from the middle, and the volume is 3 + 4 + 5 + 6 =
    // 18.
    m_oPrevious.m_vTicks = {{t, 10300, 3}, {t + 60, 10100, 4}, {t + 120, 10500, 5}, {t + 180, 10200, 6}};
    auto d = pDoc(0, 1);
    d->bPollLive(false);
    ASSERT_TRUE(d->bRefreshLastBars());
    ASSERT_EQ(d->iGetRecordCount(), 5);
    // History ends on Wednesday at index 2, so Thursday's bar must come at index 3, ahead of
    // today's at 4.
    const T_GRID_REC& b = d->m_vRecords[3];
    EXPECT_EQ(b.lTime, iLiveDay(2024, 3, 7) * 86400 + 18000);
    EXPECT_FLOAT_EQ(b.fOpen, 103.0f);
    EXPECT_FLOAT_EQ(b.fHigh, 105.0f);
    EXPECT_FLOAT_EQ(b.fLow, 101.0f);
    EXPECT_FLOAT_EQ(b.fClose, 102.0f);
    EXPECT_FLOAT_EQ(b.fVolume, 18);
    EXPECT_EQ(d->m_vRecords[4].lTime, iLiveDay(2024, 3, 8) * 86400 + 18000);
    EXPECT_EQ(d->m_pYesterday->m_bNoPrevBar, 1);
}

// Polls may come at any rate, but a request goes out at once and then no sooner than 59400 ms
// after the last one. The elapsed time has to be an unsigned difference to stay right when the
// counter wraps.
TEST_F(DayDocLive, BackfillAtMostOncePerPeriodAcrossTheCountersWrap) {
    m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 7));
    vToday(iLiveDay(2024, 3, 8), 10550, 10600, 10400);
    // The second start is 30001 ms before the 32-bit counter returns to 0. After 59399 ms the
    // clock reads 29398, yet the unsigned difference is still 59399 and no request is due.
    for (uint32_t dwStart : {1000u, 0xFFFFFFFFu - 30000u}) {
        SCOPED_TRACE(dwStart);
        m_iBackfills = 0;
        m_oClock.m_dwTick = dwStart;
        auto d = pDoc(0, 1);
        d->bPollLive(false);
        EXPECT_EQ(m_iBackfills, 1) << "at once";
        struct {
            uint32_t dwAfter;  // ms after the first request
            // The total number of requests so far, not those of this step: 118799 ms is one short
            // of the third request, 118800 brings it.
            int iWant;
        } steps[] = {{1, 1}, {59399, 1}, {59400, 2}, {59400 + 59399, 2}, {2 * 59400, 3}, {2 * 59400 + 10, 3}};
        for (const auto& s : steps) {
            m_oClock.m_dwTick = dwStart + s.dwAfter;  // wraps for the second start
            d->bPollLive(false);
            EXPECT_EQ(m_iBackfills, s.iWant) << s.dwAfter;
        }
    }
}

// The result takes the month and day of the trade date, the year of the clock, and 05:00 as its
// time. The year moves forward when a December clock meets a January trade date. It does not move
// back: a clock of 2 January 2025 with 12/31 gives 31 December 2025.
TEST(DayDocLiveTime, TheTradeMonthAndDayReplaceTheClocksAcrossTheYearEnd) {
    struct {
        int32_t lClock;
        int iMonth, iDay;
        int iWantDay;
    } cases[] = {
        {iLiveDay(2024, 3, 8) * 86400 + 43200, 3, 8, iLiveDay(2024, 3, 8)},
        {iLiveDay(2024, 12, 31) * 86400 + 43200, 1, 2, iLiveDay(2025, 1, 2)},  // the year goes up
        {iLiveDay(2025, 1, 2) * 86400 + 43200, 12, 31, iLiveDay(2025, 12, 31)},
        {iLiveDay(2024, 3, 8) * 86400 + 18000, 3, 8, iLiveDay(2024, 3, 8)},   // the day's first second
    };
    for (const auto& c : cases)
        EXPECT_EQ(lLiveBarTime(c.lClock, c.iMonth, c.iDay), c.iWantDay * 86400 + 18000) << c.iMonth << "/" << c.iDay;
}

TEST_F(DayDocLive, ASimulatedBarAmongTheHistoryCostsNoHistoryBarOnRefresh) {
    m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 8));
    // The keeper must be closed before the INI files are written and created again afterwards, so
    // that it starts from the new contents.
    vDestroyIniKeeper();
    vWrite("SYSTEM/TEK.INI", "[通用/一般]\r\n模擬K線=1\r\n");
    // The editor's stamp of Wednesday (00:00 UTC+8): it takes the place of Wednesday's bar.
    const int32_t lSim = iLiveDay(2024, 3, 6) * 86400 - 28800;
    // The entry belongs to the day chart of 2330 and holds the bar's time followed by its close of
    // 77.
    vWrite("SYSTEM/LINE.INI", "[模擬K線]\r\nSim_KChart<日  線>2330=1 ｏ " + std::to_string(lSim) + " 77 1 2 0.5\r\n");
    vCreateIniKeeper();
    vToday(iLiveDay(2024, 3, 11), 10550, 10600, 10400);
    auto d = pDoc(0, 1);
    // Still five bars: the simulated one takes Wednesday's place and is not added beside it.
    ASSERT_EQ(d->iGetRecordCount(), 5);
    // Repeated refreshes would show a bar lost each time if the simulated bar were counted as an
    // extra one on top of the history.
    for (int k = 0; k < 3; ++k) {
        d->bPollLive(false);
        ASSERT_TRUE(d->bRefreshLastBars());
        ASSERT_EQ(d->iGetRecordCount(), 6) << "five history days, Wednesday simulated, and today";
        EXPECT_FLOAT_EQ(d->m_vRecords[2].fClose, 77);
        // The bar carries noon of 6 March like its neighbours, although its entry was stamped
        // 16:00 UTC on the 5th.
        EXPECT_EQ(d->m_vRecords[2].lTime, iLiveDay(2024, 3, 6) * 86400 + 43200);
        EXPECT_EQ(d->m_vRecords[3].lTime, iLiveDay(2024, 3, 7) * 86400 + 43200);
        EXPECT_EQ(d->m_vRecords[4].lTime, iLiveDay(2024, 3, 8) * 86400 + 43200) << "the last history bar stays";
        EXPECT_FLOAT_EQ(d->m_vRecords[5].fClose, 105.5f);
    }
}

// A world index's bars: the float history at midnight, today's bar from
// the international kernel (stamped at midnight of its trade date) after it,
// merged into this week's bar, and never a second bar of a day the history
// already holds.
TEST_F(DayDocLive, AWorldIndexsTodayFollowsItsFloatHistory) {
    const C_Commodity o = oTestWorld("DJI", 1584);
    ASSERT_TRUE(o.bIsIntlIndex());
    struct T_Case {
        const char* pszWhat;
        int iKind;
        int iLastHistoryDay;  // the history runs from Monday 4 March 2024 to this day
        int iToday;
        int iBars;
        float fLastClose;
    };
    const int iMonday = iLiveDay(2024, 3, 4);
    // From Monday to Friday the history has five bars, so the next Monday makes six. When today is
    // already in the history, the stored close 100 + 4 = 104 stays. In the week cases Wednesday
    // joins the bar of Monday and Tuesday, while the next Monday opens a second bar.
    for (const T_Case& c : {T_Case{"the next Monday", 0, iMonday + 4, iMonday + 7, 6, 42005.79f},
                            T_Case{"today in the history", 0, iMonday + 4, iMonday + 4, 5, 104},
                            T_Case{"this week", 1, iMonday + 1, iMonday + 2, 1, 42005.79f},
                            T_Case{"the next week", 1, iMonday + 4, iMonday + 7, 2, 42005.79f}}) {
        SCOPED_TRACE(c.pszWhat);
        chartview::C_DaySource s;
        for (int d = iMonday, k = 0; d <= c.iLastHistoryDay; ++d, ++k) {
            I_DayHistorySource::T_FloatDayRecord r;
            r.m_Key = static_cast<int16_t>(d);
            // Float records hold real prices, with no decimals to apply.
            r.m_aValue[0] = 100.0f + float(k);
            r.m_aValue[1] = r.m_aValue[3] = 99;
            r.m_aValue[2] = 110;
            s.m_vFloatDays.push_back(r);
        }
        C_DAY_DOC_MILD d(o, c.iKind, 1, &s);
        const N_Tek::T_CivilDate t = N_Tek::tCivilOf(static_cast<int64_t>(c.iToday) * 86400);
        // This kernel gives the whole trade date in one number, 20240311 for 11 March 2024, where
        // the stock kernel has separate month and day columns. Its prices are still integers:
        // 4200579 is 42005.79.
        m_oToday.m_mValues = {{"小數位數", 2},       {"交易日", t.iYear * 10000 + t.iMonth * 100 + t.iDay},
                              {"成交價", 4200579},   {"開盤價", 4190000},
                              {"最高價", 4210000},   {"最低價", 4180000}};
        d.m_fnLiveInputs = [this](bool bPrevious) {
            auto in = std::make_unique<C_Inputs>();
            *in = bPrevious ? m_oPrevious : m_oToday;
            return in;
        };
        d.m_fnBackfill = [] {};
        EXPECT_TRUE(d.bPollLive(false));
        d.bRefreshLastBars();
        ASSERT_EQ(d.iGetRecordCount(), c.iBars);
        const T_GRID_REC& b = d.m_vRecords.back();
        EXPECT_FLOAT_EQ(b.fClose, c.fLastClose);
        // True for the first case alone, the one that adds a new day bar. It is stamped midnight,
        // not the 05:00 of a stock's live bar.
        if (c.iBars > 1 && c.fLastClose > 40000 && c.iKind == 0) EXPECT_EQ(b.lTime, c.iToday * 86400);
        if (c.iKind == 1 && c.iBars == 1) {
            EXPECT_FLOAT_EQ(b.fOpen, 99) << "the week opened on Monday";
            EXPECT_FLOAT_EQ(b.fHigh, 42100);
        }
    }
}

// The kernel's own inputs read each field by its kind: an Int32 price, an
// Int64 amount and a Double ratio, whole numbers and fractions alike.
TEST_F(DayDocLive, KernelInputsReadEachFieldByItsKind) {
    // The amount needs more than 32 bits, and a double still holds it exactly, so neither reading
    // may lose digits.
    m_oKernel.m_mRecords[tStockKey(2330)] = {"2330", "台積電", 105000, 42, 123456789012LL, 2.5, true};
    const C_Commodity o(tStockKey(2330));
    auto in = pNewKernelDayBarInputs(o, false);
    ASSERT_TRUE(in);
    struct Row {
        const char* pszColumn;
        bool bHas;
        int64_t llValue;
        double dValue;
    };
    // The integer reading of the ratio 2.5 drops the fraction and gives 2. A column the kernel
    // does not have answers 0 in both readings, so bHasColumn is what tells it from a real 0.
    const Row rows[] = {
        {"成交價", true, 105000, 105000.0},
        {"成交金額", true, 123456789012LL, 123456789012.0},
        {"比率", true, 2, 2.5},
        {"沒有這欄", false, 0, 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszColumn);
        EXPECT_EQ(in->bHasColumn(r.pszColumn), r.bHas);
        EXPECT_EQ(in->llValue(r.pszColumn), r.llValue);
        EXPECT_DOUBLE_EQ(in->dValue(r.pszColumn), r.dValue);
    }
}


// The sector kernel's statistics streams and index volumes as a test gives them.
class C_OrderStats : public I_OrderStatInputs {
public:
    std::string sKernelCode(const std::string& s) override {
        auto it = m_mCodes.find(s);
        return it == m_mCodes.end() ? std::string() : it->second;
    }
    // Rows are given for one stream code; any other code gets an empty list.
    int iOrderRows(const std::string& s, std::vector<T_OrderStatRow>& v) override {
        v = s == m_sStreams ? m_vOrders : std::vector<T_OrderStatRow>{};
        return static_cast<int>(v.size());
    }
    int iTradeRows(const std::string& s, std::vector<T_TradeStatRow>& v) override {
        v = s == m_sStreams ? m_vTrades : std::vector<T_TradeStatRow>{};
        // A negative m_iTradeCount is returned in place of the row count, which lets a test
        // imitate a broken stream.
        return m_iTradeCount < 0 ? m_iTradeCount : static_cast<int>(v.size());
    }
    int64_t llVolumeOf(const std::string& s) override {
        auto it = m_mVolumes.find(s);
        return it == m_mVolumes.end() ? 0 : it->second;
    }
    // The fixture's stock 2330 stands in for the index: its code is translated to M_010300, the
    // stream the rows belong to.
    std::map<std::string, std::string> m_mCodes{{"2330", "M_010300"}};
    std::string m_sStreams = "M_010300";
    std::vector<T_OrderStatRow> m_vOrders;
    std::vector<T_TradeStatRow> m_vTrades;
    int m_iTradeCount = 0;
    std::map<std::string, int64_t> m_mVolumes;
};

T_OrderStatRow tOrders(int32_t lTime, int64_t llBase) {
    T_OrderStatRow r;
    r.lTime = lTime;
    // Each value is the base plus its position, so an expected number shows which field it came
    // from.
    for (int i = 0; i < 12; ++i) r.a[i] = llBase + i;
    return r;
}

T_TradeStatRow tTrades(int32_t lTime, int64_t llBase) {
    T_TradeStatRow r;
    r.lTime = lTime;
    // Steps of 10 keep the four fields apart: a base of 2 gives 2, 12, 22 and 32.
    for (int i = 0; i < 4; ++i) r.a[i] = llBase + 10 * i;
    return r;
}

// Market index bars need a commodity service to exist.
class C_NoSessions : public I_CommodityService {
public:
    int iGetTradingSessions(const C_Commodity&, T_MinutePair*, int) override { return 0; }
};

class DayDocIndex : public DayDocLive {
protected:
    void SetUp() override {
        DayDocLive::SetUp();
        vSetCommodityService(&m_oService);
    }
    void TearDown() override {
        // Cleared first, since the service is a member of this fixture and the base teardown still
        // runs afterwards.
        vSetCommodityService(nullptr);
        DayDocLive::TearDown();
    }
    // The weighted index's day document over the fixture's history.
    std::unique_ptr<C_DAY_DOC_MILD> pIndexDoc() {
        auto d = pDoc(0, 1);
        // The stock is made an index by hand: the flag switches the document to index handling,
        // and the statistics come from the test's object.
        d->m_bMarketIndex = true;
        d->m_pOrderStats = &m_oStats;
        return d;
    }
    void vIndexToday(int iLiveDay) {
        // Must come first because it replaces the whole map. It leaves the total volume at 7, so a
        // bar volume of 4321 shows that the column set on the next line was used.
        vToday(iLiveDay, 1850000, 1860000, 1830000);
        m_oToday.m_mValues["成交量"] = 4321;
    }
    C_OrderStats m_oStats;
    C_NoSessions m_oService;
};

TEST_F(DayDocIndex, TodaysBarTakesTheStatisticsOfTheNewestRowsBeforeTheClose) {
    m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 7));
    vIndexToday(iLiveDay(2024, 3, 8));
    // Row times are seconds of the day: 32400 is 09:00, 48600 is 13:30:00 and 50000 is 13:53:20.
    // The row at 13:30:00 still counts and the later ones do not, so the base must be 200 and not
    // 900.
    m_oStats.m_vOrders = {tOrders(32400, 100), tOrders(48600, 200), tOrders(50000, 900)};
    m_oStats.m_vTrades = {tTrades(32400, 1), tTrades(48600, 2), tTrades(52000, 9)};
    auto d = pIndexDoc();
    // No poll comes before this, so the refresh has to obtain its inputs by itself.
    ASSERT_TRUE(d->bRefreshLastBars());
    ASSERT_EQ(d->iGetRecordCount(), 5);
    const T_GRID_REC& b = d->m_vRecords[4];
    EXPECT_FLOAT_EQ(b.fClose, 18500.0f);
    EXPECT_FLOAT_EQ(b.fVolume, 4321);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(b.afOrderStat[i], 200.0f + i) << "field " << 21 + i;
    // 基金成交量 2, 股票成交量 12, 基金成交筆數 22, 股票成交筆數 32 (the 13:30:00 row).
    EXPECT_FLOAT_EQ(b.afOrderStat[8], 14);
    // The sums pair fund and stock figures: 2 + 12 = 14 for volume and 22 + 32 = 54 for the number
    // of trades. The next two fields hold the stock figures alone.
    EXPECT_FLOAT_EQ(b.afOrderStat[9], 54);
    EXPECT_FLOAT_EQ(b.afOrderStat[10], 12);
    EXPECT_FLOAT_EQ(b.afOrderStat[11], 32);
    // Net bid and ask of the first rows: 104 - 108 - 109 - 11 and 106 - 110 - 111 - 11.
    EXPECT_FLOAT_EQ(b.fAux1, -124);
    EXPECT_FLOAT_EQ(b.fAux2, -126);
}

TEST_F(DayDocIndex, TodayAlreadyInTheHistoryGetsOnlyTheStatisticsItLacks) {
    struct {
        const char* pszCase;
        float fHistoryStat;  // field 21 of the history's last bar
        float fWant;
    } const cases[] = {{"the history has none", 0, 200}, {"the history has its own", 77, 77}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        m_oSource.m_vDays.clear();
        m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 8));
        vIndexToday(iLiveDay(2024, 3, 8));
        m_oStats.m_vOrders = {tOrders(48000, 200)};
        m_oStats.m_vTrades = {tTrades(48000, 2)};
        auto d = pIndexDoc();
        // Written into the history before the refresh, because the refresh builds the visible bars
        // from it. A first field of 0 means that the bar has no statistics yet.
        d->m_vHistory.back().afOrderStat[0] = c.fHistoryStat;
        const T_GRID_REC tBefore = d->m_vHistory.back();
        d->bRefreshLastBars();
        ASSERT_EQ(d->iGetRecordCount(), 5);
        const T_GRID_REC& b = d->m_vRecords[4];
        EXPECT_FLOAT_EQ(b.fClose, tBefore.fClose) << "the history's prices stay";
        EXPECT_FLOAT_EQ(b.fHigh, tBefore.fHigh);
        EXPECT_FLOAT_EQ(b.fVolume, tBefore.fVolume);
        EXPECT_FLOAT_EQ(b.afOrderStat[0], c.fWant);
        // A bar without statistics receives the whole set, not just the first field: 2 + 30 = 32.
        if (c.fHistoryStat == 0) {
            EXPECT_FLOAT_EQ(b.afOrderStat[11], 32);
        }
    }
}

TEST_F(DayDocIndex, ThePollReportsEachChangeOfTheNewestStatisticsOnce) {
    m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 7));
    vIndexToday(iLiveDay(2024, 3, 8));
    // With price and volume at 0 there is no live bar to announce, so each later true can come
    // from the statistics alone.
    m_oToday.m_mValues["成交價"] = m_oToday.m_mValues["最高價"] = m_oToday.m_mValues["最低價"] = 0;
    m_oToday.m_mValues["成交量"] = 0;  // not trading: only the statistics can report
    auto d = pIndexDoc();
    EXPECT_TRUE(d->bPollLive(false)) << "the first poll";
    EXPECT_FALSE(d->bPollLive(false));
    m_oStats.m_vOrders = {tOrders(32400, 100)};
    EXPECT_TRUE(d->bPollLive(false)) << "new order statistics";
    EXPECT_FALSE(d->bPollLive(false)) << "the same again";
    m_oStats.m_vTrades = {tTrades(0, 5)};
    EXPECT_FALSE(d->bPollLive(false)) << "a row without a time counts for nothing";
    m_oStats.m_vTrades.push_back(tTrades(32460, 5));
    EXPECT_TRUE(d->bPollLive(false));
    // The comparison is on the values and not on the row's time, so a later row with the same
    // twelve numbers is no change.
    m_oStats.m_vOrders.push_back(tOrders(32460, 100));
    EXPECT_FALSE(d->bPollLive(false)) << "a newer row of the same values";
    m_oStats.m_vOrders.back().a[3] = 1;
    EXPECT_TRUE(d->bPollLive(false));
    // The document remembers the values it last reported, which is what the next poll compares
    // with.
    EXPECT_EQ(d->m_aiOrderStat[3], 1);
    // Any other index code answers false whatever its streams hold.
    m_oStats.m_mCodes["2330"] = "M_010301";
    // The stream moves along with the code, so the rows can still be read. The false below comes
    // from the code itself and not from empty data.
    m_oStats.m_sStreams = "M_010301";
    m_oStats.m_vOrders.back().a[3] = 2;
    EXPECT_FALSE(d->bPollOrderStat());
}

TEST_F(DayDocIndex, TheIndexWithoutFinanceAndElectronicsCountsTheMarketLessItsParts) {
    // The name given by the kernel record selects the special volume rule; the assertion further
    // down checks that the document sees it.
    m_oKernel.m_mRecords[tStockKey(2330)] = {"2330", "非金電", 5000, 0, 0, 0.0, true};
    m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 7));
    vIndexToday(iLiveDay(2024, 3, 8));
    // The market's 100000 less 5000 for code 1028 and 3600 for the eight codes from M_010335 to
    // M_010342 leaves 91400. M_010333 is there to show that a neighbouring code is not taken off.
    m_oStats.m_mVolumes = {{"1000", 100000}, {"1028", 5000},     {"M_010335", 100}, {"M_010336", 200},
                           {"M_010337", 300},  {"M_010338", 400},  {"M_010339", 500}, {"M_010340", 600},
                           {"M_010341", 700},  {"M_010342", 800},  {"M_010333", 99999}};
    auto d = pIndexDoc();
    ASSERT_EQ(d->m_oCommodity.sGetName(), "非金電");
    ASSERT_TRUE(d->bRefreshLastBars());
    EXPECT_FLOAT_EQ(d->m_vRecords.back().fVolume, 91400);
}

TEST_F(DayDocIndex, BrokenStatisticsStreamsAreTraced) {
    // Must exist before the refresh to catch the lines it writes.
    C_TraceCapture oTrace;
    m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 7));
    vIndexToday(iLiveDay(2024, 3, 8));
    // The trade stream answers -1 and the order stream has no rows, so both problems occur in one
    // refresh.
    m_oStats.m_iTradeCount = -1;
    auto d = pIndexDoc();
    ASSERT_TRUE(d->bRefreshLastBars());
    EXPECT_TRUE(oTrace.bHasLineStarting("買賣Tick數異常"));
    EXPECT_TRUE(oTrace.bHasLineStarting("成交量Tick數異常"));
    EXPECT_FLOAT_EQ(d->m_vRecords.back().fClose, 18500.0f) << "the bar is built all the same";
}


TEST_F(DayDocLive, TheIndexKernelsIndexesAreMarketIndexes) {
    // The kernel's class name and its own key type mark what it holds as an index; the key 95 with
    // 0x1000 is found through this kernel and not through the stock kernel.
    C_FakeRecordKernel oIndexes{"新大盤類股", 0, "TW"};
    T_StockInfoKeys k;
    vSetCommodityKey(k, 95, 0x1000);
    oIndexes.m_mRecords[k] = {"1000", "加權指數", 2300000, 0, 0, 0.0, true};
    m_oManager.vAdd(&oIndexes);
    EXPECT_TRUE(C_DAY_DOC_MILD::bIsMarketIndexCommodity(C_Commodity(k)));
    EXPECT_FALSE(C_DAY_DOC_MILD::bIsMarketIndexCommodity(C_Commodity(tStockKey(2330)))) << "a listed stock";
    T_StockInfoKeys w;
    // No kernel in this test has a record under this key, so the answer must follow from the key
    // itself.
    vSetCommodityKey(w, 0, 0xFFE1);
    EXPECT_TRUE(C_DAY_DOC_MILD::bIsMarketIndexCommodity(C_Commodity(w))) << "an index code of the listed names";
}

TEST(DayDocIndexVolume, TheIndexKernelsTotalStandsForTheVolumeItLacks) {
    // A minimal set of inputs, used twice: a has both volume columns and b lacks the first.
    struct C_Status : I_DayBarInputs {
        bool bHasColumn(const std::string& s) override { return m.count(s) != 0; }
        int64_t llValue(const std::string& s) override { return m.count(s) ? m[s] : 0; }
        double dValue(const std::string& s) override { return static_cast<double>(llValue(s)); }
        bool bColumnChanged(const std::string&) override { return false; }
        std::vector<T_DayTick> vTicks() override { return {}; }
        bool bTicksChanged() override { return false; }
        void vRequestStreamBackfill(const char*) override {}
        std::map<std::string, int64_t> m;
    } a, b;
    a.m = {{"成交量", 5}, {"總成交量", 9}};
    b.m = {{"總成交量", 9}};
    // The index's own volume column is preferred when it exists, whatever the total says; the
    // total is used when it is missing.
    EXPECT_STREQ(pszIndexVolumeColumn(a), "成交量");
    EXPECT_STREQ(pszIndexVolumeColumn(b), "總成交量");
}

// A Hong Kong stock's kernel keeps its day volumes as doubles: today's bar
// takes them whole, a Taiwan stock's kernel its integers.
TEST_F(DayDocLive, AHongKongStocksVolumeIsReadAsADouble) {
    C_FakeRecordKernel oHongKong{"港股", 278, "HK"};
    // The key starts as an ordinary stock key and is then moved to market 278, the market of the
    // kernel above.
    T_StockInfoKeys tHk = tStockKey(5);
    tHk.vSetMarket(278);
    oHongKong.m_mRecords[tHk] = {"00005", "匯豐", 0, 0, 0, 0.0, true};
    m_oManager.vAdd(&oHongKong);
    // Both stocks get the same inputs, so the key's market is the one thing that can make the
    // volumes differ.
    const std::pair<T_StockInfoKeys, float> aCases[] = {{tHk, 1234.5f}, {tStockKey(2330), 1234.0f}};
    for (const auto& [tKey, fWant] : aCases) {
        SCOPED_TRACE(tKey.wMarket());
        m_oSource.m_vDays.clear();
        m_oSource.vDays(iLiveDay(2024, 3, 4), iLiveDay(2024, 3, 7));
        vToday(iLiveDay(2024, 3, 8), 10550, 10600, 10400, 1234);
        // The column now has two readings, the integer 1234 from vToday and the double 1234.5. The
        // Hong Kong stock must show 1234.5 and the Taiwan stock 1234.
        m_oToday.m_mDoubles["總成交量"] = 1234.5;
        auto d = pDoc(0, 1, tKey);
        ASSERT_TRUE(d->bPollLive(false));
        ASSERT_TRUE(d->bRefreshLastBars());
        ASSERT_EQ(d->iGetRecordCount(), 5);
        EXPECT_FLOAT_EQ(d->m_vRecords[4].fVolume, fWant);
    }
}

}  // namespace
