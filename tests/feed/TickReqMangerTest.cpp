/*
 * Runs C_TickReqManger against a manual clock, a sender that records requests as text, and a
 * source and a range view that say which ticks are missing. The fixture wires these to a new
 * manager. A test queues requests, moves the clock up to the manager's deadline before each
 * vProcess call, and compares the recorded strings with the expected order. Requests made for a
 * view go into the second list, the others into the first. The clock pointer and the answer flag
 * are global, so SetUp sets both again for each test.
 */
#include "feed/RequestPackets.h"
#include "feed/TickReqManger.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records each request as one string, so a whole exchange compares with one vector; three raw
// bytes RAW become "raw 3 RAW". m_vTimes holds the tick at the same index. Set m_pClock before the
// first request, since recording reads the clock through it.
class C_Sender : public I_TickRequestSender {
public:
    void vReqTicks(const uint8_t*, int32_t f, int32_t t) override { vNote("ticks", f, t); }
    void vReqLendingTicks(const uint8_t*, int32_t f, int32_t t) override { vNote("lending", f, t); }
    void vReqSpreadTicks(const uint8_t*, int32_t f, int32_t t) override { vNote("spread", f, t); }
    void vReqKeyTicks(const uint8_t*, int32_t f, int32_t t, uint8_t m, uint8_t d) override {
        vNote("key", f, t);
        m_iMonth = m;
        m_iDay = d;
    }
    void vSendRaw(const uint8_t* p, int n) override {
        m_vSent.push_back("raw " + std::to_string(n) + " " + std::string(reinterpret_cast<const char*>(p), size_t(n)));
        m_vTimes.push_back(m_pClock->m_dwTick);
    }
    void vNote(const char* psz, int32_t f, int32_t t) {
        m_vSent.push_back(std::string(psz) + " " + std::to_string(f) + " " + std::to_string(t));
        m_vTimes.push_back(m_pClock->m_dwTick);
    }
    std::vector<std::string> m_vSent;
    std::vector<uint32_t> m_vTimes;
    int m_iMonth = -1, m_iDay = -1;
    N_Platform::C_ManualClock* m_pClock = nullptr;
};

// Held ticks by kind: the missing mark of each tick number.
class C_TickReqMangerSource : public I_TickBackFillSource {
public:
    bool bStockTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bTake("stock", v); }
    bool bHKStockTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bTake("hk", v); }
    bool bLendingTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bTake("lending", v); }
    bool bContractTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bTake("contract", v); }
    bool bSpreadTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bTake("spread", v); }
    bool bIndexTicks(const T_TickReqInfo&, std::vector<bool>& v) override { return bTake("index", v); }
    // False means the kind has no entry in m_m, and v stays as it came. An entry without true
    // marks is a different answer: ticks are held and none is missing.
    bool bTake(const std::string& s, std::vector<bool>& v) {
        auto it = m_m.find(s);
        if (it == m_m.end()) return false;
        v = it->second;
        return true;
    }
    std::map<std::string, std::vector<bool>> m_m;
};

// Builds iCount marks, true for missing. Both ends of a gap count and must lie within 0 to iCount
// - 1, as the marks are indexed directly. {{7, 7}, {20, 22}} marks ticks 7, 20, 21 and 22.
std::vector<bool> vHeld(int iCount, std::vector<std::pair<int, int>> vGaps = {}) {
    std::vector<bool> v(size_t(iCount), false);
    for (auto [a, b] : vGaps)
        for (int i = a; i <= b; ++i) v[size_t(i)] = true;
    return v;
}

