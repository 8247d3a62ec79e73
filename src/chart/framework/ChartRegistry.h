#pragma once
// Charts are made by chart id through makers that the indicator, data-source
// and user-chart libraries register at start; the framework and the views
// never link those classes.
#include "shell/IniRef.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class C_TEK_DOC;
class C_TEKCHART;
class C_AVGLINE_ARGS;
class C_TEK_CHART_MANAGER;

// What a maker gets: the id, the document, the chart's section, the manager,
// and the variant arguments of the factory's table.
struct T_ChartBuild {
    int32_t iChartId = -1;
    C_TEK_DOC* pDoc = nullptr;
    const T_IniSectionRef* pSection = nullptr;
    C_TEK_CHART_MANAGER* pManager = nullptr;
    // A new parameter object the chart takes over, or null.
    C_AVGLINE_ARGS* pArgs = nullptr;
    int32_t iField = 0;  // K-record field (-1: the document's volume field)
    int32_t iVariant = 0;  // the flag, kind or mode of the table
    std::string sName;
};

// The caller owns the chart and deletes it through the virtual destructor.
using F_NewChart = std::function<C_TEKCHART*(const T_ChartBuild&)>;

void vRegisterChartClass(int32_t iChartId, F_NewChart fn);
bool bChartClassRegistered(int32_t iChartId);
// The registered maker, or an empty function.
F_NewChart fnChartMaker(int32_t iChartId);
// Drops every registration (tests).
void vClearChartRegistry();
// The ids of the manager's table, in id order.
const std::vector<int32_t>& rFactoryChartIds();
// One trace line naming the table's ids that no maker serves.
void vTraceUnservedChartIds();
