// The ex-rights adjuster of the chart documents: day bars against the
// exchange's reference price, the first-day rules of week and month bars,
// events inside a bar's period, capital reductions, several events in the
// adjuster's order, and the next event.
#include "chart/view/ChartDivTranslate.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>

namespace {

// Noon keeps (lTime - 1) / 86400 on the bar's own day; a time of exactly midnight would fall to
// the day before. The cast to int32_t holds for dates up to January 2038.
int32_t lNoon(int y, int m, int d) { return static_cast<int32_t>(N_Tek::llDaysFromCivil(y, m, d) * 86400 + 43200); }

// The prices come in the order close, open, high, low, not the usual open first: tBar(t, 50, 40,
// 60, 30) closes at 50 and opens at 40. The volume is a fixed marker that lets a test see whether
// fields other than prices survive the translation.
T_GRID_REC tBar(int32_t lTime, float c, float o, float h, float l) {
    T_GRID_REC r;
    r.lTime = lTime;
    r.fClose = c;
    r.fOpen = o;
    r.fHigh = h;
    r.fLow = l;
    r.fVolume = 1234;
    return r;
}

// b is the expected value. The tolerance is relative above 1 and absolute below it, so at 645 a
// difference of 0.00645 passes, which leaves room for float rounding.
bool bNear(double a, double b) { return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(b)); }

// The exchange's reference price after an event: (P - cash) / (1 + stock / 10).
double dReference(double p, double s, double c) { return (p - c) / (1 + s / 10); }

TEST(ChartDivTranslate, DayBarBeforeAnEventWithTheReferenceAfter) {
    C_ChartDivTranslate a;
    a.vSetEvents({{lNoon(2024, 7, 10), 1, 2}});
    a.m_lRefTime = lNoon(2024, 7, 20);
    T_GRID_REC out;
    // The bar lies before the event and the reference after it, so the price goes down: (57 - 2) /
    // 1.1 = 50.
    ASSERT_TRUE(a.bTranslateRecord(tBar(lNoon(2024, 7, 1), 57, 57, 57, 57), out, &iDayKey));
    EXPECT_FLOAT_EQ(out.fClose, 50);
    EXPECT_FLOAT_EQ(out.fVolume, 1234) << "other fields are copied";
    EXPECT_EQ(out.lTime, lNoon(2024, 7, 1));
    // The reference before the event: unchanged; a bar after it is raised.
    a.m_lRefTime = lNoon(2024, 7, 2);
    // Bar and reference now both lie before 10 July, so no event stands between them.
    ASSERT_TRUE(a.bTranslateRecord(tBar(lNoon(2024, 7, 1), 57, 57, 57, 57), out, &iDayKey));
    EXPECT_FLOAT_EQ(out.fClose, 57);
    // With the reference on the earlier side the formula is inverted, p * 1.1 + 2, for each price:
    // 50 gives 57, 40 gives 46, 60 gives 68 and 30 gives 35.
    ASSERT_TRUE(a.bTranslateRecord(tBar(lNoon(2024, 7, 15), 50, 40, 60, 30), out, &iDayKey));
    EXPECT_FLOAT_EQ(out.fClose, 57);
    EXPECT_FLOAT_EQ(out.fOpen, 46);
    EXPECT_FLOAT_EQ(out.fHigh, 68);
    EXPECT_FLOAT_EQ(out.fLow, 35);
    // The event's own day, reference later: a day's first day is the day.
    a.m_lRefTime = lNoon(2024, 7, 20);
    // A bar on the event's day already trades at the adjusted price. Treating it as a bar before
    // the event would turn 57 into 50.
    ASSERT_TRUE(a.bTranslateRecord(tBar(lNoon(2024, 7, 10), 57, 57, 57, 57), out, &iDayKey));
    EXPECT_FLOAT_EQ(out.fClose, 57);
}

