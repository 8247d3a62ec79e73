// The trace file beside the viewer socket: every line lands in it, whole
// and in order, also when no viewer listens.
#include "platform/TraceSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

TEST(TraceFileTest, EveryLineIsAppendedWithoutItsTerminator) {
    const std::string sFile = (std::filesystem::path(N_TestSupport::sMakeTempFolder("tq_trace"))).string();
    std::filesystem::remove(sFile);
    N_Platform::vSetTraceSocketPath(sFile + ".nobody");
    EXPECT_FALSE(N_Platform::bTraceViewerPresent()) << "no viewer, no file: nothing to format for";
    setenv("TWQUOTE_TRACE_FILE", sFile.c_str(), 1);
    EXPECT_TRUE(N_Platform::bTraceViewerPresent());
    const std::string aLines[] = {"first", "許功蓋", ""};
    for (const std::string& s : aLines) N_Platform::iSendTrace(0, 0, s.c_str(), uint32_t(s.size() + 1));
    N_Platform::iSendTrace(0, 0, "", 0);  // an empty send writes nothing
    unsetenv("TWQUOTE_TRACE_FILE");
    N_Platform::vSetTraceSocketPath("");
    std::ifstream f(sFile, std::ios::binary);
    const std::string sGot((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(sGot, "first\n許功蓋\n\n");
    std::filesystem::remove(sFile);
}

}  // namespace
