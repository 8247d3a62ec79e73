// The chart parameter panel: layout, drawing, the key loop and its keys.
#include "chart/framework/ChartSetup.h"

#include "chart/framework/ChartArgs.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>
#include <type_traits>

namespace {
// iOnChartKey finds the switch row by comparing it with these two whole texts, so the legend must
// hold one of them unchanged.
constexpr const char* kszMaShown = "=\tMA顯示切換   顯示";
constexpr const char* kszMaHidden = "=\tMA顯示切換 不顯示";

// Each byte counts as half the font size: 8 bytes at size 16 give 64 pixels.
int iTextWidth(const std::string& s, int fs) { return fs * static_cast<int>(s.size()) / 2; }

// The key part (before the tab) and the text part of a legend row.
void vSplitLegend(const std::string& s, std::string& sKey, std::string& sText, bool& bTab) {
    // The key part is cut to 49 bytes. A row without a tab is all text, and vMouse ignores a
    // double click on it.
    const size_t t = s.find('\t');
    bTab = t != std::string::npos;
    sKey = bTab ? s.substr(0, std::min<size_t>(t, 49)) : std::string();
    sText = bTab ? s.substr(t + 1) : s;
}
}  // namespace

// The legend has to be complete before vCalcWidth, because its widest row and its row count set
// the panel's size. The parameters are then kept twice: as one text, which iRun reads back on
// cancel, and as values per line, which serve as the defaults while the panel is open.
FO_CHART_SETUP::FO_CHART_SETUP(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                               const T_IniSectionRef* pSection, int iMaxLines, int iMinLines, bool bEditable)
    : m_pArgs(pArgs),
      m_iMaxLines(iMaxLines),
      m_iMinLines(iMinLines),
      m_rcArea(rArea),
      m_sName(sName),
      m_pSection(pSection),
      m_bEditable(bEditable) {
    m_iTop = rArea.top;
    // vCalcWidth keeps this bottom when the rows fit above it and replaces it otherwise; the top
    // is set anew in every case.
    m_iBottom = rArea.bottom;
    m_vLegend = {"ENTER\t儲存設定", "ESC\t放棄修改", "SPACE<-->\t顏色", "C_BS\t內定值"};
    // The two rows appear only when the number of lines can change.
    if (iMinLines < iMaxLines) {
        m_vLegend.push_back("PgUp\t減少均線");
        m_vLegend.push_back("PgDn\t增加均線");
    }
    if (m_sName == "VOL") {
        std::string s = m_pSection ? sIniGetText(C_IniKey(*m_pSection, "MA顯示_VOL"), "") : std::string();
        if (s.size() > 20) s.resize(20);
        // A missing or empty setting shows the averages; a text that reads as 0 hides them.
        m_bShowMa = s.empty() || std::atoi(s.c_str()) != 0;
        m_vLegend.push_back(m_bShowMa ? kszMaShown : kszMaHidden);
        m_vLegend.push_back("+\t 預估量開關");
    }
    vCalcWidth();
    if (m_pArgs) {
        std::ostringstream os;
        m_pArgs->vWriteText(os);
        m_sSnapshot = os.str();
        for (int i = 0; i < m_pArgs->iGetLineCount(); ++i) {
            m_vOpenPeriod.push_back(m_pArgs->iGetPeriod(i));
            m_vOpenColour.push_back(m_pArgs->iGetColour(i));
            m_vOpenKind.push_back(m_pArgs->iGetKind(i));
            m_vOpenWidth.push_back(m_pArgs->iGetWidth(i));
        }
    }
}

FO_CHART_SETUP::~FO_CHART_SETUP() = default;

// Never 0 or less, since vMouse divides by it to turn a pointer position into a row.
int FO_CHART_SETUP::iFontSize() const {
    const int fs = iGetFontSize();
    return fs > 0 ? fs : 16;
}

// Rows below the line count are lines; the rows after them, up to the row count, are extra values
// indexed from 0 again.
bool FO_CHART_SETUP::bIsLine(int iRow) const { return m_pArgs && iRow >= 0 && iRow < m_pArgs->iGetLineCount(); }

// Sets the panel's edges from the text lengths and centres it in the area. At font size 16, a
// longest row of 10 bytes gives 16 * 17 / 2 + 2 = 138 pixels and a legend of 14 bytes 112; in an
// area from 0 to 640 the margin is 195, so left is 195, the split 333 and right 446. The margin
// turns negative when the texts are wider than the area. It has to run again whenever the legend
// grows.
void FO_CHART_SETUP::vCalcWidth() {
    const int fs = iFontSize();
    size_t L = 0;
    for (int r = 0; m_pArgs && r < m_pArgs->iGetRowCount(); ++r) {
        char sz[50] = {};
        m_pArgs->vRowText(r, sz, sizeof sz);
        L = std::max(L, std::strlen(sz));
    }
    m_iRowsWidth = fs * (static_cast<int>(L) + 7) / 2 + 2;
    size_t uLegend = 0;
    for (const std::string& s : m_vLegend) uLegend = std::max(uLegend, s.size());
    m_iLegendWidth = fs * static_cast<int>(uLegend) / 2;
    const int iMargin = (m_rcArea.right - m_rcArea.left - m_iRowsWidth - m_iLegendWidth) / 2;
    m_iLeft = m_rcArea.left + iMargin;
    m_iRight = m_rcArea.right - iMargin + 1;
    m_iSplit = m_iLeft + m_iRowsWidth;
    // Room for the maximum number of lines is taken at once, so adding a line needs no new layout.
    const int n = std::max(static_cast<int>(m_vLegend.size()), m_iMaxLines);
    const int t = m_rcArea.bottom - fs * n - 2;
    // The title and the headings need two text rows and 3 pixels above m_iTop. With bottom 480,
    // size 16 and 8 rows, the top is 480 - 128 - 2 = 350, well over the 35 needed. When the rows
    // do not fit this way, the panel hangs from the area's top instead and its bottom follows from
    // the row count.
    if (t >= 2 * fs + 3) {
        m_iTop = t;
    } else if (m_rcArea.top > fs + 3) {
        m_iTop = m_rcArea.top + fs + 2;
        m_iBottom = m_iTop + fs * n + 2;
    } else {
        m_iTop = m_rcArea.top + 2 * fs + 2;
        m_iBottom = m_iTop + fs + 2 + fs * n;
    }
}

