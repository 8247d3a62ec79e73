// The broker-branch loaders over stores the test builds: the main force's
// date windows newest first, the dealers, a user group and one branch, the
// filter files, the branch-count rows; and the main-force rules as a table.
#include "chart/datasource/BrokerData.h"

#include "BrokerFixture.h"
#include "support/TraceCapture.h"
#include "foundation/AppFolders.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <cstdio>

using namespace datasourcetest;

namespace {

class BrokerDataTest : public C_BrokerTest {
protected:
    // The array of the code, loaded to its end.
    C_BRK_AUTO_ARRAY& rLoaded(C_DAY_TEK_DOC& rD, int iCode) {
        vAddBrkArray(rD, iCode);
        C_BRK_AUTO_ARRAY* p = pBrkArrayOf(&rD, iCode);
        EXPECT_NE(nullptr, p);
        p->vAcquire();
        p->vWaitLoaderDone();
        return *p;
    }
    // Gives the index of the day's bar, or -1 when the document has none. The tests use the result
    // as an index without a check, so the day passed in has to be a bar of the document.
    int iBarOf(int iDay) const {
        for (int i = 0; i < m_pDoc->iGetRecordCount(); ++i)
            if (m_pDoc->m_vRecords[static_cast<size_t>(i)].lTime / 86400 == iDay) return i;
        return -1;
    }
};

TEST_F(BrokerDataTest, TheMainForceLoadsNinetyDayWindowsNewestFirstClippedAtTheHistoryLength) {
    const int N = iDay(2024, 6, 28);
    {
        C_BrokerStores st;
        // The stores hold 1000 days, more than the loader goes back, so the walk ends at the
        // length limit and not for lack of rows.
        st.vRange(N - 999, N);
        for (int d = N - 999; d <= N; ++d) {
            st.vTop(d, "1A2B", 5000, 0, 500000, 0);
            st.vDealer(d, 0, 0);
        }
    }
    vSetBrokerFilter({1, 1});  // every net lot counts
    C_DAY_TEK_DOC& rD = rDays(N - 400, N);
    C_BRK_AUTO_ARRAY& a = rLoaded(rD, -1);
    ASSERT_TRUE(a.bDone());
    EXPECT_EQ(N, a.rLoader().iNewest());
    EXPECT_EQ(N - 364, a.rLoader().iOldest());
    // Neighbouring windows share their edge day. Four steps of 90 days reach N - 360; a fifth full
    // step would reach N - 450 and is cut at N - 364, which makes 365 days with N itself.
    const std::vector<std::pair<int, int>> vExpected{
        {N - 90, N}, {N - 180, N - 90}, {N - 270, N - 180}, {N - 360, N - 270}, {N - 364, N - 360}};
    EXPECT_EQ(vExpected, a.rLoader().vWindows());
    const std::vector<T_FLOAT_BRKDATA> v = a.vSnapshot();
    ASSERT_EQ(static_cast<size_t>(rD.iGetRecordCount()), v.size());
    // The day two windows share is computed twice and counted once.
    EXPECT_EQ(5, v[static_cast<size_t>(iBarOf(N - 90))].fBuy);
    EXPECT_EQ(500, v[static_cast<size_t>(iBarOf(N - 90))].fBuyMoney);
    EXPECT_EQ(5, v[static_cast<size_t>(iBarOf(N - 364))].fBuy);
    // Before the oldest loaded day: zeros.
    EXPECT_EQ(0, v[static_cast<size_t>(iBarOf(N - 365))].fBuy);
}

TEST_F(BrokerDataTest, AWindowWithoutRowsEndsTheMainForceWalk) {
    const int N = iDay(2024, 6, 28);
    {
        C_BrokerStores st;
        st.vRange(N - 300, N);
        // The first window is filled, the second has rows from N - 100 to N - 90, and the third
        // finds none. The empty window is still noted before the walk ends, hence a count of 3.
        for (int d = N - 100; d <= N; ++d) {
            st.vTop(d, "1A2B", 3000, 1000);
            st.vDealer(d, 0, 0);
        }
    }
    vSetBrokerFilter({1, 1});
    C_BRK_AUTO_ARRAY& a = rLoaded(rDays(N - 300, N), -1);
    EXPECT_EQ(3u, a.rLoader().vWindows().size());  // the third one (N-270 .. N-180) is empty
    // The main force books the net of a branch: 3000 - 1000 = 2000 shares, so 2 lots bought and
    // not 3 bought against 1 sold.
    EXPECT_EQ(2, a.vSnapshot()[static_cast<size_t>(iBarOf(N - 95))].fBuy);
}

// The dealers are one more participant of the branch rows: a window whose
// stock the dealers did not trade still loads its branches, and the walk
// goes on to the older windows.
TEST_F(BrokerDataTest, AWindowWithoutDealerRowsStillLoadsItsBranches) {
    const int N = iDay(2024, 6, 28);
    {
        C_BrokerStores st;
        st.vRange(N - 300, N);
        for (int d = N - 200; d <= N; ++d) st.vTop(d, "1A2B", 3000, 1000);
        // The dealers stop at N - 150, so the newest window, N - 90 to N, has branch rows alone,
        // while the second one has both from N - 180 to N - 150.
        for (int d = N - 200; d <= N - 150; ++d) st.vDealer(d, 4000, 0);
    }
    vSetBrokerFilter({1, 1});
    C_DAY_TEK_DOC& rD = rDays(N - 300, N);
    C_BRK_AUTO_ARRAY& a = rLoaded(rD, -1);
    EXPECT_EQ(4u, a.rLoader().vWindows().size()) << "the fourth (N-300 .. N-270) has no branch rows";
    const std::vector<T_FLOAT_BRKDATA> v = a.vSnapshot();
    ASSERT_EQ(static_cast<size_t>(rD.iGetRecordCount()), v.size()) << "handed over";
    EXPECT_EQ(2, v[static_cast<size_t>(iBarOf(N - 5))].fBuy) << "no dealers that day";
    EXPECT_EQ(2 + 4, v[static_cast<size_t>(iBarOf(N - 160))].fBuy) << "the branch and the dealers";
}

TEST_F(BrokerDataTest, EachBrokerCodeModeLoadsItsOwnRows) {
    const int N = iDay(2024, 6, 28);
    {
        C_BrokerStores st;
        st.vRange(N - 400, N);
        for (int d = N - 200; d <= N; ++d) {
            st.vDealer(d, 7000, 2000);
            // The rows start at different days, the dealers at N - 200, 1A2B at N - 169 and 3C at
            // N - 149, so the figures of a day tell whose rows were read.
            if (d > N - 170) st.vTop(d, "1A2B", 4000, 1000, 400000, 100000);
            if (d > N - 150) st.vTop(d, "3C", 1000, 0, 100000, 0);
        }
    }
    // The group key 995 belongs to the code 0x995: the digits are taken as they stand, and the
    // number is not converted.
    m_oStats.m_mGroups[995] = {"1A2B", "3C"};
    struct Case {
        int iCode;
        size_t nWindows;
        int iDay;
        float fBuy, fSell, fBuyMoney;
    };
    // Buys and sells stay apart here, unlike the net of the main force: 4000 and 1000 shares give
    // 4 bought and 1 sold. The group adds its branches, 4 + 1 = 5 lots and 400 + 100 = 500 of
    // money. The window count is 0 for the codes that load in one pass or not at all.
    const Case cases[] = {
        // The dealers, all days in one pass: lots, no money.
        {0x999, 0, N - 199, 7, 2, 0},
        // Group 5 window by window until the third window finds no rows
        // (the second one holds only 1A2B's rows before N - 150).
        {0x995, 3, N - 1, 5, 1, 500},
        {0x995, 3, N - 160, 4, 1, 400},
        // Group 6 has no ids: no query, nothing loaded.
        {0x996, 0, N - 1, 0, 0, 0},
        // One branch, all its days in one pass.
        {0x1A2B, 0, N - 169, 4, 1, 400},
        {0x3C, 0, N - 1, 1, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iCode);
        C_BRK_AUTO_ARRAY& a = rLoaded(rDays(N - 250, N), c.iCode);
        ASSERT_TRUE(a.bDone());
        EXPECT_EQ(c.nWindows, a.rLoader().vWindows().size());
        const std::vector<T_FLOAT_BRKDATA> v = a.vSnapshot();
        const T_FLOAT_BRKDATA& r = v[static_cast<size_t>(iBarOf(c.iDay))];
        EXPECT_FLOAT_EQ(c.fBuy, r.fBuy);
        EXPECT_FLOAT_EQ(c.fSell, r.fSell);
        EXPECT_FLOAT_EQ(c.fBuyMoney, r.fBuyMoney);
        m_pDoc.reset();
        // rDays fills the source of the fixture, so the next case starts from a new one and does
        // not meet the days of this case again.
        m_oSource = chartview::C_DaySource();
    }
}

TEST_F(BrokerDataTest, AMissingTopStoreIsTracedAndLoadsNothing) {
    C_TraceCapture trace;
    const int N = iDay(2024, 6, 28);
    C_BRK_AUTO_ARRAY& a = rLoaded(rDays(N - 10, N), -1);
    // No store was built for this test. A missing one still counts as a finished load, so charts
    // need not wait for it; a throw in the loader leaves the flag clear.
    EXPECT_TRUE(a.bDone());
    EXPECT_TRUE(trace.bHasLineStarting("Open TOP.DB Error [Tek\\TEK_BRK]["));
    const std::vector<T_FLOAT_BRKDATA> v = a.vSnapshot();
    // all_of also holds for an empty list, so this accepts no records as well as zero records.
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](const T_FLOAT_BRKDATA& r) { return r.fBuy == 0 && r.fSell == 0; }));
}

