/*
 * Follows price and volume alerts from the hub's message to the stored file, without the board's
 * window. Messages go through a real channel; a drain pass orders them by tick time, drops what
 * the kind, the skip list or the filters refuse, and appends the rest to a ring of fixed size.
 * Most checks read such a ring oldest first as a list of commodity codes. The store tests save the
 * rings, set the file's date and load into fresh rings, because the load depends on that date. The
 * settings tests work on data sets in memory.
 */
#include "alarm/PriceVolumeAlerts.h"

#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <utime.h>

namespace {

using namespace N_ALARMPV_QUO;
namespace fs = std::filesystem;

// Builds a message whose numbers are easy to follow: price and reference 1000 with two decimals
// are both 10.00, and a total of 200 against 100 yesterday is a rate of 200 %. Tests change single
// fields from there.
T_BKTickMessage tPVMessage(int32_t iCondition, uint16_t wCode, int32_t iTime, int32_t iKind = 0) {
    T_BKTickMessage m{};
    T_BKTickNotice n{};
    vSetCommodityKey(n.tKey, 1, wCode);
    n.iTime = iTime;
    n.iPrice = 1000;
    n.iVolume = 5;
    n.iTotalVolume = 200;
    std::memcpy(&m.tNotice, &n, sizeof n);
    m.iBoard = 0;
    // As the drain tests use it, 0 is an ordinary alert, 1 asks for a reload and 3 for a refresh;
    // 2 stands for a type the board ignores.
    m.iKind = iKind;
    m.iCondition = iCondition;
    m.iReference = 1000;
    m.iDecimals = 2;
    m.iYesterdayVolume = 100;
    std::snprintf(m.szInputCode, sizeof m.szInputCode, "%u", wCode);
    return m;
}

// Plays the hub's memory of recent alerts and the list of commodities to leave out, and counts how
// often the recent ones were asked for.
class C_FakeTickSource : public I_PVTickSource {
public:
    bool bRecent(int32_t, int32_t, T_PVSorter& mOut) override {
        ++m_iRecentCalls;
        for (const T_BKTickMessage& m : m_vRecent) {
            const int32_t t = m.tNotice.iTime;
            // Records go in under their tick time, so the order of m_vRecent does not matter; the
            // reload test lists 50 before 40 on purpose.
            mOut.emplace(static_cast<uint32_t>(t), m);
        }
        return true;
    }
    bool bSkipCommodity(const T_StockInfoKeys& k) override { return m_sSkipped.count(k.wCode()) != 0; }
    std::vector<T_BKTickMessage> m_vRecent;
    std::set<uint16_t> m_sSkipped;
    int m_iRecentCalls = 0;
};

// A mailbox with a sender on its name, as the hub opens it.
struct T_PVMailbox {
    // Listener and sender share one name. Each drain test opens a name of its own, so messages
    // left by one test cannot turn up in another.
    explicit T_PVMailbox(const std::string& sName) {
        box.iOpenListener(sName);
        sender.iOpenBroadcaster(sName);
    }
    // The struct is sent as its plain bytes, so both ends must agree on its size and layout.
    void vSend(const T_BKTickMessage& m) { sender.iSend(&m, sizeof m); }
    N_System::N_Channel::C_Channel box, sender;
};

std::vector<uint16_t> vCodesOldestFirst(const T_AlertList& r) {
    std::vector<uint16_t> v;
    for (const T_AlertRecord& x : vPVRingOldestFirst(r)) v.push_back(x.tKey.wCode());
    return v;
}

T_AlertRecord tPVRecord(uint16_t wCode, int32_t iTime = 0) { return tAlertRecordOf(tPVMessage(5, wCode, iTime)); }

// The first kind registers condition 5, the one the drain tests send. Its ring is built with a
// single slot, so it has to be enlarged before several alerts can be kept.
T_PVAlarmKind tNewHighKind(int32_t iSlots) {
    T_PVAlarmKind k = vBuildPVKinds()[0];
    vResizePVRing(k.tRing, iSlots);
    return k;
}

// The position in this list is the tab number, and the condition does not follow it: tab 2 has
// condition 8, tab 5 condition 1. Other tests pick kinds by position, so a new order would change
// what they test.
TEST(PriceVolumeKinds, NineTabsInTheBoardsOrderWithOneSlotRings) {
    const std::vector<T_PVAlarmKind> v = vBuildPVKinds();
    const std::vector<std::pair<std::string, int32_t>> kWant = {
        {"創今高", 5}, {"破今低", 9}, {"連續大單", 8}, {"連續外盤", 6}, {"連續內盤", 7},
        {"漲停股", 1}, {"跌停股", 2}, {"漲停打開", 3}, {"跌停打開", 4}};
    ASSERT_EQ(v.size(), kWant.size());
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].sName, kWant[i].first);
        EXPECT_EQ(v[i].iCondition, kWant[i].second);
        EXPECT_EQ(v[i].iMarket, 2);
        EXPECT_EQ(v[i].tRing.iCount, 1);
        EXPECT_EQ(v[i].tRing.sDriverTitle, "時間");
    }
}

