/*
 * Flows the entries' texts into fixed cells, then draws, hit-tests and moves a cursor over those
 * cells. bLayoutCells must run after the entries are set and before anything is drawn, because
 * drawing, hit testing and entry lookup all read the cells it makes. Rows are numbered through all
 * pages, and the current row is the first row of the page plus the cursor. iOnKey only changes
 * these two numbers and draws nothing, so the caller has to redraw after it.
 */
#include "formula/GroupedList.h"

#include "display/CursorBar.h"
#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kGroupedListBackground = 0;
}

T_GroupedListItem T_GroupedListItem::tMake(const std::string& sText, int iColor) {
    T_GroupedListItem t;
    // The cut is at most 40 bytes, so the zeroed 41-byte buffer keeps its terminator.
    const size_t n = N_Platform::uBig5CutPos(sText, 40);
    std::memcpy(t.szText, sText.data(), n);
    t.nLength = static_cast<int16_t>(n);
    t.nColor = static_cast<int16_t>(iColor);
    return t;
}

void vCutTextToWidth(size_t uLength, int iWidth, const char* pszSource, std::string& sDestination) {
    // A width of zero or less gives limit 0, so nothing is appended. Text already in sDestination
    // counts towards the limit.
    const size_t uLimit = iWidth > 0 ? static_cast<size_t>(iWidth) * 2 : 0;
    size_t i = 0;
    while (i < uLength && pszSource[i]) {
        const unsigned char c = static_cast<unsigned char>(pszSource[i]);
        // A byte from 129 to 254 with a non-null byte after it is taken as one two-byte character.
        // With width 5 the limit is 10: after 8 bytes such a character would reach 10 and is left
        // out, while a single byte still fits.
        const size_t uChar = c > 128 && c != 255 && i + 1 < uLength && pszSource[i + 1] ? 2 : 1;
        if (sDestination.size() + uChar >= uLimit) break;
        sDestination.append(pszSource + i, uChar);
        i += uChar;
    }
}

C_GroupedList::C_GroupedList() = default;
C_GroupedList::~C_GroupedList() = default;

// Returns false with no cells and no page ends when there are no entries or no rows per page. The
// rectangle is stored even then, so the background can still be cleared.
bool C_GroupedList::bLayoutCells(int iLeft, int iTop, int iRight, int iBottom, int iRowsPerPage) {
    const int fs = iGetFontSize();
    m_iLeft = iLeft;
    m_iTop = iTop;
    m_iRight = iRight;
    m_iBottom = iBottom;
    m_iRowsPerPage = iRowsPerPage;
    m_iRowsBottom = iTop + iRowsPerPage * fs;
    m_vCells.clear();
    m_vPageEnds.clear();
    m_nPageBreaks = 0;
    m_iLastRow = 0;
    if (m_vEntries.empty() || iRowsPerPage == 0) return false;
    int iRow = 0;
    const T_GroupedListCell* pPrev = nullptr;
    for (size_t e = 0; e < m_vEntries.size(); ++e) {
        const T_GroupedListEntry& entry = m_vEntries[e];
        for (size_t k = 1; k < entry.size(); ++k) {
            // Half a font size per byte plus one byte of gap: with font size 16, a text of 5 bytes
            // takes 48 pixels.
            const int w = (entry[k].nLength + 1) * (fs / 2);
            T_GroupedListCell c;
            int x1 = iLeft, y1 = iTop;
            if (pPrev) {
                x1 = pPrev->x2;
                y1 = pPrev->y1;
                // Each entry's first drawn item starts a new row. Later items wrap when they would
                // pass the right edge, and the continued row is indented by three font sizes.
                if (x1 + w > iRight || k == 1) {
                    ++iRow;
                    y1 = pPrev->y2;
                    x1 = k == 1 ? iLeft : iLeft + 3 * fs;
                    // With top 0, font size 16 and 3 rows, the bottom is 48: a row at 32 still
                    // fits, the next at 48 goes back to the top as a new page. Page p therefore
                    // starts at row p * N, which the paging in iOnKey relies on.
                    if (y1 + fs > m_iRowsBottom) {
                        y1 = iTop;
                        // A break before an entry's first item ends the page with the entry before
                        // it; a break inside an entry ends it with that same entry, which goes on
                        // over the page.
                        m_vPageEnds.push_back(static_cast<int16_t>(k == 1 ? e - 1 : e));
                        ++m_nPageBreaks;
                    }
                }
            }
            c.x1 = static_cast<int16_t>(x1);
            c.y1 = static_cast<int16_t>(y1);
            c.x2 = static_cast<int16_t>(x1 + w);
            c.y2 = static_cast<int16_t>(y1 + fs);
            c.nRow = static_cast<int16_t>(iRow);
            c.nEntry = static_cast<int16_t>(e);
            m_vCells.push_back(c);
            // push_back may move the cells, so the pointer is taken anew after each one.
            pPrev = &m_vCells.back();
        }
    }
    m_vPageEnds.push_back(static_cast<int16_t>(m_vEntries.size() - 1));
    m_iLastRow = iRow;
    return true;
}

