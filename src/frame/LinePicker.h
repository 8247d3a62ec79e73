// A framed box in the middle of the screen listing the lines of a text
// file; the user moves a highlight through them and picks one (the alarm
// pop-up history chooses its history files so).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace N_Frame {

class C_LinePicker {
public:
    C_LinePicker() = default;
    ~C_LinePicker();
    C_LinePicker(const C_LinePicker&) = delete;
    C_LinePicker& operator=(const C_LinePicker&) = delete;

    // True with the chosen line; false when the user left or the file has
    // no lines or cannot be read.
    bool bPickLine(const std::string& sPath, std::string& sOut);

    int16_t m_iWidth = 0;
    int16_t m_iRows = 0;
    int16_t m_iWords = 1;
    int16_t m_iCursor = 0;
    int16_t m_iTop = 0;
    int16_t m_iBottom = 0;
    int16_t m_iLeft = 0, m_iUpper = 0, m_iRight = 0, m_iLower = 0;
    std::vector<std::string> m_vLines;
    int16_t m_iCount = 0;
    std::vector<uint8_t> m_vSaved;
    int32_t m_iSavedScreen = -1;

private:
    bool bRun(std::string& sOut);
    void vOpenWindow();
    void vDrawLine(int iLine, bool bHighlight);
    void vScroll(int iKey);
    void vStep(int iKey);
    int16_t m_iSavedX = 0, m_iSavedY = 0;
};

}  // namespace N_Frame
