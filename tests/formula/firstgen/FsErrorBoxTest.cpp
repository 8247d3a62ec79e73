// The error box on a headless 1024 x 768 screen (font 24): its place and
// colours while it waits for the key, and the area put back afterwards.
#include "formula/firstgen/FsError.h"

#include "support/ScreenFixture.h"

namespace {

class FsErrorBox : public ScreenFixture {};

TEST_F(FsErrorBox, DrawsWaitsAndRestores) {
    vStart("1024x768");
    const int f = iGetFontSize();
    ASSERT_EQ(f, 24);
    vBackground();
    const std::vector<uint32_t> vBefore = vScreen();
    const int x1 = 1024 - 4 * f - (10 * f + 2), x2 = 1024 - 4 * f - 1;
    const int y1 = (768 - (f + 2)) / 2 - 2 * f, y2 = y1 + f + 1;
    bool bSeen = false;
    m_host.m_fnOnSleep = [&] {
        if (bSeen) return;
        bSeen = true;
        EXPECT_EQ(iPixel(x1, y1), 15);
        EXPECT_EQ(iPixel(x2, y2), 15);
        EXPECT_EQ(iPixel(x1 + 1, y1 + 1), 4);
        EXPECT_EQ(iPixel(x2 - 1, y2 - 1), 4);
        // Outside the box nothing changed.
        EXPECT_EQ(m_pScreen->dwGetPixel(x2 + 1, y1), vBefore[static_cast<size_t>(y1 * 1024 + x2 + 1)]);
        EXPECT_EQ(m_pScreen->dwGetPixel(x1 - 1, y1), vBefore[static_cast<size_t>(y1 * 1024 + x1 - 1)]);
        EXPECT_EQ(m_pScreen->dwGetPixel(x1, y1 - 1), vBefore[static_cast<size_t>((y1 - 1) * 1024 + x1)]);
        // The text (14 bytes, 168 pixels) starts 36 pixels into the box.
        const int tx = x1 + (10 * f - 14 * f / 2) / 2;
        EXPECT_GT(iCount(tx, y1 + 1, tx + 14 * f / 2, y2, 14), 50);
        EXPECT_EQ(iCount(x1 + 1, y1 + 1, tx - 1, y2, 14), 0);
        EXPECT_EQ(iCount(tx + 14 * f / 2 + 1, y1 + 1, x2, y2, 14), 0);
        vKey('A');
    };
    vShowFsError("參數必須大於零");
    m_host.m_fnOnSleep = nullptr;
    EXPECT_TRUE(bSeen) << "the box waits for a key";
    EXPECT_TRUE(vScreen() == vBefore) << "the area under the box is put back";
}

} // namespace
