// History bars over files written in a data root of their own: day, week and
// month files by the history container, five-minute files folded into longer
// bars, today's bar from a given live record or ticks, damaged headers, the
// period keys against the C library's calendar, and the simulated market's
// history as the test quote server's history maker writes it.
#include "support/FsRunFixture.h"

#include "formula/firstgen/FsHistoryBars.h"
#include "history/HisKinds.h"
#include "convert/DivTrans.h"
#include "kernel/DivTranslate.h"
#include "quoteserver/DivArchives.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"
#include "foundation/AppFolders.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstring>
#include <string>
#include <vector>

// Fields of packed records are compared by value (+field): the assertions take
// their arguments by reference, which a packed field cannot be bound to.
namespace {

using N_FsRunTest::C_FsRunFixture;

// Answers the loader from members that a test sets before rLoad: today, the live record, the ticks
// and the dividend events. Of these calls only the dividend one can be passed on to the base
// class.
class C_FakeBarServices : public I_FSBarServices {
public:
    std::string sCode(const T_CommodityLocator&) override { return m_sCode; }
    int iDecimals(const T_CommodityLocator&) override { return 2; }
    int iKindCount(int) override { return 1000; }
    int iToday() override { return m_iToday; }
    bool bAddLiveBar() override { return m_bAddLive; }
    bool bDivUse() override { return m_bDivUse; }
    bool bLiveRecord(const T_CommodityLocator&, T_FSLiveRecord& r) override {
        if (!m_bHasLive) return false;
        r = m_tLive;
        return true;
    }
    std::vector<T_FSTick> aTicks(const T_CommodityLocator&) override { return m_aTicks; }
    // 09:00 to 13:30 is 270 minutes, so a full day has 270 / 5 = 54 five-minute records.
    int iFiveMinuteBars() override { return 54; }
    int iFiveMinuteCount() override { return 54; }
    void vLoadDividends(const std::string& sStock, N_GUI::C_DivTranslate& r) override {
        ++m_iDividendLoads;
        // The qualified name calls the base class's own loader; without it the override would call
        // itself. The load is counted on both paths.
        if (m_bRealStore) return I_FSBarServices::vLoadDividends(sStock, r);
        r.m_vEvents = m_aEvents;
        r.m_iCount = static_cast<int32_t>(m_aEvents.size());
    }

