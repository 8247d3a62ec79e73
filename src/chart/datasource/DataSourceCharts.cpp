#include "chart/datasource/DataSourceCharts.h"

#include "chart/datasource/AdlCharts.h"
#include "chart/datasource/JpCharts.h"
#include "chart/datasource/TopJpCharts.h"
#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/view/DayTekScreen.h"

#include <memory>
#include <new>

namespace {

// The data-source charts read the arrays of a day chart document: on any
// other document the factory answers null (the box stays empty).
bool bDayDoc(const T_ChartBuild& b) {
    if (dynamic_cast<C_DAY_TEK_DOC*>(b.pDoc)) return true;
    delete b.pArgs;
    return false;
}

template <class T>
std::unique_ptr<C_DOC_DATA_ARRAY> pNew(C_DAY_TEK_DOC& rDoc) {
    return std::unique_ptr<C_DOC_DATA_ARRAY>(new (std::nothrow) T(&rDoc));
}

}  // namespace

void vMakeDocArrays(C_DAY_TEK_DOC& rDoc) {
    rDoc.m_pNewAdlArray = pNew<C_NEW_ADL_AUTO_ARRAY>(rDoc);
    rDoc.m_pAdlArray = pNew<C_ADL_AUTO_ARRAY>(rDoc);
    rDoc.m_pJpArray = pNew<C_JP_AUTO_ARRAY>(rDoc);
}

void vRegisterDataSourceCharts() {
    vSetDocArrayMaker(&vMakeDocArrays);
    const F_NewChart fnJp = [](const T_ChartBuild& b) -> C_TEKCHART* {
        if (!bDayDoc(b)) return nullptr;
        return new C_TEKCHART_JP(b.pDoc, *b.pSection, b.pArgs, b.iVariant, b.iChartId >= 234);
    };
    for (int iId : {58, 59, 60, 61, 234, 235, 236, 237}) vRegisterChartClass(iId, fnJp);
    const F_NewChart fnJpLine = [](const T_ChartBuild& b) -> C_TEKCHART* {
        if (!bDayDoc(b)) return nullptr;
        return new C_TEKCHART_JP_LINE(b.pDoc, *b.pSection, b.pArgs, b.iVariant, b.iChartId >= 238);
    };
    for (int iId : {78, 79, 80, 81, 238, 239, 240, 241}) vRegisterChartClass(iId, fnJpLine);
    vRegisterChartClass(232, [](const T_ChartBuild& b) -> C_TEKCHART* {
        if (!bDayDoc(b)) return nullptr;
        return new C_TEKCHART_TOP_JP_OI(b.pDoc, *b.pSection, b.pArgs);
    });
    vRegisterChartClass(233, [](const T_ChartBuild& b) -> C_TEKCHART* {
        if (!bDayDoc(b)) return nullptr;
        return new C_TEKCHART_TOP_JP_BS(b.pDoc, *b.pSection, b.pArgs);
    });
    // The breadth charts make their own parameters.
    auto breadth = [](int iId, C_TEKCHART* (*pfn)(const T_ChartBuild&)) {
        vRegisterChartClass(iId, [pfn](const T_ChartBuild& b) -> C_TEKCHART* {
            if (!bDayDoc(b)) return nullptr;
            delete b.pArgs;
            return pfn(b);
        });
    };
    breadth(26, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_ADL(b.pDoc, *b.pSection); });
    breadth(27, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_ADR(b.pDoc, *b.pSection); });
    breadth(28, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_OBOS(b.pDoc, *b.pSection); });
    breadth(219, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_RISEFALL(b.pDoc, *b.pSection); });
    breadth(222, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TREND(b.pDoc, *b.pSection); });
}
