// The outside-program ring and the request service: framing and wrapping
// of the ring, readers that fall behind, a spoilt block, the answers to
// every command against a fake commodity source, and an outside process
// that asks through the ring.
#include "shell/TarnDllService.h"

#include "foundation/ProgramFolders.h"
#include "shell/DataFeedBlock.h"
#include "platform/SharedMemory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// The process number keeps two test runs on one machine from sharing a ring. A forked child
// inherits the scope already set and so finds its parent's objects.
std::string sScope() { return "tq-test." + std::to_string(::getpid()) + "."; }

// Opens the ring twice: through the channel under test and as raw memory, so a test can check or
// spoil single bytes. The block begins with three 32-bit numbers, low byte first: the capacity at
// 0, the oldest message's offset at 4 and the last end mark's offset at 8. The message area
// follows at 12, and both offsets count from there.
class C_RingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the first open, since the names are looked up within the scope.
        N_Platform::vSetSharedObjectScope(sScope());
        m_tWriter.vSetName(kTarnDllServiceName);
        ASSERT_TRUE(m_tWriter.bOpenMutex());
        ASSERT_TRUE(m_tWriter.bOpen());
        ASSERT_TRUE(m_tRaw.bOpen("TarnDllServiceMemoryMap", C_MemoryMapChannel::kBlockSize));
    }
    void TearDown() override {
        m_tRaw.vClose();
        m_tWriter.vClose();
        N_Platform::vSetSharedObjectScope("");
    }
    uint8_t* pData() { return static_cast<uint8_t*>(m_tRaw.pView()) + 12; }
    uint32_t u32(size_t uOffset) {
        const uint8_t* p = static_cast<uint8_t*>(m_tRaw.pView()) + uOffset;
        // The top byte is widened first, because shifting it by 24 as an int could run into the
        // sign bit.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
    }
    void vSet32(size_t uOffset, uint32_t v) {
        uint8_t* p = static_cast<uint8_t*>(m_tRaw.pView()) + uOffset;
        for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
    }
    uint32_t uOldest() { return u32(4); }
    uint32_t uEnd() { return u32(8); }
    bool bPut(const std::string& s) { return m_tWriter.bPut(s.data(), s.size()); }
    // Every message a reader finds now, in order.
    static std::vector<std::string> vReadAll(C_MemoryMapChannel& r) {
        // Holds the lock over the whole run, so no writer can overwrite a message between two
        // reads. The reader's cursor moves on with each message, so a second call returns only
        // what came later.
        std::vector<std::string> v;
        char ac[1024];
        size_t n = 0, uFull = 0;
        EXPECT_TRUE(r.bLock(2000));
        while (r.bGetNext(ac, sizeof(ac), n, uFull)) v.emplace_back(ac, n);
        r.vUnlock();
        return v;
    }

    C_MemoryMapChannel m_tWriter;
    N_Platform::C_SharedMemory m_tRaw;
};

using MemoryMapChannelTest = C_RingFixture;

// A frame is 0xFF, a two-byte length with the low byte first, the text and 0xFE. "abc" takes
// offsets 0 to 6, so the next frame starts at 7 and "de" ends at 7 + 3 + 2 = 12.
TEST_F(MemoryMapChannelTest, MessagesFollowEachOtherOneByteBehindTheEndMark) {
    EXPECT_EQ(u32(0), 4084u);
    ASSERT_TRUE(bPut("abc"));
    EXPECT_EQ(pData()[0], 0xFF) << "the first message lands at offset 0";
    EXPECT_EQ(pData()[1], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pData()) + 3, 3), "abc");
    EXPECT_EQ(pData()[6], 0xFE);
    EXPECT_EQ(uEnd(), 6u);
    ASSERT_TRUE(bPut("de"));
    EXPECT_EQ(pData()[7], 0xFF) << "the second one byte behind the first end mark";
    EXPECT_EQ(uEnd(), 7u + 3 + 2);
    EXPECT_EQ(uOldest(), 0u);
    // This reader joins after both messages were written and still gets them: a new cursor starts
    // at the oldest message.
    C_MemoryMapChannel r;
    r.vSetName(kTarnDllServiceName);
    ASSERT_TRUE(r.bOpenMutex());
    ASSERT_TRUE(r.bOpen());
    EXPECT_EQ(vReadAll(r), (std::vector<std::string>{"abc", "de"}));
    EXPECT_TRUE(vReadAll(r).empty()) << "nothing new";
    // The capacity is 4084, so 4079 bytes are the longest message; one more is refused.
    EXPECT_FALSE(bPut(std::string(4080, 'x'))) << "longer than capacity - 5";
    EXPECT_TRUE(bPut(std::string(4079, 'x')));
}

