/*
 * Runs the modal settings panel of the formula chart and a strip that spells a stored formula out
 * in display words. C_UCHART1::bOpenSetup builds the panel from the chart's settings text, and
 * bRun saves the screen below it, then alternates between drawing the fields and feeding one key
 * to iOnKey until that returns save or leave. Edits stay in the panel's own fields; the chart sees
 * them when ENTER ends the loop and the checked values are written back. The panel and the strip
 * each save the pixels they cover, so they have to be taken down in the reverse of the order in
 * which they were put up.
 */
#include "chart/user/FormulaSetup.h"

#include "chart/user/FormulaChart.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/InputQueue.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "formula/firstgen/FsKeywords.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/AppFolders.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The words of the operand vocabulary: the keyword table's rows up to
// FOURMAV (its J2 row included).
constexpr int kFormulaWordRows = 36;

void vFillArea(int x1, int y1, int x2, int y2, int iColour) {
    vSetFillStyle(1, static_cast<uint32_t>(iColour));
    vDrawBar(x1, y1, x2, y2);
}

}  // namespace

// Translates from the fifth byte of the text on and stops at 1023 bytes of output; add cuts the
// piece that would cross that limit. Words found in the keyword table become their display text,
// and an unknown word that does not start with FORM leaves no trace in the result.
std::string sFormulaInWords(int n, const std::string& sText) {
    vBuildFSKeywordTable();
    std::string r;
    auto add = [&](const std::string& s) {
        if (r.size() < 1023) r += s.substr(0, 1023 - r.size());
    };
    size_t i = 4;
    while (i < sText.size() && r.size() < 1023) {
        const unsigned char u = static_cast<unsigned char>(sText[i]);
        if (std::isalpha(u)) {
            size_t e = i;
            while (e < sText.size() && sText[e] != ' ' && e - i < 7) ++e;
            const std::string w = sText.substr(i, e - i);
            // The character the word stopped at is consumed with it, so the blank after a word
            // does not show in the output.
            i = e + 1;
            bool bFound = false;
            for (int k = 0; k < kFormulaWordRows && !bFound; ++k) {
                const T_FSKeyword* p = pGetFSKeyword(k);
                if (w == p->szKeyword) {
                    add(p->szDisplay);
                    bFound = true;
                }
            }
            // A reference to another formula. Formulas above 100 refer to numbers in their own
            // upper hundred: "FORM12" reads as 公式12 inside formula 30 and as 公式112 inside formula
            // 130.
            if (!bFound && strncasecmp(w.c_str(), "FORM", 4) == 0) {
                const int k = std::atoi(w.c_str() + 4) + (n > 100 ? 100 : 0);
                add("公式" + std::to_string(k));
            }
            continue;
        }
        if (u == '#') add("日前");
        else add(std::string(1, sText[i]));
        ++i;
    }
    return r;
}

std::vector<std::string> vFormulaRows(const std::string& s, size_t uWidth) {
    std::vector<std::string> v;
    // A row must hold at least one double-byte character; with a width of 1 such a character would
    // not fit, e would stay at i and the outer loop would not end.
    if (uWidth < 2) uWidth = 2;
    size_t i = 0;
    while (i < s.size()) {
        size_t e = i;
        // Walk whole characters: a lead byte of 0x81 and above takes two.
        while (e < s.size()) {
            // A lead byte that is the last byte of the text counts as one, so the walk does not
            // run past the end. With width 5, "A" and two double-byte characters fill the row
            // exactly; "AB" and the same two give rows of 4 and 2 bytes.
            const size_t w = static_cast<unsigned char>(s[e]) >= 0x81 && e + 1 < s.size() ? 2 : 1;
            if (e + w - i > uWidth) break;
            e += w;
        }
        v.push_back(s.substr(i, e - i));
        i = e;
    }
    return v;
}

