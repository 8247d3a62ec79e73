#include "formula/FmaSelector.h"

#include <algorithm>
#include <cstring>

#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "formula/FmaFolders.h"
#include "formula/FmaParamEditor.h"
#include "foundation/BugOut.h"

namespace {

constexpr int kSelBackground = 0;

void vSelFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, COLOR_KIND_INDEX);
    vDrawBar(x1, y1, x2, y2);
}

std::string sSelCut8(const std::string& s) {
    char sz[16] = {};
    vAppendByBytes(s.c_str(), sz, sizeof sz, 8);
    return sz;
}

}  // namespace

// --- the group cells ---

void C_FmaCellMenu::vSetItems(const std::vector<std::string>& vItems, const std::vector<int>& vColors,
                              const std::vector<std::string>& vHelp, int iLeft, int iTop, int iRight,
                              int nRowsPerPage) {
    m_vItems = vItems;
    m_vColors = vColors;
    m_vHelp = vHelp;
    m_iFirstRow = 0;
    m_iSelected = 0;
    if (m_vItems.empty()) return;
    const int f = iGetFontSize();
    m_iLeft = iLeft;
    m_iTop = iTop;
    m_iRight = iRight;
    const int w = iRight - iLeft + 1;
    m_nColumns = f > 0 ? std::max(1, w / (6 * f)) : 1;
    m_nCellWidth = w / m_nColumns;
    const int n = static_cast<int>(m_vItems.size());
    m_nRows = n / m_nColumns + (n % m_nColumns ? 1 : 0);
    m_nRowsPerPage = std::max(1, nRowsPerPage);
    m_nPageStep = m_nRowsPerPage * m_nColumns;
}

bool C_FmaCellMenu::bCellRect(int iIndex, T_FmaRect& r) const {
    const int k = iIndex - m_iFirstRow * m_nColumns;
    if (iIndex < 0 || iIndex >= iCount() || k < 0 || k >= m_nPageStep) return false;
    const int f = iGetFontSize();
    const int x = m_iLeft + (k % m_nColumns) * m_nCellWidth, y = m_iTop + (k / m_nColumns) * f;
    r.left = static_cast<int16_t>(x);
    r.right = static_cast<int16_t>(x + m_nCellWidth);
    r.top = static_cast<int16_t>(y);
    r.bottom = static_cast<int16_t>(y + f);
    return true;
}

void C_FmaCellMenu::vDrawCell(int iIndex, int iColor) {
    if (iIndex < 0 || iIndex >= iCount()) return;
    const size_t i = static_cast<size_t>(iIndex);
    if (iColor == -1) iColor = i < m_vColors.size() ? m_vColors[i] : 14;
    if (iColor == 15 && i < m_vHelp.size() && m_vItems[i] != "結束設定") {
        const int f = iGetFontSize();
        const int y = m_iTop + m_nRowsPerPage * f;
        vSelFill(m_iLeft, y, m_iRight, y + f - 1, kSelBackground);
        vTextOut(m_iLeft, y, m_vHelp[i], 15);
    }
    T_FmaRect r;
    if (!bCellRect(iIndex, r)) return;
    vSelFill(r.left, r.top, r.right, r.bottom, iColor == 15 ? 1 : iColor == 12 ? 11 : 0);
    vDrawRectangleColor(r.left, r.top, r.right, r.bottom, 8);
    vTextOut(r.left + iGetFontSize() / 4, r.top, sSelCut8(m_vItems[i]), static_cast<uint32_t>(iColor));
}

void C_FmaCellMenu::vDrawPage() {
    for (int k = 0; k < m_nPageStep; ++k) {
        const int i = m_iFirstRow * m_nColumns + k;
        if (i >= iCount()) break;
        vDrawCell(i, i == m_iSelected ? 15 : -1);
    }
}

void C_FmaCellMenu::vSelect(int iIndex) {
    if (m_vItems.empty()) return;
    iIndex = std::clamp(iIndex, 0, iCount() - 1);
    m_iSelected = iIndex;
    const int iRow = iIndex / m_nColumns;
    if (iRow < m_iFirstRow || iRow >= m_iFirstRow + m_nRowsPerPage)
        m_iFirstRow = std::max(0, iRow - m_nRowsPerPage + 1);
    vDrawPage();
}

void C_FmaCellMenu::vMoveTo(int iIndex) {
    const int iOld = m_iSelected, iOldFirst = m_iFirstRow;
    m_iSelected = iIndex;
    const int iRow = iIndex / m_nColumns;
    if (iRow < m_iFirstRow) m_iFirstRow = iRow;
    else if (iRow >= m_iFirstRow + m_nRowsPerPage) m_iFirstRow = iRow - m_nRowsPerPage + 1;
    if (m_iFirstRow != iOldFirst) {
        vDrawPage();
        return;
    }
    vDrawCell(iOld, -1);
    vDrawCell(m_iSelected, 15);
}

