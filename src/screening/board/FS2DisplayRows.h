#pragma once
// The small display rows of the board's tick panel: the best-five panel
// keeps each line as four cells (texts, foreground and background colours)
// and the futures bid/ask panel as two, before they copy them into label
// controls. Colours are palette indexes; a new row has empty texts, white
// (15) text on black (0).
#include "gui/Lable.h"

#include <cstdint>
#include <string>

namespace N_FS2MixQuo {

struct T_CellRow4 {
    // Cells 0-3; any larger k means cell 3 (and a negative one cell 0).
    void vSetText(int k, const std::string& s) { m_asText[iCell(k)] = s; }
    void vSetColor(int32_t iColor, int k) { m_aiFore[iCell(k)] = iColor; }
    void vSetBackColor(int32_t iColor, int k) { m_aiBack[iCell(k)] = iColor; }
    std::string sGetText(int k) const { return m_asText[iCell(k)]; }
    int32_t iGetColor(int k) const { return m_aiFore[iCell(k)]; }
    int32_t iGetBackColor(int k) const { return m_aiBack[iCell(k)]; }
    // The background of cell k and of every cell to its right becomes 0.
    void vClearBackColor(int k);

    std::string m_asText[4];
    int32_t m_aiFore[4] = {15, 15, 15, 15};
    int32_t m_aiBack[4] = {0, 0, 0, 0};

private:
    static int iCell(int k) { return k < 0 ? 0 : k > 3 ? 3 : k; }
};

struct T_CellRow2 {
    // Cell 0 or 1; any other k does nothing.
    void vSetText(int k, const std::string& s) {
        if (bCell(k)) m_asText[k] = s;
    }
    void vSetColor(int k, int32_t iColor) {
        if (bCell(k)) m_aiFore[k] = iColor;
    }
    void vSetBackColor(int k, int32_t iColor) {
        if (bCell(k)) m_aiBack[k] = iColor;
    }
    void vClearBackColor(int k) {
        if (bCell(k)) m_aiBack[k] = 0;
    }
    // Cell 1 for k = 1, cell 0 otherwise.
    std::string sGetText(int k) const { return m_asText[k == 1 ? 1 : 0]; }

    std::string m_asText[2];
    int32_t m_aiFore[2] = {15, 15};
    int32_t m_aiBack[2] = {0, 0};

private:
    static bool bCell(int k) { return k == 0 || k == 1; }
};

// Four labels in a row that show one T_CellRow4.
struct T_LabelQuad {
    // Label k (0-3); the first for any other k.
    N_GUI::N_Controls::C_Lable* pLabel(int k) { return &m_atLabel[k >= 0 && k <= 3 ? k : 0]; }
    // Texts and colours of the row into the labels.
    void vShow(const T_CellRow4& tRow);

    N_GUI::N_Controls::C_Lable m_atLabel[4];
};

// Two labels that show one T_CellRow2.
struct T_LabelPair {
    // The second label for k = 1, the first otherwise.
    N_GUI::N_Controls::C_Lable* pLabel(int k) { return k == 1 ? &m_tSecond : &m_tFirst; }
    void vShow(const T_CellRow2& tRow);

    N_GUI::N_Controls::C_Lable m_tFirst;
    N_GUI::N_Controls::C_Lable m_tSecond;
};

}  // namespace N_FS2MixQuo