void C_GroupedList::vDrawGroupedListItem(int iRow) const {
    vSetFillStyle(1, kGroupedListBackground, 0, COLOR_KIND_INDEX);
    vDrawBar(m_iLeft, m_iTop, m_iRight, m_iBottom);
    const auto it = std::find_if(m_vCells.begin(), m_vCells.end(),
                                 [&](const T_GroupedListCell& c) { return c.nRow == iRow; });
    // A row without cells leaves just the cleared background.
    if (it == m_vCells.end()) return;
    const int fs = iGetFontSize();
    const int iPattern = std::min(g_iCursorBarPattern, 12);
    vSetFillStyle(iPattern, g_crCursorBarColor, 0, COLOR_KIND_COLORREF);
    vDrawBar(it->x1, it->y1, m_iRight - 2, it->y1 + fs);
    if (iPattern != 1) vDrawRectangleColor(it->x1, it->y1, m_iRight - 2, it->y1 + fs, 9);
}

bool C_GroupedList::bDrawGroupedListRows(int iFirstRow) const {
    // The cells of an entry are its items 1 .. n-1, in order and together.
    int iEntry = -1;
    size_t k = 0;
    for (const T_GroupedListCell& c : m_vCells) {
        // The item number is counted before the row tests, so it stays right for an entry that
        // began on an earlier page.
        k = c.nEntry == iEntry ? k + 1 : 1;
        iEntry = c.nEntry;
        // Rows never decrease along the cells, so the first one past the page ends the loop.
        if (c.nRow >= iFirstRow + m_iRowsPerPage) break;
        if (c.nRow < iFirstRow) continue;
        const size_t e = static_cast<size_t>(c.nEntry);
        if (e < m_vEntries.size() && k < m_vEntries[e].size()) {
            const T_GroupedListItem& t = m_vEntries[e][k];
            vTextOut(c.x1, c.y1, t.sText(), static_cast<uint32_t>(t.nColor));
        }
    }
    return true;
}

void C_GroupedList::vDrawGroupComment() const {
    const int fs = iGetFontSize();
    const int y = m_iRowsBottom;
    vSetColor(11);
    vDrawLine(m_iLeft, y, m_iRight, y);
    const int e = iGetCurrentEntry();
    if (e < 0 || static_cast<size_t>(e) >= m_vEntries.size() || m_vEntries[static_cast<size_t>(e)].empty()) return;
    const auto it = m_mapComments.find(m_vEntries[static_cast<size_t>(e)][0].sText());
    if (it == m_mapComments.end()) return;
    std::string s = it->second.substr(0, N_Platform::uBig5CutPos(it->second, 127));
    if (s.empty() || s == "(null)") return;
    // Finds the smallest even byte count that fills the width: 320 pixels at font size 16 give 40,
    // so each row takes at most 39 bytes. Above 126 the whole comment goes on one row.
    int m = 2;
    while (m <= 126 && m * (fs / 2) < m_iRight - m_iLeft) m += 2;
    if (m > 126) {
        vTextOut(m_iLeft, y + 1, s, 15);
        return;
    }
    // Both rows are cut between characters, never inside a double-byte one.
    const size_t n = static_cast<size_t>(m - 1);
    const size_t uFirst = N_Platform::uBig5CutPos(s, n);
    vTextOut(m_iLeft, y + 1, s.substr(0, uFirst), 15);
    const std::string sRest = s.substr(uFirst);
    vTextOut(m_iLeft, y + fs + 1, sRest.substr(0, N_Platform::uBig5CutPos(sRest, n)), 15);
}

