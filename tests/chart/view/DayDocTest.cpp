// The day document over records a fake source gives: noon stamps, price
// divisors, n-day, week, month, quarter and year grouping (against a
// calendar resampling of the same days), the title, the date texts, the
// kinds that load nothing, and the ex-rights copy after grouping.
#include "chart/view/DayDoc.h"

#include "support/ChartViewFixture.h"
#include "support/FakeTekDoc.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "history/WMPeriod.h"

namespace {

// Turns a civil date into the day number that the records use as their key; times 86400 it is the
// stamp of that day's midnight. 2024-03-11 gives 19793, so its noon is 19793 * 86400 + 43200 =
// 1710158400. The tests cast the number to int16_t for the keys, which hold up to 32767.
int iDayDocDay(int y, int m, int d) { return static_cast<int>(N_Tek::llDaysFromCivil(y, m, d)); }

// Counts the captured lines that contain the text, not the occurrences, so a line that holds it
// twice counts once. The match is a plain substring: a bracketed symbol such as [TWO] does not
// match [TWO1], because the closing bracket is part of the text.
int iLinesWith(C_TraceCapture& oTrace, const std::string& sText) {
    int n = 0;
    for (const std::string& s : oTrace.vLines()) n += s.find(sText) != std::string::npos;
    return n;
}

// The chart views' day source, with weekdays whose prices rise by 10 a day,
// and the week and month files folded from them as the history conversion
// stores them (first day, the day after the last).
class C_FakeSource : public chartview::C_DaySource {
public:
    using chartview::C_DaySource::vAddWeekdays;
    // Folds m_vDays anew on each call and compares a day only with the last record made, so the
    // days must be in date order; a period that came back later would open a second record. The
    // result says only whether the file is meant to exist: with m_bHasFile false, v is still
    // filled.
    bool bReadWeekMonth(const std::string&, bool bWeek, std::vector<KIV::WMRecord>& v) override {
        v.clear();
        for (const T_DayRecord& d : m_vDays) {
            // bWeek picks the week or the month key for the same loop, so both files follow one
            // folding rule.
            const int iKey = KIV::iPeriodKey(d.m_Key, bWeek);
            if (v.empty() || v.back().m_Key != iKey) {
                KIV::WMRecord r;
                r.m_Key = static_cast<int16_t>(iKey);
                r.m_sFirstDay = d.m_Key;
                // The new record starts as a copy of its first day, which fixes the open in
                // m_aValue[1]. The lines below then update the close [0], high [2], low [3] and
                // volume [4], but not the open.
                for (int k = 0; k < 5; ++k) r.m_aValue[k] = d.m_aValue[k];
                v.push_back(r);
            }
            KIV::WMRecord& r = v.back();
            // The end day is exclusive. For the week of Monday 4 to Friday 8 March 2024 the first
            // day is 19786 and the end day 19791, the number of Saturday the 9th; a bar stamped
            // with its last trading day must therefore step back by one.
            r.m_sEndDay = static_cast<int16_t>(d.m_Key + 1);
            r.m_aValue[0] = d.m_aValue[0];
            r.m_aValue[2] = std::max(+r.m_aValue[2], +d.m_aValue[2]);  // values: the fields are packed
            r.m_aValue[3] = std::min(+r.m_aValue[3], +d.m_aValue[3]);
            // The copy made for a new record already holds the first day's volume, so that day is
            // left out here or it would count twice. Three days of 100, 101 and 102 give 303.
            if (r.m_sFirstDay != d.m_Key) r.m_aValue[4] += d.m_aValue[4];
        }
        return m_bHasFile;
    }
    void vAddWeekdays(int iFrom, int n) {
        uint32_t k = 0;
        // Calls the base class overload that takes a record maker. The using declaration above is
        // needed for this, since this two-argument method would otherwise hide it. Day u closes at
        // 10000 + 10 * u, and the volumes count up from 100 within one call, so a test can tell
        // from a value which day it came from.
        vAddWeekdays(iFrom, n, [&k](int d, size_t u) {
            const uint32_t p = 10000 + 10 * static_cast<uint32_t>(u);
            return tDay(d, p, p - 5, p + 20, p - 20, 100 + k++);
        });
    }
};

TEST(DayDoc, ThirtyDayRecordsGiveThirtyBarsAtNoon) {
    C_FakeSource s;
    s.vAddWeekdays(iDayDocDay(2024, 1, 2), 30);
    // The arguments after the commodity are the kind, the group size and the source. Kind 0 with
    // group 1 is the plain day chart, one bar per record. The constructor loads the data, so the
    // source must be filled before this line.
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 1, &s);
    ASSERT_EQ(d.iGetRecordCount(), 30);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(d.iGetTimeAt(i), static_cast<int32_t>(s.m_vDays[i].m_Key) * 86400 + 43200);
    // The stored price is an integer: 10000 with two decimals is 100.00.
    EXPECT_FLOAT_EQ(d.m_vRecords[0].fClose, 100.0f);
    EXPECT_FLOAT_EQ(d.m_vRecords[0].fVolume, 100);
    EXPECT_FLOAT_EQ(d.m_vRecords[0].fVolume2, 1);
    EXPECT_EQ(d.m_sTitle, "日  線");
    EXPECT_EQ(d.m_sUnit, "日");
    EXPECT_TRUE(d.bIsReady());
    EXPECT_EQ(d.m_iBaseCount, 30);
    EXPECT_EQ(d.m_lLastHisTime, d.iGetTimeAt(29));
    EXPECT_EQ(d.m_oLastHisRecord.lTime, d.iGetTimeAt(29));
    // An index outside the bars, on either side, yields 0 instead of reading past the vector.
    EXPECT_EQ(d.iGetTimeAt(30), 0);
    EXPECT_EQ(d.iGetTimeAt(-1), 0);
}