// With bOpenValue the line gets the colour it had when the panel opened; a line that did not exist
// then, or a call without the flag, gets the default of the parameter object. The period, kind and
// width below follow the same rule.
int FO_CHART_SETUP::iDefaultColour(int iLine, bool bOpenValue) {
    if (bOpenValue && iLine >= 0 && size_t(iLine) < m_vOpenColour.size()) return m_vOpenColour[size_t(iLine)];
    return m_pArgs ? m_pArgs->iDefaultColour(iLine) : 15;
}
int FO_CHART_SETUP::iDefaultPeriod(int iLine, bool bOpenValue) {
    if (bOpenValue && iLine >= 0 && size_t(iLine) < m_vOpenPeriod.size()) return m_vOpenPeriod[size_t(iLine)];
    return m_pArgs ? m_pArgs->iDefaultPeriod(iLine) : 0;
}
int FO_CHART_SETUP::iDefaultKind(int iLine, bool bOpenValue) {
    if (bOpenValue && iLine >= 0 && size_t(iLine) < m_vOpenKind.size()) return m_vOpenKind[size_t(iLine)];
    return m_pArgs ? m_pArgs->iDefaultKind(iLine) : 0;
}
int FO_CHART_SETUP::iDefaultWidth(int iLine, bool bOpenValue) {
    if (bOpenValue && iLine >= 0 && size_t(iLine) < m_vOpenWidth.size()) return m_vOpenWidth[size_t(iLine)];
    return m_pArgs ? m_pArgs->iDefaultWidth(iLine) : 1;
}

void FO_CHART_SETUP::vDrawRow(int iRow) {
    if (!m_pArgs || iRow < 0) return;
    const int fs = iFontSize(), y = iRowY(iRow);
    const bool bLine = bIsLine(iRow);
    const int iColour = bLine ? m_pArgs->iGetColour(iRow) : 15;
    const int iKind = bLine ? m_pArgs->iGetKind(iRow) : 0;
    const int iWidth = bLine ? m_pArgs->iGetWidth(iRow) : 1;
    // A blue line stays visible on a cyan row.
    vSetFillStyle(1, static_cast<uint32_t>(iColour == 1 ? 3 : 1));
    // The whole band is filled first, so a shorter text leaves nothing of the old one, and a row
    // past the last one ends up blank.
    vDrawBar(m_iLeft, y, m_iSplit - 1, y + fs - 1);
    if (iRow >= m_pArgs->iGetRowCount()) return;  // the row PgUp freed
    if (bLine) {
        vSetColor(iColour);
        vSetLineStyle(iKind, 0, iWidth);
        // At size 16 the sample ends 29 pixels from the left edge, just before the text at 32.
        vDrawLine(m_iLeft + 2, y + fs / 2, m_iLeft + 5 + 3 * (fs / 2), y + fs / 2);
        // The line style is drawing state that outlasts this call, so it goes back to the plain
        // thin line for the frame and the cursor.
        vSetLineStyle(0, 0, 1);
    }
    char sz[50] = {};
    m_pArgs->vRowText(iRow, sz, sizeof sz);
    vTextOut(m_iLeft + 2 * fs, y, sz, static_cast<uint32_t>(iColour));
}

int FO_CHART_SETUP::iDrawRows() {
    const int n = m_pArgs ? m_pArgs->iGetRowCount() : 0;
    for (int r = n - 1; r >= 0; --r) vDrawRow(r);
    // The index of the last row, where iRun puts the cursor first; -1 without rows.
    return n - 1;
}

// Without bClearFirst the frame has just filled the background. With it every row is repainted,
// and the row of the last double click is shown brighter.
void FO_CHART_SETUP::vDrawLegend(bool bClearFirst) {
    const int fs = iFontSize();
    for (size_t i = 0; i < m_vLegend.size(); ++i) {
        const int y = m_iTop + fs * static_cast<int>(i);
        if (bClearFirst) {
            vSetFillStyle(1, 1);
            vDrawBar(m_iSplit + 1, y, m_iRight, y + fs - 1);
        }
        std::string sKey, sText;
        bool bTab = false;
        vSplitLegend(m_vLegend[i], sKey, sText, bTab);
        if (bTab) vTextOut(m_iSplit + 1, y, sKey, 12);
        const int iColour = bClearFirst && static_cast<int>(i) == m_iHighlight ? 15 : 7;
        // The text is right-aligned by its computed width, the key left-aligned at the split.
        vTextOut(m_iRight - iTextWidth(sText, fs), y, sText, static_cast<uint32_t>(iColour));
    }
}

