// The drawn-text check: which drawings are findings, through the screen's
// drawing calls as the screens make them.
#include "SurfaceTestUtil.h"
#include "display/DrawApi.h"
#include "display/InkCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The sink is a plain function without a context argument, so findings are gathered in a global. A
// test that reads it has to clear it first. An entry is the kind, a blank and the text, as in
// "overlap A".
std::vector<std::string> g_vInkTold;

void vInkCollect(int, const C_InkCheck::T_Finding& f) { g_vInkTold.push_back(f.sKind + " " + f.sText); }

// An 8 x 8 glyph whose ink is rows 2-5, columns 1-6; its cell is larger.
const uint8_t kInkGlyph[8] = {0x00, 0x00, 0x7E, 0x7E, 0x7E, 0x7E, 0x00, 0x00};
// A glyph with a cell but no ink, used for the blank inside a label.
const uint8_t kInkBlank[8] = {};

// A 64 x 32 screen with an ink check attached. The screen owns the check and reports its drawing
// calls to it; pInk is only a shortcut and is valid as long as p is. Tests draw through p and
// drive time through the numbers they pass to vCheck.
struct T_InkScreen {
    std::unique_ptr<C_DDrawScreen> p = pMakeScreen(64, 32);
    C_InkCheck* pInk = nullptr;
    T_InkScreen() {
        p->m_pInk = std::make_unique<C_InkCheck>(0, 64, 32);
        pInk = p->m_pInk.get();
        pInk->vSetSink(&vInkCollect);
        // A finding must stand for 100 ms before it is told; the times in the tests below are
        // chosen around this.
        pInk->vSetHoldMs(100);
    }
    // A text of n glyphs at (x, y), each 8 pixels on.
    void vText(const char* psz, int x, int y, int n = 1) {
        // Glyphs drawn between vBeginText and vEndText count as one text, known by these bytes.
        // The shape drawn is the same for any string: two glyphs at (0, 0) put ink on columns 1-6
        // and 9-14, rows 2-5.
        pInk->vBeginText(psz);
        for (int i = 0; i < n; ++i) p->vDrawBitmap1(x + 8 * i, y, kInkGlyph, 8, 8);
        pInk->vEndText();
    }
    std::vector<std::string> vRun(const std::function<void(T_InkScreen&)>& f) {
        g_vInkTold.clear();
        f(*this);
        // The first check notes what stands, and the second, 200 ms later, is past the hold of
        // 100. A finding that stays is thus told exactly once per run.
        pInk->vCheck(1000);
        pInk->vCheck(1200);
        return g_vInkTold;
    }
};

struct T_InkCase {
    const char* pszName;
    std::function<void(T_InkScreen&)> fDraw;
    std::vector<std::string> vTold;
};

class InkCheckTest : public ::testing::TestWithParam<T_InkCase> {};

// Each case gets a screen of its own, so neither ink nor line style nor clip carries over. The
// order of the told findings counts as well, as the lists are compared whole.
TEST_P(InkCheckTest, FindsWhatAReaderCannotRead) {
    T_InkScreen s;
    EXPECT_EQ(s.vRun(GetParam().fDraw), GetParam().vTold) << GetParam().pszName;
}