// A range of ticks in memory. m_vMissing needs at least m_iCount marks; with the default count of
// 0 the range test fails first and the empty vector is not read.
class C_View : public I_TickRangeView {
public:
    void vLock() override {}
    void vUnlock() override {}
    int iGetCount() override { return m_iCount; }
    bool bHasTickAt(int i) override { return i >= 0 && i < m_iCount && !m_vMissing[size_t(i)]; }
    int iGetBackFillBatch() override { return m_iBatch; }
    std::vector<uint8_t> vBackFillRequest(const std::string& s) override { return std::vector<uint8_t>(s.begin(), s.end()); }
    int m_iCount = 0, m_iBatch = 0;
    std::vector<bool> m_vMissing;
};

class C_TickReqTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.m_dwTick = 1000000;
        m_clock.m_tLocal.iHour = 9;  // the request times: 09:00:00.000
        N_Platform::vSetClock(&m_clock);
        m_sender.m_pClock = &m_clock;
        m_pManager = std::make_unique<C_TickReqManger>();
        m_pManager->vSetSender(&m_sender);
        m_pManager->vSetSource(&m_source);
        m_pManager->vSetConnectionProbe([this] { return m_bConnected; });
        m_pManager->vSetLanClientProbe([this] { return m_bLanClient; });
        // The flag outlives a test: the 1 set by AnEmptyAnswerEndsTheWaitEarly would otherwise
        // reach into the waits of the next one.
        N_Feed::g_wTickAnswerDone = 0;
    }
    void TearDown() override { N_Platform::vSetClock(nullptr); }
    // One run once the deadline has passed.
    void vStep() {
        // Jumps straight to the deadline, so a wait costs no real time. A deadline already reached
        // leaves the clock where it is.
        if (N_Platform::iTickDiff(m_pManager->dwDeadline(), m_clock.m_dwTick) > 0) m_clock.m_dwTick = m_pManager->dwDeadline();
        m_pManager->vProcess();
    }
    void vSteps(int n) {
        for (int i = 0; i < n; ++i) vStep();
    }
    // Eleven key bytes, with the code in bytes 0 and 1 and the kind in bytes 2 and 3, low byte
    // first: 2330 is 0x091A and gives 0x1A, 0x09. The rest stay zero.
    static std::vector<uint8_t> vStockKey(uint16_t wCode, uint16_t wKind = 0) {
        std::vector<uint8_t> v(11, 0);
        v[0] = uint8_t(wCode);
        v[1] = uint8_t(wCode >> 8);
        v[2] = uint8_t(wKind);
        v[3] = uint8_t(wKind >> 8);
        return v;
    }
    static T_TickReqKey tContract(uint8_t byMonth = 12, uint8_t byDay = 16) {
        T_TickReqKey k;
        k.abyKey[0] = 3;
        k.abyKey[1] = 0x00;
        k.abyKey[2] = 0x12;
        k.abyKey[3] = 0x34;
        k.byMonth = byMonth;
        k.byDay = byDay;
        return k;
    }
    using V = std::vector<std::string>;
    N_Platform::C_ManualClock m_clock;
    C_Sender m_sender;
    C_TickReqMangerSource m_source;
    std::unique_ptr<C_TickReqManger> m_pManager;
    bool m_bConnected = true, m_bLanClient = false;
};

TEST_F(C_TickReqTest, StockWithoutGapsAsksForTheNewestThenWhatFollows) {
    m_source.m_m["stock"] = vHeld(40);
    // Ticks 0 to 39 are held, so what follows starts at 40. "-1 -1" asks for the newest tick; a -1
    // in second place alone leaves the end open.
    m_pManager->vReqTickBackFillByKey(vStockKey(2330).data(), false);
    vSteps(6);
    EXPECT_EQ(m_sender.m_vSent, (V{"ticks -1 -1", "ticks 40 -1"}));
    EXPECT_TRUE(m_pManager->vFirstList().empty());
}