TEST(DayDoc, DecimalsDivideThePrices) {
    struct T_Case {
        const char* pszCode;
        int iRecordDecimals;
        float fClose;
    };
    // For SYM9 the record's decimals set the divisor: 12345 becomes 12.345 with 3, 123.45 with 2
    // and stays 12345 with 0. The last two codes come out as 12.345 although their records say 0
    // and 2, so there the divisor of 1000 depends on the code and not on the record.
    for (const T_Case& c : {T_Case{"SYM9", 3, 12.345f}, T_Case{"SYM9", 2, 123.45f}, T_Case{"SYM9", 0, 12345},
                            T_Case{"7005AB", 0, 12.345f}, T_Case{"7006", 2, 12.345f}}) {
        SCOPED_TRACE(c.pszCode);
        C_FakeSource s;
        s.m_iDecimals = c.iRecordDecimals;
        s.vAdd(iDayDocDay(2024, 3, 5), 12345, 12345, 12345, 12345);
        const C_Commodity o = oTestStock(c.pszCode);
        C_DAY_DOC_MILD d(o, 0, 1, &s);
        ASSERT_EQ(d.iGetRecordCount(), 1);
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fClose, c.fClose) << o.sGetCode();
    }
}

TEST(DayDoc, FiveDayGroupsStartAtTheFilesFirstPeriod) {
    C_FakeSource s;
    s.vAddWeekdays(iDayDocDay(2024, 3, 6), 12);  // Wednesday 6 March 2024
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 5, &s);
    ASSERT_EQ(d.iGetRecordCount(), 3);
    // Indexes of the days that open and close the three bars. Twelve days in fives make 5, 5 and
    // 2, so the last bar is a short one of days 10 and 11. The first bar runs from Wednesday the
    // 6th to Tuesday the 12th: n-day groups count records and do not break at a weekend.
    const int aOpen[3] = {0, 5, 10}, aLast[3] = {4, 9, 11};
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        EXPECT_FLOAT_EQ(d.m_vRecords[b].fOpen, (s.m_vDays[aOpen[b]].m_aValue[1]) / 100.0f);
        EXPECT_EQ(d.m_vRecords[b].lTime, s.m_vDays[aLast[b]].m_Key * 86400 + 43200);
        EXPECT_FLOAT_EQ(d.m_vRecords[b].fClose, s.m_vDays[aLast[b]].m_aValue[0] / 100.0f);
    }
    EXPECT_EQ(d.m_sTitle, "5 日線") << "%-2d: the number and a blank";
}

// The calendar resampling of the fixture's days: O first, H max, L min, C
// last, V summed, the last day's stamp.
std::vector<T_GRID_REC> vResample(const std::vector<T_GRID_REC>& vDays, T_PeriodKey f) {
    std::vector<T_GRID_REC> v;
    int iKey = 0;
    for (const T_GRID_REC& r : vDays) {
        const int k = f(r.lTime);
        // The empty test is needed besides the key test, as iKey starts at 0 and v.back() may not
        // be used before the first bar exists.
        if (v.empty() || k != iKey) {
            v.push_back(r);
            iKey = k;
            continue;
        }
        T_GRID_REC& a = v.back();
        a.fClose = r.fClose;
        a.fHigh = std::max(a.fHigh, r.fHigh);
        a.fLow = std::min(a.fLow, r.fLow);
        a.fVolume += r.fVolume;
        a.fVolume2 += r.fVolume2;
        a.lTime = r.lTime;
    }
    return v;
}

