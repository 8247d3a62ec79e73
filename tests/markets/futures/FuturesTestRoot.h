#pragma once
// The futures tests' surroundings: a data root of their own and a manual
// clock whose local date is March 16, 2026, the trade date of the
// fixtures' contracts. A base of the fixture, so that it outlives the
// kernel the fixture holds.
#include "platform/Clock.h"
#include "../../support/DefaultDataRoot.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class C_FuturesTestRoot {
protected:
    C_FuturesTestRoot() {
        char sz[] = "/tmp/tq-futures-XXXXXX";
        if (::mkdtemp(sz)) m_sRoot = sz;
        EXPECT_FALSE(m_sRoot.empty());
        N_Platform::vSetDataRoot(m_sRoot);
        m_oClock.m_dwTick = 5000;
        m_oClock.m_tLocal.iYear = 2026;
        m_oClock.m_tLocal.iMonth = 3;
        m_oClock.m_tLocal.iDay = 16;
        N_Platform::vSetClock(&m_oClock);
    }
    ~C_FuturesTestRoot() {
        N_Platform::vSetClock(nullptr);
        vRestoreDefaultTestDataRoot();
        std::error_code ec;
        if (!m_sRoot.empty()) std::filesystem::remove_all(m_sRoot, ec);
    }

    std::string m_sRoot;
    N_Platform::C_ManualClock m_oClock;
};
