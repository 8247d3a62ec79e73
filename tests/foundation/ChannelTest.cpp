#include "foundation/Channel.h"
#include "foundation/ChannelManager.h"
#include "foundation/Singleton.h"
#include "platform/TraceSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

using N_System::N_Channel::C_Channel;
using N_System::N_Channel::C_ChannelManager;
using N_System::N_Channel::T_ChannelData;

namespace {

std::string sUnique(const char* pszBase) { return std::string(pszBase) + "#" + std::to_string(::getpid()); }

std::string sFront(C_Channel& c) {
    const unsigned char* p = c.pFrontData();
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(c.iFrontSize())) : std::string();
}

}  // namespace

TEST(Channel, OneSendReachesEveryListenerOnceAndIsFreedAfterTheLastPop) {
    std::string name = sUnique("fanout");
    C_Channel l1, l2, b;
    l1.iOpenListener(name);
    l2.iOpenListener(name);
    b.iOpenBroadcaster(name);
    int before = T_ChannelData::iLiveBlocks();

    b.iSend("hello", 5);
    ASSERT_EQ(l1.iQueueSize(), 1);
    ASSERT_EQ(l2.iQueueSize(), 1);
    EXPECT_EQ(b.iQueueSize(), 0);
    // One copy shared by both queues.
    EXPECT_EQ(l1.pFrontData(), l2.pFrontData());
    EXPECT_EQ(sFront(l1), "hello");
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), before + 1);

    l1.vPopFront();
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), before + 1);
    EXPECT_EQ(sFront(l2), "hello");
    l2.vPopFront();
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), before);
}

// Endpoints of three names (two listeners on one, none on another) and
// one closed endpoint: each listener gets the block once, and it lives
// until the last of them drops it, whoever drops first.
TEST(Channel, SendToEachReachesTheListenersOfEveryOpenEndpointWithOneCopy) {
    const std::string a = sUnique("each-a"), b = sUnique("each-b"), c = sUnique("each-c");
    C_Channel la1, la2, lb, sa, sb, sc, closed;
    la1.iOpenListener(a);
    la2.iOpenListener(a);
    lb.iOpenListener(b);
    sa.iOpenBroadcaster(a);
    sb.iOpenBroadcaster(b);
    sc.iOpenBroadcaster(c);  // nobody listens
    closed.iOpenBroadcaster(b);
    closed.vClose();
    const int before = T_ChannelData::iLiveBlocks();

    C_Channel* ap[] = {&sa, &closed, &sc, nullptr, &sb};
    EXPECT_EQ(C_Channel::iSendToEach(ap, 5, "note", 4), 3);
    EXPECT_EQ(la1.iQueueSize(), 1);
    EXPECT_EQ(la2.iQueueSize(), 1);
    EXPECT_EQ(lb.iQueueSize(), 1);
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), before + 1);
    EXPECT_EQ(la1.pFrontData(), lb.pFrontData());

    for (C_Channel* l : {&lb, &la1}) {
        EXPECT_EQ(sFront(*l), "note");
        l->vPopFront();
        EXPECT_EQ(T_ChannelData::iLiveBlocks(), before + 1);
    }
    EXPECT_EQ(sFront(la2), "note");
    la2.vPopFront();
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), before);

    // Nothing to send, or nowhere to send it: no block is made.
    EXPECT_EQ(C_Channel::iSendToEach(ap, 5, nullptr, 4), 0);
    EXPECT_EQ(C_Channel::iSendToEach(ap, 5, "note", 0), 0);
    C_Channel* apNone[] = {&sc, &closed};
    EXPECT_EQ(C_Channel::iSendToEach(apNone, 2, "note", 4), 0);
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), before);
}