TEST(DayDoc, WeekAndMonthFromDaysMatchACalendarResampling) {
    C_FakeSource s;
    // 120 weekdays from a Wednesday run to Tuesday 14 May 2024, so the first and last weeks and
    // months are partial ones and the range crosses a year end.
    s.vAddWeekdays(iDayDocDay(2023, 11, 29), 120);
    // The expected bars are built from the one-day document, not from the raw records, so that
    // prices are already divided and stamps are already at noon when the two are compared.
    const C_DAY_DOC_MILD oDays(oTestStock("SYM1"), 0, 1, &s);
    struct T_Case {
        int iKind;
        T_PeriodKey f;
        const char* pszTitle;
    };
    // Kinds 5 and 6 fold the days; 1 and 2 read the week and month files.
    for (const T_Case& c : {T_Case{5, &iWeekKey, "週  線"}, T_Case{6, &iMonthKey, "月  線"}, T_Case{1, &iWeekKey, "週  線"},
                            T_Case{2, &iMonthKey, "月  線"}}) {
        SCOPED_TRACE(c.iKind);
        C_DAY_DOC_MILD d(oTestStock("SYM1"), c.iKind, 1, &s);
        const std::vector<T_GRID_REC> v = vResample(oDays.m_vRecords, c.f);
        ASSERT_EQ(d.iGetRecordCount(), static_cast<int>(v.size()));
        for (size_t i = 0; i < v.size(); ++i) {
            // For kinds 1 and 2 the stamp has to come from the exclusive end day of the stored
            // record, and still equal the noon of the last day that kinds 5 and 6 take straight
            // from the days.
            EXPECT_EQ(d.m_vRecords[i].lTime, v[i].lTime) << i;
            EXPECT_FLOAT_EQ(d.m_vRecords[i].fOpen, v[i].fOpen) << i;
            EXPECT_FLOAT_EQ(d.m_vRecords[i].fClose, v[i].fClose) << i;
            EXPECT_FLOAT_EQ(d.m_vRecords[i].fHigh, v[i].fHigh) << i;
            EXPECT_FLOAT_EQ(d.m_vRecords[i].fLow, v[i].fLow) << i;
            EXPECT_FLOAT_EQ(d.m_vRecords[i].fVolume, v[i].fVolume) << i;
        }
        EXPECT_EQ(d.m_sTitle, c.pszTitle);
    }
}

TEST(DayDoc, QuartersAndYearsStartAtCalendarBoundaries) {
    C_FakeSource s;
    // The 480 weekdays end on 3 December 2024, which gives eight quarters and two years, with the
    // first quarter and the first year starting late.
    s.vAddWeekdays(iDayDocDay(2023, 2, 1), 480);  // February 2023 to late 2024
    C_DAY_DOC_MILD q(oTestStock("SYM1"), 7, 1, &s);
    EXPECT_EQ(q.m_sTitle, "季  線");
    EXPECT_EQ(q.m_iGroupSize, 3);
    ASSERT_GE(q.iGetRecordCount(), 6);
    auto month = [](int32_t t) { return N_Tek::tCivilOf(t).iMonth; };
    EXPECT_EQ(month(static_cast<int32_t>(s.m_vDays[0].m_Key) * 86400 + 43200), 2);
    EXPECT_FLOAT_EQ(q.m_vRecords[0].fOpen, s.m_vDays[0].m_aValue[1] / 100.0f) << "the first bar opens in February";
    // The first bar holds only February and March. Counting three months from the first record
    // would end it in April, so the March here shows that the calendar quarter decides.
    const int aEndMonths[5] = {3, 6, 9, 12, 3};
    for (int b = 0; b < 5; ++b) EXPECT_EQ(month(q.m_vRecords[b].lTime), aEndMonths[b]) << b;
    C_DAY_DOC_MILD y(oTestStock("SYM1"), 8, 1, &s);
    EXPECT_EQ(y.m_sTitle, "年  線");
    // One bar for 2023 from February on and one for 2024 up to its last record; an unfinished year
    // is still shown.
    ASSERT_EQ(y.iGetRecordCount(), 2);
    EXPECT_EQ(month(y.m_vRecords[0].lTime), 12);
    EXPECT_EQ(N_Tek::tCivilOf(y.m_vRecords[1].lTime).iYear, 2024);
    EXPECT_EQ(month(y.m_vRecords[1].lTime + 86400 * 0), month(static_cast<int32_t>(s.m_vDays.back().m_Key) * 86400 + 43200));
}

