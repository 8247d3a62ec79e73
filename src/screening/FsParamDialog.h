#pragma once
// The indicator parameter dialog: one row per parameter of the picked
// indicator, with its label and value, and for the chip indicators the
// numbered items a row chooses. The values confirmed with ENTER become the
// indicator's defaults for the rest of the run.
#include <string>
#include <vector>

struct T_FSParamRow {
    const char* pszLabel;
    int iDefault;
};

// The rows of an indicator type (empty for a type that takes none).
std::vector<T_FSParamRow> vFsParamRows(int iType);
// The type's current defaults (the table's until a dialog is confirmed).
std::vector<int> vFsCurrentDefaults(int iType);
// Back to the table's defaults for every type (a new run).
void vResetFsParamDefaults();

// The dialog's values and keys, without the screen.
class C_FsParamEdit {
public:
    // For the indicator of a keyword row and the number text typed so far.
    C_FsParamEdit(int iKeywordRow, const std::string& sNumberText);
    enum E_Result { Continue, Confirmed, Cancelled };
    // One key: digits, BACKSPACE, UP, DOWN, ENTER, ESC or the close event;
    // every other key is ignored.
    E_Result eKey(int iKey);
    // After Confirmed: the number text with its bars-ago prefix and the
    // values joined by ",".
    const std::string& sNumberText() const { return m_sText; }
    int iRows() const { return static_cast<int>(m_vValues.size()); }
    int iValue(int iRow) const { return m_vValues[static_cast<size_t>(iRow)]; }
    int iCurrentRow() const { return m_iRow; }
    bool bFresh() const { return m_bFresh; }
    // The margin and short-sale buy-or-sell row is shown only for items 1-2.
    bool bRowShown(int iRow) const;
    int iType() const { return m_iType; }
    int iKeywordRow() const { return m_iKeywordRow; }
    // The items of the list beside the rows for the current row ("%d %s",
    // "%d     %s" for margin and short sale); empty for a row without one.
    std::vector<std::string> vItemList() const;

private:
    bool bInRange(int iRow, int iValue) const;
    bool bRanged(int iRow) const;
    bool bMargin() const;
    int iDefault(int iRow) const;
    void vLeaveRow();
    int m_iKeywordRow, m_iType;
    std::vector<int> m_vValues;
    std::string m_sText;
    int m_iRow = 0;
    bool m_bFresh = true;
};

// Runs the dialog on the screen for a keyword row; on ENTER the number text
// (at most 30 bytes) receives the values and true is returned; ESC or the
// close event leave it unchanged and give false.
bool bParameterDialog(int iKeywordRow, std::string& sNumberText);
