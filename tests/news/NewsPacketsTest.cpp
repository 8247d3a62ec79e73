// The packet side: header times, headline texts, reassembly, emergency
// items, featured-quote stories and the bounds on what a server may open.
#include "support/NewsFixture.h"

#include "foundation/Channel.h"

#include <fstream>
#include <sstream>

namespace N_NewsTest {
namespace {

// The time is shifted back 46800 seconds (13 hours) before it is split into date and clock. So
// 46800 gives 70-01-01 00:00:00 and 46800 + 86399 the last second of that same day. 46799 would
// fall below zero and is refused, as is a negative input.
TEST(NewsTime, HeaderTimeIsUtcLessThirteenHours) {
    const struct {
        int32_t iTime;
        bool bOk;
        const char* pszDate;
        const char* pszTime;
    } aCases[] = {
        {kDay1Time, true, "26-01-02", "09:30:00"},
        {46800, true, "70-01-01", "00:00:00"},
        {46800 + 86399, true, "70-01-01", "23:59:59"},
        {46799, false, "", ""},
        {-5, false, "", ""},
    };
    for (const auto& c : aCases) {
        std::string sDate, sTime;
        EXPECT_EQ(bNewsTimeTexts(c.iTime, sDate, sTime), c.bOk) << c.iTime;
        // Texts are compared only for accepted times, so what a refused call leaves in its two
        // outputs is not fixed here.
        if (c.bOk) {
            EXPECT_EQ(sDate, c.pszDate) << c.iTime;
            EXPECT_EQ(sTime, c.pszTime) << c.iTime;
        }
    }
}

// The separator is the pair 0x7C 0x60; a bar and a backquote apart from each other stay part of
// the headline. Behind it come up to three fields split by semicolons: stocks, types, colour.
// Missing fields are empty or 0, but a fourth field voids all three. The literals are broken after
// \x60 because a hex escape would otherwise swallow the digits that follow.
TEST(NewsHeadline, AttributesAfterTheSeparator) {
    const struct {
        const char* pszText;
        const char* pszHeadline;
        const char* pszStocks;
        const char* pszTypes;
        int iColor;
    } aCases[] = {
        {"ABC\x7C\x60" "2330 2317;14;3", "ABC", "2330 2317", "14", 3},
        {"ABC\x7C\x60" "2330", "ABC", "2330", "", 0},
        {"ABC\x7C\x60" "2330;14", "ABC", "2330", "14", 0},
        {"ABC\x7C\x60" "a;b;c;d", "ABC", "", "", 0},
        {"ABC\x7C\x60" ";;5", "ABC", "", "", 5},
        {"ABC\x7C\x60" "2330;", "ABC", "2330", "", 0},
        {"ABC\x7C\x60", "ABC", "", "", 0},
        {"ABC", "ABC", "", "", 0},
        {"A|B`C", "A|B`C", "", "", 0},
    };
    for (const auto& c : aCases) {
        const T_HeadlineParts t = tSplitHeadline(c.pszText);
        EXPECT_EQ(t.sHeadline, c.pszHeadline) << c.pszText;
        EXPECT_EQ(t.sStocks, c.pszStocks) << c.pszText;
        EXPECT_EQ(t.sTypes, c.pszTypes) << c.pszText;
        EXPECT_EQ(t.iColor, c.iColor) << c.pszText;
    }
}

// bPut answers true only on the call that fills the last gap. In the order 2, 2, 0, 1 the repeated
// 2 counts once, so three calls still leave index 1 open and the fourth completes the text.
TEST(NewsFragments, CompleteOnlyWhenTheAwaitedOneArrives) {
    // Order of arrival, and after each whether the text is complete.
    const struct {
        std::vector<uint16_t> vOrder;
        std::vector<bool> vComplete;
    } aCases[] = {
        {{0, 1, 2}, {false, false, true}},
        {{0, 2, 1}, {false, false, true}},
        {{2, 1, 0}, {false, false, true}},
        {{1, 0, 3, 2}, {false, false, false, true}},  // index 3 lies past the end
        {{2, 2, 0, 1}, {false, false, false, true}},
    };
    for (const auto& c : aCases) {
        C_NewsFragments f;
        f.vReset(3);
        // Each fragment carries the letter of its own index, 2 giving "c", so the joined text
        // shows whether bJoin goes by index or by arrival.
        for (size_t i = 0; i < c.vOrder.size(); ++i)
            EXPECT_EQ(f.bPut(c.vOrder[i], std::string(1, char('a' + c.vOrder[i]))), c.vComplete[i]) << i;
        std::string s;
        EXPECT_TRUE(f.bJoin(s));
        EXPECT_EQ(s, "abc");
    }
    // With index 0 missing, bJoin must refuse rather than hand out the part it has.
    C_NewsFragments f;
    f.vReset(2);
    f.bPut(1, "x");
    std::string s;
    EXPECT_FALSE(f.bJoin(s));
}

class NewsPackets : public C_NewsFixture {};

// A fragment carries at most 37 text bytes, so 37 + 37 + 2 bytes make three. They are fed as 0, 2,
// 1, and the headline must stay empty until the middle one closes the gap.
TEST_F(NewsPackets, HeadlineOfThreeFragmentsOutOfOrder) {
    vStart();
    const std::string sText = std::string(37, 'a') + std::string(37, 'b') + "cc";
    vFeed(vHeader(1020, 7, uint16_t(sText.size()), 0));
    const auto vParts = vFragments(0, 1020, 7, sText);
    ASSERT_EQ(vParts.size(), 3u);
    vFeed(vParts[0]);
    vFeed(vParts[2]);
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetHeadline(), "");
    vFeed(vParts[1]);
    const C_NewsCursor c = C_NewsKernel::tGetSource(1020);
    EXPECT_EQ(c.sGetHeadline(), sText);
    EXPECT_EQ(c.sGetTime(), "09:30:00");
    EXPECT_EQ(C_NewsKernel::sGetNewsDate(), "26-01-02");
}

// Both texts are 38 bytes long and so take two fragments each. The second header arrives when each
// collector holds fragment 0. After it the story needs just its fragment 1, while the headline
// needs both again.
TEST_F(NewsPackets, RepeatedHeaderResetsTheHeadlineKeepsTheStory) {
    vStart();
    const std::string sHead = std::string(37, 'h') + "H";
    const std::string sStory = std::string(37, 's') + "S";
    const auto vHeadParts = vFragments(0, 1020, 1, sHead);
    const auto vStoryParts = vFragments(1, 1020, 1, sStory);
    vFeed(vHeader(1020, 1, uint16_t(sHead.size()), uint32_t(sStory.size())));
    vFeed(vHeadParts[0]);
    vFeed(vStoryParts[0]);
    vFeed(vHeader(1020, 1, uint16_t(sHead.size()), uint32_t(sStory.size())));
    vFeed(vHeadParts[1]);
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetHeadline(), "");  // fragment 0 went with the reset
    vFeed(vStoryParts[1]);
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetStory(), sStory);  // the story collector was kept
    vFeed(vHeadParts[0]);
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetHeadline(), sHead);
}