TEST(ChartDivTranslate, SingleEventsMatchTheReferencePrice) {
    struct T_Case {
        float fStock, fCash;
    };
    // A negative stock figure is a capital reduction and makes the divisor smaller than 1, so the
    // price goes up: -3 at 57 gives 57 / 0.7 = 81.43. The other pairs cover stock alone, cash
    // alone and both together.
    for (const T_Case& e : {T_Case{1, 2}, T_Case{0, 3.5f}, T_Case{2.5f, 0}, T_Case{0.3f, 1.2f}, T_Case{-3, 0}, T_Case{-1.5f, 2}}) {
        for (float p : {12.35f, 57.0f, 101.5f, 645.0f}) {
            SCOPED_TRACE(testing::Message() << e.fStock << "/" << e.fCash << " at " << p);
            C_ChartDivTranslate a;
            a.vSetEvents({{lNoon(2023, 9, 12), e.fStock, e.fCash}});
            a.m_lRefTime = lNoon(2023, 9, 30);
            T_GRID_REC out;
            a.bTranslateRecord(tBar(lNoon(2023, 9, 4), p, p, p, p), out, &iDayKey);
            EXPECT_TRUE(bNear(out.fClose, dReference(p, e.fStock, e.fCash))) << out.fClose;
            // Forward: the inverse.
            a.m_lRefTime = lNoon(2023, 9, 1);
            a.bTranslateRecord(tBar(lNoon(2023, 9, 20), p, p, p, p), out, &iDayKey);
            // For stock 0.3 and cash 1.2 a price of 12.35 becomes 12.35 * 1.03 + 1.2 = 13.9205.
            // The cash is added after the multiplication, because going backward it was taken off
            // before the division.
            EXPECT_TRUE(bNear(out.fClose, p * (1 + e.fStock / 10.0) + e.fCash)) << out.fClose;
        }
    }
}

TEST(ChartDivTranslate, TwoEventsGoNewestFirstBackward) {
    C_ChartDivTranslate a;
    // The later event is passed first, so the front element checked below shows that vSetEvents
    // orders by time itself and callers need not.
    a.vSetEvents({{lNoon(2022, 8, 1), 1, 2}, {lNoon(2022, 6, 1), 2, 1}});  // sorted on the way in
    ASSERT_EQ(a.m_vEvents.front().lTime, lNoon(2022, 6, 1));
    a.m_lRefTime = lNoon(2022, 9, 1);
    T_GRID_REC out;
    a.bTranslateRecord(tBar(lNoon(2022, 5, 2), 60, 60, 60, 60), out, &iDayKey);
    const double F1 = 1.2, c1 = 1, F2 = 1.1, c2 = 2;
    // The August event is undone first: (60 - 2) / 1.1 = 52.727, then (52.727 - 1) / 1.2 = 43.106.
    // The other order would give 42.879, far outside the tolerance, so this line fixes the order
    // as well as the formula.
    EXPECT_TRUE(bNear(out.fClose, (60 - c2 - c1 * F2) / (F1 * F2))) << out.fClose;
    // Only the event between bar and reference counts.
    a.bTranslateRecord(tBar(lNoon(2022, 7, 1), 60, 60, 60, 60), out, &iDayKey);
    EXPECT_TRUE(bNear(out.fClose, (60 - c2) / F2));
    // With the reference moved between the two events, the August one no longer applies and only
    // June's remains: (60 - 1) / 1.2 = 49.167.
    a.m_lRefTime = lNoon(2022, 7, 1);
    a.bTranslateRecord(tBar(lNoon(2022, 5, 2), 60, 60, 60, 60), out, &iDayKey);
    EXPECT_TRUE(bNear(out.fClose, (60 - c1) / F1));
}