int C_FmaCellMenu::iOnKey(int iKey) {
    const int n = iCount();
    if (n == 0) return -1;
    const int c = m_nColumns, s = m_iSelected, iLast = n - 1;
    const int iRow = s / c, iCol = s % c, iLastRow = iLast / c;
    int t = s;
    switch (iKey) {
    case KEY_PGUP:
    case MOUSE_WHEEL_UP:
        t = s - m_nPageStep < 0 ? 0 : s - m_nPageStep;
        if (s - m_nPageStep < 0) m_iFirstRow = 0;
        break;
    case KEY_PGDN:
    case MOUSE_WHEEL_DOWN:
        t = s + m_nPageStep > iLast ? iLast : s + m_nPageStep;
        break;
    case KEY_END: t = iLast; break;
    case KEY_HOME: t = 0; break;
    case KEY_LEFT: t = s == 0 ? iLast : s - 1; break;
    case KEY_RIGHT: t = s == iLast ? 0 : s + 1; break;
    case KEY_UP: t = std::min(iLast, (iRow == 0 ? iLastRow : iRow - 1) * c + iCol); break;
    case KEY_DOWN: t = iRow >= iLastRow ? iCol : std::min(iLast, (iRow + 1) * c + iCol); break;
    default: return m_iSelected;
    }
    vMoveTo(t);
    return m_iSelected;
}

int C_FmaCellMenu::iHitTest(int x, int y) const {
    const int f = iGetFontSize();
    if (x < m_iLeft || x > m_iRight || y < m_iTop || y > m_iTop + m_nRowsPerPage * f) return -1;
    for (int k = 0; k < m_nPageStep; ++k) {
        T_FmaRect r;
        if (!bCellRect(m_iFirstRow * m_nColumns + k, r)) continue;
        if (r.left < x && x < r.right && r.top < y && y < r.bottom) return k;
    }
    return -1;
}

int C_FmaCellMenu::iOnClick(int x, int y) {
    const int k = iHitTest(x, y);
    if (k < 0) return -1;
    const int i = m_iFirstRow * m_nColumns + k;
    if (i >= iCount()) return -1;
    vMoveTo(i);
    return i;
}

// --- the selector ---

C_FmaSelector::C_FmaSelector() { m_piSelected = &m_iLocalSelected; }
C_FmaSelector::~C_FmaSelector() = default;

bool C_FmaSelector::bLoadUserGroups(int iKind, int* piSelected, const T_FmaRect (&aRects)[4]) {
    m_nPeriodEditable = 1;
    for (int i = 0; i < 4; ++i) m_atRects[i] = aRects[i];
    m_piSelected = piSelected ? piSelected : &m_iLocalSelected;
    m_vGroups.clear();
    m_vRows.clear();
    m_mComments.clear();
    m_iCurrent = -1;
    const T_FmaRect& gp = m_atRects[kGroupPane];
    const T_FmaRect& fp = m_atRects[kFormulaPane];
    vSelFill(gp.left, gp.top, gp.right, gp.bottom, kSelBackground);
    vSelFill(fp.left, fp.top, fp.right, fp.bottom, kSelBackground);
    m_oCatalogue.m_iKind = iKind;
    m_sUserFolder = sUserFmaFolder();
    if (!bCollectFmaGroups(m_oCatalogue, m_sUserFolder, m_vGroups, m_nUser)) return false;
    if (m_vGroups.empty()) {
        vTextOut(gp.left, gp.top, "無任何群組檔", 15);
        return false;
    }
    if (*m_piSelected < 0 || *m_piSelected >= static_cast<int>(m_vGroups.size())) *m_piSelected = 0;
    if (!bLoadGroup(*m_piSelected)) return false;
    const int f = iGetFontSize();
    m_tTitleStrip = T_FmaRect{static_cast<int16_t>(fp.left - 1), static_cast<int16_t>(fp.right + 1), fp.top,
                              static_cast<int16_t>(fp.top + f + 1)};
    vSelFill(m_tTitleStrip.left, m_tTitleStrip.top, m_tTitleStrip.right, m_tTitleStrip.bottom, 11);
    m_atRects[kFormulaPane].top = static_cast<int16_t>(m_tTitleStrip.bottom + 1);
    vLayoutList();
    return true;
}

