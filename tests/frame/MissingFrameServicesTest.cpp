/*
 * Checks that the list of missing frame services follows the task lookups as they are attached and
 * detached.
 */
#include "frame/MissingFrameServices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "frame/FunctionMenus.h"

namespace {

TEST(MissingFrameServicesTest, ListsWhatIsNotAttached) {
    N_Frame::vSetTaskLookups(nullptr);
    const size_t n = N_Frame::vMissingFrameServices().size();
    EXPECT_THAT(N_Frame::vMissingFrameServices(), ::testing::Contains("task-state name-table lookups"));
    frametest::C_FakeLookups lookups;
    N_Frame::vSetTaskLookups(&lookups);
    EXPECT_THAT(N_Frame::vMissingFrameServices(), ::testing::Not(::testing::Contains("task-state name-table lookups")));
    // Exactly one entry goes, so other services' entries are unaffected.
    EXPECT_EQ(N_Frame::vMissingFrameServices().size(), n - 1);
    // Detached before the local fake is destroyed.
    N_Frame::vSetTaskLookups(nullptr);
}

}  // namespace
