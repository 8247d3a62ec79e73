/*
 * Turns comma-separated text with angle-bracket tags into a table of titled columns and coloured
 * cells, gathers numbered .POP files into one table and sorts its rows. Content runs from
 * bLoadAllPopFiles through bLoadFile and bLoadText to vLoadLine, which splits a line, strips the
 * tags and stores the result. Three flags kept between lines decide what is a title row: a fresh
 * load waits for a title tag, an appended one takes its first usable line. Lookups outside the
 * table give null, 0 or an empty string.
 */
#include "alarm/MarkupTable.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace N_Alarm {

// Appends to rOut and returns the number of cells added. Empty cells vanish, so "a,,b" gives two
// cells and b moves up to the second place.
int iSplitCells(std::string_view s, const char* pszSeparators, std::vector<std::string>& rOut) {
    int n = 0;
    size_t i = 0;
    while (i < s.size()) {
        // The scan advances by whole Big5 characters, so a second byte is not tested as a
        // separator. strchr also finds the closing zero of its list, which makes a zero byte in s
        // end a cell.
        size_t j = i;
        while (j < s.size() && std::strchr(pszSeparators, s[j]) == nullptr) j += N_Platform::uBig5CharLen(s, j);
        if (j > s.size()) j = s.size();
        if (j > i) {
            rOut.emplace_back(s.substr(i, j - i));
            ++n;
        }
        i = j + 1;
    }
    return n;
}

namespace {

// The leading decimal number of a name as atol reads it, kept in 32 bits.
int32_t iMarkupLeadingNumber(const std::string& s) {
    // strtoll sets errno only on failure, so an old value has to be cleared. Out-of-range numbers
    // and names without leading digits give 0; "12abc" gives 12.
    errno = 0;
    const long long ll = std::strtoll(s.c_str(), nullptr, 10);
    if (errno != 0 || ll > INT32_MAX || ll < INT32_MIN) return 0;
    return static_cast<int32_t>(ll);
}

}  // namespace

int iListPopFiles(std::vector<int32_t>& rOut, const std::string& sPattern) {
    int n = 0;
    C_FindFile ff;
    for (bool b = ff.bFindFirst(sPattern); b; b = ff.bFindNext()) {
        if (ff.bIsFolder()) continue;
        const std::string& sName = ff.sFileName();
        const int32_t iNumber = iMarkupLeadingNumber(sName.substr(0, sName.find('.')));
        rOut.push_back(iNumber);
        ++n;
        iBugOut(0, "[RT_POP2]Path[%s]Find[%d][%s][%d]", sPattern.c_str(), iNumber, __FILE__, __LINE__);
    }
    ff.vFindClose();
    // Highest number first. The sort covers all of rOut, including numbers the caller already had
    // in it, while n counts only the new ones.
    std::stable_sort(rOut.begin(), rOut.end(), [](int32_t a, int32_t b) { return a > b; });
    return n;
}

// Strips rCell down to its text: "<title><f=12>Price" reports two tags, the second with value
// "12", and leaves "Price". Text between tags is lost: "<f=1>ab<b=2>cd" leaves "cd".
int iParseCellTags(std::string& rCell, std::vector<std::pair<int32_t, std::string>>& rOut) {
    int n = 0;
    size_t uTextFrom = 0;
    size_t i = 0;
    // Every pair of angle brackets counts; the text is what follows the last ">".
    for (;;) {
        const size_t uOpen = N_Platform::uBig5Find(rCell, '<', i);
        if (uOpen == std::string::npos) break;
        const size_t uClose = N_Platform::uBig5Find(rCell, '>', uOpen + 1);
        // A bracket that is never closed ends the scan and remains part of the text.
        if (uClose == std::string::npos) break;
        std::string sTag = rCell.substr(uOpen + 1, uClose - uOpen - 1);
        std::string sValue;
        const size_t uEq = sTag.find('=');
        if (uEq != std::string::npos) {
            sValue = sTag.substr(uEq + 1);
            sTag.resize(uEq);
        }
        sTag = N_Platform::sBig5Lower(sTag);
        // An unknown tag is still counted, reported and removed from the text.
        int32_t iTag = kTagUnknown;
        if (sTag == "title") iTag = kTagTitle;
        else if (sTag == "f") iTag = kTagTextColor;
        else if (sTag == "b") iTag = kTagBackColor;
        rOut.emplace_back(iTag, sValue);
        ++n;
        i = uClose + 1;
        uTextFrom = i;
    }
    if (uTextFrom > 0) rCell.erase(0, uTextFrom);
    return n;
}