// Cases depend on ink, not cells. In the first, A has ink on columns 1-6 and 9-14 and B, drawn at
// (10, 1), on 11-16, so they share columns 11-14 on rows 3-5. The finding names the older text.
// Fills matter by what they leave: one that covers the old ink whole ends that text, while one
// over its middle leaves ends that can still be met.
const T_InkCase kInkCases[] = {
    {"two texts over each other", [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.vText("B", 10, 1); }, {"overlap A"}},
    {"two texts apart", [](T_InkScreen& s) { s.vText("A", 0, 0); s.vText("B", 10, 0); }, {}},
    // The cells meet (rows 0-7 and 6-13), the ink (rows 2-5 and 8-11) does not.
    {"cells meet, ink does not", [](T_InkScreen& s) { s.vText("A", 0, 0); s.vText("B", 0, 6); }, {}},
    {"a fill hides the older text whole",
     [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.p->vBar(0, 0, 20, 10); s.vText("B", 4, 0); }, {}},
    // A menu over the middle of the bottom line.
    {"a box over the middle of a text leaves its ends",
     [](T_InkScreen& s) { s.vText("A", 0, 0, 4); s.p->vBar(10, 0, 20, 10); s.vText("B", 12, 0); }, {"overlap A"}},
    {"a fill beside the meeting hides nothing",
     [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.p->vBar(30, 0, 40, 10); s.vText("B", 10, 0); }, {"overlap A"}},
    {"a number written into the blank of its label",
     [](T_InkScreen& s) {
         // The label has ink on columns 1-6 and 25-30 with nothing between, and the number lands
         // on 13-18. Judged by the label's outer bounds this would be an overlap; judged by its
         // ink it is none.
         s.pInk->vBeginText("P  Q");
         s.p->vDrawBitmap1(0, 0, kInkGlyph, 8, 8);
         s.p->vDrawBitmap1(8, 0, kInkBlank, 8, 8);
         s.p->vDrawBitmap1(24, 0, kInkGlyph, 8, 8);
         s.pInk->vEndText();
         s.vText("1", 12, 0);
     },
     {}},
    {"the same bytes again in the same place", [](T_InkScreen& s) { s.vText("A", 0, 0); s.vText("A", 0, 0); }, {}},
    {"other bytes over a text", [](T_InkScreen& s) { s.vText("12", 0, 0, 2); s.vText("9", 4, 0); }, {"overlap 12"}},
    {"a line through a text", [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vVLine(4, 0, 20); }, {"crossed A"}},
    {"a text on a line", [](T_InkScreen& s) { s.p->vHLine(0, 3, 60); s.vText("A", 0, 0); }, {"crossed A"}},
    // A box over a text leaves its top row, and the box's frame runs over that row.
    {"a frame over the row a box left of a text",
     [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vBar(0, 3, 20, 10); s.p->vHLine(0, 2, 20); }, {}},
    {"a frame over the row a box left, with the text's end past it",
     [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.p->vBar(0, 3, 10, 10); s.p->vHLine(0, 2, 10); },
     {"crossed A"}},
    {"a dotted frame over the row a box left of a text",
     [](T_InkScreen& s) {
         // The box covers rows 3-10 and leaves the text's ink on row 2. A solid line there would
         // hide the rest, but a dotted one has gaps through which the remains still show, so the
         // text counts as crossed.
         s.vText("A", 0, 0);
         s.p->vBar(0, 3, 20, 10);
         s.p->vSetLineStyle(1, 0);
         s.p->vHLine(0, 2, 20);
         s.p->vSetLineStyle(0, 0);
     },
     {"crossed A"}},
    {"an XOR line over the row a box left of a text",
     [](T_InkScreen& s) {
         s.vText("A", 0, 0);
         s.p->vBar(0, 3, 20, 10);
         // In XOR mode the line flips the pixels under it instead of covering them, so the
         // leftover row is still there and is crossed, unlike under the solid line in normal mode.
         s.p->vSetWriteMode(1);
         s.p->vHLine(0, 2, 20);
         s.p->vSetWriteMode(0);
     },
     {"crossed A"}},
    // A bar is a line where it runs across a text thinner than the text is
    // tall (a tab's outline through its neighbour's title); glyph ink is
    // rows 2-5, so the text is 4 pixels tall.
    {"a two-pixel bar down through a text", [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.p->vBar(7, 0, 8, 20); },
     {"crossed A"}},
    {"a one-pixel bar along a text's middle row", [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.p->vBar(0, 3, 30, 3); },
     {"crossed A"}},
    {"a small bar within a text", [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.p->vBar(7, 3, 8, 4); }, {"crossed A"}},
    {"a bar as wide as the text is tall over its middle",
     [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.p->vBar(6, 0, 9, 20); }, {}},
    {"a thin bar over a text's end clears it", [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.p->vBar(13, 0, 14, 20); },
     {}},
    {"a text written on a thin bar", [](T_InkScreen& s) { s.p->vBar(7, 0, 8, 20); s.vText("A", 0, 0, 2); }, {}},
    {"a box over the text and the thin bar across it",
     [](T_InkScreen& s) { s.vText("A", 0, 0, 2); s.p->vBar(7, 0, 8, 20); s.p->vBar(0, 0, 30, 20); }, {}},
    {"a thin bar across what a box left of a text",
     [](T_InkScreen& s) { s.vText("A", 0, 0, 4); s.p->vBar(0, 0, 9, 20); s.p->vBar(20, 0, 21, 20); }, {"crossed A"}},
    {"a line beside a text", [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vVLine(8, 0, 20); }, {}},
    {"a box around a text", [](T_InkScreen& s) { s.vText("A", 4, 4); s.p->vRectangle(4, 4, 12, 12); }, {}},
    {"a box edge through a text", [](T_InkScreen& s) { s.vText("A", 4, 4); s.p->vRectangle(0, 0, 7, 20); }, {"crossed A"}},
    {"an XOR cursor drawn and taken away",
     [](T_InkScreen& s) {
         s.vText("A", 0, 0);
         // The first XOR line would be a crossing. Drawing the same line again restores the
         // pixels, so the check has to take the crossing back as well.
         s.p->vSetWriteMode(1);
         s.p->vVLine(4, 0, 20);
         s.p->vVLine(4, 0, 20);
         s.p->vSetWriteMode(0);
     },
     {}},
    {"a text past its clip",
     [](T_InkScreen& s) { s.p->vSetViewPort(0, 0, 11, 31, true); s.vText("AB", 4, 0, 2); }, {"cut AB"}},
    {"a text past the window", [](T_InkScreen& s) { s.vText("AB", 50, 0, 2); }, {"cut AB"}},
    {"a text within its clip",
     [](T_InkScreen& s) { s.p->vSetViewPort(0, 0, 20, 31, true); s.vText("AB", 2, 0, 2); }, {}},
    {"a scrolling label in its band",
     [](T_InkScreen& s) {
         s.p->vSetViewPort(0, 0, 19, 9, true);
         // Three glyphs reach column 22 while the clip ends at 19, which would otherwise be a cut
         // text. Band mode marks this as a label meant to run past its edge.
         s.pInk->vSetBand(true);
         s.vText("ABC", 0, 0, 3);
         // Moving by -2 takes the third glyph from x 16 to 14, just where C is then drawn again,
         // so the new ink falls on the same pixels.
         s.p->vScrollRect(0, 0, 19, 9, -2, 0, 0, 0);
         s.vText("C", 14, 0);
         s.pInk->vSetBand(false);
     },
     {}},
    {"a scroll moves a text away from where the next is drawn",
     [](T_InkScreen& s) {
         // The ink of A moves with the pixels, from columns 21-26 to 9-14. If the check kept the
         // old place, B at 20 would be reported as an overlap.
         s.vText("A", 20, 0);
         s.p->vScrollRect(0, 0, 63, 9, -12, 0, 0, 0);
         s.vText("B", 20, 0);
     },
     {}},
    {"a clock clears its seconds and writes them anew",
     [](T_InkScreen& s) { s.vText("12:00:00", 0, 0, 4); s.p->vBar(24, 0, 40, 10); s.vText("01", 24, 0, 2); }, {}},
    // Its seconds start where the fill did, on the column after what it left.
    {"a clock's seconds written anew right after what the fill left",
     [](T_InkScreen& s) { s.vText("12:00:00", 0, 0, 4); s.p->vBar(24, 0, 40, 10); s.vText("01", 23, 0, 2); }, {}},
    {"a text written after another that a fill cut elsewhere",
     [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vBar(0, 0, 2, 10); s.vText("B", 6, 0); }, {"touch A"}},
    {"a text reaching out of the band that rolls",
     [](T_InkScreen& s) { s.vText("A", 0, 2); s.p->vScrollRect(0, 0, 63, 5, 0, 2, 0, 0); }, {"cut A"}},
    // Glyph ink is columns 1-6 of 8: a text 6 pixels on has its first ink
    // column right after the other's last.
    {"a value run into its label", [](T_InkScreen& s) { s.vText("A", 0, 0); s.vText("B", 6, 0); }, {"touch A"}},
    {"a label run into the value before it", [](T_InkScreen& s) { s.vText("B", 6, 0); s.vText("A", 0, 0); },
     {"touch A"}},
    {"one blank column between two texts", [](T_InkScreen& s) { s.vText("A", 0, 0); s.vText("B", 7, 0); }, {}},
    {"side by side on different text lines", [](T_InkScreen& s) { s.vText("A", 0, 0); s.vText("B", 6, 6); }, {}},
    {"the glyphs of one text side by side",
     [](T_InkScreen& s) {
         // The second glyph's ink starts at column 7, right after the first's last column 6.
         // Between two texts that is a touch; inside one text it is ordinary spacing.
         s.pInk->vBeginText("AB");
         s.p->vDrawBitmap1(0, 0, kInkGlyph, 8, 8);
         s.p->vDrawBitmap1(6, 0, kInkGlyph, 8, 8);
         s.pInk->vEndText();
     },
     {}},
    {"a text shortened to its room",
     [](T_InkScreen& s) { s.pInk->vShortened("ABCD", "AB"); s.vText("AB", 0, 0, 2); }, {"shortened AB"}},
    {"a text shortened by its blanks alone",
     [](T_InkScreen& s) { s.pInk->vShortened("  102 ", "102"); s.vText("102", 0, 0, 2); }, {}},
    {"a cell's text shortened by the padding after its end",
     [](T_InkScreen& s) { s.pInk->vShortened(std::string("102\0\0\0", 6), "102"); s.vText("102", 0, 0, 2); }, {}},
    {"a shortened text not drawn (another is)",
     [](T_InkScreen& s) { s.pInk->vShortened("ABCD", "AB"); s.vText("XY", 0, 0, 2); }, {}},
    {"a shortened text is told once, the same bytes drawn again elsewhere are whole",
     [](T_InkScreen& s) {
         // The note waits for a text with the bytes "AB" and is used up by the first one drawn, so
         // the second "AB" is not reported.
         s.pInk->vShortened("ABCD", "AB");
         s.vText("AB", 0, 0, 2);
         s.vText("AB", 0, 20, 2);
     },
     {"shortened AB"}},
    // Every figure that puts ink on the surface meets the text it covers.
    {"a slanted line through a text", [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vLine(0, 0, 20, 10); }, {"crossed A"}},
    {"a slanted line past a text", [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vLine(10, 0, 30, 10); }, {}},
    {"a slanted XOR line drawn and taken away",
     [](T_InkScreen& s) {
         s.vText("A", 0, 0);
         s.p->vSetWriteMode(1);
         s.p->vLine(0, 0, 20, 10);
         s.p->vLine(0, 0, 20, 10);
         s.p->vSetWriteMode(0);
     },
     {}},
    {"a pixel on a text", [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vPutPixel(3, 3); }, {"crossed A"}},
    {"a pixel beside a text", [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vPutPixel(3, 7); }, {}},
    {"a curve through a text", [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vDrawCurve(0, 4, 10, 4, 20, 4); },
     {"crossed A"}},
    {"an ellipse's outline through a text", [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vEllipse(4, 8, 8, 5, false); },
     {"crossed A"}},
    {"a ring around a text", [](T_InkScreen& s) { s.vText("A", 8, 8); s.p->vEllipse(12, 12, 12, 12, false); }, {}},
    {"a filled ellipse over a text", [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vEllipse(8, 4, 4, 3, true); },
     {"crossed A"}},
    {"a text on a filled ellipse", [](T_InkScreen& s) { s.p->vEllipse(8, 4, 8, 4, true); s.vText("A", 4, 0); }, {}},
    {"a filled polygon over a text",
     [](T_InkScreen& s) {
         // The triangle reaches only the right-hand columns of the glyph's ink. What remains on
         // its left keeps the text alive, so the shape crosses it rather than hiding it.
         s.vText("A", 0, 0);
         const T_Point a[3] = {{4, 0}, {12, 0}, {8, 8}};
         s.p->vFillPolygon(3, a);
     },
     {"crossed A"}},
    {"a text on a filled polygon",
     [](T_InkScreen& s) {
         // The shape comes first here, so it is the ground the text is written on. The same two
         // steps in the other order are a finding.
         const T_Point a[3] = {{0, 0}, {20, 0}, {10, 10}};
         s.p->vFillPolygon(3, a);
         s.vText("A", 4, 0);
     },
     {}},
    {"a bitmap drawn over a text",
     [](T_InkScreen& s) { s.vText("A", 0, 0); s.p->vDrawBitmap1(3, 2, kInkGlyph, 8, 8); }, {"overlap A"}},
    {"a restored image hides a popup's text",
     [](T_InkScreen& s) {
         // Room for 20 x 10 pixels of 4 bytes and 6 bytes more, 806 in all. The image is taken
         // before the popup text is drawn.
         std::vector<uint8_t> v(size_t(4 * 20 * 10 + 6));
         s.p->vGetImage(0, 0, 19, 9, v.data());
         s.vText("popup", 0, 0, 2);
         // The image covers columns 0-19 and rows 0-9 and with them all ink of the popup text, so
         // that text is gone and B meets nothing.
         s.p->vPutImage(0, 0, v.data());
         s.vText("B", 4, 0);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Drawings, InkCheckTest, ::testing::ValuesIn(kInkCases));

// A finding is the screen's that was on top when its text was drawn: a
// screen opened over another (a news list over the quote page) draws over
// the page's texts with its own code.
int g_iOnTop = 144;
// Reports whatever code the running case has put in g_iOnTop. Changing that variable between two
// drawing calls plays the part of one screen opening over another.
int iOnTop(int) { return g_iOnTop; }
std::vector<int> g_vInkCodes;
void vInkCollectCode(int, const C_InkCheck::T_Finding& f) { g_vInkCodes.push_back(f.iCode); }

TEST(InkCheck, AFindingNamesTheScreenOnTopWhenItsTextWasDrawn) {
    const struct {
        const char* pszName;
        std::function<void(T_InkScreen&)> fDraw;
        std::vector<int> vCodes;
    } aCases[] = {
        {"a text of the screen opened over another, over the other's text",
         [](T_InkScreen& s) {
             // A belongs to 144 and B to 163. For two texts that meet, the code is that of the one
             // drawn later, although the finding's text is the older one.
             s.vText("A", 0, 0, 2);
             g_iOnTop = 163;
             s.vText("B", 10, 0);
         },
         {163}},
        {"the screen under it draws over the text it left",
         [](T_InkScreen& s) {
             g_iOnTop = 163;
             s.vText("A", 0, 0, 2);
             g_iOnTop = 144;
             s.vText("B", 10, 0);
         },
         {144}},
        {"a line over a text of the screen opened over another",
         [](T_InkScreen& s) {
             // For a line the code is that of the text it crosses, 163, not that of the screen on
             // top when the line was drawn.
             g_iOnTop = 163;
             s.vText("A", 0, 0);
             g_iOnTop = 144;
             s.p->vVLine(4, 0, 20);
         },
         {163}},
        {"a text cut by its clip on the screen opened over another",
         [](T_InkScreen& s) {
             // The second glyph, at x 58, has ink up to column 64, one past the last column 63 of
             // the screen.
             g_iOnTop = 212;
             s.vText("AB", 50, 0, 2);
         },
         {212}},
        {"a row shortened to its room on the screen opened over another",
         [](T_InkScreen& s) {
             g_iOnTop = 163;
             s.pInk->vShortened("ABCD", "AB");
             s.vText("AB", 0, 0, 2);
         },
         {163}},
    };
    // The code function is static and so shared by all checks. It is set before the first screen
    // is made and reset at the end, or later tests would get their codes from this table's
    // variable.
    C_InkCheck::vSetCodeOf(&iOnTop);
    for (const auto& c : aCases) {
        g_iOnTop = 144;
        g_vInkCodes.clear();
        T_InkScreen s;
        // Replaces the sink set by the constructor, as this test needs the codes and not the
        // texts.
        s.pInk->vSetSink(&vInkCollectCode);
        c.fDraw(s);
        // With true the check tells what it finds at once, so one call is enough here.
        s.pInk->vCheck(1000, true);
        EXPECT_EQ(g_vInkCodes, c.vCodes) << c.pszName;
    }
    C_InkCheck::vSetCodeOf(nullptr);
}

// What stands when its screen is left, or when a key is taken, is judged at
// once: a screen left before the hold has passed hides nothing. Each
// judgement names the screen it judged.
std::vector<int> g_vJudged;
// Collects the code handed over with each judgement, including judgements that find nothing.
void vJudgedCollect(int, int iCode) { g_vJudged.push_back(iCode); }

// Every case starts from the same overlap, drawn and checked once under code 155, and differs in
// what follows. None lets the hold of 100 ms pass, so a finding told here comes from the leaving
// itself.
TEST(InkCheck, WhatStandsWhenItsScreenIsLeftIsToldAtOnce) {
    const struct {
        const char* pszName;
        std::function<void(T_InkScreen&)> fLeave;
        std::vector<std::string> vTold;
        std::vector<int> vJudged;
    } aCases[] = {
        {"the next screen draws", [](T_InkScreen& s) { g_iOnTop = 101; s.vText("C", 40, 20); }, {"overlap A"}, {155}},
        {"the next screen fills the surface",
         [](T_InkScreen& s) { g_iOnTop = 101; s.p->vBar(0, 0, 63, 31); }, {"overlap A"}, {155}},
        {"the next screen draws nothing before the next presentation",
         [](T_InkScreen& s) { g_iOnTop = 101; s.pInk->vCheck(1010); }, {"overlap A"}, {155}},
        {"a box over the screen closes: the screen under it draws",
         [](T_InkScreen& s) { g_iOnTop = 144; s.vText("C", 40, 20); }, {"overlap A"}, {155}},
        {"the screen takes it away and shows that, then is left",
         [](T_InkScreen& s) {
             // The check at 1005 makes the cleared state the last one shown, so leaving tells
             // nothing, though 155 is still judged. Without that check the fill would count as
             // part of the way out, as in the next case, and the overlap would be told.
             s.p->vBar(0, 0, 30, 10);
             s.pInk->vCheck(1005);
             g_iOnTop = 101;
             s.vText("C", 40, 20);
         },
         {}, {155}},
        // What it draws after the key that leaves it was never shown as its own.
        {"the screen clears it on its way out",
         [](T_InkScreen& s) { s.p->vBar(0, 0, 30, 10); g_iOnTop = 101; s.vText("C", 40, 20); }, {"overlap A"}, {155}},
        {"the screen draws another on its way out",
         [](T_InkScreen& s) { s.vText("D", 30, 20); s.vText("E", 34, 20); g_iOnTop = 101; s.vText("C", 50, 0); },
         {"overlap A"}, {155}},
        {"the screen stays and draws on", [](T_InkScreen& s) { s.vText("C", 40, 20); s.pInk->vCheck(1010); }, {}, {}},
    };
    C_InkCheck::vSetCodeOf(&iOnTop);
    for (const auto& c : aCases) {
        // Set again for each case, because the cases change it, and before the texts are drawn,
        // because they take their code at that moment.
        g_iOnTop = 155;
        T_InkScreen s;
        s.pInk->vSetJudged(&vJudgedCollect);
        g_vInkTold.clear();
        g_vJudged.clear();
        s.vText("A", 0, 0, 2);
        s.vText("B", 10, 0);
        // This check makes the overlap the state shown at 1000. The hold has only begun, so
        // nothing may be told yet, or the list compared below would not show what leaving does.
        s.pInk->vCheck(1000);
        ASSERT_TRUE(g_vInkTold.empty()) << c.pszName << ": told before it stayed";
        c.fLeave(s);
        EXPECT_EQ(g_vInkTold, c.vTold) << c.pszName;
        EXPECT_EQ(g_vJudged, c.vJudged) << c.pszName;
    }
    C_InkCheck::vSetCodeOf(nullptr);
}

TEST(InkCheck, AKeyTakenHasWhatStandsJudgedAtOnce) {
    C_InkCheck::vSetCodeOf(&iOnTop);
    g_iOnTop = 326;
    T_InkScreen s;
    s.pInk->vSetJudged(&vJudgedCollect);
    g_vInkTold.clear();
    g_vJudged.clear();
    s.vText("A", 0, 0, 2);
    s.vText("B", 10, 0);
    s.pInk->vCheck(1000);
    // Only 10 ms have passed since the overlap was first seen, so it is the judgement and not the
    // hold that tells it; the code on top, 326, is reported with it.
    s.pInk->vJudge(1010);
    EXPECT_EQ(g_vInkTold, std::vector<std::string>{"overlap A"});
    EXPECT_EQ(g_vJudged, std::vector<int>{326});
    // Told once: the hold passing later tells it no more.
    s.pInk->vCheck(1500);
    EXPECT_EQ(g_vInkTold, std::vector<std::string>{"overlap A"});
    C_InkCheck::vSetCodeOf(nullptr);
}

// The one helper that shortens a text to its room cuts on a whole character,
// and never into a figure.
TEST(InkCheck, AShortenedTextEndsOnAWholeCharacter) {
    const struct {
        const char* pszText;
        // Room in bytes, not in characters.
        size_t uBytes;
        // A figure too long first loses its commas or leading blanks: 122,470,364 is 11 bytes and
        // fits into 10 as 122470364. If the digits alone are too many, asterisks fill the room. A
        // figure behind a text is dropped whole, so 益綠台購10 in 9 bytes loses both digits instead of
        // ending in 1, and a blank left at the end goes too.
        const char* pszDrawn;
    } aCases[] = {
        {"台積電", 5, "台積"},
        {"台積電", 6, "台積電"},
        {"AB台積", 3, "AB"},
        {"AB台積", 4, "AB台"},
        {"2330", 6, "2330"},
        {"台", 1, ""},
        // A figure never reads as another value.
        {"122,470,364", 10, "122470364"},
        {"  1234567", 7, "1234567"},
        {"1234567", 5, "*****"},
        {"12\x13\x14", 3, "12"},
        {"益綠台購10", 9, "益綠台購"},
        {"暫停交易 9:30:00", 10, "暫停交易"},
    };
    for (const auto& c : aCases) EXPECT_EQ(sShortenedText(c.pszText, c.uBytes), c.pszDrawn) << c.pszText << " " << c.uBytes;
}

TEST(InkCheck, AFindingIsToldOnceWhenItStays) {
    T_InkScreen s;
    g_vInkTold.clear();
    s.vText("A", 0, 0, 2);
    s.vText("B", 10, 0);
    s.pInk->vCheck(1000);
    EXPECT_TRUE(g_vInkTold.empty()) << "told before it stayed";
    // Only 50 of the 100 ms have passed since the overlap was first seen.
    s.pInk->vCheck(1050);
    EXPECT_TRUE(g_vInkTold.empty());
    s.pInk->vCheck(1100);
    // The finding still stands after the hold, but further checks must not repeat it: the list has
    // one entry after both calls.
    s.pInk->vCheck(1500);
    EXPECT_EQ(g_vInkTold, std::vector<std::string>{"overlap A"});
}

TEST(InkCheck, AScreenAskingForAKeyHasItsFindingsToldAtOnce) {
    T_InkScreen s;
    g_vInkTold.clear();
    s.vText("A", 0, 0, 2);
    s.vText("B", 10, 0);
    // The second argument says that the screen is waiting for a key, and the hold is skipped, so a
    // single check is enough.
    s.pInk->vCheck(1000, true);
    EXPECT_EQ(g_vInkTold, std::vector<std::string>{"overlap A"});
}

TEST(InkCheck, AFindingGoneBeforeItStaysIsNotTold) {
    T_InkScreen s;
    g_vInkTold.clear();
    s.vText("A", 0, 0, 2);
    s.vText("B", 10, 0);
    s.pInk->vCheck(1000);
    s.p->vBar(0, 0, 30, 10);  // the screen's next step clears the area
    // The time is past the hold, so an overlap still remembered from 1000 would be told now. The
    // fill covered both texts whole, columns 0-30 and rows 0-10, and the finding has to go with
    // them.
    s.pInk->vCheck(1200);
    EXPECT_TRUE(g_vInkTold.empty());
}

// A status message stands rightly while what it tells goes on; one still
// there after its time was never taken away. Asking for a key does not make
// it due sooner; a box taken away (the screen's fill over it) is no finding.
TEST(InkCheck, AStatusMessageStandingPastItsTimeIsToldAsLeft) {
    const struct {
        const char* pszName;
        bool bTakenAway;
        // Time of the last check. The message's time runs from the first check at 1000, and the
        // limit itself counts as past: 4999 ms tell nothing, 5000 ms do.
        uint32_t dwLast;
        std::vector<std::string> vTold;
    } aCases[] = {
        {"standing within its time", false, 1000 + 4999, {}},
        {"standing past its time", false, 1000 + 5000, {"left S"}},
        {"taken away before its time", true, 1000 + 9000, {}},
    };
    for (const auto& c : aCases) {
        T_InkScreen s;
        s.pInk->vSetLeftMs(5000);
        g_vInkTold.clear();
        // Only texts drawn while this is on are timed. S is, while T, drawn after it is off, may
        // stand as long as it likes.
        s.pInk->vSetTransient(true);
        s.vText("S", 0, 0, 2);
        s.pInk->vSetTransient(false);
        s.vText("T", 30, 20);
        s.pInk->vCheck(1000, true);
        EXPECT_TRUE(g_vInkTold.empty()) << c.pszName << ": told as it was drawn";
        // The fill covers all ink of S, so even 9000 ms later there is no message left to report.
        if (c.bTakenAway) s.p->vBar(0, 0, 20, 10);
        s.pInk->vCheck(c.dwLast, true);
        EXPECT_EQ(g_vInkTold, c.vTold) << c.pszName;
    }
}

}  // namespace
