#pragma once
// The futures tests' surroundings: a data root of their own and a manual
// clock whose local date is March 16, 2026, the trade date of the
// fixtures' contracts. A base of the fixture, so that it outlives the
// kernel the fixture holds.
#include "platform/Clock.h"
#include "support/TempRootFolder.h"

class C_FuturesTestRoot : protected C_TempRootFolder {
protected:
    C_FuturesTestRoot() {
        vMakeRoot();
        m_oClock.m_dwTick = 5000;
        m_oClock.m_tLocal.iYear = 2026;
        m_oClock.m_tLocal.iMonth = 3;
        m_oClock.m_tLocal.iDay = 16;
        N_Platform::vSetClock(&m_oClock);
    }
    ~C_FuturesTestRoot() {
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }

    N_Platform::C_ManualClock m_oClock;
};