    std::string m_sCode = "9901";
    int m_iToday = 20000;
    bool m_bAddLive = true, m_bDivUse = false, m_bHasLive = false, m_bRealStore = false;
    T_FSLiveRecord m_tLive;
    std::vector<T_FSTick> m_aTicks;
    int m_iDividendLoads = 0;
    std::vector<N_GUI::T_DivEvent> m_aEvents;
};

// Prices are stored in hundredths, in the order close, open, high, low, followed by the volume as
// it is. tDay(19990, 5000, 10) therefore loads as close 50, open 49, high 52, low 47 and volume
// 10.
KIV::DayRecord46 tDay(int iDay, uint32_t uClose, uint32_t uVolume) {
    KIV::DayRecord46 r;
    r.m_Key = static_cast<int16_t>(iDay);
    r.m_aValue[0] = uClose;
    r.m_aValue[1] = uClose - 100;
    r.m_aValue[2] = uClose + 200;
    r.m_aValue[3] = uClose - 300;
    r.m_aValue[4] = uVolume;
    return r;
}

struct T_BarWant {
    int iDay;
    float fClose, fOpen, fHigh, fLow, fVolume;
};

std::vector<T_BarWant> aBarsOf(const T_FSHistoryContext& t) {
    std::vector<T_BarWant> a;
    for (int i = 0; i < t.m_iCount; ++i) {
        const T_FSBar* p = t.pBar(i);
        a.push_back({p->iDay, p->fClose, p->fOpen, p->fHigh, p->fLow, p->fVolume});
    }
    return a;
}

// Exact comparison of floats works here because the expected prices and volumes are whole numbers
// small enough for a float to hold exactly.
bool operator==(const T_BarWant& a, const T_BarWant& b) {
    return a.iDay == b.iDay && a.fClose == b.fClose && a.fOpen == b.fOpen && a.fHigh == b.fHigh && a.fLow == b.fLow &&
           a.fVolume == b.fVolume;
}

void PrintTo(const T_BarWant& b, std::ostream* os) {
    *os << "{" << b.iDay << " C" << b.fClose << " O" << b.fOpen << " H" << b.fHigh << " L" << b.fLow << " V" << b.fVolume
        << "}";
}

class FsHistoryBars : public C_FsRunFixture {
protected:
    void vWriteDays(const std::string& sCode, const std::vector<KIV::DayRecord46>& a) {
        KIV::DayHisFile f(false);
        ASSERT_TRUE(f.bOpen(sCode.c_str()));
        ASSERT_EQ(+f.iWrite(a.data(), static_cast<uint32_t>(a.size())), static_cast<int>(a.size()));
    }
    void vWriteWeeks(const std::string& sCode, bool bWeek, const std::vector<KIV::WMRecord>& a) {
        KIV::WMHisFile f(false);
        ASSERT_TRUE(f.bOpen(sCode.c_str(), bWeek));
        ASSERT_EQ(+f.iWrite(a.data(), static_cast<uint32_t>(a.size())), static_cast<int>(a.size()));
    }
    void vWriteMinutes(const std::string& sCode, const std::vector<KIV::CommonRecord<long, 7>>& a) {
        KIV::MinHisFile f(false);
        ASSERT_TRUE(f.bOpen(sCode.c_str(), true));
        ASSERT_EQ(+f.iWrite(a.data(), static_cast<uint32_t>(a.size())), static_cast<int>(a.size()));
    }
    // Loads with the members of m_tServices as they stand at the call. Each call destroys the
    // context of the call before, so a reference from an earlier rLoad must not be used
    // afterwards. Period codes 0, 1 and 2 are day, week and month bars, 3 is five minutes and 6
    // twenty minutes.
    T_FSHistoryContext& rLoad(int iPeriodCode) {
        m_pContext = std::make_unique<T_FSHistoryContext>(m_tServices);
        m_pContext->m_iPeriodCode = iPeriodCode;
        vSetCommodityKey(m_pContext->m_tLocator.tKey, 0, 9901);
        m_pContext->m_tLocator.iRow = 5;
        m_pContext->iLoad();
        return *m_pContext;
    }
    C_FakeBarServices m_tServices;
    // The context refers to m_tServices and is declared after it, so it is destroyed first.
    std::unique_ptr<T_FSHistoryContext> m_pContext;
};

// The kinds given to iPeriodNumber count from 1 (day, week, month), one more than the period codes
// given to rLoad.
TEST(FsPeriodNumber, WeekAndMonthKeysAgreeWithTheCalendar) {
    // Every day of 1970-2037: the month of its noon, and weeks that turn on
    // Sunday.
    int iLastWeek = iPeriodNumber(2, 0);
    for (int iDay = 0; iDay < 24837; ++iDay) {
        time_t t = static_cast<time_t>(iDay) * 86400 + 43200;
        struct tm tm {};
        ASSERT_NE(gmtime_r(&t, &tm), nullptr);
        // Months count from January 1970 as 0, so February 1971 is 1 * 12 + 1 = 13.
        ASSERT_EQ(iPeriodNumber(3, iDay), (tm.tm_year + 1900 - 1970) * 12 + tm.tm_mon) << iDay;
        int iWeek = iPeriodNumber(2, iDay);
        // The week number has to change on every Sunday and on no other day. Day 0 was a Thursday,
        // so the first change comes at day 3.
        ASSERT_EQ(iWeek != iLastWeek, tm.tm_wday == 0 && iDay > 0) << iDay;
        iLastWeek = iWeek;
        ASSERT_EQ(iPeriodNumber(1, iDay), iDay);
    }
}

TEST_F(FsHistoryBars, DayBarsAndToday) {
    vWriteDays("9901", {tDay(19990, 5000, 10), tDay(19991, 5100, 0), tDay(19992, 5200, 30)});
    struct T_Case {
        const char* pszName;
        int iToday;
        bool bHasLive, bAddLive;
        float fLiveVolume;
        std::vector<T_BarWant> aTail; // the bars after the file's three
    };
    // Without a live record today's bar repeats the last bar's prices (52, 51, 54, 49) with volume
    // 0, but a live record with volume 0 adds no bar. Nothing is added either when the file
    // already ends today or when the live bar is switched off.
    const std::vector<T_Case> aCases = {
        {"a live bar for today", 19995, true, true, 77, {{19995, 53, 52, 54, 51, 77}}},
        {"file ends today", 19992, true, true, 77, {}},
        {"no live record", 19995, false, true, 0, {{19995, 52, 51, 54, 49, 0}}},
        {"live volume 0", 19995, true, true, 0, {}},
        {"more windows, FS_REALTIME off", 19995, true, false, 77, {}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_tServices.m_iToday = c.iToday;
        m_tServices.m_bHasLive = c.bHasLive;
        m_tServices.m_bAddLive = c.bAddLive;
        m_tServices.m_tLive = T_FSLiveRecord{53, 52, 54, 51, c.fLiveVolume};
        T_FSHistoryContext& t = rLoad(0);
        std::vector<T_BarWant> aWant = {{19990, 50, 49, 52, 47, 10},
                                        {19991, 50, 50, 50, 50, 0}, // a day without trades: the previous close
                                        {19992, 52, 51, 54, 49, 30}};
        aWant.insert(aWant.end(), c.aTail.begin(), c.aTail.end());
        EXPECT_EQ(aBarsOf(t), aWant);
        EXPECT_EQ(t.m_iStart, 0);
    }
}

TEST_F(FsHistoryBars, MissingDayFileStopsTheLoad) {
    // The live record is there to show that a missing day file stops the load before today's bar
    // is added. A start of -1 tells this from the week load below, which also finds no file but
    // starts at 0.
    m_tServices.m_bHasLive = true;
    m_tServices.m_tLive = T_FSLiveRecord{53, 52, 54, 51, 77};
    T_FSHistoryContext& t = rLoad(0);
    EXPECT_EQ(t.m_iStart, -1);
    EXPECT_EQ(t.m_iCount, 0);
    // Week and month: no file, no bars, start 0; today's bar alone.
    T_FSHistoryContext& w = rLoad(1);
    EXPECT_EQ(w.m_iStart, 0);
    EXPECT_EQ(aBarsOf(w), (std::vector<T_BarWant>{{20000, 53, 52, 54, 51, 77}}));
}

TEST_F(FsHistoryBars, FirstDayWithoutTradesKeepsItsPrices) {
    // The first day has no earlier close to take, so its own prices stay; the second day is
    // flattened to the first one's close of 50.
    vWriteDays("9901", {tDay(19990, 5000, 0), tDay(19991, 5100, 0)});
    m_tServices.m_iToday = 19991;
    T_FSHistoryContext& t = rLoad(0);
    EXPECT_EQ(aBarsOf(t), (std::vector<T_BarWant>{{19990, 50, 49, 52, 47, 0}, {19991, 50, 50, 50, 50, 0}}));
}

TEST_F(FsHistoryBars, HeaderClaimingMoreRecordsThanTheFileHolds) {
    vWriteDays("9901", {tDay(19990, 5000, 10), tDay(19991, 5100, 20)});
    // The header's count (offset 8) raised to 1000 records.
    std::string sRel;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot))
        if (e.is_regular_file() && e.path().filename().string().find("9901") != std::string::npos)
            sRel = std::filesystem::relative(e.path(), m_sRoot).string();
    ASSERT_FALSE(sRel.empty());
    std::string s = sGet(sRel);
    uint32_t uClaim = 1000;
    std::memcpy(&s[8], &uClaim, 4);
    vPut(sRel, s);
    m_tServices.m_iToday = 19991;
    T_FSHistoryContext& t = rLoad(0);
    // The count has to follow the records present, not the claimed 1000. The close of 51 shows
    // that the second record is still read from its own place.
    EXPECT_EQ(t.m_iCount, 2);
    EXPECT_EQ(+t.pBar(1)->fClose, 51);
}

