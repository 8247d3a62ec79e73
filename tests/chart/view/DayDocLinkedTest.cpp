// Linked day documents: the alignment to the main document's bars (missing
// days, days only the linked commodity traded, a missing main day within
// and across a week), the date-aligned reading (carried, merged and filler
// bars), the single-record converters, a linked document made through the
// chain, and the day chart document's broker list and arrays.
#include "chart/view/DayDoc.h"
#include "chart/view/DayTekScreen.h"

#include "support/ChartViewFixture.h"
#include "support/FakeTekDoc.h"
#include "support/IniKeeperFixture.h"
#include "support/DayScreenFixture.h"

#include "foundation/AppFolders.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// Day numbers count from 1 January 1970, so a day number times 86400 is that day's midnight in
// seconds. Monday 4 March 2024 is day 19786.
int iLinkedDay(int y, int m, int d) { return static_cast<int>(N_Tek::llDaysFromCivil(y, m, d)); }
// The arithmetic stays in 32 bits: day 19786 gives 1709553600, and day 24854 is the last one whose
// noon still fits.
int32_t lLinkedNoon(int iDayNumber) { return iDayNumber * 86400 + 43200; }

// A close of 100 comes with the other prices 99, 102 and 98. Four different prices let a test tell
// a copied bar from a flat one, and the default fVolume2 of 0.1 tells a kept volume from a cleared
// one.
T_GRID_REC tAt(int iDayNumber, float fClose, float fVolume = 10) {
    T_GRID_REC b = ::tBar(lLinkedNoon(iDayNumber), fClose, fClose - 1, fClose + 2, fClose - 2, fVolume);
    b.fVolume2 = fVolume / 100;
    return b;
}

// A main document with the bars given (a day document: label key iMonthKey).
class C_MainDoc : public C_FakeTekDoc {
public:
    // The default key suits a main document of day bars; the month test passes iYearKey instead.
    explicit C_MainDoc(T_PeriodKey pfnLabel = &iMonthKey) : C_FakeTekDoc(oTestCommodity(1), pfnLabel) {}
};

// The linked document under test: its own bars set by the test.
std::unique_ptr<C_DAY_DOC_MILD> pLinked(chartview::C_DaySource& s, int iKind = 0) {
    // With no days in the source, the document starts without bars of its own and the test hands
    // its bars straight to bAlignTo. The document gets a plain pointer to s, so callers declare s
    // before the document and it is destroyed after it.
    s.m_vDays.clear();
    return std::make_unique<C_DAY_DOC_MILD>(oTestCommodity(2), iKind, 1, &s);
}

// Monday 4 March 2024 and the days after it.
const int kMon = iLinkedDay(2024, 3, 4);

