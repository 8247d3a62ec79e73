#include "foundation/Channel.h"
#include "foundation/ChannelTraffic.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using N_System::N_Channel::C_Channel;
using N_System::N_Channel::C_TrafficBatch;
using N_System::N_Channel::C_TrafficSource;
using N_System::N_Channel::T_ChannelBlock;
using N_System::N_Channel::uChannelTraffic;
using N_System::N_Channel::vSignalChannelTraffic;
using N_System::N_Channel::vWaitForChannelTraffic;

namespace {

std::string sTrafficName(const std::string& s) { return "traffic-" + s + "#" + std::to_string(::getpid()); }

// Runs f on a thread of its own: a fresh waiter, noted nowhere yet.
void vOnOwnThread(const std::function<void()>& f) { std::thread(f).join(); }

// Long enough that a lost wake shows as a failed check, not as a slow pass.
constexpr uint32_t kLongWaitMs = 60000;

void vSpinUntil(const std::atomic<bool>& b) {
    while (!b.load()) std::this_thread::yield();
}

struct T_ReadKind {
    const char* pszName;
    std::function<void(C_Channel&)> fRead;
};

}  // namespace

// Every way of reading a listener notes the reading thread: the next send to
// that listener moves the thread's count once (a batch of them too), a send
// to another channel does not, nor one before the thread waits at all.
TEST(ChannelTraffic, EveryReadOfAListenerMakesItsSendsWakeTheReaderOnly) {
    const std::vector<T_ReadKind> vKinds = {
        {"bHasMessage", [](C_Channel& c) { c.bHasMessage(); }},
        {"bFront", [](C_Channel& c) { const unsigned char* p; int n; c.bFront(p, n); }},
        {"bNextFront", [](C_Channel& c) { const unsigned char* p; int n; c.bNextFront(p, n); }},
        {"pFrontData", [](C_Channel& c) { c.pFrontData(); }},
        {"iFrontSize", [](C_Channel& c) { c.iFrontSize(); }},
        {"vPopFront", [](C_Channel& c) { c.vPopFront(); }},
        {"iQueueSize", [](C_Channel& c) { c.iQueueSize(); }},
        {"iTakeBlocks", [](C_Channel& c) { T_ChannelBlock* ap[4]; c.iTakeBlocks(ap, 4); }},
        {"iPeekBlocks", [](C_Channel& c) { T_ChannelBlock* ap[4]; uint64_t g; c.iPeekBlocks(ap, 4, g); }},
        {"iDrainChannel", [](C_Channel& c) { N_System::N_Channel::iDrainChannel(c, 4, [](const unsigned char*, int) {}); }},
    };
    for (const T_ReadKind& k : vKinds) {
        SCOPED_TRACE(k.pszName);
        vOnOwnThread([&k] {
            const std::string sRead = sTrafficName(std::string("read-") + k.pszName);
            const std::string sOther = sTrafficName(std::string("other-") + k.pszName);
            C_Channel read, other, toRead, toOther;
            read.iOpenListener(sRead);
            other.iOpenListener(sOther);
            toRead.iOpenBroadcaster(sRead);
            toOther.iOpenBroadcaster(sOther);
            toRead.iSend("0", 1);  // before this thread waits: nobody to wake
            const uint64_t u0 = uChannelTraffic();
            EXPECT_EQ(uChannelTraffic(), u0);
            k.fRead(read);
            toOther.iSend("x", 1);
            EXPECT_EQ(uChannelTraffic(), u0);
            toRead.iSend("1", 1);
            EXPECT_EQ(uChannelTraffic(), u0 + 1);
            {
                C_TrafficBatch batch;
                toRead.iSend("2", 1);
                C_Channel* ap[] = {&toRead, &toOther, &toRead};
                C_Channel::iSendToEach(ap, 3, "3", 1);
                EXPECT_EQ(uChannelTraffic(), u0 + 1);
            }
            EXPECT_EQ(uChannelTraffic(), u0 + 2);
        });
    }
}

