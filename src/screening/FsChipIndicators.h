#pragma once
// The screening's chip and fundamental indicators: margin purchases (OI_C),
// short sales (OI_S), the short/margin ratio (OI_CS), foreign holdings
// (TWF), depository holdings (GHR), broker branches (BRK) and the
// price/earnings ratio (PE). Each fills line 0 with one value per bar. The
// margin, ratio, broker and PE values come from the stock's data-source
// chart over a day document of the requirement's period; the foreign and
// depository values from the stock's ring files.
#include "foundation/StockInfoKeys.h"
#include "screening/FsIndicators.h"

#include <memory>
#include <string>
#include <vector>

class C_Commodity;

// The data-source charts the chip indicators read.
enum class E_FSChipChart {
    Cash, CashRatio, MarginAdd, MarginAddRatio, MarginRemain, MarginRemainRatio,
    Sheet, SheetRatio, ShortAdd, ShortAddRatio, ShortRemain, ShortRemainRatio,
    Offset, OffsetRatio, ShortMarginRatio, BrokerBuySell, BrokerBuyOverSell, BrokerVolume, PriceEarnings
};
const char* pszFSChipChartName(E_FSChipChart e);

// What the chip indicators take from the running program; tests give their own.
class I_FSChipServices {
public:
    virtual ~I_FSChipServices() = default;
    // The stock's code text.
    virtual std::string sCode(const T_CommodityLocator& t);
    // The commodity of a code (through the market kernels).
    virtual C_Commodity oCommodity(const std::string& sCode);
    // The commodity of a code can be charted.
    virtual bool bUsableCommodity(const std::string& sCode);
    // The line series of the stock's chart over a document of the period
    // kind (0 day, 1 week, 2 month), computed first when bCompute; false
    // when the document cannot be built, holds no record, or the chart
    // cannot be built. iAverage: 0 none, else the chart's average-line
    // parameter vector 1, "MA", iAverage; -1 the chart's default vector.
    virtual bool bChartLines(const std::string& sCode, E_FSChipChart eChart, int iPeriodKind, int iAverage,
                             bool bCompute, std::vector<std::vector<float>>& aLines);
    // The broker charts' process-wide selection, marked as set.
    virtual void vSetBrokerSelection(int iMode, int iValue);
    virtual void vResetBrokerSelection();
    // Today's local day number (days since 1970-01-01).
    virtual int iToday();
};
// Null gives the program's again.
void vSetFSChipServices(I_FSChipServices* p);
I_FSChipServices& rFSChipServices();

// The chip indicator of types 25-27 and 29-32; null for another type.
std::unique_ptr<C_FS_TekChart> pFSCreateChipIndicator(const T_FSRequirement& r, const T_FSHistoryContext& rContext);
// Clears the broker selection's set-mark after a run that used BRK.
void vFSResetBrokerSelection();

// A Saturday trades when it is the first or the third of its month (the
// first being the Saturday of the week that holds the 1st).
bool bFSIsTradingDay(int iDay);

class C_FS_ChipChart : public C_FS_TekChart {
public:
    C_FS_ChipChart(const T_FSRequirement& r, const T_FSHistoryContext& c);

protected:
    // Steps 1-5 of a chart-based value: false when nothing is computed.
    bool bChart(const char* pszClass, E_FSChipChart e, int iAverage, bool bCompute,
                std::vector<std::vector<float>>& aLines) const;
    int iPeriodKind() const;
    // Series line k from the first position on, or from the end (the last
    // entry, or with iSkipLast the one before it, at N - 1).
    void vCopyFromStart(const std::vector<float>& a);
    void vCopyFromEnd(const std::vector<float>& a, size_t iSkipLast, bool bNegate);

    char m_szCode[8] = {};
};

#define FS_DECLARE_CHIP(NAME, BASE)                                                                     \
    class NAME : public BASE {                                                                         \
    public:                                                                                            \
        using BASE::BASE;                                                                              \
        void vCompute() override;                                                                      \
    }

FS_DECLARE_CHIP(C_FS_OI_CASH, C_FS_ChipChart);
FS_DECLARE_CHIP(C_FS_OI_SHEET, C_FS_ChipChart);
FS_DECLARE_CHIP(C_FS_OI_CS, C_FS_ChipChart);
FS_DECLARE_CHIP(C_FS_BRK, C_FS_ChipChart);
FS_DECLARE_CHIP(C_FS_PE, C_FS_ChipChart);

class C_FS_RingChip : public C_FS_TekChart {
public:
    C_FS_RingChip(const T_FSRequirement& r, const T_FSHistoryContext& c);
    ~C_FS_RingChip() override;

protected:
    // The day numbers and values of the records, oldest first, matched to
    // the bars by the TWF rules (day: k-th latest record to bar N - k; week
    // and month: the latest record of each period, from the latest bar back).
    void vMatchByPeriod(const std::vector<int>& aDays, const std::vector<float>& aValues);
    T_CommodityLocator m_tLocator;
    std::string m_sCode;
};

FS_DECLARE_CHIP(C_FS_TWF, C_FS_RingChip);
FS_DECLARE_CHIP(C_FS_GHR, C_FS_RingChip);

#undef FS_DECLARE_CHIP
