/*
 * Draws five DIF lines, each taken from a temporary document with its own time unit and bar length
 * and laid over the bars of this chart. vCompute obtains each document from the installed maker,
 * and vMapLine reduces it to values with the chart positions they belong to. vRecalcRange then
 * picks the points in view for each line, and vDrawLines and vDrawCaptions rely on that choice.
 * The settings live in m_tLines instead of an argument vector: they are read from the section at
 * construction, edited in place by the panel and written back by the destructor if changed.
 */
#include "chart/indicators/MdiffChart.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace {

constexpr int kDefaultColours[C_MDIFF::kLines] = {14, 10, 11, 9, 6};
constexpr const char* kUnitCaptions[] = {"DAY", "WEEK", "MON", "5MIN", "MIN1"};
constexpr const char* kUnitNames[] = {"日  線", "週  線", "月  線", "五分線", "一分線"};

// The lock and the maker are local statics, so they exist by their first use even if another
// source file installs the maker during its own static initialisation.
std::mutex& rMakerLock() {
    static std::mutex m;
    return m;
}
F_MdiffDocMaker& rMaker() {
    static F_MdiffDocMaker f;
    return f;
}

std::string sLineKey(const std::string& sChart, int iLine) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "參數 %s~%d", sChart.c_str(), iLine);
    return sz;
}

// One exponential average as the chart keeps it: a running mean for the
// first n records, then ((n - 1) x previous + 2P) / (n + 1).
std::vector<float> vAverage(const std::vector<float>& vPrice, int n) {
    std::vector<float> v(vPrice.size());
    float fPrev = 0;
    for (size_t i = 0; i < vPrice.size(); ++i) {
        const float p = vPrice[i];
        // With n = 3 the prices 10, 20, 30, 40 give the means 10, 15 and 20, then (2 x 20 + 2 x
        // 40) / 4 = 30.
        if (static_cast<int64_t>(i) < n) fPrev = (p - fPrev) / static_cast<float>(i + 1) + fPrev;
        else fPrev = (static_cast<float>(n - 1) * fPrev + 2 * p) / static_cast<float>(n + 1);
        v[i] = fPrev;
    }
    return v;
}

}  // namespace

// Must have run before the first vCompute, which throws EXP_MDIFF_CONSTRUCT while no maker is
// installed.
void vSetMdiffDocMaker(F_MdiffDocMaker fn) {
    std::lock_guard<std::mutex> l(rMakerLock());
    rMaker() = std::move(fn);
}

