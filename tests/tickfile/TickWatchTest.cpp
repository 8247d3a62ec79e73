/*
 * Checks how readers follow ticks held in memory. A C_TickWatch pins one entry of a real tick
 * manager, and a change reaches it by way of a counter that goes up when the manager's flush
 * merges waiting ticks. A C_TickList copies the ticks of one commodity out of a fake source and
 * polls for new ticks, a changed counter row or a new day. The stock source, the list services,
 * the kind counter, the clock and the trace tap are global pointers to objects of the test, so
 * they are set before use and cleared before those objects go.
 */
#include "tickfile/KernelTickManager.h"
#include "tickfile/TickList.h"
#include "tickfile/TickWatch.h"

#include "feed/RequestPackets.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace NTick::NKernel;

namespace {

using T_Key = T_OldStockInfoKeysWithNameID;

// Kind 2, month 12. The default day 16 is also the date that C_FakeServices reports, so ticks
// added under this key are the ones a list looks up for kind 2 and the same code.
T_Key tTickWatchKey(uint16_t wCode, uint8_t byDay = 16) { return vMakeStockTickKey(wCode, 2, 12, byDay); }
// The value goes into the first and fourth fields, so a tick made with 100 reads back with a lDeal
// of 100.
T_ComboTick tTickWatchTick(int32_t v) { return T_ComboTick{v, 0, 0, v, 1}; }

class TickWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The time is fixed and moves only when a test moves it, which the cache test below relies
        // on.
        m_clock.m_llUnix = 1797336000;
        N_Platform::vSetClock(&m_clock);
        m_manager.bInitial("", TICKMODE_MEMORY);
    }
    // The clock is a member of this fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { N_Platform::vSetClock(nullptr); }
    N_Platform::C_ManualClock m_clock;
    C_GenericKernelTickManager m_manager;
    // Holds on to m_manager, so it is declared after it: members are destroyed in reverse order
    // and the source goes first.
    C_TickManagerSource<C_GenericKernelTickManager> m_source{m_manager};
};

TEST_F(TickWatchTest, PinsItsEntryAndSeesEachChangeOnce) {
    C_TickWatch w(&m_source);
    ASSERT_TRUE(w.bAttach(tTickWatchKey(2330)));
    EXPECT_TRUE(w.bIsReady());
    EXPECT_EQ(w.iCount(), 0);
    EXPECT_FALSE(w.bAttachStock(tTickWatchKey(2330))) << "a manager of 20-byte ticks";
    ASSERT_TRUE(w.bAttach(tTickWatchKey(2330)));
    m_manager.vAddTickA(tTickWatchKey(2330), 0, tTickWatchTick(100));
    m_manager.vFlush();
    EXPECT_EQ(w.iCount(), 0) << "a held entry is not merged";
    EXPECT_FALSE(w.bChanged());
    // Letting go of the entry is what allows the next flush to merge the waiting tick. The watch
    // still follows the key's counter after the release, so bChanged can report the merge without
    // a pin.
    w.vReleaseEntry();
    m_manager.vFlush();
    EXPECT_TRUE(w.bChanged());
    EXPECT_FALSE(w.bChanged()) << "once per change";
    ASSERT_TRUE(w.bAttach(tTickWatchKey(2330)));
    EXPECT_EQ(w.iCount(), 1);
    // The unary plus hands the macro a plain value, so it does not bind a reference to the field
    // itself.
    EXPECT_EQ(+w.pGetEntry(0).lDeal, 100);
    EXPECT_EQ(+w.pGetEntry(1).lDeal, 0) << "past the end: a zero tick";
    EXPECT_EQ(+w.pGetEntry(-1).lTime, 0);

    // Eviction pressure never takes the held entry.
    m_manager.rStore().m_iCacheLimit = 1;
    // Five more entries against a limit of one. Each watch goes out of scope at the end of its
    // round and gives up its pin, so these entries may be dropped while 2330, still attached
    // through w, may not.
    for (uint16_t c = 1; c <= 5; ++c) {
        C_TickWatch other(&m_source);
        other.bAttach(tTickWatchKey(c));
    }
    // The clock moves a second per flush. Ten rounds are enough for the five unpinned entries even
    // if a flush drops just one, and the count of 1 below shows that they all went.
    for (int i = 0; i < 10; ++i) {
        ++m_clock.m_llUnix;
        m_manager.vFlush();
    }
    EXPECT_TRUE(m_manager.rStore().bHasEntry(tTickWatchKey(2330)));
    EXPECT_EQ(m_manager.rStore().uEntryCount(), 1u);
    EXPECT_EQ(+w.pGetEntry(0).lDeal, 100);
}