TEST_F(BrokerDataTest, TheFilterComesFromTheTaskFileThenTheSystemFileThenTheDefault) {
    auto write = [](const std::string& sPath, std::vector<unsigned char> b) {
        FILE* p = N_Platform::pOpenFile(sPath, "wb");
        ASSERT_NE(nullptr, p);
        std::fwrite(b.data(), 1, b.size(), p);
        std::fclose(p);
    };
    struct Case {
        const char* pszName;
        std::vector<unsigned char> vTask, vSystem;  // empty: no file
        int16_t nKind, nValue;
    };
    // A filter file is four bytes, two 16-bit numbers with the low byte first, kind and then
    // value: 0x2C, 0x01 is 0x012C = 300. The task file of three bytes is passed over as a whole,
    // its complete kind included, and the system file decides.
    const Case cases[] = {
        {"task file", {2, 0, 10, 0}, {1, 0, 30, 0}, 2, 10},
        {"system file", {}, {1, 0, 0x2C, 0x01}, 1, 300},
        {"short task file", {2, 0, 10}, {1, 0, 30, 0}, 1, 30},
        {"neither", {}, {}, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The files of the case before have to go, or the case with neither file would still find
        // them.
        std::remove(N_Platform::sNativePath(sTaskFile("FILTERF8.DAT")).c_str());
        std::remove(N_Platform::sNativePath(sSystemFile("FILTER.DAT")).c_str());
        if (!c.vTask.empty()) write(sTaskFile("FILTERF8.DAT"), c.vTask);
        if (!c.vSystem.empty()) write(sSystemFile("FILTER.DAT"), c.vSystem);
        // The filter outlives a single case. The reset makes sure that the 0 and 200 of the last
        // case are the default and not something left over.
        vResetBrokerFilter();
        vLoadBrokerFilter();
        EXPECT_EQ(c.nKind, tBrokerFilter().nKind);
        EXPECT_EQ(c.nValue, tBrokerFilter().nValue);
        // The flag is expected for a complete task file or else for a system file. With neither,
        // the default is in force and the flag stays false.
        EXPECT_EQ(!c.vTask.empty() && c.vTask.size() == 4 ? true : !c.vSystem.empty(), bBrokerFilterLoaded());
    }
}

TEST_F(BrokerDataTest, TheBranchCountRowsLoadOverAllBarsAndSortDayZeroFirst) {
    const int N = iDay(2024, 6, 28);
    {
        C_BrokerStores st;
        st.vRange(N - 400, N);
        // 28 steps of 7 days lead from N - 200 to N - 4, which makes 29 rows.
        for (int d = N - 200; d <= N; d += 7) st.vTop(d, "1A2B", 4000, 1000);
        st.vTop(N - 3, "3C", 10, 20);
    }
    C_DAY_TEK_DOC& rD = rDays(N - 200, N);
    {
        // A short date text inside the newest window's range gives day 0.
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen("HIS\\Broker\\TOP.DB", false));
        // As text, 2024-05 sorts after 2024-04-30 and before 2024-05-01, so a query over a range
        // of date texts can fetch it although it is too short to be turned into a day.
        db.iExec("INSERT INTO TOP VALUES ('2024-05', '2330', '77', 1, 2, 0, 0)");
    }
    C_BRK_BROKENO_ARRAY* p = pBrokerNoArrayOf(&rD);
    ASSERT_NE(nullptr, p);
    // There is no chart here to supply the limits, so the test enters eight times the volume for
    // each bar's day itself, and does so before vAcquire, while no loader is running.
    for (const T_GRID_REC& r : rD.m_vRecords) p->rLoader().m_mBarDays[r.lTime / 86400] = r.fVolume * 8.0;
    p->vAcquire();
    p->vWaitLoaderDone();
    ASSERT_TRUE(p->bDone());
    const std::vector<T_FLOAT_BRKDATA> v = p->vSnapshot();
    // 1A2B on 29 days over three windows, 3C once, the short date's row
    // first: day 0, then ascending days.
    ASSERT_EQ(31u, v.size());
    EXPECT_EQ(0, v.front().sDay);
    // The order has to hold over the whole list, across the borders of the windows and not just
    // inside one of them.
    EXPECT_TRUE(std::is_sorted(v.begin() + 1, v.end(), [](const T_FLOAT_BRKDATA& a, const T_FLOAT_BRKDATA& b) {
        return a.sDay < b.sDay;
    }));
    EXPECT_EQ(N - 200, v[1].sDay);
    EXPECT_EQ(4000, v[1].fBuy);  // shares, not lots
}