// bAlignTo rewrites the linked bars in place so that they match the main bars one for one. For
// main days 3, 4, 7 and linked days 3, 7, day 4 is Friday and the next linked bar lies in the
// following week. The result for Friday is therefore bar 103 stamped with day 4, its volume kept.
// With main days 0, 1, 2 and linked days 0, 2 the next bar is in the same week, so day 1 shows bar
// 102 with its own time of day 2.
TEST(LinkedDoc, AlignmentFollowsTheMainDocumentsDays) {
    struct T_Case {
        const char* pszWhat;
        std::vector<int> vMain;    // day offsets from kMon
        std::vector<int> vLinked;  // day offsets, close = 100 + offset
        int iStart;
        // Per main bar: the close and the day offset of its time, and whether its volume is 0.
        std::vector<std::pair<float, int>> vExpect;
        // Runs parallel to vExpect, one entry per main bar. Both lists must have the same length,
        // since the loop below uses one index for both.
        std::vector<bool> vNoVolume;
    };
    const T_Case aCases[] = {
        {"the last three main days missing: flat bars at the last close and time",
         {0, 1, 2, 3, 4}, {0, 1}, 0,
         {{100, 0}, {101, 1}, {101, 1}, {101, 1}, {101, 1}}, {false, false, true, true, true}},
        {"a day only the linked commodity traded is dropped",
         {0, 1, 3}, {0, 1, 2, 3}, 0, {{100, 0}, {101, 1}, {103, 3}}, {false, false, false}},
        {"a missing main day takes the next linked bar of the same week",
         {0, 1, 2}, {0, 2}, 0, {{100, 0}, {102, 2}, {102, 2}}, {false, false, false}},
        {"a missing main day before another week takes the previous bar re-timed",
         {3, 4, 7}, {3, 7}, 0, {{103, 3}, {103, 4}, {107, 7}}, {false, false, false}},
        {"the linked commodity starts later: a zeroed bar at the main day",
         {0, 1}, {1}, 0, {{0, 0}, {101, 1}}, {true, false}},
        {"from the start index on; the bars before it are kept",
         {0, 1, 2}, {0, 1, 2}, 2, {{100, 0}, {101, 1}, {102, 2}}, {false, false, false}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        C_MainDoc m;
        // Main bars close at 1 and linked bars at 100 or more, so a main price that slipped into
        // the result would show at once.
        for (int o : c.vMain) m.m_vRecords.push_back(tAt(kMon + o, 1));
        chartview::C_DaySource s;
        auto p = pLinked(s);
        std::vector<T_GRID_REC> v;
        for (int o : c.vLinked) v.push_back(tAt(kMon + o, 100.0f + static_cast<float>(o)));
        EXPECT_TRUE(p->bAlignTo(m.m_vRecords, v, c.iStart));
        // This must stop the test on a mismatch, because the loop runs over v and indexes the
        // expected lists with the same i.
        ASSERT_EQ(v.size(), c.vExpect.size());
        for (size_t i = 0; i < v.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(v[i].fClose, c.vExpect[i].first);
            EXPECT_EQ(v[i].lTime, lLinkedNoon(kMon + c.vExpect[i].second));
            EXPECT_EQ(v[i].fVolume == 0, c.vNoVolume[i]);
            // Picks the flat bars and leaves out the zeroed one, whose close is 0. In the first
            // case the bar for day 2 must have open, high and low all at 101, although the linked
            // bar it repeats had 100, 103 and 99.
            if (c.vNoVolume[i] && v[i].fClose != 0) {
                EXPECT_FLOAT_EQ(v[i].fOpen, v[i].fClose);
                EXPECT_FLOAT_EQ(v[i].fHigh, v[i].fClose);
                EXPECT_FLOAT_EQ(v[i].fLow, v[i].fClose);
                EXPECT_FLOAT_EQ(v[i].fVolume2, 0);
            }
        }
    }
}

TEST(LinkedDoc, MonthDocumentsCompareMonthKeys) {
    // Main month bars of January and March; the linked file lacks January's
    // last day but has February: March takes the previous bar re-timed,
    // because February is another month.
    C_MainDoc m(&iYearKey);
    // The iYearKey given above makes this a main document of month bars, so the alignment asks
    // whether two bars share a month, where day documents ask about the week.
    m.m_vRecords = {tAt(iLinkedDay(2024, 1, 31), 1), tAt(iLinkedDay(2024, 3, 29), 1)};
    chartview::C_DaySource s;
    auto p = pLinked(s, 2);
    // The linked bars are 31 January at 50 and 30 April at 60. For the main bar of 29 March the
    // next linked bar is in April, another month, so the January bar is used again with the March
    // time.
    std::vector<T_GRID_REC> v = {tAt(iLinkedDay(2024, 1, 31), 50), tAt(iLinkedDay(2024, 4, 30), 60)};
    p->bAlignTo(m.m_vRecords, v, 0);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[1].fClose, 50);
    EXPECT_EQ(v[1].lTime, lLinkedNoon(iLinkedDay(2024, 3, 29)));
}

