#pragma once
// The series calculators of the tick chart: each reads one commodity's
// current status and ticks of the day (some a second commodity's too) and
// writes named series into its pane's data store, folds the visible points
// into pixel columns and gives the pane's y scale its range. Work is
// incremental: new ticks are appended and only new points folded, unless
// the data was replaced or the visible window moved.
#include "foundation/SharePtr.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/TickInterface.h"
#include "screens/tick/TickChartData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
namespace N_ApKernel {
class C_CurStatus;
class C_Tick;
}  // namespace N_ApKernel

namespace N_ChartGUI {

using T_CurPtr = N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_CurStatus>;
using T_TickIfPtr = N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_Tick>;

// Tick handle helpers of the calculators: a field's index in the handle's
// layout (-1 without one), the update test, the row test.
int iTickIndex(const N_ApKernel::C_Tick& t, const char* pszName);
bool bTickChanged(N_ApKernel::C_Tick* p);
bool bRowExists(N_ApKernel::C_Tick& t, int i);

// Holds a tick handle open for one read pass.
class C_TickPass {
public:
    explicit C_TickPass(N_ApKernel::C_Tick* p);
    ~C_TickPass();
    C_TickPass(const C_TickPass&) = delete;
    C_TickPass& operator=(const C_TickPass&) = delete;

private:
    N_ApKernel::C_Tick* m_p;
};

class C_TickCalculate_Base {
public:
    C_TickCalculate_Base();
    virtual ~C_TickCalculate_Base();
    C_TickCalculate_Base(const C_TickCalculate_Base&) = delete;
    C_TickCalculate_Base& operator=(const C_TickCalculate_Base&) = delete;

    virtual void vSetDayMode(const std::string& sMode);
    virtual bool bIsReady();
    virtual void vLoadSessions();
    virtual bool bSessionsChanged();
    virtual void vAggregateSeries(int* pMax, int* pMin, const std::string& sName);
    virtual void vRecompute();
    virtual void vCalculate() = 0;
    virtual void vGetValueRange(int* pMax, int* pMin) = 0;
    virtual bool bUpdate();
    virtual void vBind(C_Commodity* pMain, C_Commodity* pSecond);
    virtual void vUpdateYRange();
    virtual int iGetSubValue(int iIndex);

    // The pane's links (not owned).
    void vLink(T_TickChartData* pData, T_TickTimeAxis* pAxis, T_TickPaneOption* pOption) {
        m_pData = pData;
        m_pAxis = pAxis;
        m_pOption = pOption;
    }

    // What the last fill of a series did.
    const std::vector<int>& rChanged(const std::string& sName) { return m_mChanged[sName]; }
    const std::vector<int>& rPending(const std::string& sName) { return m_mPending[sName]; }
    bool bRebuilt(const std::string& sName) { return m_mRebuilt[sName] != 0; }
    int iRunningMax() const { return m_iMax; }
    int iRunningMin() const { return m_iMin; }

    // A readable tick row made into a point; false: not accepted yet (pending).
    using F_Rule = std::function<bool(N_ApKernel::C_Tick& rTick, int iIndex, T_TickPoint& rOut)>;

protected:
    bool bNeedRebuild(N_ApKernel::C_Tick* pTick, int iTimeField, const std::string& sName);
    void vAppendSeries(N_ApKernel::C_Tick* pTick, int iTimeField, int iValueField, const std::string& sName);
    // vAppendSeries with the calculator's own rule for a readable row.
    void vAppendSeriesBy(N_ApKernel::C_Tick* pTick, int iTimeField, const std::string& sName, const F_Rule& fRule);
    // A readable row made into the points of "主圖" and "副圖" under its index.
    using F_PairRule = std::function<bool(N_ApKernel::C_Tick& rTick, int iIndex, T_TickPoint& rMain, T_TickPoint& rSub)>;
    // vAppendSeries over both series at once: pending rows are kept with
    // "主圖"; iStartIfEmpty is the first index visited while "主圖" is empty.
    // The hooks see the first pending index (-1: none) before the retry and
    // the first index of the main loop before it.
    void vAppendPairs(N_ApKernel::C_Tick* pTick, int iTimeField, int iStartIfEmpty, const F_PairRule& fRule,
                      const std::function<void(int)>& fBeforeRetry = nullptr,
                      const std::function<void(int)>& fBeforeMain = nullptr);
    // "主圖", widened by the non-zero extremes of "副圖" (only while the pane
    // shows it, unless bAlways).
    void vTwoSeriesRange(int* pMax, int* pMin, bool bAlways);
    // The 32-bit value; 0x7FFFFFFF read again as 64-bit, then as a double.
    static int iReadTickValue(N_ApKernel::C_Tick& rTick, int iIndex, int iField);
    // Folds the visible points of a series into its columns. bMaxBefore:
    // only points before that time raise the maximum (0: every point).
    void vFoldSeries(int* pMax, int* pMin, const std::string& sName, int iMaxBefore);
    // The graph kind's rules after the fold.
    void vApplyGraphRules(int* pMax, int* pMin, bool bLineRules);
    bool bCommodityLoaded() const;
    // The reference price, decimals (bDecimals) and limit prices whose
    // fields changed are stored again; true when any was.
    bool bUpdatePriceFields(bool bDecimals = true);
    void vStoreTickCount();
    // The main series from its tick's new rows, then the price fields; true when either changed.
    bool bUpdateMainSeries(int iValueField);
    // The pane's values with the limits as they stand, then every series anew.
    void vResetPane(int iReference, int iDecimals);

public:
    C_Commodity* m_pCommodity = nullptr;
    std::unique_ptr<N_ApKernel::C_CurStatus> m_pCur;
    std::unique_ptr<N_ApKernel::C_Tick> m_pTick;
    int m_iReferenceField = -1;
    int m_iLimitUpField = -1;
    int m_iLimitDownField = -1;
    int m_iDecimalsField = -1;
    int m_iSessionField = -1;
    int m_iTradeDayField = -1;
    int m_iTimeField = -1;
    T_TickChartData* m_pData = nullptr;
    T_TickTimeAxis* m_pAxis = nullptr;
    T_TickPaneOption* m_pOption = nullptr;
    int m_iMax = 0;
    int m_iMin = 0;
    std::map<std::string, std::vector<int>> m_mChanged;
    std::map<std::string, std::vector<int>> m_mPending;
    std::map<std::string, uint8_t> m_mRebuilt;
};

// "成交價"
class C_TickCalculate_Price : public C_TickCalculate_Base {
public:
    void vCalculate() override;
    void vGetValueRange(int* pMax, int* pMin) override;
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;

