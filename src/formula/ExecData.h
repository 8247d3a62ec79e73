#pragma once
// The per-stock execution state of a template: the commodity's raw series,
// one output per function of the template, a history run that keeps the
// working values as they stood after the last history bar, and live reruns
// of the newest bars from those values.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "formula/FmaExec.h"
#include "formula/OneData.h"
#include "formula/StockData.h"

class CTemplate;

void vWriteOneData(std::ostream& s, const TOneData& d);
void vReadOneData(std::istream& s, TOneData& d);

class CData : public IFmaExecState {
public:
    CData();
    ~CData() override;

    void vSetStockID(const char* pszStockID);
    bool bAttachTemplate(CTemplate* pTemplate);
    CTemplate* pTemplate() const { return m_pTemplate; }

    const std::vector<double>& pGetSeries(int32_t iKind, int32_t iIndex);
    const std::vector<int32_t>& pGetTimes(int32_t iKind, int32_t iIndex);
    // The template's result series and its times.
    const std::vector<double>& vResult();
    const std::vector<int32_t>& vResultTimes();

    double dValueAt(int32_t iFun, int32_t iBaseBar, int32_t iBack);
    bool bExecute(bool bRealtime);
    bool bExecuteRealtime();
    void vTrim();
    // Keeps the working values as the base of the next live runs.
    void vSaveState();

    void vWriteArchive(std::ostream& s) const;
    void vReadArchive(std::istream& s);

    CStockData& rStockData() { return m_tStockData; }
    const std::vector<TOneData>& vOneDatas() const { return m_vOneDatas; }
    bool bIsExecHistory() const { return m_cExecHistory != 0; }

    // The library bodies' view.
    TOneData& rOneData(int iEntry) override;
    double dEntryValueAtBase(int iEntry, int iBaseBar, int iBack) override;
    int iEntryIndexAtBase(int iEntry, int iBaseBar) override;
    double dSeriesValueAtBase(int iSeries, int iBaseBar, int iBack) override;
    double dSeriesValueAt(int iSeries, int iIndex) override;
    int iSeriesIndex(int iSeries, int iBaseBar) override;
    const TNode* pTekInputs(int iEntry) override;
    TFmaRun tRun() override { return m_tRun; }
    TFmaColumn tSeriesColumn(int iSeries) override;
    void vSeriesIndexes(int iSeries, int iFromBase, int n, int32_t* pOut) override;
    void vEntryIndexes(int iEntry, int iFromBase, int n, int32_t* pOut) override;

    // Every bar through the bar-by-bar calls, as a live rerun runs them: the
    // reference that the run a function at a time is held to.
    void vSetBarByBar(bool b) { m_cBarByBar = b ? 1 : 0; }

private:
    void vResetResults();
    bool bRange(int32_t iFrom, int32_t iTo, bool bMark);
    bool bRangeByBars(int32_t iFrom, int32_t iTo, bool bMark);
    bool bEvaluate(int32_t iFun, int32_t p, int32_t b);
    // An entry that reads only raw series and constants and that no other
    // entry reads is evaluated a whole range at a time (see bRange).
    void vFindSoloEntries();
    // Whether every function can run over a whole range before the next
    // (see bRange), and that run.
    void vFindColumnPlan();
    bool bColumnsFit(int32_t iFrom, int32_t iTo);
    bool bRunColumns(int32_t iFrom, int32_t iTo);
    // The bars iFrom..iTo of a formula at once, pPeriod its period index of each.
    bool bEvaluateSpan(int32_t iFun, int32_t iFrom, int32_t iTo, const int32_t* pPeriod, bool bInARow);
    // iPeriodBar of nBars base bars from iFrom on; 2 when they rise one a
    // bar, 1 when they rise, else 0.
    int iPeriodBars(int32_t iFun, int32_t iFrom, int32_t nBars, int32_t* pOut);
    // A stock request's values over nBars base bars from iFrom on, iBack bars
    // back: where they lie when they lie in a row, else gathered into pBuf.
    const double* pRawSpan(uint32_t uRequest, int32_t iFrom, int32_t nBars, int32_t iBack, double* pBuf);
    int32_t iPeriodBar(int32_t iFun, int32_t b);
    double dReadSlot(const TNode& t, int32_t b, int32_t iBack);
    uint32_t uRequestOf(uint32_t uStockIndex) const;
    void vLoad();

    CTemplate* m_pTemplate = nullptr;
    CStockData m_tStockData;
    std::vector<TOneData> m_vOneDatas;
    uint8_t m_cExecHistory = 0;
    uint8_t m_cSignErase = 0;
    std::vector<double> m_vEmpty;
    std::vector<int32_t> m_vEmptyTimes;
    std::vector<TFmaEntry> m_vEntries;      // the template's function table, aligned
    std::vector<uint32_t> m_vStockRequest;  // stock-table index → request
    std::vector<double> m_vStack;
    std::vector<uint8_t> m_vSolo;                // per entry: evaluated a range at a time
    uint8_t m_cColumnPlan = 0;                   // the functions may run a range each, in priority order
    uint8_t m_cBarByBar = 0;
    TOneData m_tNone;
    TFmaRun m_tRun;  // of the bRange in progress
};
