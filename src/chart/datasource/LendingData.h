#pragma once
// The securities-lending and day-trade arrays of the day document, filled
// on a loader thread from the lending store (OIBro.DB), and the market's
// margin maintenance array aligned from its day file
// "HIS\OOW\DAY\...\<code>.OOW" (the market totals 1000 and 4000 only).
#include "chart/datasource/DataArray.h"
#include "foundation/Thread.h"
#include "history/HisRecord.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct T_FLOATOI_BORROW {
    int16_t sDate = 0;
    double dLastRemain = 0;  // previous lending balance, lots
    double dSell = 0;        // lent and sold today
    double dReturn = 0;      // returned today
    double dAdjust = 0;      // adjusted today
    double dRemain = 0;      // lending balance today
    double dLimit = 0;       // lend-and-sell limit today
    int32_t lDayTrade = 0;   // day-trade lots
    int32_t lVolume = 0;     // total volume, lots
};

// The lending store's rows of a stock, ordered by date.
struct T_OIBorrowRow {
    int32_t DataDate = 0;  // day number
    double last_stock_remain = 0, today_stock_remain = 0, today_stock_sell = 0, today_stock_return = 0,
           today_stock_adjust = 0, today_stock_limit = 0;
};
struct T_OIDayTradeRow {
    int32_t DataDate = 0;
    double day_trade = 0;
    int32_t volume = 0;
};

class I_OIBroStore {
public:
    virtual ~I_OIBroStore() = default;
    virtual bool bOpen() = 0;
    // False when the store is not open or the query fails.
    virtual bool bQueryStockBorrow(const std::string& sCode, std::vector<T_OIBorrowRow>& v) = 0;
    virtual bool bQueryStockDayTrade(const std::string& sCode, std::vector<T_OIDayTradeRow>& v) = 0;
    // Commits an open transaction, writes the date range and closes.
    virtual void vCommitAndClose() = 0;
};
// An empty function (the default): no store (traced once); the arrays
// load nothing and their charts show zeros.
using F_OpenOIBroStore = std::function<std::unique_ptr<I_OIBroStore>()>;
void vSetOIBroStoreOpener(F_OpenOIBroStore fn);
// Traces once (at start and on first use) while no opener is installed.
void vTraceAbsentOIBroStore();

class C_OI_Borrow_AUTO_ARRAY;

class C_TekOiBorrowDataPro : public N_System::N_Thread::C_Thread {
public:
    C_TekOiBorrowDataPro(C_DAY_TEK_DOC* pDoc, C_OI_Borrow_AUTO_ARRAY* pOwner, int iKind);
    ~C_TekOiBorrowDataPro() override;
    struct T_Job {
        std::string sCode;
        std::vector<int32_t> vBarTimes;
        int iLoadedBars = 0;
    };
    void vSetJob(T_Job t) { m_tJob = std::move(t); }
    const std::vector<T_FLOATOI_BORROW>& vRaw() const { return m_vRaw; }

protected:
    void vRun() override;

private:
    bool bRunKind(I_OIBroStore* pStore);

    C_DAY_TEK_DOC* m_pDoc;
    C_OI_Borrow_AUTO_ARRAY* m_pOwner;
    int m_iReadPos = 0;
    std::vector<T_FLOATOI_BORROW> m_vRaw;
    int m_iKind;
    T_Job m_tJob;
};

// One record per bar: the last record not after it; an empty record has
// the doubles 0 and the two day-trade values of the record before it.
void vAlignBorrowRecords(std::vector<T_FLOATOI_BORROW>& vOut, const std::vector<int32_t>& vBarTimes, int iLoadedBars,
                         const std::vector<T_FLOATOI_BORROW>& vRaw, size_t uFrom);

class C_OI_Borrow_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_FLOATOI_BORROW> {
public:
    // iKind: 0 securities lending, 1 day trading.
    C_OI_Borrow_AUTO_ARRAY(C_DAY_TEK_DOC* pDoc, int iKind);
    ~C_OI_Borrow_AUTO_ARRAY() override;
    void vLoad() override;
    bool bDone() const { return m_bDone.load(std::memory_order_acquire); }
    int iKind() const { return m_iKind; }
    // Blocks until the run the last load started has ended (tests).
    void vWaitLoaderDone();

private:
    friend class C_TekOiBorrowDataPro;
    void vRunEnded(bool bDone);

    const int m_iKind;
    std::atomic<bool> m_bDone{false};
    std::mutex m_mDone;
    std::condition_variable m_cvDone;
    bool m_bRunDone = true;
    std::unique_ptr<C_TekOiBorrowDataPro> m_pLoader;
};

using T_FLOATOI_REMAIN = KIV::CommonFloatRecord<short, 8>;

// The market's margin statistics: the float at 2 (value index 0) "MAMT",
// 0 on a day without statistics; at 6 "AMT"; at 10 the maintenance ratio x
// 100; at 26 the lending amount; at 30 the lending balance.
class C_OI_Remain_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_FLOATOI_REMAIN> {
public:
    using C_DISCARDABLE_ARRAY::C_DISCARDABLE_ARRAY;
    void vLoad() override;
    int32_t m_iBarCount = 0;
    T_FLOATOI_REMAIN m_rLastLive{};
};

// "1000", "M_010300", "4000", "M_020300".
bool bMarketTotalCode(const std::string& sCode);

C_OI_Borrow_AUTO_ARRAY* pBorrowArrayOf(C_TEK_DOC* pDoc, int iKind);
C_OI_Remain_AUTO_ARRAY* pRemainArrayOf(C_TEK_DOC* pDoc);
void vMakeLendingArrays(C_DAY_TEK_DOC& rDoc);
