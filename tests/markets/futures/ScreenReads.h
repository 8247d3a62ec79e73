#pragma once
// A screen's reads beside a store's writes: what a screen's thread reads of
// a current-status handle in one refresh (every item of its layout as a
// number and as a text, and its change test), and the two threads.
#include "kernel/CurStatus.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Kernel.h"

#include <atomic>
#include <functional>
#include <thread>

inline void vReadEveryItem(N_ApKernel::C_CurStatus& c) {
    const int n = c.pGetKernel()->pGetCurStatusStructInfo()->iGetItemCount();
    for (int i = 0; i < n; ++i) {
        c.iGetInt32ByIndex(i);
        c.sGetTextByIndex(i, "");
        c.bGetFieldToDataSet(i);
    }
}

// fnWrite runs on a thread of its own from the first read on, fnRead in
// rounds on this thread until fnWrite ended; the number of rounds.
inline int iReadWhileWriting(const std::function<void()>& fnWrite, const std::function<void()>& fnRead) {
    std::atomic<bool> bReading{false}, bDone{false};
    std::thread writer([&] {
        while (!bReading) std::this_thread::yield();
        fnWrite();
        bDone = true;
    });
    int iRounds = 0;
    bReading = true;
    while (!bDone || iRounds == 0) {
        fnRead();
        ++iRounds;
    }
    writer.join();
    return iRounds;
}