// Checks the fields whose names differ between message and row, such as iRun to iCount and
// byTradeSideMark to byAtAsk. Times are seconds since midnight: 9 * 3600 + 5 is 09:00:05.
TEST(PriceVolumeKinds, TheHubMessageBecomesTheRowItSays) {
    T_BKTickMessage m = tPVMessage(8, 2330, 9 * 3600 + 5);
    m.iRun = 4;
    m.iInsideVolume = 11;
    m.iOutsideVolume = 12;
    m.iBoard = 1;
    std::snprintf(m.szName, sizeof m.szName, "台積電");
    m.tNotice.byTradeSideMark = 1;
    const T_AlertRecord r = tAlertRecordOf(m);
    EXPECT_EQ(r.tKey.wCode(), 2330);
    EXPECT_EQ(r.iTime, 9 * 3600 + 5);
    EXPECT_EQ(r.iTrade, 1000);
    EXPECT_EQ(r.iCount, 4);
    EXPECT_EQ(r.iMarket, 1);
    EXPECT_EQ(r.byAtAsk, 1);
    EXPECT_EQ(r.iInner, 11);
    EXPECT_EQ(r.iOuter, 12);
    EXPECT_EQ(r.iYesterdayVolume, 100);
    EXPECT_STREQ(r.szCode, "2330");
    EXPECT_STREQ(r.szName, "台積電");
}

// ---------------------------------------------------------------- the drain pass

TEST(PriceVolumeDrain, OnePassOrdersByTickTimeEqualTimesInArrivalOrder) {
    T_PVMailbox mb("pv.test.order");
    C_FakeTickSource src;
    T_PVAlarmKind k = tNewHighKind(10);
    // Sent as 3, 1, 4, 5, 6 with times 300, 100, 200, 200, 200. Sorting by time puts 1 first and 3
    // last, and the three equal times keep the order in which they arrived.
    mb.vSend(tPVMessage(5, 3, 300));
    mb.vSend(tPVMessage(5, 1, 100));
    mb.vSend(tPVMessage(5, 4, 200));
    mb.vSend(tPVMessage(5, 5, 200));
    mb.vSend(tPVMessage(5, 6, 200));
    T_PVSorter sorter;
    EXPECT_EQ(iDrainPVKind(mb.box, k, {}, src, sorter), 5);
    EXPECT_EQ(vCodesOldestFirst(k.tRing), (std::vector<uint16_t>{1, 4, 5, 6, 3}));
}

TEST(PriceVolumeDrain, APassTakesOnlyWhatWasQueuedAndDropsStrayMessages) {
    T_PVMailbox mb("pv.test.stray");
    C_FakeTickSource src;
    T_PVAlarmKind k = tNewHighKind(10);
    mb.vSend(tPVMessage(9, 7, 100));     // another condition's message
    mb.vSend(tPVMessage(5, 8, 100, 2));  // a type the board does not know
    mb.vSend(tPVMessage(5, 9, 100));
    T_PVSorter sorter;
    // The return value counts accepted alerts, not messages read: three were queued and one is
    // reported.
    EXPECT_EQ(iDrainPVKind(mb.box, k, {}, src, sorter), 1);
    EXPECT_EQ(vCodesOldestFirst(k.tRing), (std::vector<uint16_t>{9}));
    // The refused messages have been taken off the queue as well, so they are not met again in the
    // next pass.
    EXPECT_FALSE(mb.box.bHasMessage());
}