// Returns the popup itself in every case; bShown tells whether the strip is really up, since the
// early returns leave m_vSaved empty. A formula that does not load gives a blank strip.
C_FORMULA_POPUP* C_FORMULA_POPUP::pShow(int, int iPanelTop, int n) {
    // A strip still showing goes first, because its saved pixels would otherwise be overwritten by
    // a copy of the strip itself.
    vClose();
    std::string sText;
    if (!C_UCHART1::bLoadFormulaLine(n, sText)) sText.clear();
    const int c = std::max(1, iGetFontSize());
    m_iLeft = 0;
    m_iTop = 0;
    m_iRight = iGetScreenWidth() - 1;
    // The strip ends at the panel's top edge or at row 150, whichever is higher up. A panel at row
    // 0 leaves no room, and nothing is shown.
    m_iBottom = std::min(iPanelTop, 150);
    if (m_iBottom <= m_iTop || m_iRight <= m_iLeft) return this;
    const int32_t lSize = lImageSize(m_iLeft, m_iTop, m_iRight, m_iBottom);
    if (lSize <= 0) return this;
    m_vSaved.resize(static_cast<size_t>(lSize));
    vGetImage(m_iLeft, m_iTop, m_iRight, m_iBottom, m_vSaved.data());
    vFillArea(m_iLeft, m_iTop, m_iRight, m_iBottom, 7);
    // One byte is half a font size wide: a 640 pixel screen with font size 16 takes 80 bytes per
    // row.
    const size_t uWidth = static_cast<size_t>(2 * iGetScreenWidth() / c);
    const std::vector<std::string> vRows = vFormulaRows(sFormulaInWords(n, sText), uWidth);
    for (size_t r = 0; r < vRows.size(); ++r) vTextOut(0, static_cast<int>(r) * c, vRows[r], 12);
    return this;
}

// The saved buffer doubles as the shown flag, so clearing it here makes a second call, such as the
// one from the destructor, return at once.
void C_FORMULA_POPUP::vClose() {
    if (m_vSaved.empty()) return;
    vPutImage(m_iLeft, m_iTop, m_vSaved.data());
    m_vSaved.clear();
    m_vSaved.shrink_to_fit();
}

// Steps forward as 14, 15, 0, 2, 3. Colour 1 is left out because the panel is filled with it and
// the field text would vanish.
int C_FORMULA_SETUP::iColourOn(int c) {
    if (c == 0) return 2;
    if (c >= 15) return 0;
    return c + 1;
}

// The same cycle backwards: 3, 2, 0, 15, 14.
int C_FORMULA_SETUP::iColourBack(int c) {
    if (c == 2) return 0;
    if (c <= 0) return 15;
    return c - 1;
}

// Copies the chart's settings into the fields and places a panel of 14 by 8 font sizes, centred on
// the box and ending at its bottom. With font size 16 and a box from 100 to 500, the panel is 224
// wide and runs from 188 to 412.
C_FORMULA_SETUP::C_FORMULA_SETUP(C_UCHART1& rChart, const T_Rect& rBox) : m_rChart(rChart), m_rcBox(rBox) {
    const T_FormulaChartSettings t = T_FormulaChartSettings::tRead(rChart.sSettingsValue());
    m_sFormula = t.sFormula;
    m_sPeriod = t.sPeriod;
    m_sKind = t.sKind;
    m_iColour0 = t.iColour0;
    m_iColour1 = t.iColour1;
    m_c = std::max(1, iGetFontSize());
    const int w = 14 * m_c, h = 8 * m_c;
    m_iLeft = (rBox.left + rBox.right) / 2 - w / 2;
    m_iBottom = rBox.bottom - 1;
    m_iTop = m_iBottom - h;
    // Taller than the room above the box's bottom: it hangs from the box's
    // top instead, kept on the screen.
    if (m_iTop < 0) {
        m_iTop = std::max(0, rBox.top - m_c);
        m_iBottom = m_iTop + h;
    }
    m_iRight = m_iLeft + w;
}

// Draws the parts that do not change while the panel is open; bRun calls it once and vDrawFields
// repaints the left part on each round.
void C_FORMULA_SETUP::vDrawPanel() {
    const int c = m_c;
    vFillArea(m_iLeft, m_iTop, m_iRight, m_iBottom, 1);
    vDrawRectangleColor(m_iLeft, m_iTop, m_iRight, m_iBottom, 7);
    vTextOut(m_iLeft + 2 * c, m_iTop, "☆☆ 修 改 參 數 ☆☆", 15);
    vSetColor(7);
    vDrawLine(m_iLeft, m_iTop + c, m_iRight, m_iTop + c);
    vDrawLine(m_iLeft + 7 * c, m_iTop + 2 * c, m_iLeft + 7 * c, m_iBottom);
    vTextOut(m_iLeft + 4, m_iTop + c, m_rChart.sGetName(), 15);
    vTextOut(m_iLeft + 7 * c, m_iTop + c, m_rChart.rSectionName(), 15);
    // The row order here must match kLegendKeys in iOnKey, which turns a double click on a row
    // into its key.
    static const char* const kLegend[5][2] = {
        {"ENTER", "儲存設定"}, {"ESC", "放棄修改"}, {"C_BS", "內定值"}, {"SPACE", "顯示公式"}, {"<- ->", "顏色"}};
    for (int r = 0; r < 5; ++r) {
        vTextOut(m_iLeft + 7 * c + 4, m_iTop + (2 + r) * c, kLegend[r][0], 12);
        vTextOut(m_iLeft + 10 * c, m_iTop + (2 + r) * c, kLegend[r][1], 7);
    }
}

