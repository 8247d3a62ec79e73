#pragma once
// Calculators of the quantity panes and the average lines: the price with
// its volume-weighted average or running mean, volumes and amounts, outer
// and inner volume, and the futures order-book statistics.
#include "screens/tick/TickCalculate.h"

#include <memory>

namespace N_ChartGUI {

// "成交價&均價" and "成交價&平均": the price in "主圖", its average in "副圖".
class C_TickCalculate_AverageLine : public C_TickCalculate_Base {
public:
    C_TickCalculate_AverageLine();
    ~C_TickCalculate_AverageLine() override;
    void vSetDayMode(const std::string& sMode) override;
    void vCalculate() override;
    void vGetValueRange(int* pMax, int* pMin) override { vTwoSeriesRange(pMax, pMin, false); }
    bool bUpdate() override;
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;
    int iGetSubValue(int iIndex) override;

    // A five-character code holding "0050" draws no average.
    static bool bNoAverageFor(const std::string& sCode) {
        return sCode.size() == 5 && sCode.find("0050") != std::string::npos;
    }

    C_Commodity* m_pAvgCommodity = nullptr;
    std::unique_ptr<N_ApKernel::C_Tick> m_pAvgTick;
    uint8_t m_bNoAverage = 0;
    int m_iAvgTimeField = -1;
    int m_iAvgPriceField = -1;
    int m_iAvgVolumeField = -1;
    int m_iValueField = -1;

protected:
    // The average after one more usable tick: state kept between calls of one pass.
    struct T_State {
        float fVolume = 0;
        float fAverage = 0;
        int iPrevious = 0;
        float fCount = 0;
    };
    virtual float fNext(T_State& s, int iIndex, float fPrice, float fVolume) = 0;
    bool bAverageReady() const;
    // The whole average again, or (bFull false) only from where the last pass
    // stopped: the end, or its first row not yet readable.
    void vRecomputeAverage(bool bFull = true);
    T_State m_tResume;
    int m_iResume = 0;
};

class C_TickCalculate_Price_And_Average : public C_TickCalculate_AverageLine {
protected:
    float fNext(T_State& s, int iIndex, float fPrice, float fVolume) override;
};

class C_TickCalculate_Price_And_Average2 : public C_TickCalculate_AverageLine {
public:
    void vRecompute() override;

protected:
    float fNext(T_State& s, int iIndex, float fPrice, float fVolume) override;
};

// The quantity panes' recompute and update: no "開盤價" fallback, decimals 0
// and not watched.
class C_TickCalculate_VolumeType : public C_TickCalculate_Base {
public:
    void vRecompute() override;
    bool bUpdate() override;

protected:
    virtual int iDecimals() const { return 0; }
};

// "成交量" and "成交金額"
class C_TickCalculate_Volume : public C_TickCalculate_VolumeType {
public:
    void vCalculate() override;
    void vGetValueRange(int* pMax, int* pMin) override { vAggregateSeries(pMax, pMin, kszMainSeries); }
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;

    int m_iValueField = -1;

protected:
    virtual const char* pszValueName() const { return "成交量"; }
};

class C_TickCalculate_Amount : public C_TickCalculate_Volume {
protected:
    const char* pszValueName() const override { return "成交金額"; }
};

// Outer (外盤) and inner (內盤) volume.
class C_TickCalculate_OutInBase : public C_TickCalculate_VolumeType {
public:
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;

    // The side rule (special quote 999999, the midpoint outer) and the
    // midpoint rule: true for outer.
    static bool bOuterBySide(int iBid, int iAsk, int iPrice, int iReference);
    static bool bOuterByMidpoint(int iBid, int iAsk, int iPrice);
    // A time with seconds moves to the start of the next minute.
    static int lRoundUpToMinute(int iTime);

