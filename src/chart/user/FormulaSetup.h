#pragma once
// The formula chart's own parameter panel "☆☆ 修 改 參 數 ☆☆" and the strip
// that shows a formula in readable words.
#include "display/DisplayTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class C_UCHART1;

// The strip at the top of the screen with formula n in words.
class C_FORMULA_POPUP {
public:
    ~C_FORMULA_POPUP() { vClose(); }
    // Shows formula n above the panel whose top-left point is given.
    C_FORMULA_POPUP* pShow(int iPanelLeft, int iPanelTop, int n);
    // Puts the saved area back and frees it.
    void vClose();
    bool bShown() const { return !m_vSaved.empty(); }

    std::vector<uint8_t> m_vSaved;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
};

// Cuts a Big5 text into rows of at most uWidth bytes; a row that would end
// inside a double-byte character ends one byte earlier.
std::vector<std::string> vFormulaRows(const std::string& s, size_t uWidth);

// The panel state; the chart runs it in bOpenSetup.
class C_FORMULA_SETUP {
public:
    C_FORMULA_SETUP(C_UCHART1& rChart, const T_Rect& rBox);
    // True when ENTER saved the settings.
    bool bRun();

    std::string m_sFormula, m_sPeriod, m_sKind;
    int m_iColour0 = 14, m_iColour1 = 10;
    int m_iFocus = 0;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;

    // One step of the colour cycle, 1 never reached.
    static int iColourOn(int c);
    static int iColourBack(int c);

private:
    // 0 go on, 1 save, 2 leave without saving.
    int iOnKey(int iKey);
    void vDrawPanel();
    void vDrawFields();
    void vFocusFrame(int iColour);
    void vValidateFocused();

    C_UCHART1& m_rChart;
    T_Rect m_rcBox;
    int m_c = 16;
    C_FORMULA_POPUP m_oPopup;
};