// Called with 11 to show the frame and with the panel's fill colour 1 to wipe it. The wipe is
// needed before the focus moves: the frame's left edge is at x + 2, while the fill of vDrawFields
// starts at x + 4 and would leave it standing.
void C_FORMULA_SETUP::vFocusFrame(int iColour) {
    const int y = m_iTop + (2 + m_iFocus) * m_c;
    vDrawRectangleColor(m_iLeft + 2, y, m_iLeft + 7 * m_c - 2, y + m_c - 1, iColour);
}

void C_FORMULA_SETUP::vDrawFields() {
    const int c = m_c;
    const int x = m_iLeft + 4, y = m_iTop + 2 * c;
    vFillArea(x, y, m_iLeft + 7 * c - 1, y + 3 * c - 1, 1);
    vTextOut(x, y, "公式", static_cast<uint32_t>(m_iColour0));
    vTextOut(m_iLeft + 4 * c, y, m_sFormula, static_cast<uint32_t>(m_iColour0));
    vTextOut(x, y + c, "──MA", static_cast<uint32_t>(m_iColour1));
    vTextOut(m_iLeft + 4 * c, y + c, m_sPeriod, static_cast<uint32_t>(m_iColour1));
    vTextOut(m_iLeft + c, y + 2 * c, "線圖", m_sKind == "0" ? 15u : 7u);
    vTextOut(m_iLeft + 4 * c, y + 2 * c, "長條圖", m_sKind == "1" ? 15u : 7u);
    vFocusFrame(11);
}

// The chart kind in row 2 has no text to check. While typing, a field may be empty or out of
// range; it is corrected here when UP or DOWN is pressed and once more when bRun saves.
void C_FORMULA_SETUP::vValidateFocused() {
    if (m_iFocus == 0) m_sFormula = sValidFormulaNumber(m_sFormula);
    if (m_iFocus == 1) m_sPeriod = sValidAveragePeriod(m_sPeriod);
}

