#pragma once
// The fundamentals arrays of the day document: monthly revenue with its
// growth, the financial analysis, the year-to-date income statements (one
// record per bar, from the fundamentals database's rows spread over the
// calendar days of their month or quarter) and the quarter EPS (one record
// per quarter, not aligned). Each array loads on its own loader thread when
// its first chart takes it; the charts read it once its loaded flag is set.
#include "chart/datasource/DataArray.h"
#include "foundation/Thread.h"
#include "fundamentals/BasicStockReader.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct T_FLOATBAS_DATA {
    int16_t sDate = 0;  // day number; the quarter key in the quarter-EPS array
    double dEPS = 0;
    double dNetWorth = 0;
    int32_t lSales = 0;
    double dSalesYoY = 0;
    double dSalesMoM = 0;
    double dRevenue = 0;
    double dCost = 0;
    double dOprIncome = 0;
    double dNonOprIncome = 0;
    double dROE = 0;
    double dROA = 0;
};

// The database the loaders open, one connection per run; an empty function
// (the default) leaves every array without records (traced once).
using F_OpenBasicStore = std::function<std::unique_ptr<I_BAS_STOCK_READER>()>;
void vSetBasicStoreOpener(F_OpenBasicStore fn);

// The records of a month (key yyyymm) or a quarter (key yyyyq), one per
// calendar day, each a copy of the template with its day number. A month
// outside 1..12 or a quarter digit outside 1..4 gives none.
void vSpreadMonth(int32_t lKey, const T_FLOATBAS_DATA& tValues, std::vector<T_FLOATBAS_DATA>& vOut);
void vSpreadQuarter(int32_t lKey, const T_FLOATBAS_DATA& tValues, std::vector<T_FLOATBAS_DATA>& vOut);
// The SALES of the first row of rows [iFirst, iLast] whose month key is
// year x 100 + month, as a double; 0 when none matches.
double dFindMonthSales(int iYear, int iMonth, int iLast, int iFirst, const std::vector<T_BAS_FIN_SOLD_ROW>& vRows);

class C_Basic_AUTO_ARRAY;

// What the loader needs of the document, taken on the screen's thread when
// the load starts: the code, the bar times and the count of the last full load.
struct T_BasicLoadJob {
    std::string sCode;
    std::vector<int32_t> vBarTimes;
    int iLoadedBars = 0;
};

// One record per bar from the day records (ascending day): each bar takes
// the newest record at or before its day; bars before the first record,
// after the bar that took the last one, and beyond the last full load get
// empty records.
void vAlignBasRecords(std::vector<T_FLOATBAS_DATA>& vOut, const T_BasicLoadJob& tJob,
                      const std::vector<T_FLOATBAS_DATA>& vLoaded);

class C_TekBasicDataPro : public N_System::N_Thread::C_Thread {
public:
    C_TekBasicDataPro(C_DAY_TEK_DOC* pDoc, C_Basic_AUTO_ARRAY* pOwner, int iTable, bool bConsolidated);
    ~C_TekBasicDataPro() override;

    void vSetJob(T_BasicLoadJob tJob) { m_tJob = std::move(tJob); }

    // The table readers: they append day records to the load list.
    bool bLoadIncomeStat(I_BAS_STOCK_READER& rStore);
    bool bLoadFinAnalysis(I_BAS_STOCK_READER& rStore, int n);
    bool bLoadFinSold(I_BAS_STOCK_READER& rStore, int n);
    // The load-list record at the cursor; false past the end.
    bool bNextLoaded(T_FLOATBAS_DATA& r);

    const std::vector<T_FLOATBAS_DATA>& vLoaded() const { return m_vLoaded; }
    int32_t lFirstKey() const { return m_lFirstKey; }

protected:
    void vRun() override;

private:
    void vRunTable();

    C_DAY_TEK_DOC* m_pDoc;
    C_Basic_AUTO_ARRAY* m_pOwner;
    int m_iCursor = 0;
    std::vector<T_FLOATBAS_DATA> m_vLoaded;
    int m_iTable;
    bool m_bConsolidated;
    int32_t m_lFirstKey = 0;
    T_BasicLoadJob m_tJob;
};

class C_Basic_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_FLOATBAS_DATA> {
public:
    C_Basic_AUTO_ARRAY(C_DAY_TEK_DOC* pDoc, int iTable, bool bConsolidated);
    ~C_Basic_AUTO_ARRAY() override;

    // Stops a run still going, clears the loaded flag and starts the loader
    // over the document as it is now.
    void vLoad() override;
    // The records stay.
    void vRelease() override {}

    bool bLoaded() const { return m_bLoaded.load(std::memory_order_acquire); }
    int32_t lFirstKey() const { return m_lFirstKey.load(std::memory_order_acquire); }
    int iTable() const { return m_iTable; }

    // Blocks until the run started by the last load has ended, whichever
    // way (the tests' completion hook).
    void vWaitLoaderDone();

private:
    friend class C_TekBasicDataPro;
    // The loader's end of a run: the records are in place (bLoaded) or the
    // run ended by an exception (flags as they were).
    void vRunEnded(bool bLoaded, int32_t lFirstKey);

    const int m_iTable;
    std::atomic<bool> m_bLoaded{false};
    std::atomic<int32_t> m_lFirstKey{0};
    std::mutex m_mDone;
    std::condition_variable m_cvDone;
    bool m_bRunDone = true;
    std::unique_ptr<C_TekBasicDataPro> m_pLoader;
};

// The array of a table (4, 5, 12 or 13) of a day document; null otherwise.
C_Basic_AUTO_ARRAY* pBasicArrayOf(C_TEK_DOC* pDoc, int iTable);
// The four arrays of a new day document, in the document's order.
void vMakeBasicArrays(C_DAY_TEK_DOC& rDoc);