// Day 0 was a Thursday, so adding 4 makes the key change on Sundays: day 19995 gives 19999 / 7 =
// 2857, day 19994 still 2856. The loaded bar is dated by m_sFirstDay.
KIV::WMRecord tWeek(int iDay, uint32_t uClose, uint32_t uVolume) {
    KIV::WMRecord r;
    r.m_Key = static_cast<int16_t>((iDay + 4) / 7);
    r.m_sFirstDay = static_cast<int16_t>(iDay);
    r.m_sEndDay = static_cast<int16_t>(iDay + 5);
    r.m_aValue[0] = uClose;
    r.m_aValue[1] = uClose - 100;
    r.m_aValue[2] = uClose + 200;
    r.m_aValue[3] = uClose - 300;
    r.m_aValue[4] = uVolume;
    return r;
}

TEST_F(FsHistoryBars, WeekBarsAndTheCurrentWeek) {
    // Day 19995 is a Sunday: weeks 19995-20001 and 20002-20008.
    ASSERT_EQ(iPeriodNumber(2, 19995), iPeriodNumber(2, 20001));
    ASSERT_NE(iPeriodNumber(2, 20001), iPeriodNumber(2, 20002));
    vWriteWeeks("9901", true, {tWeek(19988, 5000, 10), tWeek(19996, 5200, 30)});
    struct T_Case {
        const char* pszName;
        int iToday;
        bool bHasLive;
        std::vector<T_BarWant> aWant;
    };
    // The live record is merged into the bar of its week: the close becomes 53, the open stays 51,
    // the high is max(54, 60) = 60, the low min(49, 40) = 40 and the volume 30 + 77 = 107. A later
    // week gets a bar of its own, dated today and not at the week's start.
    const std::vector<T_Case> aCases = {
        {"the same week, updated in place", 20001, true, {{19988, 50, 49, 52, 47, 10}, {19996, 53, 51, 60, 40, 107}}},
        {"the same week without a live record", 20001, false, {{19988, 50, 49, 52, 47, 10}, {19996, 52, 51, 54, 49, 30}}},
        {"a later week appended", 20004, true,
         {{19988, 50, 49, 52, 47, 10}, {19996, 52, 51, 54, 49, 30}, {20004, 53, 52, 60, 40, 77}}},
        {"an earlier week: nothing", 19990, true, {{19988, 50, 49, 52, 47, 10}, {19996, 52, 51, 54, 49, 30}}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_tServices.m_iToday = c.iToday;
        m_tServices.m_bHasLive = c.bHasLive;
        m_tServices.m_tLive = T_FSLiveRecord{53, 52, 60, 40, 77};
        EXPECT_EQ(aBarsOf(rLoad(1)), c.aWant);
    }
}

TEST_F(FsHistoryBars, WeekCountAboveTheCapIsCapped) {
    std::vector<KIV::WMRecord> a;
    // 32800 different keys do not fit into the 32768 non-negative values of a 16-bit number, so
    // they run from -16400 to 16399, which keeps them distinct and ascending.
    for (int i = 0; i < 32800; ++i) {
        KIV::WMRecord r = tWeek(0, 5000, 1);
        r.m_Key = static_cast<int16_t>(i - 16400);
        r.m_sFirstDay = static_cast<int16_t>(i - 16400);
        a.push_back(r);
    }
    vWriteWeeks("9901", false, a);
    m_tServices.m_bAddLive = false;
    T_FSHistoryContext& t = rLoad(2);
    // Of the 32800 records the oldest 32800 - 32766 = 34 are dropped, so the first bar kept has
    // day 34 - 16400 = -16366.
    ASSERT_EQ(t.m_iCount, 32766);
    EXPECT_EQ(+t.pBar(32765)->iDay, 32800 - 1 - 16400) << "the newest records are kept";
    EXPECT_EQ(+t.pBar(0)->iDay, 32800 - 32766 - 16400);
}

// The key counts minutes: day * 1440 plus the minute of the day at which the record ends, so 545
// is 09:05, the end of the first five minutes. High and low lie 0.10 above and below the close.
KIV::CommonRecord<long, 7> tFive(int iMinuteKey, uint32_t uClose, uint32_t uVolume) {
    KIV::CommonRecord<long, 7> r;
    r.m_Key = iMinuteKey;
    r.m_aValue[0] = uClose;
    r.m_aValue[1] = uClose;
    r.m_aValue[2] = uClose + 10;
    r.m_aValue[3] = uClose - 10;
    r.m_aValue[4] = uVolume;
    return r;
}

TEST_F(FsHistoryBars, TwentyMinuteBarsAndLiveTicks) {
    // Three days of 54 records (09:00-13:30); the last (D - 1) days are read.
    std::vector<KIV::CommonRecord<long, 7>> a;
    for (int d = 0; d < 3; ++d)
        for (int k = 0; k < 54; ++k) a.push_back(tFive((19990 + d) * 1440 + 545 + 5 * k, 5000 + 100 * k, 1));
    vWriteMinutes("9901", a);
    m_tServices.m_iToday = 19995;
    // Tick times are seconds of the day in 16 bits, 32400 being 09:00, and prices are in
    // hundredths. The tick without a price has volume 9, so the second bar's volume of 0 proves
    // that the whole tick is left out.
    m_tServices.m_aTicks = {
        {static_cast<uint16_t>(32400 + 60), 6000, 5},  // 09:01: the first bar
        {static_cast<uint16_t>(32400 + 1300), 6100, 0}, // 09:21: the second bar
        {static_cast<uint16_t>(32400 + 1400), 0, 9},    // no price: skipped
        {static_cast<uint16_t>(49500), 6200, 7},        // 13:45: the last bar, none after 13:30
    };
    T_FSHistoryContext& t = rLoad(6); // four records a bar
    // The oldest of the three days is not read. 54 records make 13 bars of four and one of two, so
    // a day has 14 bars, and a bar does not run on into the next day.
    const int iHistory = 2 * 14;
    ASSERT_GE(t.m_iCount, iHistory);
    const T_FSBar* pLastOfDay = t.pBar(13);
    EXPECT_EQ(+pLastOfDay->iDay, 19991);
    EXPECT_EQ(+pLastOfDay->fOpen, 50 + 52); // records 52 and 53 of the day
    EXPECT_EQ(+pLastOfDay->fClose, 50 + 53);
    EXPECT_EQ(+pLastOfDay->fVolume, 2);
    EXPECT_EQ(+t.pBar(0)->fHigh, 50 + 3 + 0.1f);
    EXPECT_EQ(+t.pBar(0)->fLow, 50 - 0.1f);
    EXPECT_EQ(+t.pBar(0)->fVolume, 4);
    EXPECT_EQ(+t.pBar(14)->iDay, 19992);
    // Today: 09:00 + k x 20 minutes up to 13:20 start a bar: 14 bars.
    ASSERT_EQ(t.m_iCount, iHistory + 14);
    const T_FSBar* p0 = t.pBar(iHistory);
    EXPECT_EQ(+p0->iDay, 19995);
    EXPECT_EQ(+p0->fOpen, 60);
    EXPECT_EQ(+p0->fVolume, 5);
    EXPECT_EQ(+t.pBar(iHistory + 1)->fClose, 61);
    EXPECT_EQ(+t.pBar(iHistory + 1)->fVolume, 0);
    // The tick at 13:45 goes into the bar that starts at 13:20 and gets no bar of its own. As the
    // only tick there, it sets open and close alike.
    const T_FSBar* pLast = t.pBar(iHistory + 13);
    EXPECT_EQ(+pLast->fClose, 62);
    EXPECT_EQ(+pLast->fOpen, 62);
    EXPECT_EQ(+pLast->fVolume, 7);
    EXPECT_EQ(+t.pBar(iHistory + 12)->fClose, 61) << "bars without ticks carry the close";
}

TEST_F(FsHistoryBars, EveningTickTimesWrap) {
    std::vector<KIV::CommonRecord<long, 7>> a;
    // Two days are written because the oldest is not read, which leaves one day of 54 bars before
    // today's 54.
    for (int d = 0; d < 2; ++d)
        for (int k = 0; k < 54; ++k) a.push_back(tFive((19990 + d) * 1440 + 545 + 5 * k, 5000, 1));
    vWriteMinutes("9901", a);
    m_tServices.m_iToday = 19995;
    // 600 + 64800 lies past 13:30: the tick goes into the day's last bar.
    m_tServices.m_aTicks = {{600, 7000, 3}};
    T_FSHistoryContext& t = rLoad(3); // five-minute bars
    ASSERT_EQ(t.m_iCount, 54 + 54);
    // Taken as it stands, 600 would be 00:10, ahead of the first bar. The bar before the last
    // shows that the price of 70 touched nothing earlier: it still carries the old close of 50.
    EXPECT_EQ(+t.pBar(54 + 53)->fClose, 70);
    EXPECT_EQ(+t.pBar(54 + 52)->fClose, 50);
}

TEST_F(FsHistoryBars, AdjustedBarsOnlyWithDivUse) {
    vWriteDays("9901", {tDay(19990, 5000, 10), tDay(19991, 5100, 20)});
    m_tServices.m_iToday = 19991;
    m_tServices.m_bDivUse = false;
    T_FSHistoryContext& t = rLoad(0);
    EXPECT_TRUE(t.m_aAdjusted.empty());
    EXPECT_EQ(m_tServices.m_iDividendLoads, 0);
    m_tServices.m_bDivUse = true;
    // This load replaces the context that t refers to, so from here on u alone is used.
    T_FSHistoryContext& u = rLoad(0);
    ASSERT_EQ(u.m_aAdjusted.size(), 2u);
    EXPECT_EQ(m_tServices.m_iDividendLoads, 1);
    // Without events the adjusted bars are the plain ones.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(+u.pAdjusted(i)->fClose, +u.pBar(i)->fClose);
        EXPECT_EQ(+u.pAdjusted(i)->iDay, +u.pBar(i)->iDay);
    }
    EXPECT_TRUE(rLoad(1).m_aAdjusted.empty()) << "week bars have none";
}