TEST(PriceVolumeDrain, AReloadDiscardsThePassAndTakesTheHubsRecentRecords) {
    T_PVMailbox mb("pv.test.reload");
    C_FakeTickSource src;
    src.m_vRecent = {tPVMessage(5, 21, 50), tPVMessage(5, 20, 40)};
    T_PVAlarmKind k = tNewHighKind(10);
    mb.vSend(tPVMessage(5, 1, 10));
    // The reload request sits between two alerts. Both 1 before it and 2 after it are dropped, and
    // the ring is filled from the source alone, ordered by time as 20, 21.
    mb.vSend(tPVMessage(5, 0, 0, 1));
    mb.vSend(tPVMessage(5, 2, 20));
    T_PVSorter sorter;
    iDrainPVKind(mb.box, k, {}, src, sorter);
    EXPECT_EQ(src.m_iRecentCalls, 1);
    EXPECT_EQ(vCodesOldestFirst(k.tRing), (std::vector<uint16_t>{20, 21}));
}

// A refresh request carries no alert of its own. What it does depends on whether the ring already
// holds one.
TEST(PriceVolumeDrain, ARefreshKeepsARingWithAlertsAndClearsAnEmptyOne) {
    T_PVMailbox mb("pv.test.refresh");
    C_FakeTickSource src;
    T_PVAlarmKind k = tNewHighKind(3);
    vAppendPVRing(k.tRing, tPVRecord(1));
    vAppendPVRing(k.tRing, tPVRecord(2));
    mb.vSend(tPVMessage(5, 0, 0, 3));
    T_PVSorter sorter;
    iDrainPVKind(mb.box, k, {}, src, sorter);
    EXPECT_EQ(vCodesOldestFirst(k.tRing), (std::vector<uint16_t>{1, 2}));

    T_PVAlarmKind e = tNewHighKind(3);
    // Moves the position away from where a cleared ring has it, so that the clearing shows.
    // Afterwards iNewest is 2, the last of three slots, and the three slots themselves remain.
    e.tRing.iNewest = 1;
    mb.vSend(tPVMessage(5, 0, 0, 3));
    iDrainPVKind(mb.box, e, {}, src, sorter);
    EXPECT_EQ(e.tRing.iCount, 3);
    EXPECT_EQ(e.tRing.iNewest, 2);
}

// The skip list is asked for each commodity during the drain: 31 disappears while its neighbours
// 30 and 32 keep their order.
TEST(PriceVolumeDrain, CategoryStocksNeverReachTheRing) {
    T_PVMailbox mb("pv.test.category");
    C_FakeTickSource src;
    src.m_sSkipped = {31};
    T_PVAlarmKind k = tNewHighKind(5);
    mb.vSend(tPVMessage(5, 30, 1));
    mb.vSend(tPVMessage(5, 31, 2));
    mb.vSend(tPVMessage(5, 32, 3));
    T_PVSorter sorter;
    iDrainPVKind(mb.box, k, {}, src, sorter);
    EXPECT_EQ(vCodesOldestFirst(k.tRing), (std::vector<uint16_t>{30, 32}));
}

TEST(PriceVolumeDrain, TheFilterAppliesOnlyWithSelectSwitchOn) {
    // The values are the column, its upper bound and its lower bound. A volume of 50 lies above
    // the limit of 10, so the filter refuses it.
    const std::vector<T_PVFilter> vFilters = {{"現量", "10", "", 0}};
    T_BKTickMessage big = tPVMessage(5, 40, 1);
    big.tNotice.iVolume = 50;
    for (bool bOn : {false, true}) {
        T_PVMailbox mb(bOn ? "pv.test.filter.on" : "pv.test.filter.off");
        C_FakeTickSource src;
        T_PVAlarmKind k = tNewHighKind(5);
        mb.vSend(big);
        T_PVSorter sorter;
        // The filter list is passed by pointer together with the switch. With the switch off the
        // list is ignored even though it is there, and the alert reaches the ring.
        iDrainPVKind(mb.box, k, {bOn, &vFilters}, src, sorter);
        EXPECT_EQ(vCodesOldestFirst(k.tRing).size(), bOn ? 0u : 1u) << bOn;
    }
}