TEST_F(NewsPackets, ItemIsWrittenOnceItsPartsAreComplete) {
    // Items whose parts complete are marked received, queued and written at
    // the flush; an item still waiting for its story is not.
    vStart();
    vFeedItem(1020, 1, "no story", "");
    // The header promises 4 headline bytes and 10 story bytes. Only the headline follows, so
    // serial 2 has to be absent from the rows below.
    vFeed(vHeader(1020, 2, 4, 10));
    vFeed(vFragment(0, 1020, 2, 0, "head"));
    vFeedItem(1020, 3, "with story", "body");
    vRoutineAt(100001);
    EXPECT_EQ(vRows("26-01-02"), (std::vector<std::string>{"1020/1|09:30:00|no story||||0",
                                                            "1020/3|09:30:00|with story|body|||0"}));
}

// A header time of 100 lies below the 46800 second shift and yields no date or clock. The cursor
// therefore stays on serial 1 and cannot seek to 2, yet the headline count rises by one.
TEST_F(NewsPackets, HeaderWithoutATimeMakesNoItemButItsTextIsCounted) {
    vStart();
    vFeedItem(1020, 1, "first");
    const int iHeadlines = C_NewsKernel::iGetHeadlineCount();
    vFeedItem(1020, 2, "no time", "", 100);
    EXPECT_EQ(C_NewsKernel::iGetHeadlineCount(), iHeadlines + 1);
    C_NewsCursor c = C_NewsKernel::tGetSource(1020);
    EXPECT_EQ(c.iGetSerial(), 1);
    c.vSeek(2);
    EXPECT_FALSE(c.bIsValid());
    // Marked received: serial 2 is not asked for again.
    vRoutineAt(101000);
    // The streamed m_vRequests[0] is evaluated only when the expectation fails, that is, when the
    // list has an element, so it never indexes an empty vector.
    EXPECT_TRUE(m_vRequests.empty()) << m_vRequests[0];
}

