#pragma once
// What every target shares with the replay: a set-up that fails stops the
// program, and the entry point counts its runs, so that a target whose
// inputs never reach what it fuzzes fails its own replay instead of
// passing on nothing.
#include <cstdio>
#include <cstdlib>

// Stops the program when a target's set-up failed.
inline void vFuzzRequire(bool bOk, const char* pszWhat) {
    if (bOk) return;
    std::fprintf(stderr, "fuzz target set-up failed: %s\n", pszWhat);
    std::abort();
}

// Runs of the target's entry (the decoder it fuzzes).
inline long& lFuzzEntryRuns() {
    static long s_l = 0;
    return s_l;
}
// Called just before the entry is run on an input.
inline void vFuzzReached() { ++lFuzzEntryRuns(); }