// ---------------------------------------------------------------- rings

TEST(PriceVolumeRing, AFullRingOverwritesTheOldest) {
    T_AlertList r;
    vInitPVRing(r, 3);
    for (uint16_t c = 1; c <= 4; ++c) vAppendPVRing(r, tPVRecord(c));
    EXPECT_EQ(vCodesOldestFirst(r), (std::vector<uint16_t>{2, 3, 4}));
    // With three slots the fourth alert wraps round to slot 0, where alert 1 stood. The slot order
    // is then 4, 2, 3 while the reading order is 2, 3, 4.
    EXPECT_EQ(r.vRecords[0].tKey.wCode(), 4);
}

// Resizing carries over the newest alerts that fit. In the second case five alerts went into three
// slots, so 1 and 2 were gone before the ring grew to six, and 3, 4, 5 remain.
TEST(PriceVolumeRing, ShrinkingKeepsTheNewestGrowingKeepsAll) {
    struct T_Case {
        int32_t iFrom, iAdded, iTo;
        std::vector<uint16_t> vWant;
    };
    const T_Case kCases[] = {
        {5, 5, 2, {4, 5}},
        {3, 5, 6, {3, 4, 5}},
        {4, 2, 8, {1, 2}},
        {3, 3, 0, {}},
    };
    for (const T_Case& c : kCases) {
        T_AlertList r;
        vInitPVRing(r, c.iFrom);
        for (uint16_t i = 1; i <= c.iAdded; ++i) vAppendPVRing(r, tPVRecord(i));
        vResizePVRing(r, c.iTo);
        // iCount is the number of slots, not of alerts: the third case has eight slots and only
        // two alerts in them.
        EXPECT_EQ(r.iCount, c.iTo);
        EXPECT_EQ(static_cast<int32_t>(r.vRecords.size()), c.iTo);
        EXPECT_EQ(vCodesOldestFirst(r), c.vWant) << c.iFrom << "->" << c.iTo;
        // Grown, the rows start again at slot 0.
        if (c.iTo >= c.iAdded && !c.vWant.empty()) EXPECT_EQ(r.vRecords[0].tKey.wCode(), c.vWant.front());
    }
}

// A ring without slots must turn an append away before working out a position, since there is no
// slot to write to and a wrap by zero is undefined.
TEST(PriceVolumeRing, ARingOfNoSlotsTakesNothing) {
    T_AlertList r;
    vInitPVRing(r, 0);
    vAppendPVRing(r, tPVRecord(1));
    EXPECT_TRUE(vPVRingOldestFirst(r).empty());
    EXPECT_TRUE(bPVRingEmpty(r));
}

// ---------------------------------------------------------------- filters

TEST(PriceVolumeFilter, BoundsAreInclusiveAndOnlyTheQuoteMarketsAreFiltered) {
    // An empty bound leaves that side open, and a value equal to a bound passes. 1050 reads as
    // 10.50, so a maximum of 10.5 lets it through and 10.49 does not. Markets 3, 4 and 5 pass even
    // with a maximum of 1.
    struct T_Case {
        const char* pszColumn;
        const char* pszMax;
        const char* pszMin;
        int32_t iMarket;
        int32_t iTrade, iReference, iTotal, iYesterday;
        bool bPass;
    };
    // Prices in hundredths: 1050 is 10.50, 5 % above 1000.
    const T_Case kCases[] = {
        {"成交", "10.5", "", 0, 1050, 1000, 200, 100, true},
        {"成交", "10.49", "", 0, 1050, 1000, 200, 100, false},
        {"成交", "", "10.5", 1, 1050, 1000, 200, 100, true},
        {"成交", "", "10.51", 1, 1050, 1000, 200, 100, false},
        {"漲幅", "5", "5", 6, 1050, 1000, 200, 100, true},
        {"漲幅", "4", "", 7, 1050, 1000, 200, 100, false},
        {"漲跌", "0.5", "0.5", 0, 1050, 1000, 200, 100, true},
        {"量增率", "", "200", 0, 1050, 1000, 200, 100, true},
        {"量增率", "", "201", 0, 1050, 1000, 200, 100, false},
        {"總量", "199", "", 0, 1050, 1000, 200, 100, false},
        {"成交", "1", "", 3, 1050, 1000, 200, 100, true},
        {"成交", "1", "", 4, 1050, 1000, 200, 100, true},
        {"成交", "1", "", 5, 1050, 1000, 200, 100, true},
        // A rate without its base is open.
        {"漲幅", "1", "", 0, 1050, 0, 200, 100, true},
        {"量增率", "", "500", 0, 1050, 1000, 200, 0, true},
    };
    for (const T_Case& c : kCases) {
        // Starts from a full record because the two decimals come from there; the price bounds are
        // compared after that scaling.
        T_AlertRecord r = tPVRecord(1);
        r.iMarket = c.iMarket;
        r.iTrade = c.iTrade;
        r.iReference = c.iReference;
        r.iTotalVolume = c.iTotal;
        r.iYesterdayVolume = c.iYesterday;
        const std::vector<T_PVFilter> v = {{c.pszColumn, c.pszMax, c.pszMin, 0}};
        EXPECT_EQ(bPassPVFilters(v, r), c.bPass) << c.pszColumn << " " << c.pszMax << "/" << c.pszMin << " m" << c.iMarket;
    }
}

