// The editor's screen: the palette of the keyword table, the label line,
// the text area, the bottom hint line, and the questions of token entry.
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextFileViewer.h"
#include "display/TextOut.h"
#include "formula/firstgen/FsKeywords.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "frame/MenuEngine.h"
#include "gui/FixedPointText.h"
#include "platform/Clock.h"
#include "screening/FsDisplay.h"
#include "screening/FsEditor.h"
#include "screening/FsFormulaList.h"
#include "screening/FsParamDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

const char* const g_apFsPeriodLabels[11] = {"< 日線 >", "< 週線 >", "< 月線 >", "< 5分線>", "<10分線>", "<15分線>",
                                            "<20分線>", "<30分線>", "<45分線>", "<60分線>", "<90分線>"};
// Runs parallel to the labels: the first three follow "D", the rest "M", so '1' is daily in one
// and 5 minutes in the other. A minute character is '0' plus the number of five-minute steps: 60
// minutes are 12 steps and give '<', 90 are 18 and give 'B'.
const char g_acFsPeriodChars[11] = {'1', '2', '3', '1', '2', '3', '4', '6', '9', '<', 'B'};
// Index of the period chosen last, preselected the next time the menu opens. A cancelled menu
// leaves it unchanged.
int g_iFsLastPeriod = 0;

// "確定要放棄設定嗎 ?" in a strip over the menu of its two answers; true for
// Y (and when the program closes meanwhile), false for N and ESC.
bool bFsAskAbandon() {
    const int f = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const char* const pszQuestion = "確定要放棄設定嗎 ?";
    const int w = 12 * f, iStrip = f + 8, iMenu = 2 * f + 20;
    // Strip and menu are centred as one block. On 640 by 480 with font 16 the width is 192, the
    // strip 24 and the menu 52 high, so the corner lies at 224, 202.
    const int x1 = (iGetScreenWidth() - w) / 2, y1 = (iGetScreenHeight() - iStrip - iMenu) / 2;
    const int x2 = x1 + w - 1, y2 = y1 + iStrip - 1;
    std::vector<unsigned char> vSaved;
    const int32_t lSize = lImageSize(x1, y1, x2, y2);
    if (lSize > 0) {
        try {
            vSaved.resize(static_cast<size_t>(lSize));
            vGetImage(x1, y1, x2, y2, vSaved.data());
        } catch (const std::bad_alloc&) {
            // Without memory for the background the question is still asked; an empty buffer later
            // just means that nothing is put back.
            vSaved.clear();
        }
    }
    vSetFillStyle(1, 1);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1, y1, x2, y2, 15);
    vTextOut(x1 + (w - static_cast<int>(std::strlen(pszQuestion)) * f / 2) / 2, y1 + 4, pszQuestion, 14);
    char aszItems[2][16] = {"N   不離開", "Y  放棄設定"};
    char* apItems[2] = {aszItems[0], aszItems[1]};
    int32_t aiHot[2] = {'N', 'Y'};
    int16_t iChanges = 0;
    // The answer is the index of the chosen item, so 1 stands for the second one, Y. The order of
    // the items and their hot keys must stay in step with the test below.
    const int r = N_Frame::iRunMenuEngine(x1, y2 + 1, x2, y2 + iMenu, apItems, aiHot, 2, 1, &iChanges, false, false, 0,
                                          N_Frame::RENAME_NONE, 0);
    if (!vSaved.empty()) vPutImage(x1, y1, vSaved.data());
    if (r == 1) return true;
    return r < 0 && rKeyFilterHooks().bCheckExitRequest();
}

// Looks at the letter at position 0 and the code at position 2, the places bChoosePeriod writes
// them to. The minimum of 4 also lets the caller split the line behind the period.
bool bFsValidPeriod(const std::string& sLine) {
    if (sLine.size() < 4) return false;
    if (sLine[0] == 'D') return sLine[2] >= '1' && sLine[2] <= '3';
    // strchr finds the terminating zero too, so a zero byte in the line has to be ruled out
    // separately.
    if (sLine[0] == 'M') return std::strchr("123469<B", sLine[2]) != nullptr && sLine[2] != 0;
    return false;
}

