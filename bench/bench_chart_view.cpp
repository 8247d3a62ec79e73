// One redraw cycle of the chart view after a live bar, as the chart screen
// runs it on every change of today's bar: the cursor removed, the last bar
// computed again, the four boxes (K, VOL, KD, RSI) over 300 bars and the
// value panel redrawn, the cursor drawn again; on a 1280 x 1024 headless
// screen.
#include "BenchSupport.h"

#include "BenchDayDoc.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/IndicatorCharts.h"
#include "chart/view/TekView.h"
#include "display/DrawApi.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "shell/IniRef.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class C_BenchDoc : public C_BenchDocBase {
public:
    C_BenchDoc() {
        m_iKind = 0;
        m_sTitle = "日  線";
        for (int i = 0; i < 300; ++i) {
            T_GRID_REC r;
            r.fOpen = 100 + 10 * std::sin(static_cast<float>(i) * 0.1f);
            r.fClose = r.fOpen + static_cast<float>((i % 3) - 1) * 1.5f;
            r.fHigh = std::max(r.fOpen, r.fClose) + 1;
            r.fLow = std::min(r.fOpen, r.fClose) - 1;
            r.fVolume = 1000 + static_cast<float>((i * 37) % 500);
            r.lTime = 86400 * (19000 + i) + 43200;
            m_vRecords.push_back(r);
        }
    }
    // Today's bar takes a new trade.
    void vTrade(float fPrice) {
        T_GRID_REC& r = m_vRecords.back();
        r.fClose = fPrice;
        r.fHigh = std::max(r.fHigh, fPrice);
        r.fLow = std::min(r.fLow, fPrice);
        r.fVolume += 1;
    }
    std::string sGetBarDateText(int i) const override { return std::to_string(1130000 + i); }
};

void BM_ViewRedrawAfterALiveBar(benchmark::State& st) {
    C_BenchScreen oScreen(st);
    if (!oScreen.bOpen()) return;
    vRegisterIndicatorCharts();
    C_IniRef oTek(nullptr), oLine(nullptr);
    C_BenchDoc oDoc;
    C_TEK_VIEW oView(&oTek, &oLine, T_BoxRect{0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1});
    oView.doc(&oDoc);
    if (oView.iBoxCount() != 4) {
        st.SkipWithError("the view has not four boxes");
        return;
    }
    oView.vSetWindow(0, 300);
    oView.vCursorToLastBar();
    oView.vSet(VIEW_FRAME);
    oView.xorCursor(true);
    float fPrice = 100;
    for (auto _ : st) {
        oView.xorCursor(true);
        fPrice = fPrice > 110 ? 95 : fPrice + 0.5f;
        oDoc.vTrade(fPrice);
        oView.vComputeFrom(oDoc.iGetRecordCount() - 1);
        oView.vSet(VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED);
        oView.xorCursor(true);
    }
    st.counters["bars"] = static_cast<double>(oView.iBarCount());
}
BENCHMARK(BM_ViewRedrawAfterALiveBar);

}  // namespace
