// Any bytes as the technical-analysis settings file TEK.INI (the first two
// bytes its length, then its text), a byte choosing four of the charts the
// indicator library registers, and the day bars the charts draw (the rest,
// five floats a bar, any bits, at most 160 bars): each chart is built on the
// file's chart section as the chart screen builds it, reads its settings
// (averages switched on, line parameters, margins, styles, the common
// cursor and marks keys), computes over the bars, scales, draws, gives its
// cursor values and range texts, and saves its settings. No crash; a range
// text fits a line.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/ScaledValue.h"
#include "chart/framework/TekChart.h"
#include "chart/indicators/IndicatorCharts.h"
#include "chart/indicators/MdiffChart.h"
#include "foundation/IniKeeper.h"
#include "shell/IniRef.h"

#include "FuzzBytes.h"
#include "FuzzSupport.h"
#include "support/FakeTekDoc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
std::vector<T_GRID_REC>& rBars() {
    static std::vector<T_GRID_REC> s_v;
    return s_v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 14) return 0;
    static const bool s_bReady = [] {
        sFuzzRoot();
        vRegisterIndicatorCharts();
        // The multi-period DIF's other periods: the same bars.
        vSetMdiffDocMaker([](const C_Commodity& o, int, int) -> std::unique_ptr<C_TEK_DOC> {
            auto p = std::make_unique<C_FakeTekDoc>(o);
            p->m_vRecords = rBars();
            return p;
        });
        return true;
    }();
    (void)s_bReady;
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    size_t uText = in.u16();
    if (uText > in.uLeft()) uText = in.uLeft();
    std::string sText;
    for (size_t i = 0; i < uText; ++i) sText.push_back(static_cast<char>(in.u8()));
    vPutFuzzFile("TEK.INI", reinterpret_cast<const uint8_t*>(sText.data()), sText.size());
    static const std::vector<int> s_vIds = [] {
        std::vector<int> v;
        for (int iId = 0; iId < 300; ++iId)
            if (fnChartMaker(iId)) v.push_back(iId);
        return v;
    }();
    const size_t uFirst = in.u8() * 4u % s_vIds.size();
    static C_FakeTekDoc s_oDoc(oTestCommodity(1));
    std::vector<T_GRID_REC>& vBars = rBars();
    vBars.clear();
    for (int i = 0; i < 160 && in.uLeft() >= 20; ++i) {
        float a[5];
        for (float& f : a) {
            const uint32_t u = in.u32();
            std::memcpy(&f, &u, sizeof f);
        }
        vBars.push_back(tBar((19000 + i) * 86400 + 43200, a[0], a[1], a[2], a[3], a[4]));
    }
    s_oDoc.m_vRecords = vBars;
    vFuzzReached();
    const int n = static_cast<int>(vBars.size());
    // The input's file, never the INI keeper's copy of an earlier one.
    const std::string sIni = sFuzzNative("TEK.INI");
    if (C_IniKeeper* k = pIniKeeper()) k->vDropFile(sIni.c_str());
    C_IniRef oRef(sIni.c_str(), false);
    const T_IniSectionRef tSection(oRef, "日線");
    for (size_t k = 0; k < 4; ++k) {
        const int iId = s_vIds[(uFirst + k) % s_vIds.size()];
        const F_NewChart fn = fnChartMaker(iId);
        T_ChartBuild b;
        b.iChartId = iId;
        b.pDoc = &s_oDoc;
        b.pSection = &tSection;
        std::unique_ptr<C_TEKCHART> p(fn(b));
        if (!p) continue;
        // A line the file gives a unit the chart cannot make, or fewer
        // lines than the chart's series (a parameter index outside the
        // values): the chart screens catch the refusal (from the compute a
        // view range asks for), trace it and draw on.
        try {
            p->bLoadArgs();
            p->vSetViewRange(0, n);
            p->vCompute(0);
            p->vRecalcRange(0, n);
            p->vCalcScale(300, 200);
            p->vDrawValueAxis();
            p->vDrawLines();
            for (int iBar : {0, n / 2, n - 1}) {
                if (iBar < 0) continue;
                p->vDrawCaptions(iBar, 0, 300);
                T_ScaledValue v;
                p->vGetCursorValue(iBar, 0, v);
                (void)p->iValueToYRounded(v.fValue);
            }
            if (n > 0)
                if (std::unique_ptr<C_RANGE_TEXT> pText = p->pGetRangeInfo(0, n)) {
                    std::string s;
                    for (int i = 0; i < 64 && pText->bGetItem(i, s); ++i)
                        if (s.size() > 200) std::abort();
                }
        } catch (const EXP_MDIFF_CONSTRUCT&) {
        } catch (const EXP_CHART_ARGS&) {
        }
        p->bSaveArgs();
    }
    return 0;
}