// Holds the layout, the input position and the text being typed, and answers what token entry
// asks. It keeps no reference to the edited text: vDrawEditText is handed it and stores the
// position from it, so that must run after a change and before keys are read.
class C_FsEditorScreen : public I_FsEditorUi {
public:
    C_FsEditorScreen(int iIndex, int iKind) : m_iIndex(iIndex), m_iKind(iKind) { vLayoutPalette(); }

    void vLayoutPalette() {
        m_f = iGetFontSize() > 0 ? iGetFontSize() : 16;
        m_iW = iGetScreenWidth();
        m_iH = iGetScreenHeight();
        // A palette entry needs six font sizes, and at least one column is kept so that the
        // divisions below cannot fail on a narrow screen. On 640 by 480 with font 16, 626 / 96
        // gives 6 columns of 104 pixels.
        m_iCols = std::max(1, (m_iW - 14) / (6 * m_f));
        m_iColWidth = (m_iW - 14) / m_iCols;
        // Adding 71 rounds 72 entries up to full rows: 77 / 6 gives 12. The last row then starts
        // at y 200, the text at 264 and the label line at 242.
        m_iRows = (m_iCols + 71) / m_iCols;
        int iLastRowY = 8 + m_iRows * m_f;
        m_iTextTop = iLastRowY + m_f + 2 * m_f + 16;
        m_iLabelY = m_iTextTop - m_f - 6;
    }
    void vDrawPaletteEntry(int i, bool bHighlight) {
        // The added row leaves the top line to the title. With 6 columns of 104 and font 16, entry
        // 8 is in column 2 of row 1 and lands at 216, 40.
        int x = 8 + (i % m_iCols) * m_iColWidth, y = 8 + (i / m_iCols + 1) * m_f;
        const T_FSKeyword* k = pGetFSKeyword(i);
        vSetFillStyle(1, bHighlight ? 1 : 0);
        vDrawBar(x, y, x + 6 * m_f - 1, y + m_f - 1);
        char sz[16];
        std::snprintf(sz, sizeof sz, "%3s", k->szKeyLabel);
        // A display text of a single byte goes without its key label unless the entry is
        // highlighted.
        if (std::strlen(k->szDisplay) > 1 || bHighlight) vTextOut(x, y, sz, 15);
        vTextOut(x + 2 * m_f, y, k->szDisplay, bHighlight ? 15u : 14u);
    }
    void vDrawEditorScreen() {
        vSetFillStyle(1, 0);
        vDrawBar(0, 0, m_iW - 1, m_iH - 1);
        vDrawRectangleColor(0, 0, m_iW - 1, m_iH - 1, 11);
        vTextOut((m_iW - 11 * m_f / 2) / 2, 2, m_iKind ? "公 式 設 定" : "條 件 設 定", 15);
        vSetColor(11);
        vDrawLine(1, m_f + 4, m_iW - 2, m_f + 4);
        vDrawLine(1, m_iLabelY - 4, m_iW - 2, m_iLabelY - 4);
        vDrawLine(1, m_iTextTop - 3, m_iW - 2, m_iTextTop - 3);
        // The highlight comes from the shared palette cursor, so a redraw shows the row where the
        // user left it.
        for (int i = 0; i < FS_KEYWORD_COUNT; ++i) vDrawPaletteEntry(i, i == iFsPaletteCursor());
    }
    // "公式N =" or "條件N =" and the period's name after it; false when the
    // period has no name to show.
    bool bShowPeriodLabel(const std::string& sPeriod) {
        char sz[32];
        std::snprintf(sz, sizeof sz, m_iKind ? "公式%-2d =" : "條件%-2d =", m_iIndex + 1);
        vSetFillStyle(1, 0);
        vDrawBar(8, m_iLabelY, m_iW - 8, m_iLabelY + m_f - 1);
        vTextOut(8, m_iLabelY, sz, 15);
        if (sPeriod.size() >= 4) {
            std::vector<T_FSTextRun> v;
            // A period alone is no formula line, so a "0" is added to get a layout, and just its
            // first run, the period label, is drawn. No namer is needed because the text holds no
            // reference.
            iLayoutFormulaText(5 * m_f + 8, m_iLabelY, m_iW, m_iH, m_f, sPeriod + "0", m_iIndex, nullptr, v);
            if (!v.empty()) {
                vTextOut(v[0].x, v[0].y, v[0].sText, 12);
                return true;
            }
        }
        return false;
    }
    // Each token's display text where it is drawn, in words from the text
    // area's top, wrapping before the screen width minus 7; the text stops
    // at a token that has none.
    struct T_TokenPlace {
        int x, y;
        std::string sText;
    };
    // Both drawing and the input position take their coordinates from here, so the two cannot
    // drift apart. The result may be shorter than the token list when a token has no display text.
    std::vector<T_TokenPlace> vTokenPlaces(const C_FsEditText& t) const {
        std::vector<T_TokenPlace> vPlaces;
        int x = 8, y = m_iTextTop;
        const int iRight = m_iW - 7;
        for (const std::string& sToken : t.vTokens()) {
            std::string s;
            // Five bytes means "FORM" or "COND" with one digit and no bars-ago part: "FORM3" asks
            // the store for the name of own formula 3. "FORM12" and "1#FORM3" are longer and take
            // the other way.
            if (sToken.size() == 5 && bIsFSFormulaRef(sToken.c_str()))
                s = sFsStoreRefName(std::toupper(static_cast<unsigned char>(sToken[0])) == 'F', sToken[4] - '0', false);
            else if (!bTokenToDisplayText(sToken.c_str(), s))
                break;
            // Widths count bytes at half a font size, so 6 bytes at font 16 take 48 pixels.
            const int w = static_cast<int>(s.size()) * m_f / 2;
            // A token wider than the whole line stays at the left edge; wrapping it again would
            // gain no room.
            if (x + w > iRight && x > 8) {
                x = 8;
                y += m_f;
            }
            vPlaces.push_back({x, y, s});
            x += w + m_f / 2;
        }
        return vPlaces;
    }
    // The input position after the cursor's tokens (the text's start when
    // they cannot all be shown).
    void vTokenPosition(const C_FsEditText& t) {
        const std::vector<T_TokenPlace> vPlaces = vTokenPlaces(t);
        const int n = t.iTokensBefore();
        m_iInputX = 8;
        m_iInputY = m_iTextTop;
        // n exceeds the number of places when the layout stopped early, and indexing with it would
        // run past the end.
        if (n > 0 && n <= static_cast<int>(vPlaces.size())) {
            const T_TokenPlace& p = vPlaces[static_cast<size_t>(n - 1)];
            // Half a font size is left after the token, the same gap the layout uses. One token of
            // 6 bytes at font 16 puts the input at 8 + 48 + 8 = 64.
            m_iInputX = p.x + static_cast<int>(p.sText.size()) * m_f / 2 + m_f / 2;
            m_iInputY = p.y;
        }
    }
    void vDrawEditText(const C_FsEditText& t) {
        vSetFillStyle(1, 0);
        vDrawBar(8, m_iTextTop, m_iW - 8, m_iH - 2 * m_f - 4);
        for (const T_TokenPlace& p : vTokenPlaces(t)) vTextOut(p.x, p.y, p.sText, 14);
        vTokenPosition(t);
        // Kept for vBufferChanged, which gets the typed characters but not the text, and must know
        // whether they go behind it or on the bottom line.
        m_bAtEnd = t.bAtEnd();
        vShowTokenAt(t);
    }
    // The token after the cursor on the bottom line (cleared at the end).
    void vShowTokenAt(const C_FsEditText& t) {
        vShowBottomLine(t.bAtEnd() ? std::string() : t.vTokens()[static_cast<size_t>(t.iTokensBefore())], false);
    }
    // The token being typed in change mode, with the plain-number note.
    void vShowTokenHint(const std::string& sToken) { vShowBottomLine(sToken, true); }
    void vShowBottomLine(const std::string& sToken, bool bTyping) {
        int y = m_iH - m_f - 4;
        vSetFillStyle(1, 0);
        // Cleared before the test for an empty token, so an empty one wipes what stood there.
        vDrawBar(2, y, m_iW - 3, y + m_f - 1);
        if (sToken.empty()) return;
        std::string s;
        // A token still being typed may have no display text yet; it is then shown as typed.
        if (!bTokenToDisplayText(sToken.c_str(), s)) s = sToken;
        // The note matches the TAB key in token entry, which accepts a plain number. In the middle
        // of a text a number has no keyword to complete it, so the user needs to be told.
        if (bTyping && std::all_of(sToken.begin(), sToken.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
            s += "    改變此項為'純數值'時請按[TAB]鍵確認";
        vTextOut(8, y, s, 14);
    }
    void vShowHint() {
        vTextOut(8, m_iH - 2 * m_f - 4, "使用[Ctrl+左右][Home][End]移動游標至需修改處", 15);
    }

    // I_FsEditorUi
    int iReadKey() override {
        uint32_t dwBlink = N_Platform::dwGetTickCount();
        bool bShown = false;
        for (;;) {
            int k = iPollKey();
            rKeyFilterHooks().vBackgroundRoutine();
            if (k) {
                // The cursor mark must be off before the key is acted on: its position depends on
                // the typed text, and a later toggle at another place would leave the old mark
                // behind.
                if (bShown) vToggleInputCursor();
                return k;
            }
            uint32_t dwNow = N_Platform::dwGetTickCount();
            if (N_Platform::bTickElapsed(dwNow, dwBlink, 495)) {
                dwBlink = dwNow;
                vToggleInputCursor();
                bShown = !bShown;
            }
        }
    }
    // Draws in write mode 1, so a second call at the same position takes the mark away. The mode
    // goes back to 0 because the other drawing here relies on plain writing.
    void vToggleInputCursor() {
        int x = m_iInputX + static_cast<int>(m_sTyped.size()) * m_f / 2, y = m_iInputY + m_f - 3;
        vSetWriteMode(1);
        vSetFillStyle(1, 11);
        for (int i = 0; i < 3; ++i) vDrawRectangleColor(x, y + i, x + m_f / 2 - 1, y + i, 11);
        vSetWriteMode(0);
    }
    int iAskBarsAgo() override {
        int x1 = (m_iW - 12 * m_f) / 2, y1 = m_iH / 3, x2 = x1 + 12 * m_f, y2 = y1 + 3 * m_f;
        std::vector<unsigned char> vSaved;
        int32_t l = lImageSize(x1, y1, x2, y2);
        try {
            if (l > 0) vSaved.resize(static_cast<size_t>(l));
        } catch (const std::bad_alloc&) {
            vSaved.clear();
        }
        // The box is not opened unless its background could be saved, since nothing else would
        // repaint what it covers. The caller sees -1, the same as no answer.
        if (vSaved.empty()) {
            vShowFsMemoryError();
            return -1;
        }
        vGetImage(x1, y1, x2, y2, vSaved.data());
        vSetFillStyle(1, 1);
        vDrawBar(x1, y1, x2, y2);
        vDrawRectangleColor(x1, y1, x2, y2, 15);
        vTextOut(x1 + m_f, y1 + 4, "參 數 設 定", 15);
        vTextOut(x1 + m_f, y1 + 4 + m_f + 4, "幾日前 :", 15);
        int iResult = -1;
        for (;;) {
            int k = iWaitKey();
            if (k == KEY_ENTER || k == KEY_ESC || k == KEY_CLOSING) break;
            if (k >= '0' && k <= '9') {
                // The first digit is passed on so that it is not lost to the number entry. The
                // result is divided by 100: 500 means 5 bars, and anything below 100 counts as no
                // answer.
                int32_t v = N_GUI::lKeyInNumber(y1 + 4 + m_f + 4, x1 + 6 * m_f, 3, k, 2);
                iResult = v >= 100 ? static_cast<int>(v / 100) : -1;
                break;
            }
        }
        vPutImage(x1, y1, vSaved.data());
        return iResult;
    }
    void vShowFsMemoryError() {
        vShowErrorMessage(1, "", 0.0f);
        iWaitKey();
    }
    // The leading "::" picks the free function; without it the method would call itself without
    // end.
    bool bParameterDialog(int iRow, std::string& s) override { return ::bParameterDialog(iRow, s); }
    int iPickReference(int iKind) override {
        int iBottom = 8 + (m_iRows + 1) * m_f;
        int r = iChooseFormula(8, 8 + m_f, m_iW - 8, iBottom, iKind, m_iIndex);
        // The chooser has drawn over the palette area, so that is cleared and each entry painted
        // again.
        vSetFillStyle(1, 0);
        vDrawBar(8, 8 + m_f, m_iW - 8, iBottom);
        for (int i = 0; i < FS_KEYWORD_COUNT; ++i) vDrawPaletteEntry(i, i == iFsPaletteCursor());
        // Indexes from 100 up are published entries; they are turned into -1, so a reference
        // written by token entry points to an own entry.
        return r >= 0 && r < 100 ? r : -1;
    }
    bool bAskYesNo(const std::string& s) override { return rKeyFilterHooks().iAskYesNo(0, s) == 1; }
    bool bAskAbandon() override {
        // When the program is already closing the question is skipped and the edit given up.
        if (rKeyFilterHooks().bCheckExitRequest()) return true;
        return bFsAskAbandon();
    }
    void vShowHelp() override {
        C_TextFileViewer v;
        v.iShowFile(8, 8 + m_f, m_iW - 8, 8 + (m_iRows + 1) * m_f, sHelpFile("SET.HLP"), 1, 0, nullptr, false, false);
        vSetFillStyle(1, 0);
        vDrawBar(8, 8 + m_f, m_iW - 8, 8 + (m_iRows + 1) * m_f);
        for (int i = 0; i < FS_KEYWORD_COUNT; ++i) vDrawPaletteEntry(i, i == iFsPaletteCursor());
    }
    void vPaletteMoved(int iOld, int iNew) override {
        vDrawPaletteEntry(iOld, false);
        vDrawPaletteEntry(iNew, true);
    }
    void vBufferChanged(const std::string& s) override {
        // Stored first, because the blinking cursor is placed by the length of this text.
        m_sTyped = s;
        // Behind the last token there is free room to show the typed text in place. In the middle
        // it would cover the token it is about to replace, so it goes to the bottom line.
        if (m_bAtEnd) {
            int w = 30 * m_f / 2;
            vSetFillStyle(1, 0);
            vDrawBar(m_iInputX, m_iInputY, std::min(m_iW - 8, m_iInputX + w), m_iInputY + m_f - 1);
            std::string sShow;
            // "#" is shown as the word it stands for, while m_sTyped keeps the raw character.
            for (char c : s) sShow += c == '#' ? std::string("日前") : std::string(1, c);
            vTextOut(m_iInputX, m_iInputY, sShow, 14);
        } else {
            vShowTokenHint(s);
        }
    }
    int iPaletteColumns() override { return m_iCols; }

    bool bChoosePeriod(std::string& sPeriod) {
        // The menu takes pointers to writable text, so the constant labels are copied into local
        // buffers first.
        char aBuf[11][25];
        char* ap[11];
        for (int i = 0; i < 11; ++i) {
            std::snprintf(aBuf[i], sizeof aBuf[i], "%s", g_apFsPeriodLabels[i]);
            ap[i] = aBuf[i];
        }
        int16_t iChanges = 0;
        int r = N_Frame::iShowListMenu(ap, nullptr, 11, &iChanges, false, g_iFsLastPeriod);
        if (r < 0 || r >= 11) return false;
        g_iFsLastPeriod = r;
        char sz[8];
        // The period is four bytes with its blanks: choice 0 gives "D 1 ", choice 4 gives "M 2 ".
        // The expression is added directly behind it, so the last blank also separates the two.
        std::snprintf(sz, sizeof sz, r < 3 ? "D %c " : "M %c ", g_acFsPeriodChars[r]);
        sPeriod = sz;
        return true;
    }

private:
    int m_iIndex, m_iKind;
    int m_f = 16, m_iW = 640, m_iH = 480, m_iCols = 1, m_iColWidth = 1, m_iRows = 72;
    int m_iTextTop = 0, m_iLabelY = 0, m_iInputX = 8, m_iInputY = 0;
    bool m_bAtEnd = true;
    std::string m_sTyped;
};

// Keys go to token entry through the screen; each change redraws the text.
class C_FsDrawingUi : public I_FsEditorUi {
public:
    C_FsDrawingUi(C_FsEditorScreen& r, C_FsEditText& t) : m_r(r), m_t(t) {}
    int iReadKey() override {
        m_r.vShowHint();
        return m_r.iReadKey();
    }
    int iAskBarsAgo() override { return m_r.iAskBarsAgo(); }
    bool bParameterDialog(int i, std::string& s) override { return m_r.bParameterDialog(i, s); }
    int iPickReference(int k) override { return m_r.iPickReference(k); }
    bool bAskYesNo(const std::string& s) override { return m_r.bAskYesNo(s); }
    bool bAskAbandon() override { return m_r.bAskAbandon(); }
    void vShowHelp() override { m_r.vShowHelp(); }
    void vPaletteMoved(int a, int b) override { m_r.vPaletteMoved(a, b); }
    void vBufferChanged(const std::string& s) override {
        // bRunFormulaEdit sends an empty buffer after an applied code. The text is drawn first
        // because that sets the input position and the end flag the next call uses.
        if (s.empty()) m_r.vDrawEditText(m_t);
        m_r.vBufferChanged(s);
    }
    int iPaletteColumns() override { return m_r.iPaletteColumns(); }

private:
    // Both are references to objects of vEditFormula that are declared before this one and so
    // outlive it.
    C_FsEditorScreen& m_r;
    C_FsEditText& m_t;
};

} // namespace

void vEditFormula(int iIndex, int iKind) {
    if (iIndex < 0 || iIndex > 99) return;
    C_FsEditorScreen tScreen(iIndex, iKind);
    std::string sLine, sPeriod;
    C_FsEditText tText;
    // A line that cannot be read or has no known period counts as not stored, and the user starts
    // with the period menu.
    bool bStored = bReadFormulaLine(iIndex, sLine, iKind) && bFsValidPeriod(sLine);
    for (bool bFirst = true;; bFirst = false) {
        tScreen.vDrawEditorScreen();
        // A store there but unreadable keeps no line edited here.
        if (const std::string sSaid = bFirst ? sUnreadFileMessageOnce(sFormulaStoreFile(iKind)) : ""; !sSaid.empty()) {
            iBugOut(0, "[智慧選股] %s", sSaid.c_str());
            vShowErrorMessage(0, sSaid, 2.0f);
        }
        if (bStored) {
            // The first four bytes are the period and the rest the expression; saving joins them
            // again in the same way.
            sPeriod = sLine.substr(0, 4);
            tText.vSetText(sLine.substr(4));
            // Cleared so that a restart does not load the stored line again: the next pass takes
            // the other branch, with an empty text and the period asked anew.
            bStored = false;
        } else {
            tText.vSetText("");
            // Leaving the period menu ends the editor with nothing written.
            if (!tScreen.bChoosePeriod(sPeriod)) return;
        }
        tScreen.bShowPeriodLabel(sPeriod);
        // Must run before keys are read, since it sets the input position and tells whether the
        // cursor is at the end.
        tScreen.vDrawEditText(tText);
        C_FsDrawingUi tUi(tScreen, tText);
        bool bRestart = false;
        bRunFormulaEdit(tUi, iIndex, iKind, sPeriod, tText, bRestart);
        // Saving and giving up both end here; just a restart goes round again.
        if (!bRestart) return;
    }
}
