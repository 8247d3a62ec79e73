// The title strip of the fundamentals tables on a headless 1024 x 768
// screen: the rectangles of its labels, when the marquee shows, and where
// the product-name box goes.
#include "fundamentals/BasTitleStrip.h"

#include "support/GuiTestScreen.h"

#include "frame/ScreenHelpers.h"
#include "gui/Clock.h"
#include "gui/Lable.h"

#include <gtest/gtest.h>

namespace {

using N_TableBAS::C_TitalBAS;

// Compares the positions of the title strip's parts with values worked out from the font size and
// the byte length of the texts. A test sets the font size, then the texts, and reads the
// rectangles of the controls; the box test draws first. SetUp insists on a width of 1024, since
// the centre 512 and the right edge in the expected values depend on it.
class BasTitleStripTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        vMakeScreen("1024x768", true);
        ASSERT_EQ(1024, iGetScreenWidth());
    }
};

// The defaulted comparison checks all four members, which lets one EXPECT_EQ cover a whole
// rectangle.
struct T_Rect {
    int x, y, w, h;
    bool operator==(const T_Rect&) const = default;
};
T_Rect tRectOf(const N_GUI::C_Control& c) { return {c.m_iX, c.m_iY, c.m_iWidth, c.m_iHeight}; }

// A label is n characters wide, n being half its bytes rounded down plus one: 12 bytes give 7 and
// 112 pixels, 11 give 6 and 96, 7 give 4 and 64.
TEST_F(BasTitleStripTest, LabelsAreAsWideAsTheirBytesAndOneCharacterMore) {
    C_TitalBAS t;
    t.vSetFontSize(16);
    t.vSetTexts("台積電 2330", "", "除權除息增資", "單位:元");
    EXPECT_EQ((T_Rect{464, 0, 112, 16}), tRectOf(*t.m_pCentre)) << "12 bytes: n = 7, x = 512 - 16 * 3";
    EXPECT_EQ((T_Rect{0, 0, 16 * 6, 16}), tRectOf(*t.m_pLeft)) << "11 bytes";
    EXPECT_EQ((T_Rect{1024 - 16 * 4, 0, 16 * 4, 16}), tRectOf(*t.m_pRight)) << "7 bytes end at the right edge";
    // The texts are not set again, so the new rectangle must come from the size change alone.
    t.vSetFontSize(24);
    EXPECT_EQ((T_Rect{512 - 24 * 3, 0, 24 * 7, 24}), tRectOf(*t.m_pCentre)) << "a new size lays the texts out again";
}

// The limit counts bytes, not characters: six bytes stay hidden, seven show, and six Chinese
// characters are twelve bytes.
TEST_F(BasTitleStripTest, TheMarqueeShowsForMoreThanSixBytes) {
    struct T_Case {
        const char* pszMarquee;
        bool bShown;
    };
    const T_Case cases[] = {{"", false}, {"123456", false}, {"1234567", true}, {"台灣水泥股份", true}};
    for (const T_Case& c : cases) {
        C_TitalBAS t;
        t.vSetFontSize(16);
        t.vSetTexts("      1101", c.pszMarquee, "除權除息增資", "");
        EXPECT_EQ(c.bShown, t.m_bMarqueeShown) << c.pszMarquee;
        if (c.bShown) {
            EXPECT_EQ((T_Rect{0, 0, 48, 16}), tRectOf(*t.m_pMarquee));
            EXPECT_NE(std::string::npos, t.m_pMarquee->sScrollText().find(c.pszMarquee));
        }
        // Six bytes again, now after a long text in half of the cases: the scroll text must hold
        // nothing but blanks.
        t.vSetLeftText("      1101", "123456");
        EXPECT_FALSE(t.m_bMarqueeShown) << "a short text empties the marquee";
        EXPECT_EQ(std::string::npos, t.m_pMarquee->sScrollText().find_first_not_of(' '));
    }
}

TEST_F(BasTitleStripTest, TheLogoBoxFollowsTheSideTexts) {
    struct T_Case {
        const char* pszLeft;
        const char* pszRight;
        int x;
    };
    // Either side text alone moves the box to 7 x 16 = 112; with both empty it starts at 0.
    const T_Case cases[] = {{"台泥 1101", "", 7 * 16}, {"", "單位:%", 7 * 16}, {"", "", 0}};
    for (const T_Case& c : cases) {
        C_TitalBAS t;
        t.vSetFontSize(16);
        t.vSetTexts(c.pszLeft, "", "貨幣金融", c.pszRight);
        t.vDraw();
        ASSERT_EQ(1u, t.m_pLogo->mAreas.count(0));
        EXPECT_EQ(c.x, t.m_pLogo->tRect.left) << c.pszLeft << "|" << c.pszRight;
        EXPECT_EQ(0, t.m_pLogo->tRect.top);
        // A point five pixels inside the box must hit area 0, so the hot area has to move together
        // with the picture.
        EXPECT_EQ(0, N_Frame::iFindHotArea(t.m_pLogo->mAreas, c.x + 5, 5));
    }
}

}  // namespace