// vReadAligned pulls source records one at a time and returns one bar per main bar. While the
// source still has a later record, a main day without one gets a bar of volume 0 stamped with the
// main day. Once the source has run out, the remaining bars keep the last record's close and time:
// main day 7 in the first case still shows 104 and day 4.
TEST(LinkedDoc, TheDateAlignedReadingCarriesMergesAndFills) {
    struct T_Case {
        const char* pszWhat;
        std::vector<int> vMain;
        // May be smaller than the number of main bars. The first case has 10 main bars and a base
        // of 8, and the output still has 10 bars.
        int iBase;
        std::vector<int> vSource;
        // Per output bar: volume, close (100 + the last merged source day offset), time offset.
        std::vector<std::array<float, 3>> vExpect;
    };
    const T_Case aCases[] = {
        {"10 main bars, base 8, source only on the first five days",
         {0, 1, 2, 3, 4, 7, 8, 9, 10, 11}, 8, {0, 1, 2, 3, 4},
         {{{10, 100, 0}}, {{10, 101, 1}}, {{10, 102, 2}}, {{10, 103, 3}}, {{10, 104, 4}}, {{0, 104, 4}},
          {{0, 104, 4}}, {{0, 104, 4}}, {{0, 104, 4}}, {{0, 104, 4}}}},
        {"a main day before the source's next record is carried at the main day",
         {0, 1, 2}, 3, {0, 2}, {{{10, 100, 0}}, {{0, 100, 1}}, {{10, 102, 2}}}},
        {"records up to a main day merge into its bar (two-day bars)",
         {1, 3}, 2, {0, 1, 2, 3}, {{{20, 101, 1}}, {{20, 103, 3}}}},
        {"a source that starts later gives zeroed carried bars",
         {0, 1, 2}, 3, {2}, {{{0, 0, 0}}, {{0, 0, 1}}, {{10, 102, 2}}}},
        {"no source record: fillers only", {0, 1}, 2, {}, {{{0, 0, -1}}, {{0, 0, -1}}}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        C_MainDoc m;
        for (int o : c.vMain) m.m_vRecords.push_back(tAt(kMon + o, 1));
        // The fake document does not derive these two from the bars it is given, so the test sets
        // them before the reading.
        m.m_iBaseCount = c.iBase;
        m.m_iKind = 0;
        size_t k = 0;
        std::vector<T_GRID_REC> v;
        // The reader advances k on each record it hands out and returns false at the end without
        // touching b. In the merge case, main day 1 takes the records of days 0 and 1: volume 10 +
        // 10 = 20, and the close 101 of the later one.
        C_DAY_DOC_MILD::vReadAligned(v, m, [&](T_GRID_REC& b) {
            if (k >= c.vSource.size()) return false;
            b = tAt(kMon + c.vSource[k], 100.0f + static_cast<float>(c.vSource[k]));
            ++k;
            return true;
        });
        ASSERT_EQ(v.size(), c.vExpect.size());
        for (size_t i = 0; i < v.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(v[i].fVolume, c.vExpect[i][0]);
            EXPECT_FLOAT_EQ(v[i].fClose, c.vExpect[i][1]);
            // The offset shares a float array with the prices; whole numbers this small survive
            // the conversion exactly. An offset of -1 marks a bar whose time must be 0, not the
            // day before kMon.
            const int iOffset = static_cast<int>(c.vExpect[i][2]);
            EXPECT_EQ(v[i].lTime, iOffset < 0 ? 0 : lLinkedNoon(kMon + iOffset));
        }
    }
}

// The INI fixture is needed because the futures converter reads its settlement choice from
// TEK.INI.
class LinkedDocConverters : public C_IniKeeperFixture {};

// Each converter takes the record at the cursor and moves the cursor on. The stored numbers arrive
// without the decimal point applied, so 10500 stays 10500 and does not become 105.
TEST_F(LinkedDocConverters, EachRecordKindBecomesAnUnscaledBar) {
    const int d = iLinkedDay(2024, 3, 5);
    {
        I_DayHistorySource::T_DayRecord r = chartview::C_DaySource::tDay(d, 10500, 10000, 10600, 9900, 300);
        r.m_aValue[6] = 77;     // open interest
        r.m_aValue[7] = 10550;  // settlement
        r.m_aValue[9] = 5;
        r.m_aValue[10] = 6;
        std::vector<I_DayHistorySource::T_DayRecord> v = {r};
        C_DAY_DOC_MILD::T_Cursor<I_DayHistorySource::T_DayRecord> c{&v, 0};
        T_GRID_REC b;
        ASSERT_TRUE(C_DAY_DOC_MILD::bReadDayRecord(c, b));
        EXPECT_EQ(b.lTime, lLinkedNoon(d));
        EXPECT_FLOAT_EQ(b.fClose, 10500);
        // fVolume2 is the volume divided by 100, here 300 / 100 = 3, as in the week, big and float
        // records below.
        EXPECT_FLOAT_EQ(b.fVolume2, 3);
        EXPECT_FLOAT_EQ(b.fAux1, 5);
        EXPECT_FLOAT_EQ(b.fAux2, 6);
        EXPECT_FALSE(C_DAY_DOC_MILD::bReadDayRecord(c, b)) << "no record left";
        // The futures converter reads the settlement setting for every record.
        for (int iSetting : {0, 1, 0}) {
            SCOPED_TRACE(iSetting);
            {
                C_IniRef oTek(sTaskFile("TEK.INI").c_str());
                C_IniSection oDay(oTek, "日  線");
                ASSERT_TRUE(bIniSetValue(C_IniKey(oDay, "顯示結算價"), iSetting ? "1" : "0"));
            }
            // The previous read used up the one record, so the cursor must go back or the
            // converter would find nothing. The setting runs 0, 1, 0 so that a value remembered
            // from the first or second pass would fail.
            c.u = 0;
            ASSERT_TRUE(C_DAY_DOC_MILD::bReadFuturesDayRecord(c, b));
            // With the setting on, the close comes from value 7 (10550) instead of value 0
            // (10500).
            EXPECT_FLOAT_EQ(b.fClose, iSetting ? 10550 : 10500);
            EXPECT_FLOAT_EQ(b.fOpenInterest, 77);
            // A futures record puts its open interest 77 in fOpenInterest and leaves fVolume2 at
            // 0, where the stock converter gave 3 for the same record.
            EXPECT_FLOAT_EQ(b.fVolume2, 0);
        }
    }
    {
        KIV::WMRecord r;
        r.m_sFirstDay = static_cast<int16_t>(d);
        r.m_sEndDay = static_cast<int16_t>(d + 4);
        // 4000000000 is above the signed 32-bit limit of 2147483647; read as signed it would come
        // out as -294967296.
        const uint32_t a[5] = {4000000000u, 2, 3, 1, 500};
        for (int i = 0; i < 5; ++i) r.m_aValue[i] = a[i];
        std::vector<KIV::WMRecord> v = {r};
        C_DAY_DOC_MILD::T_Cursor<KIV::WMRecord> c{&v, 0};
        T_GRID_REC b;
        ASSERT_TRUE(C_DAY_DOC_MILD::bReadWeekMonthRecord(c, b));
        // Half a day before the midnight that starts the end day, which is noon of the day before
        // it. The end day here is 9 March, so the bar is stamped noon of Friday 8 March.
        EXPECT_EQ(b.lTime, (d + 4) * 86400 - 43200);
        EXPECT_FLOAT_EQ(b.fClose, 4e9f) << "unsigned";
        EXPECT_FLOAT_EQ(b.fVolume2, 5);
    }
    {
        I_DayHistorySource::T_BigDayRecord r;
        r.m_Key = static_cast<int16_t>(d);
        // Too large for 32 bits, so a converter that narrowed the value on the way would lose it.
        r.m_aValue[0] = 10000000000ull;
        r.m_aValue[4] = 1000;
        std::vector<I_DayHistorySource::T_BigDayRecord> v = {r};
        C_DAY_DOC_MILD::T_Cursor<I_DayHistorySource::T_BigDayRecord> c{&v, 0};
        T_GRID_REC b;
        ASSERT_TRUE(C_DAY_DOC_MILD::bReadDayBigRecord(c, b));
        EXPECT_FLOAT_EQ(b.fClose, 1e10f);
        EXPECT_FLOAT_EQ(b.fVolume2, 10);
    }
    {
        I_DayHistorySource::T_FloatDayRecord r;
        r.m_Key = static_cast<int16_t>(d);
        r.m_aValue[0] = 1.5f;
        r.m_aValue[4] = 250;
        std::vector<I_DayHistorySource::T_FloatDayRecord> v = {r};
        C_DAY_DOC_MILD::T_Cursor<I_DayHistorySource::T_FloatDayRecord> c{&v, 0};
        T_GRID_REC b;
        ASSERT_TRUE(C_DAY_DOC_MILD::bReadDayFloatRecord(c, b));
        EXPECT_EQ(b.lTime, d * 86400) << "midnight";
        EXPECT_FLOAT_EQ(b.fClose, 1.5f);
        EXPECT_FLOAT_EQ(b.fVolume2, 2.5f);
    }
}

// Documents of two commodities: the main one's days, and fewer of the other's.
// Two stocks the kernel knows: the main one's days, and fewer of the other's.
class LinkedDocChain : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vAddStock(chartview::tStockKey(2330), 0, 2330, "台積電");
        vAddStock(chartview::tStockKey(2317), 0, 2317, "鴻海");
        // The source answers by stock code: six days for 2330, four for any other code. Closes are
        // stored as 5000 + 10 per day offset, so day 3 is 5030 and reads as 50.3 in a document.
        m_s.m_fnDays = [](const std::string& sCode) {
            std::vector<I_DayHistorySource::T_DayRecord> v;
            for (int o : sCode == "2330" ? std::vector<int>{0, 1, 2, 3, 4, 7} : std::vector<int>{0, 2, 3, 5})
                v.push_back(chartview::C_DaySource::tDay(kMon + o, 5000 + 10 * o, 5000, 5100, 4900, 40));
            return v;
        };
    }
    static C_Commodity oMain() { return C_Commodity(chartview::tStockKey(2330)); }
    static C_Commodity oOther() { return C_Commodity(chartview::tStockKey(2317)); }
    chartview::C_DaySource m_s;
};