// A request a kernel hands over while it holds its own lock is made at the
// next step with the session up, before that step's work, and never while
// the manager's lock is held; a clear drops it.
TEST_F(C_TickReqTest, ARequestAskedLaterIsMadeAtTheNextStepOutsideTheLock) {
    m_source.m_m["stock"] = vHeld(40);
    bool bLockFree = false;
    // The join returns only after the other thread has had the lock, so a step that still held it
    // would hang here instead of failing an expectation.
    m_pManager->vAskLater([&] {
        // Another thread takes the manager's lock here: the step holds none.
        std::thread([&] { m_pManager->vWithLock([&] { bLockFree = true; }); }).join();
        m_pManager->vReqTickBackFillByKey(vStockKey(2330).data(), false);
    });
    EXPECT_TRUE(m_pManager->vFirstList().empty());
    // Before the login it waits: the step would drop what it queues.
    m_bConnected = false;
    vSteps(3);
    EXPECT_FALSE(bLockFree);
    m_bConnected = true;
    vStep();
    EXPECT_TRUE(bLockFree);
    EXPECT_EQ(m_sender.m_vSent, V{"ticks -1 -1"}) << "the request's first step in the same run";
    // The clear comes before any step, so code 1101 must leave neither an entry nor a request
    // behind.
    m_pManager->vAskLater([&] { m_pManager->vReqTickBackFillByKey(vStockKey(1101).data(), false); });
    m_pManager->vClear();
    vSteps(6);
    EXPECT_TRUE(m_pManager->vFirstList().empty());
    EXPECT_EQ(m_sender.m_vSent, V{"ticks -1 -1"});
}

TEST_F(C_TickReqTest, StockWithAGapAsksFromIt) {
    // Two gaps but one request: it starts at the lowest missing tick, and its open end covers 20
    // to 22 as well.
    m_source.m_m["stock"] = vHeld(40, {{7, 7}, {20, 22}});
    m_pManager->vReqTickBackFillByKey(vStockKey(2330).data(), false);
    vSteps(6);
    EXPECT_EQ(m_sender.m_vSent, (V{"ticks -1 -1", "ticks 7 -1"}));
    EXPECT_TRUE(m_pManager->vFirstList().empty());
}

TEST_F(C_TickReqTest, ContractRunsAreAskedHighestFirstInBatchesThenCheckedAgain) {
    // The upper run has 701 ticks. Its top 512 go first as 1089 to 1600, the other 189 as 900 to
    // 1088, and the lower run of 11 comes last.
    m_source.m_m["contract"] = vHeld(1601, {{10, 20}, {900, 1600}});
    m_pManager->vReqTickBackFill(tContract(), false);
    vSteps(2);  // the newest tick, then the look at what is held
    ASSERT_EQ(m_sender.m_vSent, (V{"key -1 -1"}));
    vStep();
    // The clock still stands at the step that sent the 512 ticks, so this difference is the full
    // wait after them.
    EXPECT_EQ(m_pManager->dwDeadline() - m_clock.m_dwTick, 128 * C_TickReqManger::kUnitMs);
    vSteps(2);
    // The server answered: nothing is missing at the second check.
    m_source.m_m["contract"] = vHeld(1601);
    vSteps(6);
    EXPECT_EQ(m_sender.m_vSent, (V{"key -1 -1", "key 1089 1600", "key 900 1088", "key 10 20"}));
    EXPECT_EQ(m_sender.m_iMonth, 12);
    EXPECT_EQ(m_sender.m_iDay, 16);
    EXPECT_TRUE(m_pManager->vFirstList().empty());
}

TEST_F(C_TickReqTest, ForcedTickDataWalksDownInBatches) {
    auto p = std::make_shared<C_View>();
    p->m_iCount = 450;
    p->m_iBatch = 200;
    p->m_vMissing.assign(450, false);
    // Forced mode asks for the whole range although no tick is missing. Each start is the previous
    // start less 200, and the previous start becomes the end: 450 to 250, 250 to 50, then 50 to 0,
    // where the start is cut at 0 instead of reaching -150.
    m_pManager->vReqTickDataBackFill(p, "R0312003400", "當日TICK", "cmd", C_TickReqManger::kForcedMode);
    vSteps(8);
    EXPECT_EQ(m_sender.m_vSent, (V{"raw 5 -1,-1", "raw 7 250,450", "raw 6 50,250", "raw 4 0,50"}));
    EXPECT_TRUE(m_pManager->vSecondList().empty());
}