// Of three columns two become filters: the first has bounds, the third is selected without any,
// and the second has neither and is left out. Bounds entered the wrong way round, maximum 10 and
// minimum 20, are exchanged.
TEST(PriceVolumeFilter, FiltersComeFromColumnsWithBoundsOrSelection) {
    std::vector<N_GUI::N_Controls::T_GridColumn> v(3);
    v[0].vSet("成交", "成交", 5, 1);
    v[0].strMax = "10";
    v[0].strMin = "20";  // swapped into order
    v[1].vSet("總量", "總量", 5, 1);
    v[2].vSet("現量", "現量", 5, 1);
    v[2].SelectState = 1;
    const std::vector<T_PVFilter> f = vBuildPVFilters(v);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].sBinding, "成交");
    EXPECT_EQ(f[0].sMax, "20");
    EXPECT_EQ(f[0].sMin, "10");
    EXPECT_EQ(f[1].sBinding, "現量");
}

// ---------------------------------------------------------------- the store

class PriceVolumeStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Process number and test name keep the folders apart when tests run side by side.
        m_dir = fs::temp_directory_path() / ("tq_pvstore_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        m_sPath = (m_dir / "AlarmPV.Dat").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The file's change time at noon, local, of a day.
    void vDate(int iYear, int iMonth, int iDay) {
        // Has to run after each save, since writing the file sets its time to now. Noon keeps the
        // date clear of midnight, and tm_isdst -1 lets mktime work out daylight saving. tm counts
        // years from 1900 and months from 0.
        std::tm tm{};
        tm.tm_year = iYear - 1900;
        tm.tm_mon = iMonth - 1;
        tm.tm_mday = iDay;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        utimbuf u{t, t};
        ASSERT_EQ(::utime(m_sPath.c_str(), &u), 0);
    }
    std::vector<T_PVAlarmKind> vKinds(int32_t iSlots) {
        std::vector<T_PVAlarmKind> v = vBuildPVKinds();
        // The kinds are built with one slot each, so a test gives them the size its grid would
        // have.
        for (T_PVAlarmKind& k : v) vResizePVRing(k.tRing, iSlots);
        return v;
    }

    fs::path m_dir;
    std::string m_sPath;
};

