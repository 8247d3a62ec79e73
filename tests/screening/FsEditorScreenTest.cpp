// The editor on a headless 1024 x 768 screen: a stored condition edited in
// the middle and saved with the finish entry, an abandoned edit, and a new
// formula whose period question is cancelled.
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "formula/firstgen/FsKeywords.h"
#include "formula/firstgen/FsStore.h"
#include "screening/FsEditor.h"
#include "display/SurfacePng.h"

#include "support/ScreenFixture.h"
#include "support/TestOutput.h"
#include "support/TraceCapture.h"

#include <fstream>
#include <string>

namespace {

class FsEditorScreen : public ScreenFixture {
protected:
    void SetUp() override {
        vStart("1024x768");
        std::filesystem::create_directories(m_root / "SYSTEM");
        std::ofstream(m_root / "SYSTEM/CONDITIO.TXT", std::ios::binary) << "D 1 C > O\r\nD 2 ( ( C ) ) > 5MA\r\n";
        ASSERT_TRUE(bLoadFormulaStoreOf(0));
    }
    void TearDown() override {
        vSetFsPaletteCursor(0);
        vReleaseFormulaStore();
        ScreenFixture::TearDown();
    }
    std::string sLine(int i, int iKind) {
        std::string s;
        bReadFormulaLine(i, s, iKind);
        return s;
    }
};

TEST_F(FsEditorScreen, MiddleEditSavedWithTheFinishEntry) {
    vSetFsPaletteCursor(FS_ROW_FINISH);
    for (int k : {int(KEY_HOME), int('H'), int(KEY_ENTER)}) vKey(k);
    vEditFormula(0, 0);
    EXPECT_EQ(sLine(0, 0), "D 1 H > O");
}

TEST_F(FsEditorScreen, AbandonedEditLeavesTheLine) {
    bool bSeen = false;
    m_host.m_fnOnSleep = [&] {
        if (bSeen) return;
        bSeen = true;
        // The text area holds the words in colour 14, the palette its names.
        const int f = iGetFontSize();
        const int iCols = (1024 - 14) / (6 * f), iRows = (iCols + 71) / iCols;
        const int iTextTop = 8 + iRows * f + f + 2 * f + 16;
        EXPECT_GT(iCount(8, iTextTop, 400, iTextTop + f, 14), 0);
        EXPECT_GT(iCount(0, 0, 1024, 8 + (iRows + 1) * f, 14), 0);
        bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "fs_editor.png");
        for (int k : {int(KEY_HOME), int('H'), int(KEY_ESC), int('Y')}) vKey(k);
    };
    vEditFormula(1, 0);
    m_host.m_fnOnSleep = nullptr;
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(sLine(1, 0), "D 2 ( ( C ) ) > 5MA");
}

TEST_F(FsEditorScreen, F1ShowsTheHelpFileThenStartsOver) {
    std::filesystem::create_directories(m_root / "HELP");
    std::ofstream(m_root / "HELP/SET.HLP", std::ios::binary) << "F1 HELP\r\n";
    // F1, ESC out of the help, ESC out of the period question of the new start.
    // The viewer's box covers the palette's empty end of its last row.
    int iBoxSeen = 0;
    m_host.m_fnOnSleep = [&] {
        const int f = iGetFontSize();
        const int iCols = (1024 - 14) / (6 * f), iRows = (iCols + 71) / iCols;
        const int y = 8 + iRows * f;
        if (iCount(600, y, 1000, y + f, 1) > 100) ++iBoxSeen;
    };
    for (int k : {int(KEY_F1), int(KEY_ESC), int(KEY_ESC)}) vKey(k);
    vEditFormula(0, 0);
    m_host.m_fnOnSleep = nullptr;
    EXPECT_GT(iBoxSeen, 0) << "the help file is shown over the palette";
    EXPECT_EQ(iPollKey(), 0) << "the help took one ESC and the period question the other";
    EXPECT_EQ(sLine(0, 0), "D 1 C > O");
}

// The store there but unreadable (a folder in its place): the editor says
// so once, before anything is typed, and leaves the folder as it is.
TEST_F(FsEditorScreen, AnUnreadableStoreIsSaidOnceBeforeTheEdit) {
    std::filesystem::remove(m_root / "SYSTEM/CONDITIO.TXT");
    std::filesystem::create_directory(m_root / "SYSTEM/CONDITIO.TXT");
    for (int i = 0; i < 2; ++i) {
        C_TraceCapture trace;
        // The message takes the first ESC (the second visit has none), the period question the next.
        if (i == 0) vKey(KEY_ESC);
        vKey(KEY_ESC);
        vEditFormula(0, 0);
        int iSaid = 0;
        for (const std::string& s : trace.vLines()) iSaid += s.find("[智慧選股] CONDITIO.TXT 不是檔案, 不寫入") != std::string::npos;
        EXPECT_EQ(iSaid, i == 0 ? 1 : 0) << "visit " << i;
        EXPECT_EQ(iPollKey(), 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "SYSTEM/CONDITIO.TXT"));
    EXPECT_TRUE(std::filesystem::is_empty(m_root / "SYSTEM/CONDITIO.TXT"));
}