TEST_F(FsHistoryBars, AdjustedBarsOnTheOldestBarsBasis) {
    vWriteDays("9901", {tDay(19990, 5000, 10), tDay(19991, 5100, 20), tDay(19992, 5200, 30)});
    m_tServices.m_iToday = 19992;
    m_tServices.m_bDivUse = true;
    N_GUI::T_DivEvent e;
    // lDate is in seconds from 1970; the 18000 puts the event five hours into day 19991 and leaves
    // it on that day.
    e.lDate = 19991 * 86400 + 18000;  // ex-rights on the second day, 2024-09-25
    e.fEXR = 1.0f;                   // one share per ten
    e.fDIV = 2.0f;
    m_tServices.m_aEvents = {e};
    T_FSHistoryContext& t = rLoad(0);
    ASSERT_EQ(t.m_iCount, 3);
    // The first bar is the basis and stays at 50. The second closes at 51 * 1.1 + 2 = 58.1 and the
    // third has its high at 54 * 1.1 + 2 = 61.4, while its volume stays 30.
    EXPECT_FLOAT_EQ(+t.pAdjusted(0)->fClose, 50.0f);
    // Later bars go back to the first bar's basis: P x (1 + s / 10) + c.
    EXPECT_FLOAT_EQ(+t.pAdjusted(1)->fClose, 51.0f * 1.1f + 2.0f);
    EXPECT_FLOAT_EQ(+t.pAdjusted(2)->fHigh, 54.0f * 1.1f + 2.0f);
    EXPECT_FLOAT_EQ(+t.pAdjusted(2)->fVolume, 30.0f);
    EXPECT_FLOAT_EQ(+t.pBar(2)->fHigh, 54.0f) << "the plain bars stay";
}

