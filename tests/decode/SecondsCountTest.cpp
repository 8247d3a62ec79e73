/*
 * Checks the conversion between packet date and time records and a count of seconds in which
 * 1970-01-01 00:00:00 is 18000, not 0. Most cases run a value forward and back, so the two
 * directions check each other, while fixed numbers pin the base. The later tests cover the current
 * time read through an installed clock, and UTC ticks shown eight hours ahead on the Taipei clock.
 */
#include "decode/SecondsCount.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

struct T_Case {
    int32_t iYear;
    int iMonth, iDay, iHour, iMinute, iSecond;
    int64_t llSeconds;
};

// T_PacketDate is filled in the order year, day, month, so the last two arguments change places
// here.
T_PacketDate tDate(int32_t y, int m, int d) { return {y, static_cast<uint8_t>(d), static_cast<uint8_t>(m)}; }
// The fields are filled as minute, hour, hundredths, second, with the hundredths at 0.
T_PacketTime tTime(int h, int mi, int s) {
    return {static_cast<uint8_t>(mi), static_cast<uint8_t>(h), 0, static_cast<uint8_t>(s)};
}

TEST(SecondsCount, ConvertsBothWays) {
    const T_Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 18000},
        {1970, 1, 1, 9, 0, 0, 50400},
        {1970, 1, 2, 0, 0, 0, 18000 + 86400},
        {1969, 12, 31, 23, 59, 59, 17999},
        {2000, 2, 29, 13, 30, 5, 951831005 + 18000},
        {2000, 3, 1, 0, 0, 0, 951868800 + 18000},
        {2026, 12, 16, 8, 45, 0, 1797410700 + 18000},
        {1600, 1, 1, 0, 0, 0, -11676096000LL + 18000},
        {1900, 3, 1, 0, 0, 0, -2203891200LL + 18000},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.llSeconds);
        EXPECT_EQ(lDateTimeToSeconds(tDate(c.iYear, c.iMonth, c.iDay), tTime(c.iHour, c.iMinute, c.iSecond)),
                  c.llSeconds);
        T_PacketDate d{};
        // The nines show that every field is written, the hundredths included, even where the
        // answer is 0.
        T_PacketTime t{9, 9, 9, 9};
        vSecondsToDateTime(c.llSeconds, d, t);
        EXPECT_EQ(d.iYear, c.iYear);
        EXPECT_EQ(d.byMonth, c.iMonth);
        EXPECT_EQ(d.byDay, c.iDay);
        EXPECT_EQ(t.byHour, c.iHour);
        EXPECT_EQ(t.byMinute, c.iMinute);
        EXPECT_EQ(t.bySecond, c.iSecond);
        EXPECT_EQ(t.byHundredths, 0);
    }
}

TEST(SecondsCount, LeapDaysFollowTheGregorianRule) {
    EXPECT_TRUE(bIsValidPacketDate(tDate(2000, 2, 29)));
    EXPECT_FALSE(bIsValidPacketDate(tDate(1900, 2, 29)));
    EXPECT_TRUE(bIsValidPacketDate(tDate(2024, 2, 29)));
    EXPECT_FALSE(bIsValidPacketDate(tDate(2023, 2, 29)));
    EXPECT_FALSE(bIsValidPacketDate(tDate(2023, 13, 1)));
    // 1900-02-29 counts as the day after 1900-02-28.
    T_PacketDate d{};
    T_PacketTime t{};
    // The conversion accepts this date although bIsValidPacketDate refuses it, and normalises it
    // on the way back.
    vSecondsToDateTime(lDateTimeToSeconds(tDate(1900, 2, 29), tTime(0, 0, 0)), d, t);
    EXPECT_EQ(d.byMonth, 3);
    EXPECT_EQ(d.byDay, 1);
}