// The linked document is created on first request and hangs behind the main document in the chain.
// Its bars follow the main dates, not the other stock's own.
TEST_F(LinkedDocChain, ALinkedDocumentReadsTheOtherCommodityOnTheMainDates) {
    C_DAY_DOC_MILD d(oMain(), 0, 1, &m_s);
    ASSERT_EQ(d.iGetRecordCount(), 6);
    C_TEK_DOC* p = d.pGetLinkedDoc(oOther());
    ASSERT_NE(p, &d);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(d.pNextDoc(), p);
    EXPECT_EQ(p->pHeadDoc(), &d);
    ASSERT_EQ(p->iGetRecordCount(), 6);
    // Main days 0 1 2 3 4 7; the other's 0 2 3 5: day 1 is carried, day 4
    // carried, day 5 dropped... merged into day 7's bar, whose close is day 5's.
    const float afClose[6] = {50.0f, 50.0f, 50.2f, 50.3f, 50.3f, 50.5f};
    // Volume 0 marks the two carried days. Day 7 has 40 because a single record, day 5, was merged
    // into it.
    const float afVolume[6] = {40, 0, 40, 40, 0, 40};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        T_GRID_REC r;
        p->pGetRecord(&r, i);
        EXPECT_FLOAT_EQ(r.fClose, afClose[i]);
        EXPECT_FLOAT_EQ(r.fVolume, afVolume[i]);
    }
    EXPECT_EQ(p->m_sTitle, "日  線");
    // The same commodity again: the same document.
    EXPECT_EQ(d.pGetLinkedDoc(oOther()), p);
    // Asking for the main document's own commodity returns the head itself, so no second document
    // is made for it.
    EXPECT_EQ(d.pGetLinkedDoc(oMain()), &d);
}

