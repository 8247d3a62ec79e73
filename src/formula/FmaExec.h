#pragma once
// What the function libraries see of a per-stock execution state: its
// function-table entries, their outputs and the raw series.
#include <cstdint>

#include "formula/FmaGroup.h"
#include "formula/OneData.h"

enum : int32_t { kEntryFormula = 0, kEntryRaw = 1, kEntryUtl = 2, kEntryTek = 3 };

// One function-table entry: the call with its actual arguments, its kind and code.
struct TFmaEntry {
    TFunctionRef tRef;
    int32_t iKind = kEntryFormula;
    int32_t iCode = 0;
};

// A raw series where it lies: index k is p[k - iFirst] for iFirst <= k < iFirst + n.
struct TFmaColumn {
    const double* p = nullptr;
    int32_t iFirst = 0;
    int32_t n = 0;
};

// The run in progress: its serial (0: none known) and the last base bar a
// library may work out ahead at its first call, the bars of a run coming to
// each entry in order, once each. The bars after it (the marked last bar of a
// history run) are read one at a time. Within a run the outputs stay where they are.
struct TFmaRun {
    uint64_t uSerial = 0;
    int32_t iAheadTo = -1;
};

// A new run's serial, unique in the process.
uint64_t uFmaNewRun();

// Argument slots of kind 2 or 3 with table byte 0 call another entry (the
// index is its position), with table byte 1 they name a raw series.
class IFmaExecState {
public:
    virtual ~IFmaExecState() = default;
    virtual TOneData& rOneData(int iEntry) = 0;
    // Another entry's output at the bar of its period that holds the base bar, back bars earlier.
    virtual double dEntryValueAtBase(int iEntry, int iBaseBar, int iBack) = 0;
    // Another entry's bar index that holds the base bar.
    virtual int iEntryIndexAtBase(int iEntry, int iBaseBar) = 0;
    // A raw series at the base bar, back bars earlier; 0 without such a bar.
    virtual double dSeriesValueAtBase(int iSeries, int iBaseBar, int iBack) = 0;
    // A raw series at an index of its own bars; 0 outside them.
    virtual double dSeriesValueAt(int iSeries, int iIndex) = 0;
    virtual int iSeriesIndex(int iSeries, int iBaseBar) = 0;
    // The four prepared inputs of a tek entry (close, high, low, volume
    // calls of "stk"), or null.
    virtual const TNode* pTekInputs(int iEntry) = 0;
    virtual TFmaRun tRun() { return {}; }
    // n 0: the series is read through dSeriesValueAt only.
    virtual TFmaColumn tSeriesColumn(int) { return {}; }
    // iSeriesIndex of n base bars from iFromBase on.
    virtual void vSeriesIndexes(int iSeries, int iFromBase, int n, int32_t* pOut) {
        for (int k = 0; k < n; ++k) pOut[k] = iSeriesIndex(iSeries, iFromBase + k);
    }
    // iEntryIndexAtBase of n base bars from iFromBase on. A run over many
    // bars at once takes an entry's value at a base bar as its output at
    // that index.
    virtual void vEntryIndexes(int iEntry, int iFromBase, int n, int32_t* pOut) {
        for (int k = 0; k < n; ++k) pOut[k] = iEntryIndexAtBase(iEntry, iFromBase + k);
    }
};

// A series an argument refers to, at the index that holds the base bar.
struct TFmaSeries {
    enum { kNone, kEntry, kRaw } eKind = kNone;
    int iWhich = 0;
    int j = 0;
};

double dFmaArgValue(IFmaExecState& st, const TFmaEntry& e, int k, int b);
double dFmaFirstArgValue(IFmaExecState& st, const TFmaEntry& e, int i, int b);
TFmaSeries tFmaArgSeries(IFmaExecState& st, const TFmaEntry& e, int k, int b);
double dFmaSeriesValue(IFmaExecState& st, const TFmaSeries& s, int j);

int iUtlFunctionCode(const char* pszName);
int iTekFunctionCode(const char* pszName);
double dFmaPeriodArg(IFmaExecState& st, const TFmaEntry& e, int k, int b);
bool bTekExecute(const TFmaEntry* pEntry, IFmaExecState* pData, int iPosition, int i, int b);

bool bUtlExecute(const TFmaEntry* pEntry, IFmaExecState* pData, int iPosition, int i, int b);
// bUtlExecute of nBars base bars from iFromBase on, in order, bar k at index
// pIndexes[k] of the entry's period: the same values and working values, the
// series read where they lie.
bool bUtlExecuteAcross(const TFmaEntry* pEntry, IFmaExecState* pData, int iPosition, int iFromBase, int nBars,
                       const int32_t* pIndexes);