TEST_F(MemoryMapChannelTest, AMessageThatDoesNotFitWrapsAndMovesTheOldest) {
    const std::string s1000(1000, 'a');
    // Each text is 1001 bytes and its frame 1005, so the frames start at 0, 1005, 2010 and 3015,
    // and the last end mark is at 4019.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(bPut(s1000 + char('0' + i)));
    const uint32_t uEndBefore = uEnd();  // four frames of 1004 bytes and their separators
    ASSERT_EQ(uEndBefore, 4u * 1004 + 3);
    // Needs 104 bytes, but only 64 are left from offset 4020 on, so it has to go to the front.
    ASSERT_TRUE(bPut(std::string(100, 'w')));
    EXPECT_EQ(pData()[uEndBefore], 0xFE);
    EXPECT_EQ(pData()[uEndBefore + 1], 0xFD) << "the wrap mark behind the last end mark";
    // The rest of the area behind the wrap mark is cleared, so no old bytes there can pass for a
    // frame.
    for (uint32_t u = uEndBefore + 2; u < 4084; ++u) ASSERT_EQ(pData()[u], 0) << u;
    EXPECT_EQ(pData()[0], 0xFF) << "the new message starts at offset 0";
    EXPECT_EQ(uEnd(), 103u);
    // The new frame covers offsets 0 to 103 and destroys the first message; the second, at 1005,
    // is untouched and becomes the oldest.
    EXPECT_EQ(uOldest(), 1005u) << "the first whole message behind the new one";
}

TEST_F(MemoryMapChannelTest, ReadersKeepTheirOwnCursorAndALaggingOneLosesOnlyWhatWasOverwritten) {
    C_MemoryMapChannel r;
    r.vSetName(kTarnDllServiceName);
    ASSERT_TRUE(r.bOpenMutex());
    ASSERT_TRUE(r.bOpen());
    ASSERT_TRUE(bPut("first"));
    EXPECT_EQ(vReadAll(r), std::vector<std::string>{"first"});
    // Three rings' worth written while the reader sleeps.
    std::vector<std::string> vWritten;
    // Each frame takes 405 or 406 bytes, so about ten of the thirty are in the ring at the end.
    // The number at the end makes every text different, which the comparison with the tail relies
    // on.
    for (int i = 0; i < 30; ++i) {
        vWritten.push_back(std::string(400, char('A' + i % 26)) + std::to_string(i));
        ASSERT_TRUE(bPut(vWritten.back()));
    }
    const std::vector<std::string> vGot = vReadAll(r);
    ASSERT_FALSE(vGot.empty());
    EXPECT_LT(vGot.size(), vWritten.size()) << "overwritten messages are lost";
    // What it reads is the newest messages, whole and in order.
    const std::vector<std::string> vTail(vWritten.end() - long(vGot.size()), vWritten.end());
    EXPECT_EQ(vGot, vTail);
    ASSERT_TRUE(bPut("after"));
    // After falling behind, the cursor is back in step and gives the new message once.
    EXPECT_EQ(vReadAll(r), std::vector<std::string>{"after"});
}

