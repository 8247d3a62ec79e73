// The line picker over small files with scripted keys on a headless screen.
#include "frame/LinePicker.h"
#include "display/InkCheck.h"
#include "support/GuiTestScreen.h"
#include "foundation/KeyCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace N_Frame;

namespace {

const std::string kData = TQ_TEST_DATA_DIR;

class LinePickerTest : public guitest::C_GuiScreenTest {};

TEST_F(LinePickerTest, TwelveLinesShowTenRowsAndScroll) {
    const int F = iGetFontSize();
    struct {
        std::vector<int> keys;
        std::string want;
        int top;
    } cases[] = {
        {{KEY_ENTER}, "file01.his extra", 0},
        {{KEY_PGDN, KEY_ENTER}, "file11.his extra", 1},  // ten steps from the first line
        {std::vector<int>(10, KEY_DOWN), "", 1},           // then ENTER below
        {{KEY_PGDN, KEY_PGDN, KEY_PGUP, KEY_ENTER}, "file02.his extra", 1},  // never past the last line
    };
    cases[2].keys.push_back(KEY_ENTER);
    cases[2].want = "file11.his extra";
    for (const auto& c : cases) {
        C_LinePicker p;
        for (int k : c.keys) m_pHost->vPost(k);
        std::string s;
        ASSERT_TRUE(p.bPickLine(kData + "/picker_12.txt", s));
        EXPECT_EQ(s, c.want);
        EXPECT_EQ(p.m_iRows, 10);
        EXPECT_EQ(p.m_iTop, c.top);
        EXPECT_EQ(p.m_iWidth, 10) << "the longest first word";
        // The cursor line in light red, cut to the width.
        const int y = (p.m_iCursor - p.m_iTop) * F + p.m_iUpper;
        EXPECT_EQ(sReadText(p.m_iLeft, y, 16, F, 12), c.want.substr(0, 10));
    }
}

std::vector<std::string> g_vPickerTold;
void vPickerInkCollect(int, const C_InkCheck::T_Finding& f) {
    if (f.sKind == "shortened") g_vPickerTold.push_back(f.sOther + ">" + f.sText);
}

// A line longer than the picker's width is told to the drawn-text check as
// given and as drawn.
TEST_F(LinePickerTest, ALineCutToTheWidthIsToldToTheDrawnTextCheck) {
    C_InkCheck::vSetEnabled(true);
    m_pScreen->m_pInk = std::make_unique<C_InkCheck>(0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
    m_pScreen->m_pInk->vSetSink(&vPickerInkCollect);
    g_vPickerTold.clear();
    {
        C_LinePicker p;
        m_pHost->vPost(KEY_ENTER);
        std::string s;
        ASSERT_TRUE(p.bPickLine(kData + "/picker_12.txt", s));
        m_pScreen->m_pInk->vCheck(1000, true);
    }
    EXPECT_NE(std::find(g_vPickerTold.begin(), g_vPickerTold.end(), "file01.his extra>file01.his"),
              g_vPickerTold.end());
    m_pScreen->m_pInk.reset();
    C_InkCheck::vSetEnabled(false);
}

TEST_F(LinePickerTest, SkippedLinesEmptyFilesAndTheSavedArea) {
    vClear(2);
    const auto before = vSurface();
    {
        C_LinePicker p;
        m_pHost->vPost(KEY_DOWN);
        m_pHost->vPost(KEY_DOWN);
        m_pHost->vPost(KEY_ENTER);
        std::string s;
        ASSERT_TRUE(p.bPickLine(kData + "/picker_short.txt", s));
        EXPECT_EQ(s, "be two words") << "lines after an end-of-file mark or a CR are skipped";
        EXPECT_EQ(p.m_iCount, 2);
        EXPECT_EQ(p.m_iWidth, 5);
        EXPECT_NE(vSurface(), before);
        // The opening effect waited 55 ms a step: three steps for two rows.
        EXPECT_EQ(m_pHost->m_log.find("sleep55;sleep55;sleep55;"), 0u) << m_pHost->m_log;
    }
    EXPECT_EQ(vSurface(), before) << "the area comes back";

    const std::string sEmpty = ::testing::TempDir() + "picker_empty.txt";
    std::fclose(std::fopen(sEmpty.c_str(), "wb"));
    C_LinePicker p;
    std::string s = "keep";
    EXPECT_FALSE(p.bPickLine(sEmpty, s));
    EXPECT_FALSE(p.bPickLine(kData + "/no-such-file.txt", s));
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(vSurface(), before) << "no box for a file without lines";

    C_LinePicker q;
    m_pHost->vPost(KEY_ESC);
    EXPECT_FALSE(q.bPickLine(kData + "/picker_12.txt", s));
}

}  // namespace