C_MDIFF::C_MDIFF(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_TEKCHART(pDoc, rSection, nullptr, "MDIF") {
    m_iChartId = 57;
    m_dwFlags |= 0x2;
    vSetSeries(pNewSeriesArray(kLines), kLines);
    vReadLines();
    vMakeCaptions();
}

C_MDIFF::~C_MDIFF() {
    if (m_bChanged) vWriteLines();
}

T_MdiffLine C_MDIFF::tDefaultLine(int k) {
    T_MdiffLine t;
    t.iN = k + 1;
    t.iColour = kDefaultColours[std::clamp(k, 0, kLines - 1)];
    return t;
}

// Leaves rLine untouched unless five integers are read and all of them fit 32 bits. Text after the
// fifth number is ignored.
bool C_MDIFF::bParseLine(const std::string& sText, T_MdiffLine& rLine) {
    std::istringstream is(sText);
    long long a[5];
    for (long long& v : a)
        if (!(is >> v)) return false;
    for (long long v : a)
        if (v < INT32_MIN || v > INT32_MAX) return false;
    rLine = T_MdiffLine{static_cast<int32_t>(a[0]), static_cast<int32_t>(a[1]), static_cast<int32_t>(a[2]),
                        static_cast<int32_t>(a[3]), static_cast<int32_t>(a[4])};
    return true;
}

const char* C_MDIFF::pszUnitCaption(int iUnit) { return iUnit >= 0 && iUnit <= 4 ? kUnitCaptions[iUnit] : ""; }
const char* C_MDIFF::pszUnitName(int iUnit) { return iUnit >= 0 && iUnit <= 4 ? kUnitNames[iUnit] : ""; }

void C_MDIFF::vReadLines() {
    for (int k = 0; k < kLines; ++k) {
        // The default goes in first, so an unusable section, a missing key or text that does not
        // parse leaves a complete line.
        m_tLines[static_cast<size_t>(k)] = tDefaultLine(k);
        if (!m_tSection.rRef().bUsable()) continue;
        const std::string sKey = sLineKey(m_sName, k + 1);
        T_MdiffLine t;
        if (bParseLine(sIniGetText(C_IniKey(m_tSection, sKey.c_str()), ""), t)) {
            m_tLines[static_cast<size_t>(k)] = t;
            // Written by hand: the compute refuses it, no name is taken from it.
            if (t.iUnit < 0 || t.iUnit > 4) iBugOut(0, "[MDIF]%s 的時間單位[%d]不明", sKey.c_str(), t.iUnit);
        }
    }
}

void C_MDIFF::vWriteLines() {
    if (!m_tSection.rRef().bUsable()) return;
    for (int k = 0; k < kLines; ++k) {
        const T_MdiffLine& t = m_tLines[static_cast<size_t>(k)];
        char sz[80];
        // The order must match the one in which bParseLine fills T_MdiffLine. Averages 12 and 24,
        // iN 5, unit 3 and colour 9 are stored as "12 24 5 3 9".
        std::snprintf(sz, sizeof sz, "%d %d %d %d %d", t.iEmu1, t.iEmu2, t.iN, t.iUnit, t.iColour);
        bIniSetValue(C_IniKey(m_tSection, sLineKey(m_sName, k + 1).c_str()), sz);
    }
}

void C_MDIFF::vMakeCaptions() {
    m_vsLabels.clear();
    for (const T_MdiffLine& t : m_tLines) {
        char sz[32];
        // An iN of 5 with unit 3 reads "5 5MIN"; an unknown unit leaves five blanks after the
        // number.
        std::snprintf(sz, sizeof sz, "%d%5s", t.iN, pszUnitCaption(t.iUnit));
        m_vsLabels.push_back(sz);
    }
}

int C_MDIFF::iGetLineColour(int n) {
    if (n < 0 || n >= kLines) return 15;
    return m_tLines[static_cast<size_t>(n)].iColour;
}

// Gives every point the index of the first chart bar that is not earlier than its record. Chart
// times 1 to 5 with records at 3 and 5 yield the positions 2 and 4, followed by the closing 5.
// Both inputs must be in ascending time, because j never moves back. vPositions ends up one longer
// than vValues.
void C_MDIFF::vMapLine(const std::vector<T_GRID_REC>& vTemp, const std::vector<T_GRID_REC>& vChart, int iEmu1,
                       int iEmu2, std::vector<float>& vValues, std::vector<int>& vPositions) {
    std::vector<float> vPrice(vTemp.size());
    for (size_t i = 0; i < vTemp.size(); ++i)
        vPrice[i] = (2 * vTemp[i].fClose + vTemp[i].fHigh + vTemp[i].fLow) * 0.25f;
    const std::vector<float> e1 = vAverage(vPrice, iEmu1), e2 = vAverage(vPrice, iEmu2);
    vValues.clear();
    vPositions.clear();
    const int m = static_cast<int>(vChart.size());
    int j = 0;
    for (size_t f = 0; f < vTemp.size(); ++f) {
        const float fDif = e1[f] - e2[f];
        while (j < m && vChart[static_cast<size_t>(j)].lTime < vTemp[f].lTime) ++j;
        if (vPositions.empty() || vPositions.back() < j) {
            vPositions.push_back(j);
            vValues.push_back(fDif);
        } else {
            // Several short records may fall on one chart bar; the last of them decides its value.
            vValues.back() = fDif;
        }
    }
    // The chart's record count closes the list, so the end of the view can be found behind the
    // last point too.
    vPositions.push_back(m);
}

// Ignores the start index: every line is rebuilt in full, since its document is made afresh.
void C_MDIFF::vCompute(int) {
    if (!m_pDoc || !m_pSeries) return;
    vMakeCaptions();
    F_MdiffDocMaker fnMake;
    {
        // The maker is copied under the lock and called outside it, so building documents does not
        // block vSetMdiffDocMaker, nor would a maker that calls it deadlock.
        std::lock_guard<std::mutex> l(rMakerLock());
        fnMake = rMaker();
    }
    const std::vector<T_GRID_REC>& vChart = m_pDoc->rIndicatorRecords();
    for (int k = 0; k < kLines; ++k) {
        const T_MdiffLine& t = m_tLines[static_cast<size_t>(k)];
        // Lines already computed keep their points, the later ones theirs.
        if (t.iUnit < 0 || t.iUnit > 4 || !fnMake) throw EXP_MDIFF_CONSTRUCT{};
        std::unique_ptr<C_TEK_DOC> pTemp = fnMake(m_pDoc->m_oCommodity, t.iUnit, std::max(t.iN, 1));
        if (!pTemp) throw EXP_MDIFF_CONSTRUCT{};
        if (!m_pDoc->m_tFlags.bDynamic) pTemp->bUpdateLinkedDocs(true);
        // The temporary document ends with this pass of the loop; the line keeps only the values
        // and positions copied out of it.
        vMapLine(pTemp->rIndicatorRecords(), vChart, t.iEmu1, t.iEmu2, m_pSeries[k],
                 m_avPositions[static_cast<size_t>(k)]);
    }
}

void C_MDIFF::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    for (int k = 0; k < kLines && m_pSeries; ++k) {
        const std::vector<float>& v = m_pSeries[k];
        const std::vector<int>& vPos = m_avPositions[static_cast<size_t>(k)];
        // p is the number of points that have both a value and a following position, or -1 before
        // anything was computed.
        const int p = static_cast<int>(std::min(v.size() + 1, vPos.size())) - 1;
        int& first = m_aiFirst[static_cast<size_t>(k)];
        int& last = m_aiLast[static_cast<size_t>(k)];
        // Equal first and last mean that the line has nothing in view; vDrawLines skips it then.
        first = last = std::max(p, 0);
        // Takes the point just before the first one beyond the left edge, so that the line enters
        // from outside the view. With positions 2, 4, 7, 9 and the closing 10, a view of bars 5 to
        // 8 (m_iViewEnd 9) gives first = 1, at position 4.
        for (int j = 1; j < p; ++j)
            if (vPos[static_cast<size_t>(j)] > m_iViewFirst) {
                first = j - 1;
                break;
            }
        if (first < p)
            for (int j = first; j <= p; ++j)
                if (vPos[static_cast<size_t>(j)] >= m_iViewEnd) {
                    last = j;
                    break;
                }
        // last is exclusive here and may equal the number of values.
        if (first < last) vMinMaxOfSeries(v.data() + first, v.data() + last, m_tMin, m_tMax);
    }
    vCalcSpan();
}

