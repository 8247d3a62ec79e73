#pragma once
// The broker-branch arrays of the day document: per bar what one branch, a
// user's group of branches, the securities dealers or the day's main force
// bought and sold of the stock (C_BRK_AUTO_ARRAY), and the raw daily rows of
// every branch for the buyer/seller counts (C_BRK_BROKENO_ARRAY). Both load
// on loader threads from the broker stores "his\Broker\TOP.DB",
// "his\Broker\StkVol.DB" and "his\MII\MII.DB", newest window first; every
// hand-over publishes a complete vector under the array's lock, and the
// charts read a copy.
#include "chart/datasource/DataArray.h"
#include "foundation/Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class C_SQLiteDb;

struct T_FLOAT_BRKDATA {
    int16_t sDay = 0;
    float fBuy = 0;        // lots bought (shares in the branch-count array)
    float fSell = 0;       // lots sold
    float fBuyMoney = 0;   // money paid / shares per lot
    float fSellMoney = 0;  // money received / shares per lot
};

struct T_BROKER_NO {
    int16_t sDay = 0;
    int32_t lBuyers = 0;
    int32_t lSellers = 0;
};

// FILTERF8.DAT and FILTER.DAT: kind 0 share of the day's volume (value in
// hundredths of a percent), 1 lots, 2 the top N branches.
#pragma pack(push, 1)
struct T_BrokerFilter {
    int16_t nKind = 0;
    int16_t nValue = 200;
};
#pragma pack(pop)
static_assert(sizeof(T_BrokerFilter) == 4);

// The program-wide filter: read once from the task folder's FILTERF8.DAT,
// else SYSTEM\FILTER.DAT, else kind 0 value 200. The editor sets it.
T_BrokerFilter tBrokerFilter();
bool bBrokerFilterLoaded();
void vSetBrokerFilter(const T_BrokerFilter& t);
// Reads the files unless the filter is loaded already.
void vLoadBrokerFilter();
// Forgets the loaded filter (tests).
void vResetBrokerFilter();
// The loader's threshold: kind 0 value / 10000 + 0.000005, else the value.
float fFilterThreshold(const T_BrokerFilter& t);

// "yyyy-mm-dd" to a day number; 0 for a text shorter than 10 characters.
int lDateTextToDay(const std::string& s);
// The day as "yyyy-mm-dd"; the day -1 (as 16 bits) gives "模 擬 日".
std::string vFormatRocDate(int iDay);

// What the charts use of the broker-branch statistics: the history length,
// the user groups, the float shares, the branch names and the filter editor.
class I_BrokerStatistics {
public:
    virtual ~I_BrokerStatistics() = default;
    virtual int iGetHisDefLength() = 0;
    // Stores the history length; false when it was not written (the
    // stand-in stores nothing).
    virtual bool bSetHisDefLength(int /*iDays*/) { return false; }
    // The branch id texts of group value 990..998; empty without one.
    virtual void vGetBrokerGroupIds(std::vector<std::string>& v, int iGroup) = 0;
    virtual bool bLoadFloatShares() = 0;
    virtual bool bFloatSharesLoaded() = 0;
    virtual int iGetFloatShares(const std::string& sCode) = 0;
    virtual void vLoadBrokerNames(std::map<std::string, std::string>& m) = 0;
    // True when the user chose a filter and it was written.
    virtual bool bEditBrokerFilter(const std::string& sCfg, const std::string& sDat) = 0;
};
// Null installs the stand-in: 365 days, no groups, no float shares, no
// names (ids are shown) and no editor; it traces its absence once.
void vSetBrokerStatistics(I_BrokerStatistics* p);
I_BrokerStatistics& rBrokerStatistics();
void vTraceAbsentBrokerStatistics();
// The name of the branch of a code ("%X"), its id text when the map lacks it.
std::string sGetBrokerName(const std::map<std::string, std::string>& m, int iCode);

