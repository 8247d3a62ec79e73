/*
 * Copies the texts and colours of display rows into their label controls and resets row
 * backgrounds.
 */
#include "screening/board/FS2DisplayRows.h"

namespace N_FS2MixQuo {

void T_CellRow4::vClearBackColor(int k) {
    // iCell clamps k first: 2 clears cells 2 and 3, 9 clears cell 3 alone.
    for (int i = iCell(k); i < 4; ++i) m_aiBack[i] = 0;
}

void T_LabelQuad::vShow(const T_CellRow4& tRow) {
    for (int k = 0; k < 4; ++k) {
        m_atLabel[k].vSetText(tRow.m_asText[k]);
        m_atLabel[k].vSetTextColor(tRow.m_aiFore[k]);
        m_atLabel[k].vSetBkColor(tRow.m_aiBack[k]);
    }
}

void T_LabelPair::vShow(const T_CellRow2& tRow) {
    for (int k = 0; k < 2; ++k) {
        pLabel(k)->vSetText(tRow.m_asText[k]);
        pLabel(k)->vSetTextColor(tRow.m_aiFore[k]);
        pLabel(k)->vSetBkColor(tRow.m_aiBack[k]);
    }
}

}  // namespace N_FS2MixQuo
