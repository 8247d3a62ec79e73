#pragma once
// The window that lists the kinds whose download did not finish, shown at
// the end of a daily download run until a key, the exit or the time limit.

#include <cstdint>
#include <string>
#include <vector>

struct T_ReportRect {
    int iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;  // corners included
};

// Centred on a screen of iWidth x iHeight with font size F: 31 half-width
// characters wide and one text line high per line; as many lines as the
// screen holds.
T_ReportRect tUnfinishedReportRect(int iWidth, int iHeight, int F, int nLines);

// One report on the calling thread's screen: vShow keeps what lies under
// the window (and its frame) and draws the lines in colour 14; vClose puts
// the kept screen back.
class C_UnfinishedReport {
public:
    void vShow(const std::vector<std::string>& vLines);
    void vClose();

private:
    int m_x = 0, m_y = 0;
    std::vector<uint8_t> m_vSaved;
};