// Many mailboxes, sent to in runs, through their endpoints and through their
// routes: every listener gets the one block once, in the lists' order of
// names, whatever the number against the runs' length; a name nobody
// listens to and a missing route or endpoint are passed over.
TEST(Channel, SendsToManyEndpointsOrRoutesReachEachListenerOnce) {
    for (const int n : {1, 3, 63, 64, 65, 66, 67, 130, 200}) {
        std::vector<std::unique_ptr<C_Channel>> vListeners, vSenders;
        std::vector<C_Channel*> vEndpoints;
        std::vector<N_System::N_Channel::T_ChannelRoute*> vRoutes;
        for (int i = 0; i < n; ++i) {
            const std::string sName = sUnique("many") + "-" + std::to_string(n) + "-" + std::to_string(i);
            vListeners.push_back(std::make_unique<C_Channel>());
            if (i % 10 != 7) vListeners.back()->iOpenListener(sName);  // every tenth: nobody listens
            vSenders.push_back(std::make_unique<C_Channel>());
            vSenders.back()->iOpenBroadcaster(sName);
            vEndpoints.push_back(i % 17 == 5 ? nullptr : vSenders.back().get());
            vRoutes.push_back(i % 17 == 5 ? nullptr : vSenders.back()->pSendRoute());
        }
        int iWant = 0;
        for (int i = 0; i < n; ++i) iWant += i % 10 != 7 && i % 17 != 5 ? 1 : 0;
        const int before = T_ChannelData::iLiveBlocks();
        for (const bool bRoutes : {false, true}) {
            const char* psz = bRoutes ? "route" : "endpoint";
            const int iSent = bRoutes ? C_Channel::iSendToRoutes(vRoutes.data(), n, psz, 5)
                                      : C_Channel::iSendToEach(vEndpoints.data(), n, psz, 8);
            EXPECT_EQ(iSent, iWant) << n << psz;
            EXPECT_EQ(T_ChannelData::iLiveBlocks(), before + (iWant > 0 ? 1 : 0)) << n << psz;
            for (int i = 0; i < n; ++i) {
                const int iQueued = vListeners[static_cast<size_t>(i)]->iQueueSize();
                EXPECT_EQ(iQueued, i % 10 != 7 && i % 17 != 5 ? 1 : 0) << n << psz << " mailbox " << i;
                if (iQueued == 1) {
                    EXPECT_EQ(sFront(*vListeners[static_cast<size_t>(i)]), psz) << n << " mailbox " << i;
                    vListeners[static_cast<size_t>(i)]->vPopFront();
                }
            }
            EXPECT_EQ(T_ChannelData::iLiveBlocks(), before) << n << psz;
        }
    }
}

// A thread that drops a shared block from several of its listeners gives
// those holds back later, in one step: until then the block stays whole for
// the other readers, and the thread's end frees it.
TEST(Channel, HoldsDroppedTogetherKeepTheBlockForOtherReadersUntilGivenBack) {
    const std::string name = sUnique("heldback");
    C_Channel a1, a2, mine, b;
    a1.iOpenListener(name);
    a2.iOpenListener(name);
    mine.iOpenListener(name);
    b.iOpenBroadcaster(name);
    const int before = T_ChannelData::iLiveBlocks();
    ASSERT_EQ(b.iSend("shared", 6), 3);
    std::atomic<bool> bDropped{false}, bEnd{false};
    std::thread reader([&] {
        a1.vPopFront();
        a2.vPopFront();
        bDropped = true;
        while (!bEnd.load()) std::this_thread::yield();
    });
    while (!bDropped.load()) std::this_thread::yield();
    EXPECT_EQ(sFront(mine), "shared");
    mine.vPopFront();
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), before + 1);  // the reader's holds are still out
    bEnd = true;
    reader.join();
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), before);
    EXPECT_EQ(a1.iQueueSize() + a2.iQueueSize() + mine.iQueueSize(), 0);
}

TEST(Channel, AListenerThatSendsGetsItsOwnBlockAndAllSeeOneOrder) {
    std::string name = sUnique("order");
    C_Channel a, b;
    a.iOpenListener(name);
    b.iOpenListener(name);
    a.iSend("1", 1);
    b.iSend("2", 1);
    a.iSend("3", 1);
    for (C_Channel* c : {&a, &b}) {
        std::string seen;
        while (c->bHasMessage()) {
            seen += sFront(*c);
            c->vPopFront();
        }
        EXPECT_EQ(seen, "123");
    }
}

TEST(Channel, LateListenerMissesEarlierBlocks) {
    std::string name = sUnique("late");
    C_Channel b, l;
    b.iOpenBroadcaster(name);
    C_Channel early;
    early.iOpenListener(name);
    b.iSend("a", 1);
    l.iOpenListener(name);
    EXPECT_EQ(l.iQueueSize(), 0);
    b.iSend("b", 1);
    EXPECT_EQ(sFront(l), "b");
    EXPECT_EQ(early.iQueueSize(), 2);
}

TEST(Channel, ReopeningUnderAnotherNameDropsTheQueueAndMoves) {
    std::string n1 = sUnique("from"), n2 = sUnique("to");
    C_Channel l, b1, b2;
    l.iOpenListener(n1);
    b1.iOpenBroadcaster(n1);
    b2.iOpenBroadcaster(n2);
    int before = T_ChannelData::iLiveBlocks();
    b1.iSend("x", 1);
    b1.iSend("y", 1);
    ASSERT_EQ(l.iQueueSize(), 2);
    l.iOpenListener(n2);
    EXPECT_EQ(l.iQueueSize(), 0);
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), before);  // the dropped blocks went back
    EXPECT_EQ(l.sGetName(), n2);
    b1.iSend("z", 1);
    EXPECT_EQ(l.iQueueSize(), 0);
    b2.iSend("w", 1);
    EXPECT_EQ(sFront(l), "w");
}