// Only missing runs are asked for, highest first. Batch 0 sends a run whole. Batch 4 cuts the run
// 30 to 39 from the top at 39 - 4 = 35 and 35 - 4 = 31, which leaves 30 to 31, so neighbouring
// requests share a boundary tick. The run 5 to 6 is shorter than a batch and stays whole.
TEST_F(C_TickReqTest, TickDataWithMissingRunsAndBatchZero) {
    struct {
        int iBatch;
        V vExpected;
    } const aCases[] = {
        {0, {"raw 5 -1,-1", "raw 5 30,39", "raw 3 5,6"}},
        {4, {"raw 5 -1,-1", "raw 5 35,39", "raw 5 31,35", "raw 5 30,31", "raw 3 5,6"}},
    };
    for (const auto& c : aCases) {
        // Gives the case a new manager. The sender's record survives SetUp, so it is cleared
        // separately.
        SetUp();
        m_sender.m_vSent.clear();
        auto p = std::make_shared<C_View>();
        p->m_iCount = 40;
        p->m_iBatch = c.iBatch;
        p->m_vMissing = vHeld(40, {{5, 6}, {30, 39}});
        m_pManager->vReqTickDataBackFill(p, "k", "t", "c", C_TickReqManger::kNormalMode);
        vSteps(2);
        p->m_vMissing = vHeld(40);  // what the answers brought is not looked at again
        vSteps(8);
        EXPECT_EQ(m_sender.m_vSent, c.vExpected) << c.iBatch;
        EXPECT_TRUE(m_pManager->vSecondList().empty()) << c.iBatch;
    }
}

TEST_F(C_TickReqTest, RawRequestIsSentTwiceAndEndsAfterTheFourthPeriod) {
    m_pManager->vReqRawTickBackFill(reinterpret_cast<const uint8_t*>("RAW"), 3);
    const uint32_t dwStart = m_clock.m_dwTick;
    uint32_t dwGone = 0;
    // Time moves in 100 ms passes here, not from deadline to deadline, so the spacing can be
    // measured. dwGone stays 0 until the list is empty, and 300 passes bound the loop at 30
    // seconds of clock time.
    for (int i = 0; i < 300 && !dwGone; ++i) {
        m_pManager->vProcess();
        if (m_pManager->vFirstList().empty()) dwGone = m_clock.m_dwTick - dwStart;
        m_clock.m_dwTick += 100;
    }
    ASSERT_EQ(m_sender.m_vSent, (V{"raw 3 RAW", "raw 3 RAW"}));
    EXPECT_EQ(m_sender.m_vTimes[1] - m_sender.m_vTimes[0], 5000u);  // the next 100 ms pass after 4950
    // Four periods of 4950 ms make 19800. Rounding each up to the next pass gives 20000, which the
    // upper bound still admits.
    EXPECT_GE(dwGone, 19800u);
    EXPECT_LT(dwGone, 20300u);
}

TEST_F(C_TickReqTest, AnEmptyAnswerEndsTheWaitEarly) {
    m_source.m_m["stock"] = vHeld(3);
    m_pManager->vReqTickBackFillByKey(vStockKey(2330).data(), false);
    m_pManager->vProcess();
    m_clock.m_dwTick += 10;
    m_pManager->vProcess();  // still waiting
    EXPECT_EQ(m_pManager->vFirstList()[0].iStep, 1);
    // The clock does not move between these two passes, so the flag alone takes the entry from
    // step 1 to step 2.
    N_Feed::g_wTickAnswerDone = 1;
    m_pManager->vProcess();
    EXPECT_EQ(m_pManager->vFirstList()[0].iStep, 2);
}