void FO_CHART_SETUP::vDrawFrame() {
    const int fs = iFontSize();
    // iRun saves and restores the screen under this same rectangle, cut to the screen. A change
    // here must be made there too, or parts of the panel stay behind when it closes.
    const int x1 = m_iLeft - 4, y1 = m_iTop - 2 * fs - 3, x2 = m_iRight + 4, y2 = m_iBottom;
    vSetFillStyle(1, 1);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 15);
    const std::string sTitle = "☆☆ 修 改 參 數 ☆☆";
    // Centred by a fixed width of 21 half characters: four stars and four ideographs of two each,
    // and five spaces. Half of that is 84 pixels at size 16.
    vTextOut((m_iLeft + m_iRight) / 2 - 21 * fs / 4, m_iTop - 2 * fs - 1, sTitle, 15);
    const int yh = m_iTop - fs;
    vSetFillStyle(1, 8);
    vDrawBar(m_iLeft - 2, yh, m_iSplit - 1, m_iTop - 1);
    vTextOut((m_iLeft - 2 + m_iSplit) / 2 - iTextWidth(m_sName, fs) / 2, yh, m_sName, 15);
    vSetFillStyle(1, 2);
    vDrawBar(m_iSplit + 1, yh, m_iRight + 2, m_iTop - 1);
    const std::string sSection = m_pSection ? m_pSection->pszName() : "";
    vTextOut((m_iSplit + 1 + m_iRight + 2) / 2 - iTextWidth(sSection, fs) / 2, yh, sSection, 15);
    vSetColor(15);
    vDrawLine(x1 + 1, yh - 1, x2 - 1, yh - 1);
    vDrawLine(m_iSplit, yh, m_iSplit, y2 - 1);
    vDrawLegend(false);
}

// Stores the typed number in the parameters at once, so there is no separate commit on leaving the
// row. With three lines, row 4 is extra value 1. The text is then rewritten from what the object
// holds, so the next digit is appended to the stored number, not to what was typed.
void FO_CHART_SETUP::vApplyEntry(int iRow, char* pszEntry, size_t uEntrySize) {
    if (!m_pArgs || iRow < 0 || iRow >= m_pArgs->iGetRowCount()) return;
    const int v = std::atoi(pszEntry);
    const int iLines = m_pArgs->iGetLineCount();
    int iStored;
    if (iRow < iLines) {
        m_pArgs->vSetPeriod(iRow, v);
        iStored = m_pArgs->iGetPeriod(iRow);
    } else {
        m_pArgs->vSetExtra(iRow - iLines, v);
        iStored = m_pArgs->iGetExtra(iRow - iLines);
    }
    // The entry always shows the stored value.
    std::snprintf(pszEntry, uEntrySize, "%d", iStored);
}

// A line left with period 0 gets back its period from the opening, or the object's default if it
// is new. It must run before iRow changes, as it works on the row being left.
void FO_CHART_SETUP::vLeaveRow(int iRow) {
    if (!bIsLine(iRow) || m_pArgs->iGetPeriod(iRow) != 0) return;
    m_pArgs->vSetPeriod(iRow, iDefaultPeriod(iRow, true));
    vDrawRow(iRow);
}

// A double click on the legend acts as the key named there; a single press on the rows moves the
// cursor.
void FO_CHART_SETUP::vMouse(int iKey, int& iRow, char* pszEntry) {
    int x = 0, y = 0;
    if (!bGetMousePos(x, y)) return;
    const int fs = iFontSize();
    if (iKey == MOUSE_LBUTTON_DBLCLK) {
        if (x < m_iSplit + 1 || x >= m_iRight || y < m_iTop || y >= m_iTop + fs * static_cast<int>(m_vLegend.size()))
            return;
        // The bounds above keep this index inside the legend: with the top at 350 and size 16, y =
        // 383 gives 33 / 16 = 2, the third row.
        const size_t i = static_cast<size_t>((y - m_iTop) / fs);
        std::string sKey, sText;
        bool bTab = false;
        vSplitLegend(m_vLegend[i], sKey, sText, bTab);
        if (!bTab) return;
        // The names must equal the legend's text before the tab. The colour row stands for three
        // keys and sends the right arrow.
        static const struct {
            const char* pszKey;
            int iCode;
        } kKeys[] = {{"ENTER", KEY_ENTER}, {"ESC", KEY_ESC}, {"C_BS", (KEY_CTRL | KEY_BACKSPACE)}, {"PgUp", KEY_PGUP},
                     {"PgDn", KEY_PGDN},   {"+", '+'},       {"-", '-'},                   {"/", '/'},
                     {"SPACE<-->", KEY_RIGHT}, {"Tab", KEY_TAB}, {"TAB", KEY_TAB},        {"=", '='},
                     {"T", 'T'}};
        iBugOut(0, "[參數設定] 雙擊 (%d,%d) %s", x, y, m_vLegend[i].c_str());
        for (const auto& k : kKeys)
            if (sKey == k.pszKey) {
                // The key goes through the input queue, so it is handled on a later turn of iRun's
                // loop like a pressed one.
                bPostKey(k.iCode, 0);
                // The next redraw of the legend in iRun shows this row lit and then clears the
                // mark.
                m_iHighlight = static_cast<int>(i);
                return;
            }
        m_iHighlight = -1;
        return;
    }
    if (iKey == MOUSE_LBUTTON_DOWN && m_pArgs && x > m_iLeft && x <= m_iSplit - 1 && y >= m_iTop && y <= m_iBottom) {
        const int r = (y - m_iTop) / fs;
        if (r >= m_pArgs->iGetRowCount()) return;
        vLeaveRow(iRow);
        iRow = r;
        // The typed text belongs to the row just left; kept, it would be extended by digits meant
        // for the new row.
        pszEntry[0] = 0;
    }
}

