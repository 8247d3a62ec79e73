// Whether a trace viewer listens is asked on every tick of a watched
// commodity, so the answer is remembered between looks at the socket: a
// listener of this process counts the moment it opens or closes, one bound
// by another party within the recheck period, and a path changed by the
// setting at once.
#include "platform/TraceSink.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

std::string sPathOf(const char* pszWhat) {
    return "/tmp/tq_trace_presence_" + std::to_string(::getpid()) + "_" + pszWhat;
}

bool bSeenWithin(bool bWanted, int iMs) {
    for (int i = 0; i < iMs; i += 10) {
        if (N_Platform::bTraceViewerPresent() == bWanted) return true;
        ::usleep(10000);
    }
    return N_Platform::bTraceViewerPresent() == bWanted;
}

TEST(TraceViewerPresence, ThisProcesssListenerCountsTheMomentItOpensAndCloses) {
    const std::string sPath = sPathOf("own");
    N_Platform::vSetTraceSocketPath(sPath);
    ASSERT_FALSE(N_Platform::bTraceViewerPresent());
    const int fd = N_Platform::iOpenTraceListener(sPath);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(N_Platform::bTraceViewerPresent()) << "the first line after the listener opened must not be dropped";
    N_Platform::vCloseTraceListener(fd, sPath);
    EXPECT_FALSE(N_Platform::bTraceViewerPresent());
    N_Platform::vSetTraceSocketPath("");
}

TEST(TraceViewerPresence, ASocketBoundElsewhereIsSeenAfterTheRecheckAndItsPathChangeAtOnce) {
    const std::string sPath = sPathOf("other");
    N_Platform::vSetTraceSocketPath(sPath);
    ASSERT_FALSE(N_Platform::bTraceViewerPresent());
    // Bound the way a viewer program binds it, not through this process's
    // listener calls.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, sPath.c_str(), sPath.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_TRUE(bSeenWithin(true, 2000));
    N_Platform::vSetTraceSocketPath(sPath + ".nobody");
    EXPECT_FALSE(N_Platform::bTraceViewerPresent()) << "a new path is looked at at once";
    N_Platform::vSetTraceSocketPath(sPath);
    EXPECT_TRUE(N_Platform::bTraceViewerPresent());
    ::close(fd);
    ::unlink(sPath.c_str());
    EXPECT_TRUE(bSeenWithin(false, 2000));
    N_Platform::vSetTraceSocketPath("");
}

}  // namespace