TEST(Channel, NamesAreCaseSensitive) {
    std::string name = sUnique("Case");
    std::string lower = sUnique("case");
    C_Channel l, b;
    l.iOpenListener(name);
    int i = b.iOpenBroadcaster(lower);
    EXPECT_NE(i, C_ChannelManager::pGet()->iFindName(name));
    b.iSend("q", 1);
    EXPECT_EQ(l.iQueueSize(), 0);
}

TEST(Channel, AFreedEntryIsReusedByTheNextNewName) {
    C_Channel a;
    int i = a.iOpenListener(sUnique("first"));
    a.vClose();
    EXPECT_EQ(C_ChannelManager::pGet()->sGetName(i), "");
    C_Channel b;
    EXPECT_EQ(b.iOpenListener(sUnique("second")), i);
}

TEST(Channel, NothingIsSentWithoutDataOrLengthOrOpenEndpoint) {
    std::string name = sUnique("empty");
    C_Channel l, b, closed;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    b.iSend(nullptr, 4);
    b.iSend("abc", 0);
    closed.iSend("abc", 3);
    EXPECT_EQ(l.iQueueSize(), 0);
    EXPECT_EQ(l.pFrontData(), nullptr);
    EXPECT_EQ(l.iFrontSize(), 0);
    l.vPopFront();  // nothing to pop: no effect
    EXPECT_EQ(closed.sGetName(), "");
}

TEST(Channel, AFailedPoolBlockStillReachesListenersEmpty) {
    std::string name = sUnique("nomem");
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    T_ChannelData::vFailAllocations(1);
    b.iSend("data", 4);
    ASSERT_EQ(l.iQueueSize(), 1);
    EXPECT_EQ(l.iFrontSize(), 0);
    EXPECT_EQ(l.pFrontData(), nullptr);
    l.vPopFront();
    b.iSend("data", 4);
    EXPECT_EQ(sFront(l), "data");
}

// Blocks of every length up to past the pooled sizes, many queued at once,
// freed by drops and pops and made again from the freed ones, round after
// round: a block freed to the wrong size would be handed out for a longer
// packet and overwrite its neighbours.
TEST(Channel, BlocksOfEveryLengthKeepTheirBytesThroughTheirReuse) {
    std::string name = sUnique("lengths");
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    const int before = T_ChannelData::iLiveBlocks();
    std::vector<int> vLengths;
    for (int n = 1; n <= 300; ++n) vLengths.push_back(n);
    vLengths.push_back(1000);
    vLengths.push_back(4096);
    auto vBytes = [](int n, int iCopy, int iRound) {
        std::vector<unsigned char> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<unsigned char>(n * 7 + iCopy * 3 + iRound * 11 + i);
        return v;
    };
    for (int iRound = 0; iRound < 4; ++iRound) {
        // Longest first in odd rounds: each size's free blocks meet packets
        // of the other lengths.
        std::vector<int> vOrder = vLengths;
        if (iRound % 2) std::reverse(vOrder.begin(), vOrder.end());
        for (int iCopy = 0; iCopy < 2; ++iCopy)
            for (int n : vOrder) {
                const std::vector<unsigned char> v = vBytes(n, iCopy, iRound);
                ASSERT_EQ(b.iSend(v.data(), n), 1);
            }
        // Half read as a kernel's pump does (peeked runs, dropped), half popped.
        int iRead = 0;
        const int iAll = 2 * static_cast<int>(vOrder.size());
        while (iRead < iAll) {
            const int iCopy = iRead / static_cast<int>(vOrder.size());
            const int n = vOrder[static_cast<size_t>(iRead % static_cast<int>(vOrder.size()))];
            const std::vector<unsigned char> v = vBytes(n, iCopy, iRound);
            if (iCopy == 0) {
                N_System::N_Channel::T_ChannelBlock* ap[1];
                uint64_t uGeneration = 0;
                ASSERT_EQ(l.iPeekBlocks(ap, 1, uGeneration), 1);
                ASSERT_EQ(ap[0]->tData.iLength, n) << iRound;
                EXPECT_EQ(0, std::memcmp(ap[0]->tData.pData, v.data(), v.size())) << n << " round " << iRound;
                l.vDropBlocks(ap, 1, uGeneration);
            } else {
                ASSERT_EQ(l.iFrontSize(), n) << iRound;
                EXPECT_EQ(0, std::memcmp(l.pFrontData(), v.data(), v.size())) << n << " round " << iRound;
                l.vPopFront();
            }
            ++iRead;
        }
        EXPECT_EQ(l.iQueueSize(), 0);
        EXPECT_EQ(T_ChannelData::iLiveBlocks(), before) << iRound;
    }
}