// The end of the panel, the rows and the lines' colours.
int FO_CHART_SETUP::iOnRowKey(int iKey, int& iRow, char* pszEntry) {
    const int iLines = m_pArgs->iGetLineCount();
    const int iRows = m_pArgs->iGetRowCount();
    // Result 0 keeps the panel open, 2 closes it and keeps the changes, 3 closes it and takes them
    // back; kKeyNotTaken passes the key to the next handler.
    switch (iKey) {
        case KEY_ESC:
        case KEY_CLOSING:
        case MOUSE_RBUTTON_DOWN: return 3;
        // The row is left first, so that a period of 0 is not accepted with the rest.
        case KEY_ENTER: vLeaveRow(iRow); return 2;
        case KEY_UP:
            if (iRow > 0) {
                vLeaveRow(iRow);
                pszEntry[0] = 0;
                --iRow;
            }
            return 0;
        case KEY_DOWN:
            if (iRow + 1 < iRows) {
                vLeaveRow(iRow);
                pszEntry[0] = 0;
                ++iRow;
            }
            return 0;
        case KEY_LEFT:
            if (bIsLine(iRow)) {
                // Colours run in a ring from 0 to 15: left goes up and from 15 to 0, right goes
                // down and from 0 to 15.
                const int c = m_pArgs->iGetColour(iRow) + 1;
                m_pArgs->vSetColour(iRow, c >= 16 ? 0 : c);
                vDrawRow(iRow);
            }
            return 0;
        case KEY_RIGHT:
            if (bIsLine(iRow)) {
                const int c = m_pArgs->iGetColour(iRow) - 1;
                m_pArgs->vSetColour(iRow, c < 0 ? 15 : c);
                vDrawRow(iRow);
            }
            return 0;
        case KEY_SPACE:
            for (int i = 0; i < iLines; ++i) {
                // Takes the object's default colours, not those from the opening.
                m_pArgs->vSetColour(i, iDefaultColour(i, false));
                vDrawRow(i);
            }
            return 0;
        default: break;
    }
    return kKeyNotTaken;
}

// The typed entry, the defaults and the number of lines.
int FO_CHART_SETUP::iOnEditKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) {
    const int iLines = m_pArgs->iGetLineCount();
    const int iRows = m_pArgs->iGetRowCount();
    const size_t uLen = std::strlen(pszEntry);
    switch (iKey) {
        case KEY_BACKSPACE:
            if (!m_bEditable) return 0;
            // Dropping a digit stores the shorter number at once: "123" becomes 12.
            if (uLen >= 2) {
                pszEntry[uLen - 1] = 0;
                vApplyEntry(iRow, pszEntry, uEntrySize);
            } else if (uLen == 1) {
                // Removing the last character undoes the row: a line gets back all four values
                // from the opening, an extra value becomes 0. With nothing typed the row is only
                // redrawn.
                if (bIsLine(iRow)) {
                    m_pArgs->vSetPeriod(iRow, iDefaultPeriod(iRow, true));
                    m_pArgs->vSetColour(iRow, iDefaultColour(iRow, true));
                    m_pArgs->vSetKind(iRow, iDefaultKind(iRow, true));
                    m_pArgs->vSetWidth(iRow, iDefaultWidth(iRow, true));
                } else if (iRow >= iLines && iRow < iRows) {
                    m_pArgs->vSetExtra(iRow - iLines, 0);
                }
                pszEntry[0] = 0;
            }
            vDrawRow(iRow);
            return 0;
        case KEY_CTRL | KEY_BACKSPACE: {
            if (!m_bEditable) return 0;
            m_pArgs->vSetDefaults();
            // Marked after the reset, so that going back to the defaults counts as a change as
            // well.
            m_pArgs->vSetChanged(true);
            // The larger of the old and new row counts, so that rows the defaults took away are
            // painted blank.
            const int n = std::max(iRows, m_pArgs->iGetRowCount());
            for (int r = 0; r < n; ++r) vDrawRow(r);
            pszEntry[0] = 0;
            iRow = m_pArgs->iGetRowCount() - 1;
            return 0;
        }
        case KEY_PGUP: {
            if (!m_bEditable || iLines <= m_iMinLines) return 0;
            // The last line goes and the extra values move up one row. With 4 lines and 2 extra
            // values, rows 3 to 5 are redrawn and row 5 becomes blank.
            const int iRemoved = iLines - 1;
            m_pArgs->vDeleteLine(iRemoved);
            pszEntry[0] = 0;
            if (iRow >= iRemoved) iRow = iRemoved - 1;  // -1 when no line is left
            for (int r = iRemoved; r <= iRows - 1; ++r) vDrawRow(r);
            return 0;
        }
        case KEY_PGDN: {
            if (!m_bEditable || iLines >= m_iMaxLines) return 0;
            const int n = iLines;
            // A line removed earlier in this panel comes back with its values from the opening;
            // one beyond those gets the object's defaults.
            m_pArgs->vInsertLine(n, iDefaultPeriod(n, true), iDefaultColour(n, true), iDefaultKind(n, true),
                                 iDefaultWidth(n, true));
            for (int r = n; r < m_pArgs->iGetRowCount(); ++r) vDrawRow(r);
            pszEntry[0] = 0;
            // From the last line the cursor follows to the new one: the key is replaced by
            // KEY_DOWN and result 1 makes iRun call iOnKey again with it, so the usual steps for
            // leaving a row run too.
            if (iRow == n - 1 && n > 0) {
                iKey = KEY_DOWN;
                return 1;
            }
            return 0;
        }
        default: break;
    }
    return kKeyNotTaken;
}

