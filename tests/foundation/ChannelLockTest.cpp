#include "foundation/ChannelLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using N_System::N_Channel::C_ChannelLock;

namespace {

// What the lock guards: a plain count, written without atomics as the
// channels' queues are, and a count of the takers inside (atomic, so that
// the compiler keeps every change of it).
struct T_LockGuarded {
    C_ChannelLock lock{C_ChannelLock::kRoute};
    long lCount = 0;
    std::atomic<int> iInside{0};
    std::atomic<int> iOverlaps{0};
    int iHoldSpins = 64;

    void vTake() {
        std::lock_guard<C_ChannelLock> hold(lock);
        if (iInside.fetch_add(1) != 0) ++iOverlaps;
        ++lCount;
        // A hold of some length, so that a taker that got in wrongly meets
        // the holder inside.
        volatile int iSink = 0;
        for (int i = 0; i < iHoldSpins; ++i) iSink = iSink + 1;
        if (iInside.fetch_sub(1) != 1) ++iOverlaps;
    }
};

// Starts the threads together: the owner's short way and the others' long
// ways then overlap from the first take.
void vRunLockTakersTogether(int iThreads, const std::function<void(int)>& f) {
    std::atomic<int> iReady{0};
    std::vector<std::thread> v;
    for (int t = 0; t < iThreads; ++t)
        v.emplace_back([&, t] {
            ++iReady;
            while (iReady.load() < iThreads) std::this_thread::yield();
            f(t);
        });
    for (auto& t : v) t.join();
}

}  // namespace

// Threads taking one lock at once or in turns: nobody is ever inside with
// another, and no take is lost, whoever owns the lock as it changes hands
// (the first taker, a thread that took it the long way twice, nobody).
TEST(ChannelLock, ExcludesEveryOtherTakerWhileItChangesHands) {
    struct T_Case {
        const char* pszName;
        int iThreads;
        int iTakes;
        int iRun;  // takes in a row before a thread lets the next one go (0: all at once)
    };
    const T_Case aCases[] = {
        {"two at once", 2, 200000, 0},
        {"five at once", 5, 40000, 0},
        {"two in turns of one", 2, 20000, 1},
        {"three in turns of a hundred", 3, 60000, 100},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        T_LockGuarded g;
        std::atomic<long> lTurn{0};
        vRunLockTakersTogether(c.iThreads, [&](int t) {
            for (int i = 0; i < c.iTakes; ++i) {
                if (c.iRun > 0) {
                    // Wait for this thread's turn of takes.
                    while ((lTurn.load() / c.iRun) % c.iThreads != t) std::this_thread::yield();
                    g.vTake();
                    ++lTurn;
                } else {
                    g.vTake();
                }
            }
        });
        EXPECT_EQ(g.iOverlaps.load(), 0);
        EXPECT_EQ(g.lCount, long(c.iThreads) * c.iTakes);
    }
}

// Many locks, each hammered by its owner while a second thread takes it a
// few times: the visitor's long ways cross the owner's short ones, and the
// lock moves between the two until it has no owner.
TEST(ChannelLock, AnOwnersShortWayAndAVisitorsLongWayNeverOverlap) {
    constexpr int kLocks = 200, kVisits = 40;
    std::vector<T_LockGuarded> vLocks(kLocks);
    // The owner holds it longer than the visitor's barrier takes: a visitor
    // that did not wait for the owner to leave meets it inside.
    for (T_LockGuarded& g : vLocks) g.iHoldSpins = 4000;
    // The owner's takes of each lock, counted after each one.
    std::vector<std::atomic<long>> vOwnerTakes(kLocks);
    std::atomic<int> iHammered{-1}, iVisited{-1};
    vRunLockTakersTogether(2, [&](int t) {
        for (int k = 0; k < kLocks; ++k) {
            T_LockGuarded& g = vLocks[static_cast<size_t>(k)];
            std::atomic<long>& rOwnerTakes = vOwnerTakes[static_cast<size_t>(k)];
            if (t == 0) {
                g.vTake();  // the first taker: the owner
                iHammered = k;
                while (iVisited.load() < k) {
                    g.vTake();
                    ++rOwnerTakes;
                    // A visitor waiting for these takes on the same core runs
                    // now, not a time slice later.
                    std::this_thread::yield();
                }
            } else {
                while (iHammered.load() < k) std::this_thread::yield();
                for (int i = 0; i < kVisits; ++i) {
                    g.vTake();
                    // The owner takes it again (twice counted: the second take
                    // began after this one) before the next visit, however the
                    // two threads are scheduled: the hand changes at every
                    // second visit until the lock has no owner.
                    const long lSeen = rOwnerTakes.load();
                    while (rOwnerTakes.load() < lSeen + 2) std::this_thread::yield();
                }
                iVisited = k;
            }
        }
    });
    for (const T_LockGuarded& g : vLocks) {
        EXPECT_EQ(g.iOverlaps.load(), 0);
        EXPECT_GT(g.lCount, 2 * kVisits);
        if (C_ChannelLock::bOwnersPossible()) EXPECT_TRUE(g.lock.bUnowned());
    }
}

// The first taker owns the lock; a thread that takes it the long way twice
// in a row takes the ownership over; a lock that changes hands more often
// than its barriers allow has no owner from then on, and still excludes.
TEST(ChannelLock, OwnershipFollowsTheTakerAndEndsWhenItChangesHandsTooOften) {
    if (!C_ChannelLock::bOwnersPossible()) GTEST_SKIP() << "no process-wide barrier here: no owners";
    T_LockGuarded g;
    g.vTake();
    EXPECT_TRUE(g.lock.bOwnedByThisThread());
    int iBarriers = 0;
    std::thread([&] {
        g.vTake();
        EXPECT_FALSE(g.lock.bOwnedByThisThread());
        g.vTake();
        EXPECT_TRUE(g.lock.bOwnedByThisThread());
        iBarriers = g.lock.iBarriers();
    }).join();
    EXPECT_EQ(iBarriers, 2);
    EXPECT_FALSE(g.lock.bOwnedByThisThread());
    long lTakes = 3;
    // This thread and another taking it twice each in turn: every turn moves it.
    for (int k = 0; !g.lock.bUnowned() && k < C_ChannelLock::kMaxBarriers; ++k) {
        g.vTake();
        g.vTake();
        std::thread([&] {
            g.vTake();
            g.vTake();
        }).join();
        lTakes += 4;
    }
    EXPECT_TRUE(g.lock.bUnowned());
    EXPECT_FALSE(g.lock.bOwnedByThisThread());
    vRunLockTakersTogether(3, [&](int) {
        for (int i = 0; i < 20000; ++i) g.vTake();
    });
    EXPECT_EQ(g.iOverlaps.load(), 0);
    EXPECT_EQ(g.lCount, lTakes + 60000);
}