// "12" gives 12, while "16" and "007" give the default. Two digits at most also keep v from
// overflowing.
int32_t iMarkupColor(const std::string& sValue, int32_t iDefault) {
    // Files from outside: only the sixteen palette entries are taken.
    if (sValue.empty() || sValue.size() > 2) return iDefault;
    int32_t v = 0;
    for (char c : sValue) {
        if (c < '0' || c > '9') return iDefault;
        v = v * 10 + (c - '0');
    }
    return v <= 15 ? v : iDefault;
}

void C_MarkupTable::vClear() {
    m_vColumns.clear();
    m_vRows.clear();
}

// The pointer is good only until the next load or vClear, which may move or drop the columns.
const T_MarkupColumn* C_MarkupTable::pColumn(int32_t iColumn) const {
    if (iColumn < 0 || iColumn >= iColumnCount()) return nullptr;
    return &m_vColumns[static_cast<size_t>(iColumn)];
}

std::string C_MarkupTable::sColumnTitle(int32_t iColumn) const {
    const T_MarkupColumn* p = pColumn(iColumn);
    return p ? p->sTitle : std::string();
}

const T_MarkupCell* C_MarkupTable::pCell(int32_t iRow, int32_t iColumn) const {
    if (iRow < 0 || iRow >= iRowCount() || iColumn < 0) return nullptr;
    const auto& r = m_vRows[static_cast<size_t>(iRow)];
    // Rows can differ in length, so the column is checked against its own row and not against the
    // column count.
    if (static_cast<size_t>(iColumn) >= r.size()) return nullptr;
    return &r[static_cast<size_t>(iColumn)];
}

std::string C_MarkupTable::sCell(int32_t iRow, int32_t iColumn) const {
    const T_MarkupCell* p = pCell(iRow, iColumn);
    return p ? p->sText : std::string();
}

int32_t C_MarkupTable::iCellCount(int32_t iRow) const {
    if (iRow < 0 || iRow >= iRowCount()) return 0;
    return static_cast<int32_t>(m_vRows[static_cast<size_t>(iRow)].size());
}

void C_MarkupTable::vLoadLine(std::string_view sLine) {
    if (sLine.empty()) return;
    const char c0 = sLine[0];
    // Such lines return before m_bFirstLine is cleared, so blank lines at the top do not use up
    // the title position of an appended load. 0x1A is the DOS end-of-file mark.
    if (c0 == '\r' || c0 == '\n' || c0 == 0x1A) return;
    std::vector<std::string> vCells;
    iSplitCells(sLine, ",\r\n", vCells);
    if (vCells.empty()) return;

    std::vector<T_MarkupCell> vRow;
    bool bTitle = false;
    for (size_t j = 0; j < vCells.size(); ++j) {
        T_MarkupCell c;
        c.sText = vCells[j];
        std::vector<std::pair<int32_t, std::string>> vTags;
        iParseCellTags(c.sText, vTags);
        for (const auto& [iTag, sValue] : vTags) {
            // The title tag counts only in the first cell; in later cells it is stripped without
            // effect.
            if (iTag == kTagTitle && j == 0) bTitle = true;
            else if (iTag == kTagTextColor) c.iColor = iMarkupColor(sValue, kMarkupTextColor);
            else if (iTag == kTagBackColor) c.iBack = iMarkupColor(sValue, kMarkupBackColor);
        }
        // A line is read whole; only a cell's own text is bounded.
        if (c.sText.size() > kMarkupCellMax) c.sText.resize(N_Platform::uBig5CutPos(c.sText, kMarkupCellMax));
        vRow.push_back(std::move(c));
    }

    bool bTitleRow = false;
    if (m_bReset) {
        // A fresh load takes one title row at most; a later line with the tag is stored as data.
        if (!m_bTitleFound && bTitle) bTitleRow = true;
    } else if (m_bFirstLine) {
        bTitleRow = true;
    }
    m_bFirstLine = false;

    if (bTitleRow) {
        m_bTitleFound = true;
        // A fresh load's titles name the columns from the first, also those
        // that data lines before them opened; appended titles go behind.
        const size_t uFirst = m_bReset ? 0 : m_vColumns.size();
        for (size_t j = 0; j < vRow.size(); ++j) {
            if (m_vColumns.size() <= uFirst + j) m_vColumns.resize(uFirst + j + 1);
            T_MarkupColumn& col = m_vColumns[uFirst + j];
            col.sTitle = vRow[j].sText;
            col.iColor = vRow[j].iColor;
            col.iBack = vRow[j].iBack;
            // Widths only grow and count bytes of the text without its tags, so a double-byte
            // character counts as two.
            col.iWidth = std::max(col.iWidth, static_cast<int32_t>(vRow[j].sText.size()));
        }
        return;
    }
    for (size_t j = 0; j < vRow.size(); ++j) {
        // A row longer than the titles opens columns with empty titles.
        if (m_vColumns.size() <= j) m_vColumns.resize(j + 1);
        T_MarkupColumn& col = m_vColumns[j];
        col.iWidth = std::max(col.iWidth, static_cast<int32_t>(vRow[j].sText.size()));
    }
    m_vRows.push_back(std::move(vRow));
}