// The switches and styles of particular charts, and the mouse.
int FO_CHART_SETUP::iOnChartKey(int iKey, int& iRow, char* pszEntry, size_t uEntrySize) {
    switch (iKey) {
        case '=':
            if (m_sName == "VOL" || m_sName == "K") {
                m_bShowMa = !m_bShowMa;
                for (std::string& s : m_vLegend)
                    if (s == kszMaShown || s == kszMaHidden) s = m_bShowMa ? kszMaShown : kszMaHidden;
            }
            return 0;
        case '+':
            if (m_sName != "VOL") return 0;
            // This switch lies outside the parameters, so the snapshot does not cover it; the
            // panel closes at once as accepted.
            vSetTekGuessBar(!bTekGuessBarOn());
            return 2;
        case 'T':
            if (m_sName == "K" && bIsLine(iRow)) {
                int iKind = m_pArgs->iGetKind(iRow), iWidth = m_pArgs->iGetWidth(iRow);
                T_Rect r;
                r.left = m_iLeft;
                r.top = m_iTop;
                r.right = m_iRight + 4;
                r.bottom = m_iBottom;
                // The chooser works on copies, which reach the parameters only when it returns
                // true.
                if (bChooseLineStyle(m_pArgs->iGetColour(iRow), iKind, iWidth, r)) {
                    m_pArgs->vSetKind(iRow, iKind);
                    m_pArgs->vSetWidth(iRow, iWidth);
                    vDrawRow(iRow);
                }
            }
            return 0;
        case '/':
            if (m_bEditable && (m_sName == "日燭線" || m_sName == "三陽線") && bIsLine(iRow)) {
                const int p = m_pArgs->iGetPeriod(iRow);
                const int iNormal = iRow == 0 ? 5 : iRow == 1 ? 22 : m_pArgs->iDefaultPeriod(iRow);
                // Each press moves on in a ring: any ordinary period, then -2, then -1, then the
                // row's normal period. Row 0 goes 5, -2, -1, 5 and row 1 ends at 22; a period of
                // 10 in row 0 therefore comes back as 5.
                const int v = p == -1 ? iNormal : p == -2 ? -1 : -2;
                std::snprintf(pszEntry, uEntrySize, "%d", v);
                vApplyEntry(iRow, pszEntry, uEntrySize);
                vDrawRow(iRow);
                // Cleared so that the next digit starts a new number and is not appended to the
                // "-2" just shown.
                pszEntry[0] = 0;
            }
            return 0;
        case MOUSE_LBUTTON_DBLCLK:
        case MOUSE_LBUTTON_DOWN: vMouse(iKey, iRow, pszEntry); return 0;
        default: break;
    }
    return kKeyNotTaken;
}

// Offers the key to the three handlers in turn, and the first that takes it decides the result;
// digits come last. Key and row are references because a handler may replace the key for another
// call or move the cursor. Without parameters only the closing keys have an effect.
int FO_CHART_SETUP::iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) {
    if (!m_pArgs) return iKey == KEY_ESC || iKey == KEY_CLOSING || iKey == MOUSE_RBUTTON_DOWN ? 3
                         : iKey == KEY_ENTER                                                  ? 2
                                                                                              : 0;
    if (const int r = iOnRowKey(iKey, iRow, pszEntry); r != kKeyNotTaken) return r;
    if (const int r = iOnEditKey(iKey, iRow, pszEntry, uEntrySize); r != kKeyNotTaken) return r;
    if (const int r = iOnChartKey(iKey, iRow, pszEntry, uEntrySize); r != kKeyNotTaken) return r;
    const size_t uLen = std::strlen(pszEntry);
    if (iKey >= '0' && iKey <= '9') {
        // At most four characters, and none without a row. Each digit is stored as it comes: 2 and
        // then 0 store 2, then 20.
        if (m_bEditable && iRow >= 0 && uLen < 4 && uLen + 1 < uEntrySize) {
            pszEntry[uLen] = static_cast<char>(iKey);
            pszEntry[uLen + 1] = 0;
            vApplyEntry(iRow, pszEntry, uEntrySize);
            vDrawRow(iRow);
        }
    }
    return 0;
}

// Runs on every way out of iRun's key loop, a cancel included, so cancelling does not take this
// switch back. Charts other than the two named here write nothing.
void FO_CHART_SETUP::vSaveMaSwitch() {
    if (!m_pSection) return;
    const char* pszKey = m_sName == "VOL" ? "MA顯示_VOL" : m_sName == "K" ? "MA顯示" : nullptr;
    if (!pszKey) return;
    C_IniKey(*m_pSection, pszKey).bWriteInt(m_bShowMa ? 1 : 0);
}