TEST_F(PriceVolumeStore, TodaysStoreRestoresTheSameSlots) {
    std::vector<T_PVAlarmKind> v = vKinds(4);
    // Six alerts in four slots leave 5, 6, 3, 4 in slots 0 to 3. Slot 1 therefore holds code 6
    // with time 60, as checked after the load.
    for (uint16_t c = 1; c <= 6; ++c) vAppendPVRing(v[2].tRing, tPVRecord(c, c * 10));
    vAppendPVRing(v[8].tRing, tPVRecord(99, 5));
    ASSERT_TRUE(bSaveAlarmStore(m_sPath, v, 4));
    vDate(2026, 3, 2);

    std::vector<T_PVAlarmKind> w = vKinds(4);
    iLoadAlarmStore(m_sPath, "20260302", w);
    for (int32_t s = 0; s < 4; ++s)
        EXPECT_EQ(w[2].tRing.vRecords[static_cast<size_t>(s)].tKey.wCode(),
                  v[2].tRing.vRecords[static_cast<size_t>(s)].tKey.wCode())
            << s;
    EXPECT_EQ(w[2].tRing.vRecords[1].iTime, 60);
    EXPECT_EQ(vCodesOldestFirst(w[8].tRing), (std::vector<uint16_t>{99}));
    EXPECT_TRUE(vPVRingOldestFirst(w[0].tRing).empty());

    // With fewer rows the ring keeps the last rows of the table.
    std::vector<T_PVAlarmKind> x = vKinds(2);
    // The stored rows are in slot order, 5, 6, 3, 4. Appended one by one to a ring of two slots,
    // the last two rows remain, so 3 and 4 are kept.
    iLoadAlarmStore(m_sPath, "20260302", x);
    EXPECT_EQ(vCodesOldestFirst(x[2].tRing), (std::vector<uint16_t>{3, 4}));
}

TEST_F(PriceVolumeStore, AStoreOfAnEarlierDayIsDeletedBeforeTheLoad) {
    std::vector<T_PVAlarmKind> v = vKinds(3);
    vAppendPVRing(v[0].tRing, tPVRecord(7));
    ASSERT_TRUE(bSaveAlarmStore(m_sPath, v, 3));
    vDate(2026, 3, 1);
    EXPECT_EQ(sPVFileDateText(m_sPath), "20260301");

    // A later date on the file (a clock set back) keeps it.
    EXPECT_FALSE(bDeleteStaleAlarmStore(m_sPath, "20260228"));
    EXPECT_TRUE(fs::exists(m_sPath));

    std::vector<T_PVAlarmKind> w = vKinds(3);
    // For 20260302 the same file is a day old: the load removes it first and then finds nothing to
    // read, which leaves the ring empty.
    iLoadAlarmStore(m_sPath, "20260302", w);
    EXPECT_FALSE(fs::exists(m_sPath));
    EXPECT_TRUE(vPVRingOldestFirst(w[0].tRing).empty());
}

// Loading must not overwrite alerts that arrived first. Whether a kind already has some is decided
// at one slot, so the two kinds here end differently.
TEST_F(PriceVolumeStore, AKindThatAlreadyHasAlertsKeepsThem) {
    std::vector<T_PVAlarmKind> v = vKinds(3);
    vAppendPVRing(v[1].tRing, tPVRecord(1));
    vAppendPVRing(v[3].tRing, tPVRecord(2));
    ASSERT_TRUE(bSaveAlarmStore(m_sPath, v, 3));
    vDate(2026, 3, 2);

    std::vector<T_PVAlarmKind> w = vKinds(3);
    vAppendPVRing(w[1].tRing, tPVRecord(50));  // a hidden tab got a hit before the load
    w[3].tRing.iCurrent = 2;                   // the shown tab: tested at the grid's last row
    // 60 goes into slot 0, but the slot looked at is 2, which is still empty. The stored alert is
    // therefore loaded and comes after 60.
    vAppendPVRing(w[3].tRing, tPVRecord(60));
    iLoadAlarmStore(m_sPath, "20260302", w);
    EXPECT_EQ(vCodesOldestFirst(w[1].tRing), (std::vector<uint16_t>{50}));
    EXPECT_EQ(vCodesOldestFirst(w[3].tRing), (std::vector<uint16_t>{60, 2}));
}

TEST_F(PriceVolumeStore, NamesWithPercentAndLongTextsComeBackAsStored) {
    std::vector<T_PVAlarmKind> v = vKinds(2);
    T_AlertRecord r = tPVRecord(5);
    // The name is passed as an argument, not as the format, so its percent signs reach the record
    // unchanged. The store has to bring them back the same way.
    std::snprintf(r.szName, sizeof r.szName, "%s", "A%sB%d%%");
    std::snprintf(r.szCode, sizeof r.szCode, "%s", "12345678901234567890");
    r.byAtLimitUp = 1;
    r.iCondition = 1;
    r.iCount = 7;
    vAppendPVRing(v[5].tRing, r);
    ASSERT_TRUE(bSaveAlarmStore(m_sPath, v, 2));
    vDate(2026, 3, 2);
    std::vector<T_PVAlarmKind> w = vKinds(2);
    iLoadAlarmStore(m_sPath, "20260302", w);
    const std::vector<T_AlertRecord> got = vPVRingOldestFirst(w[5].tRing);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_STREQ(got[0].szName, "A%sB%d%%");
    EXPECT_STREQ(got[0].szCode, "12345678901234567890");
    EXPECT_EQ(got[0].byAtLimitUp, 1);
    EXPECT_EQ(got[0].iCount, 7);
    // The record's opening price is not among the stored columns, so a loaded record starts with 0
    // there.
    EXPECT_EQ(got[0].iOpen, 0);  // not stored
}