TEST_F(BrokerDataTest, DestroyingTheDocumentWhileItsLoaderRunsJoinsTheLoader) {
    const int N = iDay(2024, 6, 28);
    {
        C_BrokerStores st;
        st.vRange(N - 999, N);
        // A thousand days of rows give the loader enough work to be likely still running when the
        // document goes, even though the document itself is short.
        for (int d = N - 999; d <= N; ++d) {
            st.vTop(d, "1A2B", 5000, 0);
            st.vDealer(d, 0, 0);
        }
    }
    vSetBrokerFilter({2, 10});
    for (int k = 0; k < 3; ++k) {
        C_DAY_TEK_DOC& rD = rDays(N - 30, N);
        pBrkArrayOf(&rD, -1)->vAcquire();
        // Destroying the document has to stop and join the loader before the records it writes to
        // are freed. There is no expectation in this test: it passes when all three rounds end
        // without a crash or a hang.
        m_pDoc.reset();
        m_oSource = chartview::C_DaySource();
    }
}

TEST(BrokerDates, TextsAndDaysConvertBothWays) {
    // A date needs the ten characters of the form 2024-06-01. This text has eight and gives 0,
    // while anything after the tenth character, such as a time, is ignored.
    EXPECT_EQ(0, lDateTextToDay("2024-6-1"));
    EXPECT_EQ(iDay(2024, 6, 1), lDateTextToDay("2024-06-01"));
    EXPECT_EQ(iDay(2024, 6, 1), lDateTextToDay("2024-06-01 00:00"));
    EXPECT_EQ("2024-06-01", vFormatRocDate(iDay(2024, 6, 1)));
    // In 16 bits -1 and 0xFFFF are the same pattern, and both give the placeholder text instead of
    // a date.
    EXPECT_EQ("模 擬 日", vFormatRocDate(-1));
    EXPECT_EQ("模 擬 日", vFormatRocDate(0xFFFF));
}

