#include "foundation/KivQueue.h"
#include "foundation/MulQueue.h"
#include "platform/SharedMemory.h"

#include "support/ForkChild.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string sRead(MulQueue& q) {
    char buf[MulQueue::kMaxRecord];
    uint16_t n = q.iGet(buf);
    return std::string(buf, n);
}

class KivQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sScope = "tq-test." + std::to_string(::getpid()) + ".";
        N_Platform::vSetSharedObjectScope(m_sScope);
    }
    std::string m_sScope;
};

}  // namespace

TEST(MulQueue, RecordsCrossTheEndOfTheAreaByTheSplitRule) {
    struct Case {
        const char* pszWhat;
        int iLead;              // a record before, 0 for none
        int iFirst;             // fills the area up to near the end
        int iSecond;
        uint32_t dwPosAfterFirst;
        uint32_t dwPosAfterSecond;
    };
    // Size 20: the area is offsets 4 to 19.
    const Case cases[] = {
        {"length field straddles the end", 0, 13, 3, 19, 8},
        {"data straddles the end", 0, 10, 6, 16, 8},
        {"record ends exactly at the end", 2, 10, 2, 4, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        MulQueue q(20);
        if (c.iLead) {
            q.iPut(static_cast<uint16_t>(c.iLead), "LLLL");
            EXPECT_EQ(sRead(q), std::string(static_cast<size_t>(c.iLead), 'L'));
        }
        std::string a(static_cast<size_t>(c.iFirst), 'a'), b(static_cast<size_t>(c.iSecond), 'b');
        for (int i = 0; i < c.iSecond; ++i) b[i] = static_cast<char>('0' + i);
        q.iPut(static_cast<uint16_t>(a.size()), a.data());
        EXPECT_EQ(q.dwWritePos(), c.dwPosAfterFirst);
        EXPECT_EQ(sRead(q), a);
        q.iPut(static_cast<uint16_t>(b.size()), b.data());
        EXPECT_EQ(q.dwWritePos(), c.dwPosAfterSecond);
        EXPECT_EQ(sRead(q), b);
        EXPECT_EQ(sRead(q), "");
    }
}

TEST(MulQueue, TheLengthFieldIsSplitOneByteAtTheEndOneAtTheStart) {
    MulQueue q(20);
    std::string a(13, 'a');
    q.iPut(13, a.data());
    q.iPut(0x0103 & 0xFF, "xyz");  // length 3
    EXPECT_EQ(q.pMemory()[19], 3);
    EXPECT_EQ(q.pMemory()[4], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(q.pMemory()) + 5, 3), "xyz");
}

TEST(MulQueue, BadLengthsMakeTheReaderJumpToTheWriter) {
    MulQueue q(4096);
    std::string big(1100, 'x');
    q.iPut(static_cast<uint16_t>(big.size()), big.data());
    q.iPut(2, "ok");
    EXPECT_EQ(sRead(q), "");  // over 1024: dropped with everything behind it
    EXPECT_EQ(static_cast<uint32_t>(q.iReadPos()), q.dwWritePos());
    q.iPut(2, "go");
    EXPECT_EQ(sRead(q), "go");
}