TEST_F(FsEditorScreen, NewFormulaWithoutAPeriodIsNotSaved) {
    vKey(KEY_ESC);
    vEditFormula(4, 1);
    EXPECT_EQ(sLine(4, 1), "");
    vEditFormula(100, 1); // outside the numbers: returns at once
}


// The abandon question: "確定要放棄設定嗎 ?" over the menu of its answers
// "N   不離開" and "Y  放棄設定" (hot keys N and Y). N and ESC go on with the
// edit, Y leaves it unsaved.
class FsEditorAbandon : public FsEditorScreen {
protected:
    // Whether the screen holds sText as vTextOut draws it: every pixel of
    // its glyphs in one colour and no other pixel of its box in that colour.
    bool bShows(const std::vector<uint32_t>& vShown, const std::string& sText) {
        const int f = iGetFontSize(), W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight;
        const int w = static_cast<int>(sText.size()) * f / 2, y0 = H - f;
        vSetFillStyle(1, 0);
        vDrawBar(0, y0, w - 1, H - 1);
        vTextOut(0, y0, sText, 15);
        std::vector<std::pair<int, int>> vInk, vBlank;
        for (int y = 0; y < f; ++y)
            for (int x = 0; x < w; ++x) (iPixel(x, y0 + y) == 15 ? vInk : vBlank).push_back({x, y});
        if (vInk.empty()) return false;
        auto at = [&](int x, int y) { return vShown[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)]; };
        const std::pair<int, int> tBlank = vBlank.empty() ? vInk[0] : vBlank[0];
        for (int y = 0; y + f <= H - f; ++y) {
            for (int x = 0; x + w <= W; ++x) {
                const uint32_t c = at(x + vInk[0].first, y + vInk[0].second);
                if (!vBlank.empty() && at(x + tBlank.first, y + tBlank.second) == c) continue;
                bool bMatch = true;
                for (const auto& p : vInk)
                    if (at(x + p.first, y + p.second) != c) { bMatch = false; break; }
                for (size_t i = 0; bMatch && i < vBlank.size(); ++i)
                    if (at(x + vBlank[i].first, y + vBlank[i].second) == c) bMatch = false;
                if (bMatch) return true;
            }
        }
        return false;
    }
    std::vector<uint32_t> m_vLast;
};

TEST_F(FsEditorAbandon, TheQuestionAndItsTwoAnswers) {
    struct T_Case {
        const char* pszName;
        int iAnswer;
        bool bLeft; // left unsaved at the answer; else the edit goes on to the finish entry
    };
    const T_Case a[] = {{"Y", 'Y', true}, {"N", 'N', false}, {"ESC", KEY_ESC, false}};
    for (const T_Case& c : a) {
        SCOPED_TRACE(c.pszName);
        vSetFsPaletteCursor(FS_ROW_FINISH);
        bool bAsked = false, bTexts[3] = {false, false, false};
        int iSleeps = 0;
        m_vLast.clear();
        m_host.m_fnOnSleep = [&] {
            if (iSleeps++ == 0) {
                for (int k : {int(KEY_HOME), int('H'), int(KEY_ESC)}) vKey(k);
                return;
            }
            if (bAsked) return;
            // The question is up once the keys are taken and the screen stops changing.
            const std::vector<uint32_t> v = vScreen();
            if (v != m_vLast || iSleeps < 20) {
                m_vLast = v;
                return;
            }
            bAsked = true;
            bTexts[0] = bShows(v, "確定要放棄設定嗎 ?");
            bTexts[1] = bShows(v, "N   不離開");
            bTexts[2] = bShows(v, "Y  放棄設定");
            vKey(c.iAnswer);
            if (!c.bLeft) vKey(KEY_ENTER); // the finish entry under the palette cursor
        };
        vEditFormula(0, 0);
        m_host.m_fnOnSleep = nullptr;
        EXPECT_TRUE(bAsked);
        EXPECT_TRUE(bTexts[0]) << "the question";
        EXPECT_TRUE(bTexts[1]) << "the answer N";
        EXPECT_TRUE(bTexts[2]) << "the answer Y";
        EXPECT_EQ(sLine(0, 0), c.bLeft ? "D 1 C > O" : "D 1 H > O");
        ASSERT_TRUE(bWriteFormulaLine("D 1 C > O", 0, 0));
    }
}

} // namespace