TEST_F(PriceVolumeStore, ADamagedStoreLoadsEmptyAndIsReplacedAtTheNextSave) {
    std::vector<T_PVAlarmKind> v = vKinds(2);
    vAppendPVRing(v[0].tRing, tPVRecord(3));
    ASSERT_TRUE(bSaveAlarmStore(m_sPath, v, 2));
    const auto uSize = fs::file_size(m_sPath);
    // Cutting the file in half keeps it present but unreadable. The load must then leave the rings
    // empty, and the next save must still succeed on top of it.
    fs::resize_file(m_sPath, uSize / 2);
    vDate(2026, 3, 2);
    std::vector<T_PVAlarmKind> w = vKinds(2);
    iLoadAlarmStore(m_sPath, "20260302", w);
    EXPECT_TRUE(vPVRingOldestFirst(w[0].tRing).empty());
    ASSERT_TRUE(bSaveAlarmStore(m_sPath, v, 2));
    // The second save has given the file the current time again. Without this date the load would
    // depend on the day on which the test runs.
    vDate(2026, 3, 2);
    iLoadAlarmStore(m_sPath, "20260302", w);
    EXPECT_EQ(vCodesOldestFirst(w[0].tRing), (std::vector<uint16_t>{3}));
}

TEST_F(PriceVolumeStore, APVDataTableOfTheWrongColumnsLoadsNothing) {
    C_DataSet rows;
    vWritePVDataTable(rows, {tPVRecord(4)});
    // One column more than the expected set. The reader refuses the table as a whole, returning 0
    // rows, instead of taking the columns it knows.
    C_DataSetTableRef(rows.pFindTable(kPVDataTable)).bAddInt32Column("多一欄");
    T_AlertList r;
    vInitPVRing(r, 3);
    EXPECT_EQ(iReadPVDataTable(rows, r), 0);
    EXPECT_TRUE(vPVRingOldestFirst(r).empty());
}

TEST_F(PriceVolumeStore, PVDataHoldsItsEighteenColumnsInOrderAndVectorSizeCounts) {
    C_DataSet rows;
    vWritePVDataTable(rows, {tPVRecord(1), tPVRecord(2)});
    const C_DataSetTableBody* b = rows.pFindTable(kPVDataTable)->pBody();
    const char* kNames[] = {"商品Key", "Tick時間", "商品中文名", "該商品所屬盤別", "商品ID", "Tick成交",
                            "參考價", "小數位數", "是否漲停", "是否跌停", "是否外盤", "Tick現量",
                            "總成交量", "Tick條件註冊模式", "成立累積數", "內盤", "外盤", "昨收"};
    ASSERT_EQ(b->iColumnCount(), 18);
    // Checks the position as well as the name, because the order of the columns belongs to the
    // stored format.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(b->iFindColumn(kNames[i]), i) << kNames[i];

    std::vector<T_PVAlarmKind> v = vKinds(5);
    for (uint16_t c = 1; c <= 3; ++c) vAppendPVRing(v[4].tRing, tPVRecord(c));
    // Other tables in the file stay.
    C_DataSet other;
    C_DataSetTableRef(other.pTable("別的表")).bAddInt32Column("X");
    // Puts a foreign table into the file first. Saving the alerts has to add to what is there and
    // not start a new file.
    ASSERT_TRUE(bSaveDataSetFile(m_sPath.c_str(), other, "ZIP"));
    ASSERT_TRUE(bSaveAlarmStore(m_sPath, v, 2));  // the grid shows 2 rows: slots 0 and 1
    C_DataSet set;
    ASSERT_TRUE(bLoadDataSetFile(m_sPath.c_str(), set, "ZIP"));
    EXPECT_NE(set.pFindTable("別的表"), nullptr);
    C_DataSetTable* p = set.pFindTable("連續內盤(394)");
    ASSERT_NE(p, nullptr);
    C_DataSetRow r(p);
    r.vSeek(p->pBody()->iFirstRow());
    // VectorSize is the number of rows saved, 2, although the ring has five slots and three
    // alerts.
    EXPECT_EQ(r.tGetCell("VectorSize").lGetInt32(), 2);
}

