#pragma once
// The tick chart's test fixture: the fake kernel of TickChartKernel.h in a
// kernel list that the commodity look-ups search.
#include "support/TickChartKernel.h"

#include "kernel/KernelLookup.h"
#include "screens/tick/TickCalculate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace chartfix {

constexpr int hms(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

// A pane: its store, the chart's axis (auto width over a 400-pixel plot)
// and its options, around one calculator.
template <class T>
struct T_Pane {
    T_Pane() {
        tAxis.m_pHolder->vSetData(&tData);
        tAxis.rScale().vSetPixelRange(400, 0);
        c.vLink(&tData, &tAxis, &tOption);
    }
    void vRefresh() {
        c.bUpdate();
        tControl.vUpdateWindow();
        c.vUpdateYRange();
    }
    void vLayout() {
        c.vLoadSessions();
        c.vRecompute();
        tControl.vReset();
        c.vUpdateYRange();
    }
    N_ChartGUI::T_TickChartData tData;
    N_ChartGUI::T_TickTimeAxis tAxis;
    N_ChartGUI::T_TickPaneOption tOption;
    N_ChartGUI::C_DataControlA tControl{&tData, &tAxis};
    T c;
};

// A kernel list with one kernel, searched by the commodity look-ups.
class C_ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tManager.vAdd(&m_tKernel);
        N_ApKernel::vSetLookupManager(&m_tManager);
    }
    void TearDown() override { N_ApKernel::vSetLookupManager(nullptr); }
    // A stock of the kernel with a reference price.
    T_Ticks& rStock(uint16_t wCode, int iReference) {
        T_Record& r = m_tKernel.m_mRecords[tKey(0, wCode)];
        r.mValues["參考價"] = iReference;
        r.vSessions = {{32400, 48600}};
        return m_tKernel.m_mSeries[tKey(0, wCode)];
    }
    T_Record& rRecord(uint16_t wCode) { return m_tKernel.m_mRecords[tKey(0, wCode)]; }
    C_Kernel m_tKernel;
    C_Manager m_tManager;
};

// The recorded morning of data/tick_day.txt (written by data/tick_day.py):
// the reference price, the trades with their books, and the script's checks.
struct T_TickDay {
    int iReference = 0;
    std::vector<T_Row> vTrades;
    std::vector<std::pair<int, int>> vAverages;  // per trade: exact floor, float32 truncated
    std::map<int, int> mNets;                     // minute end: outer minus inner volume
};

inline T_TickDay tReadTickDay() {
    T_TickDay d;
    std::ifstream f(TQ_TEST_DATA_DIR "/tick_day.txt");
    EXPECT_TRUE(f) << "data/tick_day.txt";
    std::string sLine;
    while (std::getline(f, sLine)) {
        std::istringstream in(sLine);
        char c = 0;
        in >> c;
        if (c == 'R') {
            in >> d.iReference;
        } else if (c == 'T') {
            T_Row r;
            in >> r.a[F_TIME] >> r.a[F_BID] >> r.a[F_ASK] >> r.a[F_PRICE] >> r.a[F_VOLUME];
            d.vTrades.push_back(r);
        } else if (c == 'A') {
            int i = 0, e = 0, x = 0;
            in >> i >> e >> x;
            d.vAverages.emplace_back(e, x);
        } else if (c == 'N') {
            int t = 0, n = 0;
            in >> t >> n;
            d.mNets[t] = n;
        }
    }
    return d;
}

// Puts the recorded trades behind a stock's tick series.
inline void vPlayTickDay(const T_TickDay& d, T_Ticks& rTicks) {
    for (const T_Row& r : d.vTrades) {
        rTicks.vRows.push_back(r);
        ++rTicks.iCounter;
    }
}

}  // namespace chartfix
