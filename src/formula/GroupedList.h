#pragma once
// The grouped item list: entries of several short coloured texts flowing in
// rows inside a rectangle of a text-mode screen, one page of N rows at a
// time, a cursor bar on the current row and the comment of the current
// entry below the rows. The formula selector fills and runs it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct T_GroupedListItem {
    char szText[41] = {};  // at most 40 bytes, Big5
    int16_t nLength = 0;
    int16_t nColor = 0;
    int16_t nReserved = 0;

    static T_GroupedListItem tMake(const std::string& sText, int iColor);
    std::string sText() const { return std::string(szText, static_cast<size_t>(nLength)); }
};

// Item 0 is the key (not drawn, names the comment); an entry of fewer than
// two items takes no room but keeps its index.
using T_GroupedListEntry = std::vector<T_GroupedListItem>;

struct T_GroupedListCell {
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int16_t nReserved1 = 0, nReserved2 = 0;
    int16_t nRow = 0;    // counted from 0 over all pages
    int16_t nEntry = 0;
};

// Appends whole characters of a Big5 text while the byte count stays below
// twice the width in full-width characters.
void vCutTextToWidth(size_t uLength, int iWidth, const char* pszSource, std::string& sDestination);

class C_GroupedList {
public:
    // The comment of the whole list in the comment map.
    static constexpr const char* kListCommentKey = "__GroupCommentKeyName__";

    C_GroupedList();
    ~C_GroupedList();

    void vSetEntries(const std::vector<T_GroupedListEntry>& v) { m_vEntries = v; }
    void vSetComments(const std::map<std::string, std::string>& m) { m_mapComments = m; }

    bool bLayoutCells(int iLeft, int iTop, int iRight, int iBottom, int iRowsPerPage);

    // Clears the list rectangle and draws the cursor bar of that row.
    void vDrawGroupedListItem(int iRow) const;
    // Texts of rows iFirstRow .. iFirstRow + N - 1.
    bool bDrawGroupedListRows(int iFirstRow) const;
    void vDrawGroupComment() const;
    void vDrawListComment(int x1, int x2, int y1, int y2) const;

    int iGetCurrentEntry() const;
    int iGetRowOfEntry(int iEntry) const;
    int iHitTestRow(int x, int y) const;
    int iOnKey(int iCode);

    const std::vector<T_GroupedListEntry>& vEntries() const { return m_vEntries; }
    const std::vector<T_GroupedListCell>& vCells() const { return m_vCells; }
    const std::vector<int16_t>& vPageEnds() const { return m_vPageEnds; }
    int iPageBreaks() const { return m_nPageBreaks; }
    int iRowsPerPage() const { return m_iRowsPerPage; }
    int iLastRow() const { return m_iLastRow; }
    int iFirstRow() const { return m_iFirstRow; }
    void vSetFirstRow(int i) { m_iFirstRow = i; }
    int iCursor() const { return m_iCursor; }
    void vSetCursor(int i) { m_iCursor = i; }

private:
    std::vector<T_GroupedListEntry> m_vEntries;
    std::vector<T_GroupedListCell> m_vCells;
    std::map<std::string, std::string> m_mapComments;
    int m_iRowsPerPage = 0;
    int m_iLastRow = 0;
    int m_iFirstRow = 0;
    int m_iCursor = 0;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int m_iRowsBottom = 0;
    // The last entry shown on each page; grows with the pages.
    std::vector<int16_t> m_vPageEnds;
    int16_t m_nPageBreaks = 0;
};