void C_MDIFF::vDrawLines() {
    if (!m_pSeries) return;
    // Whole pixels per bar: a width of 639 with 160 bars gives 4, and a point three bars into the
    // view lies at x = 4 x 3 + 2 = 14. More bars than pixels give 0, and the message is shown
    // instead. An empty view counts as one bar to avoid dividing by zero.
    const int w = (m_iWidth + 1) / (m_iViewCount == 0 ? 1 : m_iViewCount);
    if (w <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    for (int k = 0; k < kLines; ++k) {
        const std::vector<float>& v = m_pSeries[k];
        const std::vector<int>& vPos = m_avPositions[static_cast<size_t>(k)];
        const int first = m_aiFirst[static_cast<size_t>(k)], last = m_aiLast[static_cast<size_t>(k)];
        if (first >= last) continue;
        auto x = [&](int j) { return w * (vPos[static_cast<size_t>(j)] - m_iViewFirst) + w / 2; };
        vSetColor(std::clamp(iGetLineColour(k), 0, 15));
        // Each step joins a point to its successor. The second test is needed because last can
        // equal the number of values, where no successor exists.
        for (int j = first; j < last && j + 1 < static_cast<int>(v.size()); ++j)
            vDrawLine(x(j), iValueToYRounded(v[static_cast<size_t>(j)]), x(j + 1),
                      iValueToYRounded(v[static_cast<size_t>(j + 1)]));
    }
}

void C_MDIFF::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    const int iRowHeight = m_iCharHeight + m_iCharHeight / 8;
    if (iMode == 0 || !m_pSeries) {
        int iRow = 0;
        iDrawCaptionRow(iRecord, 0, iWidth, kLines, iRow);
        return;
    }
    for (int k = 0; k < kLines; ++k) {
        const std::vector<float>& v = m_pSeries[k];
        const std::vector<int>& vPos = m_avPositions[static_cast<size_t>(k)];
        int iAt = -1;
        // Finds the latest point at or before the cursor bar: with positions 2, 4 and 7 and the
        // cursor on bar 5, that is the point at 4. The search begins at the first point in view,
        // so vRecalcRange must have run.
        for (int j = m_aiFirst[static_cast<size_t>(k)]; j < static_cast<int>(v.size()) && j < static_cast<int>(vPos.size());
             ++j) {
            if (vPos[static_cast<size_t>(j)] > iRecord) break;
            iAt = j;
        }
        // No point that early: the row stays blank, and the other lines keep their rows.
        if (iAt < 0) continue;
        // The series is indexed by point, not by chart record, so the formatter gets a small
        // series of the previous and the current point with index 1. The first point stands in for
        // its own predecessor.
        const std::vector<float> vPair = {v[static_cast<size_t>(iAt > 0 ? iAt - 1 : iAt)], v[static_cast<size_t>(iAt)]};
        vFormatCaptionValue(vPair, 1, iWidth, k * iRowHeight, iGetLineColour(k), false, true);
    }
}