TEST_F(TickWatchTest, ClosedOrMissingManagerCountsZero) {
    // bInitial is not called on this manager, so it counts as closed and the attach fails.
    C_GenericKernelTickManager closed;
    C_TickManagerSource<C_GenericKernelTickManager> source(closed);
    C_TickWatch w(&source);
    EXPECT_FALSE(w.bAttach(tTickWatchKey(1)));
    EXPECT_FALSE(w.bIsReady());
    EXPECT_EQ(w.iCount(), 0);
    EXPECT_EQ(+w.pGetEntry(0).lDeal, 0);
    C_TickWatch none;
    EXPECT_FALSE(none.bAttach(tTickWatchKey(1)));
    EXPECT_FALSE(none.bChanged());
}

// The trace lines that fn writes, without their time prefix.
std::vector<std::string> vTraceOf(void (*fn)()) {
    std::vector<std::string> lines;
    // The tap is a plain function pointer and cannot capture, so the vector travels through the
    // void pointer.
    N_Platform::vSetTraceTap(
        [](void* p, const N_Platform::T_TraceMessage& m) {
            const std::string s = m.sData.c_str();
            // The prefix is 21 characters: a line of 38 keeps its last 17. A line of 21 or fewer
            // has no text after a prefix and is kept whole.
            static_cast<std::vector<std::string>*>(p)->push_back(s.size() > 21 ? s.substr(21) : s);
        },
        &lines);
    fn();
    // The tap points at the local vector, so it must be off before this function returns.
    N_Platform::vSetTraceTap(nullptr, nullptr);
    return lines;
}

TEST_F(TickWatchTest, DumpWritesTheStockManagersCacheAndCounters) {
    C_TickWatch w(&m_source);
    ASSERT_TRUE(w.bAttach(tTickWatchKey(0x0A)));
    // The attach above took slot 0 for 0x0A, so this key gets slot 1. It shows up in the dump's
    // counter list but not in its cache list.
    m_manager.iCounterSlot(tTickWatchKey(0x0B));  // a counter without a cache entry
    m_manager.vAddTickA(tTickWatchKey(0x0A), 0, tTickWatchTick(100));
    w.vReleaseEntry();
    m_manager.vFlush();
    vSetStockTickSource(&m_source);
    const std::vector<std::string> lines = vTraceOf(vDumpTickManagers);
    vSetStockTickSource(nullptr);
    const std::string k10 = sTickKeyText(tTickWatchKey(0x0A)), k11 = sTickKeyText(tTickWatchKey(0x0B));
    const std::vector<std::string> expected = {
        "WorkingTick----->",
        "TickUtil---->",
        "TickManager--->",
        "CacheManager---->",
        "=================測試CCacheManager 裡面的 Key==================",
        "[0] ID[" + k10 + "]",
        std::string(63, '='),
        "<----CacheManager",
        "FlagManager---- Size[2]",
        "Key[" + k10 + "] Index[0] Flag[2]",  // bumped once by the flush
        "Key[" + k11 + "] Index[1] Flag[1]",
        "<--------------",
        "<---TickManager",
        "<----TickUtil",
        "<-----WorkingTick",
    };
    EXPECT_EQ(lines, expected);
    // Without a stock tick manager the frame says so.
    const std::vector<std::string> none = vTraceOf(vDumpTickManagers);
    EXPECT_NE(std::find(none.begin(), none.end(), "TickManager == NULL"), none.end());
}

// ---- tick lists -----------------------------------------------------------------

// A stock tick manager of 24-byte ticks, and the program around the lists.
class C_FakeStockSource : public I_TickWatchSource {
public:
    bool bIsOpen() override { return m_bOpen; }
    int32_t iTickSize() const override { return 24; }
    const void* pAcquire(const T_Key& k) override {
        if (!m_bOpen) return nullptr;
        // Counts the pins per key; vRelease takes one off, so a balanced user leaves 0. A key not
        // seen before gets an empty tick vector, so an open source does not return null. The map
        // keeps that vector's address valid while other keys are added.
        ++m_mHeld[sTickKeyText(k)];
        return &m_mTicks[sTickKeyText(k)];
    }
    void vRelease(const T_Key& k) override { --m_mHeld[sTickKeyText(k)]; }
    int32_t iCountOf(const void* p) override { return int32_t(static_cast<const std::vector<T_ONETICK>*>(p)->size()); }
    const uint8_t* pTickOf(const void* p, int32_t i) override {
        auto* v = static_cast<const std::vector<T_ONETICK>*>(p);
        return i >= 0 && size_t(i) < v->size() ? reinterpret_cast<const uint8_t*>(&(*v)[size_t(i)]) : nullptr;
    }
    int32_t iGetSlot(const T_Key& k) override {
        // A new key gets the next free slot, which is the number of counters so far, and its
        // counter starts at 1. For a known key emplace changes nothing and the old slot comes
        // back.
        auto [it, added] = m_mSlots.emplace(sTickKeyText(k), int32_t(m_vCounters.size()));
        if (added) m_vCounters.push_back(1);
        return it->second;
    }
    uint8_t byCounter(int32_t i) override { return i >= 0 && size_t(i) < m_vCounters.size() ? m_vCounters[size_t(i)] : 0; }