// International indexes, exchange rates and outside-market commodities
// read their float day file: midnight stamps, the floats as they are, and
// field 4 the volume or the turnover as Mapping.TBL (or the kind) says.
TEST(DayDoc, OutsideMarketDocumentsReadTheFloatFileAtMidnight) {
    struct T_Case {
        const char* pszSymbol;
        int iKind;           // 1584 world index, 1024 exchange rate, 480 outside-market commodity
        int iShowsVolume;    // Mapping.TBL: -1 missing, 0 turnover, 1 volume
        float fField4;       // of the record below: volume 3000, turnover 9000
        const char* pszTrace;
    };
    // Field 4 is the volume (3000) when the mapping says 1 and the turnover (9000) when it says 0.
    // With no mapping the kind decides: turnover for exchange rate 1024, volume for commodity 480.
    // TWO and TWI are also divided by 100, giving 30 and 90, while TWO1 keeps 3000, so the whole
    // symbol must match.
    const T_Case aCases[] = {
        {"DJI", 1584, 1, 3000, "[道瓊]SymbolId[DJI] 顯示成交量"},
        {"NKI", 1584, 0, 9000, "[道瓊]SymbolId[NKI] 顯示成交金額"},
        {"TWD", 1024, -1, 9000, "[道瓊] 找不到Mapping.TBL"},
        {"TWO", 1584, 1, 30, "SymbolId[TWO] 顯示成交量"},
        {"TWI", 1584, 0, 90, "SymbolId[TWI] 顯示成交金額"},
        {"TWO1", 1584, 1, 3000, "SymbolId[TWO1] 顯示成交量"},
        {"SYM9", 480, -1, 3000, "國際原物料[480][SYM9]顯示成交量"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszSymbol);
        C_FakeSource s;
        s.m_iShowsVolume = c.iShowsVolume;
        for (int i = 0; i < 3; ++i) {
            I_DayHistorySource::T_FloatDayRecord r;
            r.m_Key = static_cast<int16_t>(iDayDocDay(2024, 3, 4) + i);
            // The order in the file is close, open, high, low, volume, then at index 6 the
            // turnover. Only the close differs between the three days, by 1 a day.
            const float f[7] = {1234.56f + float(i), 1230.5f, 1240.25f, 1229.75f, 3000, 0, 9000};
            std::copy(f, f + 7, r.m_aValue);
            s.m_vFloatDays.push_back(r);
        }
        s.vAdd(iDayDocDay(2024, 3, 4), 1, 1, 1, 1);  // a day record it must not read
        // The capture must exist before the document, since the expected lines are written while
        // the constructor loads.
        C_TraceCapture oTrace;
        const C_Commodity o = c.iKind == 480 ? [&] {
            oTestCommodity(1);
            return C_Commodity(T_NameID{480, c.pszSymbol});
        }()
                                             : oTestWorld(c.pszSymbol, c.iKind, "道瓊");
        C_DAY_DOC_MILD d(o, 0, 1, &s);
        ASSERT_EQ(d.iGetRecordCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // No 43200 is added here, unlike for the stock records, so code that compares stamps
            // must not assume noon.
            EXPECT_EQ(d.iGetTimeAt(i), (iDayDocDay(2024, 3, 4) + i) * 86400) << i;
            EXPECT_FLOAT_EQ(d.m_vRecords[size_t(i)].fClose, 1234.56f + float(i)) << "not divided";
        }
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fOpen, 1230.5f);
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fHigh, 1240.25f);
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fLow, 1229.75f);
        EXPECT_FLOAT_EQ(d.m_vRecords[0].fVolume, c.fField4);
        EXPECT_EQ(d.m_sTitle, "日  線");
        EXPECT_TRUE(d.bIsReady());
        EXPECT_EQ(d.m_bHasAdjusted, 0) << "no ex-rights copy";
        if (c.iKind == 480) EXPECT_EQ(d.m_iDecimals, 2);
        EXPECT_EQ(iLinesWith(oTrace, c.pszTrace), 1);
        EXPECT_EQ(iLinesWith(oTrace, std::string("技術分析開檔,國際指數ID[") + c.pszSymbol + "]"), 1);
    }
}

