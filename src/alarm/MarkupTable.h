#pragma once
// The tracking systems' pop-up histories and own-stock list are Big5 text
// files of comma-separated cells; a cell may begin with tags in angle
// brackets: "<title>" marks the title row, "<f=N>" and "<b=N>" give the text
// and background colours. C_MarkupTable reads such files into rows of cells
// with column widths, and sorts rows by a column.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace N_Alarm {

// Splits s at any character of pszSeparators, dropping empty pieces; the
// pieces are appended to rOut in order. The number of pieces appended.
int iSplitCells(std::string_view s, const char* pszSeparators, std::vector<std::string>& rOut);

// Lists the files matching sPattern (a folder followed by a name pattern,
// e.g. "POPUPHIS\*.POP"); each name up to its first "." is read as a decimal
// number (0 when it is none) and appended to rOut, which is then sorted
// largest first. The number of files found.
int iListPopFiles(std::vector<int32_t>& rOut, const std::string& sPattern);

enum E_MarkupTag : int32_t { kTagUnknown = 0, kTagTitle = 1, kTagTextColor = 2, kTagBackColor = 3 };

// The (tag, value) pairs of a cell's leading tags; rCell keeps the text
// after the last ">". The number of tags.
int iParseCellTags(std::string& rCell, std::vector<std::pair<int32_t, std::string>>& rOut);

// A palette index of a tag; a value that is not a number of 0-15 gives the
// default.
int32_t iMarkupColor(const std::string& sValue, int32_t iDefault);

inline constexpr int32_t kMarkupTextColor = 15;
inline constexpr int32_t kMarkupBackColor = 0;
// The longest cell text kept, in bytes (cut at a character boundary).
inline constexpr size_t kMarkupCellMax = 254;

struct T_MarkupCell {
    std::string sText;
    int32_t iColor = kMarkupTextColor;
    int32_t iBack = kMarkupBackColor;
};

struct T_MarkupColumn {
    std::string sTitle;
    int32_t iColor = kMarkupTextColor;
    int32_t iBack = kMarkupBackColor;
    int32_t iWidth = 0;  // the longest text of the column in bytes, title included
};

class C_MarkupTable {
public:
    void vClear();

    // Reads every line of an open file and closes it (f null: nothing
    // loaded). With reset the table is emptied and the first line whose
    // first cell carries "title" is the title row; without reset the rows
    // are appended and the file's first line is taken as titles, appended
    // behind those present.
    bool bLoadFile(bool bReset, FILE* f);
    bool bLoadText(bool bReset, std::string_view sText);
    // Every "%s%ld.POP" day file of a folder (ending with '\'), oldest
    // first: the oldest with reset, the others appended. Files that cannot
    // be opened are skipped. False when no day file was loaded.
    bool bLoadAllPopFiles(const std::string& sFolder);

    int32_t iRowCount() const { return static_cast<int32_t>(m_vRows.size()); }
    int32_t iColumnCount() const { return static_cast<int32_t>(m_vColumns.size()); }
    const T_MarkupColumn* pColumn(int32_t iColumn) const;
    std::string sColumnTitle(int32_t iColumn) const;
    // Null when the row or its cell is not there.
    const T_MarkupCell* pCell(int32_t iRow, int32_t iColumn) const;
    std::string sCell(int32_t iRow, int32_t iColumn) const;
    int32_t iCellCount(int32_t iRow) const;

    // Ascending by the column: 5 and 6 as real numbers, 7 to 9 as integers,
    // any other by its text followed by cells 0 and 1. Ties keep file order.
    void vSortByColumn(int32_t iColumn);

    // The day numbers of the last listing.
    std::vector<int32_t> m_vFileNumbers;

private:
    void vLoadLine(std::string_view sLine);

    std::vector<T_MarkupColumn> m_vColumns;
    std::vector<std::vector<T_MarkupCell>> m_vRows;
    bool m_bReset = true;
    bool m_bTitleFound = false;
    bool m_bFirstLine = true;
};

}  // namespace N_Alarm