TEST_F(MemoryMapChannelTest, ASpoiltBlockIsSurvivedByReadersAndWriters) {
    C_MemoryMapChannel r;
    r.vSetName(kTarnDllServiceName);
    ASSERT_TRUE(r.bOpenMutex());
    ASSERT_TRUE(r.bOpen());
    ASSERT_TRUE(bPut("one"));
    struct T_Spoil {
        size_t uOffset;
        uint32_t uValue;
    } const spoils[] = {{0, 9999}, {4, 70000}, {8, 0xFFFFFFF0u}};
    // Each round puts one header number outside its range: the capacity, the oldest offset or the
    // end offset. The write in each round also repairs the header, so the next round again has
    // just one wrong number.
    for (const T_Spoil& s : spoils) {
        vSet32(s.uOffset, s.uValue);
        EXPECT_TRUE(vReadAll(r).empty()) << "an unsound header reads as nothing";
        ASSERT_TRUE(bPut("two")) << "the writer starts an empty ring";
        EXPECT_EQ(u32(0), 4084u);
        EXPECT_EQ(pData()[0], 0xFF);
    }
    // A length that points past the area: the message is never taken whole.
    ASSERT_TRUE(bPut("three"));
    // Steps back from the end mark over the five letters of "three" and the three bytes before
    // them, to the frame's start mark.
    const uint32_t uAt = uEnd() - 5 - 3;
    pData()[uAt + 1] = 0xF0;
    // The two bytes now read as 0xFFF0, or 65520, far more than the area holds.
    pData()[uAt + 2] = 0xFF;
    // Needs a new cursor that begins at the oldest message, so that it meets the spoilt frame.
    C_MemoryMapChannel r2;
    r2.vSetName(kTarnDllServiceName);
    ASSERT_TRUE(r2.bOpenMutex());
    ASSERT_TRUE(r2.bOpen());
    for (const std::string& s : vReadAll(r2)) EXPECT_NE(s.size(), 0xFFF0u);
    ASSERT_TRUE(bPut("four"));
    const std::vector<std::string> v = vReadAll(r2);
    ASSERT_FALSE(v.empty());
    // The reader may lose the spoilt message, but it must still reach the one written after it.
    EXPECT_EQ(v.back(), "four");
}