TEST(Channel, SendersOnManyThreadsLoseNothing) {
    std::string name = sUnique("threads");
    C_Channel l;
    l.iOpenListener(name);
    std::vector<std::thread> v;
    for (int t = 0; t < 4; ++t)
        v.emplace_back([&name] {
            C_Channel b;
            b.iOpenBroadcaster(name);
            for (int i = 0; i < 500; ++i) b.iSend(&i, sizeof i);
        });
    for (auto& t : v) t.join();
    EXPECT_EQ(l.iQueueSize(), 2000);
}

// Two senders and two readers on threads of their own, one reader reading
// while they send, the other once they are done (its queue outgrows ring
// after ring): every reader gets every block once, each sender's blocks in
// its order, and all readers one order; the pool blocks all come back.
TEST(Channel, ReadersOnTheirOwnThreadsGetEveryBlockInOneOrder) {
    const std::string name = sUnique("concurrent");
    constexpr int kPerSender = 20000;
    struct T_Block {
        int iSender, iSeq;
    };
    C_Channel readers[2];
    for (C_Channel& r : readers) r.iOpenListener(name);
    const int iLiveBefore = T_ChannelData::iLiveBlocks();
    std::vector<std::vector<T_Block>> seen(2);
    std::atomic<int> iSendersDone{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            while (i == 1 && iSendersDone.load() < 2) std::this_thread::yield();
            while (seen[i].size() < 2 * kPerSender) {
                const unsigned char* p = nullptr;
                int n = 0;
                if (!readers[i].bFront(p, n)) {
                    std::this_thread::yield();
                    continue;
                }
                T_Block b{-1, -1};
                if (n == sizeof b) std::memcpy(&b, p, sizeof b);
                seen[i].push_back(b);
                readers[i].vPopFront();
            }
        });
    for (int s = 0; s < 2; ++s)
        threads.emplace_back([&name, &iSendersDone, s] {
            C_Channel b;
            b.iOpenBroadcaster(name);
            for (int i = 0; i < kPerSender; ++i) {
                const T_Block t{s, i};
                b.iSend(&t, sizeof t);
            }
            ++iSendersDone;
        });
    for (auto& t : threads) t.join();
    for (const auto& v : seen) {
        int aiNext[2] = {0, 0};
        for (const T_Block& b : v) {
            ASSERT_TRUE(b.iSender == 0 || b.iSender == 1);
            ASSERT_EQ(b.iSeq, aiNext[b.iSender]) << "sender " << b.iSender;
            ++aiNext[b.iSender];
        }
        EXPECT_EQ(aiNext[0], kPerSender);
        EXPECT_EQ(aiNext[1], kPerSender);
    }
    EXPECT_TRUE(std::equal(seen[0].begin(), seen[0].end(), seen[1].begin(), seen[1].end(),
                           [](const T_Block& a, const T_Block& b) { return a.iSender == b.iSender && a.iSeq == b.iSeq; }));
    EXPECT_EQ(readers[0].iQueueSize(), 0);
    EXPECT_FALSE(readers[1].bHasMessage());
    // Taken on the senders' threads, freed on the readers': none left over.
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore);
}

// One listener drained by two threads at once while a third sends: the
// endpoint's lock moves between its readers (and stops having an owner), and
// every block is taken by exactly one of them, each reader's in send order.
TEST(Channel, TwoThreadsDrainingOneListenerTakeEachBlockOnce) {
    const std::string name = sUnique("twoReaders");
    constexpr int kBlocks = 100000;
    C_Channel l;
    l.iOpenListener(name);
    const int iLiveBefore = T_ChannelData::iLiveBlocks();
    std::atomic<bool> bSent{false};
    std::vector<int> aSeen[2];
    std::vector<std::thread> threads;
    for (int r = 0; r < 2; ++r)
        threads.emplace_back([&, r] {
            for (;;) {
                const bool bLast = bSent.load();
                const int n = N_System::N_Channel::iDrainChannel(l, 7, [&](const unsigned char* p, int iLen) {
                    int i = -1;
                    if (iLen == sizeof i) std::memcpy(&i, p, sizeof i);
                    aSeen[r].push_back(i);
                });
                if (n == 0 && bLast) break;
                if (n == 0) std::this_thread::yield();
            }
        });
    threads.emplace_back([&] {
        C_Channel b;
        b.iOpenBroadcaster(name);
        for (int i = 0; i < kBlocks; ++i) b.iSend(&i, sizeof i);
        bSent = true;
    });
    for (auto& t : threads) t.join();
    std::vector<int> all;
    for (const auto& v : aSeen) {
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
        all.insert(all.end(), v.begin(), v.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), static_cast<size_t>(kBlocks));
    for (int i = 0; i < kBlocks; ++i) ASSERT_EQ(all[static_cast<size_t>(i)], i);
    EXPECT_EQ(l.iQueueSize(), 0);
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore);
}