// The float records are stamped at midnight: the periods take them by the
// time + 1, so that a Sunday's record opens its week.
TEST(DayDoc, OutsideMarketRecordsGroupByTheDayTheyStart) {
    C_FakeSource s;
    s.m_iShowsVolume = 1;
    auto add = [&s](int d, float fClose) {
        I_DayHistorySource::T_FloatDayRecord r;
        r.m_Key = static_cast<int16_t>(d);
        r.m_aValue[0] = r.m_aValue[1] = r.m_aValue[2] = r.m_aValue[3] = fClose;
        r.m_aValue[4] = 1;
        s.m_vFloatDays.push_back(r);
    };
    add(iDayDocDay(2024, 2, 28), 10);  // Wednesday
    add(iDayDocDay(2024, 3, 1), 11);   // Friday
    add(iDayDocDay(2024, 3, 3), 12);   // Sunday
    add(iDayDocDay(2024, 3, 4), 13);   // Monday
    add(iDayDocDay(2024, 4, 1), 14);   // Monday
    const C_Commodity o = oTestWorld("EUR", 1024);
    struct T_Case {
        int iKind, iGroup;
        std::vector<float> vCloses;
        std::vector<float> vVolumes;
        const char* pszTitle;
    };
    // Only the float days are filled, so kinds 1 and 2 would be empty if they read the week and
    // month files; they have to fold the days as 5 and 6 do. Sunday 3 March joins Monday the 4th,
    // giving a close of 13 and a volume of 2. March holds three records, for a volume of 3, and
    // the two-day groups pair the records in file order: 10 with 11, 12 with 13, and 14 alone.
    for (const T_Case& c : {T_Case{0, 1, {10, 11, 12, 13, 14}, {1, 1, 1, 1, 1}, "日  線"},
                            T_Case{1, 1, {11, 13, 14}, {2, 2, 1}, "週  線"},
                            T_Case{5, 1, {11, 13, 14}, {2, 2, 1}, "週  線"},
                            T_Case{2, 1, {10, 13, 14}, {1, 3, 1}, "月  線"},
                            T_Case{0, 2, {11, 13, 14}, {2, 2, 1}, "2 日線"},
                            T_Case{7, 1, {13, 14}, {4, 1}, "季  線"}}) {
        SCOPED_TRACE(testing::Message() << c.iKind << "/" << c.iGroup);
        C_DAY_DOC_MILD d(o, c.iKind, c.iGroup, &s);
        ASSERT_EQ(d.iGetRecordCount(), static_cast<int>(c.vCloses.size()));
        for (size_t i = 0; i < c.vCloses.size(); ++i) {
            EXPECT_FLOAT_EQ(d.m_vRecords[i].fClose, c.vCloses[i]) << i;
            EXPECT_FLOAT_EQ(d.m_vRecords[i].fVolume, c.vVolumes[i]) << i;
        }
        EXPECT_EQ(d.m_sTitle, c.pszTitle);
    }
}

TEST(DayDoc, DateTexts) {
    // The year is counted from 1911 and padded to three digits: 2024 - 1911 = 113, and 1999 gives
    // 088.
    EXPECT_EQ(C_DAY_DOC_MILD::sRocDateText(iDayDocDay(2024, 3, 5) * 86400 + 43200), "113-0305");
    EXPECT_EQ(C_DAY_DOC_MILD::sRocDateText(iDayDocDay(1999, 12, 31) * 86400 + 43200), "088-1231");
    C_FakeSource s;
    s.vAdd(iDayDocDay(2024, 3, 5), 100, 100, 100, 100);
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 1, &s);
    EXPECT_EQ(d.sGetBarDateText(0), "113-0305");
    // The document has one bar, at index 0, so index 3 lies 3 beyond it.
    EXPECT_EQ(d.sGetBarDateText(3), "+3") << "three bars beyond the last: the overshoot";
    // Eight is the number of characters in a text such as 113-0305.
    EXPECT_EQ(d.iGetDateTextWidth(), 8);
}

TEST(DayDoc, KindsThatLoadNothingAndMissingFiles) {
    C_FakeSource s;
    s.vAddWeekdays(iDayDocDay(2024, 1, 2), 5);
    // The source does hold five days here, so the empty result is due to the kind alone. An
    // unsupported kind is also stored as -1, whatever number was passed.
    for (int k : {3, 4, 9, -1}) {
        C_DAY_DOC_MILD d(oTestStock("SYM1"), k, 1, &s);
        EXPECT_EQ(d.iGetRecordCount(), 0) << k;
        EXPECT_EQ(d.m_iKind, -1) << k;
        EXPECT_EQ(d.m_sTitle, "") << k;
    }
    s.m_bHasFile = false;
    s.m_vDays.clear();
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 1, &s);
    EXPECT_TRUE(d.bIsReady()) << "a missing file: ready and empty";
    EXPECT_EQ(d.iGetRecordCount(), 0);
    EXPECT_EQ(d.m_lLastHisTime, 0);
    // With no events to find, the search returns -1, which callers must test before using the
    // result as an index.
    EXPECT_EQ(d.iNextEventIndex(0), -1);
}