TEST(ChartDivTranslate, EventInsideAWeekOrMonthBar) {
    C_TraceCapture oTrace;
    const int32_t lWeekBar = lNoon(2024, 3, 8);  // the week of Sunday 3 March 2024, to Friday
    struct T_Case {
        const char* pszName;
        int32_t lEvent;
        float fStock;
        T_PeriodKey f;
        int32_t lBar;
        float c, o, h, l;  // expected
    };
    // Each bar comes in as close 60, open 57, high 68, low 52. For an event after the period's
    // first day the open becomes (57 - 2) / 1.1 = 50 and the high (68 - 2) / 1.1 = 60. An event on
    // the first day leaves the whole bar alone, since all its trading came after it. A capital
    // reduction in mid-month leaves the bar alone too.
    const T_Case aCases[] = {
        // Wednesday: open and high restored, the close kept, the low lowered to the new open.
        {"wednesday", lNoon(2024, 3, 6), 1, &iWeekKey, lWeekBar, 60, 50, 60, 50},
        {"monday", lNoon(2024, 3, 4), 1, &iWeekKey, lWeekBar, 60, 57, 68, 52},
        {"month, 15th", lNoon(2024, 3, 15), 1, &iMonthKey, lNoon(2024, 3, 29), 60, 50, 60, 50},
        {"month, 1st", lNoon(2024, 3, 1), 1, &iMonthKey, lNoon(2024, 3, 29), 60, 57, 68, 52},
        {"month, capital reduction", lNoon(2024, 3, 15), -2, &iMonthKey, lNoon(2024, 3, 29), 60, 57, 68, 52},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        C_ChartDivTranslate a;
        a.vSetEvents({{c.lEvent, c.fStock, 2}});
        a.m_lRefTime = lNoon(2024, 6, 28);
        T_GRID_REC out;
        a.bTranslateRecord(tBar(c.lBar, 60, 57, 68, 52), out, c.f);
        EXPECT_FLOAT_EQ(out.fClose, c.c);
        EXPECT_FLOAT_EQ(out.fOpen, c.o);
        EXPECT_FLOAT_EQ(out.fHigh, c.h);
        EXPECT_FLOAT_EQ(out.fLow, c.l);
    }
    // The capital reduction case has to leave a trace with the bar's day first and the reduction's
    // day second, both counted in days from 1970.
    const std::string sLine = "當日日期[" + std::to_string((lNoon(2024, 3, 29) - 1) / 86400) + "] 減資日期[" +
                              std::to_string((lNoon(2024, 3, 15) - 1) / 86400) + "]";
    EXPECT_TRUE(oTrace.bHasLineStarting(sLine));
    // Forward inside a week: close and low raised, the open kept.
    C_ChartDivTranslate a;
    a.vSetEvents({{lNoon(2024, 3, 6), 1, 2}});
    // A reference before the bar turns the direction round, so now the close is the part to be
    // adjusted: 50 * 1.1 + 2 = 57.
    a.m_lRefTime = lNoon(2024, 2, 2);
    T_GRID_REC out;
    a.bTranslateRecord(tBar(lWeekBar, 50, 49, 55, 45), out, &iWeekKey);
    EXPECT_FLOAT_EQ(out.fClose, 57);
    EXPECT_FLOAT_EQ(out.fOpen, 49);
    // The high is not adjusted by the formula, which would give 62.5; it is only lifted from 55 to
    // the new close, so that the bar still encloses its prices.
    EXPECT_FLOAT_EQ(out.fHigh, 57);
    EXPECT_FLOAT_EQ(out.fLow, 49) << "the raised low 51.5 is lowered to the open";
}

