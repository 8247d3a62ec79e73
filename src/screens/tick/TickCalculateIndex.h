#pragma once
// Calculators of index lines: the weighted-kind commodities read through
// their current-status and tick interfaces ("大盤成交價"), and the market and
// sector indexes of the index kernel, whose charts always show the one
// session 09:00:00-13:30:00 ("新大盤類股成交價", "新大盤類股總成交金額").
#include "screens/tick/TickCalculate.h"

namespace N_ChartGUI {

// Reads through the commodity's interfaces instead of the kernel handles;
// never created by itself.
class C_TickCalculate_Weight : public C_TickCalculate_Base {
public:
    ~C_TickCalculate_Weight() override;
    void vSetDayMode(const std::string& sMode) override { (void)sMode; }
    bool bIsReady() override;
    void vLoadSessions() override;
    bool bSessionsChanged() override { return false; }
    void vRecompute() override;
    bool bUpdate() override;
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;

    T_CurPtr m_pWeightCurStatus;
    T_TickIfPtr m_pWeightTick;
    uint8_t m_bWeightKind = 0;

protected:
    void vRefreshCount();
};

// "大盤成交價"
class C_TickCalculate_Weight_Price : public C_TickCalculate_Weight {
public:
    void vCalculate() override;
    void vGetValueRange(int* pMax, int* pMin) override { vAggregateSeries(pMax, pMin, kszMainSeries); }
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;

    int m_iValueField = -1;
};

// The index kernel's ticks; never created by itself.
class C_TickCalculate_IDX : public C_TickCalculate_Base {
public:
    bool bIsReady() override;
    void vLoadSessions() override;
    bool bSessionsChanged() override { return false; }
    void vRecompute() override;
    bool bUpdate() override;
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;
    void vGetValueRange(int* pMax, int* pMin) override { vAggregateSeries(pMax, pMin, kszMainSeries); }

    static constexpr int kOpen = 32400;
    static constexpr int kClose = 48600;

    uint8_t m_bIndexKind = 0;
    int m_iValueField = -1;

protected:
    virtual const char* pszValueName() const = 0;
    // Decimals and limit prices after a recompute.
    virtual void vSetScale() = 0;
};

// "新大盤類股成交價"
class C_TickCalculate_IDX_Price : public C_TickCalculate_IDX {
public:
    void vCalculate() override;

protected:
    const char* pszValueName() const override { return "成交價"; }
    void vSetScale() override;
};

// "新大盤類股總成交金額": the amount each tick added to the day's total.
class C_TickCalculate_IDX_Amount : public C_TickCalculate_IDX {
public:
    void vCalculate() override;
    // Only points before 13:30:00 raise the maximum; no reference widening.
    void vAggregateSeries(int* pMax, int* pMin, const std::string& sName) override;

protected:
    const char* pszValueName() const override { return "總成交金額"; }
    void vSetScale() override;
};

}  // namespace N_ChartGUI