bool C_FmaSelector::bLoadGroup(int iIndex) {
    m_vRows.clear();
    m_mComments.clear();
    m_iCurrent = -1;
    if (iIndex < 0 || iIndex >= static_cast<int>(m_vGroups.size())) return false;
    const std::string& sPath = m_vGroups[static_cast<size_t>(iIndex)].sPath;
    // The user sets come first; a library group whose name happens to begin
    // with "自編" is still a group file.
    bool bOk;
    if (iIndex < m_nUser) {
        m_iGroupType = 1;
        bOk = m_oCatalogue.bLoadUserSet(m_vRows, sPath);
    } else {
        m_iGroupType = 0;
        bOk = m_oCatalogue.bLoadLibraryGroup(m_vRows, m_mComments, sPath);
    }
    if (!bOk) {
        iBugOut(0, "[FmaSelector] %s: the group does not load", sPath.c_str());
        return false;
    }
    if (!m_vRows.empty()) m_iCurrent = 0;
    return true;
}

void C_FmaSelector::vLayoutList() {
    const T_FmaRect& fp = m_atRects[kFormulaPane];
    const int f = iGetFontSize();
    m_nRowsPerPage = f > 0 ? std::max(1, (fp.bottom - fp.top - 2) / f - 2) : 1;
    m_oList.vSetEntries(m_vRows);
    m_oList.vSetComments(m_mComments);
    m_oList.bLayoutCells(fp.left + 1, fp.top + 1, fp.right - 1, fp.bottom - 1, m_nRowsPerPage);
    m_oList.vSetFirstRow(0);
    m_oList.vSetCursor(0);
}

void C_FmaSelector::vBuildEntries() {
    std::vector<std::string> vNames;
    std::vector<int> vColors;
    for (T_FmaGroupEntry& g : m_vGroups) {
        g.nColor = 14;
        vNames.push_back(g.sName);
        vColors.push_back(g.nColor);
    }
    const T_FmaRect& gp = m_atRects[kGroupPane];
    const int f = iGetFontSize();
    m_oCells.vSetItems(vNames, vColors, {}, gp.left + 1, gp.top + 1, gp.right - 1,
                       f > 0 ? (gp.bottom - gp.top - 2) / f : 1);
    vSelFill(gp.left, gp.top, gp.right, gp.bottom, kSelBackground);
    m_oCells.vSelect(*m_piSelected);
    vRedrawFormulaList();
}

void C_FmaSelector::vShowFormula(int iFormula, int iPageRow) {
    m_iCurrent = iFormula;
    vRedrawFormulaList(iPageRow);
}

void C_FmaSelector::vRedrawFormulaList(int iPageRow) {
    const T_FmaRect& fp = m_atRects[kFormulaPane];
    const int N = m_nRowsPerPage > 0 ? m_nRowsPerPage : 1;
    if (m_iCurrent < 0 || m_vRows.empty()) {
        vSelFill(fp.left + 1, fp.top + 1, fp.right - 1, fp.bottom - 1, kSelBackground);
        return;
    }
    int iRow = std::max(0, m_oList.iGetRowOfEntry(m_iCurrent));
    int iFirst = (iRow / N) * N;
    if (iPageRow >= 0 && iPageRow != iFirst) {
        for (const T_GroupedListCell& c : m_oList.vCells())
            if (c.nEntry == m_iCurrent && c.nRow >= iPageRow && c.nRow < iPageRow + N) {
                iRow = c.nRow;
                iFirst = iPageRow;
                break;
            }
    }
    m_oList.vSetFirstRow(iFirst);
    m_oList.vSetCursor(iRow - iFirst);
    m_oList.vDrawGroupedListItem(iRow);
    m_oList.bDrawGroupedListRows(iFirst);
    m_oList.vDrawGroupComment();
}

int C_FmaSelector::iFirstFormulaOfRow(int iRow) const {
    // The first formula that starts on that row or after it.
    int iFallback = -1;
    for (const T_GroupedListCell& c : m_oList.vCells()) {
        if (c.nRow < iRow) continue;
        if (iFallback < 0) iFallback = c.nEntry;
        if (m_oList.iGetRowOfEntry(c.nEntry) >= iRow) return c.nEntry;
    }
    return iFallback;
}

void C_FmaSelector::vDrawFrame(int iPane, int iColor) {
    const T_FmaRect& r = m_atRects[iPane == 0 ? kGroupPane : kFormulaPane];
    vDrawRectangleColor(r.left, r.top, r.right, r.bottom, iColor);
}

void C_FmaSelector::vSetFocus(int iFocus) {
    vDrawFrame(1 - iFocus, 0);
    vDrawFrame(iFocus, 15);
    m_iFocus = iFocus;
}

