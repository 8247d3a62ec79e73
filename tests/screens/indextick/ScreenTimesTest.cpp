// Every screen family writes a tick's time as the market clock read it, from
// the time its kernel stores: one table of fixed Taipei clocks (the stock
// open, the futures' day-session edges, the night session's open, a time
// past midnight and its close) against each family's formatter fed the
// clock in its kernel's own base.
#include "decode/SecondsCount.h"
#include "screens/derivatives/OptionTickFormat.h"
#include "screens/derivatives/SpreadTickPanels.h"
#include "screens/derivatives/SubsMixQuoPanels.h"
#include "screens/indextick/EmergingTickPanels.h"
#include "screens/indextick/IndexTickPanels.h"
#include "screens/indextick/TickListScreen.h"
#include "screens/tick/FutureTickListRows.h"
#include "screens/tick/TickChartGraph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

namespace {

// A Taipei clock on the trade day 2026-12-28 (a day later for a night time
// past midnight) in the bases the kernels store.
struct T_Clock {
    const char* pszWhat;
    int iDay;  // 28, or 29 past midnight
    int h, m, s;
    bool bDaySession;  // within the stocks' and warrants' day

    int64_t llCount() const {  // the program's seconds count
        T_PacketTime t{};
        t.byHour = static_cast<uint8_t>(h);
        t.byMinute = static_cast<uint8_t>(m);
        t.bySecond = static_cast<uint8_t>(s);
        return lDateTimeToSeconds(T_PacketDate{2026, static_cast<uint8_t>(iDay), 12}, t);
    }
    // The futures, options and international-finance kernels' stamp: UTC
    // seconds, the count less 46800.
    int32_t iUtc() const { return static_cast<int32_t>(llCount() - 46800); }
    // The stock, warrant and emerging-stock kernels' seconds of the day.
    int32_t iSecondsOfDay() const { return h * 3600 + m * 60 + s; }
    // The spread kernel's: the UTC seconds of the day plus eight hours (past
    // 86400 from 16:00 on).
    int32_t iSpreadStored() const { return static_cast<int32_t>((static_cast<uint32_t>(iUtc()) % 86400) + 28800); }
    std::string sShown() const {
        char sz[16];
        std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", h, m, s);
        return sz;
    }
};

const T_Clock kClocks[] = {
    {"the stocks' first second", 28, 9, 0, 1, true},
    {"the futures' open", 28, 8, 45, 0, true},
    {"the stocks' close", 28, 13, 30, 0, true},
    {"the futures' day close", 28, 13, 45, 0, true},
    {"the night session's open", 28, 15, 0, 0, false},
    {"past midnight in the night session", 29, 0, 5, 0, false},
    {"the night session's last second", 29, 4, 59, 59, false},
};

struct T_Family {
    const char* pszWhat;
    bool bNight;  // its commodities trade the night session
    std::function<std::string(const T_Clock&)> fnShown;
};

std::string sHms(int h, int m, int s) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", h, m, s);
    return sz;
}

TEST(ScreenTimes, EveryFamilyShowsTheMarketClockOfItsTick) {
    const T_Family kFamilies[] = {
        // 145's strip and futures tick lists (146, 158, the futures' lists).
        {"futures tick lists", true, [](const T_Clock& c) { return sListTickTime(c.iUtc(), false); }},
        {"stock tick lists (times of day)", false, [](const T_Clock& c) { return sListTickTime(c.iSecondsOfDay(), true); }},
        {"the Taipei tick clock", true, [](const T_Clock& c) { return sTaipeiTickTime(c.iUtc()); }},
        // 472's international-finance ticks.
        {"index tick list", true, [](const T_Clock& c) { return sIndexListTime(c.iUtc()); }},
        // 478 and 477's read-out.
        {"spread tick list", true, [](const T_Clock& c) { return sSpreadListTime(c.iSpreadStored()); }},
        {"spread tick chart", true, [](const T_Clock& c) { return sSpreadTickTime(c.iSpreadStored()); }},
        // 433 and 432: a stamp, and a time of day.
        {"option ticks (stamps)", true,
         [](const T_Clock& c) {
             int iMonth = 0, iDay = 0, h = 0, m = 0, s = 0;
             N_OptionTick::vOptionTickTime(c.iUtc(), iMonth, iDay, h, m, s);
             if (iMonth != 12 || iDay != c.iDay) return std::string("wrong day");
             return sHms(h, m, s);
         }},
        {"option ticks (times of day)", false,
         [](const T_Clock& c) {
             int iMonth = 0, iDay = 0, h = 0, m = 0, s = 0;
             N_OptionTick::vOptionTickTime(c.iSecondsOfDay(), iMonth, iDay, h, m, s);
             return sHms(h, m, s);
         }},
        // 492/493 and 542/543: the world indexes' seconds counts.
        {"index tick panels (seconds counts)", true,
         [](const T_Clock& c) {
             const struct tm tm = tmOfSecondsCount(c.llCount());
             if (tm.tm_mday != c.iDay) return std::string("wrong day");
             return sHms(tm.tm_hour, tm.tm_min, tm.tm_sec);
         }},
        // 422/423: the emerging-stock kernel's seconds of the day.
        {"emerging-stock read-out", false, [](const T_Clock& c) { return N_OCS_Tick::sReadoutTime(c.iSecondsOfDay()); }},
        // 162's warrant ticks: seconds of the day.
        {"warrant tick cells", false,
         [](const T_Clock& c) {
             std::string s;
             int32_t iColour = 0, iBack = 0;
             N_SUBS_MixQuo::T_CommodityBinding::vFormatTimeCell(c.iSecondsOfDay(), s, iColour, iBack);
             return s;
         }},
    };
    for (const T_Family& f : kFamilies)
        for (const T_Clock& c : kClocks) {
            if (!c.bDaySession && !f.bNight) continue;
            EXPECT_EQ(f.fnShown(c), c.sShown()) << f.pszWhat << ": " << c.pszWhat;
        }
}

// The tick chart's time axis (145, 473, 492, 433, 422) labels the whole hours
// of the clock, from a time of day and from a UTC stamp alike, whatever zone
// the computer runs in.
TEST(ScreenTimes, TheTickAxisLabelsTheClocksWholeHours) {
    const char* pszOld = std::getenv("TZ");
    const std::string sOld = pszOld ? pszOld : "";
    struct T_Hour {
        int iDay, h, m;
        const char* pszLabel;
    } const kHours[] = {{28, 9, 0, "9"}, {28, 9, 1, ""}, {28, 8, 45, ""}, {28, 13, 0, "13"},
                        {28, 13, 45, ""}, {28, 15, 0, "15"}, {29, 4, 0, "4"}};
    for (const char* pszZone : {"Asia/Taipei", "UTC", "EST5"}) {
        ::setenv("TZ", pszZone, 1);
        ::tzset();
        for (const T_Hour& k : kHours) {
            const T_Clock c{"", k.iDay, k.h, k.m, 0, true};
            EXPECT_EQ(N_ChartGUI::sTimeLabel(c.iUtc()), k.pszLabel) << k.h << ":" << k.m << " stamp in " << pszZone;
            if (k.iDay == 28)
                EXPECT_EQ(N_ChartGUI::sTimeLabel(c.iSecondsOfDay()), k.pszLabel) << k.h << ":" << k.m << " in " << pszZone;
        }
    }
    if (pszOld) ::setenv("TZ", sOld.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
