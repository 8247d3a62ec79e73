#pragma once
// The KD and KDJ charts' parameter panel: the common panel over their fixed
// lines with '+' drawing the RSV line and '-' hiding it.
#include "chart/framework/ChartSetup.h"
#include "chart/indicators/KdChart.h"

#include <functional>
#include <utility>

class C_KD::FO_SETUP : public FO_CHART_SETUP {
public:
    // fnSetRsv sets the vector's RSV switch; iRsvRow is the row showing it.
    FO_SETUP(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName, const T_IniSectionRef* pSection,
             int iLines, std::function<void(bool)> fnSetRsv, int iRsvRow)
        : FO_CHART_SETUP(pArgs, rArea, sName, pSection, iLines, iLines, true),
          m_fnSetRsv(std::move(fnSetRsv)),
          m_iRsvRow(iRsvRow) {
        m_vLegend.push_back("+\t畫RSV");
        m_vLegend.push_back("-\t不畫RSV");
        vCalcWidth();
    }
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override {
        if (iKey != '+' && iKey != '-') return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
        m_fnSetRsv(iKey == '+');
        vDrawRow(m_iRsvRow);
        return 0;
    }

private:
    std::function<void(bool)> m_fnSetRsv;
    int m_iRsvRow;
};