TEST(DayDoc, AdjustedCopyHasOneBarPerGroupedBar) {
    C_FakeSource s;
    s.vAddWeekdays(iDayDocDay(2024, 1, 2), 40);
    // The event falls on bar 16 of the day chart, and inside a bar for the grouped ones: with
    // groups of three it is the middle day of bar 5 (days 15 to 17). The adjusted copy must
    // nevertheless keep one bar per grouped bar, as both vectors are read with the same index.
    s.m_vEvents = {{iDayDocDay(2024, 1, 24) * 86400 + 43200, 1, 2}};  // a Wednesday
    for (const auto& [iKind, iGroup] : std::vector<std::pair<int, int>>{{0, 1}, {0, 3}, {5, 1}, {6, 1}, {7, 1}}) {
        SCOPED_TRACE(testing::Message() << iKind << "/" << iGroup);
        C_DAY_DOC_MILD d(oTestStock("SYM1"), iKind, iGroup, &s);
        EXPECT_EQ(d.m_bHasAdjusted, 1);
        EXPECT_EQ(d.m_vAdjusted.size(), d.m_vRecords.size());
    }
    // The load-time basis is the first bar: bars after the event are raised.
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 1, &s);
    const int iAfter = d.iNextEventIndex(0);
    ASSERT_GT(iAfter, 0);
    EXPECT_EQ(d.iGetTimeAt(iAfter), iDayDocDay(2024, 1, 24) * 86400 + 43200);
    EXPECT_FLOAT_EQ(d.m_vAdjusted[0].fClose, d.m_vRecords[0].fClose);
    // The event's 1 becomes the factor 1.1 and its 2 is added afterwards. Bar 17 closes at 101.70,
    // so its adjusted close is 101.7 * 1.1 + 2 = 113.87.
    EXPECT_FLOAT_EQ(d.m_vAdjusted[iAfter + 1].fClose, d.m_vRecords[iAfter + 1].fClose * 1.1f + 2);
    // The display copy on the basis of the last bar lowers the older bars.
    std::vector<T_GRID_REC> v;
    // The arguments are the basis bar, then the first and last bar to show, both included, hence
    // three bars. With the basis after the event the formula runs backwards: (100 - 2) / 1.1 is
    // about 89.09 for bar 0.
    ASSERT_TRUE(d.bBuildShown(d.iGetRecordCount() - 1, 0, 2, v));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].fClose, (d.m_vRecords[0].fClose - 2) / 1.1f);
    // A basis of -1 is refused, and so is a last index equal to the bar count on the next line, as
    // the range end is inclusive.
    EXPECT_FALSE(d.bBuildShown(-1, 0, 2, v));
    EXPECT_FALSE(d.bBuildShown(0, 0, d.iGetRecordCount(), v));
    // BISDIVUSE = N: no copy, adjusted reads give the bars.
    s.m_bDivUse = false;
    C_DAY_DOC_MILD e(oTestStock("SYM1"), 0, 1, &s);
    EXPECT_EQ(e.m_bHasAdjusted, 0);
    EXPECT_TRUE(e.m_vAdjusted.empty());
    T_GRID_REC r;
    // The fallback lets callers ask for adjusted bars without first checking m_bHasAdjusted.
    e.pGetAdjustedRecord(&r, iAfter + 1);
    EXPECT_FLOAT_EQ(r.fClose, e.m_vRecords[iAfter + 1].fClose);
}

}  // namespace

#include "support/TempRootFolder.h"
#include "history/HisKinds.h"

namespace {

// Adds nothing to its base; it gives TEST_F a fixture name under which the test runs on a
// temporary data root.
class DayDocFiles : public C_TempDataRoot {};

TEST_F(DayDocFiles, TheHistorySourceReadsTheDayFile) {
    std::vector<I_DayHistorySource::T_DayRecord> v;
    EXPECT_FALSE(rHistoryFileSource().bReadDays("2330", v)) << "no file yet";
    {
        // The inner block ends the life of the writing object before the history source opens the
        // same file for reading.
        KIV::DayHisFile f(false);
        ASSERT_TRUE(f.bOpen("2330"));
        for (int i = 0; i < 3; ++i) {
            I_DayHistorySource::T_DayRecord r;
            r.m_Key = static_cast<int16_t>(iDayDocDay(2024, 3, 4 + i));
            r.m_aValue[0] = 5000 + static_cast<uint32_t>(i);
            ASSERT_EQ(f.iWrite(r), 1);
        }
    }
    ASSERT_TRUE(rHistoryFileSource().bReadDays("2330", v));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].m_Key, iDayDocDay(2024, 3, 6));
    // The unary plus makes a temporary, because EXPECT_EQ takes its arguments by reference and a
    // packed field cannot be bound to one.
    EXPECT_EQ(+v[2].m_aValue[0], 5002u);
}

}  // namespace

