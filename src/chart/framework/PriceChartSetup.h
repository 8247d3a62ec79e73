#pragma once
// The parameter panel of the charts drawn on the price scale: the common
// panel plus the MA/EMA switch of a line, the trend-line and line-style
// legend rows of the charts that have those keys, the K chart's MA display
// switch and the cursor-position mode shared by the window's price charts.
#include "chart/framework/ChartSetup.h"
#include "chart/framework/PriceIndexedChart.h"

class C_PRICE_INDEXED_CHART::FO_SETUP : public FO_CHART_SETUP {
public:
    // Always editable. m_iResult holds the cursor-position mode read from
    // "游標位置" of "通用/一般", so a confirmed run answers it (at least 1).
    FO_SETUP(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName, const T_IniSectionRef* pSection,
             int iMaxLines, int iMinLines);
    ~FO_SETUP() override;
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override;

    // The legend suffix of a cursor-position mode: " 高", " 低", " 開", " 收".
    static const char* pszModeSuffix(int iMode);

    std::string m_sChartName;
};