// Shows the panel over the current screen and runs its key loop until a key closes it. Returns 0
// when cancelled or when the panel could not open, and at least 1 when accepted. The two rebuild
// exceptions leave through here after the screen has been restored.
int FO_CHART_SETUP::iRun() {
    const int fs = iFontSize();
    // A panel wider or taller than its area reaches past the screen's edges:
    // the saved rectangle is the part on the screen.
    const int x1 = std::max(0, m_iLeft - 4), y1 = std::max(0, m_iTop - 2 * fs - 3);
    const int x2 = std::min(iGetScreenWidth() - 1, m_iRight + 4), y2 = std::min(iGetScreenHeight() - 1, m_iBottom);
    if (x2 < x1 || y2 < y1) return 0;
    // Without a usable size or the memory for the saved image the panel does not open, as the
    // screen could not be put back; the parameters are still untouched.
    const int32_t lSize = lImageSize(x1, y1, x2, y2);
    if (lSize <= 0) return 0;
    std::vector<uint8_t> vSaved;
    try {
        vSaved.resize(static_cast<size_t>(lSize));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    vGetImage(x1, y1, x2, y2, vSaved.data());
    auto vRestore = [&] { vPutImage(x1, y1, vSaved.data()); };
    vDrawFrame();
    int iRow = iDrawRows();
    char szEntry[20] = {};
    int iResult = 0;
    try {
        while (iResult != 2 && iResult != 3) {
            // Write mode 1 makes the second drawing of the same frame erase the first. Both calls
            // must therefore see the same row and the same pixels, which is why the second comes
            // before iOnKey, which may move the cursor or repaint rows.
            auto vCursor = [&] {
                if (iRow < 0) return;
                const int y = iRowY(iRow);
                vSetWriteMode(1);
                vDrawRectangleColor(m_iLeft, y - 1, m_iSplit - 2, y + fs, 10);
                vSetWriteMode(0);
            };
            vCursor();
            // The waiting call comes next, so the cursor and the last changes must be on the
            // screen by now.
            vFlushScreen();
            int iKey = iWaitKey();
            vCursor();
            // Repeats while a handler has put another key into iKey, without waiting for input.
            do iResult = iOnKey(iKey, iRow, szEntry, sizeof szEntry);
            while (iResult == 1);
            // Wheel and pointer moves leave the legend alone, so they neither repaint it nor end
            // the highlight.
            if (iKey < MOUSE_WHEEL_UP || iKey > MOUSE_MOVE) {
                vDrawLegend(true);
                m_iHighlight = -1;
            }
        }
    } catch (const EXP_JPTOP_CHANGED&) {
        // A panel asking for its chart to be rebuilt (the data choice of the
        // large-trader panels changed): the screen comes back, the caller rebuilds.
        vSaveMaSwitch();
        vRestore();
        // The snapshot is not read back on this way out, so the caller rebuilds with the
        // parameters as the panel left them.
        throw EXP_JPTOP_CHANGED{};
    } catch (const EXP_JPTOP_LINE_CHANGED&) {
        vSaveMaSwitch();
        vRestore();
        throw EXP_JPTOP_LINE_CHANGED{};
    } catch (...) {
        // Any other exception ends the panel like a cancel, with the parameters read back from the
        // snapshot.
        iResult = 3;
    }
    vSaveMaSwitch();
    vRestore();
    vFlushScreen();
    // At least 1, because bRunChartSetup takes 0 as not accepted.
    if (iResult == 2) return std::max(1, m_iResult);
    if (m_pArgs) {
        std::istringstream is(m_sSnapshot);
        m_pArgs->vReadText(is);
    }
    // Comes after the snapshot is read, so what a derived panel puts back here is not overwritten
    // by it.
    vAfterCancel();
    return 0;
}

int FO_CHART_SETUP_LINESPECIAL::iDefaultColour(int iLine, bool bOpenValue) {
    if (bOpenValue && iLine >= 0 && size_t(iLine) < m_vOpenColour.size()) return m_vOpenColour[size_t(iLine)];
    return m_pArgs ? m_pArgs->iDefaultColour(iLine + 1) : 15;
}

int FO_CHART_SETUP_LINESPECIAL::iDefaultPeriod(int iLine, bool bOpenValue) {
    if (iLine == 0) return bOpenValue && !m_vOpenPeriod.empty() ? m_vOpenPeriod[0] : iFirstPeriod();
    if (bOpenValue && iLine > 0 && size_t(iLine) < m_vOpenPeriod.size()) return m_vOpenPeriod[size_t(iLine)];
    return m_pArgs ? m_pArgs->iDefaultPeriod(iLine) : 0;
}

// The number of item rows is the number of extra values at the opening and stays fixed while the
// panel runs.
FO_CHART_SETUP_ITEM::FO_CHART_SETUP_ITEM(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                                         const T_IniSectionRef* pSection, int iMaxLines, int iMinLines,
                                         bool bEditable)
    : FO_CHART_SETUP(pArgs, rArea, sName, pSection, iMaxLines, iMinLines, bEditable),
      m_iItemCount(pArgs ? pArgs->iGetExtraCount() : 0) {}

int FO_CHART_SETUP_ITEM::iDrawRows() {
    for (int r = m_iItemCount - 1; r >= 0; --r) vDrawRow(r);
    // Called when the rows are done, so what it draws is not painted over by them.
    vAfterDrawRows();
    return m_iItemCount - 1;
}

// Without m_bItemKeys the panel handles keys just as its base does.
int FO_CHART_SETUP_ITEM::iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) {
    if (!m_bItemKeys || !m_pArgs) return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
    switch (iKey) {
        case KEY_DOWN:
            // The cursor stays inside both the object's rows and the items.
            if (iRow < m_pArgs->iGetRowCount() - 1 && iRow < m_iItemCount - 1) {
                vLeaveRow(iRow);
                pszEntry[0] = 0;
                ++iRow;
            }
            return 0;
        case KEY_PGUP:
        // Taken without effect, so the base cannot change the number of lines.
        case KEY_PGDN: return 0;
        case KEY_CTRL | KEY_BACKSPACE:
            m_pArgs->vSetDefaults();
            m_pArgs->vSetChanged(true);
            for (int r = 0; r < m_iItemCount; ++r) vDrawRow(r);
            pszEntry[0] = 0;
            iRow = m_iItemCount - 1;
            return 0;
        case KEY_SPACE:
            // An item row that holds no line keeps its colour.
            for (int r = 0; r < m_iItemCount; ++r)
                if (bIsLine(r)) {
                    m_pArgs->vSetColour(r, iDefaultColour(r, false));
                    vDrawRow(r);
                }
            return 0;
        default: return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
    }
}

