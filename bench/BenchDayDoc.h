#pragma once
// A day document of 5,000 generated bars for the chart benchmarks: a walk
// of the close with open, high and low around it and a volume that varies.
#include "chart/framework/GridRec.h"
#include "chart/framework/PeriodKeys.h"
#include "chart/framework/TekDoc.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"

#include <memory>
#include <string>
#include <vector>

// What every benchmark's document shares: a listed stock's day document
// that neither refreshes nor links nor polls.
class C_BenchDocBase : public C_TEK_DOC {
public:
    C_BenchDocBase() : C_TEK_DOC(oCommodity(), &iDayKey) {}
    bool bRefreshLastBars() override { return false; }
    std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity&) override { return nullptr; }
    bool bAlignTo(const std::vector<T_GRID_REC>&, std::vector<T_GRID_REC>&, int) override { return false; }
    std::string sGetBarDateText(int) const override { return {}; }
    int iGetDateTextWidth() const override { return 8; }
    bool bPollLive(bool) override { return false; }

private:
    static C_Commodity oCommodity() {
        T_StockInfoKeys k;
        k.vSetNew(0x40, 1, 1);
        return C_Commodity(k);
    }
};

constexpr int kBenchDayBars = 5000;

class C_BenchDayDoc : public C_BenchDocBase {
public:
    C_BenchDayDoc() {
        m_iKind = 0;
        m_sTitle = "日  線";
        float x = 100;
        for (int i = 0; i < kBenchDayBars; ++i) {
            x += static_cast<float>((i * 7919) % 13) * 0.1f - 0.6f;
            T_GRID_REC r;
            r.fOpen = x - 0.3f;
            r.fClose = x;
            r.fHigh = x + 0.8f;
            r.fLow = x - 0.9f;
            r.fVolume = static_cast<float>(20000 + (i * 104729) % 900000);
            r.lTime = 86400 * (12000 + i) + 43200;
            m_vRecords.push_back(r);
        }
    }
};
