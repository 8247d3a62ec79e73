#pragma once
// The data of the price-volume table of one commodity: its price-volume
// history file, its day K document and today's distribution built from the
// live trades while the file does not hold today. Stocks take today's trades
// from the screen's tick list, futures and options from the kernel's day
// ticks; C_PQ_SOURCE picks one. The history file is read once and never
// written here.
#include "history/PQHisFileFormat.h"
#include "kernel/Commodity.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class C_TEK_DOC;
class PQHisFile;
namespace NTick::NKernel {
class C_TickList;
}

// What the sources read of the rest of the program.
class I_PQServices {
public:
    virtual ~I_PQServices() = default;
    // Today's trade date as a day number.
    virtual int32_t iTradeDay() = 0;
    // The commodity's day K document.
    virtual std::unique_ptr<C_TEK_DOC> pNewDayDoc(const C_Commodity& o) = 0;
    // Whether the commodity's record can be read from the market's lists.
    virtual bool bCommodityRecordReadable(const C_Commodity& o) = 0;
    // The price decimals of its name-table record; 0 when there is none.
    virtual int iNameDecimals(const C_Commodity& o) = 0;
};
// The program's; tests put in their own (null: the program's again).
I_PQServices& rPQServices();
void vSetPQServices(I_PQServices* p);

// Today's trades of a stock, as the screen's tick list holds them.
class I_PQStockTicks {
public:
    virtual ~I_PQStockTicks() = default;
    virtual void vAttach(const C_Commodity& o) = 0;
    virtual void vStop() = 0;
    virtual int32_t iLastCount() = 0;
    // The deal price and volume of tick i.
    virtual void vGetTick(int32_t i, int32_t& lPrice, int32_t& lVolume) = 0;
};
// Over a screen's tick list; null for no list.
std::unique_ptr<I_PQStockTicks> pNewTickListTicks(NTick::NKernel::C_TickList* pList);

// A futures or option contract's live data: its current status and its day
// ticks, read between vOpen and vClose while the kernel appends rows.
class I_PQFuturesFeed {
public:
    virtual ~I_PQFuturesFeed() = default;
    // The contract has a current status or tick data.
    virtual bool bLive() = 0;
    // "小數位數" of the current status; false when it is not available.
    virtual bool bGetDecimals(int& iDecimals) = 0;
    // Rows were added since the last look.
    virtual bool bHasNewRows() = 0;
    virtual void vOpen() = 0;
    virtual void vClose() = 0;
    virtual int32_t iRowCount() = 0;
    // The row is complete and may be read.
    virtual bool bRowComplete(int32_t iRow) = 0;
    // "成交價" and "成交量" of a row.
    virtual void vGetRow(int32_t iRow, int32_t& lPrice, int32_t& lVolume) = 0;
};
// Over the contract's kernel handles ("當日TICK").
std::unique_ptr<I_PQFuturesFeed> pNewKernelFeed(const C_Commodity& o);

// What both sources share: the history file, the day document, the day lookups.
class C_PQ_SOURCE_BASE {
public:
    virtual ~C_PQ_SOURCE_BASE();
    // Bits: 2 the day document changed, 1 today's distribution changed.
    virtual int iRefresh() = 0;
    bool bGetDayRange(int32_t& iFirst, int32_t& iLast) const;
    // The day's pairs from the file, else today's distribution (volumes
    // below 0 as 0); their number.
    int iGetDayPQ(int32_t iDay, std::vector<T_PQ_ITEM>& v) const;
    // The day's pairs times the weight into an accumulation list; true when
    // the file holds the day or it is today.
    bool bAddDayPQ(float fWeight, int32_t iDay, T_PQ_ITEM* pList, int& iCount) const;
    // The bar of the day in the day document (at noon); -1 after the last bar.
    int iDayToPos(int32_t iDay) const;
    virtual int iGetDecimals() = 0;
    const C_Commodity& rGetCommodity() const { return m_oCommodity; }
    C_TEK_DOC* pGetDayDoc() const { return m_pDoc.get(); }
    // Whether today's trades are being followed.
    bool bFollowsToday() const { return m_bFollowing; }
    // Today's trade date as a day number.
    int32_t iTradeDay() const { return m_rServices.iTradeDay(); }

protected:
    C_PQ_SOURCE_BASE(const C_Commodity& o, I_PQServices& rServices);
    // Today's distribution in descending price.
    virtual void vGetToday(std::vector<T_PQ_ITEM>& v) const = 0;
    bool bFileHoldsToday(int32_t iToday) const;