    int m_iBidField = -1;
    int m_iAskField = -1;
    int m_iPriceField = -1;
    int m_iVolumeField = -1;

protected:
    struct T_Trade {
        int iTime, iBid, iAsk, iPrice, iVolume;
    };
    T_Trade tRead(N_ApKernel::C_Tick& t, int i) const;
    static void vMakeSymmetric(int* pMax, int* pMin);
};

// "內外盤成交量": inner volume in "主圖", outer in "副圖" (midpoint rule).
class C_TickCalculate_InOutVolume : public C_TickCalculate_OutInBase {
public:
    void vCalculate() override;
    void vGetValueRange(int* pMax, int* pMin) override { vTwoSeriesRange(pMax, pMin, true); }
};

// "外盤-內盤": each tick's outer and inner volume; its columns hold the net
// per minute.
class C_TickCalculate_OutInVolumeDiff : public C_TickCalculate_OutInBase {
public:
    void vCalculate() override;
    void vAggregateSeries(int* pMax, int* pMin, const std::string& sName) override;
    void vGetValueRange(int* pMax, int* pMin) override;
};

// "累計(外盤-內盤)": the running net, restarted when the day's last session opens.
class C_TickCalculate_OutInTotalVolumeDiff : public C_TickCalculate_OutInBase {
public:
    void vCalculate() override;
    void vGetValueRange(int* pMax, int* pMin) override;
};

// The futures order statistics of the tick kind "期貨委買賣量".
class C_TickCalculate_FutureBuySell : public C_TickCalculate_VolumeType {
public:
    void vBind(C_Commodity* pMain, C_Commodity* pSecond) override;
    void vCalculate() override;

    // One tick's values of a type (b, s buy and sell orders; B, S contracts).
    static void vValues(int iType, int b, int s, int B, int S, int& rMain, int& rSub);

    int m_iBuyOrderField = -1;
    int m_iSellOrderField = -1;
    int m_iBuyQuantityField = -1;
    int m_iSellQuantityField = -1;

protected:
    virtual int iType() const = 0;
    int iDecimals() const override { return iType() == 0 || iType() == 3 || iType() == 4 ? 2 : 0; }
    // "主圖" widened by "副圖"'s non-zero extremes, or the plain union.
    void vRangeIgnoringZeros(int* pMax, int* pMin) { vTwoSeriesRange(pMax, pMin, true); }
    void vUnion(int* pMax, int* pMin);
};

// "累計均買-累計均賣"
class C_BSTickCalculate_AvgB_Sub_AvgS : public C_TickCalculate_FutureBuySell {
public:
    void vGetValueRange(int* pMax, int* pMin) override { vAggregateSeries(pMax, pMin, kszMainSeries); }

protected:
    int iType() const override { return 0; }
};
// "累計委買筆數&累計委賣筆數"
class C_BSTickCalculate_BOrder_And_SOrder : public C_TickCalculate_FutureBuySell {
public:
    void vGetValueRange(int* pMax, int* pMin) override { vRangeIgnoringZeros(pMax, pMin); }

protected:
    int iType() const override { return 1; }
};
// "累計委買口數&累計委賣口數"
class C_BSTickCalculate_BQuantity_And_SQuantity : public C_TickCalculate_FutureBuySell {
public:
    void vGetValueRange(int* pMax, int* pMin) override { vRangeIgnoringZeros(pMax, pMin); }

protected:
    int iType() const override { return 2; }
};
// "累計均買&累計均賣"
class C_BSTickCalculate_AvgB_And_AvgS : public C_TickCalculate_FutureBuySell {
public:
    void vGetValueRange(int* pMax, int* pMin) override { vUnion(pMax, pMin); }

protected:
    int iType() const override { return 3; }
};
// "累計委買口數/累計委賣口數&累計委買筆數/累計委賣筆數"
class C_BSTickCalculate_AvgQuantity_And_AvgOrder : public C_TickCalculate_FutureBuySell {
public:
    void vGetValueRange(int* pMax, int* pMin) override { vUnion(pMax, pMin); }

protected:
    int iType() const override { return 4; }
};
// "累計委買口數-累計委賣口數&累計委買筆數-累計委賣筆數"
class C_BSTickCalculate_SubQuantity_And_SubOrder : public C_TickCalculate_FutureBuySell {
public:
    void vGetValueRange(int* pMax, int* pMin) override { vUnion(pMax, pMin); }

protected:
    int iType() const override { return 5; }
};

}  // namespace N_ChartGUI
