#pragma once
// The deal query of code 371: the account's day of orders and deals from
// DEALDATA\<account>.DAT (545-byte records) merged into rows — one per
// order, its deals merged by price (分價明細), each deal its own row
// (分筆明細) or all into the order — sorted in order groups, one page at a
// time with the live price of each group's stock and a totals line. The
// margin, depository and combined queries load the day's deals through it;
// the statistics window (TdDealStatistics.h) reads its rows.
#include "foundation/StockInfoKeys.h"
#include "kernel/UpdateCounters.h"
#include "tradereport/TD_DATA.h"
#include "tradereport/TdDealRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace N_TradeReport {

// The text of column code c of a record: the last w characters of its
// 16-character field (w outside 1..16 takes all 16), cut at a NUL.
std::string sTdDealField(const uint8_t* pRecord, int iCode, int iWidth);
// A quantity or amount text as a number: blanks, ',' and '$' removed; a
// text that is not a number gives 0.
int64_t llTdDealNumber(const std::string& s);
double dTdDealAmount(const std::string& s);
// "hh:mm:ss" (blanks around it ignored) with hours below 24 and minutes and
// seconds below 60.
bool bTdValidTime(const std::string& s);
// The fee or tax of an amount at a rate, to the nearest unit: the rates are
// kept as float, so 1,000,000 at 0.001425 is 1424.99997… and must give 1425.
int64_t llTdFeeOf(double dAmount, float fRate);
// "%f" without the trailing zeros (and without a trailing '.').
std::string sTdRateText(float fRate);

struct T_DealRow {
    int16_t nKind = 0;       // 0 an order row, 1 a row holding deals
    int16_t nBuy = 0;        // the buy/sell text holds "買"
    int16_t nTradeKind = 0;  // 0 cash, 1 "資", 2 "券"
    int32_t iOrderQuantity = 0;
    int32_t iDealQuantity = 0;
    int32_t iQuantityBefore = 0;  // a cancel's: the order quantity before it
    double dDealAmount = 0;
    double dFee = 0;
    double dTax = 0;
    std::string sDealPrice, sOrderNumber, sStockCode, sBuySell, sChange;
    std::string sDealTime = "XX:XX:XX";
    bool bBadTime = false;  // a time was given and was not one
    std::vector<std::string> vColumns;  // per column entry, in entry order
};

// The live prices of the stocks beside the rows.
class I_TdLivePrices {
public:
    virtual ~I_TdLivePrices() = default;
    // The commodity of a stock code; false when the market has none.
    virtual bool bFind(const std::string& sCode, T_CommodityLocator& t) = 0;
    virtual int32_t iPrice(const T_CommodityLocator& t) = 0;
    // The commodity's update-counter row; false without one.
    virtual bool bSnapshot(const T_CommodityLocator& t, T_UpdateCounterRow& r) = 0;
    // Its price counter moved since the snapshot.
    virtual bool bPriceChanged(const T_CommodityLocator& t, const T_UpdateCounterRow& r) = 0;
    virtual void vDrawPrice(int x, int y, int32_t iPrice, const T_CommodityLocator& t) = 0;
};
// The program's: the name tables, the current records and the counters.
I_TdLivePrices& rProgramTdLivePrices();

class C_TD_DEAL : public C_TD_DATA {
public:
    explicit C_TD_DEAL(I_TdQueryHost* pHost = nullptr, I_TdLivePrices* pPrices = nullptr);
    ~C_TD_DEAL() override;

    int bInitial() override;
    void vShowTitle(int iMode) override;
    int bSortBy(int16_t nEntry) override;
    int bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) override;
    void vShowPage(T_TdQueryKey* pKey, int16_t nFirstRow) override;
    int iPageLock() override { return m_nPageLock; }

    void vClearRows();
    bool bLoadDayReports(T_TdQueryKey* pKey, bool bShowMessage);
    // Merges whole records of an image (a tail shorter than a record is left
    // out, traced); false when it gives no row.
    bool bMergeImage(const uint8_t* p, size_t n);
    int iRefreshDealPrices(T_TdQueryKey* pKey, int iPage);
    void vDrawTotals(T_TdQueryKey* pKey);
    bool bMenuCommand(int iCommand);

    struct T_Totals {
        double dBuy = 0, dSell = 0;
    };
    // Over the deal rows of the stock filter (the key's stock code).
    T_Totals tTotals(const T_TdQueryKey* pKey) const;

    const std::vector<std::unique_ptr<T_DealRow>>& vRows() const { return m_vRows; }
    int iRowsOnPage() const { return static_cast<int>(m_vLineRows.size()); }
    size_t uPriceMemorySize() const { return m_vPriceMemory.size(); }
    // The page's last line is marked: the next page starts with its order's cancel.
    bool bCancelFollows() const { return m_bCancelFollows; }

    // Every text the page, the totals and the prices draw (x, y, text, colour).
    std::function<void(int, int, const std::string&, int)> m_fnProbe;
    // The key-in box of the rate commands: caption, text in and out; true when confirmed.
    std::function<bool(const std::string&, std::string&)> m_fnKeyIn;
    int16_t m_nStatisticsView = 0;

private:
    void vPresortRecords(std::vector<const uint8_t*>& v) const;
    bool bMergeRecords(const std::vector<const uint8_t*>& v);
    void vFillRow(T_DealRow& r, int iRow, const uint8_t* p, bool bOrder);
    bool bAppendRow(const uint8_t* p, bool bOrder, int16_t nKind);
    void vDrawRow(int iLine, const T_DealRow& r, bool bGroupStart, std::string& sLastName, bool bMarked = false);
    void vMarkCancelAfterPage(const T_TdQueryKey* pKey, int iNext);
    void vPut(int x, int y, const std::string& s, int iColour) const;
    void vPutCell(int iLine, int iPosition, const std::string& s, int iColour) const;
    bool bPassesFilter(const T_DealRow& r, const T_TdQueryKey* pKey) const;
    int iWidthOf(int iCode) const;
    int iEntryOf(int16_t nEntry) const;
    bool bEditRate(const char* pszCaption, float& fRate);

    struct T_PriceMemory {
        bool bDrawn = false;
        std::string sCode;
        bool bCounted = false;
        T_UpdateCounterRow tCounters{};
        int32_t iPrice = 0;
    };

    I_TdLivePrices* m_pPrices;
    std::vector<std::unique_ptr<T_DealRow>> m_vRows;
    std::vector<int> m_vTouched;
    std::vector<T_PriceMemory> m_vPriceMemory;  // one per line of the page
    std::vector<int> m_vLineRows;               // the row of each line drawn
    std::vector<bool> m_vLineStarts;            // the line starts an order group
    std::vector<int16_t> m_vPageStarts;
    int16_t m_nSortEntry = 0;
    int16_t m_nPageLock = 0;
    bool m_bCancelFollows = false;
    int16_t m_nPageNumber = 0;
    bool m_bPricesTraced = false;
};

// The program-wide title mode of the deal and futures queries (0 by stock,
// 1 by order number, 4 the default format).
int& rTdTitleMode();
std::string sTdTitleTail(int iTitleMode, int iDisplayMode);

}  // namespace N_TradeReport