// The panel edits m_tLines directly and puts the old values back on cancel, so a false return
// leaves nothing to undo. After a true one the destructor saves the lines.
bool C_MDIFF::bOpenSetup(const T_Rect& rRect) {
    FO_MDIFF_SETUP panel(m_tLines, rRect, m_tSection.pszName());
    if (!panel.bRun()) return false;
    m_bChanged = true;
    vMakeCaptions();
    return true;
}

// ---- the panel ----------------------------------------------------------------

FO_MDIFF_SETUP::FO_MDIFF_SETUP(C_MDIFF::T_Lines& rLines, const T_Rect& rArea, const std::string& sSection)
    : m_rLines(rLines), m_tCopy(rLines), m_sSection(sSection) {
    const int fs = iGetFontSize();
    // Falls back to 16 pixels when no font size is available, since all cell sizes derive from it.
    m_iFont = fs > 0 ? fs : 16;
    m_iLeft = rArea.left + 8;
    // Leaves three text rows above the cells for the title, the section name and the column
    // headings.
    m_iTop = rArea.top + 3 * m_iFont;
}

// Cell 3, the time unit, has no number and would end up at iN, so callers first check that the
// cell is at most 2.
int32_t& FO_MDIFF_SETUP::rNumber(int iLine, int iCell) {
    T_MdiffLine& t = m_rLines[static_cast<size_t>(iLine)];
    return iCell == 0 ? t.iEmu1 : iCell == 1 ? t.iEmu2 : t.iN;
}

// Zero is not accepted as typed input: a cell showing 12 at opening, overwritten with 0 and then
// left, shows 12 again. Enter and the arrow keys call this before they act.
void FO_MDIFF_SETUP::vRestoreZeroCell() {
    if (m_iCell > 2) return;
    int32_t& v = rNumber(m_iLine, m_iCell);
    if (v != 0) return;
    const T_MdiffLine& c = m_tCopy[static_cast<size_t>(m_iLine)];
    v = m_iCell == 0 ? c.iEmu1 : m_iCell == 1 ? c.iEmu2 : c.iN;
}

