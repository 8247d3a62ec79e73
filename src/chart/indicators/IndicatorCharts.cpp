/*
 * Fills the chart factory's table with one maker per chart id; a maker runs later, when a chart of
 * that id is wanted, and returns a new object. The makers differ mainly in what they do with the
 * argument vector that arrives in the build data: some hand it to the chart, the others delete it
 * first because their class takes none from outside. Where several ids share a class, the id, the
 * name or the variant in the build data tells them apart.
 */
#include "chart/indicators/IndicatorCharts.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/indicators/BlashChart.h"
#include "chart/indicators/BollingerChart.h"
#include "chart/indicators/CmoQstickRtmCharts.h"
#include "chart/indicators/ComparisonCharts.h"
#include "chart/indicators/DiffLineCharts.h"
#include "chart/indicators/DmiChart.h"
#include "chart/indicators/EnvelopeChart.h"
#include "chart/indicators/FourAverageChart.h"
#include "chart/indicators/GravityChart.h"
#include "chart/indicators/IndexOpenVolumeCharts.h"
#include "chart/indicators/IndexOrderFlowCharts.h"
#include "chart/indicators/KChart.h"
#include "chart/indicators/KdChart.h"
#include "chart/indicators/KdjChart.h"
#include "chart/indicators/MacdChart.h"
#include "chart/indicators/MdiffChart.h"
#include "chart/indicators/MirrorKChart.h"
#include "chart/indicators/MomentumCharts.h"
#include "chart/indicators/NewHighLowChart.h"
#include "chart/indicators/ObvChart.h"
#include "chart/indicators/PriceAverageCharts.h"
#include "chart/indicators/PriceOverlayCharts.h"
#include "chart/indicators/RatioCharts.h"
#include "chart/indicators/ReversalCharts.h"
#include "chart/indicators/RiptideCharts.h"
#include "chart/indicators/RsiChart.h"
#include "chart/indicators/TapiPsyBiasCharts.h"
#include "chart/indicators/TurnoverPowerCharts.h"
#include "chart/indicators/VolumeChart.h"
#include "chart/indicators/WmsChart.h"