// A reader noted on a listener stays noted when the listener moves to
// another name; a waiting thread sleeps until a send reaches what it reads.
TEST(ChannelTraffic, AWaitingReaderWakesForItsListenerAlsoAfterAReopen) {
    const std::string sFirst = sTrafficName("first"), sMoved = sTrafficName("moved");
    C_Channel listener, first, moved;
    first.iOpenBroadcaster(sFirst);
    moved.iOpenBroadcaster(sMoved);
    listener.iOpenListener(sFirst);
    std::atomic<bool> bReady{false};
    bool bLost = false;
    std::thread reader([&] {
        uChannelTraffic();
        listener.bHasMessage();
        listener.iOpenListener(sMoved);  // the same endpoint, another name
        bReady = true;
        while (!listener.bHasMessage()) {
            const uint64_t u = uChannelTraffic();
            if (listener.bHasMessage()) break;
            vWaitForChannelTraffic(u, kLongWaitMs);
            if (uChannelTraffic() == u) {
                bLost = true;  // the wait ran out
                break;
            }
        }
    });
    vSpinUntil(bReady);
    first.iSend("old name", 8);  // no longer read
    moved.iSend("new name", 8);
    reader.join();
    EXPECT_FALSE(bLost);
    EXPECT_EQ(listener.iQueueSize(), 1);
}

// The slots an ended thread left wake nobody: the next thread that takes its
// waiter over and reads something else is not woken by the old listener.
TEST(ChannelTraffic, AnEndedReadersNoteDoesNotWakeTheThreadThatTakesItsWaiter) {
    const std::string sOld = sTrafficName("old"), sNew = sTrafficName("new");
    C_Channel oldListener, newListener, toOld, toNew;
    oldListener.iOpenListener(sOld);
    newListener.iOpenListener(sNew);
    toOld.iOpenBroadcaster(sOld);
    toNew.iOpenBroadcaster(sNew);
    vOnOwnThread([&] {
        uChannelTraffic();
        oldListener.bHasMessage();
    });
    vOnOwnThread([&] {
        const uint64_t u0 = uChannelTraffic();
        newListener.bHasMessage();
        toOld.iSend("o", 1);
        EXPECT_EQ(uChannelTraffic(), u0);
        toNew.iSend("n", 1);
        EXPECT_EQ(uChannelTraffic(), u0 + 1);
    });
}

// More waiting readers of one listener than it keeps slots for: a send still
// wakes every one of them; and a stop's wake reaches every waiter.
TEST(ChannelTraffic, ManyReadersOfOneListenerAllWakeAndAStopWakesEveryWaiter) {
    const std::string sName = sTrafficName("many");
    C_Channel listener, sender;
    listener.iOpenListener(sName);
    sender.iOpenBroadcaster(sName);
    for (const bool bStop : {false, true}) {
        SCOPED_TRACE(bStop ? "stop" : "send");
        constexpr int kReaders = 7;
        std::atomic<int> iReady{0}, iWoken{0};
        std::vector<std::thread> v;
        for (int i = 0; i < kReaders; ++i)
            v.emplace_back([&] {
                const uint64_t u = uChannelTraffic();
                if (!bStop) listener.iQueueSize();
                ++iReady;
                vWaitForChannelTraffic(u, kLongWaitMs);
                if (uChannelTraffic() != u) ++iWoken;
            });
        while (iReady.load() < kReaders) std::this_thread::yield();
        if (bStop) vSignalChannelTraffic();
        else sender.iSend("all", 3);
        for (std::thread& t : v) t.join();
        EXPECT_EQ(iWoken.load(), kReaders);
        N_System::N_Channel::iDrainChannel(listener, 8, [](const unsigned char*, int) {});
    }
}

// A source other than a channel (keys, received packets): a signal wakes the
// threads that watched it, not the others.
TEST(ChannelTraffic, ASourceWakesTheThreadsThatWatchedIt) {
    C_TrafficSource watched, unwatched;
    std::atomic<bool> bReady{false};
    uint64_t uSeen = 0, uAfter = 0;
    std::thread reader([&] {
        uSeen = uChannelTraffic();
        watched.vWatch();
        bReady = true;
        vWaitForChannelTraffic(uSeen, kLongWaitMs);
        uAfter = uChannelTraffic();
    });
    vSpinUntil(bReady);
    watched.vSignal();
    reader.join();
    EXPECT_EQ(uAfter, uSeen + 1);
    vOnOwnThread([&] {
        const uint64_t u0 = uChannelTraffic();
        watched.vWatch();
        unwatched.vSignal();
        EXPECT_EQ(uChannelTraffic(), u0);
        watched.vSignal();
        EXPECT_EQ(uChannelTraffic(), u0 + 1);
    });
}
