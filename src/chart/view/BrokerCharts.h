#pragma once
// The broker-branch charts of the day view (ids 43, 44, 45 and 275) follow
// one broker branch, the view's main broker or none. Their library registers
// a maker per id and a probe that tells which broker a chart follows; the
// day view builds them through these and never links their classes.
#include "shell/IniRef.h"

#include <functional>

class C_TEK_DOC;
class C_TEKCHART;

struct T_BrokerChartBuild {
    int iChartId = -1;
    // The broker-branch id the chart follows; -1 for none.
    int iBrokerId = -1;
    C_TEK_DOC* pDoc = nullptr;
    // The box's section of TEK.INI.
    const T_IniSectionRef* pSection = nullptr;
};

// The caller owns the chart; null when it cannot be built.
using F_NewBrokerChart = std::function<C_TEKCHART*(const T_BrokerChartBuild&)>;
// True with the broker id when the chart is a broker-branch chart.
using F_BrokerChartProbe = std::function<bool(const C_TEKCHART&, int& iBrokerId)>;

// The ids the day view builds as broker charts.
bool bIsBrokerChartId(int iChartId);
void vRegisterBrokerChartClass(int iChartId, F_NewBrokerChart fn);
F_NewBrokerChart fnBrokerChartMaker(int iChartId);
void vSetBrokerChartProbe(F_BrokerChartProbe fn);
bool bBrokerChartOf(const C_TEKCHART* pChart, int& iBrokerId);
// Drops the makers and the probe (tests).
void vClearBrokerChartClasses();

// A broker chart's panel changed the process-wide broker filter: the day
// screen builds its broker charts again.
struct EXP_FILTER_CHANGED {};