TEST_F(LinkedDocChain, AMainDocumentWithoutBarsGivesALinkedDocumentOfNone) {
    chartview::C_DaySource empty;
    C_DAY_DOC_MILD d(oMain(), 0, 1, &empty);
    // Built directly from the main document rather than through the chain. With no main bars there
    // are no dates to align to, so the linked document keeps no bars and its kind remains -1.
    C_DAY_DOC_MILD l(oOther(), d);
    EXPECT_EQ(l.iGetRecordCount(), 0);
    EXPECT_EQ(l.m_iKind, -1);
}

// Counts the arrays a maker made and the ones their documents deleted.
struct T_Counts {
    int iMade = 0, iDeleted = 0;
    std::map<int, int> mBrokers;
};
// Global because the free maker functions and the arrays' constructor and destructor all write to
// it. The fixture resets it before each test.
T_Counts g_tCounts;
class C_CountedArray : public C_DOC_DATA_ARRAY {
public:
    C_CountedArray() { ++g_tCounts.iMade; }
    ~C_CountedArray() override { ++g_tCounts.iDeleted; }
    // Always reports a change, so when a document answers false it is because it did not ask the
    // array.
    bool bRefreshLive() override {
        ++m_iRefreshes;
        return true;
    }
    int m_iRefreshes = 0;
};