TEST_F(C_TickReqTest, LosingTheConnectionEmptiesBothLists) {
    m_pManager->vReqTickBackFillByKey(vStockKey(2330).data(), false);
    m_pManager->vReqTickDataBackFill(std::make_shared<C_View>(), "k", "t", "c", "");
    m_bConnected = false;
    m_pManager->vProcess();
    EXPECT_TRUE(m_pManager->vFirstList().empty());
    EXPECT_TRUE(m_pManager->vSecondList().empty());
    EXPECT_TRUE(m_sender.m_vSent.empty());
}

// The priority is the request time of day in milliseconds.
TEST_F(C_TickReqTest, RequestsGoByTheirTimeOfDayAndMidnightKeepsTheEarlierFirst) {
    auto at = [&](int h, int m, int s, int ms) {
        m_clock.m_tLocal.iHour = h;
        m_clock.m_tLocal.iMinute = m;
        m_clock.m_tLocal.iSecond = s;
        m_clock.m_tLocal.iMillisecond = ms;
    };
    at(9, 30, 1, 250);
    m_pManager->vReqTickBackFillByKey(vStockKey(1101).data(), false);
    EXPECT_EQ(m_pManager->vFirstList().back().llPri, (9 * 3600 + 30 * 60 + 1) * 1000 + 250);
    at(23, 59, 59, 900);
    m_pManager->vReqTickBackFillByKey(vStockKey(2330).data(), false);
    at(0, 0, 0, 100);
    // At 00:00:00.100 the priority is only 100, against 86399900 for the entry made 200 ms
    // earlier. The highest value goes first, so the newer request waits.
    m_pManager->vReqTickBackFillByKey(vStockKey(2317).data(), false);
    m_pManager->vSelectNext();
    vStep();
    const auto v = m_pManager->vFirstList();
    ASSERT_EQ(v.size(), 3u);
    // After a single step only the chosen entry has left step 0, so it is found whatever its place
    // in the list.
    const auto it = std::find_if(v.begin(), v.end(), [](const T_TickReqInfo& e) { return e.iStep != 0; });
    ASSERT_NE(it, v.end());
    EXPECT_EQ(it->llPri, 86399900) << "the entry of just before midnight goes first";
}

TEST_F(C_TickReqTest, DuplicatesOnlyMoveTheirEntryToTheFront) {
    // Distinct milliseconds give distinct priorities. The third request makes no new entry; it
    // gives code 1101 the latest time, which sorts it ahead of 2330.
    m_clock.m_tLocal.iMillisecond = 1;
    m_pManager->vReqTickBackFillByKey(vStockKey(1101).data(), false);
    m_clock.m_tLocal.iMillisecond = 2;
    m_pManager->vReqTickBackFillByKey(vStockKey(2330).data(), false);
    m_clock.m_tLocal.iMillisecond = 3;
    m_pManager->vReqTickBackFillByKey(vStockKey(1101).data(), false);
    ASSERT_EQ(m_pManager->vFirstList().size(), 2u);
    m_pManager->vSelectNext();
    const auto v = m_pManager->vFirstList();
    const T_TickReqInfo* pFirst = &v[0];
    EXPECT_GT(pFirst->llPri, v[1].llPri);  // 1101 was asked again last
    // A forced repeat restarts a stock entry once; kinds 3, 4 and 7 only move.
    m_pManager->vReqTickBackFillByKey(vStockKey(1101).data(), true);
    m_pManager->vReqTickBackFillByKey(vStockKey(5, 3).data(), false);
    m_pManager->vReqTickBackFillByKey(vStockKey(5, 3).data(), true);
    const auto w = m_pManager->vFirstList();
    // Index 0 is code 1101, sorted first above; index 2 is code 5 of kind 3, added behind the two
    // stock entries.
    EXPECT_EQ(w[0].iForced, 1);
    EXPECT_EQ(w[2].iForced, 0);
    // Contracts of the same day are one entry; another day is another.
    m_pManager->vReqTickBackFill(tContract(12, 16), false);
    m_pManager->vReqTickBackFill(tContract(12, 16), true);
    m_pManager->vReqTickBackFill(tContract(12, 15), false);
    EXPECT_EQ(m_pManager->vFirstList().size(), 5u);
}

