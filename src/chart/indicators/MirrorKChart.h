#pragma once
// The mirror K-line chart (chart id 85, "鏡射K"): the K chart turned upside
// down. Higher prices sit lower in the box, so a rising market looks like a
// falling one; the candles swap their colours (a rise is a solid cyan body
// hanging below its open), the value axis counts upwards from the top, and
// the buy and sell marks follow the mirrored rows. It never reads "MA顯示":
// the averages are always drawn.
#include "chart/indicators/KChart.h"

class C_MirrorKCHART : public C_KCHART {
public:
    C_MirrorKCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs = nullptr);
    ~C_MirrorKCHART() override;

    double dValueToY(float fValue) override;
    float dYToValue(int iRow, int iLogarithmic) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawValueAxis() override;
    const char* pszClassName() const override { return "C_MirrorKCHART"; }
};
