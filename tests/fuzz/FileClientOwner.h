#pragma once
// The owner the file client targets give their client: a fixed clock,
// stamp and date, and no process.
#include "feed/TCP_FileClient.h"

#include <cstdint>
#include <string>

class C_FuzzFileClientOwner : public I_TCP_FileClientOwner {
public:
    int64_t llNowSeconds() override { return 1000; }
    std::string sProgramStamp() override { return "STAMP1"; }
    std::string sDateText() override { return "20261216"; }
    bool bClockRunning() override { return true; }
    void vStartClock(int) override {}
    W_Process* pProcess() override { return nullptr; }
};