bool C_FmaSelector::bChooseCurrent() {
    if (m_iCurrent < 0 || static_cast<size_t>(m_iCurrent) >= m_vRows.size() || m_vRows[m_iCurrent].empty())
        return false;
    m_tChosen = m_oCatalogue.pFindEntry(m_vRows[static_cast<size_t>(m_iCurrent)][0].sText());
    C_FmaParamEditor ed;
    return ed.bRun(m_tChosen, m_sDescription.c_str(), m_nPeriodEditable != 0);
}

bool C_FmaSelector::bOnFormulaKey(int iKey) {
    const int n = static_cast<int>(m_vRows.size());
    if (n == 0 || m_iCurrent < 0) return false;
    const int N = m_nRowsPerPage > 0 ? m_nRowsPerPage : 1;
    const int iFirst = m_oList.iFirstRow();
    switch (iKey) {
    case KEY_UP:
        if (m_iCurrent > 0) vShowFormula(m_iCurrent - 1);
        return true;
    case KEY_DOWN:
        if (m_iCurrent < n - 1) vShowFormula(m_iCurrent + 1);
        return true;
    case KEY_PGUP:
    case MOUSE_WHEEL_UP:
        if (iFirst == 0) return true;
        vShowFormula(iFirst - N <= 0 ? 0 : std::max(0, iFirstFormulaOfRow(iFirst - N)));
        return true;
    case KEY_PGDN:
    case MOUSE_WHEEL_DOWN: {
        if (iFirst + N > m_oList.iLastRow()) return true;
        // A page holding only the end of the last formula makes that one current.
        const int i = iFirstFormulaOfRow(iFirst + N);
        if (i >= 0) vShowFormula(i, iFirst + N);
        return true;
    }
    default:
        return false;
    }
}

int C_FmaSelector::iRun() {
    vSetFocus(0);
    for (;;) {
        if (rKeyFilterHooks().bCheckExitRequest()) return kCancelled;
        bOfferScriptedKey();
        const int k = iPollKey();
        if (k == 0) continue;
        if (k == KEY_ESC || k == KEY_CLOSING) return kCancelled;
        if (k == KEY_TAB) {
            vSetFocus(1 - m_iFocus);
            continue;
        }
        if (k == KEY_ENTER) {
            if (m_iFocus == 0) vSetFocus(1);
            else if (bChooseCurrent()) return kChosen;
            continue;
        }
        if (k == MOUSE_LBUTTON_DOWN || k == MOUSE_LBUTTON_DBLCLK) {
            int x = 0, y = 0;
            bGetMousePos(x, y);
            const int g = k == MOUSE_LBUTTON_DOWN ? m_oCells.iOnClick(x, y) : -1;
            if (g >= 0) {
                if (m_iFocus != 0) vSetFocus(0);
                *m_piSelected = g;
                if (!bLoadGroup(g)) return kCancelled;
                vLayoutList();
                vRedrawFormulaList();
                continue;
            }
            // A formula row of the page shown.
            const int N = m_nRowsPerPage > 0 ? m_nRowsPerPage : 1;
            const int iFirst = m_oList.iFirstRow();
            int iHit = -1;
            for (const T_GroupedListCell& c : m_oList.vCells())
                if (c.nRow >= iFirst && c.nRow < iFirst + N && c.x1 < x && x < c.x2 && c.y1 < y && y < c.y2) {
                    iHit = c.nEntry;
                    break;
                }
            if (iHit < 0) continue;
            if (m_iFocus != 1) vSetFocus(1);
            vShowFormula(iHit, iFirst);
            if (k == MOUSE_LBUTTON_DBLCLK) {
                const int16_t nEditable = m_nPeriodEditable;
                m_nPeriodEditable = 1;
                const bool bAccepted = bChooseCurrent();
                m_nPeriodEditable = nEditable;
                if (bAccepted) return kChosen;
            }
            continue;
        }
        if (m_iFocus == 0) {
            switch (k) {
            case KEY_PGUP: case KEY_PGDN: case MOUSE_WHEEL_UP: case MOUSE_WHEEL_DOWN:
            case KEY_END: case KEY_HOME: case KEY_LEFT: case KEY_UP: case KEY_RIGHT: case KEY_DOWN: {
                const int g = m_oCells.iOnKey(k);
                if (g < 0 || g == *m_piSelected) break;
                *m_piSelected = g;
                if (!bLoadGroup(g)) return kCancelled;
                vLayoutList();
                vRedrawFormulaList();
                break;
            }
            default: break;
            }
        } else {
            bOnFormulaKey(k);
        }
    }
}

int C_FmaSelector::iShowAndRun() {
    vBuildEntries();
    vRedrawFormulaList();
    return iRun();
}
