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

private:
    void vResetResults();
    bool bRange(int32_t iFrom, int32_t iTo, bool bMark);
    bool bEvaluate(int32_t iFun, int32_t p, int32_t b);
    // An entry that reads only raw series and constants and that no other
    // entry reads is evaluated a whole range at a time (see bRange).
    void vFindSoloEntries();
    bool bEvaluateSpan(int32_t iFun, int32_t iFrom, int32_t iTo);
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
    TOneData m_tNone;
    TFmaRun m_tRun;  // of the bRange in progress
};