void C_GroupedList::vDrawListComment(int x1, int x2, int y1, int y2) const {
    const int fs = iGetFontSize();
    vSetFillStyle(1, kGroupedListBackground, 0, COLOR_KIND_INDEX);
    vDrawBar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    // Width in full-width characters: 160 pixels at font size 16 give 10, so a text of 20 bytes or
    // more is cut to at most 19.
    const int w = fs > 0 ? (x2 - x1) / fs : 0;
    const auto it = m_mapComments.find(kListCommentKey);
    if (it == m_mapComments.end()) return;
    std::string s = it->second.substr(0, N_Platform::uBig5CutPos(it->second, 128));
    if (static_cast<int>(s.size()) >= 2 * w) {
        std::string sCut;
        vCutTextToWidth(s.size(), w, s.c_str(), sCut);
        s = sCut;
    }
    if (s.empty() || s == "(null)") return;
    vTextOut(x1 + 2, y1 + 1, s, 15);
}

int C_GroupedList::iGetCurrentEntry() const {
    const int iRow = m_iFirstRow + m_iCursor;
    for (const T_GroupedListCell& c : m_vCells)
        if (c.nRow == iRow) return c.nEntry;
    return -1;
}

// Gives the first row of an entry that spans several, and -1 for one without drawn items.
int C_GroupedList::iGetRowOfEntry(int iEntry) const {
    for (const T_GroupedListCell& c : m_vCells)
        if (c.nEntry == iEntry) return c.nRow;
    return -1;
}

int C_GroupedList::iHitTestRow(int x, int y) const {
    const int fs = iGetFontSize();
    // The hit area runs from the cell's left edge to the list's right edge, so a point beyond the
    // text still finds its row. Points exactly on an edge do not count.
    for (const T_GroupedListCell& c : m_vCells)
        if (c.x1 < x && c.y1 < y && x < m_iRight && y < c.y1 + fs) return c.nRow;
    return -1;
}

// The meaning of the result depends on the key: paging gives the first row, the arrows the cursor,
// Enter and a double click the entry index or -1, and a single click the row hit or -1.
int C_GroupedList::iOnKey(int iCode) {
    const int N = m_iRowsPerPage;
    switch (iCode) {
    case KEY_PGUP:
    case MOUSE_WHEEL_UP:
        if (m_iFirstRow - N >= 0) {
            m_iFirstRow -= N;
            m_iCursor = N - 1;
            return m_iFirstRow;
        }
        m_iFirstRow = 0;
        return 0;
    case KEY_PGDN:
    case MOUSE_WHEEL_DOWN:
        m_iFirstRow += N;
        // Paging past the last row wraps round to the first page.
        if (m_iFirstRow > m_iLastRow) m_iFirstRow = 0;
        m_iCursor = 0;
        return m_iFirstRow;
    case KEY_UP:
        if (--m_iCursor < 0) {
            if (m_iFirstRow == 0) {
                m_iCursor = 0;
                return 0;
            }
            // Moving up from the top row stays on the page and wraps to its bottom row.
            m_iCursor = N - 1;
        }
        return m_iCursor;
    case KEY_DOWN: {
        const bool bLastPage = m_iFirstRow + N - 1 >= m_iLastRow;
        // The last page may be partly filled: with 5 rows per page and last row 12, the page from
        // row 10 lets the cursor go no further than 12 % 5 = 2.
        const int iLast = bLastPage && N > 0 ? m_iLastRow % N : N - 1;
        if (m_iCursor + 1 <= iLast) ++m_iCursor;
        return m_iCursor;
    }
    case KEY_ENTER:
        return iGetCurrentEntry();
    case MOUSE_LBUTTON_DOWN:
    case MOUSE_LBUTTON_DBLCLK: {
        int x = 0, y = 0;
        bGetMousePos(x, y);
        m_iCursor = iHitTestRow(x, y);
        return iCode == MOUSE_LBUTTON_DOWN ? m_iCursor : iGetCurrentEntry();
    }
    default:
        return 0;
    }
}
