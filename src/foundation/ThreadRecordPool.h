#pragma once
// Records a thread takes for its life and gives back at its end, for a later
// thread to take again. Records are never freed: other threads may still
// look at a record its thread gave back (a stale tag, a lock's owner mark).
#include <mutex>
#include <vector>

template <class T>
struct T_ThreadRecordPool {
    std::mutex lock;
    std::vector<T*> vAll;  // every record made, in use or not (under lock)

    // A record nobody uses (a new one if none), marked in use; fTake sees it
    // under the pool's lock.
    template <class F>
    T* pTake(F&& fTake) {
        std::lock_guard<std::mutex> hold(lock);
        T* p = nullptr;
        for (T* q : vAll)
            if (!q->bInUse) {
                p = q;
                break;
            }
        if (!p) {
            p = new T;
            vAll.push_back(p);
        }
        p->bInUse = true;
        fTake(*p);
        return p;
    }
    // fGive sees the record under the lock before it is free to take again.
    template <class F>
    void vGiveBack(T* p, F&& fGive) {
        std::lock_guard<std::mutex> hold(lock);
        fGive(*p);
        p->bInUse = false;
    }
};