#include "support/IniKeeperFixture.h"
#include "support/TraceCapture.h"

namespace {

// Five day bars, 4 to 8 March at indexes 0 to 4, against entries read from the settings. A test
// must call vStore before it builds a document, because the entries are applied during
// construction.
class SimulatedBars : public C_IniKeeperFixture {
protected:
    void SetUp() override {
        C_IniKeeperFixture::SetUp();
        m_s.vAddWeekdays(iDayDocDay(2024, 3, 4), 5);  // Monday to Friday
    }
    // The switch and the stored value of the test commodity.
    void vStore(bool bOn, const std::string& sValue) {
        // The order matters: the keeper is destroyed, both files are written, and a new keeper is
        // created that reads them. A test can therefore call this more than once.
        vDestroyIniKeeper();  // nothing cached: the files as written here
        vWrite("SYSTEM/TEK.INI", std::string("[通用/一般]\r\n模擬K線=") + (bOn ? "1" : "0") + "\r\n");
        char sz[32];
        const std::string sCode = oTestStock("SYM1").szGetCodeText(sz, sizeof sz);
        // The key joins the chart title, with its two blanks, and the commodity's code text; the
        // value starts with the number of entries.
        vWrite("SYSTEM/LINE.INI", "[模擬K線]\r\nSim_KChart<日  線>" + sCode + "=" + sValue + "\r\n");
        vCreateIniKeeper();
    }
    // One entry is six fields parted by blanks: mark, time, close and three more numbers, the last
    // of which is the low (0.5). std::to_string writes the close with six decimals, so 77 is
    // stored as 77.000000.
    static std::string sEntry(const char* pszMark, int32_t t, float c) {
        return std::string(pszMark) + " " + std::to_string(t) + " " + std::to_string(c) + " 1 2 0.5";
    }
    static int32_t lNoonOf(int y, int m, int d) { return iDayDocDay(y, m, d) * 86400 + 43200; }
    C_FakeSource m_s;
};

TEST_F(SimulatedBars, AnEntryAfterTheLastBarIsAppendedAndRefusesTodaysLiveBar) {
    vStore(true, "1 " + sEntry("ｏ", lNoonOf(2024, 3, 11), 77));
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 1, &m_s);
    ASSERT_EQ(d.iGetRecordCount(), 6);
    EXPECT_FLOAT_EQ(d.m_vRecords[5].fClose, 77);
    EXPECT_FLOAT_EQ(d.m_vRecords[5].fLow, 0.5f);
    EXPECT_EQ(d.m_vRecords[5].fVolume, 0) << "every other field 0";
    T_GRID_REC tLive;
    tLive.lTime = iDayDocDay(2024, 3, 11) * 86400 + 18000;  // a live day bar's stamp
    // 18000 is 05:00, while the simulated bar is stamped 12:00. The refusal therefore has to
    // compare days; comparing the stamps would let this bar through.
    EXPECT_FALSE(d.bAcceptLiveBar(tLive));
    tLive.lTime = iDayDocDay(2024, 3, 12) * 86400 + 18000;
    EXPECT_TRUE(d.bAcceptLiveBar(tLive));
}

TEST_F(SimulatedBars, SwitchedOffEntriesAndTheSwitchOffChangeNothing) {
    // Two ways to disable an entry: its own mark is not the round one, or the general switch is
    // off.
    for (const auto& [bOn, sMark] : std::vector<std::pair<bool, const char*>>{{true, "X"}, {false, "ｏ"}}) {
        SCOPED_TRACE(sMark);
        vStore(bOn, "1 " + sEntry(sMark, lNoonOf(2024, 3, 11), 77));
        C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 1, &m_s);
        EXPECT_EQ(d.iGetRecordCount(), 5);
        T_GRID_REC tLive;
        tLive.lTime = iDayDocDay(2024, 3, 11) * 86400 + 18000;
        EXPECT_TRUE(d.bAcceptLiveBar(tLive));
        // The result reports the general switch and not whether a bar was changed: it is true for
        // the entry marked X, although that entry inserts nothing.
        EXPECT_EQ(d.bApplySimulatedBars(), bOn);
    }
}

