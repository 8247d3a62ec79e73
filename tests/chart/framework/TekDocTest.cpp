// The document base over a fake document: record access, index <-> time,
// period keys and axis labels, repair of the last bar, the merge rule and
// the linked chain.
#include "support/FakeTekDoc.h"

#include "chart/framework/GridRec.h"
#include "chart/framework/PeriodKeys.h"
#include "kernel/KRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <cstring>

namespace {

// Days since 1970-01-01 of a civil date, independent of the code under test.
int64_t llDays(int y, int m, int d) {
    // January and February count as the last months of the year before, so a leap day falls at the
    // end of the counted year and needs no special case.
    y -= m <= 2;
    // Every 400 years have the same 146097 days. Division in C++ cuts toward zero, so negative
    // years are shifted by 399 first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // From March on, month lengths repeat 31, 30, 31, 30, 31, which is 153 days in five months.
    // For 2024-03-01 the day of the year is 0, the era 5 and the year in it 24, so the result is
    // 730485 + 8766 - 719468 = 19783.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}
// Noon is far enough from midnight that the hours added by the period keys do not move the bar to
// another date.
int32_t tNoon(int y, int m, int d) { return static_cast<int32_t>(llDays(y, m, d) * 86400 + 43200); }

class TenBars : public ::testing::Test {
protected:
    void SetUp() override {
        // Ten daily bars from 1 to 10 March 2024 with the closes 10 to 19. The close tells the
        // index, so a test can see from one number which bar it was given.
        for (int i = 0; i < 10; ++i) m_oDoc.m_vRecords.push_back(tBar(tNoon(2024, 3, 1 + i), 10.0f + i));
    }
    int32_t t(int i) const { return m_oDoc.m_vRecords[static_cast<size_t>(i)].lTime; }
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST(TekDocRecords, EmptyDocumentGivesZeroedRecordsAndRefusesNegativeIndexes) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    T_GRID_REC r;
    // A value is put in first, so that the 0 afterwards shows the record was cleared and not just
    // left alone. An index at or past the end of an empty document gives zeros, a negative one
    // throws, and pPosToTime throws too because there is no bar whose time it could use.
    r.fClose = 5;
    EXPECT_EQ(oDoc.pGetRecord(&r, 0), &r);
    EXPECT_EQ(r.fClose, 0);
    r.lTime = 9;
    oDoc.pGetShownRecord(&r, 100);
    EXPECT_EQ(r.lTime, 0);
    EXPECT_THROW(oDoc.pGetRecord(&r, -1), EXP_ILLEGAL_DOC_POS);
    EXPECT_THROW(oDoc.pGetAdjustedRecord(&r, -1), EXP_ILLEGAL_DOC_POS);
    C_TEK_DOC::T_TimePos p;
    EXPECT_THROW(oDoc.pPosToTime(&p, 0), EXP_POS_TO_TIME);
}

TEST_F(TenBars, IndexPastTheEndGivesTheLastRecordAndAdjustedCopiesOnlyWhenValid) {
    T_GRID_REC r;
    EXPECT_EQ(m_oDoc.pGetRecord(&r, 50)->fClose, 19.0f);
    // The adjusted copy differs from the plain records only in bar 3. It is not used until
    // m_bHasAdjusted is set, and even then pGetShownRecord still gives the plain close of 13, so
    // having adjusted records and showing them are separate states.
    m_oDoc.m_vAdjusted = m_oDoc.m_vRecords;
    m_oDoc.m_vAdjusted[3].fClose = 1;
    EXPECT_EQ(m_oDoc.pGetAdjustedRecord(&r, 3)->fClose, 13.0f) << "not marked valid";
    m_oDoc.m_bHasAdjusted = 1;
    EXPECT_EQ(m_oDoc.pGetAdjustedRecord(&r, 3)->fClose, 1.0f);
    EXPECT_EQ(m_oDoc.pGetShownRecord(&r, 3)->fClose, 13.0f);
}

struct T_PosCase {
    int iBar;
    int iTimeOf;  // bar whose time the pair holds
    int iOvershoot;
};
// TenBars already derives from the GoogleTest base class, so only the parameter interface is added
// here. TestWithParam would bring in that base a second time.
class PosToTime : public TenBars, public ::testing::WithParamInterface<T_PosCase> {};

TEST_P(PosToTime, PairMapsBackToTheSameIndex) {
    const T_PosCase c = GetParam();
    C_TEK_DOC::T_TimePos p;
    m_oDoc.pPosToTime(&p, c.iBar);
    EXPECT_EQ(p.first, t(c.iTimeOf));
    EXPECT_EQ(p.second, c.iOvershoot);
    EXPECT_EQ(m_oDoc.iTimeToPos(p.first, p.second), c.iBar);
}
// An index without a bar is stored as the time of the last bar and the distance from it. With bar
// 9 as the last, index 12 becomes an overshoot of 3 and index -2 one of -11, and adding the
// overshoot to 9 gives the index back.
INSTANTIATE_TEST_SUITE_P(Bars, PosToTime,
                         ::testing::Values(T_PosCase{0, 0, 0}, T_PosCase{4, 4, 0}, T_PosCase{9, 9, 0},
                                           T_PosCase{10, 9, 1}, T_PosCase{12, 9, 3}, T_PosCase{-2, 9, -11}));

TEST_F(TenBars, TimeToPosFindsTheFirstBarNotEarlierAndCountsPastTheEnd) {
    EXPECT_EQ(m_oDoc.iTimeToPos(t(3) - 1, 0), 3);
    EXPECT_EQ(m_oDoc.iTimeToPos(t(0) - 86400, 0), 0);
    // A time after the last bar belongs to no record and gives 10, the number of bars. The
    // overshoot is added to that, so 2 more make 12.
    EXPECT_EQ(m_oDoc.iTimeToPos(t(9) + 1, 0), 10) << "the count, never -1";
    EXPECT_EQ(m_oDoc.iTimeToPos(t(9) + 1, 2), 12);
    // Damaged overshoots saturate instead of wrapping.
    EXPECT_EQ(m_oDoc.iTimeToPos(t(9), INT32_MAX), INT32_MAX);
    EXPECT_TRUE(m_oDoc.bSameBar(t(9), 3, t(9), 3));
    // Different pairs can mean the same place: the last bar plus 1 is index 10, and so is a time
    // just after the last bar with no overshoot. bSameBar has to compare places, not the two
    // numbers.
    EXPECT_TRUE(m_oDoc.bSameBar(t(9), 1, t(9) + 1, 0));
    EXPECT_FALSE(m_oDoc.bSameBar(t(2), 0, t(3), 0));
}

TEST(PeriodKeys, WeekMonthAndYearBoundaries) {
    // 2024-03-09 is a Saturday, 03-10 a Sunday: a week runs Sunday to Saturday.
    EXPECT_EQ(iWeekKey(tNoon(2024, 3, 9)), iWeekKey(tNoon(2024, 3, 3)));
    EXPECT_NE(iWeekKey(tNoon(2024, 3, 9)), iWeekKey(tNoon(2024, 3, 10)));
    EXPECT_EQ(iWeekKey(tNoon(2024, 3, 10)), iWeekKey(tNoon(2024, 3, 16)));
    // 31 January 16:30 UTC is already February once 8 hours are added.
    const int32_t tJan31 = static_cast<int32_t>(llDays(2024, 1, 31) * 86400 + 16 * 3600 + 1800);
    // The key counts months from 1900 with January as 1, so February 2024 is 124 * 12 + 2 = 1490.
    // Two hours earlier the shifted time is 22:30 on 31 January, and the key is one less.
    EXPECT_EQ(iMonthKey(tJan31), (2024 - 1900) * 12 + 2);
    EXPECT_EQ(iMonthKey(tJan31 - 2 * 3600), (2024 - 1900) * 12 + 1);
    // The year key adds the bias of 5 hours: 31 December 19:00 UTC is next year.
    const int32_t tDec31 = static_cast<int32_t>(llDays(2023, 12, 31) * 86400 + 19 * 3600 + 1);
    // 19:00:01 plus 5 hours is one second into 2024, and the key is the year less 1900, 124. Two
    // seconds earlier the sum is 23:59:59 on 31 December.
    EXPECT_EQ(iYearKey(tDec31), 124);
    EXPECT_EQ(iYearKey(tDec31 - 2), 123);
    EXPECT_EQ(iDayKey(tNoon(2024, 3, 9)), llDays(2024, 3, 9));
    EXPECT_EQ(iDayKey(static_cast<int32_t>(llDays(2024, 3, 9) * 86400)), llDays(2024, 3, 8)) << "midnight closes the day";
    // A bar's time is the end of its period, so 7200, the full second hour, still belongs to hour
    // 1, just as midnight belongs to the day before.
    EXPECT_EQ(iHourKey(7200), 1);
}

TEST(PeriodKeys, KeysAndLabelsIgnoreTheMachinesZone) {
    C_FakeTekDoc oMonth(oTestCommodity(1), &iYearKey);
    oMonth.m_vRecords.push_back(tBar(tNoon(2024, 6, 30), 1));
    const char* pszOld = std::getenv("TZ");
    // The text is copied because setenv may make the pointer from getenv invalid. The pointer
    // itself is kept only to tell an unset variable from an empty one when the zone is put back
    // for the tests that follow.
    const std::string sOld = pszOld ? pszOld : "";
    for (const char* pszZone : {"UTC", "Asia/Taipei", "America/New_York"}) {
        ::setenv("TZ", pszZone, 1);
        ::tzset();
        // The label is the year of the Republic of China calendar, 2024 - 1911 = 113, while the
        // key for the same bar counts from 1900.
        EXPECT_EQ(oMonth.sGetAxisLabel(0), "113") << pszZone;
        EXPECT_EQ(iMonthKey(tNoon(2024, 6, 30)), 124 * 12 + 6) << pszZone;
    }
    if (pszOld) ::setenv("TZ", sOld.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

struct T_LabelCase {
    T_PeriodKey pfn;
    const char* pszLabel;
};
class AxisLabels : public ::testing::TestWithParam<T_LabelCase> {};
TEST_P(AxisLabels, LabelKeyChoosesTheField) {
    C_FakeTekDoc oDoc(oTestCommodity(1), GetParam().pfn);
    // 2024-02-07 09:30 as a minute bar's time; +5 hours is 14:30.
    oDoc.m_vRecords.push_back(tBar(static_cast<int32_t>(llDays(2024, 2, 7) * 86400 + 9 * 3600 + 1800), 1));
    EXPECT_EQ(oDoc.sGetAxisLabel(0), GetParam().pszLabel);
    // Indexes outside the records give an empty label and do not throw, unlike pGetRecord with a
    // negative index.
    EXPECT_EQ(oDoc.sGetAxisLabel(1), "");
    EXPECT_EQ(oDoc.sGetAxisLabel(-1), "");
}
// The document's period key decides which part of the shifted time is shown: hour 14, day 7, month
// 2 or year 113. For the week key the label is empty.
INSTANTIATE_TEST_SUITE_P(Keys, AxisLabels,
                         ::testing::Values(T_LabelCase{&iHourKey, "14"}, T_LabelCase{&iDayKey, "7"},
                                           T_LabelCase{&iMonthKey, "2"}, T_LabelCase{&iYearKey, "113"},
                                           T_LabelCase{&iWeekKey, ""}));

TEST(RepairLastRecord, ZeroPricesTakeThePreviousCloseOrDropASingleBar) {
    // Only the close of the second bar is 0, yet its open, high and low of 52, 53 and 51 are
    // replaced as well. All four prices become 50, the close of the bar before.
    std::vector<T_GRID_REC> v{tBar(1, 50, 49, 51, 48), tBar(2, 0, 52, 53, 51)};
    C_TEK_DOC::vRepairLastRecord(v);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].fClose, 50);
    EXPECT_EQ(v[1].fOpen, 50);
    EXPECT_EQ(v[1].fHigh, 50);
    EXPECT_EQ(v[1].fLow, 50);

    // Here the close is good and only the open is missing. It takes the previous close of 50,
    // which the first repair has just put in place, and the close of 55 stays.
    T_GRID_REC tNoOpen = tBar(3, 55, 0, 56, 54);
    tNoOpen.fOpen = 0;
    v.push_back(tNoOpen);
    C_TEK_DOC::vRepairLastRecord(v);
    EXPECT_EQ(v[2].fOpen, 50);
    EXPECT_EQ(v[2].fClose, 55) << "only the open is taken";

    // The same bar without a predecessor has no close to borrow, so the repair removes it and
    // leaves an empty vector. An empty vector must pass through unchanged.
    std::vector<T_GRID_REC> vOne{tNoOpen};
    C_TEK_DOC::vRepairLastRecord(vOne);
    EXPECT_TRUE(vOne.empty());
    std::vector<T_GRID_REC> vNone;
    C_TEK_DOC::vRepairLastRecord(vNone);
    EXPECT_TRUE(vNone.empty());
}

TEST(GridRec, MergeTakesLevelsFromTheLaterBarAndSumsFlows) {
    T_GRID_REC a, b;
    // Each field gets its own number, from 100 in one bar and from 200 in the other, so a merged
    // value shows which field and which bar it came from.
    for (int n = 0; n < 38; ++n) {
        a.rField(n) = 100.0f + n;
        b.rField(n) = 200.0f + n;
    }
    a.lTime = 500;
    b.lTime = 400;
    // Changes one extreme in each bar, so that neither high nor low can simply be taken from the
    // later one: the high is the larger of 102 and 50, the low the smaller of 90 and 203.
    a.fLow = 90;
    b.fHigh = 50;
    T_GRID_REC m = a;
    m.vMerge(b);
    EXPECT_EQ(m.lTime, 500);
    EXPECT_EQ(m.fClose, 200);
    EXPECT_EQ(m.fOpen, 101);
    EXPECT_EQ(m.fHigh, 102);
    EXPECT_EQ(m.fLow, 90);
    struct {
        int iFirst, iLast;
        char cRule;  // s summed, l later's, k kept
    } const aRules[] = {{4, 5, 's'}, {6, 6, 'l'}, {7, 8, 's'}, {9, 11, 'k'}, {12, 16, 'l'},
                        {17, 20, 'k'}, {21, 32, 'l'}, {33, 37, 'k'}};
    for (const auto& r : aRules) {
        for (int n = r.iFirst; n <= r.iLast; ++n) {
            const float fWant = r.cRule == 's' ? a.fField(n) + b.fField(n) : r.cRule == 'l' ? b.fField(n) : a.fField(n);
            EXPECT_EQ(m.fField(n), fWant) << "field " << n;
        }
    }
}

TEST(GridRec, KernelRecordConversionKeepsTheSharedFields) {
    T_GRID_REC g;
    for (int n = 0; n < 38; ++n) g.rField(n) = static_cast<float>(n + 1);
    // The kernel's form holds these counts unsigned, so -5 has to become 0 and must not wrap to a
    // huge number. This is also why the way back is compared only up to field 20 and for one later
    // count.
    g.afOrderStat[0] = -5;  // no negative counts in the kernel's form
    g.lTime = 1704067200;
    T_KRecord k;
    vKRecordFromGrid(g, k);
    EXPECT_EQ(k.iTime, 1704067200);
    EXPECT_EQ(k.fClose, 1);
    EXPECT_EQ(k.afOther[13], 21);
    EXPECT_EQ(k.adwPower[0], 0u);
    EXPECT_EQ(k.adwPower[11], 33u);
    T_GRID_REC back;
    vGridFromKRecord(k, back);
    for (int n = 0; n <= 20; ++n) EXPECT_EQ(back.fField(n), g.fField(n)) << n;
    EXPECT_EQ(back.afOrderStat[11], 33);
    EXPECT_EQ(back.fAux1, 0) << "fields 33-37 have no place in the kernel's record";
    EXPECT_EQ(back.lTime, g.lTime);
}

// The documents write their calls into m_vLog through a pointer. The log is declared before
// m_oMain, so it is built first and is still there while the document is destroyed.
class LinkedChain : public ::testing::Test {
protected:
    std::vector<std::string> m_vLog;
    C_FakeTekDoc m_oMain{oTestCommodity(1), &iDayKey, &m_vLog};
};

TEST_F(LinkedChain, OwnCommodityGivesTheMainDocumentAndNewOnesFollowIt) {
    EXPECT_EQ(m_oMain.pGetLinkedDoc(oTestCommodity(1)), &m_oMain);
    EXPECT_EQ(m_oMain.pHeadDoc(), &m_oMain);
    EXPECT_EQ(m_oMain.pGetLinkedDoc(C_Commodity("")), &m_oMain) << "an invalid commodity";
    EXPECT_TRUE(m_vLog.empty());

    m_oMain.m_iBaseCount = 7;
    C_TEK_DOC* pA = m_oMain.pGetLinkedDoc(oTestCommodity(2));
    ASSERT_NE(pA, nullptr);
    // The main document makes the new one, which loads its data and is then aligned to the main
    // one. The 7 is the base count set above, so the alignment sees the value current at that
    // time.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"main:new", "linked1:refresh", "linked1:align0/7"}));
    // A new document goes in directly behind the main one, so the chain now reads main, third
    // commodity, second commodity. The order is the reverse of the requests, and code walking the
    // chain must not expect otherwise.
    C_TEK_DOC* pB = m_oMain.pGetLinkedDoc(oTestCommodity(3));
    EXPECT_EQ(m_oMain.pNextDoc(), pB) << "right after the main document";
    EXPECT_EQ(pB->pNextDoc(), pA);
    EXPECT_EQ(pB->pHeadDoc(), &m_oMain);
    EXPECT_EQ(m_oMain.pGetLinkedDoc(oTestCommodity(2)), pA) << "found, not made again";
}

TEST_F(LinkedChain, FailedNewDocumentLeavesTheChain) {
    C_TEK_DOC* pA = m_oMain.pGetLinkedDoc(oTestCommodity(2));
    m_oMain.m_bFailNew = true;
    // After a failure the caller gets whatever follows the document it asked. Here that is the
    // document of another commodity, so a result that is not null does not prove that the wanted
    // commodity was found.
    EXPECT_EQ(m_oMain.pGetLinkedDoc(oTestCommodity(3)), pA) << "the old next document";
    EXPECT_EQ(pA->pNextDoc(), nullptr);
    EXPECT_EQ(pA->pGetLinkedDoc(oTestCommodity(4)), nullptr) << "the end of the chain";
}

class T_SpySource : public I_TekLiveSource {
public:
    // Keeps a reference to the log and the fixed answer it will give, so the log has to outlive
    // the source.
    explicit T_SpySource(std::vector<std::string>& v, bool b) : m_rLog(v), m_bChange(b) {}
    bool bRefreshData() override {
        m_rLog.push_back("source");
        return m_bChange;
    }
    std::vector<std::string>& m_rLog;
    bool m_bChange;
};

TEST_F(LinkedChain, UpdatePollsRefreshesAndAlignsInOrder) {
    bool bLinkedPoll = false;
    // The linked document's poll answer is switched through this pointer, so the test can change
    // it between rounds without touching the linked document.
    m_oMain.m_pbLinkedPoll = &bLinkedPoll;
    m_oMain.m_iBaseCount = 4;
    m_oMain.pGetLinkedDoc(oTestCommodity(2));
    m_vLog.clear();

    // Each document is polled and is refreshed only when its poll says so. The linked one is
    // aligned in every round, even a quiet one, since the main document may have changed. The
    // answer is true when some document was refreshed.
    EXPECT_FALSE(m_oMain.bUpdateLinkedDocs(false));
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"main:poll", "linked1:poll", "linked1:align0/4"}));

    m_vLog.clear();
    m_oMain.m_bPoll = true;
    EXPECT_TRUE(m_oMain.bUpdateLinkedDocs(false));
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"main:poll", "main:refresh", "linked1:poll", "linked1:align0/4"}));

    m_vLog.clear();
    m_oMain.m_bPoll = false;
    bLinkedPoll = true;
    EXPECT_TRUE(m_oMain.bUpdateLinkedDocs(false));
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"main:poll", "linked1:poll", "linked1:refresh", "linked1:align0/4"}));

    bLinkedPoll = false;
    T_SpySource oQuiet(m_vLog, false), oChanged(m_vLog, true);
    m_oMain.vAddLiveSource(&oQuiet);
    m_vLog.clear();
    EXPECT_FALSE(m_oMain.bUpdateLinkedDocs(false));
    // Live sources are asked after all the documents, so they find these already up to date.
    EXPECT_EQ(m_vLog.back(), "source");
    m_oMain.vAddLiveSource(&oChanged);
    // The quiet source is still registered, so one source reporting a change is enough for true.
    // Once that source is removed the answer falls back to false.
    EXPECT_TRUE(m_oMain.bUpdateLinkedDocs(false)) << "a source that changed";
    m_oMain.vRemoveLiveSource(&oChanged);
    EXPECT_FALSE(m_oMain.bUpdateLinkedDocs(false));
}

