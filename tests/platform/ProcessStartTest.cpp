/*
 * Finds and starts programs by bare name: "sh" gives an absolute path, while an empty, unknown or
 * slash-bearing name gives an empty string.
 */
#include "platform/ProcessStart.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessStartTest, OnlySystemProgramsByName) {
    EXPECT_EQ(N_Platform::sFindSystemProgram("sh").rfind("/", 0), 0u);
    for (const char* p : {"", "./sh", "/bin/sh", "../sh", "no-such-program-here"})
        EXPECT_EQ(N_Platform::sFindSystemProgram(p), "") << p;
    EXPECT_TRUE(N_Platform::bStartSystemProgram("true", {"--ignored"}));
    EXPECT_FALSE(N_Platform::bStartSystemProgram("no-such-program-here", {}));
}

}  // namespace