TEST(SplitFieldsTest, EmptyFieldsCountAndATrailingSeparatorAddsOne) {
    // The number of fields is the number of commas plus one, with one exception: an empty text
    // gives no field at all, not a single empty one.
    struct T_Case {
        const char* psz;
        std::vector<std::string> v;
    } const cases[] = {
        {"", {}},
        {"GET", {"GET"}},
        {"GET,A,,X", {"GET", "A", "", "X"}},
        {"A,", {"A", ""}},
        {",", {"", ""}},
        {",,", {"", "", ""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> v;
        vSplitFields(c.psz, v);
        EXPECT_EQ(v, c.v) << c.psz;
    }
}

// A commodity with a name, current-status values and ticks of five fields.
class C_FakeCommodity : public I_DllCommodity {
public:
    std::string sName() override { return m_sName; }
    // Asks with count first, because the map's index operator would add an entry for an unknown
    // name.
    int32_t iCurValue(const std::string& s) override { return m_mapCur.count(s) ? m_mapCur[s] : 0; }
    bool bHasTickData() override { return m_bTicks; }
    void vOpenTicks() override { ++m_iOpen; }
    void vCloseTicks() override { --m_iOpen; }
    int iTickCount() override { return int(m_vTicks.size()); }
    int iTickFieldIndex(const std::string& s) override {
        static const char* const apsz[] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
        for (int i = 0; i < 5; ++i)
            if (s == apsz[i]) return i;
        return -1;
    }
    // Does no range check, so the service has to turn down a tick number such as -1 or 7 of seven
    // before it calls this.
    int32_t iTickValue(int iTick, int iField) override { return m_vTicks[size_t(iTick)][size_t(iField)]; }
    std::string m_sName = "台積電";
    std::map<std::string, int32_t> m_mapCur{{"成交價", 58500}, {"小數位數", 2}};
    bool m_bTicks = true;
    std::vector<std::vector<int32_t>> m_vTicks;
    int m_iOpen = 0;
};

// Knows 2330 with seven ticks, 1101 without tick data, and whatever code a test puts into m_sLate;
// any other code gives null. The count per code shows whether the service asked again or used what
// it had kept.
class C_FakeSource : public I_DllCommoditySource {
public:
    std::unique_ptr<I_DllCommodity> pResolve(const std::string& s) override {
        ++m_mapAsked[s];
        if (s == "2330") {
            auto p = std::make_unique<C_FakeCommodity>();
            // Each number tells its tick and its field: 303 can only be the fourth field of tick
            // 3.
            for (int i = 0; i < 7; ++i) p->m_vTicks.push_back({90000 + i, 100 + i, 200 + i, 300 + i, i});
            return p;
        }
        if (s == "1101") {
            auto p = std::make_unique<C_FakeCommodity>();
            p->m_bTicks = false;
            return p;
        }
        if (s == m_sLate) return std::make_unique<C_FakeCommodity>();
        return nullptr;
    }
    std::map<std::string, int> m_mapAsked;
    std::string m_sLate;
};

class TarnDllServiceTest : public C_RingFixture {
protected:
    void SetUp() override {
        C_RingFixture::SetUp();
        vSetDllCommoditySource(&m_tSource);
        // The station numbers are global and one test changes them, so each test starts from the
        // defaults, where the station is -1.
        vSetStationNumbers(T_StationNumbers{});
    }
    void TearDown() override {
        vSetDllCommoditySource(nullptr);
        C_RingFixture::TearDown();
    }
    // The answer text, or "-" without one.
    std::string sAsk(C_TarnDllService& s, const std::string& sRequest) {
        std::vector<std::string> v;
        vSplitFields(sRequest, v);
        std::string sAnswer;
        return s.bBuildAnswer(v, sAnswer) ? sAnswer : "-";
    }
    C_FakeSource m_tSource;
};

TEST_F(TarnDllServiceTest, EveryCommandGivesItsAnswer) {
    C_TarnDllService s;
    // An answer repeats the two fields after GET and adds the value. The two alone mean a known
    // command without a result: an argument is missing, the code is unknown or the tick is out of
    // range. An unknown field name gives 0 instead. ONETICK takes its bounds in either order and
    // cuts them to the ticks there are: 9,5 of seven ticks lists 5 and 6, while 7,9 lies wholly
    // outside and lists none. Lower-case get, too few fields and an unknown command get no answer.
    struct T_Case {
        const char* pszRequest;
        const char* pszAnswer;
    } const cases[] = {
        {"GET,A,7,STATION", "A,7,-1"},
        {"GET,A,7,KIVVER", "A,7,637"},
        {"GET,A,7,SYMBOLNAME,2330", "A,7,台積電"},
        {"GET,A,7,SYMBOLNAME", "A,7"},
        {"GET,A,7,CURVALUE,2330,成交價", "A,7,58500"},
        {"GET,A,7,CURVALUE,2330,沒有", "A,7,0"},
        {"GET,A,7,CURVALUE,2330", "A,7"},
        {"GET,A,7,TICKSIZE,2330", "A,7,7"},
        {"GET,A,7,TICKSIZE,1101", "A,7,0"},
        {"GET,A,7,TICKVALUE,2330,3,成交價", "A,7,303"},
        {"GET,A,7,TICKVALUE,2330,-1,成交價", "A,7"},
        {"GET,A,7,TICKVALUE,2330,7,成交價", "A,7"},
        {"GET,A,7,TICKVALUE,2330,3,沒有", "A,7,0"},
        {"GET,A,7,TICKVALUE,1101,0,成交價", "A,7"},
        {"GET,A,7,ONETICK,2330,9,5", "A,7,90005,105,205,305,5,90006,106,206,306,6"},
        {"GET,A,7,ONETICK,2330,1,2", "A,7,90001,101,201,301,1,90002,102,202,302,2"},
        {"GET,A,7,ONETICK,2330,7,9", "A,7"},
        {"GET,A,7,SYMBOLNAME,9999", "A,7"},
        {"GET,,,KIVVER", ",,637"},
        {"get,A,7,KIVVER", "-"},
        {"GET,A,7", "-"},
        {"GET,A,7,NOSUCH,2330", "-"},
        {"A,7,637", "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(sAsk(s, c.pszRequest), c.pszAnswer) << c.pszRequest;
    // Three different numbers, so the answer 17 shows that the third is the one reported.
    vSetStationNumbers(T_StationNumbers{3, 4, 17});
    EXPECT_EQ(sAsk(s, "GET,B,1,STATION"), "B,1,17");
}

TEST_F(TarnDllServiceTest, ACodeResolvesOnceAndAFailedOneKeepsFailingUntilTheServiceStops) {
    C_TarnDllService s;
    EXPECT_EQ(sAsk(s, "GET,A,1,SYMBOLNAME,2330"), "A,1,台積電");
    EXPECT_EQ(sAsk(s, "GET,A,2,TICKSIZE,2330"), "A,2,7");
    EXPECT_EQ(m_tSource.m_mapAsked["2330"], 1);
    EXPECT_EQ(sAsk(s, "GET,A,3,SYMBOLNAME,6666"), "A,3");
    // The source would now resolve the code, so the unchanged answer and the count of 1 below show
    // that the failure itself was kept.
    m_tSource.m_sLate = "6666";  // the commodity exists now
    EXPECT_EQ(sAsk(s, "GET,A,4,SYMBOLNAME,6666"), "A,4");
    EXPECT_EQ(m_tSource.m_mapAsked["6666"], 1);
    // Stopping empties what was kept, so the next request asks the source again.
    s.bStop();
    EXPECT_EQ(sAsk(s, "GET,A,5,SYMBOLNAME,6666"), "A,5,台積電");
}

// The loop's sleeps over runs of passes: a pass that reads nothing sleeps the
// shortest time however long the ring has been quiet; requests sleep only
// after more than 500 in a row, and an empty pass starts the count anew; a
// message that is no request neither sleeps nor counts.
TEST_F(TarnDllServiceTest, TheLoopSleepsOneMillisecondWhenIdleAndAfterALongBurst) {
    using E = C_TarnDllService::E_Pass;
    constexpr E kNone = E::kNothing, kAsk = E::kRequest, kOther = E::kNoRequest;
    struct T_Run {
        E ePass;
        int iPasses;
    };
    struct T_Pause {
        int iPass;  // the pass's number over the whole case, from 0
        int iMs;
    };
    // Passes count from 0, so the 501st request is pass 500; the count then restarts and the next
    // sleep comes 501 passes later, at 1001. In the last case the 300 other messages leave the
    // count at 400, and the 101st request after them, pass 400 + 300 + 100 = 800, is the 501st.
    struct T_Case {
        const char* pszName;
        std::vector<T_Run> vRuns;
        std::vector<T_Pause> vPauses;  // every pass not listed sleeps not at all
    } const cases[] = {
        {"one idle pass", {{kNone, 1}}, {{0, 1}}},
        {"a quiet ring stays at the shortest sleep",
         {{kNone, 300}},
         [] {
             std::vector<T_Pause> v;
             for (int i = 0; i < 300; ++i) v.push_back({i, 1});
             return v;
         }()},
        {"a burst of 500 goes on without a sleep", {{kAsk, 500}}, {}},
        {"the 501st request in a row sleeps, then the count starts again", {{kAsk, 1002}}, {{500, 1}, {1001, 1}}},
        {"an empty pass ends the burst", {{kAsk, 400}, {kNone, 1}, {kAsk, 400}}, {{400, 1}}},
        {"a request after a quiet spell is answered at once", {{kNone, 2}, {kAsk, 1}, {kNone, 1}}, {{0, 1}, {1, 1}, {3, 1}}},
        {"messages that are no request go on at once, uncounted", {{kOther, 1000}}, {}},
        {"nor do they end a burst", {{kAsk, 400}, {kOther, 300}, {kAsk, 101}}, {{800, 1}}},
    };
    for (const T_Case& c : cases) {
        // A new service per case, so no burst count is carried over.
        C_TarnDllService s;
        std::vector<T_Pause> vGot;
        int iPass = 0;
        for (const T_Run& r : c.vRuns)
            for (int i = 0; i < r.iPasses; ++i, ++iPass) {
                const int iMs = s.iPauseAfterPass(r.ePass);
                if (iMs != 0) vGot.push_back({iPass, iMs});
            }
        // Stops the test on a different length, because the loop below indexes both lists.
        ASSERT_EQ(vGot.size(), c.vPauses.size()) << c.pszName;
        for (size_t i = 0; i < vGot.size(); ++i) {
            EXPECT_EQ(vGot[i].iPass, c.vPauses[i].iPass) << c.pszName;
            EXPECT_EQ(vGot[i].iMs, c.vPauses[i].iMs) << c.pszName << " pass " << vGot[i].iPass;
        }
    }
}

TEST_F(TarnDllServiceTest, TheCacheStaysBoundedAndKeepsResolvedCodesFirst) {
    C_DllCommodityCache c;
    EXPECT_NE(c.pLookup("2330"), nullptr);
    // Ten more failing codes than the cache may hold. 2330 went in before all of them, so dropping
    // entries purely by age would lose it.
    for (size_t i = 0; i < C_DllCommodityCache::kMaxEntries + 10; ++i) c.pLookup("X" + std::to_string(i));
    EXPECT_LE(c.uSize(), C_DllCommodityCache::kMaxEntries);
    const int iAsked = m_tSource.m_mapAsked["2330"];
    EXPECT_NE(c.pLookup("2330"), nullptr);
    // An equal count means the second lookup was served from the cache.
    EXPECT_EQ(m_tSource.m_mapAsked["2330"], iAsked) << "the resolved code stayed";
}

TEST_F(TarnDllServiceTest, ALongTickRangeListsTheTicksThatFitTheRing) {
    C_FakeSource src;
    class C_Many : public I_DllCommoditySource {
    public:
        std::unique_ptr<I_DllCommodity> pResolve(const std::string&) override {
            auto p = std::make_unique<C_FakeCommodity>();
            // Long values on purpose: each takes 11 characters and a comma, so a tick takes 60 and
            // at most 67 of the 5000 fit behind "A,7".
            for (int i = 0; i < 5000; ++i) p->m_vTicks.push_back({-1000000000, -1000000000, -1000000000, -1000000000, -1000000000});
            return p;
        }
    } many;
    vSetDllCommoditySource(&many);
    C_TarnDllService s;
    const std::string sAnswer = sAsk(s, "GET,A,7,ONETICK,X,0,4999");
    // The added 1 is the closing null that goes into the ring with an answer; 4079 is the longest
    // message the ring takes.
    EXPECT_LE(sAnswer.size() + 1, 4079u);
    EXPECT_GT(sAnswer.size(), 3000u);
    // "A,7" holds one comma and each tick adds five, so n whole ticks make 5n + 1. Less 2, that
    // leaves a remainder of 4; a tick cut short would give another.
    EXPECT_EQ((std::count(sAnswer.begin(), sAnswer.end(), ',') - 2) % 5, 4) << "whole ticks only";
    vSetDllCommoditySource(&m_tSource);
}

// What a pass reads out of the ring decides its sleep: only a request
// counts. The answers go into the same ring, where the next pass reads them
// as messages that are no request.
TEST_F(TarnDllServiceTest, APassTellsARequestFromAnyOtherMessage) {
    using E = C_TarnDllService::E_Pass;
    C_TarnDllService s;
    C_MemoryMapChannel c;
    c.vSetName(kTarnDllServiceName);
    ASSERT_TRUE(c.bOpenMutex() && c.bOpen());
    // The first request takes two passes, because the service then reads its own answer back. An
    // unknown command still counts as a request but writes nothing, so one pass is left. Too few
    // fields, another first word or an overlong text is no request.
    const struct {
        std::string sMessage;
        std::vector<E> vPasses;  // until the ring has nothing new
    } cases[] = {
        {"GET,P,1,KIVVER", {E::kRequest, E::kNoRequest}},
        {"GET,P,1,NOSUCH", {E::kRequest}},
        {"GET,P,1", {E::kNoRequest}},
        {"PUT,P,1,KIVVER", {E::kNoRequest}},
        {"get,P,1,KIVVER", {E::kNoRequest}},
        {std::string(2000, 'G'), {E::kNoRequest}},
    };
    // The service is not started here, so no loop of its own competes with the test for the
    // messages.
    EXPECT_EQ(s.eServeOnce(), E::kNothing) << "an empty ring";
    for (const auto& k : cases) {
        ASSERT_TRUE(c.bPut(k.sMessage.data(), k.sMessage.size()));
        std::vector<E> v;
        // The limit of five ends the loop if the service should keep answering its own answers.
        for (E e; v.size() < 5 && (e = s.eServeOnce()) != E::kNothing;) v.push_back(e);
        EXPECT_EQ(v, k.vPasses) << k.sMessage.substr(0, 20);
    }
}

// An outside program in its own process: it reads the data-feed block,
// joins the ring, writes junk and an oversize message, then asks; the
// running service answers it through the same ring.
TEST_F(TarnDllServiceTest, AnOutsideProcessGetsItsAnswersThroughTheRing) {
    C_TarnDllService s;
    ASSERT_TRUE(s.bStart());
    vWriteDataFeedInfo();
    // Only the calling thread lives on in the child, so the service keeps running in the parent
    // alone. The child leaves through _exit, which runs neither destructors nor gtest's own ending
    // on its copies.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The data-feed block first: the version line.
        N_Platform::C_SharedMemory feed;
        // Each failure has its own exit code: 3 for the block, 4 for its text, 2 for the ring and
        // 1 for no answer in time.
        if (!feed.bOpen(kDataFeedBlockName, kDataFeedBlockSize) || feed.uSize() < kDataFeedBlockSize) ::_exit(3);
        // The text starts behind the first four bytes. The 29 characters compared are exactly
        // these two lines, so more may follow them.
        if (std::strncmp(static_cast<const char*>(feed.pView()) + 4, "KivVer=TARN V6.37\nStation=-1\n", 29) != 0) ::_exit(4);
        C_MemoryMapChannel c;
        c.vSetName(kTarnDllServiceName);
        if (!c.bOpenMutex() || !c.bOpen()) ::_exit(2);
        const std::string sJunk[] = {"GET,A", "\x01\x02\x03", std::string(2000, 'G'), "GET,X,1,NOSUCH"};
        for (const std::string& j : sJunk) c.bPut(j.data(), j.size());
        // The longest text the ring accepts: its frame takes 4083 of 4084 bytes, so it overwrites
        // the junk written before it.
        std::string sBig(4079, 'Z');
        c.bPut(sBig.data(), sBig.size());
        // The process number marks the request, so the child knows its own answer among all the
        // messages in the ring.
        const std::string sAsk = std::string("GET,P,") + std::to_string(::getpid()) + ",KIVVER";
        const std::string sWant = std::string("P,") + std::to_string(::getpid()) + ",637";
        // At 1 ms a try this lasts at least 20 seconds before giving up. The request is written
        // again every 500 tries, as an earlier one may have been lost.
        for (int iTry = 0; iTry < 20000; ++iTry) {
            if (iTry % 500 == 0) c.bPut(sAsk.c_str(), sAsk.size() + 1);
            if (c.bLock(2000)) {
                char ac[1024];
                size_t n = 0, uFull = 0;
                while (c.bGetNext(ac, sizeof(ac), n, uFull)) {
                    // The text is compared up to its first null but never beyond n, and the length
                    // must also count that closing null. The child's own request comes past here
                    // too and simply does not match.
                    if (std::string(ac, std::strlen(ac) < n ? std::strlen(ac) : n) == sWant && n == sWant.size() + 1) {
                        // Given back by hand, since _exit would end the process with the lock
                        // still held.
                        c.vUnlock();
                        ::_exit(0);
                    }
                }
                c.vUnlock();
            }
            ::usleep(1000);
        }
        ::_exit(1);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    // The service is stopped only after the child has ended, because it has to answer until then.
    EXPECT_TRUE(s.bStop());
    EXPECT_TRUE(WIFEXITED(iStatus));
    EXPECT_EQ(WEXITSTATUS(iStatus), 0) << "the outside process read the block and got its answer";
    vCloseDataFeedBlock();
}

}  // namespace
