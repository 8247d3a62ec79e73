#include "foundation/TsEvent.h"

#include "foundation/KivQueue.h"
#include "foundation/Singleton.h"
#include "platform/SharedMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

TEST(TsEvent, EachEventOnceInOrderAndCopiedToTheCommonRing) {
    N_Platform::vSetSharedObjectScope("tq-test." + std::to_string(::getpid()) + ".");
    ASSERT_TRUE(bOpenKivQueues());
    MulQueue& ring = rCommonQueue().rQueue();
    ASSERT_TRUE(ring.bMapped());
    int iRingPos = static_cast<int>(ring.dwWritePos());
    int iReceived = lReceivedPacketCount.load();

    vPostTsEvent("first", 5);
    vPostTsEvent("second", 6);
    auto& ev = N_System::N_Memory::C_Singleton<C_TsEvent>::rInstance();
    EXPECT_EQ(ev.iEventCount(), 2);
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
    vPostTsEvent(big.data(), static_cast<int>(big.size()));
    auto& ev = N_System::N_Memory::C_Singleton<C_TsEvent>::rInstance();
    const unsigned char* p = nullptr;
    uint16_t w = 0;
    ASSERT_TRUE(ev.bGetEvent(p, w));
    EXPECT_EQ(w, 3);
}
