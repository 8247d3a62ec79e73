#pragma once
// Screen 173, the minute chart: the minute view and its document for the
// navigator's commodity, in units of five minutes or one minute times a
// multiplier ("分線類別", "分線乘子" of TEK.INI); a period change leaves with
// 173 and the entry builds everything again.
#include "chart/view/MinDoc.h"
#include "chart/view/TekScreen.h"
#include "chart/view/TekView.h"

#include <memory>
#include <string>

class C_SHUTTLE;

// The minute view: the chart view with the manager's chart factory.
class C_MIN5_TEK_VIEW : public C_TEK_VIEW {
public:
    C_MIN5_TEK_VIEW(C_IniRef* pTekIni, C_IniRef* pLineIni, const T_BoxRect& rView) : C_TEK_VIEW(pTekIni, pLineIni, rView) {}
    // INS: the minute indicator menu; the chosen key code, 0 when cancelled.
    int iIndicatorMenu() override;
};

class FO_MIN5_TEK_SCREEN : public FO_TEK_SCREEN {
public:
    FO_MIN5_TEK_SCREEN(const C_Commodity& oCommodity, C_TEK_VIEW* pView, T_PeriodKey pfnDateGrid, bool bNested,
                       I_MinHistorySource* pSource = nullptr);

    int iOnKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) override;
    int iSwitchPeriod(int iKind, int iMultiplier, int* pNext) override;
    bool bDataChanged() override { return false; }

    int iPeriodMenu(int* pKey, int* pNext, C_SHUTTLE& rNavigator);
    // "多分線設定": n minutes, kind 3 with n / 5 for a multiple of 5, else kind 4.
    int iApplyMinutes(int n, int* pNext);
    // "期貨電子盤切換": flips the lowest bit of "電子交易"; false for a
    // commodity that is neither a futures nor an options one.
    bool bToggleElectronic();
    // "強迫回補" for the document's commodity and each linked one.
    void vForceBackFill();
};

// The title of a minute period ("五分線", "60分線", "一分線"; empty for
// another kind) and the date grid it keys by: the hour when the title's
// section says "顯示日期線" = 0, else the day.
std::string sMinuteTitle(int iKind, int iMultiplier);
T_PeriodKey pfnMinuteDateGrid(C_TEK_VIEW& rView);

// The entry of screen 173 over the navigator's commodity; the next screen code.
int iTekMin5Main(C_SHUTTLE& rNavigator, bool bNested);
// The view and screen of a minute pane, both the caller's.
std::unique_ptr<FO_MIN5_TEK_SCREEN> pCreateMin5TekScreen(C_IniRef* pTekIni, C_IniRef* pLineIni,
                                                         const C_Commodity& oCommodity, const T_BoxRect& rView,
                                                         std::unique_ptr<C_MIN5_TEK_VIEW>& pViewOut);
