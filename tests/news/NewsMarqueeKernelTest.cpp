// What the frame's ticker reads of the running news kernel: nothing before
// it is ready, then the newest item of the source that took the last
// headline, also when that headline filled an older gap.
#include "support/NewsFixture.h"
#include "news/NewsMarquee.h"

#include <gtest/gtest.h>

namespace {

using N_NewsTest::kDay1Time;

class NewsMarqueeKernelTest : public N_NewsTest::C_NewsFixture {};

TEST_F(NewsMarqueeKernelTest, NewestItemOfTheLastHeadlinesSource) {
    I_MarqueeNews& r = rKernelMarqueeNews();
    EXPECT_EQ(0, r.iHeadlineCount());
    EXPECT_FALSE(r.tNewest().bValid);
    vStart();
    vFeedItem(1020, 5, "five\x7C\x60" "2330;14;3", "", kDay1Time, 1);
    vFeedItem(1030, 2, "other", "", kDay1Time, 0);
    vFeedItem(1020, 3, "gap", "", kDay1Time, 2);  // fills a gap of source 1020
    EXPECT_EQ(3, r.iHeadlineCount());
    const T_MarqueeHeadline t = r.tNewest();
    ASSERT_TRUE(t.bValid);
    EXPECT_EQ(5, t.iSerial);
    EXPECT_EQ("five", t.sHeadline);
    EXPECT_EQ(1, t.iImportance);
    EXPECT_EQ(3, t.iColorFront);
    EXPECT_FALSE(t.sTime.empty());
}

}  // namespace