// One header opens serial 1 for a 3 byte headline, then four bad packets follow. The good fragment
// at the end still completes the headline, which shows that none of them filled, reset or closed
// the collector.
TEST_F(NewsPackets, MalformedPacketsAreIgnored) {
    vStart();
    vFeed(vHeader(1020, 1, 3, 0));
    std::vector<uint8_t> vWrongMark = vFragment(0, 1020, 1, 0, "abc");
    vWrongMark[1] = 0x7E;
    vFeed(vWrongMark);
    vFeed(vFragment(2, 1020, 1, 0, "abc"));                        // no such part
    // The text is 3 + 35 = 38 bytes, one more than a fragment may carry.
    vFeed(vFragment(0, 1020, 1, 0, "abc" + std::string(35, 'x')));  // 47 bytes
    std::vector<uint8_t> vShort = vHeader(1020, 1, 3, 0);
    // A header is 21 bytes long, so this one is a single byte short.
    vShort.resize(20);
    vFeed(vShort);
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetHeadline(), "");
    vFeed(vFragment(0, 1020, 1, 0, "abc"));
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetHeadline(), "abc");
}

// The story limit is inclusive. One byte above it the whole header is dropped, so even the small
// headline that follows finds no collector and the source does not come into being; exactly at the
// limit the headline arrives as usual.
TEST_F(NewsPackets, OversizedStoryHeaderIsDropped) {
    vStart();
    vFeed(vHeader(1020, 1, 3, C_NewsPacketProcessor::kMaxStoryLength + 1));
    vFeed(vFragment(0, 1020, 1, 0, "abc"));
    EXPECT_FALSE(C_NewsKernel::tGetSource(1020).bHasSource());
    vFeed(vHeader(1020, 2, 3, C_NewsPacketProcessor::kMaxStoryLength));
    vFeed(vFragment(0, 1020, 2, 0, "abc"));
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetHeadline(), "abc");
}

TEST_F(NewsPackets, OpenCollectorsAreCappedOldestFirst) {
    vStart();
    // Ten headers more than the cap push out the ten oldest collectors, serial 1 among them, while
    // serial n is the newest and stays.
    const int n = int(C_NewsPacketProcessor::kMaxCollectors) + 10;
    for (int i = 1; i <= n; ++i) vFeed(vHeader(1020, uint16_t(i), 40, 0));  // two fragments each, none sent
    // Both serials get their full text of 37 + 3 bytes, so the different outcome can come only
    // from which collector is still open.
    for (uint16_t w : {uint16_t(1), uint16_t(n)}) {
        vFeed(vFragment(0, 1020, w, 0, std::string(37, 'x')));
        vFeed(vFragment(0, 1020, w, 1, "yyy"));
    }
    C_NewsCursor c = C_NewsKernel::tGetSource(1020);
    c.vSeek(1);
    EXPECT_EQ(c.sGetHeadline(), "");
    c.vSeek(uint16_t(n));
    EXPECT_EQ(c.sGetHeadline(), std::string(37, 'x') + "yyy");
}