TEST(BrokerQueries, TheGroupQueryHoldsOnlyPlaceholders) {
    for (size_t n : {1u, 3u, 9u}) {
        const std::string s = sGroupQuery(n);
        // Three fixed values and one for each id, so 9 ids make 12 placeholders. The ids are bound
        // as values and not written into the text, hence no quotes in it.
        EXPECT_EQ(3 + n, static_cast<size_t>(std::count(s.begin(), s.end(), '?')));
        EXPECT_EQ(std::string::npos, s.find('\''));
        EXPECT_EQ(std::string::npos, s.find('"'));
    }
}

// ---- the rules ------------------------------------------------------------------------

std::string sDate(int d) { return vFormatRocDate(d); }

// One day's rows and what a rule has to make of them. Shares and plain money go in; lots and money
// in thousands come out.
struct RuleCase {
    const char* pszName;
    T_BrokerFilter tFilter;
    std::vector<T_TopRow> vTop;
    std::vector<T_DealerRow> vDealers;
    bool bVolume;  // the day has a StkVol entry of 10,000 lots
    float fBuy, fSell, fBuyMoney, fSellMoney;
};

TEST(MainForceRules, EachKindPicksItsBranches) {
    const int D = iDay(2024, 3, 4);
    const std::string s = sDate(D);
    auto top = [&](const char* b, double buy, double sell, double bm = 0, double sm = 0) {
        return T_TopRow{s, b, buy, sell, bm, sm};
    };
    // Buys and sells of 1 to 12 lots. The best ten of a side are 3 to 12, together 75 lots, with
    // money of 75 * 10000 / 1000 = 750 bought and 75 * 20000 / 1000 = 1500 sold. The rows of a
    // side share one name, so rows are ranked, not names.
    std::vector<T_TopRow> vTwelveEach;
    for (int k = 1; k <= 12; ++k) {
        vTwelveEach.push_back(top("B", k * 1000.0, 0, k * 10000.0, 0));
        vTwelveEach.push_back(top("S", 0, k * 1000.0, 0, k * 20000.0));
    }
    vTwelveEach.push_back(top("Z", 500, 400));  // whole-lot net 0: never summed
    // Kinds 0 and 1 cut money to whole thousands, 12700 to 12 and 2010 to 2, while kind 2 keeps
    // 12.7. In a top 1 the dealers' 5 lots push out A's single lot. Huge shares are held at
    // 2147483647, which is 2147483 whole lots, and two sides held at that value cancel to a net of
    // 0. Huge money is held at 2^53, divided by 1000.
    const RuleCase cases[] = {
        // Kind 0, 2.00 % of 10,000 lots: the limit is 200.05 lots.
        {"share: 201 lots buy", {0, 200}, {top("A", 201000, 0, 201000 * 50.0)}, {}, true, 201, 0, 10050, 0},
        {"share: 200 lots do not", {0, 200}, {top("A", 200000, 0)}, {}, true, 0, 0, 0, 0},
        {"share: 201 lots sold", {0, 200}, {top("A", 0, 201000, 0, 2010.0)}, {}, true, 0, 201, 0, 2},
        {"share: dealers above the limit", {0, 200}, {top("A", 1, 0)}, {{s, 201000, 0}, {s, 0, 0}}, true, 201, 0, 0, 0},
        {"share: dealers at 200 lots do not", {0, 200}, {top("A", 1, 0)}, {{s, 0, 200000}}, true, 0, 0, 0, 0},
        {"share: no volume that day, dealers too", {0, 200}, {top("A", 900000, 0)}, {{s, 900000, 0}}, false, 0, 0, 0, 0},
        // Kind 1, 50 lots of 1000 shares.
        {"lots: 50,000 shares", {1, 50}, {top("A", 50000, 0, 12700, 0)}, {}, true, 50, 0, 12, 0},
        {"lots: 49,999 shares do not", {1, 50}, {top("A", 49999, 0)}, {}, true, 0, 0, 0, 0},
        {"lots: a zero net never", {1, 0}, {top("A", 7000, 7000)}, {}, true, 0, 0, 0, 0},
        {"lots: sold", {1, 50}, {top("A", 0, 60000, 0, 6000)}, {}, true, 0, 60, 0, 6},
        {"lots: dealers", {1, 50}, {top("A", 1, 0)}, {{s, 0, 51000}}, true, 0, 51, 0, 0},
        // Kind 2, the top 10 a side.
        {"top 10 of 12 a side", {2, 10}, vTwelveEach, {}, true, 75, 75, 750, 1500},
        {"fewer than 10: all", {2, 10}, {top("A", 3000, 0, 100, 0), top("B", 0, 2000, 0, 50)}, {}, true, 3, 2, 0.1f,
         0.05f},
        {"top N: money kept", {2, 10}, {top("A", 1000, 0, 12700, 0)}, {}, true, 1, 0, 12.7f, 0},
        {"top N: the dealers join the day", {2, 1}, {top("A", 1000, 0)}, {{s, 5000, 0}}, true, 5, 0, 0, 0},
        // A damaged store: shares held in 32 bits, money at 2^53, NaN none.
        {"lots: a huge buy is the most shares a row holds", {1, 50}, {top("A", 1e300, 0)}, {}, true, 2147483, 0, 0, 0},
        {"lots: NaN shares are none", {1, 0}, {top("A", std::nan(""), 0)}, {}, true, 0, 0, 0, 0},
        {"lots: a huge sale against a huge buy nets nothing", {1, 0}, {top("A", 1e300, 1e300)}, {}, true, 0, 0, 0, 0},
        {"share: huge dealer sales", {0, 200}, {top("A", 1, 0)}, {{s, 0, 1e300}}, true, 0, 2147483, 0, 0},
        {"top N: huge money held", {2, 10}, {top("A", 1000, 0, 1e300, 0)}, {}, true, 1, 0, 9007199254740.992f, 0},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::map<int, int64_t> mVol;
        // Volumes are in lots, while the rows are in shares. For a day without an entry, kind 0
        // has nothing to take a share of, and no branch or dealer passes.
        if (c.bVolume) mVol[D] = 10000;
        T_RuleInput in;
        in.iUnit = 1000;
        in.fThreshold = fFilterThreshold(c.tFilter);
        in.pVolumes = &mVol;
        T_DayTotals m;
        if (c.tFilter.nKind == 0) vSumByVolumeShare(in, c.vTop, c.vDealers, m);
        else if (c.tFilter.nKind == 1) vSumByLots(in, c.vTop, c.vDealers, m);
        else vSumTopN(in, c.vTop, c.vDealers, m);
        // A day on which nothing was picked may be missing from the totals, and a record of zeros
        // then stands in for it.
        const T_FLOAT_BRKDATA r = m.count(D) ? m[D] : T_FLOAT_BRKDATA{};
        EXPECT_FLOAT_EQ(c.fBuy, r.fBuy);
        EXPECT_FLOAT_EQ(c.fSell, r.fSell);
        EXPECT_FLOAT_EQ(c.fBuyMoney, r.fBuyMoney);
        EXPECT_FLOAT_EQ(c.fSellMoney, r.fSellMoney);
    }
    // 200 hundredths of a percent are 0.02; the extra 0.000005 lifts the limit to 200.05 of 10,000
    // lots, so that exactly 200 lots do not pass.
    EXPECT_FLOAT_EQ(0.020005f, fFilterThreshold({0, 200}));
}