// ---------------------------------------------------------------- settings

TEST(PriceVolumeSettings, OnlyTheOldTableIsReadThenSavedUnderTheNewName) {
    C_DataSet set;
    // Only the table under the old name exists at first, so the read has to fall back to it.
    C_DataSetTable* p = set.pTable(kPVOldSettingTable);
    {
        C_DataSetTableRef ref(p);
        for (const char* c : {"FontSize", "TagFlag", "LowerFlag", "TitleWidth", "StyleHorizontal"})
            ref.bAddInt32Column(c);
    }
    C_DataSetRow r(p);
    r.iAppendRow();
    r.tGetCell("FontSize").vSetInt32(24);
    r.tGetCell("TagFlag").vSetInt32(3);
    r.tGetCell("LowerFlag").vSetInt32(1);
    r.tGetCell("TitleWidth").vSetInt32(0);
    r.tGetCell("StyleHorizontal").vSetInt32(1);
    T_PVBoardSettings t;
    // Set before the read, because a stored width of 0 means that the width already in the struct
    // stays.
    t.iTitleWidth = 11;
    ASSERT_TRUE(bReadPVSettings(set, t));
    EXPECT_EQ(t.iFontSize, 24);
    EXPECT_EQ(t.iTab, 3);
    EXPECT_EQ(t.iLower, 1);
    EXPECT_EQ(t.iTitleWidth, 11);  // 0 keeps the current width
    EXPECT_EQ(t.iStyle, 1);

    t.iTab = 4;
    // Saving writes the new table and leaves the old one in place. Both exist from here on, and
    // the next read returns tab 4 from the new one, not 3 from the old.
    vWritePVSettings(set, t);
    EXPECT_NE(set.pFindTable(kPVOldSettingTable), nullptr);
    T_PVBoardSettings u;
    ASSERT_TRUE(bReadPVSettings(set, u));
    EXPECT_EQ(u.iTab, 4);  // the new table wins from now on
    EXPECT_EQ(u.iTitleWidth, 11);
}

// The two values are corrected differently. A tab outside 0 to 8 goes back to 0, so 9 does not
// become 8, while the lower setting is moved to the nearer end of 0 to 5: 6 becomes 5 and -3
// becomes 0.
TEST(PriceVolumeSettings, StoredValuesOutOfRangeAndMissingTables) {
    struct T_Case {
        int32_t iTab, iLower;
        int32_t iWantTab, iWantLower;
    };
    const T_Case kCases[] = {{8, 0, 8, 0}, {9, 6, 0, 5}, {-1, -3, 0, 0}};
    for (const T_Case& c : kCases) {
        C_DataSet set;
        T_PVBoardSettings w;
        w.iTab = c.iTab;
        w.iLower = c.iLower;
        // The values are written as they are; the correction happens when they are read back.
        vWritePVSettings(set, w);
        T_PVBoardSettings t;
        ASSERT_TRUE(bReadPVSettings(set, t));
        EXPECT_EQ(t.iTab, c.iWantTab) << c.iTab;
        EXPECT_EQ(t.iLower, c.iWantLower) << c.iLower;
    }
    C_DataSet empty;
    T_PVBoardSettings t;
    t.iTab = 6;
    t.iLower = 2;
    t.iFontSize = 30;
    // A false result does not leave the struct alone: every setting is put back to its default, so
    // the 6, 2 and 30 set above are gone.
    EXPECT_FALSE(bReadPVSettings(empty, t));
    EXPECT_EQ(t.iTab, 0);
    EXPECT_EQ(t.iLower, 5);
    EXPECT_EQ(t.iFontSize, 20);
    EXPECT_EQ(t.iTitleWidth, 9);
    EXPECT_EQ(t.iStyle, 2);
}

}  // namespace