// Fills the members a document owns apart from its broker arrays: 10 arrays, of which the loop
// makes 4.
void vMakeCounted(C_DAY_TEK_DOC& d) {
    d.m_pNewAdlArray = std::make_unique<C_CountedArray>();
    d.m_pAdlArray = std::make_unique<C_CountedArray>();
    d.m_pJpArray = std::make_unique<C_CountedArray>();
    for (auto& p : d.m_pBasicArrays) p = std::make_unique<C_CountedArray>();
    d.m_pBorrowArray = std::make_unique<C_CountedArray>();
    d.m_pDayTradeArray = std::make_unique<C_CountedArray>();
    d.m_pOiRemainArray = std::make_unique<C_CountedArray>();
}
// Counts the calls per broker id; the array it returns also raises iMade through its constructor.
std::unique_ptr<C_DOC_DATA_ARRAY> pMakeBroker(C_DAY_TEK_DOC&, int iBroker) {
    ++g_tCounts.mBrokers[iBroker];
    return std::make_unique<C_CountedArray>();
}

class DayTekDocArrays : public LinkedDocChain {
protected:
    void SetUp() override {
        LinkedDocChain::SetUp();
        g_tCounts = T_Counts{};
    }
    void TearDown() override {
        // The makers are shared by all documents. If one stayed set, the test that expects null
        // members without makers would find arrays.
        vSetDocArrayMaker(nullptr);
        vSetBrokerArrayMaker(nullptr);
        LinkedDocChain::TearDown();
    }
    static int iCount(const C_DAY_TEK_DOC& d, int iBroker) { return static_cast<int>(d.m_mBrokerArrays.count(iBroker)); }
};

// A document with main broker 7 gets 10 member arrays plus brokers 7 and -1, so 12. The linked
// document makes the same 12 again.
TEST_F(DayTekDocArrays, EveryMemberIsMadeAndDeletedOnce) {
    vSetDocArrayMaker(&vMakeCounted);
    vSetBrokerArrayMaker(&pMakeBroker);
    {
        C_DAY_TEK_DOC d(oMain(), 0, 1, 7, &m_s);
        EXPECT_EQ(g_tCounts.iMade, 10 + 2);
        ASSERT_EQ(d.m_mBrokerArrays.size(), 2u);
        EXPECT_EQ(iCount(d, 7), 1);
        EXPECT_EQ(iCount(d, -1), 1);
        // The linked form: its own arrays, the brokers -1 and the main list's head.
        auto* p = dynamic_cast<C_DAY_TEK_DOC*>(d.pGetLinkedDoc(oOther()));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->iGetRecordCount(), 6);
        EXPECT_EQ(iCount(*p, 7), 1);
        EXPECT_EQ(iCount(*p, -1), 1);
        EXPECT_EQ(g_tCounts.iMade, 2 * 12);
        // Nothing may be deleted yet: a deletion here would mean an array was made and then
        // replaced.
        EXPECT_EQ(g_tCounts.iDeleted, 0);
    }
    // The test does not delete the linked document itself. All 24 arrays are gone because
    // destroying the head takes the linked document with it.
    EXPECT_EQ(g_tCounts.iDeleted, 2 * 12);
    EXPECT_EQ(g_tCounts.mBrokers[-1], 2);
    EXPECT_EQ(g_tCounts.mBrokers[7], 2);
}

