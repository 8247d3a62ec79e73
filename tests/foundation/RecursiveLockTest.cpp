#include "foundation/RecursiveLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(RecursiveLock, TheOwnerReentersAndOnlyTheOwnerUnlocks) {
    T_RecursiveLock lock;
    lock.vLock();
    lock.vLock();
    EXPECT_EQ(lock.iRecursion(), 1);
    bool bOther = true;
    std::thread([&] { bOther = lock.bUnlock(); }).join();
    EXPECT_FALSE(bOther);
    EXPECT_TRUE(lock.bUnlock());
    EXPECT_NE(lock.iOwner(), 0);  // still held once
    EXPECT_TRUE(lock.bUnlock());
    EXPECT_EQ(lock.iOwner(), 0);
    EXPECT_FALSE(lock.bUnlock());  // free: nobody owns it

    std::atomic<bool> bTaken{false};
    std::thread([&] {
        lock.vLock();
        bTaken = true;
        lock.bUnlock();
    }).join();
    EXPECT_TRUE(bTaken);
}

TEST(RecursiveLock, SerialisesThreads) {
    T_RecursiveLock lock;
    int n = 0;
    std::vector<std::thread> v;
    for (int t = 0; t < 4; ++t)
        v.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                T_RecursiveLockHold a(lock);
                T_RecursiveLockHold b(lock);
                ++n;
            }
        });
    for (auto& t : v) t.join();
    EXPECT_EQ(n, 40000);
}
