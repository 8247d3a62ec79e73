#pragma once
// A fresh data root per test (removed afterwards) and a clock the test sets.
#include "support/TableTestRoot.h"
#include "platform/Clock.h"

class DecodeTestRoot : public TableTestRoot {
protected:
    void SetUp() override {
        TableTestRoot::SetUp();
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        N_Platform::vSetClock(nullptr);
        TableTestRoot::TearDown();
    }
    N_Platform::C_ManualClock m_clock;
};