    C_Commodity m_oCommodity;
    I_PQServices& m_rServices;
    std::unique_ptr<PQHisFile> m_pFile;
    std::unique_ptr<C_TEK_DOC> m_pDoc;
    bool m_bFollowing = false;
};

class C_PQ_STOCK_SOURCE : public C_PQ_SOURCE_BASE {
public:
    static constexpr int kTodayPrices = 200;
    C_PQ_STOCK_SOURCE(const C_Commodity& o, std::unique_ptr<I_PQStockTicks> pTicks, I_PQServices& rServices = rPQServices());
    ~C_PQ_STOCK_SOURCE() override;
    int iRefresh() override;
    // The name table's decimals, 2 when it gives none.
    int iGetDecimals() override;
    const std::vector<T_PQ_ITEM>& rToday() const { return m_vToday; }

private:
    void vGetToday(std::vector<T_PQ_ITEM>& v) const override { v = m_vToday; }
    void vRebuildToday(int32_t iTicks);

    std::unique_ptr<I_PQStockTicks> m_pTicks;
    std::vector<T_PQ_ITEM> m_vToday;
    int32_t m_iLastTicks = -1;
};

class C_PQ_FUTURES_SOURCE : public C_PQ_SOURCE_BASE {
public:
    C_PQ_FUTURES_SOURCE(const C_Commodity& o, std::unique_ptr<I_PQFuturesFeed> pFeed, I_PQServices& rServices = rPQServices());
    ~C_PQ_FUTURES_SOURCE() override;
    int iRefresh() override;
    // "小數位數", 0 when the current status is not available.
    int iGetDecimals() override;
    bool bIsActive() const { return m_bActive; }
    // Today's prices times 10^(2 - decimals), highest first, and their volumes.
    const std::map<int32_t, int32_t, std::greater<int32_t>>& rToday() const { return m_mapToday; }

private:
    void vGetToday(std::vector<T_PQ_ITEM>& v) const override;
    void vAddRow(int32_t iRow, double dFactor);

    std::unique_ptr<I_PQFuturesFeed> m_pFeed;
    std::map<int32_t, int32_t, std::greater<int32_t>> m_mapToday;
    std::vector<int32_t> m_vPending;
    int32_t m_iNextRow = 0;
    bool m_bActive = false;
    bool m_bFirstRefresh = true;
};

// The source a commodity takes: futures and options the kernel's ticks,
// every other commodity the screen's tick list.
class C_PQ_SOURCE {
public:
    C_PQ_SOURCE(const C_Commodity& o, NTick::NKernel::C_TickList* pScreenTicks);
    explicit C_PQ_SOURCE(std::unique_ptr<C_PQ_STOCK_SOURCE> p);
    explicit C_PQ_SOURCE(std::unique_ptr<C_PQ_FUTURES_SOURCE> p);
    ~C_PQ_SOURCE();

    static bool bTakesFuturesSource(const C_Commodity& o);
    bool bIsFutures() const { return m_bFutures; }
    int iRefresh() { return r().iRefresh(); }
    bool bGetDayRange(int32_t& iFirst, int32_t& iLast) const { return r().bGetDayRange(iFirst, iLast); }
    int iGetDayPQ(int32_t iDay, std::vector<T_PQ_ITEM>& v) const { return r().iGetDayPQ(iDay, v); }
    bool bAddDayPQ(float fWeight, int32_t iDay, T_PQ_ITEM* pList, int& iCount) const {
        return r().bAddDayPQ(fWeight, iDay, pList, iCount);
    }
    int iDayToPos(int32_t iDay) const { return r().iDayToPos(iDay); }
    int32_t iTradeDay() const { return r().iTradeDay(); }
    int iGetDecimals() { return r().iGetDecimals(); }
    const C_Commodity* pGetCommodity() const { return &r().rGetCommodity(); }
    C_TEK_DOC* pGetDayDoc() const { return r().pGetDayDoc(); }
    C_PQ_STOCK_SOURCE* pStock() const { return m_pStock.get(); }
    C_PQ_FUTURES_SOURCE* pFutures() const { return m_pFutures.get(); }

private:
    C_PQ_SOURCE_BASE& r() const;
    std::unique_ptr<C_PQ_STOCK_SOURCE> m_pStock;
    std::unique_ptr<C_PQ_FUTURES_SOURCE> m_pFutures;
    bool m_bFutures = false;
};
