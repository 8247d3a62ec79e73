#pragma once
// A multi-line Big5 text in a framed black box centred on the calling
// thread's screen: paged and scrolled with the cursor keys, closed by ESC
// or after an optional number of seconds. The screen under it is saved in
// five bands and put back when it closes.
#include <cstdint>
#include <string>
#include <vector>

class C_InfoPopup {
public:
    C_InfoPopup();
    ~C_InfoPopup();
    C_InfoPopup(const C_InfoPopup&) = delete;
    C_InfoPopup& operator=(const C_InfoPopup&) = delete;

    // The text stays the caller's; iLength counts its terminating zero (a
    // line exists only while the position after it is below the length).
    // 1 once the popup was shown and its key loop ended, 0 when not shown.
    int iShow(const char* pszText, int iUnusedSize, int iLength, int iTimeoutSeconds);
    int iOpen(int iTimeoutSeconds);
    // False past the last line; a negative index gives an empty line.
    bool bGetLine(int iLine);
    void vDrawFrame();
    void vScrollLines(int iKey);
    int iRun(int iTimeoutSeconds);
    void vClose();

    const std::string& sLineBuffer() const { return m_sLine; }
    int iLineCount() const { return m_iLineCount; }
    int iFirstLine() const { return m_iFirstLine; }
    int iLeft() const { return m_iLeft; }
    int iTop() const { return m_iTop; }

private:
    void vSplitLines();
    void vTextViewport();
    void vScreenViewport();
    void vClearArea();
    void vDrawPageFrom(int iFirst);
    void vWriteRow(int iRow);

    int m_iRows = 20;
    int m_iLineLength = 60;
    int m_iWidth = 0;
    int m_iFrame = 3;
    int m_iHeight = 0;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int m_iOuterLeft = 0, m_iOuterTop = 0, m_iOuterRight = 0, m_iOuterBottom = 0;
    int m_iTextLength = 0;
    int m_iFirstLine = 0;
    int m_iBandCount = 5;
    int m_iBandHeight = 0;
    int m_iLineCount = 0;
    std::vector<std::vector<uint8_t>> m_vBands;
    const char* m_pszText = nullptr;
    std::vector<std::string> m_vLines;
    std::string m_sLine;
    bool m_bHaveLineBuffer = false;
};
