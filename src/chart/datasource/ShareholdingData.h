#pragma once
// The shareholding arrays of the day document: the depository holdings of
// the stock's ring file "GHR\<code>.GHR" aligned to the bars (one record
// per bar, the latest figures known on its day), and the rows of the
// shareholding-distribution store (per date one row per holding level),
// read on a loader thread and published whole when it is done.
#include "chart/datasource/DataArray.h"
#include "foundation/Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct T_GHR_DATA {
    int16_t sDay = 0;
    uint32_t uHoldings = 0;
    int32_t lRate = 0;  // hundredths of a percent
};
#pragma pack(pop)
static_assert(sizeof(T_GHR_DATA) == 10);

// Every bar carries the last record not after it (zeros before the first).
void vAlignGhrRecords(std::vector<T_GHR_DATA>& vOut, const C_TEK_DOC& rDoc, const std::vector<T_GHR_DATA>& vSource);

class C_GHR_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_GHR_DATA> {
public:
    using C_DISCARDABLE_ARRAY::C_DISCARDABLE_ARRAY;
    void vLoad() override;
};

// A row of the distribution store; the texts need not end in a NUL.
struct T_EquityData {
    char id[21] = {};  // the whole code: a six-character one must match its own filter
    char UnitRating[16] = {};  // "lowest-highest" shares of the level
    char Share[16] = {};       // shares held at the level, decimal text
    int32_t HeadCount = 0;
    int32_t ym = 0;  // day number of the distribution
    float HoldRate = 0;
};
// The text of a fixed field, read within its width.
std::string sFieldText(const char* p, size_t uWidth);
// The lowest shares of the level: the integer before the first "-"; 0 without one.
int64_t llLevelLow(const T_EquityData& r);
double dShareOf(const T_EquityData& r);

// The distribution store of the data converters (GHR\GHR.db).
class I_EquityStore {
public:
    virtual ~I_EquityStore() = default;
    // The stock's rows by ascending date; false when the store cannot be read.
    virtual bool bGetData(const std::string& sCode, std::vector<T_EquityData>& v) = 0;
};
using F_OpenEquityStore = std::function<std::unique_ptr<I_EquityStore>()>;
// An empty function (the default): the loader takes the store-error path.
void vSetEquityStoreOpener(F_OpenEquityStore fn);
void vTraceAbsentEquityStore();

class C_EQUITY_ARRAY;

class C_EquityDataLoader : public N_System::N_Thread::C_Thread {
public:
    C_EquityDataLoader(C_DAY_TEK_DOC* pDoc, C_EQUITY_ARRAY* pArray) : m_pDoc(pDoc), m_pArray(pArray) {}
    ~C_EquityDataLoader() override { vStop(); }
    std::atomic<bool> m_bDone{false};
    std::string m_sCode;

protected:
    void vRun() override;

private:
    C_DAY_TEK_DOC* m_pDoc;
    C_EQUITY_ARRAY* m_pArray;
};

class C_EQUITY_ARRAY : public C_DISCARDABLE_ARRAY<T_EquityData> {
public:
    explicit C_EQUITY_ARRAY(C_DAY_TEK_DOC* pDoc);
    ~C_EQUITY_ARRAY() override;
    // Clears the done flag and the rows of an earlier load, then starts the loader.
    void vLoad() override;
    bool bDone() const { return m_pLoader->m_bDone.load(std::memory_order_acquire); }
    void vWaitLoaderDone();
    std::vector<T_EquityData> vSnapshot() const;

private:
    friend class C_EquityDataLoader;
    void vPublish(std::vector<T_EquityData>&& v);
    void vRunEnded();

    mutable std::mutex m_mRecords;
    std::mutex m_mRun;
    std::condition_variable m_cvRun;
    bool m_bRunEnded = true;
    std::unique_ptr<C_EquityDataLoader> m_pLoader;
};

C_GHR_AUTO_ARRAY* pGhrArrayOf(C_TEK_DOC* pDoc);
C_EQUITY_ARRAY* pEquityArrayOf(C_TEK_DOC* pDoc);
void vMakeShareholdingArrays(C_DAY_TEK_DOC& rDoc);