// The store as the program builds it from the server's archives: the bars
// from the ex-rights day on go back to the first bar's basis, those before
// stay, whatever day of the bars the event falls on.
TEST_F(FsHistoryBars, TheDividendStoresEventsAdjustTheBarsFromTheirExDay) {
    vWriteDays("9901", {tDay(19990, 5000, 10), tDay(19991, 5100, 20), tDay(19992, 5200, 30), tDay(19995, 5300, 40)});
    m_tServices.m_iToday = 19995;
    m_tServices.m_bDivUse = true;
    m_tServices.m_bRealStore = true;
    // The bars are those of 24, 25, 26 and 29 September. An event on the 28th, a day without a
    // bar, counts from the next bar, the 29th. One on the first bar's own day moves nothing, since
    // that bar is the basis, and one after the last bar has no bar to move.
    struct T_Case {
        int32_t iExDate;      // yyyymmdd
        int iFirstAdjusted;   // the first bar moved; 4 for none
    };
    // Days 19990-19992 are 24-26 September 2024, day 19995 the 29th.
    for (const T_Case& c : std::vector<T_Case>{{20240925, 1}, {20240926, 2}, {20240928, 3}, {20240929, 3},
                                                {20240924, 4}, {20241001, 4}}) {
        SCOPED_TRACE(c.iExDate);
        N_QuoteServer::T_DividendEvent e;
        e.iDate = c.iExDate;
        e.dStock = 1.0;  // one share per ten
        e.dCash = 2.0;
        std::string sError;
        // The converted store is removed before each case, so it is built anew from this case's
        // archives.
        std::filesystem::remove(sAt("HIS/MISC/DIV/DIV_FILE"));
        // 9902 gets the same event: taking both for 9901 would apply the factor twice and show up
        // in the closes.
        ASSERT_TRUE(N_QuoteServer::bWriteDivArchives({{"9901", e}, {"9902", e}}, sError)) << sError;
        C_DivTrans tConvert;
        ASSERT_TRUE(tConvert.bConvertArchives(true));
        T_FSHistoryContext& t = rLoad(0);
        ASSERT_EQ(t.m_iCount, 4);
        ASSERT_EQ(t.m_aAdjusted.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const float fPlain = t.pBar(i)->fClose;
            EXPECT_FLOAT_EQ(+t.pAdjusted(i)->fClose, i >= c.iFirstAdjusted ? fPlain * 1.1f + 2.0f : fPlain) << i;
        }
    }
}