TEST(ChartDivTranslate, FirstTradingDayRules) {
    struct T_Case {
        int y, m, d;
        T_PeriodKey f;
        bool bFirst;
    };
    // 2 October 2023 counts as the first day of its month because the 1st was a Sunday, while 2
    // April 2024 does not, as the 1st was a Monday. With the day key each date is its own first
    // day.
    for (const T_Case& c : {T_Case{2024, 3, 4, &iWeekKey, true}, T_Case{2024, 3, 5, &iWeekKey, false},
                            T_Case{2024, 6, 1, &iMonthKey, true}, T_Case{2023, 10, 2, &iMonthKey, true},
                            T_Case{2024, 4, 2, &iMonthKey, false}, T_Case{2024, 4, 3, &iDayKey, true}}) {
        EXPECT_EQ(C_ChartDivTranslate::bIsFirstDay(lNoon(c.y, c.m, c.d), c.f), c.bFirst) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(ChartDivTranslate, NextEventAndNoEvents) {
    C_ChartDivTranslate a;
    T_GRID_REC out;
    EXPECT_FALSE(a.bNextEvent(tBar(lNoon(2024, 1, 1), 1, 1, 1, 1), out));
    a.bTranslateRecord(tBar(lNoon(2024, 1, 1), 9, 8, 10, 7), out, &iDayKey);
    EXPECT_FLOAT_EQ(out.fClose, 9) << "no events: the bar itself";
    a.vSetEvents({{lNoon(2024, 5, 2), 1, 0}, {lNoon(2024, 2, 1), 0, 1}});
    ASSERT_TRUE(a.bNextEvent(tBar(lNoon(2024, 1, 1), 1, 1, 1, 1), out));
    EXPECT_EQ(out.lTime, lNoon(2024, 2, 1));
    // The comparison is strict, so passing an event's own time moves on to the following event
    // instead of finding the same one again.
    ASSERT_TRUE(a.bNextEvent(tBar(lNoon(2024, 2, 1), 1, 1, 1, 1), out));
    EXPECT_EQ(out.lTime, lNoon(2024, 5, 2)) << "later than the bar, not equal";
    EXPECT_FALSE(a.bNextEvent(tBar(lNoon(2024, 5, 2), 1, 1, 1, 1), out));
    // The failed load also drops the two events set above, so events of one code cannot go on
    // adjusting the bars of another.
    EXPECT_FALSE(a.bLoad("NOSUCHCODE")) << "no dividend store";
    EXPECT_FALSE(a.m_bEventsLoaded);
    EXPECT_TRUE(a.m_vEvents.empty());
}

}  // namespace

namespace {

class ChartDivStore : public C_TempDataRoot {};

TEST_F(ChartDivStore, StoreDatesBecomeNoonOfTheirDay) {
    // bLoad is given only the stock code and finds the store by itself, so folder and file name
    // have to match the path it uses under the data root.
    std::filesystem::create_directories(m_sRoot + "/HIS/MISC/DIV");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_sRoot + "/HIS/MISC/DIV/DIV_FILE").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE DivTable(ID TEXT, lYear INT, lDate INT, fEXR REAL, fDIV REAL, fZero INT);"
                           "INSERT INTO DivTable VALUES('2330',2023,20230801,0,1.0,0);"
                           // the seconds of 2023-06-01 at 00:00 beside two days of
                           // the older yyyymmdd form, one of them no calendar day
                           "INSERT INTO DivTable VALUES('2330',2023,1685595600,2.0,0,0);"
                           "INSERT INTO DivTable VALUES('2330',2023,20231399,1.0,0,0);"
                           "INSERT INTO DivTable VALUES('2317',2023,20230701,0,5.0,0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    C_TraceCapture oTrace;
    C_ChartDivTranslate a;
    ASSERT_TRUE(a.bLoad("2330"));
    // Of the four rows one belongs to 2317 and one holds 20231399, whose date comes out as 0,
    // which leaves two.
    ASSERT_EQ(a.m_iEventCount, 2) << "the row without a date is left out";
    EXPECT_TRUE(oTrace.bHasLineStarting("[Tek] dividend row of 2330 with the date 0 left out"));
    // 1685595600 is 19509 whole days and 18000 seconds; the load moves it to noon of that day,
    // 1685620800.
    EXPECT_EQ(a.m_vEvents[0].lTime, lNoon(2023, 6, 1));
    EXPECT_EQ((a.m_vEvents[0].lTime - 1) / 86400, N_Tek::llDaysFromCivil(2023, 6, 1));
    EXPECT_FLOAT_EQ(a.m_vEvents[0].fStock, 2);
    EXPECT_FLOAT_EQ(a.m_vEvents[1].fCash, 1);
    a.m_lRefTime = lNoon(2023, 12, 29);
    T_GRID_REC out;
    a.bTranslateRecord(tBar(lNoon(2023, 1, 3), 60, 60, 60, 60), out, &iDayKey);
    // The August cash goes first, then the June stock: 59 / 1.2 = 49.167. The reverse order would
    // give 60 / 1.2 - 1 = 49.
    EXPECT_TRUE(bNear(out.fClose, (60 - 1.0) / 1.2)) << "newest first: (60 - 1) / 1.2";
}

}  // namespace