bool C_MarkupTable::bLoadText(bool bReset, std::string_view sText) {
    if (bReset) {
        vClear();
        m_bTitleFound = false;
    }
    // Both flags start anew with each text, whereas m_bTitleFound is reset only by a fresh load.
    m_bReset = bReset;
    m_bFirstLine = true;
    size_t i = 0;
    while (i < sText.size()) {
        size_t j = sText.find('\n', i);
        if (j == std::string_view::npos) j = sText.size();
        else ++j;
        vLoadLine(sText.substr(i, j - i));
        i = j;
    }
    return true;
}

// Takes over the file: f is closed here and must not be used by the caller afterwards.
bool C_MarkupTable::bLoadFile(bool bReset, FILE* f) {
    if (f == nullptr) return false;
    std::string s;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return bLoadText(bReset, s);
}

bool C_MarkupTable::bLoadAllPopFiles(const std::string& sFolder) {
    m_vFileNumbers.clear();
    iListPopFiles(m_vFileNumbers, sFolder + "*.POP");
    bool bFirst = true;
    // The numbers are in descending order, so walking backwards loads the lowest first. The first
    // file that opens resets the table and the others append; if none opens, the old content stays
    // and the result is false.
    for (auto it = m_vFileNumbers.rbegin(); it != m_vFileNumbers.rend(); ++it) {
        FILE* f = N_Platform::pOpenFile(sFolder + std::to_string(*it) + ".POP", "rb");
        if (f == nullptr) continue;
        bLoadFile(bFirst, f);
        bFirst = false;
    }
    return !bFirst;
}

namespace {

struct T_MarkupSortKey {
    double d = 0;
    long long ll = 0;
    std::string s;
    size_t uRow = 0;
};

}  // namespace

void C_MarkupTable::vSortByColumn(int32_t iColumn) {
    // Columns 5 and 6 compare as decimal numbers, 7 to 9 as integers, the others as bytes of text,
    // where "10" comes before "9". Text keys are followed by columns 0 and 1 to settle ties; a
    // column outside the table therefore sorts by those two.
    const int iKind = (iColumn == 5 || iColumn == 6) ? 1 : (iColumn >= 7 && iColumn <= 9) ? 2 : 0;
    std::vector<T_MarkupSortKey> v(m_vRows.size());
    for (size_t r = 0; r < m_vRows.size(); ++r) {
        const std::string sText = sCell(static_cast<int32_t>(r), iColumn);
        v[r].uRow = r;
        if (iKind == 1) {
            v[r].d = std::strtod(sText.c_str(), nullptr);
            // strtod accepts "nan", and a NaN would break the strict ordering that the sort
            // requires.
            if (std::isnan(v[r].d)) v[r].d = 0;
        }
        else if (iKind == 2) v[r].ll = std::strtoll(sText.c_str(), nullptr, 10);
        else v[r].s = sText + sCell(static_cast<int32_t>(r), 0) + sCell(static_cast<int32_t>(r), 1);
    }
    std::stable_sort(v.begin(), v.end(), [iKind](const T_MarkupSortKey& a, const T_MarkupSortKey& b) {
        if (iKind == 1) return a.d < b.d;
        if (iKind == 2) return a.ll < b.ll;
        return a.s < b.s;
    });
    std::vector<std::vector<T_MarkupCell>> vRows;
    vRows.reserve(m_vRows.size());
    // The keys hold old row positions, so rows move only after sorting; each position occurs once,
    // so no row is moved from twice.
    for (const T_MarkupSortKey& k : v) vRows.push_back(std::move(m_vRows[k.uRow]));
    m_vRows = std::move(vRows);
}

}  // namespace N_Alarm
