#pragma once
// The formula selector: in the calling screen a pane of groups (the user
// sets "自編N" first, then the published and library groups) and a pane
// listing the formulas of the current group; TAB moves between them, Enter
// or a double click on a formula opens the parameter and period editor, and
// an accepted editor ends the selector with the chosen entry.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formula/FmaGroupList.h"
#include "formula/GroupedList.h"

struct T_FmaRect {
    int16_t left = 0, right = 0, top = 0, bottom = 0;
};

// The group pane: item cells six full-width characters wide, in rows.
class C_FmaCellMenu {
public:
    void vSetItems(const std::vector<std::string>& vItems, const std::vector<int>& vColors,
                   const std::vector<std::string>& vHelp, int iLeft, int iTop, int iRight, int nRowsPerPage);
    // Colour -1: the item's own.
    void vDrawCell(int iIndex, int iColor);
    void vDrawPage();
    // Scrolls so the item's row shows and selects it (drawn in colour 15).
    void vSelect(int iIndex);
    int iHitTest(int x, int y) const;
    int iOnKey(int iKey);
    int iOnClick(int x, int y);

    int iSelected() const { return m_iSelected; }
    int iColumns() const { return m_nColumns; }
    int iCellWidth() const { return m_nCellWidth; }
    int iRowsPerPage() const { return m_nRowsPerPage; }
    int iFirstRow() const { return m_iFirstRow; }
    int iPageStep() const { return m_nPageStep; }
    int iCount() const { return static_cast<int>(m_vItems.size()); }
    // The cell rectangle of an item on the page, false off the page.
    bool bCellRect(int iIndex, T_FmaRect& r) const;

private:
    void vMoveTo(int iIndex);

    std::vector<std::string> m_vItems;
    std::vector<int> m_vColors;
    std::vector<std::string> m_vHelp;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0;
    int m_nColumns = 1, m_nCellWidth = 0, m_nRowsPerPage = 0, m_nRows = 0, m_nPageStep = 0;
    int m_iFirstRow = 0;
    int m_iSelected = 0;
};

class C_FmaSelector {
public:
    enum { kChosen = 1, kCancelled = 2 };
    enum E_Rect { kFormulaPane = 0, kOwnerRect1 = 1, kGroupPane = 2, kOwnerRect3 = 3 };

    C_FmaSelector();
    ~C_FmaSelector();
    C_FmaSelector(const C_FmaSelector&) = delete;
    C_FmaSelector& operator=(const C_FmaSelector&) = delete;

    // Prepares the panes and loads the groups; false when a group fails to
    // load or there is none ("無任何群組檔" in the group pane).
    bool bLoadUserGroups(int iKind, int* piSelected, const T_FmaRect (&aRects)[4]);
    void vBuildEntries();
    // Shows the page of the current formula's first row; with iPageRow the
    // page from that row when the formula has a row on it (a long formula
    // may end on the next page).
    void vRedrawFormulaList(int iPageRow = -1);
    // 1: a formula was chosen and accepted (the chosen entry holds it); 2:
    // cancelled, a group failed to load or the program is closing.
    int iRun();
    int iShowAndRun();

    const T_FmaEntry& rChosen() const { return m_tChosen; }
    void vSetDescription(const std::string& s) { m_sDescription = s; }
    void vSetPeriodEditable(bool b) { m_nPeriodEditable = b ? 1 : 0; }

    const std::vector<T_FmaGroupEntry>& vGroups() const { return m_vGroups; }
    const C_FmaGroupList::T_Rows& vRows() const { return m_vRows; }
    int iUserGroups() const { return m_nUser; }
    int iCurrentFormula() const { return m_iCurrent; }
    int iGroupType() const { return m_iGroupType; }
    int iFocus() const { return m_iFocus; }
    const C_FmaCellMenu& rCells() const { return m_oCells; }
    const C_GroupedList& rList() const { return m_oList; }
    const T_FmaRect& rRect(int i) const { return m_atRects[i]; }

private:
    bool bLoadGroup(int iIndex);
    void vLayoutList();
    void vSetFocus(int iFocus);
    void vDrawFrame(int iPane, int iColor);
    void vShowFormula(int iFormula, int iPageRow = -1);
    int iFirstFormulaOfRow(int iRow) const;
    bool bOnFormulaKey(int iKey);
    // Enter on the current formula: true when the editor accepted.
    bool bChooseCurrent();

    std::vector<T_FmaGroupEntry> m_vGroups;
    C_FmaGroupList::T_Rows m_vRows;
    C_FmaGroupList::T_Comments m_mComments;
    int* m_piSelected = nullptr;
    int m_iLocalSelected = 0;
    int m_iCurrent = -1;
    int m_nRowsPerPage = 0;
    int m_nUser = 0;
    std::string m_sUserFolder;
    int16_t m_nPeriodEditable = 1;
    int m_iGroupType = 1;
    int m_iFocus = 0;  // 0 the group pane, 1 the formula pane
    C_FmaGroupList m_oCatalogue;
    C_GroupedList m_oList;
    C_FmaCellMenu m_oCells;
    T_FmaEntry m_tChosen;
    std::string m_sDescription;
    T_FmaRect m_atRects[4];
    T_FmaRect m_tTitleStrip;
};
