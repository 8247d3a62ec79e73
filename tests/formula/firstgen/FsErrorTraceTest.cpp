// On a thread with the trace sink (the robot's), a parse error becomes one
// trace line and nothing waits for a key.
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsParser.h"

#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "support/TraceListenerFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>

namespace {

TEST(FsErrorTrace, RobotSinkTracesOneLineWithoutWaiting) {
    std::string sPath = "/tmp/twquote-fs-trace-" + std::to_string(::getpid()) + "/BugOut";
    N_Platform::vSetTraceSocketPath(sPath);
    N_Platform::C_ManualClock tClock;
    // The fixed local time makes the stamp in the expected line exact: 7 March, 09:05:04 and 32
    // milliseconds.
    tClock.m_tLocal = {2026, 3, 7, 9, 5, 4, 32, 6};
    N_Platform::vSetClock(&tClock);
    int fd = N_Platform::iOpenTraceListener(sPath);
    ASSERT_GE(fd, 0);

    int iNodes = -1;
    std::thread tRobot([&] {
        C_FsTraceErrorSink tSink("[ROBOT] ");
        // The sink is set for the calling thread, so this happens inside tRobot, and it is unset
        // below before tSink goes out of scope.
        pSetFsErrorSink(&tSink);
        T_FSExpr tExpr;
        tExpr.vTokenize("C > 12,26MACD", 0);
        iNodes = tExpr.iNodeCount;
        pSetFsErrorSink(nullptr);
    });
    tRobot.join();
    EXPECT_EQ(iNodes, 0);

    N_Platform::T_TraceMessage tMsg;
    ASSERT_TRUE(N_Platform::bReadTraceMessage(fd, tMsg, 1000));
    // The terminating zero is part of the message, so it is added to the expected text.
    EXPECT_EQ(tMsg.sData, std::string("<03/07 09:05:04.032> [ROBOT] MACD 參數個數不對") + '\0');
    EXPECT_FALSE(N_Platform::bReadTraceMessage(fd, tMsg, 0));

    vCloseTestTraceListener(fd, sPath);
    N_Platform::vSetTraceSocketPath("");
    // The clock is a local object behind a global setting, so the setting must be cleared before
    // the test returns.
    N_Platform::vSetClock(nullptr);
}

} // namespace