TEST(MulQueue, ALengthLongerThanTheRingIsDamageNotARecord) {
    // Another process's ring of 16 bytes whose record claims 13: it cannot
    // be in a 12-byte area, and reading it would run past the ring.
    std::vector<unsigned char> v = {16, 0, 0, 0, 13, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
    MulQueue q;
    q.vAttach(v.data(), static_cast<int>(v.size()), false);
    EXPECT_EQ(sRead(q), "");
    EXPECT_EQ(static_cast<uint32_t>(q.iReadPos()), q.dwWritePos());
}

TEST(MulQueue, EmptyRecordsAndUnmappedRingsAreIgnored) {
    MulQueue q(64);
    EXPECT_EQ(q.iPut(0, "x"), 0);
    EXPECT_EQ(q.iPut(3, nullptr), 0);
    EXPECT_EQ(q.dwWritePos(), 4u);
    MulQueue none;
    EXPECT_EQ(none.iPut(3, "abc"), 0);
    char buf[MulQueue::kMaxRecord];
    EXPECT_EQ(none.iGet(buf), 0);
    // A record longer than the whole area is refused instead of overwriting itself.
    std::string big(100, 'b');
    EXPECT_EQ(q.iPut(100, big.data()), 0);
}

TEST_F(KivQueueTest, ANewMappingStartsAtPositionFourAndIsOwnerOnly) {
    KivQueue k("ring-new", 2048);
    ASSERT_TRUE(k.bOpenMapping());
    EXPECT_FALSE(k.bOpenedExisting());
    EXPECT_EQ(k.rQueue().dwWritePos(), 4u);
    EXPECT_EQ(sRead(k.rQueue()), "");
    struct stat st;
    ASSERT_EQ(::stat(("/dev/shm/" + m_sScope + "ring-new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    k.vClose();
    // The last user removes it.
    EXPECT_NE(::stat(("/dev/shm/" + m_sScope + "ring-new").c_str(), &st), 0);
}

TEST_F(KivQueueTest, AnotherProcessSeesTheRecordsAndKeepsTheWritePosition) {
    KivQueue k("ring-shared", 2048);
    ASSERT_TRUE(k.bOpenMapping());
    k.rQueue().iPut(5, "hello");
    uint32_t dwPos = k.rQueue().dwWritePos();
    int r = iInChild([dwPos] {
        KivQueue other("ring-shared", 2048);
        if (!other.bOpenMapping()) return 1;
        if (!other.bOpenedExisting()) return 2;
        if (other.rQueue().dwWritePos() != dwPos) return 3;
        int pos = 4;
        char buf[MulQueue::kMaxRecord];
        if (other.rQueue().iGet(pos, buf) != 5 || std::memcmp(buf, "hello", 5) != 0) return 4;
        other.rQueue().iPut(3, "abc");
        ::_exit(0);  // no close: the parent still uses it
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(sRead(k.rQueue()), "hello");
    EXPECT_EQ(sRead(k.rQueue()), "abc");
}

TEST_F(KivQueueTest, AMappingLeftByACrashedRunIsMadeAnew) {
    int r = iInChild([] {
        KivQueue k("ring-stale", 2048);
        if (!k.bOpenMapping()) return 1;
        k.rQueue().iPut(3, "old");
        ::_exit(0);  // ends without closing, as a crash would
    });
    ASSERT_EQ(r, 0);
    KivQueue k("ring-stale", 2048);
    ASSERT_TRUE(k.bOpenMapping());
    EXPECT_FALSE(k.bOpenedExisting());
    EXPECT_EQ(k.rQueue().dwWritePos(), 4u);
}

TEST_F(KivQueueTest, SendRingRecordsWrittenBeforeTheOpenAreSkipped) {
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        // An outside program: creates the send ring, writes, waits for the system.
        KivQueue out("KivSendQueue", KivQueue::kSendSize);
        char c = 0;
        if (out.bOpenMapping()) {
            out.rQueue().iPut(6, "before");
            out.rQueue().iPut(5, "early");
            c = 1;
        }
        (void)!::write(toParent[1], &c, 1);
        (void)!::read(toChild[0], &c, 1);
        out.rQueue().iPut(5, "after");
        std::string big(1100, 'x');
        out.rQueue().iPut(static_cast<uint16_t>(big.size()), big.data());
        out.rQueue().iPut(4, "lost");
        (void)!::write(toParent[1], &c, 1);
        (void)!::read(toChild[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 1);
    ASSERT_TRUE(bOpenKivQueues());
    KivQueue& send = rSendQueue();
    EXPECT_STREQ(send.pszName(), "KivSendQueue");
    EXPECT_TRUE(send.bOpenedExisting());
    EXPECT_EQ(sRead(send.rQueue()), "");
    (void)!::write(toChild[1], &c, 1);
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    EXPECT_EQ(sRead(send.rQueue()), "after");
    // The oversized record is not delivered; the reader jumps to the writer.
    EXPECT_EQ(sRead(send.rQueue()), "");
    EXPECT_EQ(sRead(send.rQueue()), "");
    (void)!::write(toChild[1], &c, 1);
    int status;
    ::waitpid(pid, &status, 0);
    vCloseKivQueues();
}