// The ids are distinct, so the order of the calls carries no meaning and the groups just keep
// related charts together. A new entry must settle who owns b.pArgs: pass it on or delete it,
// never both.
void vRegisterIndicatorCharts() {
    vRegisterChartClass(0, [](const T_ChartBuild& b) -> C_TEKCHART* {
        // The K chart accepts a null vector and then makes its own with three lines.
        return new C_KCHART(b.pDoc, *b.pSection, b.pArgs);
    });
    // The volume charts: the kind is the open-interest field for id 64.
    const F_NewChart fnVolume = [](const T_ChartBuild& b) -> C_TEKCHART* {
        // The name is passed as a pointer into b.sName, which is valid only while that string
        // lives unchanged.
        return new C_VOLUME(b.pDoc, *b.pSection, b.pArgs, b.iChartId == 64 ? 6 : -1, b.sName.c_str());
    };
    // One maker serves the three ids; inside it just id 64 gets kind 6 and the other two get -1.
    for (int iId : {2, 64, 231}) vRegisterChartClass(iId, fnVolume);
    vRegisterChartClass(4, [](const T_ChartBuild& b) -> C_TEKCHART* {
        // This chart is built without the factory's vector, which would leak if it were not
        // deleted here. Deleting a null pointer does nothing, so an absent vector needs no test.
        delete b.pArgs;
        return new C_MACD(b.pDoc, *b.pSection);
    });
    vRegisterChartClass(5, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        // Passes null and not b.pArgs, which by now points to freed memory.
        return new C_RSI(b.pDoc, *b.pSection, nullptr, b.sName.c_str());
    });
    vRegisterChartClass(6, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        return new C_KD(b.pDoc, *b.pSection);
    });
    vRegisterChartClass(57, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        return new C_MDIFF(b.pDoc, *b.pSection);
    });
    vRegisterChartClass(20, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        // No vector is passed, and b.pArgs must not be read after the delete above.
        return new C_FOURMAV(b.pDoc, *b.pSection);
    });
    vRegisterChartClass(208, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        return new C_BOLLING(b.pDoc, *b.pSection);
    });
    vRegisterChartClass(23, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        return new C_BOUNDARY(b.pDoc, *b.pSection);
    });
    // The factory's flag: 1 "KDJ" (id 24), 0 "KDJ2" (id 220).
    const F_NewChart fnKdj = [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        // Turns the variant into a bool, so a nonzero value of any size selects the first form.
        return new C_KDJ(b.pDoc, *b.pSection, b.iVariant != 0);
    };
    for (int iId : {24, 220}) vRegisterChartClass(iId, fnKdj);
    // The oscillators that take no vector from the factory.
    auto plain = [](int iId, C_TEKCHART* (*pfn)(const T_ChartBuild&)) {
        // Wraps a maker so that the vector is freed before pfn runs; a function given to plain
        // must therefore leave b.pArgs alone. pfn is captured by value because the wrapper
        // outlives this call.
        vRegisterChartClass(iId, [pfn](const T_ChartBuild& b) -> C_TEKCHART* {
            delete b.pArgs;
            return pfn(b);
        });
    };
    // The lambdas given to plain must capture nothing, since only then do they convert to a
    // function pointer. They also spell out the base pointer as return type, because the
    // conversion needs the exact signature.
    plain(3, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_OBV(b.pDoc, *b.pSection); });
    plain(7, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TAPI(b.pDoc, *b.pSection); });
    plain(8, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_PSY(b.pDoc, *b.pSection); });
    plain(9, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_BIAS(b.pDoc, *b.pSection); });
    plain(10, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_VR(b.pDoc, *b.pSection); });
    plain(11, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_AR(b.pDoc, *b.pSection); });
    plain(12, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_BR(b.pDoc, *b.pSection); });
    plain(13, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_CR(b.pDoc, *b.pSection); });
    plain(14, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_DMI(b.pDoc, *b.pSection); });
    plain(15, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_MTM(b.pDoc, *b.pSection); });
    plain(16, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_WMS(b.pDoc, *b.pSection); });
    plain(18, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TWOMAV(b.pDoc, *b.pSection); });
    plain(19, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TWOBIAS(b.pDoc, *b.pSection); });
    plain(29, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_OSC(b.pDoc, *b.pSection); });
    plain(68, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TURNOVER(b.pDoc, *b.pSection); });
    plain(69, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_POWER(b.pDoc, *b.pSection); });
    plain(72, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_CMO(b.pDoc, *b.pSection); });
    plain(73, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_QSTICK(b.pDoc, *b.pSection); });
    plain(74, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_POCA(b.pDoc, *b.pSection); });
    // From here on come price charts and overlays, registered through the same wrapper since they
    // take no vector from the factory either.
    plain(1, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_BAR_CHART(b.pDoc, *b.pSection); });
    plain(17, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_SAR(b.pDoc, *b.pSection); });
    plain(21, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TOWER(b.pDoc, *b.pSection); });
    plain(22, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_CLOSE(b.pDoc, *b.pSection); });
    plain(25, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_CDP(b.pDoc, *b.pSection); });
    plain(70, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_BLASH(b.pDoc, *b.pSection); });
    plain(71, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_AVG(b.pDoc, *b.pSection); });
    plain(85, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_MirrorKCHART(b.pDoc, *b.pSection); });
    // The reversal charts with the short and long trend lines.
    plain(75, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_NP3(b.pDoc, *b.pSection); });
    // The entries down to id 225 use neither the name nor the variant: each id has a class of its
    // own, so the document and the section are enough.
    plain(76, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_HL(b.pDoc, *b.pSection); });
    plain(77, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TOWER1p(b.pDoc, *b.pSection); });
    plain(226, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TOWER2(b.pDoc, *b.pSection); });
    plain(227, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_DOBULEEMPTY(b.pDoc, *b.pSection); });
    plain(229, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_GOLDFINGURE(b.pDoc, *b.pSection); });
    plain(230, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_DOUBLEFLYINGDRAGON(b.pDoc, *b.pSection); });
    plain(228, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_THREESUN(b.pDoc, *b.pSection); });
    plain(225, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_QE_GRAVITY(b.pDoc, *b.pSection); });
    // The market index's order-book charts: the factory's vector and flag
    // (0 quantities, 1 counts; 0 buy, 1 sell, 2 difference).
    for (int iId : {242, 243})
        vRegisterChartClass(iId, [](const T_ChartBuild& b) -> C_TEKCHART* {
            // The class works out its own id as 242 plus the lowest bit of the flag. The variant
            // must therefore be 0 for id 242 and 1 for id 243, or the chart would carry the other
            // id and name.
            return new C_TEKCHART_INDEX_BUY_SELL(b.pDoc, *b.pSection, b.pArgs, b.iVariant);
        });
    // Kept apart from the pair above because the class differs, though the arguments are the same.
    for (int iId : {244, 245, 246})
        vRegisterChartClass(iId, [](const T_ChartBuild& b) -> C_TEKCHART* {
            // The class holds the flag within 0 to 2 and adds it to 244, so variant 1 gives id 245
            // and the sell size. Ownership of the vector goes to the chart along with the pointer.
            return new C_TEKCHART_INDEX_BUY_SELL_LINE(b.pDoc, *b.pSection, b.pArgs, b.iVariant);
        });
    // The order-trade gap keeps one "MA" line of its own.
    for (int iId : {247, 248})
        vRegisterChartClass(iId, [](const T_ChartBuild& b) -> C_TEKCHART* {
            // The incoming vector is dropped and a new one made in its place, so the chart does
            // not depend on what the factory supplied.
            delete b.pArgs;
            // The class adds the variant to 247 without limiting it, so it has to be 0 or 1: a
            // value of 2 would give id 249, which is not registered here.
            return new C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF(b.pDoc, *b.pSection, new C_AVGLINE_ARGS(1, "MA", 1),
                                                            b.iVariant);
        });
    for (int iId : {256, 257})
        vRegisterChartClass(iId, [](const T_ChartBuild& b) -> C_TEKCHART* {
            delete b.pArgs;
            // This class is told the chart id itself where the order-flow charts get the variant.
            return new C_TEKCHART_INDEX_OPEN_VOL(b.pDoc, *b.pSection, b.iChartId);
        });
    // A single id with a class of its own, so the plain wrapper serves and neither id nor variant
    // is passed.
    plain(272, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL(b.pDoc, *b.pSection); });
    // The comparisons with linked documents: the factory's vector and field
    // (0 the close, 5 the amount) for 62 and 63, its flag for 82 and 83.
    for (int iId : {62, 63})
        vRegisterChartClass(iId, [](const T_ChartBuild& b) -> C_TEKCHART* {
            // The variant is passed on as a number here, since it selects a record field; the
            // vector goes with it and is not deleted.
            return new C_WEIGHT_R(b.pDoc, *b.pSection, b.pArgs, b.iVariant, b.sName.c_str());
        });
    for (int iId : {82, 83})
        vRegisterChartClass(iId, [](const T_ChartBuild& b) -> C_TEKCHART* {
            delete b.pArgs;
            // Here the variant is merely a switch, reduced to true or false.
            return new C_TwoDoc(b.pDoc, *b.pSection, b.iVariant != 0);
        });
    plain(84, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_StrengIndex(b.pDoc, *b.pSection); });
    plain(96, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_FutureBSOrder(b.pDoc, *b.pSection); });
    plain(97, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_FutureBSQuantity(b.pDoc, *b.pSection); });
    plain(98, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_FutureBSAvg(b.pDoc, *b.pSection); });
    for (int iId : {223, 224})
        vRegisterChartClass(iId, [](const T_ChartBuild& b) -> C_TEKCHART* {
            delete b.pArgs;
            // Both the name and the id go to the class, which is how the two charts of this pair
            // are told apart. The name is again a pointer into b.sName.
            return new C_QE_HL(b.pDoc, *b.pSection, b.sName.c_str(), b.iChartId);
        });
}
