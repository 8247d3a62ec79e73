#include "foundation/TsEvent.h"

#include "foundation/ChannelManager.h"
#include "foundation/KivQueue.h"
#include "platform/SharedMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

TEST(TsEvent, EachEventOnceInOrderAndCopiedToTheCommonRing) {
    N_Platform::vSetSharedObjectScope("tq-test." + std::to_string(::getpid()) + ".");
    ASSERT_TRUE(bOpenKivQueues());
    MulQueue& ring = rCommonQueue().rQueue();
    ASSERT_TRUE(ring.bMapped());
    int iRingPos = static_cast<int>(ring.dwWritePos());
    int iReceived = lReceivedPacketCount.load();
    const int iPosted = iTsEventCount();

    C_TsEvent ev;
    vPostTsEvent("first", 5);
    vPostTsEvent("second", 6);
    EXPECT_EQ(iTsEventCount(), iPosted + 2);
    EXPECT_EQ(lReceivedPacketCount.load(), iReceived + 2);

    const unsigned char* p = nullptr;
    uint16_t w = 0;
    ASSERT_TRUE(ev.bGetEvent(p, w));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), w), "first");
    vPostTsEvent("third", 5);  // posting meanwhile does not disturb the event handed out
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), w), "first");
    ASSERT_TRUE(ev.bGetEvent(p, w));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), w), "second");
    ASSERT_TRUE(ev.bGetEvent(p, w));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), w), "third");
    EXPECT_FALSE(ev.bGetEvent(p, w));
    EXPECT_FALSE(ev.bGetEvent(p, w));

    char buf[MulQueue::kMaxRecord];
    std::string seen;
    while (uint16_t n = ring.iGet(iRingPos, buf)) seen += std::string(buf, n) + "|";
    EXPECT_EQ(seen, "first|second|third|");
    vCloseKivQueues();
}

TEST(TsEvent, TheLengthIsCutTo16Bits) {
    N_Platform::vSetSharedObjectScope("tq-test." + std::to_string(::getpid()) + ".");
    std::string big(65536 + 3, 'z');
    C_TsEvent ev;
    vPostTsEvent(big.data(), static_cast<int>(big.size()));
    const unsigned char* p = nullptr;
    uint16_t w = 0;
    ASSERT_TRUE(ev.bGetEvent(p, w));
    EXPECT_EQ(w, 3);
}

// Loads of the "TsEvent" listeners, most loaded first (none: empty).
std::vector<int> vTsEventLoads() {
    std::vector<int> v;
    for (const auto& t : N_System::N_Channel::C_ChannelManager::pGet()->vListenerLoads())
        if (t.sName == "TsEvent") v.push_back(t.iBlocks);
    return v;
}

// The events go to the readers alone: posting keeps no queue of its own, so
// once the one reader has read the day nothing is held; a second reader
// holds what it has not read, and every event reaches both.
TEST(TsEvent, PostingKeepsNothingThatNoReaderReads) {
    N_Platform::vSetSharedObjectScope("tq-test." + std::to_string(::getpid()) + ".");
    vPostTsEvent("before", 6);  // the poster exists before any reader
    EXPECT_TRUE(vTsEventLoads().empty() || vTsEventLoads() == std::vector<int>{0});
    C_TsEvent session;
    for (int i = 0; i < 500; ++i) vPostTsEvent("tick", 4);
    const unsigned char* p = nullptr;
    uint16_t w = 0;
    int iRead = 0;
    while (session.bGetEvent(p, w)) ++iRead;
    EXPECT_EQ(iRead, 500);
    EXPECT_EQ(vTsEventLoads(), std::vector<int>{0}) << "a listener of TsEvent holds events nobody reads";

    C_TsEvent late;
    vPostTsEvent("both", 4);
    EXPECT_EQ(vTsEventLoads(), std::vector<int>{1});
    ASSERT_TRUE(session.bGetEvent(p, w));
    ASSERT_TRUE(late.bGetEvent(p, w));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), w), "both");
}
