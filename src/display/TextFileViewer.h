#pragma once
// A text file in a box of the calling thread's screen: lines wrapped at the
// box width without splitting a Big5 character, paged with the cursor keys
// and the wheel. Two forms: a plain box (iShowFile, with Ctrl+P printing)
// and a framed window with title, time-out and yes/no answer (bSetup, iRun).
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/StockInfoKeys.h"

// What the viewer asks of the stock lists: the code entry that a digit
// opens, and the code and name of the commodity chosen there.
class I_ViewerStockEntry {
public:
    virtual ~I_ViewerStockEntry() = default;
    // False when nothing was chosen.
    virtual bool bKeyInStockCode(int iFirstKey, T_CommodityLocator& tLocator) = 0;
    virtual std::string sCommodityCode(const T_CommodityLocator& tLocator) = 0;
    virtual std::string sCommodityName(const T_CommodityLocator& tLocator) = 0;
};
// Null: no code entry (a digit does nothing; traced once).
void vSetViewerStockEntry(I_ViewerStockEntry* p);
bool bViewerStockEntryAttached();
I_ViewerStockEntry* pViewerStockEntry();

// A commodity code that may name a document file: 1 to 10 letters or digits.
bool bSafeDocumentCode(const std::string& sCode);

class C_TextFileViewer {
public:
    C_TextFileViewer();
    ~C_TextFileViewer();
    C_TextFileViewer(const C_TextFileViewer&) = delete;
    C_TextFileViewer& operator=(const C_TextFileViewer&) = delete;

    void iShowFile(int iLeft, int iTop, int iRight, int iBottom, const std::string& sFile, int iBoxColor,
                   int iSkip, const char* pszHeader, bool bShowOnce, bool bNoLoop);
    void vCloseFile();
    void vResetLayout();
    bool bSetup(const std::string& sFile, const char* pszTitle, int iLeft, int iTop, int iRight, int iBottom,
                int iSkip, bool bYesNo);
    int iRun(int iTimeoutSeconds);

    // 0 normal end, 2 a stock without document was typed, 3 TAB.
    int iResult() const { return m_iResult; }
    int iColumns() const { return m_iColumns; }
    int iRows() const { return m_iRows; }
    int iLineCount() const { return static_cast<int>(m_vOffsets.size()); }
    int iFirstLine() const { return m_iFirst; }
    int iTextLeft() const { return m_iLeft; }
    int iTextTop() const { return m_iTop; }
    // Display line i as drawn; empty past the end.
    std::string sDisplayLine(int i);

    static constexpr int kMaxWindowLines = 1800;

private:
    bool bIndex(int iSkip, int iMaxLines);
    void vDrawPage();
    void vDrawRow(int iRow, int iLine);
    void vFillTextArea();
    bool bPlainKey(int k);
    bool bMoveKey(int k, bool bWheel);
    void vPrintFile();
    void vFreeIndex();

    // pager
    int m_iResult = 0;
    int m_iColumns = 0, m_iRows = 0;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int m_iTextColor = 14;
    std::vector<long> m_vOffsets;
    int m_iFirst = 0;
    FILE* m_pFile = nullptr;
    std::string m_sPath;
    // window
    int m_iOuterLeft = 0, m_iOuterTop = 0, m_iOuterRight = 0, m_iOuterBottom = 0;
    int m_iTitleLeft = 0, m_iTitleTop = 0, m_iTitleRight = 0, m_iTitleBottom = 0;
    bool m_bWholeScreen = true;
    std::string m_sFile;
    int m_iBoxColor = 0;
    int m_iSkip = 0;
    bool m_bYesNo = false;
    int m_iUnit = 2;
    std::string m_sTitle;
    bool m_bHasTitle = false;
    bool m_bOpenFailed = false;
    std::vector<uint8_t> m_vSaved;
    int m_iSavedBpp = 0;
};

// The code list that iFindCodeIndex searches: 13-byte entries led by a
// 16-bit code, filled by its owner.
void vSetCodeList(const std::vector<std::array<uint8_t, 13>>* pList);
// The index of the entry whose code equals the text's integer value; the
// extended flag asked for 10 entries more, which the list does not hold, so
// the search stays within its entries. -1 when none.
int iFindCodeIndex(const char* pszNumber, bool bExtended);