// The reading loop of one endpoint lock a block: each block once, in order;
// a drain stops at its limit and leaves the rest queued; every block read
// goes back to the pool.
TEST(Channel, NextFrontAndDrainTakeEachBlockOnceInOrder) {
    const std::string name = sUnique("drain");
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    const int iLiveBefore = T_ChannelData::iLiveBlocks();
    for (char c : std::string("abcde")) b.iSend(&c, 1);
    std::string seen;
    const unsigned char* p = nullptr;
    int n = 0;
    for (bool bMore = l.bFront(p, n); bMore && seen.size() < 2; bMore = l.bNextFront(p, n))
        seen.append(reinterpret_cast<const char*>(p), size_t(n));
    EXPECT_EQ(seen, "ab");
    EXPECT_EQ(sFront(l), "c");  // the loop left at "c" without taking it
    struct T_Case {
        int iMax, iTaken;
        const char* pszSeen;
        int iLeft;
    };
    for (const T_Case& t : {T_Case{0, 0, "", 3}, T_Case{2, 2, "cd", 1}, T_Case{5, 1, "e", 0}, T_Case{5, 0, "", 0}}) {
        std::string s;
        EXPECT_EQ(N_System::N_Channel::iDrainChannel(
                      l, t.iMax, [&](const unsigned char* pData, int iLength) { s.append(reinterpret_cast<const char*>(pData), size_t(iLength)); }),
                  t.iTaken);
        EXPECT_EQ(s, t.pszSeen);
        EXPECT_EQ(l.iQueueSize(), t.iLeft);
    }
    EXPECT_FALSE(l.bNextFront(p, n));
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore);
}

// A handler that sends to the channel it drains: a drain ends with the run
// that emptied the queue, far below its limit, and what the handler sent
// waits, in order, for the next drain (before, such a drain went on to its
// limit, each run feeding the next).
TEST(Channel, ADrainLeavesWhatItsHandlerSentForTheNextDrain) {
    const std::string name = sUnique("drainResend");
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    const int iLiveBefore = T_ChannelData::iLiveBlocks();
    for (int i = 0; i < 5; ++i) b.iSend(&i, sizeof i);
    std::vector<int> seen;
    auto fRead = [&](const unsigned char* p, int iLen) {
        int i = -1;
        if (iLen == sizeof i) std::memcpy(&i, p, sizeof i);
        seen.push_back(i);
        return i;
    };
    auto fResend = [&](const unsigned char* p, int iLen) {
        const int iNext = fRead(p, iLen) + 5;
        b.iSend(&iNext, sizeof iNext);
    };
    EXPECT_EQ(N_System::N_Channel::iDrainChannel(l, 1000, fResend), 5);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(l.iQueueSize(), 5);
    seen.clear();
    EXPECT_EQ(N_System::N_Channel::iDrainChannel(l, INT_MAX, fRead), 5);
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore);
}

// A drain takes the blocks off by the run: limits below, at and past a
// run, and queues that grew their ring while unread, give every block once
// and in order, leave the rest queued and free every block read.
TEST(Channel, DrainsAcrossRunsAndGrownRingsTakeEachBlockOnceInOrder) {
    struct T_Case {
        int iSent, iMax, iTaken;
    };
    const T_Case acases[] = {{40, 31, 31}, {40, 32, 32}, {40, 33, 33}, {40, 100, 40}, {200, 150, 150}, {200, 1000, 200}};
    for (const T_Case& t : acases) {
        const std::string name = sUnique("runs") + std::to_string(t.iSent) + "-" + std::to_string(t.iMax);
        C_Channel l, b;
        l.iOpenListener(name);
        b.iOpenBroadcaster(name);
        const int iLiveBefore = T_ChannelData::iLiveBlocks();
        for (int i = 0; i < t.iSent; ++i) b.iSend(&i, sizeof i);
        std::vector<int> vSeen;
        EXPECT_EQ(N_System::N_Channel::iDrainChannel(l, t.iMax,
                                                     [&](const unsigned char* pData, int iLength) {
                                                         int v = -1;
                                                         if (iLength == sizeof v) std::memcpy(&v, pData, sizeof v);
                                                         vSeen.push_back(v);
                                                     }),
                  t.iTaken)
            << t.iSent << "/" << t.iMax;
        std::vector<int> vWant(static_cast<size_t>(t.iTaken));
        for (int i = 0; i < t.iTaken; ++i) vWant[static_cast<size_t>(i)] = i;
        EXPECT_EQ(vSeen, vWant) << t.iSent << "/" << t.iMax;
        EXPECT_EQ(l.iQueueSize(), t.iSent - t.iTaken);
        EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore + t.iSent - t.iTaken);
        // What was left is the next block in the order.
        if (t.iTaken < t.iSent) {
            int v = -1;
            std::memcpy(&v, l.pFrontData(), sizeof v);
            EXPECT_EQ(v, t.iTaken);
        }
        l.vClose();
        EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore);
    }
}

