// The in-process trace tap: it sees every line, more than the socket's
// queue holds, with nobody reading the socket; cleared, it sees nothing.
#include "platform/TraceSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The tap is a plain function with a context pointer: p is the vector given to vSetTraceTap, which
// has to live until the tap is cleared.
void vCollect(void* p, const N_Platform::T_TraceMessage& msg) {
    static_cast<std::vector<N_Platform::T_TraceMessage>*>(p)->push_back(msg);
}

TEST(TraceTapTest, SeesEveryLineAndCountsAsAViewer) {
    // Nothing is bound at this path, so once the tap is set, a present viewer can only mean the
    // tap.
    N_Platform::vSetTraceSocketPath("/tmp/tq_trace_tap_" + std::to_string(::getpid()) + ".nobody");
    ASSERT_FALSE(N_Platform::bTraceViewerPresent());
    std::vector<N_Platform::T_TraceMessage> v;
    N_Platform::vSetTraceTap(&vCollect, &v);
    EXPECT_TRUE(N_Platform::bTraceViewerPresent());
    for (int i = 0; i < 100; ++i) {
        const std::string s = "line " + std::to_string(i);
        N_Platform::iSendTrace(uint32_t(i), 7, s.c_str(), uint32_t(s.size() + 1));
    }
    // Cleared before the last send, so "after" must not be collected and v stays at 100 messages.
    N_Platform::vSetTraceTap(nullptr, nullptr);
    N_Platform::iSendTrace(0, 0, "after", 6);
    EXPECT_FALSE(N_Platform::bTraceViewerPresent());
    N_Platform::vSetTraceSocketPath("");
    ASSERT_EQ(v.size(), 100u);
    EXPECT_EQ(v[42].wParam, 42u);
    EXPECT_EQ(v[42].dwData, 7u);
    EXPECT_EQ(v[42].cbData, 8u);
    EXPECT_EQ(v[42].sData, std::string("line 42", 8)) << "the line with its terminator, as sent";
}

}  // namespace