// Returns 0 to go on, 1 to accept and 2 to cancel; bRun loops on that value.
int FO_MDIFF_SETUP::iOnKey(int iKey) {
    T_MdiffLine& t = m_rLines[static_cast<size_t>(m_iLine)];
    switch (iKey) {
        case KEY_ENTER:
            vRestoreZeroCell();
            return 1;
        case KEY_ESC:
        case KEY_CLOSING:
            m_rLines = m_tCopy;
            return 2;
        case KEY_BACKSPACE:
            if (m_iCell > 2) return 0;
            // Removing the last digit, or pressing the key with nothing typed, returns the whole
            // line to its opening values, unit and colour included.
            if (m_sEntry.size() <= 1) {
                m_rLines[static_cast<size_t>(m_iLine)] = m_tCopy[static_cast<size_t>(m_iLine)];
                m_sEntry.clear();
            } else {
                m_sEntry.pop_back();
                rNumber(m_iLine, m_iCell) = std::atoi(m_sEntry.c_str());
            }
            return 0;
        // Steps through units 0 to 4 and wraps; a unit outside that range also goes to 0.
        case KEY_SPACE: t.iUnit = t.iUnit >= 0 && t.iUnit < 4 ? t.iUnit + 1 : 0; return 0;
        case '+': t.iColour = t.iColour >= 15 || t.iColour < 0 ? 0 : t.iColour + 1; return 0;
        case '-': t.iColour = t.iColour <= 0 || t.iColour > 15 ? 15 : t.iColour - 1; return 0;
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_UP:
        case KEY_DOWN:
            // Must come before the move, because it works on the current cell. Clearing the entry
            // makes the next digit start a new number.
            vRestoreZeroCell();
            m_sEntry.clear();
            if (iKey == KEY_LEFT) m_iCell = std::max(m_iCell - 1, 0);
            else if (iKey == KEY_RIGHT) m_iCell = std::min(m_iCell + 1, 3);
            else if (iKey == KEY_UP) m_iLine = std::max(m_iLine - 1, 0);
            else m_iLine = std::min(m_iLine + 1, C_MDIFF::kLines - 1);
            return 0;
        case KEY_CTRL | KEY_BACKSPACE:
            for (int k = 0; k < C_MDIFF::kLines; ++k) {
                T_MdiffLine& r = m_rLines[static_cast<size_t>(k)];
                // Colours are kept, and m_tCopy is not touched, so ESC still brings back the
                // opening values.
                r.iEmu1 = 12, r.iEmu2 = 24, r.iN = k + 1, r.iUnit = 0;
            }
            m_sEntry.clear();
            m_iLine = 0;
            return 0;
        default: break;
    }
    // The entry starts empty, so the first digit replaces the old number: over 12, typing 3 and 5
    // gives 3 and then 35. Three digits limit a typed value to 999, which fits the cell.
    if (iKey >= '0' && iKey <= '9' && m_iCell <= 2 && m_sEntry.size() < 3) {
        m_sEntry.push_back(static_cast<char>(iKey));
        rNumber(m_iLine, m_iCell) = std::atoi(m_sEntry.c_str());
    }
    return 0;
}

// Cells are measured in half-width characters with a 2 pixel gap. At font size 16, cell 2 starts 2
// x (5 x 8 + 2) = 84 pixels from the left and is 32 wide; rows are 18 pixels apart.
void FO_MDIFF_SETUP::vCellRect(int iLine, int iCell, int& x1, int& y1, int& x2, int& y2) const {
    static const int kCellChars[4] = {5, 5, 4, 10};
    const int h = m_iFont / 2;
    x1 = m_iLeft;
    for (int c = 0; c < iCell; ++c) x1 += kCellChars[c] * h + 2;
    x2 = x1 + kCellChars[iCell] * h;
    y1 = m_iTop + iLine * (m_iFont + 2);
    y2 = y1 + m_iFont;
}

void FO_MDIFF_SETUP::vDrawRow(int iLine) {
    const T_MdiffLine& t = m_rLines[static_cast<size_t>(iLine)];
    // Text in colour 1 would vanish on the usual background 1, so such a line gets background 3.
    const int iBack = t.iColour == 1 ? 3 : 1;
    const uint32_t dwText = static_cast<uint32_t>(std::clamp(t.iColour, 0, 15));
    for (int c = 0; c < 4; ++c) {
        int x1, y1, x2, y2;
        vCellRect(iLine, c, x1, y1, x2, y2);
        vSetFillStyle(1, static_cast<uint32_t>(iBack));
        vDrawBar(x1, y1, x2, y2);
        char sz[32];
        if (c < 3) std::snprintf(sz, sizeof sz, "%3d", c == 0 ? t.iEmu1 : c == 1 ? t.iEmu2 : t.iN);
        else std::snprintf(sz, sizeof sz, "* %s", C_MDIFF::pszUnitName(t.iUnit));
        vTextOut(x1 + 2, y1, sz, dwText);
        if (c == 1 || c == 2) {
            vSetColor(15);
            vDrawLine(x1 - 1, y1, x1 - 1, y2);
        }
    }
}