// A backlog grows a listener's ring to hold it; once the reader has read it
// out the next send goes to a small ring again and the large one is freed,
// each block still taken once and in order. A ring with blocks waiting is
// kept, however large.
TEST(Channel, ABacklogsRingGoesOnceReadOutAndTheOrderHolds) {
    using N_System::N_Channel::C_BlockQueue;
    const std::string name = sUnique("backlog");
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    const int64_t llBefore = C_BlockQueue::llRingBytes();
    const auto slots = [&] {
        for (const auto& t : C_ChannelManager::pGet()->vListenerLoads())
            if (t.sName == name) return t.uSlots;
        return 0u;
    };
    int iNext = 0, iWant = 0;
    const auto send = [&](int n) {
        for (int i = 0; i < n; ++i, ++iNext) b.iSend(&iNext, sizeof iNext);
    };
    const auto take = [&](int n) {
        for (int i = 0; i < n; ++i, ++iWant) {
            ASSERT_TRUE(l.bHasMessage()) << iWant;
            int v = -1;
            std::memcpy(&v, l.pFrontData(), sizeof v);
            ASSERT_EQ(v, iWant);
            l.vPopFront();
        }
    };
    send(100000);
    EXPECT_EQ(slots(), 65536u) << "16 + 32 + ... + 65536 slots hold them";
    EXPECT_GE(C_BlockQueue::llRingBytes() - llBefore, int64_t(100000 * sizeof(void*)));
    take(99999);
    send(10);
    EXPECT_EQ(slots(), 65536u) << "a block still waits: the ring stays";
    take(11);
    EXPECT_FALSE(l.bHasMessage());
    send(3);
    EXPECT_EQ(slots(), C_BlockQueue::kSmallRing);
    take(3);
    EXPECT_LE(C_BlockQueue::llRingBytes() - llBefore, int64_t(64 + C_BlockQueue::kSmallRing * sizeof(void*)))
        << "the backlog's rings are freed";
    // It grows again for the next backlog, and gives it back again.
    send(20000);
    EXPECT_EQ(slots(), 16384u);
    take(20000);
    send(1);
    take(1);
    EXPECT_EQ(slots(), C_BlockQueue::kSmallRing);
    l.vClose();
    EXPECT_EQ(C_BlockQueue::llRingBytes(), llBefore);
}

// A reader on its own thread while the sender's bursts grow the ring and the
// next burst after each drain starts a small one again (and some bursts
// race the reader's last takes): every block once, in order.
TEST(Channel, BacklogsGrownAndGivenBackWhileTheReaderReadsLoseNothing) {
    const std::string name = sUnique("backlogs");
    constexpr int kBursts = 40, kBurst = 9000;
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    std::atomic<int> iTaken{0};
    bool bInOrder = true;
    std::thread reader([&] {
        for (int iWant = 0; iWant < kBursts * kBurst;) {
            const unsigned char* p = nullptr;
            int n = 0;
            if (!l.bFront(p, n)) {
                std::this_thread::yield();
                continue;
            }
            int v = -1;
            if (n == sizeof v) std::memcpy(&v, p, sizeof v);
            if (v != iWant) bInOrder = false;
            l.vPopFront();
            iTaken.store(++iWant, std::memory_order_release);
        }
    });
    for (int i = 0, iBurst = 0; iBurst < kBursts; ++iBurst) {
        for (int k = 0; k < kBurst; ++k, ++i) b.iSend(&i, sizeof i);
        // Every other burst waits for the drain: its next send shrinks the ring.
        if (iBurst % 2 == 0)
            while (iTaken.load(std::memory_order_acquire) < i) std::this_thread::yield();
    }
    reader.join();
    EXPECT_TRUE(bInOrder);
    EXPECT_EQ(iTaken.load(), kBursts * kBurst);
    EXPECT_FALSE(l.bHasMessage());
}