    int m_iPriceField = -1;
};

// "雙成交價"
class C_TickCalculate_TwoPrice : public C_TickCalculate_Base {
public:
    ~C_TickCalculate_TwoPrice() override;
    void vSetDayMode(const std::string& sMode) override;
    void vCalculate() override;
    void vGetValueRange(int* pMax, int* pMin) override;
    bool bUpdate() override;
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;

    C_Commodity* m_pSecond = nullptr;
    std::unique_ptr<N_ApKernel::C_Tick> m_pSecondTick;
    int m_iSecondTimeField = -1;
    int m_iSecondPriceField = -1;
    int m_iPriceField = -1;

private:
    bool bSecondLoaded() const;
};

// The second line scaled to the main commodity's reference price: the
// common part of "比例成交價", "成交價&大盤指數" and "成交價&類股指數". The
// second commodity is read through its interfaces when it has them, else
// through the kernel handles.
class C_TickCalculate_Scaled : public C_TickCalculate_Base {
public:
    ~C_TickCalculate_Scaled() override;
    void vCalculate() override;
    void vGetValueRange(int* pMax, int* pMin) override;
    bool bUpdate() override;

    // The second line's point for a price: the float product, truncated.
    static int iScaledValue(int iPrice, int iSecondReference, int iReference);

    C_Commodity* m_pSecond = nullptr;
    std::unique_ptr<N_ApKernel::C_CurStatus> m_pSecondCur;
    std::unique_ptr<N_ApKernel::C_Tick> m_pSecondTick;
    T_CurPtr m_pSecondCurIf;
    T_TickIfPtr m_pSecondTickIf;
    uint8_t m_byInterface = 0;
    int m_iSecondReference = 0;
    int m_iSecondReferenceField = -1;
    int m_iSecondTimeField = -1;
    int m_iSecondPriceField = -1;
    int m_iPriceField = -1;

protected:
    // Binds the main commodity and its price field.
    void vBindMain(C_Commodity* pMain);
    // Takes the second commodity's handles or interfaces and reference.
    void vBindSecond(C_Commodity* pSecond);
    void vReleaseSecond();
    void vUpdateScaledLine();
    bool bSecondLoaded() const;
};

// "比例成交價"
class C_TickCalculate_RatioPrice : public C_TickCalculate_Scaled {
public:
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;
};

// "成交價&大盤指數": the market index, "4000" for an OTC stock, else "1000".
class C_TickCalculate_Price_And_Weight : public C_TickCalculate_Scaled {
public:
    ~C_TickCalculate_Price_And_Weight() override;
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;
    static const char* pszIndexCode(int iKind) { return iKind == 1 ? "4000" : "1000"; }

    std::unique_ptr<C_Commodity> m_pOwnSecond;
};

// "成交價&類股指數": the stock's listed or OTC sector index.
class C_TickCalculate_Price_And_Kind : public C_TickCalculate_Scaled {
public:
    ~C_TickCalculate_Price_And_Kind() override;
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;
    // The sector index code of a stock code ("1xx" listed, "4xx" OTC);
    // empty without one.
    static std::string sSectorIndexCode(const std::string& sStockCode, bool bValidKind1);

    std::unique_ptr<C_Commodity> m_pOwnSecond;
};

}  // namespace N_ChartGUI
