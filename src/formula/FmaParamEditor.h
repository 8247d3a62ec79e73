#pragma once
// The parameter and period editor: a small box centred on the calling
// screen in which the user types the arguments of one formula entry and
// steps its period with the left and right keys; Enter writes them back,
// ESC leaves the entry as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct T_FmaEntry;

// Appends the characters of the text while the byte count stays at or
// below uLimit: a byte up to 128, or 255, counts one, any other starts a
// two-byte character, which is never split. pOut holds uOutSize bytes.
void vAppendByBytes(const char* pszText, char* pOut, size_t uOutSize, size_t uLimit);
// The same with the byte count kept below 2n (n full-width cells); pOut
// holds up to 129 bytes.
void vCopyByWidth(const char* pszText, char* pOut, int n);

struct T_FmaPeriodChoice {
    const char* pszLabel;
    int16_t nKind;
    int16_t nCount;
};
// The twelve periods the left and right keys step through.
extern const T_FmaPeriodChoice g_atFmaPeriods[12];
constexpr int kFmaNoPeriodIndex = 11;

struct T_FmaParamRow {
    std::string sName;     // at most 6 bytes
    std::string sDefault;  // at most 7
    std::string sExtra;    // at most 6
};

class C_FmaEditBox {
public:
    void vDrawFrame(const std::string& sTitle, bool bPeriodEditable, int iLeft, int iRight, int iTop, int iBottom,
                    int iFirstRowTop);
    void vDrawPeriod(int iIndex);
    // An exclusive-or bar over the row's name: a second call takes it away.
    void vMarkRow(int iRow);
    void vDrawRows(const std::vector<T_FmaParamRow>& rows, const std::vector<std::string>& vInitial, int nCount);
    void vDrawValue(int iRow, const std::string& sText, int iColor);

    // Where the parts of the box are, for the owner and for tests.
    int iRowTop(int iRow) const;
    int iValueLeft() const;
    int iPeriodLeft() const;
    int iPeriodTop() const;
    int iLegendLeft() const;

    int16_t m_nLeft = 0, m_nRight = 0, m_nTop = 0, m_nBottom = 0, m_nTitleTop = 0, m_nFirstRowTop = 0;
};

class C_FmaParamEditor {
public:
    static constexpr int kFieldBytes = 6;

    C_FmaParamEditor();
    ~C_FmaParamEditor();
    C_FmaParamEditor(const C_FmaParamEditor&) = delete;
    C_FmaParamEditor& operator=(const C_FmaParamEditor&) = delete;

    // True when the user accepted with Enter: the entry's arguments, and
    // with the period editable its period, are then updated.
    bool bRun(T_FmaEntry& e, const char* pszDescription, bool bPeriodEditable);

    bool bPrepare(const T_FmaEntry& e, const char* pszDescription, bool bPeriodEditable);
    void vDrawEditor(const T_FmaEntry& e, bool bPeriodEditable);
    void vSetPeriodIndex(int iKind, int iCount);
    static void vDefaultParamText(std::string& sOut, int nCount);
    void vAddRow(const T_FmaParamRow& r) { m_vRows.push_back(r); }

    const std::vector<T_FmaParamRow>& vRows() const { return m_vRows; }
    const std::vector<std::string>& vInitial() const { return m_vInitial; }
    int iPeriodIndex() const { return m_nPeriod; }
    int iTextRows() const { return m_nTextRows; }
    int iArgCount() const { return m_nArgs; }
    const C_FmaEditBox& rBox() const { return m_oBox; }
    int iWidth() const { return m_nWidth; }
    int iHeight() const { return m_nHeight; }

private:
    void vRestore();
    void vRedrawField(int iRow, int iColor);

    std::vector<T_FmaParamRow> m_vRows;
    std::vector<std::string> m_vInitial;
    std::vector<double> m_vInitialValues;  // the values behind the initial texts
    std::vector<std::string> m_vEdit;
    int16_t m_nArgs = 0;
    int16_t m_nTextRows = 0;
    int16_t m_nPeriod = 0;
    int16_t m_nStartPeriod = 0;
    int16_t m_nLeft = 0, m_nRight = 0, m_nTop = 0, m_nBottom = 0, m_nFirstRowTop = 0, m_nWidth = 0, m_nHeight = 0;
    std::vector<uint8_t> m_vSaved;
    int m_iSavedDepth = 0;
    C_FmaEditBox m_oBox;
};

// Reads at most 128 characters of "name,default,extra^" entries into rows
// of the editor, stopping after nCount entries; a field past its length ends
// the reading. Returns the length of the field being collected.
int iParseParamText(const char* pszText, int nCount, C_FmaParamEditor& ed);