// A run looked at stays queued until its blocks are dropped; runs end at
// the ring being read, so a queue that grew gives its blocks over two
// looks, each once and in order; a drop after the queue was dropped (the
// endpoint reopened) takes nothing from the new one.
TEST(Channel, PeekedRunsStayQueuedUntilDroppedAndDropOnlyTheirOwnBlocks) {
    const std::string name = sUnique("peek");
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    const int iLiveBefore = T_ChannelData::iLiveBlocks();
    for (int i = 0; i < 40; ++i) b.iSend(&i, sizeof i);  // the first ring holds 16, the rest went to a larger one
    N_System::N_Channel::T_ChannelBlock* ap[64];
    uint64_t uGeneration = 0;
    std::vector<int> vSeen;
    for (int n; (n = l.iPeekBlocks(ap, 64, uGeneration)) > 0;) {
        EXPECT_EQ(l.iQueueSize(), 40 - int(vSeen.size()));
        for (int i = 0; i < n; ++i) {
            int v = -1;
            std::memcpy(&v, ap[i]->tData.pData, sizeof v);
            vSeen.push_back(v);
        }
        EXPECT_EQ(l.pFrontData(), ap[0]->tData.pData) << "a look takes nothing";
        l.vDropBlocks(ap, n, uGeneration);
    }
    std::vector<int> vWant(40);
    for (int i = 0; i < 40; ++i) vWant[size_t(i)] = i;
    EXPECT_EQ(vSeen, vWant);
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore);

    for (int i = 0; i < 3; ++i) b.iSend(&i, sizeof i);
    ASSERT_EQ(l.iPeekBlocks(ap, 2, uGeneration), 2);
    l.vDropBlocks(ap, 1, uGeneration);
    EXPECT_EQ(l.iQueueSize(), 2);
    const uint64_t uOld = uGeneration;
    ASSERT_EQ(l.iPeekBlocks(ap, 2, uGeneration), 2);
    l.iOpenListener(name);  // drops its queue
    b.iSend("x", 1);
    l.vDropBlocks(ap, 2, uGeneration);  // the old run: gone with its queue
    EXPECT_EQ(l.iQueueSize(), 1);
    EXPECT_EQ(uOld, uGeneration);
    EXPECT_EQ(sFront(l), "x");
    l.vClose();
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore);
}

// A handler that throws loses its block and the rest of its run, not the
// queue: nothing leaks, the next drain goes on with the block after the run.
TEST(Channel, ADrainWhoseHandlerThrowsDropsItsRunAndGoesOnAfterIt) {
    const std::string name = sUnique("throw");
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    const int iLiveBefore = T_ChannelData::iLiveBlocks();
    for (int i = 0; i < 40; ++i) b.iSend(&i, sizeof i);
    int iCalls = 0;
    EXPECT_THROW(N_System::N_Channel::iDrainChannel(l, 100,
                                                    [&](const unsigned char*, int) {
                                                        if (++iCalls == 5) throw std::runtime_error("bad block");
                                                    }),
                 std::runtime_error);
    EXPECT_EQ(l.iQueueSize(), 8);
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore + 8);
    std::vector<int> vSeen;
    EXPECT_EQ(N_System::N_Channel::iDrainChannel(l, 100,
                                                 [&](const unsigned char* pData, int) {
                                                     int v = -1;
                                                     std::memcpy(&v, pData, sizeof v);
                                                     vSeen.push_back(v);
                                                 }),
              8);
    EXPECT_EQ(vSeen, (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore);
}