// No document maker is set, so the counters see broker arrays alone. Adding an id twice makes one
// array, and removing the unknown id 9 leaves both entries in place.
TEST_F(DayTekDocArrays, BrokerIdsAreAddedOnceAndRemovedWhenPresent) {
    vSetBrokerArrayMaker(&pMakeBroker);
    C_DAY_TEK_DOC d(oMain(), 0, 1, -1, &m_s);
    ASSERT_EQ(d.m_mBrokerArrays.size(), 1u) << "the main broker -1 is the entry of -1";
    d.vAddBrokerArray(5);
    d.vAddBrokerArray(5);
    EXPECT_EQ(iCount(d, 5), 1);
    EXPECT_EQ(g_tCounts.mBrokers[5], 1);
    EXPECT_NE(d.pBrokerArray(5), nullptr);
    d.vRemoveBrokerArray(9);
    EXPECT_EQ(d.m_mBrokerArrays.size(), 2u);
    d.vRemoveBrokerArray(5);
    EXPECT_EQ(d.m_mBrokerArrays.size(), 1u);
    EXPECT_EQ(d.pBrokerArray(5), nullptr);
    EXPECT_EQ(g_tCounts.iDeleted, 1);
}

TEST_F(DayTekDocArrays, WithoutMakersEveryMemberIsNullAndTheDocumentStillWorks) {
    C_DAY_TEK_DOC d(oMain(), 0, 1, 3, &m_s);
    EXPECT_EQ(d.m_pNewAdlArray, nullptr);
    EXPECT_EQ(d.m_pAdlArray, nullptr);
    EXPECT_EQ(d.m_pJpArray, nullptr);
    for (const auto& p : d.m_pBasicArrays) EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(d.m_mBrokerArrays.empty()) << "no broker arrays without their maker";
    EXPECT_EQ(d.pBrokerArray(3), nullptr);
    EXPECT_EQ(d.iGetRecordCount(), 6);
    EXPECT_FALSE(d.bRefreshCompanions());
    // The factory returns no inputs at all, yet the first poll must still report a change and must
    // not depend on them.
    d.m_fnLiveInputs = [](bool) { return std::unique_ptr<I_DayBarInputs>(); };
    d.m_fnBackfill = [] {};
    EXPECT_TRUE(d.bPollLive(false)) << "the first poll";
}

TEST_F(DayTekDocArrays, OnlyTheFourMarketCodesTakeTodaysBreadth) {
    vSetDocArrayMaker(&vMakeCounted);
    struct T_Case {
        const char* pszCode;
        bool bTakes;
    };
    for (const T_Case& c : {T_Case{"2330", false}, T_Case{"1000", true}, T_Case{"4000", true},
                            T_Case{"M_010300", true}, T_Case{"M_020300", true}, T_Case{"M_010301", false}}) {
        SCOPED_TRACE(c.pszCode);
        oTestCommodity(1);
        T_NameID t;
        t.iID = 480;
        t.sName = c.pszCode;
        C_DAY_TEK_DOC d(C_Commodity(t), 0, 1, -1, &m_s);
        // A marker value: the fixture's day lists hold at most 6 bars, so 10 cannot be mistaken
        // for the record count less one.
        d.m_iLoadedCount = 10;
        EXPECT_EQ(d.bRefreshCompanions(), c.bTakes);
        // The arrays exist for each code, so the counters show which were asked. A market code
        // refreshes the m_pNewAdlArray entry once and leaves m_pJpArray alone.
        EXPECT_EQ(dynamic_cast<C_CountedArray*>(d.m_pNewAdlArray.get())->m_iRefreshes, c.bTakes ? 1 : 0);
        EXPECT_EQ(dynamic_cast<C_CountedArray*>(d.m_pJpArray.get())->m_iRefreshes, 0);
        // A taken record lowers the loaded count to the last bar.
        EXPECT_EQ(d.m_iLoadedCount, c.bTakes ? d.iGetRecordCount() - 1 : 10);
    }
}

}  // namespace
