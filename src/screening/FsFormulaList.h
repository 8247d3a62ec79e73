#pragma once
// The formula (or condition) list: a scrolling region of rows, label and
// formula, in which the user picks an entry, renames or unnames an own
// entry, and publishes the whole set. Own entries are indexes 0-99 (numbers
// 1-100), published ones 100-199 (numbers 101-200).
#include <string>
#include <vector>

// The cursor and page of the list over the entries' line counts, without
// the screen.
class C_FsListNav {
public:
    // vLines: lines of each offered entry (index order); iRegionLines: the
    // lines the region holds (at least one entry is always shown).
    C_FsListNav(std::vector<int> vLines, int iRegionLines);
    void vSetTop(int iTop);         // a new page from that entry
    void vSetCursor(int iCursor) { m_iCursor = iCursor; }
    // The keys that move; false when the key moved nothing.
    bool bUp();
    bool bDown();
    bool bPageUp();
    bool bPageDown();
    bool bHome();
    // END: with 200 entries the last published, then the last own, in turn;
    // otherwise the last entry.
    bool bEnd();
    // A typed number 1-100 that is an offered entry: top and cursor on it.
    bool bGoToNumber(int iNumber);
    int iTop() const { return m_iTop; }
    int iCursor() const { return m_iCursor; }
    int iAfterLast() const { return m_iAfterLast; } // index after the last shown
    int iCount() const { return static_cast<int>(m_vLines.size()); }
    // Lines from entry a to b - 1.
    int iLinesBetween(int a, int b) const;

private:
    void vLayout();
    void vPageEndingWith(int iLast);
    std::vector<int> m_vLines;
    int m_iRegion;
    int m_iTop = 0, m_iCursor = 0, m_iAfterLast = 0;
    bool m_bEndToOwn = false;
};

// The list's result codes besides an index.
constexpr int FS_LIST_ESC = -1;
constexpr int FS_LIST_F3 = -2;
constexpr int FS_LIST_ALT_F3 = -3;
constexpr int FS_LIST_F4 = -4;
constexpr int FS_LIST_F5 = -5;

// Row heights of the 200 entries of a kind (1 formulas, 0 conditions) at a
// text width; shared by the list operations below.
void vMeasureFormulaRows(int iKind, int iWidth);
// Pixels of the entries from..to-1 (their lines times the font size).
int iRowsHeight(int iFrom, int iTo);
// Label of an entry: colour 15 (own) or 2 (published) normally, 11 highlighted.
void vDrawRowLabel(int x, int y, int iIndex, int iKind, int iColor);
// One row, label and formula; the next free y.
int iDrawFormulaRow(int x, int y, int iRight, int iBottom, int iIndex, int iKind);
// Entries from iFrom while they fit (at most iCount); the index after the last.
int iDrawFormulaRows(int x, int y, int iRight, int iBottom, int iFrom, int iKind, int iCount);

// The list: the chosen index (0-99 own, 100-199 published), or -1 (ESC,
// close, nothing to offer), -2 F3, -3 Alt+F3, -4 F4, -5 F5. iCount: the own
// entries offered (0-100); with 100 and a published file, 200 entries.
int iChooseFormula(int iLeft, int iTop, int iRight, int iBottom, int iKind, int iCount);

// The message box: with a time it waits that long and gives 0, otherwise
// the key read.
int iShowMessageBox(const std::string& sText, int iMilliseconds);
// The name prompt for an own entry: 1000 when nothing was entered, -9 when
// the name was set.
int iPromptBox(const std::string& sPrompt, int iIndex, int iKind);
// The name field of the prompt, started with the first key: A-Z and 0-9, at
// most 6. Answers the key that ended it: ENTER with the name typed in sName,
// or ESC or the closing code with sName empty.
int iKeyInName(int x, int y, int iFirstKey, std::string& sName);
// The number field opened by a typed digit: the number, or -1.
int iKeyInListNumber(int iFirstKey);
