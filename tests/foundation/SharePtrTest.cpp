/*
 * Counts constructions and destructions to check that C_SharePtr deletes its object exactly once
 * and that C_Singleton creates its instance once. Each is tried on one thread or several, and the
 * threaded tests hold their threads at a flag so that they start together. The counters are
 * static, so the fixture sets them to zero before each C_SharePtr test.
 */
#include "foundation/SharePtr.h"
#include "foundation/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using N_System::N_Memory::C_SharePtr;
using N_System::N_Memory::C_Singleton;

// The counters are atomic because the last owner, and with it the destructor, may be on any of the
// threads.
struct T_Counted {
    static inline std::atomic<int> s_iAlive{0};
    static inline std::atomic<int> s_iDeleted{0};
    T_Counted() { ++s_iAlive; }
    ~T_Counted() {
        --s_iAlive;
        ++s_iDeleted;
    }
};

class SharePtrTest : public ::testing::Test {
protected:
    void SetUp() override {
        T_Counted::s_iAlive = 0;
        T_Counted::s_iDeleted = 0;
    }
};

TEST_F(SharePtrTest, CopiesShareOneCountAndTheLastDeletes) {
    {
        C_SharePtr<T_Counted> a(new T_Counted);
        C_SharePtr<T_Counted> b(a);
        C_SharePtr<T_Counted> c;
        c = b;
        EXPECT_EQ(3, a.iUseCount());
        // Releasing b lowers the count from 3 to 2 and deletes nothing; a and c go at the end of
        // the block, and the later of them deletes.
        b.vRelease();
        EXPECT_TRUE(b.bEmpty());
        EXPECT_EQ(2, a.iUseCount());
        EXPECT_EQ(0, T_Counted::s_iDeleted);
    }
    EXPECT_EQ(1, T_Counted::s_iDeleted);
}

TEST_F(SharePtrTest, SelfAndSameObjectAssignmentChangeNothing) {
    C_SharePtr<T_Counted> a(new T_Counted);
    C_SharePtr<T_Counted> b(a);
    a = a;
    EXPECT_EQ(2, a.iUseCount());
    a = b;
    EXPECT_EQ(2, a.iUseCount());
    T_Counted* p = a.pGet();
    // Starting a second count for a pointer already held would end in two deletions, so vReset has
    // to notice it and leave the count at 2.
    a.vReset(p);  // the object already held
    EXPECT_EQ(2, a.iUseCount());
    EXPECT_EQ(p, a.pGet());
    EXPECT_EQ(0, T_Counted::s_iDeleted);
}

TEST_F(SharePtrTest, NullAttachIsEmptyAndResetReleasesTheOld) {
    C_SharePtr<T_Counted> empty(nullptr);
    EXPECT_TRUE(empty.bEmpty());
    EXPECT_EQ(0, empty.iUseCount());
    C_SharePtr<T_Counted> a(new T_Counted);
    // Two objects were made and the first had no other owner, so one is deleted and one is alive.
    a.vReset(new T_Counted);
    EXPECT_EQ(1, T_Counted::s_iDeleted);
    EXPECT_EQ(1, T_Counted::s_iAlive);
    a.vReset(nullptr);
    EXPECT_TRUE(a.bEmpty());
    EXPECT_EQ(0, T_Counted::s_iAlive);
}

TEST_F(SharePtrTest, ConcurrentCopiesDeleteExactlyOnce) {
    for (int round = 0; round < 50; ++round) {
        auto* pShared = new C_SharePtr<T_Counted>(new T_Counted);
        std::vector<std::thread> threads;
        std::atomic<bool> go{false};
        for (int t = 0; t < 4; ++t) {
            // The copy is made here on the main thread, while pShared still exists; the threads
            // never touch pShared itself.
            threads.emplace_back([&, copy = *pShared]() mutable {
                while (!go) std::this_thread::yield();
                for (int i = 0; i < 2000; ++i) {
                    C_SharePtr<T_Counted> local(copy);
                    C_SharePtr<T_Counted> other;
                    other = local;
                }
                copy.vRelease();
            });
        }
        // Drops the first owner before the start, so the four copies are the only ones left and
        // the last vRelease has to delete.
        delete pShared;
        go = true;
        for (auto& th : threads) th.join();
        // The counter is not reset between rounds, so each round must add exactly one deletion.
        ASSERT_EQ(round + 1, T_Counted::s_iDeleted.load());
        ASSERT_EQ(0, T_Counted::s_iAlive.load());
    }
}

struct T_SlowSingleton {
    static inline std::atomic<int> s_iCreated{0};
    T_SlowSingleton() { ++s_iCreated; }
};

TEST(SingletonTest, ConcurrentFirstUseCreatesOnce) {
    std::vector<std::thread> threads;
    // Sized in advance so that each thread writes its own element and the vector never moves.
    std::vector<T_SlowSingleton*> seen(8);
    std::atomic<bool> go{false};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = &C_Singleton<T_SlowSingleton>::rInstance();
        });
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(1, T_SlowSingleton::s_iCreated.load());
    // The same address for all eight shows that no thread got an instance of its own.
    for (auto* p : seen) EXPECT_EQ(seen[0], p);
}

// A type of its own, because destroying its singleton leaves that type unusable afterwards.
struct T_ExitSingleton {};

TEST(SingletonTest, UseAfterDestructionThrows) {
    C_Singleton<T_ExitSingleton>::vCreate();
    ASSERT_NE(nullptr, C_Singleton<T_ExitSingleton>::pInstanceIfAlive());
    C_Singleton<T_ExitSingleton>::vDestroy();
    EXPECT_TRUE(C_Singleton<T_ExitSingleton>::bDestroyed());
    try {
        // After vDestroy a new vCreate throws instead of bringing the instance back, while
        // pInstanceIfAlive just returns null.
        C_Singleton<T_ExitSingleton>::vCreate();
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ("C_Singleton<T> is destroyed", e.what());
    }
    EXPECT_EQ(nullptr, C_Singleton<T_ExitSingleton>::pInstanceIfAlive());
}

}  // namespace