TEST_F(LinkedChain, RecomputeAndAdjustmentReachTheWholeChain) {
    m_oMain.m_vRecords.push_back(tBar(tNoon(2024, 1, 2), 10));
    C_TEK_DOC* pA = m_oMain.pGetLinkedDoc(oTestCommodity(2));
    pA->m_vRecords.push_back(tBar(tNoon(2024, 1, 2), 20));
    // One call on the main document has to mark the linked one as well, and the same holds for
    // showing and hiding the adjusted records below.
    m_oMain.vMarkRecompute();
    EXPECT_EQ(m_oMain.m_dwFlags & kDocRecompute, kDocRecompute);
    EXPECT_EQ(pA->m_dwFlags & kDocRecompute, kDocRecompute);
    m_oMain.vShowAdjusted(0);
    EXPECT_EQ(m_oMain.m_bShowAdjusted, 1);
    EXPECT_EQ(pA->m_bShowAdjusted, 1);
    m_oMain.vHideAdjusted();
    EXPECT_EQ(pA->m_bShowAdjusted, 0);
    EXPECT_TRUE(pA->m_vShown.empty());
    // The kind is tested for each document by itself: the main one switches to adjusted records
    // while the linked one with minute bars stays as it is.
    pA->m_iKind = 3;  // minutes are never shown adjusted
    m_oMain.vShowAdjusted(0);
    EXPECT_EQ(m_oMain.m_bShowAdjusted, 1);
    EXPECT_EQ(pA->m_bShowAdjusted, 0);
}

TEST(TekDoc, DataArrivedIsTakenOnce) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    EXPECT_FALSE(oDoc.bTakeDataArrived());
    oDoc.vSetDataArrived();
    // Reading the flag also clears it, so one arrival is reported to a single caller and the
    // second call gets false.
    EXPECT_TRUE(oDoc.bTakeDataArrived());
    EXPECT_FALSE(oDoc.bTakeDataArrived());
    EXPECT_TRUE(oDoc.bIsReady());
    EXPECT_FALSE(C_FakeTekDoc(C_Commodity("")).bIsReady());
}

}  // namespace