class C_FsWindows : public I_FolderEnvironment {
public:
    explicit C_FsWindows(int n) : m_n(n) {}
    bool bNetworkMode() const override { return false; }
    std::string sNodeFolder() const override { return ""; }
    int iScreenCount() const override { return m_n; }
    int iCurrentScreenIndex() const override { return 0; }
    int m_n;
};

TEST(FsBarServices, LiveBarWithOneWindowOrRealTime) {
    struct T_Case {
        int iWindows;
        bool bRealTime, bLive;
    };
    // One window gets the live bar whatever bFsRealTime says; with two or four windows the setting
    // decides.
    const T_Case aCases[] = {{1, false, true}, {1, true, true}, {2, false, false}, {2, true, true}, {4, false, false}};
    const bool bOld = g_tConfig.bFsRealTime;
    for (const T_Case& c : aCases) {
        C_FsWindows tWindows(c.iWindows);
        vSetFolderEnvironment(&tWindows);
        g_tConfig.bFsRealTime = c.bRealTime;
        EXPECT_EQ(rFSProgramBarServices().bAddLiveBar(), c.bLive) << c.iWindows << " " << c.bRealTime;
        // tWindows ends with this pass of the loop, so the global pointer to it must be cleared
        // here.
        vSetFolderEnvironment(nullptr);
    }
    g_tConfig.bFsRealTime = bOld;
}

