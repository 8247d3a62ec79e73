#pragma once
// One day bar of a commodity built from the market-data kernel: today's bar
// from its current status, the previous trading day's from the previous
// day's status columns or its ticks.
#include "chart/framework/GridRec.h"
#include "kernel/Commodity.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One row of a day's tick stream, by the stream's column names.
struct T_DayTick {
    int32_t lTime = 0;     // "時間"
    int32_t lPrice = 0;    // "成交價"
    int32_t lVolume = 0;   // "成交量"
    int32_t lOpen = 0;     // "開盤價"
    int32_t lHigh = 0;     // "最高價"
    int32_t lLow = 0;      // "最低價"
    int32_t lAmount = 0;   // "成交金額"
};

// What a day bar is read from: the commodity's current status and one of its
// tick streams ("前日TICK" or "當日TICK"). The program's inputs read the
// kernel; tests give values.
class I_DayBarInputs {
public:
    virtual ~I_DayBarInputs() = default;
    virtual bool bHasColumn(const std::string& sName) = 0;
    // 0 for a column the status does not have.
    virtual int64_t llValue(const std::string& sName) = 0;
    virtual double dValue(const std::string& sName) = 0;
    // True once per change of the column's value since the last ask.
    virtual bool bColumnChanged(const std::string& sName) = 0;
    // The stream's rows, read under its lock.
    virtual std::vector<T_DayTick> vTicks() = 0;
    // The stream has rows it did not have at the last ask.
    virtual bool bTicksChanged() = 0;
    // Asks the server to back-fill every part of the commodity's tick series.
    virtual void vRequestStreamBackfill(const char* pszMode) = 0;
};

// The kernel's status and tick stream of the commodity.
std::unique_ptr<I_DayBarInputs> pNewKernelDayBarInputs(const C_Commodity& oCommodity, bool bPreviousDay);

// One row of the market's order statistics ("委買賣"): "成交時間" and the
// twelve counts in the stream's column order (整體委託買進數量, 整體委託買進筆數,
// 整體委託賣出數量, 整體委託賣出筆數, 股票委託買進數量, 股票委託買進筆數,
// 股票委託賣出數量, 股票委託賣出筆數, 股票漲停委託買進數量, 股票跌停委託買進數量,
// 股票漲停委託賣出數量, 股票跌停委託賣出數量).
struct T_OrderStatRow {
    int32_t lTime = 0;
    int64_t a[12] = {};
};
// One row of the trade statistics ("成交統計"): "成交時間", 基金成交量,
// 股票成交量, 基金成交筆數, 股票成交筆數.
struct T_TradeStatRow {
    int32_t lTime = 0;
    int64_t a[4] = {};
};

// The sector kernel "新大盤類股" as the market indexes' day bars read it.
class I_OrderStatInputs {
public:
    virtual ~I_OrderStatInputs() = default;
    // The kernel's code of a commodity code (the sector-index kinds' second
    // code); codes beginning "M_" are the kernel's already.
    virtual std::string sKernelCode(const std::string& sCode) = 0;
    // The stream's rows, read under its lock; its row count as the kernel
    // tells it (negative when the stream is broken).
    virtual int iOrderRows(const std::string& sKernelCode, std::vector<T_OrderStatRow>& v) = 0;
    virtual int iTradeRows(const std::string& sKernelCode, std::vector<T_TradeStatRow>& v) = 0;
    // "成交量" of a commodity code's current status; 0 when unknown.
    virtual int64_t llVolumeOf(const std::string& sCode) = 0;
};

// The program's: the kernels of the kernel manager.
I_OrderStatInputs& rKernelOrderStatInputs();
// A market index's day volume: "成交量", or "總成交量" where the status has
// only that (the index kernel's name).
const char* pszIndexVolumeColumn(I_DayBarInputs& rStatus);

class C_ArrangeDay {
public:
    virtual ~C_ArrangeDay();

    // "Int32,前日日線"-like text: the volume type, ",", the bar's name.
    // pInputs null: the kernel's. False when the text has no ",".
    bool bSetup(const C_Commodity& oCommodity, const std::string& sText, std::unique_ptr<I_DayBarInputs> pInputs = nullptr);
    // The bar of its day; false when none can be built.
    bool bBuildBar(T_GRID_REC& tOut);
    bool bIsPreviousDay() const { return m_sName == "前日日線"; }
    I_DayBarInputs* pInputs() const { return m_pInputs.get(); }

    std::string m_sName;
    std::string m_sType = "Int32";
    const C_Commodity* m_pCommodity = nullptr;
    int m_iDecimals = 2;
    uint8_t m_bTradeMonth = 0, m_bTradeDay = 0, m_bPrevMonth = 0, m_bPrevDay = 0;
    int32_t m_lTradeDate = 0, m_lPrevTradeDate = 0;
    uint8_t m_bNoPrevBar = 1;
    uint8_t m_bShowVolume = 1;

private:
    void vReadDates();
    bool bBuildPlain(T_GRID_REC& b);
    bool bBuildIntl(T_GRID_REC& b);
    double dVolume(const char* pszColumn);
    // The integer price of the kernel in the bar's units.
    float fPrice(int64_t llStored) const;

    std::unique_ptr<I_DayBarInputs> m_pInputs;
};

// Bar time of a day bar: the calendar date of lTime (5 hours behind UTC)
// with the month and day of the trade date, as day number × 86400 + 18000;
// the year goes up by one when the trade month is January and the computed
// month is later.
int32_t lLiveBarTime(int32_t lTime, int iTradeMonth, int iTradeDay);