    void vAdd(const T_Key& k, int32_t iPrice, int32_t iVolume) {
        T_ONETICK t{};
        t.lDeal = iPrice;
        t.lVolume = iVolume;
        m_mTicks[sTickKeyText(k)].push_back(t);
        // The first tick of a new key makes its slot at 1 and lifts it to 2. The counter is one
        // byte and wraps from 255 to 0, so it can tell that something changed but not how many
        // ticks came.
        ++m_vCounters[size_t(iGetSlot(k))];
    }
    bool m_bOpen = true;
    std::map<std::string, std::vector<T_ONETICK>> m_mTicks;
    std::map<std::string, int> m_mHeld;
    std::map<std::string, int32_t> m_mSlots;
    std::vector<uint8_t> m_vCounters;
};

class C_FakeServices : public I_TickListServices {
public:
    int32_t iKindCount(int32_t) override { return 100; }
    bool bCountersExist() override { return true; }
    // Hands out a copy of m_aRow, so a test alters the row between two polls to play a counter
    // update.
    bool bCounterRow(const T_CommodityLocator&, std::array<uint8_t, 30>& a) override {
        a = m_aRow;
        return true;
    }
    void vReqTickBackFillByKey(const T_StockInfoKeys& k, bool) override { m_vBackFills.push_back(k); }
    bool bLanClient() override { return m_bLanClient; }
    void vSendNamedCommand(const char* psz) override { m_vCommands.push_back(psz); }
    void vToday(uint8_t& m, uint8_t& d) override {
        m = 12;
        d = m_byDay;
    }
    std::array<uint8_t, 30> m_aRow{};
    std::vector<T_StockInfoKeys> m_vBackFills;
    std::vector<std::string> m_vCommands;
    bool m_bLanClient = false;
    uint8_t m_byDay = 16;
};

struct C_KindCounter : I_OldKindCounter {
    int32_t iGetOldKindCount(int32_t) override { return 100; }
};

class TickListTest : public ::testing::Test {
protected:
    void SetUp() override {
        vSetOldKindCounter(&m_kinds);  // the locator's validity
        vSetStockTickSource(&m_source);
        vSetTickListServices(&m_services);
        // The list is made after the globals are set and is the first to go in TearDown, so it
        // lives wholly while they are valid.
        m_pList = std::make_unique<C_TickList>();
        // Row 5 lies inside the 100 rows that both fake counters report.
        m_tCommodity.iRow = m_tCommodity.iCurrentRow = 5;
        vSetCommodityKey(m_tCommodity.tKey, 2, 2330);
    }
    void TearDown() override {
        m_pList.reset();
        vSetTickListServices(nullptr);
        vSetStockTickSource(nullptr);
        vSetOldKindCounter(nullptr);
    }
    C_KindCounter m_kinds;
    C_FakeStockSource m_source;
    C_FakeServices m_services;
    std::unique_ptr<C_TickList> m_pList;
    T_CommodityLocator m_tCommodity;
};