TEST_F(FsHistoryBars, FuturesRouteHasNoDayFile) {
    // The context is built by hand because rLoad would set a commodity key and not the route key
    // needed here.
    T_FSHistoryContext t(m_tServices);
    t.m_iPeriodCode = 0;
    vSetRouteKey(t.m_tLocator.tKey, 3, 1, 1);
    t.iLoad();
    EXPECT_EQ(t.m_iCount, 0);
}

TEST_F(FsHistoryBars, SimulatedMarketDayFileOf2330) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, iTradeDay, 750, 2);
    N_QuoteServer::C_HistoryMaker::T_Counts tCounts;
    ASSERT_TRUE(maker.bWriteAll(tCounts, nullptr));
    std::vector<KIV::DayRecord46> aFile;
    {
        KIV::DayHisFile f(true);
        ASSERT_TRUE(f.bOpen("2330"));
        aFile.resize(f.m_iRecordCount);
        ASSERT_EQ(+f.iReadLast(aFile.data(), f.m_iRecordCount), static_cast<int>(aFile.size()));
    }
    ASSERT_GT(aFile.size(), 700u);
    m_tServices.m_sCode = "2330";
    m_tServices.m_iToday = iTradeDay;
    for (bool bLive : {false, true}) {
        SCOPED_TRACE(bLive);
        m_tServices.m_bAddLive = bLive;
        m_tServices.m_bHasLive = true;
        m_tServices.m_tLive = T_FSLiveRecord{600, 590, 610, 580, 1234};
        T_FSHistoryContext& t = rLoad(0);
        // The maker's file ends before the trade day, so the live record adds exactly one bar
        // after the file's own.
        ASSERT_EQ(t.m_iCount, static_cast<int>(aFile.size()) + (bLive ? 1 : 0));
        for (size_t i = 0; i < aFile.size(); ++i) {
            auto a = KIV::aValuesOf(aFile[i]);
            const T_FSBar* p = t.pBar(static_cast<int>(i));
            ASSERT_EQ(+p->iDay, aFile[i].m_Key) << i;
            // A day without trades is loaded with the previous close, so its stored close is left
            // out of the comparison.
            if (a[4] != 0) ASSERT_EQ(+p->fClose, static_cast<float>(a[0]) / 100.0f) << i;
            ASSERT_EQ(+p->fVolume, static_cast<float>(a[4])) << i;
        }
        if (bLive) EXPECT_EQ(+t.pBar(t.m_iCount - 1)->iDay, iTradeDay);
    }
}

} // namespace
