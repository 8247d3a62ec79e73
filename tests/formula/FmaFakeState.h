#pragma once
// A per-stock execution state for the library tests: raw series by number,
// entries by position, every period the base period (index = base bar).
#include <vector>

#include "formula/FmaExec.h"

class FakeFmaState : public IFmaExecState {
public:
    std::vector<std::vector<double>> vSeries;
    std::vector<TOneData> vOut = std::vector<TOneData>(8);

    TOneData& rOneData(int iEntry) override { return vOut.at(static_cast<size_t>(iEntry)); }
    double dEntryValueAtBase(int iEntry, int iBaseBar, int iBack) override {
        return rOneData(iEntry).dValueAt(iBaseBar, iBack);
    }
    int iEntryIndexAtBase(int, int iBaseBar) override { return iBaseBar; }
    double dSeriesValueAtBase(int iSeries, int iBaseBar, int iBack) override {
        return dSeriesValueAt(iSeries, iBaseBar - iBack);
    }
    double dSeriesValueAt(int iSeries, int iIndex) override {
        const auto& s = vSeries.at(static_cast<size_t>(iSeries));
        return iIndex >= 0 && iIndex < static_cast<int>(s.size()) ? s[static_cast<size_t>(iIndex)] : 0;
    }
    // Base bar → series index (-1 past its end); empty: the same number.
    std::vector<int32_t> vIndexOf;
    int iSeriesIndex(int, int iBaseBar) override {
        if (vIndexOf.empty()) return iBaseBar;
        return iBaseBar >= 0 && static_cast<size_t>(iBaseBar) < vIndexOf.size() ? vIndexOf[static_cast<size_t>(iBaseBar)] : -1;
    }
    // A run in progress (serial 0: none, every call stands alone) with the series read as columns.
    TFmaRun tRunNow;
    TFmaRun tRun() override { return tRunNow; }
    // Off: no series is read as a column.
    bool bColumns = true;
    TFmaColumn tSeriesColumn(int iSeries) override {
        if (!bColumns) return {};
        const auto& s = vSeries.at(static_cast<size_t>(iSeries));
        return {s.data(), 0, static_cast<int32_t>(s.size())};
    }
    // Close, high, low and volume: raw series 0 to 3 unless a test says otherwise.
    std::vector<TNode> vTekIn = {TNode::tCall(kNodeCall, 1, 0), TNode::tCall(kNodeCall, 1, 1),
                                 TNode::tCall(kNodeCall, 1, 2), TNode::tCall(kNodeCall, 1, 3)};
    const TNode* pTekInputs(int) override { return vTekIn.size() == 4 ? vTekIn.data() : nullptr; }
};

inline TNode tRawSlot(int iSeries) { return TNode::tCall(kNodeCall, 1, static_cast<uint16_t>(iSeries)); }
inline TNode tEntrySlot(int iEntry) { return TNode::tCall(kNodeCall, 0, static_cast<uint16_t>(iEntry)); }