// Handles one key and returns 0 to go on, 1 to save, 2 to leave. pField is null on the chart kind
// row, where digits and BACKSPACE therefore change nothing.
int C_FORMULA_SETUP::iOnKey(int iKey) {
    std::string* pField = m_iFocus == 0 ? &m_sFormula : m_iFocus == 1 ? &m_sPeriod : nullptr;
    if (iKey >= '0' && iKey <= '9') {
        if (pField && pField->size() < 3) *pField += static_cast<char>(iKey);
        return 0;
    }
    switch (iKey) {
    case KEY_BACKSPACE:
        if (pField && !pField->empty()) pField->pop_back();
        return 0;
    case KEY_UP:
    case KEY_DOWN:
        vValidateFocused();
        vFocusFrame(1);
        if (iKey == KEY_UP && m_iFocus > 0) --m_iFocus;
        if (iKey == KEY_DOWN && m_iFocus < 2) ++m_iFocus;
        return 0;
    case KEY_LEFT:
        if (m_iFocus == 0) m_iColour0 = iColourBack(m_iColour0);
        else if (m_iFocus == 1) m_iColour1 = iColourBack(m_iColour1);
        else m_sKind = "0";
        return 0;
    case KEY_RIGHT:
        if (m_iFocus == 0) m_iColour0 = iColourOn(m_iColour0);
        else if (m_iFocus == 1) m_iColour1 = iColourOn(m_iColour1);
        else m_sKind = "1";
        return 0;
    // Puts the default values into the fields; the chart keeps its old settings until ENTER.
    case KEY_CTRL | KEY_BACKSPACE:
        m_sFormula = "1";
        m_sPeriod = "6";
        m_sKind = "0";
        m_iColour0 = 14;
        m_iColour1 = 10;
        return 0;
    case KEY_SPACE: {
        if (m_oPopup.bShown()) {
            m_oPopup.vClose();
        } else {
            // Uses the number as typed, before any check: an empty field reads as 0 and opens no
            // strip.
            const int n = std::atoi(m_sFormula.c_str());
            if (n >= 1 && n <= 200) m_oPopup.pShow(m_iLeft, m_iTop, n);
        }
        return 0;
    }
    case MOUSE_LBUTTON_DOWN: {
        int x = 0, y = 0;
        if (!bGetMousePos(x, y) || x < m_iLeft || x >= m_iLeft + 7 * m_c || y < m_iTop + 2 * m_c) return 0;
        const int iRow = (y - m_iTop) / m_c;
        if (iRow > 4) return 0;
        m_oPopup.vClose();
        // The focus goes next to the row and UP or DOWN, handled at once,
        // moves it there with the field check of those keys.
        vFocusFrame(1);
        // Row 0 is reached by UP from row 1, row 1 by DOWN from row 0, row 2 by DOWN from row 1.
        // The field check thus runs on that neighbour, not on the row the focus came from; bRun
        // checks both numbers when saving.
        const int iTarget = iRow - 2;
        m_iFocus = iTarget == 0 ? 1 : iTarget - 1;
        return iOnKey(iTarget == 0 ? KEY_UP : KEY_DOWN);
    }
    case MOUSE_LBUTTON_DBLCLK: {
        int x = 0, y = 0;
        if (!bGetMousePos(x, y) || x < m_iLeft + 7 * m_c || x > m_iRight || y < m_iTop + 2 * m_c) return 0;
        // The colour row of the legend stands for two keys; a double click on it steps forward.
        // ENTER and ESC pass their 1 or 2 on to bRun through the returned value.
        static const int kLegendKeys[5] = {KEY_ENTER, KEY_ESC, KEY_CTRL | KEY_BACKSPACE, KEY_SPACE, KEY_RIGHT};
        const int iRow = (y - m_iTop) / m_c - 2;
        return iRow >= 0 && iRow < 5 ? iOnKey(kLegendKeys[iRow]) : 0;
    }
    case KEY_ENTER: return 1;
    case KEY_ESC:
    case MOUSE_RBUTTON_DOWN: return 2;
    default: return 0;
    }
}

// Works on the part of the panel that lies on the screen. If none does, or no image size is
// available, it returns false without drawing.
bool C_FORMULA_SETUP::bRun() {
    const int x1 = std::max(0, m_iLeft), y1 = std::max(0, m_iTop);
    const int x2 = std::min(iGetScreenWidth() - 1, m_iRight), y2 = std::min(iGetScreenHeight() - 1, m_iBottom);
    if (x2 < x1 || y2 < y1) return false;
    const int32_t lSize = lImageSize(x1, y1, x2, y2);
    if (lSize <= 0) return false;
    std::vector<uint8_t> vSaved(static_cast<size_t>(lSize));
    vGetImage(x1, y1, x2, y2, vSaved.data());
    vDrawPanel();
    int iResult = 0;
    while (iResult == 0) {
        vDrawFields();
        vFlushScreen();
        // A request to close the program ends the panel like ESC, before another key is waited
        // for.
        if (rKeyFilterHooks().bCheckExitRequest()) {
            iResult = 2;
            break;
        }
        iResult = iOnKey(iWaitKey());
    }
    // The strip lies above the panel: it goes first, then the panel's area.
    m_oPopup.vClose();
    vPutImage(x1, y1, vSaved.data());
    vFlushScreen();
    // The screen is already restored here, so leaving without saving needs nothing more.
    if (iResult != 1) return false;
    T_FormulaChartSettings t;
    t.sFormula = sValidFormulaNumber(m_sFormula);
    t.sPeriod = sValidAveragePeriod(m_sPeriod);
    // Any kind other than "1" is stored as "0", the line chart.
    t.sKind = m_sKind == "1" ? "1" : "0";
    t.iColour0 = m_iColour0;
    t.iColour1 = m_iColour1;
    m_rChart.vSaveSettings(t.sText());
    return true;
}

bool C_UCHART1::bOpenSetup(const T_Rect& rRect) {
    C_FORMULA_SETUP oPanel(*this, rRect);
    return oPanel.bRun();
}
