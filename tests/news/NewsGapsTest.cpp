// Gap requests, the round robin, the timers on the wrapping tick count and
// the batched writes of the day file.
#include "support/NewsFixture.h"

namespace N_NewsTest {
namespace {

// A timer has expired when now lies outside the window from start to start + period, both ends
// included: with 1000 and 1000, tick 2000 is still inside and 2001 is out. A tick before the
// start, such as 999, also counts as expired. The window may span the wrap: 0xFFFFFFF0 + 1000 is
// 0x3D8, so 0x10, 32 ticks after the start, is inside.
TEST(NewsTimer, ClosedWindowOnTheWrappingTickCount) {
    const struct {
        uint32_t dwStart, dwPeriod, dwNow;
        bool bExpired;
    } aCases[] = {
        {0, 0, 0, false},
        {0, 0, 1, true},
        {1000, 1000, 1500, false},
        {1000, 1000, 2000, false},
        {1000, 1000, 2001, true},
        {1000, 1000, 999, true},
        {0xFFFFFFF0u, 1000, 0xFFFFFFFFu, false},
        {0xFFFFFFF0u, 1000, 0x10, false},
        {0xFFFFFFF0u, 1000, 0xFFFFFFF0u + 1000, false},
        {0xFFFFFFF0u, 1000, 0xFFFFFFF0u + 1001, true},
        {0xFFFFFFF0u, 1000, 0xFFFFFFEFu, true},
    };
    for (const auto& c : aCases) {
        T_NewsTimer t;
        t.vRestart(c.dwStart, c.dwPeriod);
        EXPECT_EQ(t.bExpired(c.dwNow), c.bExpired) << std::hex << c.dwStart << " " << c.dwNow;
    }
}

class NewsGaps : public C_NewsFixture {
protected:
    void vFeedSerials(uint16_t wSource, uint16_t wFirst, uint16_t wLast) {
        // The counter is wider than the serials, so a range that ends at 65535 still ends the
        // loop; a 16-bit counter would wrap to 0 and go on.
        for (uint32_t w = wFirst; w <= wLast; ++w) vFeedItem(wSource, uint16_t(w), "h" + std::to_string(w));
    }
    // Plays the news server: each request is answered at once with all the serials of its range.
    std::function<void(const T_Request&)> fnServe() {
        return [this](const T_Request& r) { vFeedSerials(r.wSource, r.wFirst, r.wLast); };
    }
};

// A request covers at most 20 serials, taken from the top of a hole. With 31 and 60 held, the hole
// 32-59 is asked for as 40-59 and 32-39, then 1-30 as 11-30 and 1-10. Nothing is asked for above
// the highest serial held.
TEST_F(NewsGaps, RangesAskedForTopDown) {
    const struct {
        const char* pszName;
        std::vector<uint16_t> vHave;
        std::vector<T_Request> vExpected;
    } aCases[] = {
        {"hole 4-6", {1, 2, 3, 7, 8, 9, 10}, {{1020, 4, 6}}},
        {"31 and 60 answered", {31, 60}, {{1020, 40, 59}, {1020, 32, 39}, {1020, 11, 30}, {1020, 1, 10}}},
        {"nothing missing", {1, 2, 3}, {}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The run of the case before has moved the clock on, so each case sets it back before the
        // kernel starts.
        m_clock.m_dwTick = 100000;
        vStart();
        m_vRequests.clear();
        for (uint16_t w : c.vHave) vFeedItem(1020, w, "h");
        vRunUntil(112000, fnServe());
        EXPECT_EQ(m_vRequests, c.vExpected);
        // The kernel is stopped before its directory is removed; serials left on disk would
        // otherwise count as held in the next case.
        C_NewsKernel::vStop();
        std::filesystem::remove_all(sNative("NEWS"));
    }
}

TEST_F(NewsGaps, UnansweredRequestIsRetriedAfterFiveIdleRounds) {
    vStart();
    vFeedItem(1020, 31, "h");
    vFeedItem(1020, 60, "h");
    // Nobody answers here. The first request marks serial 59, so the next range starts at 58 and
    // reaches 20 serials down, to 39. It goes out five passes later: 100001 + 5 * 1001 = 105006.
    const std::vector<uint32_t> vWhen = vRunUntil(107000);
    // Only the top serial of a range is marked requested: the ranges overlap.
    EXPECT_EQ(m_vRequests, (std::vector<T_Request>{{1020, 40, 59}, {1020, 39, 58}}));
    // The request timer's window is closed: a pass every 1001 ms.
    EXPECT_EQ(vWhen, (std::vector<uint32_t>{100001, 105006}));
}

TEST_F(NewsGaps, AtMostOneRequestPerSecond) {
    vStart();
    vFeedItem(1020, 200, "h");
    const std::vector<uint32_t> vWhen = vRunUntil(112000, fnServe());
    // Serials 1-199 are missing, enough for ten requests; the minimum count keeps the loop below
    // from passing on an empty list.
    ASSERT_GE(vWhen.size(), 5u);
    for (size_t i = 1; i < vWhen.size(); ++i) EXPECT_GT(vWhen[i] - vWhen[i - 1], 1000u) << i;
}

TEST_F(NewsGaps, RoundRobinMovesOnFiveSecondsAfterTheLastArrival) {
    vStart();
    vFeedItem(1020, 1, "h");
    vFeedItem(1020, 5, "h");
    vFeedItem(1021, 1, "h");
    vFeedItem(1021, 5, "h");
    // The 1021 items came last, so that source is served first. Its five seconds run to 105001
    // inclusive, and passes come every 1001 ms, so 105006 is the first one that can move on to
    // 1020.
    const std::vector<uint32_t> vWhen = vRunUntil(110000, fnServe());
    // 1021 stays current for 5 s after its answer at 100001.
    EXPECT_EQ(m_vRequests, (std::vector<T_Request>{{1021, 2, 4}, {1020, 2, 4}}));
    EXPECT_EQ(vWhen, (std::vector<uint32_t>{100001, 105006}));
}

TEST_F(NewsGaps, WrapOfTheTickCount) {
    m_clock.m_dwTick = 0xFFFFFFF0u;
    vStart();
    vFeedItem(1020, 1, "h");
    vFeedItem(1020, 9, "h");
    vRoutineAt(0xFFFFFFF1u);
    EXPECT_EQ(m_vRequests, (std::vector<T_Request>{{1020, 2, 8}}));
    vFeedSerials(1020, 2, 8);
    // Opens the hole 10-19, so that only the timer can hold back the next pass.
    vFeedItem(1020, 20, "h");
    vRoutineAt(0x100);  // within a second of the last pass, past the wrap
    EXPECT_EQ(m_vRequests.size(), 1u);
    // This is tick 0x3DA, the first one outside the one-second window that began before the wrap.
    vRoutineAt(0xFFFFFFF1u + 1001);
    EXPECT_EQ(m_vRequests, (std::vector<T_Request>{{1020, 2, 8}, {1020, 10, 19}}));
}

TEST_F(NewsGaps, ViewerRequestsGoOutAtOnce) {
    vStart();
    EXPECT_FALSE(C_NewsKernel::bRequestGapsNow(1020));  // no marks yet
    EXPECT_FALSE(C_NewsKernel::bRequestOne(1020, 3));
    vFeedItem(1020, 1, "h");
    vFeedItem(1020, 5, "h");
    EXPECT_TRUE(C_NewsKernel::bRequestGapsNow(1020));
    // Serial 5 is already held: a single item is asked for whether it is missing or not.
    EXPECT_TRUE(C_NewsKernel::bRequestOne(1020, 5));
    EXPECT_EQ(m_vRequests, (std::vector<T_Request>{{1020, 2, 4}, {1020, 5, 5}}));
    // Both flush the queue at once.
    EXPECT_EQ(vRows("26-01-02").size(), 2u);
    m_vRequests.clear();
    C_NewsKernel::tOpenSource(1021);
    EXPECT_EQ(m_vRequests, (std::vector<T_Request>{{1021, 0, 0}}));
}

TEST_F(NewsGaps, WritesAreBatchedEveryFiveSeconds) {
    vStart();
    vFeedItem(1020, 1, "one");
    vRoutineAt(100001);  // the flush timer starts expired
    EXPECT_EQ(vRows("26-01-02").size(), 1u);
    vFeedItem(1020, 2, "two");
    vFeedItem(1020, 3, "three");
    vRoutineAt(103000);
    vRoutineAt(105001);
    EXPECT_EQ(vRows("26-01-02").size(), 1u);
    // The flush at 100001 opened a window that includes 105001, so the two queued items reach the
    // file one tick later.
    vRoutineAt(105002);
    EXPECT_EQ(vRows("26-01-02").size(), 3u);
}

TEST_F(NewsGaps, DayOfItemsWithHolesIsCompleteAfterTheAnswers) {
    vStart();
    constexpr int kItems = 600;
    auto vServe = [this](uint16_t w) { vFeedItem(1020, w, "h" + std::to_string(w), w % 5 ? "story" : ""); };
    // Leaves out 80 single serials and the block 101-139. That takes 82 requests, the block
    // needing two, at about one a second: some 82 of the 150 seconds the run allows.
    for (int i = 1; i <= kItems; ++i)
        if (i % 7 != 3 && (i <= 100 || i >= 140)) vServe(uint16_t(i));
    vRunUntil(250000, [&](const T_Request& r) {
        for (uint32_t w = r.wFirst; w <= r.wLast; ++w) vServe(uint16_t(w));
    });
    const auto vAll = vRows("26-01-02");
    ASSERT_EQ(vAll.size(), size_t(kItems));
    // Rows come back in serial order although the holes were filled later, so index 2 is serial 3.
    // That one was a single hole, while 120 lay in the block and, as a multiple of 5, has no
    // story.
    EXPECT_EQ(vAll[2], "1020/3|09:30:00|h3|story|||0");
    EXPECT_EQ(vAll[119], "1020/120|09:30:00|h120||||0");
}

}  // namespace
}  // namespace N_NewsTest