TEST(SecondsCount, EveryDayOfFourCenturiesRoundTrips) {
    // Day starts are always 18000 above a multiple of a day.
    for (int64_t day = -135140; day < 11000; day += 1) {
        // The last second of each day, where a rounding slip would give the next date. Day -1
        // gives -86400 + 18000 + 86399 = 17999, which is 1969-12-31 23:59:59. The loop starts at
        // 1600-01-01.
        int64_t s = day * 86400 + 18000 + 86399;
        T_PacketDate d{};
        T_PacketTime t{};
        vSecondsToDateTime(s, d, t);
        ASSERT_TRUE(bIsValidPacketDate(d)) << s;
        ASSERT_EQ(lDateTimeToSeconds(d, t), s);
    }
}

TEST(SecondsCount, NowAndTickTimeUseTheirBases) {
    N_Platform::C_ManualClock clock;
    clock.m_tLocal = {2026, 12, 16, 9, 1, 2, 0, 3};
    N_Platform::vSetClock(&clock);
    EXPECT_EQ(lGetNowSeconds(), lDateTimeToSeconds(tDate(2026, 12, 16), tTime(9, 1, 2)));
    T_PacketTime t{0, 0, 77, 0};
    // vSetNow fills hour, minute and second from the clock but leaves the hundredths, so 77 must
    // survive.
    t.vSetNow();
    EXPECT_EQ(t.byHour, 9);
    EXPECT_EQ(t.byMinute, 1);
    EXPECT_EQ(t.bySecond, 2);
    EXPECT_EQ(t.byHundredths, 77);
    // The clock is a local object, so its pointer is withdrawn before the test returns.
    N_Platform::vSetClock(nullptr);
    // Values below 21600 are raised by 64800, so 21599 becomes 86399; 21600 itself is unchanged.
    EXPECT_EQ(iTickTimeSeconds(21599), 21599 + 64800);
    EXPECT_EQ(iTickTimeSeconds(21600), 21600);
}

// Options and futures ticks carry UTC seconds; the lists show the Taipei clock.
TEST(SecondsCount, UtcTicksReadByTheTaipeiClock) {
    struct T_Tick {
        int32_t iYear;
        int iMonth, iDay, iHour, iMinute, iSecond;  // UTC
        const char* pszShown;
        int32_t iShownYear;
        int iShownMonth, iShownDay;
    } kCases[] = {
        {2026, 12, 18, 0, 45, 0, "08:45:00", 2026, 12, 18},   // the day session's open
        {2026, 12, 18, 5, 45, 0, "13:45:00", 2026, 12, 18},   // its close
        {2026, 12, 18, 7, 0, 0, "15:00:00", 2026, 12, 18},    // the night session's open
        {2026, 12, 18, 17, 30, 5, "01:30:05", 2026, 12, 19},  // night ticks after midnight are the next day's
        {2026, 12, 31, 20, 59, 59, "04:59:59", 2027, 1, 1},   // over the year's end
        {2026, 12, 18, 15, 59, 59, "23:59:59", 2026, 12, 18},
        {2026, 12, 18, 16, 0, 0, "00:00:00", 2026, 12, 19},
    };
    for (const T_Tick& c : kCases) {
        // Plain UTC seconds, without the 18000 that lDateTimeToSeconds adds.
        const int64_t llUtc = ((llDaysFromEpoch(c.iYear, c.iMonth, c.iDay) * 24 + c.iHour) * 60 + c.iMinute) * 60 + c.iSecond;
        EXPECT_EQ(sTaipeiTickTime(llUtc), c.pszShown) << c.iHour << ":" << c.iMinute;
        T_PacketDate d{};
        T_PacketTime t{};
        vUtcTickToTaipei(llUtc, d, t);
        EXPECT_EQ(d.iYear, c.iShownYear) << c.pszShown;
        EXPECT_EQ(d.byMonth, c.iShownMonth) << c.pszShown;
        EXPECT_EQ(d.byDay, c.iShownDay) << c.pszShown;
    }
    // Zero and negative ticks mean no time; shifted by eight hours, 0 would otherwise read
    // 08:00:00.
    for (int64_t ll : {0, -4}) EXPECT_EQ(sTaipeiTickTime(ll), "00:00:00") << "no time: " << ll;
}

}  // namespace
