#include "chart/indicators/IndicatorCharts.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/indicators/KChart.h"
#include "chart/indicators/KdChart.h"
#include "chart/indicators/MacdChart.h"
#include "chart/indicators/RsiChart.h"
#include "chart/indicators/VolumeChart.h"

void vRegisterIndicatorCharts() {
    vRegisterChartClass(0, [](const T_ChartBuild& b) -> C_TEKCHART* {
        return new C_KCHART(b.pDoc, *b.pSection, b.pArgs);
    });
    // The volume charts: the kind is the open-interest field for id 64.
    const F_NewChart fnVolume = [](const T_ChartBuild& b) -> C_TEKCHART* {
        return new C_VOLUME(b.pDoc, *b.pSection, b.pArgs, b.iChartId == 64 ? 6 : -1, b.sName.c_str());
    };
    for (int iId : {2, 64, 231}) vRegisterChartClass(iId, fnVolume);
    vRegisterChartClass(4, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        return new C_MACD(b.pDoc, *b.pSection);
    });
    vRegisterChartClass(5, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        return new C_RSI(b.pDoc, *b.pSection, nullptr, b.sName.c_str());
    });
    vRegisterChartClass(6, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        return new C_KD(b.pDoc, *b.pSection);
    });
}