TEST_F(SimulatedBars, ReplacesTheBarOfItsDayWhateverTheTimeOfDay) {
    // An entry of the 6th at noon and one of the 7th an hour later than its bar.
    vStore(true, "2 " + sEntry("ｏ", lNoonOf(2024, 3, 6), 66) + " " + sEntry("ｏ", lNoonOf(2024, 3, 7) + 3600, 55));
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 1, &m_s);
    ASSERT_EQ(d.iGetRecordCount(), 5) << "one bar per day";
    EXPECT_FLOAT_EQ(d.m_vRecords[2].fClose, 66);
    EXPECT_FLOAT_EQ(d.m_vRecords[3].fClose, 55);
    EXPECT_EQ(d.m_vRecords[3].lTime, lNoonOf(2024, 3, 7)) << "the bar keeps its day's stamp";
    EXPECT_EQ(d.m_vRecords[4].lTime, lNoonOf(2024, 3, 8)) << "no history bar lost";
}

TEST_F(SimulatedBars, TheEditorsMidnightAtUtcPlus8MeetsTheBarsOfItsDay) {
    // What the editor stores: 00:00 of the date at UTC+8.
    auto midnight = [](int y, int m, int d) { return iDayDocDay(y, m, d) * 86400 - 28800; };
    vStore(true, "3 " + sEntry("ｏ", midnight(2024, 3, 5), 44) + " " + sEntry("ｏ", midnight(2024, 3, 5), 45) + " " +
                     sEntry("ｏ", midnight(2024, 3, 11), 77));
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 1, &m_s);
    ASSERT_EQ(d.iGetRecordCount(), 6);
    EXPECT_FLOAT_EQ(d.m_vRecords[1].fClose, 45) << "the later row of a day wins";
    EXPECT_EQ(d.m_vRecords[1].lTime, lNoonOf(2024, 3, 5));
    EXPECT_EQ(d.m_vRecords[5].lTime, lNoonOf(2024, 3, 11)) << "a day after the history, stamped as its bars";
    T_GRID_REC tLive;
    tLive.lTime = iDayDocDay(2024, 3, 11) * 86400 + 18000;
    EXPECT_FALSE(d.bAcceptLiveBar(tLive));
    tLive.lTime = iDayDocDay(2024, 3, 12) * 86400 + 18000;
    EXPECT_TRUE(d.bAcceptLiveBar(tLive));
    tLive.lTime = iDayDocDay(2024, 3, 10) * 86400 + 18000;
    EXPECT_TRUE(d.bAcceptLiveBar(tLive)) << "the day before the row's";
}

TEST_F(SimulatedBars, AWeekDocumentInsertsNoneButRefusesTheLiveBar) {
    vStore(true, "1 " + sEntry("ｏ", lNoonOf(2024, 3, 11), 77));
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 5, 1, &m_s);
    // The five days are one Monday to Friday week. The entry of the 11th would belong to the next
    // week, yet no second bar appears; its day is still remembered for the check of live bars.
    EXPECT_EQ(d.iGetRecordCount(), 1);
    T_GRID_REC tLive;
    tLive.lTime = iDayDocDay(2024, 3, 11) * 86400 + 18000;
    EXPECT_FALSE(d.bAcceptLiveBar(tLive));
}

TEST_F(SimulatedBars, AMalformedNumberEndsTheListWithATraceLine) {
    C_TraceCapture oTrace;
    // The bad text stands where the close of the second entry belongs. Fields are found only by
    // position, so reading stops there and the valid third entry, for the 13th, is not used;
    // otherwise there would be seven bars.
    vStore(true, "3 " + sEntry("ｏ", lNoonOf(2024, 3, 11), 77) + " ｏ 1710158400 abc 1 2 3 " +
                     sEntry("ｏ", lNoonOf(2024, 3, 13), 88));
    C_DAY_DOC_MILD d(oTestStock("SYM1"), 0, 1, &m_s);
    ASSERT_EQ(d.iGetRecordCount(), 6) << "the entry before the bad one is kept";
    EXPECT_FLOAT_EQ(d.m_vRecords[5].fClose, 77);
    int n = 0;
    // Entries are numbered from 1 in the trace line, so the second one is entry 2.
    for (const std::string& s : oTrace.vLines()) n += s.find("entry 2, [abc] is no number") != std::string::npos;
    EXPECT_EQ(n, 1);
    // Here the count itself is no number, so no entry is read and the five history bars remain.
    vStore(true, "x");
    C_DAY_DOC_MILD e(oTestStock("SYM1"), 0, 1, &m_s);
    EXPECT_EQ(e.iGetRecordCount(), 5);
}

}  // namespace