void FO_MDIFF_SETUP::vDraw() {
    const int fs = m_iFont;
    int x1, y1, x2, y2;
    vCellRect(C_MDIFF::kLines - 1, 3, x1, y1, x2, y2);
    // bRun works out the same right and bottom edges for the area it saves. Change both together,
    // or parts of the panel remain on screen after closing.
    const int iRight = std::max(x2 + 8, m_iLeft + 30 * fs / 2);
    const int iBottom = y2 + 6 * fs + 4;
    vSetFillStyle(1, 0);
    vDrawBar(m_iLeft - 6, m_iTop - 3 * fs, iRight, iBottom);
    vDrawRectangleColor(m_iLeft - 5, m_iTop - 3 * fs + 1, iRight - 1, iBottom - 1, 15);
    vTextOut(m_iLeft, m_iTop - 3 * fs + 2, "☆☆ 修 改 MDIF 參 數 ☆☆", 15);
    // The section's name within the panel.
    const size_t uRoom = static_cast<size_t>(std::max(0, (iRight - 4 - m_iLeft) / std::max(fs / 2, 1)));
    vTextOut(m_iLeft, m_iTop - 2 * fs + 2, m_sSection.substr(0, N_Platform::uBig5CutPos(m_sSection, uRoom)), 15);
    vTextOut(m_iLeft, m_iTop - fs, " EMU1 EMU2  時 間 單 位  ", 15);
    for (int k = 0; k < C_MDIFF::kLines; ++k) vDrawRow(k);
    static const char* const kLegend[][2] = {
        {"ENTER", "儲存設定"}, {"ESC", "放棄修改"}, {"SPACE", "時間單位"}, {"<+,->", "顏色"}, {"C_BS", "內定值"}};
    int y = y2 + 4;
    for (const auto& l : kLegend) {
        vTextOut(m_iLeft, y, l[0], 12);
        vTextOut(m_iLeft + 7 * fs / 2, y, l[1], 7);
        y += fs;
    }
}

bool FO_MDIFF_SETUP::bRun() {
    const int fs = m_iFont;
    int cx1, cy1, cx2, cy2;
    vCellRect(C_MDIFF::kLines - 1, 3, cx1, cy1, cx2, cy2);
    // The saved area is clipped to the screen, and the same x1 and y1 serve to put it back.
    const int x1 = std::max(0, m_iLeft - 6), y1 = std::max(0, m_iTop - 3 * fs);
    const int x2 = std::min(iGetScreenWidth() - 1, std::max(cx2 + 8, m_iLeft + 30 * fs / 2));
    const int y2 = std::min(iGetScreenHeight() - 1, cy2 + 6 * fs + 4);
    std::vector<uint8_t> vSaved;
    const int32_t lSize = x2 >= x1 && y2 >= y1 ? lImageSize(x1, y1, x2, y2) : 0;
    if (lSize > 0) {
        vSaved.resize(static_cast<size_t>(lSize));
        vGetImage(x1, y1, x2, y2, vSaved.data());
    }
    vDraw();
    int iResult = 0;
    while (iResult == 0) {
        int a, b, c, d;
        vCellRect(m_iLine, m_iCell, a, b, c, d);
        // Called once before and once after the key wait: in write mode 1 the second drawing takes
        // the frame off again. That has to happen before iOnKey moves the cell.
        auto vCursor = [&] {
            vSetWriteMode(1);
            vDrawRectangleColor(a - 1, b - 1, c + 1, d + 1, 10);
            vSetWriteMode(0);
        };
        vCursor();
        vFlushScreen();
        const int iKey = iWaitKey();
        vCursor();
        // iOnKey may change m_iLine, so the edited row is remembered for its redraw.
        const int iLine = m_iLine;
        iResult = iOnKey(iKey);
        vDrawRow(iLine);
        // Moving to another line or restoring the defaults can affect more than the remembered
        // row, so all rows are repainted.
        if (m_iLine != iLine || iKey == (KEY_CTRL | KEY_BACKSPACE))
            for (int k = 0; k < C_MDIFF::kLines; ++k) vDrawRow(k);
    }
    if (!vSaved.empty()) vPutImage(x1, y1, vSaved.data());
    vFlushScreen();
    return iResult == 1;
}