// What is posted is the story, not the headline. Serial 2 after 3 is held back and 5 goes out.
// Serial 1 is lower than 5 but belongs to the next day, where the comparison starts afresh, so it
// is posted too.
TEST_F(NewsPackets, EmergencySerialsPostOnlyNewerOnesAndRestartWithTheDay) {
    vStart();
    vFeedItem(9966, 3, "e", "three");
    vFeedItem(9966, 2, "e", "two");
    vFeedItem(9966, 5, "e", "five");
    vFeedItem(9966, 1, "e", "next day one", kDay2Time);
    EXPECT_EQ(m_vEmergencies, (std::vector<std::string>{"three", "five", "next day one"}));
    C_NewsCursor c = C_NewsKernel::tGetSource(9966);
    EXPECT_EQ(c.sGetStory(), "next day one");
}

// The alarm sounds on the header alone; no fragment is sent. It takes the setting, a fitting
// source (3001 and 999, but not 1020 or 1999) and a header time that gives a date, which 100 does
// not.
TEST_F(NewsPackets, AdvisorHeadersSoundWhenConsultantMediaIsOn) {
    const struct {
        bool bConsultantMedia;
        uint16_t wSource;
        int32_t iTime;
        int iPlayed;
    } aCases[] = {
        {true, 3001, kDay1Time, 1}, {true, 999, kDay1Time, 1}, {true, 1020, kDay1Time, 0},
        {true, 1999, kDay1Time, 0}, {true, 3001, 100, 0},      {false, 3001, kDay1Time, 0},
    };
    for (const auto& c : aCases) {
        int iPlayed = 0;
        T_NewsHost t = tHost();
        t.bConsultantMedia = c.bConsultantMedia;
        t.fnPlayAlarm = [&iPlayed] { ++iPlayed; };
        C_NewsKernel::vStart(t);
        vFeed(vHeader(c.wSource, 1, 1, 0, c.iTime));
        // The alarm hook refers to this round's iPlayed, so the kernel is stopped before that
        // variable goes out of scope.
        C_NewsKernel::vStop();
        EXPECT_EQ(iPlayed, c.iPlayed) << c.wSource << " " << c.iTime << " " << c.bConsultantMedia;
    }
}

// A story that begins with the marker line is written without it to a file named after the source
// in hex, 3001 being 0BB9. Serial 7 comes after 8 and neither overwrites the file nor sends a
// message; serial 9 has no marker and is an ordinary story. So one message is queued: the source
// number in two bytes, low byte first.
TEST_F(NewsPackets, FeaturedQuoteStoryWritesItsFileAndTellsTheListeners) {
    N_System::N_Channel::C_Channel listener;
    listener.iOpenListener("更新精選報價");
    vStart();
    const std::string sMarker = "KCwzGbrrv++z+Lv5EQAA\r\n";
    vFeedItem(3001, 8, "picks", sMarker + "eight");
    vFeedItem(3001, 7, "picks", sMarker + "seven");
    vFeedItem(3001, 9, "plain", "not a quote file");
    std::ifstream in(sNative("NEWS/0BB9.Q01"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "eight");
    ASSERT_EQ(listener.iQueueSize(), 1);
    const unsigned char* p = nullptr;
    int n = 0;
    ASSERT_TRUE(listener.bFront(p, n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(N_LittleEndian::u16(p), 3001);
}

}  // namespace
}  // namespace N_NewsTest