// The branch rows of a window and the dealers' rows, as the rules read them.
struct T_TopRow {
    std::string sDate;
    std::string sBroker;
    double dBuy = 0, dSell = 0, dBuyMoney = 0, dSellMoney = 0;
};
struct T_DealerRow {
    std::string sDate;
    double dBuy = 0, dSell = 0;
};
using T_DayTotals = std::map<int, T_FLOAT_BRKDATA>;
struct T_RuleInput {
    int iUnit = 1000;
    float fThreshold = 0;
    const std::map<int, int64_t>* pVolumes = nullptr;  // lots per day (kind 0)
    const std::atomic<bool>* pStop = nullptr;
};
// The main-force rules: kind 0 a share of the day's volume, kind 1 a
// number of lots, kind 2 the top N net buyers and sellers.
void vSumByVolumeShare(const T_RuleInput& in, const std::vector<T_TopRow>& vTop, const std::vector<T_DealerRow>& vDealers,
                       T_DayTotals& m);
void vSumByLots(const T_RuleInput& in, const std::vector<T_TopRow>& vTop, const std::vector<T_DealerRow>& vDealers,
                T_DayTotals& m);
void vSumTopN(const T_RuleInput& in, const std::vector<T_TopRow>& vTop, const std::vector<T_DealerRow>& vDealers,
              T_DayTotals& m);

// The group query of a window: "?" for the two dates, the stock and each id.
std::string sGroupQuery(size_t nIds);

// What a loader needs of the document, taken on the screen's thread.
struct T_BrkDocShape {
    int iKind = 0;
    int iLoadedCount = 0;
    std::vector<T_GRID_REC> vBars;  // times only are read
};

T_BrkDocShape tShapeOf(const C_TEK_DOC& rDoc);

// One record per bar: the records of a bar summed (the last one's day),
// zeros where a bar has none (also after the last record).
void vAlignBrkRecords(std::vector<T_FLOAT_BRKDATA>& vOut, const T_BrkDocShape& rDoc,
                      const std::vector<T_FLOAT_BRKDATA>& vSource);
// The counts: the last record of a bar wins, zeros where a bar has none.
void vAlignBrokerCounts(std::vector<T_BROKER_NO>& vOut, const T_BrkDocShape& rDoc, const std::vector<T_BROKER_NO>& vSource);

class C_BRK_AUTO_ARRAY;
class C_BRK_BROKENO_ARRAY;

class C_TekBrkDataPro : public N_System::N_Thread::C_Thread {
public:
    C_TekBrkDataPro(C_DAY_TEK_DOC* pDoc, C_BRK_AUTO_ARRAY* pArray);
    ~C_TekBrkDataPro() override;
    void vSetStock(const std::string& sStock, C_BRK_AUTO_ARRAY* pArray);
    void vOpenStores();
    void vSetMode(int iCode);
    void vSetShape(T_BrkDocShape t) { m_tShape = std::move(t); }
    bool bDone() const { return m_bDone.load(std::memory_order_acquire); }
    int iNewest() const { return m_iNewest; }
    int iOldest() const { return m_iOldest; }
    // The windows asked for, [start, end] as day numbers (tests).
    std::vector<std::pair<int, int>> vWindows() const;

protected:
    void vRun() override;

private:
    bool bStepMainForce();
    bool bStepBrokerCode(const char* pszCode);
    bool bLoadWindow(const std::string& sStart, const std::string& sEnd);
    bool bLoadBrokerCode(const char* pszCode);
    bool bLoadBrokerGroup(int iGroup, const std::string& sStock);
    void vLoadOneBroker(const std::string& sStock, const std::string& sCode);
    void vLoadDealers(const std::string& sStock);
    void vLoadStockVolumes(const std::string& sStock);
    int iCollectRecords();
    void vHandOver();
    void vCloseStores();

    std::atomic<bool> m_bOpen{false};
    std::unique_ptr<C_SQLiteDb> m_pTop, m_pMii;
    C_DAY_TEK_DOC* m_pDoc;
    C_BRK_AUTO_ARRAY* m_pArray;
    std::string m_sStock;
    std::string m_sCode;
    T_BrokerFilter m_tFilter;
    int m_iUnit = 1000;
    int m_iNewest = 0, m_iOldest = 0;
    int m_iWindowEnd = 0, m_iWindowStart = 0;
    int m_iReadIndex = 0;
    std::vector<T_FLOAT_BRKDATA> m_vHandOver;
    bool m_bFirstStep = false;
    float m_fThreshold = 0;
    std::map<int, int64_t> m_mVolumes;
    T_DayTotals m_mTotals;
    int m_iMode = 2;
    std::atomic<bool> m_bDone{false};
    std::atomic<bool> m_bStopRules{false};
    T_BrkDocShape m_tShape;
    mutable std::mutex m_mWindows;
    std::vector<std::pair<int, int>> m_vWindows;
};