// Sends take no endpoint lock: one that starts after its endpoint's close
// has returned sends nothing, and sends racing the endpoint's moves between
// two names reach one name or none (the thread sanitizer checks the race).
TEST(Channel, SendsRacingTheirEndpointsMovesGoToOneNameOrNone) {
    const std::string a = sUnique("movesA"), bName = sUnique("movesB");
    C_Channel la, lb, moving;
    la.iOpenListener(a);
    lb.iOpenListener(bName);
    moving.iOpenBroadcaster(a);
    const int iLiveBefore = T_ChannelData::iLiveBlocks();
    std::atomic<bool> bClosed{false};
    std::atomic<int> iSent{0}, iAfterClose{-1};
    std::thread sender([&] {
        // Bounded: on a loaded machine the mover can be starved for seconds,
        // and an unbounded sender would pile up millions of blocks meanwhile.
        int i = 0;
        while (!bClosed.load()) {
            if (i < 200000) iSent += moving.iSend(&++i, sizeof i);
            else std::this_thread::yield();
        }
        iAfterClose = moving.iSend(&i, sizeof i);
    });
    // The moves begin once the sender has sent: a thread started late would
    // otherwise find the endpoint closed and send nothing at all.
    for (int w = 0; w < 5000 && iSent.load() == 0; ++w) ::usleep(1000);
    for (int k = 0; k < 2000; ++k) {
        if (k % 2) moving.iOpenBroadcaster(a);
        else moving.iOpenBroadcaster(bName);
        // Keep the queues short.
        N_System::N_Channel::iDrainChannel(la, 1 << 20, [](const unsigned char*, int) {});
        N_System::N_Channel::iDrainChannel(lb, 1 << 20, [](const unsigned char*, int) {});
    }
    moving.vClose();
    const int iQueuedAtClose = la.iQueueSize() + lb.iQueueSize();
    bClosed = true;
    sender.join();
    EXPECT_EQ(iAfterClose.load(), 0);
    EXPECT_EQ(la.iQueueSize() + lb.iQueueSize(), iQueuedAtClose);
    EXPECT_GT(iSent.load(), 0);
    N_System::N_Channel::iDrainChannel(la, 1 << 20, [](const unsigned char*, int) {});
    N_System::N_Channel::iDrainChannel(lb, 1 << 20, [](const unsigned char*, int) {});
    EXPECT_EQ(T_ChannelData::iLiveBlocks(), iLiveBefore);
}

// Within a batch the sends of a thread wake their readers once, when the
// outermost batch ends; a batch without sends wakes nobody.
TEST(Channel, ABatchOfSendsSignalsTrafficOnceAtItsEnd) {
    using N_System::N_Channel::C_TrafficBatch;
    using N_System::N_Channel::uChannelTraffic;
    const std::string name = sUnique("batch");
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    const uint64_t u0 = uChannelTraffic();
    // This thread waits for traffic and reads l: the sends to l wake it.
    EXPECT_FALSE(l.bHasMessage());
    { C_TrafficBatch quiet; }
    EXPECT_EQ(uChannelTraffic(), u0);
    {
        C_TrafficBatch outer;
        b.iSend("1", 1);
        {
            C_TrafficBatch inner;
            b.iSend("2", 1);
        }
        b.iSend("3", 1);
        EXPECT_EQ(uChannelTraffic(), u0);
        EXPECT_EQ(l.iQueueSize(), 3);  // the blocks themselves are not held back
    }
    EXPECT_EQ(uChannelTraffic(), u0 + 1);
    b.iSend("4", 1);
    EXPECT_EQ(uChannelTraffic(), u0 + 2);
}

TEST(Channel, DumpListsEveryEntryWithItsEndpoints) {
    std::string path = "/tmp/tq-chan-dump-" + std::to_string(::getpid());
    int fd = N_Platform::iOpenTraceListener(path);
    ASSERT_GE(fd, 0);
    N_Platform::vSetTraceSocketPath(path);
    std::string name = sUnique("dump");
    C_Channel l, b;
    l.iOpenListener(name);
    b.iOpenBroadcaster(name);
    b.iSend("1", 1);
    b.iSend("2", 1);
    C_Channel::vBugOutAll();
    std::vector<std::string> lines;
    N_Platform::T_TraceMessage m;
    while (N_Platform::bReadTraceMessage(fd, m, 1000)) {
        std::string s = m.sData.c_str();
        lines.push_back(s.size() > 21 ? s.substr(21) : s);  // without the time prefix
        if (lines.back() == "==========C_Channel BugOut All End==========") break;
    }
    N_Platform::vSetTraceSocketPath("");
    N_Platform::vCloseTraceListener(fd, path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "==========C_Channel BugOut All Start==========");
    EXPECT_EQ(lines.back(), "==========C_Channel BugOut All End==========");
    std::vector<std::string> expected = {"==>C_Channel BugOut [" + name + "] Start", "List Total Size[2]",
                                         "Listener ListSize[2]", "Broadcaster ListSize[0]",
                                         "<==C_Channel BugOut [" + name + "] End"};
    auto it = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
    EXPECT_NE(it, lines.end());
}

TEST(ChannelDeathTest, AfterTheRegistryIsDestroyedEveryOperationIsANoOp) {
    EXPECT_EXIT(
        {
            C_Channel kept;
            kept.iOpenListener("kept");
            N_System::N_Memory::C_Singleton<C_ChannelManager>::vDestroy();
            C_Channel c;
            int i = c.iOpenListener("after");
            c.iSend("x", 1);
            kept.iSend("x", 1);
            bool ok = i == -1 && c.sGetName().empty() && c.iQueueSize() == 0 && kept.sGetName().empty() &&
                      C_ChannelManager::pGet() == nullptr;
            C_Channel::vBugOutAll();
            c.vClose();
            kept.vClose();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
