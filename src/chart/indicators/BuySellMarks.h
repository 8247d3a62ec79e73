#pragma once
// The buy and sell marks of the K-line charts: with "買賣點顯示" of
// "通用/一般" on when the chart is built, the chart owns seven hidden
// indicator instances, follows them through its compute, range and scale,
// and after its candles draws, per visible bar, a buy mark under the lowest
// low (rules A and B) and a sell mark over the highest high (rules C, D, E).
#include "shell/IniRef.h"

#include <memory>

class C_TEK_DOC;
class C_TEKCHART;
class C_PRICE_INDEXED_CHART;

// The values the rules read at one bar.
struct T_MarkBar {
    float fK9 = 0, fD9 = 0, fK18 = 0, fD18 = 0;
    float fMa4 = 0, fMa6 = 0, fMa10 = 0, fMa72 = 0;
    float fV3 = 0, fV6 = 0, fV18 = 0;
    float fClose = 0, fVolume = 0;
};

// The colours of a bar's buy (bottom) and sell (top) marks from the bar
// before it and the bar itself; 0 for no mark. A later rule of a place
// covers an earlier one: E over C and D, B over A.
void vBuySellMarkColours(const T_MarkBar& tPrev, const T_MarkBar& tBar, int& iBottom, int& iTop);

class C_BuySellMarks {
public:
    enum : int { KD9, MA_6_72, V3, MA_4_10, KD18, V6, V18, INSTANCES };

    // "買賣點顯示" of "通用/一般" in the section's TEK.INI (absent: 0).
    static bool bSwitchOn(const T_IniSectionRef& rSection);

    C_BuySellMarks(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_BuySellMarks();

    void vCompute(int iFirst);
    void vRecalcRange(int iFirst, int iCount);
    void vCalcScale(int iWidth, int iHeight);
    // The marks of the chart's visible bars, from its last range widening.
    void vDraw(C_PRICE_INDEXED_CHART& rChart);

    // The rules' values at bar l (the close and volume from the shown record).
    T_MarkBar tBarValues(int l) const;
    C_TEKCHART* pInstance(int i) const { return m_apInstances[i].get(); }

private:
    C_TEK_DOC* m_pDoc;
    std::unique_ptr<C_TEKCHART> m_apInstances[INSTANCES];
};