class C_BRK_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_FLOAT_BRKDATA> {
public:
    C_BRK_AUTO_ARRAY(C_DAY_TEK_DOC* pDoc, int iCode);
    ~C_BRK_AUTO_ARRAY() override;
    void vLoad() override;
    int iCode() const { return m_iCode; }
    bool bDone() const { return m_pLoader->bDone(); }
    // The loader's thread has left its routine (done, stopped or failed).
    bool bLoaderEnded() const;
    // Blocks until the run the last load started has ended (tests).
    void vWaitLoaderDone();
    // A copy of the records (one per bar once a window arrived).
    std::vector<T_FLOAT_BRKDATA> vSnapshot() const;
    void vPublish(std::vector<T_FLOAT_BRKDATA>&& v);
    const C_TekBrkDataPro& rLoader() const { return *m_pLoader; }
    int m_iFloatShares = 0;

private:
    friend class C_TekBrkDataPro;
    void vRunEnded();

    const int m_iCode;
    mutable std::mutex m_mRecords;
    std::mutex m_mRun;
    std::condition_variable m_cvRun;
    bool m_bRunEnded = true;
    std::unique_ptr<C_TekBrkDataPro> m_pLoader;
};

class C_TekBrkNoPro : public N_System::N_Thread::C_Thread {
public:
    C_TekBrkNoPro(C_DAY_TEK_DOC* pDoc, C_BRK_BROKENO_ARRAY* pArray);
    ~C_TekBrkNoPro() override;
    bool bDone() const { return m_bDone.load(std::memory_order_acquire); }
    // One key per bar day (the chart fills it before it takes the array).
    std::map<int, double> m_mBarDays;
    std::string m_sCode;

protected:
    void vRun() override;

private:
    C_DAY_TEK_DOC* m_pDoc;
    std::atomic<bool> m_bDone{false};
    std::unique_ptr<C_SQLiteDb> m_pTop;
    C_BRK_BROKENO_ARRAY* m_pArray;
};

class C_BRK_BROKENO_ARRAY : public C_DISCARDABLE_ARRAY<T_FLOAT_BRKDATA> {
public:
    explicit C_BRK_BROKENO_ARRAY(C_DAY_TEK_DOC* pDoc);
    ~C_BRK_BROKENO_ARRAY() override;
    void vLoad() override;
    bool bDone() const { return m_pLoader->bDone(); }
    bool bLoaderEnded() const;
    void vWaitLoaderDone();
    std::vector<T_FLOAT_BRKDATA> vSnapshot() const;
    C_TekBrkNoPro& rLoader() { return *m_pLoader; }

private:
    friend class C_TekBrkNoPro;
    void vPublish(std::vector<T_FLOAT_BRKDATA>&& v);
    void vRunEnded();

    mutable std::mutex m_mRecords;
    std::mutex m_mRun;
    std::condition_variable m_cvRun;
    bool m_bRunEnded = true;
    std::unique_ptr<C_TekBrkNoPro> m_pLoader;
};

// The document's broker array of a code; null when it has none.
C_BRK_AUTO_ARRAY* pBrkArrayOf(C_TEK_DOC* pDoc, int iCode);
C_BRK_BROKENO_ARRAY* pBrokerNoArrayOf(C_TEK_DOC* pDoc);
// A new array of the code (the day view's maker of broker arrays).
std::unique_ptr<C_DOC_DATA_ARRAY> pNewBrkArray(C_DAY_TEK_DOC& rDoc, int iCode);
// Adds an array for the code unless the document has one.
void vAddBrkArray(C_DAY_TEK_DOC& rDoc, int iCode);
// The arrays of the codes -1 and the document's main broker, and the counts array.
void vMakeBrokerArrays(C_DAY_TEK_DOC& rDoc);