// Edits one line whose period is picked from a list, not typed. With both line limits at 1 the
// base adds no rows for changing the line count, so PgUp and PgDn are free to step through the
// list.
FO_CHART_SETUP_EQUITY::FO_CHART_SETUP_EQUITY(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                                             const T_IniSectionRef* pSection)
    : FO_CHART_SETUP(pArgs, rArea, sName, pSection, 1, 1, true) {
    m_vLegend.push_back("PgUp\t參數切換");
    m_vLegend.push_back("PgDn\t參數切換");
    // The base has laid out the panel for the shorter legend, so the size is worked out again.
    vCalcWidth();
    if (!m_pArgs || m_pArgs->iGetLineCount() < 1) throw EXP_CHART_ARGS{};
    // Turns the line's current period into its place in the list, where PgUp and PgDn start.
    m_iChoice = m_pArgs->iGetPanelValue(m_pArgs->iGetPeriod(m_pArgs->iGetLineCount() - 1));
}

// The flag is ignored because callers here pass a place in the list of periods, for which no
// opening value exists.
int FO_CHART_SETUP_EQUITY::iDefaultPeriod(int iLine, bool) { return m_pArgs ? m_pArgs->iDefaultPeriod(iLine) : 0; }

void FO_CHART_SETUP_EQUITY::vSetChosenPeriod(int iRow) {
    if (bIsLine(iRow)) m_pArgs->vSetPeriod(iRow, iDefaultPeriod(m_iChoice, false));
    vDrawRow(m_pArgs->iGetLineCount() - 1);
}

int FO_CHART_SETUP_EQUITY::iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) {
    if (!m_pArgs) return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
    switch (iKey) {
        case KEY_PGUP:
            // Stops at the ends of the list and does not wrap; the period is set again even there.
            if (m_iChoice > 0) --m_iChoice;
            vSetChosenPeriod(iRow);
            return 0;
        case KEY_PGDN:
            if (m_iChoice < m_pArgs->iGetChoiceCount() - 1) ++m_iChoice;
            vSetChosenPeriod(iRow);
            return 0;
        case KEY_ENTER:
            if (bIsLine(iRow)) m_pArgs->vSetPeriod(iRow, iDefaultPeriod(m_iChoice, false));
            return 2;
        case KEY_UP:
        case KEY_DOWN: return 0;
        case KEY_CTRL | KEY_BACKSPACE:
            m_pArgs->vSetDefaults();
            m_pArgs->vSetChanged(true);
            // The choice of the period the defaults just gave the line, so the
            // line keeps its class default even where the object's default
            // choice index names another entry of its list.
            m_iChoice = m_pArgs->iGetLineCount() > 0
                            ? m_pArgs->iGetPanelValue(m_pArgs->iGetPeriod(m_pArgs->iGetLineCount() - 1))
                            : m_pArgs->iGetChoice();
            // Without a line under the cursor vSetChosenPeriod would store nothing.
            if (!bIsLine(iRow)) iRow = m_pArgs->iGetLineCount() - 1;
            pszEntry[0] = 0;
            vSetChosenPeriod(iRow);
            return 0;
        default:
            // Digits are dropped, so the period can come only from the list.
            if (iKey >= '0' && iKey <= '9') return 0;
            return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
    }
}

FO_CHART_SETUP_INDEX_OPEN_VOL::FO_CHART_SETUP_INDEX_OPEN_VOL(C_CHART_ARGS* pArgs, const T_Rect& rArea,
                                                             const std::string& sName,
                                                             const T_IniSectionRef* pSection, int iMaxLines,
                                                             int iMinLines, bool bEditable)
    : FO_CHART_SETUP(pArgs, rArea, sName, pSection, iMaxLines, iMinLines, bEditable),
      m_iOpenKind(pArgs ? pArgs->iIsItemMarked(0, 0) : 0) {}

void FO_CHART_SETUP_INDEX_OPEN_VOL::vDrawKindRow() {
    if (!m_pArgs) return;
    const int fs = iFontSize();
    vSetFillStyle(1, 1);
    vDrawBar(m_iLeft, m_iTop, m_iSplit - 1, m_iTop + fs - 1);
    const int k = m_pArgs->iIsItemMarked(0, 0);
    vTextOut(m_iLeft + fs, m_iTop, "線圖", k == 0 ? 15u : 7u);
    vTextOut(m_iLeft + 4 * fs, m_iTop, "長條圖", k == 1 ? 15u : 7u);
}