TEST_F(C_TickReqTest, HongKongEntryCarriesItsMarketAndEndsWithoutAHandle) {
    m_pManager->vReqHKStockTickBackFill(vStockKey(700).data(), false);
    m_pManager->vReqHKStockTickBackFill(vStockKey(700).data(), false);
    auto v = m_pManager->vFirstList();
    ASSERT_EQ(v.size(), 1u);
    // The manager fills in bytes 9 and 10, which vStockKey left at zero: 278 is 0x0116, stored as
    // 0x16, 0x01.
    EXPECT_EQ(v[0].tKey.abyKey[9] | (v[0].tKey.abyKey[10] << 8), 278);
    // The source has no "hk" entry and answers false each time, so after these tries the entry
    // must be gone, having asked for the newest tick only.
    vSteps(2 + C_TickReqManger::kNoHandleTries);
    EXPECT_EQ(m_sender.m_vSent, (V{"ticks -1 -1"}));
    EXPECT_TRUE(m_pManager->vFirstList().empty());
}

TEST_F(C_TickReqTest, RawPacketLimits) {
    std::vector<uint8_t> v(C_TickReqManger::kMaxRawPacket + 1, 'x');
    m_pManager->vReqRawTickBackFill(v.data(), int(v.size()));
    EXPECT_TRUE(m_pManager->vFirstList().empty());
    m_bLanClient = true;
    // A LAN client's packet gets four bytes in front: 0xD1, 0xCC and the length, low byte first.
    // 300 is 0x012C, stored as 0x2C, 0x01.
    m_pManager->vReqRawTickBackFill(v.data(), 300);
    const auto w = m_pManager->vFirstList();
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(w[0].vPacket.size(), 304u);  // the whole wrapper, nothing cut
    EXPECT_EQ(w[0].vPacket[0], 0xD1);
    EXPECT_EQ(w[0].vPacket[1], 0xCC);
    EXPECT_EQ(w[0].vPacket[2] | (w[0].vPacket[3] << 8), 300);
}

TEST_F(C_TickReqTest, FiveHundredAndOneEntriesLoseTheOldest) {
    // Codes run from 1 to one more than the list holds. Code 1 is dropped, so code 2 stands at the
    // front.
    for (int i = 1; i <= C_TickReqManger::kMaxFirstList + 1; ++i)
        m_pManager->vReqTickBackFillByKey(vStockKey(uint16_t(i)).data(), false);
    m_pManager->vSelectNext();
    const auto v = m_pManager->vFirstList();
    ASSERT_EQ(v.size(), size_t(C_TickReqManger::kMaxFirstList));
    EXPECT_EQ(v.front().tKey.abyKey[0], 2);
}

TEST(TickReqDeadline, PassesAcrossTheWrap) {
    // The current tick comes first, then the deadline, and equality counts as passed. Tick 0x10
    // lies 0x110, or 272 ms, beyond 0xFFFFFF00 once the 32-bit counter has wrapped, though it is
    // the smaller number. In the last case 16 ms are still to go.
    EXPECT_TRUE(bDeadlinePassed(100, 100));
    EXPECT_FALSE(bDeadlinePassed(99, 100));
    EXPECT_TRUE(bDeadlinePassed(0x00000010u, 0xFFFFFF00u));
    EXPECT_FALSE(bDeadlinePassed(0xFFFFFF00u, 0xFFFFFF10u));
}

}  // namespace