TEST_F(TickListTest, SetCommodityCopiesTicksAndPicksThePosition) {
    struct T_Case {
        const char* pszName;
        std::vector<std::pair<int32_t, int32_t>> vTicks;  // price, volume
        int32_t iPosition;
        uint16_t wKind = 2;
    };
    const T_Case cases[] = {
        {"newest priced tick", {{100, 1}, {101, 2}}, 1},
        {"zero prices skipped", {{100, 1}, {0, 2}, {0, 3}}, 0},
        {"flagged volumes skipped", {{100, 1}, {101, -5}, {0, 1}}, 0},
        {"a kind without flags stops at a flagged volume", {{100, 1}, {101, -5}, {0, 1}}, 1, 3},
        {"nothing priced", {{0, 1}}, -1},
        {"no ticks", {}, -1},
    };
    uint16_t wCode = 100;
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        T_CommodityLocator l = m_tCommodity;
        // A fresh code per case, from 101 on, keeps the ticks and pin counts of one case out of
        // the next, although they share the list and the source.
        vSetCommodityKey(l.tKey, c.wKind, ++wCode);
        for (auto [p, v] : c.vTicks) m_source.vAdd(vMakeStockTickKey(wCode, c.wKind, 12, 16), p, v);
        ASSERT_TRUE(m_pList->bSetCommodity(l));
        EXPECT_EQ(m_pList->iCount(), int32_t(c.vTicks.size()));
        EXPECT_EQ(m_pList->iPosition(), c.iPosition);
        EXPECT_EQ(m_pList->bTicksChanged(), c.iPosition >= 0);
        EXPECT_EQ(m_source.m_mHeld[sTickKeyText(vMakeStockTickKey(wCode, c.wKind, 12, 16))], 0) << "the entry is not pinned";
        EXPECT_TRUE(m_services.m_vBackFills.back() == l.tKey) << "a back-fill is asked for";
    }
    EXPECT_EQ(+m_pList->pGetTick(99).lDeal, 0) << "past the end: zeros";
    T_CommodityLocator outside = m_tCommodity;
    // With 100 rows the last valid one is 99, so 100 is refused.
    outside.iRow = 100;
    EXPECT_FALSE(m_pList->bSetCommodity(outside));
}

TEST_F(TickListTest, PollSeesNewTicksNewDaysAndCounters) {
    m_source.vAdd(tTickWatchKey(2330), 100, 1);
    ASSERT_TRUE(m_pList->bSetCommodity(m_tCommodity));
    m_pList->vReset();
    ASSERT_TRUE(m_pList->bSetCommodity(m_tCommodity));
    EXPECT_EQ(m_pList->iCount(), 1);

    C_TickList quiet;
    ASSERT_TRUE(quiet.bSetCommodity(m_tCommodity));
    // Nothing was added since bSetCommodity, so this poll must raise neither flag.
    quiet.bPoll();
    EXPECT_FALSE(quiet.bNewTick());
    EXPECT_FALSE(quiet.bCountersChanged());

    m_source.vAdd(tTickWatchKey(2330), 101, 1);
    m_services.m_aRow[14] = 1;
    m_services.m_aRow[16] = 1;
    ASSERT_TRUE(quiet.bPoll());
    EXPECT_EQ(quiet.iCount(), 2);
    EXPECT_TRUE(quiet.bTicksChanged());
    EXPECT_TRUE(quiet.bNewTick());
    // No tick is added this time: the row alone changes, and that must be enough for
    // bCountersChanged.
    m_services.m_aRow[10] = 7;
    quiet.bPoll();
    EXPECT_TRUE(quiet.bCountersChanged());

    // A new trading day: another key text, ticks reloaded from it.
    m_services.m_byDay = 17;
    // Day 16 holds two ticks by now. The count of 1 after the poll shows that the list was
    // replaced by day 17's ticks, not added to.
    m_source.vAdd(tTickWatchKey(2330, 17), 200, 1);
    ASSERT_TRUE(quiet.bPoll());
    EXPECT_EQ(quiet.iCount(), 1);
    EXPECT_EQ(+quiet.pGetTick(0).lDeal, 200);
    EXPECT_EQ(quiet.iLastCount(), 1);
    EXPECT_EQ(quiet.iPosition(), 0);
}

TEST_F(TickListTest, StopSendsStopTickExceptOnALanClient) {
    ASSERT_TRUE(m_pList->bSetCommodity(m_tCommodity));
    m_pList->vStop();
    EXPECT_EQ(m_services.m_vCommands, std::vector<std::string>{"STOP_TICK"});
    EXPECT_EQ(m_pList->iLastCount(), 0);
    EXPECT_EQ(m_pList->iPosition(), -1);
    m_pList->vStop();
    EXPECT_EQ(m_services.m_vCommands.size(), 1u) << "nothing shown: nothing to stop";
    // The command count stays at 1 although a commodity is shown again, so it is this flag that
    // holds the command back.
    m_services.m_bLanClient = true;
    ASSERT_TRUE(m_pList->bSetCommodity(m_tCommodity));
    m_pList->vStop();
    EXPECT_EQ(m_services.m_vCommands.size(), 1u);

    // The argument is the highest index, not the number of lists: with 3, list 3 exists and list 4
    // does not.
    ASSERT_TRUE(bCreateTickLists(3));
    EXPECT_NE(pTickListOf(3), nullptr);
    EXPECT_EQ(pTickListOf(4), nullptr);
    vFreeTickLists();
    EXPECT_EQ(pTickListOf(0), nullptr);
}

}  // namespace