void FO_CHART_SETUP_INDEX_OPEN_VOL::vDrawRow(int iItem) {
    if (!m_pArgs || iItem < 0) return;
    // Items sit one row lower than in the base, below the kind row: item 0 is on display row 1.
    const int fs = iFontSize(), y = iRowY(iItem + 1);
    const bool bLine = bIsLine(iItem);
    const int iColour = bLine ? m_pArgs->iGetColour(iItem) : 15;
    vSetFillStyle(1, static_cast<uint32_t>(iColour == 1 ? 3 : 1));
    vDrawBar(m_iLeft, y, m_iSplit - 1, y + fs - 1);
    // Redrawing the first item renews the kind row as well, so a full redraw needs no separate
    // call unless there are no items.
    if (iItem == 0) vDrawKindRow();
    if (iItem >= m_pArgs->iGetRowCount()) return;
    if (bLine) {
        vSetFillStyle(1, static_cast<uint32_t>(iColour));
        vDrawBar(m_iLeft + 2, y + fs / 2 - 1, m_iLeft + 5 + 3 * (fs / 2), y + fs / 2);
    }
    char sz[50] = {};
    m_pArgs->vRowText(iItem, sz, sizeof sz);
    vTextOut(m_iLeft + 2 * fs, y, sz, static_cast<uint32_t>(iColour));
}

int FO_CHART_SETUP_INDEX_OPEN_VOL::iDrawRows() {
    const int n = m_pArgs ? m_pArgs->iGetRowCount() : 0;
    for (int r = n - 1; r >= 0; --r) vDrawRow(r);
    // Without any item the kind row is still there.
    if (n == 0) vDrawKindRow();
    // The display row of the last item: with 3 items the rows are 0 to 3. Without items it is 0,
    // the kind row.
    return n;
}

// iRow counts display rows here, with 0 as the kind row; anything that works on a line needs iRow
// - 1.
int FO_CHART_SETUP_INDEX_OPEN_VOL::iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) {
    if (!m_pArgs) return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
    switch (iKey) {
        case KEY_LEFT:
        case KEY_RIGHT:
            // On an item row the arrows change the line's colour, which the base does.
            if (iRow != 0) break;
            // Left chooses the line, right the bars. The mark changes at once, not on ENTER.
            m_pArgs->vSetItemMark(0, iKey == KEY_LEFT ? 0 : 1);
            vDrawKindRow();
            return 0;
        case KEY_UP:
            if (iRow >= 1) {
                // From the kind row, as in the KEY_DOWN case, this index can be -1, which
                // vLeaveRow ignores.
                vLeaveRow(iRow - 1);
                pszEntry[0] = 0;
                --iRow;
            }
            return 0;
        case KEY_DOWN:
            if (iRow < m_pArgs->iGetRowCount()) {
                vLeaveRow(iRow - 1);
                pszEntry[0] = 0;
                ++iRow;
            }
            return 0;
        case MOUSE_LBUTTON_DOWN: {
            int x = 0, y = 0;
            if (!bGetMousePos(x, y)) return 0;
            if (x <= m_iLeft || x > m_iSplit - 1 || y < m_iTop || y > m_iBottom) return 0;
            const int r = (y - m_iTop) / iFontSize();
            // The row equal to the item count is still valid, as the kind row takes one.
            if (r > m_pArgs->iGetRowCount()) return 0;
            vLeaveRow(iRow - 1);
            iRow = r;
            pszEntry[0] = 0;
            return 0;
        }
        default: break;
    }
    // The base works on items: the display row less the kind row (-1 on it,
    // where the keys acting on a line do nothing).
    int iItem = iRow - 1;
    const int iResult = FO_CHART_SETUP::iOnKey(iKey, iItem, pszEntry, uEntrySize);
    // The base may have moved the cursor. With three lines and no extra values, PgUp on display
    // row 3 passes item 2, gets back 1 and ends on display row 2.
    iRow = iItem + 1;
    return iResult;
}

void FO_CHART_SETUP_INDEX_OPEN_VOL::vAfterCancel() {
    if (m_pArgs) m_pArgs->vSetItemMark(0, m_iOpenKind);
}

// Builds the panel class for the variant, runs it once and reports whether the changes were
// accepted. An unknown variant gets the plain panel, and the rebuild exceptions of iRun pass
// through to the caller.
bool C_ChartSetupPanel::bRunChartSetup(C_CHART_ARGS& rArgs, const T_Rect& rRect, const std::string& sChartName,
                                       const T_IniSectionRef& rSection, int iMaxLines, int iMinLines,
                                       bool bEditable, int iVariant) {
    // The tag carries only a type, so one body can build each panel class with the same arguments;
    // the panel lives just for the run.
    auto run = [&](auto tag) {
        typename decltype(tag)::type p(&rArgs, rRect, sChartName, &rSection, iMaxLines, iMinLines, bEditable);
        return p.iRun() != 0;
    };
    switch (iVariant) {
        case SETUP_LINESPECIAL: return run(std::type_identity<FO_CHART_SETUP_LINESPECIAL>{});
        case SETUP_FUTURE_LINESPECIAL: return run(std::type_identity<FO_CHART_SETUP_FUTURE_LINESPECIAL>{});
        case SETUP_BARSPECIAL: return run(std::type_identity<FO_CHART_SETUP_BARSPECIAL>{});
        case SETUP_FUTURE_SPECIAL: return run(std::type_identity<FO_CHART_SETUP_Future_SPECIAL>{});
        default: return run(std::type_identity<FO_CHART_SETUP>{});
    }
}
