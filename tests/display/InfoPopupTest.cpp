/*
 * Checks the popup both through its own line access and through the text read back from the
 * surface. The keys are queued first, because iShow runs the popup's loop and returns only when a
 * key, the closing code or the time-out ends it. The popup stays drawn after that, so a test can
 * read its rows until vClose puts the screen back. Lengths passed to iShow are mostly one more
 * than the text's bytes, since the last line is lost otherwise.
 */
#include "display/InfoPopup.h"
#include "display/TextOut.h"

#include <gtest/gtest.h>

#include "support/GuiTestScreen.h"

namespace {

constexpr int kEsc = 27, kEnter = 13, kPageDown = 130, kEnd = 131, kUp = 134, kDown = 136;

class InfoPopupTest : public guitest::C_GuiScreenTest {
protected:
    int F() const { return iGetFontSize(); }
    // The line drawn in a row of the popup.
    std::string sRow(const C_InfoPopup& p, int iRow) const {
        // The popup is 30 * F wide, which holds 60 half-width characters of F / 2 pixels each.
        return sReadText(p.iLeft(), p.iTop() + iRow * F(), 60, F(), 14);
    }
    // Each successful bGetLine leaves its line in the popup's buffer, so it is copied out before
    // the next call; the first false marks the end.
    std::vector<std::string> vLines(C_InfoPopup& p) {
        std::vector<std::string> v;
        for (int i = 0; p.bGetLine(i); ++i) v.push_back(p.sLineBuffer());
        return v;
    }
    // Shows a text with the keys already queued (ESC last ends the loop).
    void vShow(C_InfoPopup& p, const std::string& s, int iLength, std::vector<int> vKeys, int iTimeout = 0) {
        for (int k : vKeys) m_pHost->vPost(k);
        ASSERT_EQ(p.iShow(s.c_str(), 0, iLength, iTimeout), 1);
    }
};

// Lines break at CR LF or after 60 bytes, and empty lines are dropped: 130 bytes give 60, 60 and
// 10. A two-byte character is not split, so with 許 on bytes 59-60 the first line ends after 59
// bytes and the next starts with 許.
TEST_F(InfoPopupTest, LinesOfTheText) {
    const std::string sLong(130, 'x');
    std::string sLead = std::string(59, 'a') + "許" + std::string(20, 'b');  // 許 spans bytes 59-60
    const struct {
        const char* pszWhat;
        std::string sText;
        int iExtra;  // added to the bare length
        std::vector<std::string> v;
    } cases[] = {
        {"length + 1", "A\r\nB", 1, {"A", "B"}},
        {"bare length", "A\r\nB", 0, {"A"}},
        {"last line without CR LF", "A\r\nshort", 1, {"A", "short"}},
        {"empty lines", "A\r\n\r\n\r\nB", 1, {"A", "B"}},
        {"130 bytes", sLong, 1, {std::string(60, 'x'), std::string(60, 'x'), std::string(10, 'x')}},
        {"lead byte at 60", sLead, 1, {std::string(59, 'a'), "許" + std::string(20, 'b')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        C_InfoPopup p;
        vShow(p, c.sText, static_cast<int>(c.sText.size()) + c.iExtra, {kEsc});
        EXPECT_EQ(vLines(p), c.v);
        EXPECT_EQ(p.iLineCount(), static_cast<int>(c.v.size()));
        // A line before the first is accepted and reads as empty text; rows above the first line
        // rely on this when End moves a short text down.
        EXPECT_TRUE(p.bGetLine(-1));
        EXPECT_EQ(p.sLineBuffer(), "");
        p.vClose();
    }
}

TEST_F(InfoPopupTest, DrawsCentredAndRestoresTheScreen) {
    vClear(9);
    const std::vector<uint8_t> vBefore = vSurface();
    C_InfoPopup p;
    vShow(p, "FIRST\r\nSECOND", 14, {kEsc});
    EXPECT_EQ(p.iLeft(), (m_pScreen->m_nWidth - 30 * F()) / 2);
    EXPECT_EQ(sRow(p, 0), "FIRST");
    EXPECT_EQ(sRow(p, 1), "SECOND");
    // The frame left of the text area is three pixels of colours 11, 7 and 11, counted outwards.
    EXPECT_EQ(dwAt(p.iLeft() - 1, p.iTop() + 5), dwPal(11));
    EXPECT_EQ(dwAt(p.iLeft() - 2, p.iTop() + 5), dwPal(7));
    EXPECT_EQ(dwAt(p.iLeft() - 3, p.iTop() + 5), dwPal(11));
    p.vClose();
    EXPECT_EQ(vSurface(), vBefore);
}

// The popup has 20 rows, so three lines set against the bottom take rows 17 to 19 and leave the
// rows above them blank.
TEST_F(InfoPopupTest, EndPutsAShortTextAtTheBottom) {
    C_InfoPopup p;
    vShow(p, "L1\r\nL2\r\nL3", 11, {kEnd, kEsc});
    EXPECT_EQ(sRow(p, 0), "");
    EXPECT_EQ(sRow(p, 17), "L1");
    EXPECT_EQ(sRow(p, 18), "L2");
    EXPECT_EQ(sRow(p, 19), "L3");
}

TEST_F(InfoPopupTest, PagingAndScrolling) {
    std::string s;
    for (int i = 0; i < 25; ++i) s += "LINE" + std::to_string(i) + "\r\n";
    {
        C_InfoPopup p;
        vShow(p, s, static_cast<int>(s.size()) + 1, {kPageDown, kPageDown, kEsc});
        EXPECT_EQ(p.iFirstLine(), 20);  // the last page stays
        EXPECT_EQ(sRow(p, 0), "LINE20");
        EXPECT_EQ(sRow(p, 4), "LINE24");
        EXPECT_EQ(sRow(p, 5), "");
    }
    {
        C_InfoPopup p;
        vShow(p, s, static_cast<int>(s.size()) + 1, {kUp, kDown, kDown, kEsc});
        EXPECT_EQ(p.iFirstLine(), 2);
        EXPECT_EQ(sRow(p, 0), "LINE2");
        EXPECT_EQ(sRow(p, 19), "LINE21");
    }
}

TEST_F(InfoPopupTest, TheClosingCodeEndsThePopup) {
    C_InfoPopup p;
    vShow(p, "NOTICE", 7, {kEnter, 0xFC19}, 5);
    // Enter is passed over and 0xFC19 ends the loop. The clock staying under 1000 shows that the
    // time-out of 5 seconds did not do it.
    EXPECT_LT(m_pHost->m_clock.m_dwTick, 1000u);
}

TEST_F(InfoPopupTest, TimeOutClosesAndEnterDoesNot) {
    C_InfoPopup p;
    const uint32_t dwStart = m_pHost->m_clock.m_dwTick;
    // No closing key is queued, so only the time-out can end this: 5 means 5000 ms, and the upper
    // bound allows for the loop's last waits.
    vShow(p, "NOTICE", 7, {kEnter}, 5);
    const uint32_t dwSpent = m_pHost->m_clock.m_dwTick - dwStart;
    EXPECT_GT(dwSpent, 5000u);
    EXPECT_LT(dwSpent, 5100u);
}

// In TV mode a 640 x 480 screen draws 40 pixels down, below the TV title
// strip: the popup lies there too and leaves the screen's viewport there.
TEST_F(InfoPopupTest, TvModeOnAVgaScreenDrawsBelowTheTitleStrip) {
    vDropScreen();
    vMakeScreen("640x480", true);
    ASSERT_EQ(iGetResolutionClass(), 2);
    vSetTvModeQuery([] { return true; });
    vClear(9);
    const std::vector<uint8_t> vBefore = vSurface();
    C_InfoPopup p;
    vShow(p, "FIRST\r\nSECOND", 14, {kEsc});
    // iTop counts from the viewport while sReadText reads the surface itself, hence the 40 added
    // here and in the pixel check below.
    EXPECT_EQ(sReadText(p.iLeft(), p.iTop() + 40, 60, F(), 14), "FIRST");
    EXPECT_EQ(sReadText(p.iLeft(), p.iTop() + 40 + F(), 60, F(), 14), "SECOND");
    EXPECT_EQ(dwAt(p.iLeft() - 1, p.iTop() + 45), dwPal(11));
    p.vClose();
    T_ViewSettings v;
    vGetViewSettings(&v);
    EXPECT_EQ(v.top, 40);
    EXPECT_EQ(v.bottom, 479 + 40);
    EXPECT_EQ(vSurface(), vBefore);
    // The query is shared by all screens; left set, it would put later tests into TV mode.
    vSetTvModeQuery(nullptr);
}

}  // namespace