TEST(MainForceRules, RowsOfTwoDaysCloseEachDayAndAStopEndsTheWalk) {
    const int D = iDay(2024, 3, 4);
    // The rows come ordered by day. D has to end up with 3 + 2 = 5 lots bought once the date
    // changes, and D + 1, which no further day follows, with its 4 lots sold.
    const std::vector<T_TopRow> v{{sDate(D), "A", 3000, 0, 0, 0}, {sDate(D), "B", 2000, 0, 0, 0},
                                  {sDate(D + 1), "A", 0, 4000, 0, 0}};
    T_RuleInput in;
    in.fThreshold = 1;
    T_DayTotals m;
    vSumByLots(in, v, {}, m);
    ASSERT_EQ(2u, m.size());
    EXPECT_EQ(5, m[D].fBuy);
    EXPECT_EQ(4, m[D + 1].fSell);
    // The stop is set before the walk begins, so neither rule may leave a total, not even for the
    // first day. The rules read the flag through a pointer, so it has to outlive both calls.
    std::atomic<bool> bStop{true};
    in.pStop = &bStop;
    T_DayTotals m2;
    vSumByLots(in, v, {}, m2);
    vSumTopN(in, v, {}, m2);
    EXPECT_TRUE(m2.empty());
}

}  // namespace
