/*
 * Builds the key list of the main screen from a fixed table of keys and labels, then runs it in
 * the help window. The screen kind picks the base list and its order, and the configuration
 * switches add or remove the trade-report entries. The list is rebuilt on each showing, so changed
 * switches take effect the next time.
 */
#include "frame/MainFunctionList.h"

#include "foundation/KeyCode.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstring>

namespace N_Frame {

namespace {

struct T_Def {
    int32_t iKey;
    const char* pszLabel;
};

// For the digit and letter entries the number is the ASCII code of the character in the label,
// such as 83 for S.
const T_Def k1{49, "  1   自動登錄"}, k2{50, "  2   手動撥號"}, k3{51, "  3   備源登錄"}, kS{83, "  S   系統服務"},
    kH{72, "  H   電傳作業"}, kQ{81, "  Q   離開本系統"}, kO{79, "  O   融資融券統計"}, kA{65, "  A   瀾湧選股"},
    kB{66, "  B   券商進出表"}, kC{67, "  C   外資分析"}, kE{69, "  E   瀾湧財務選股 "}, kJ{74, "  J   三大法人"},
    kM{77, "  M   籌碼分析"}, kF3{146, "  F3  即時行情顯示"}, kF8{151, "  F8  日線技術分析"},
    kF9{152, "  F9  分線技術分析"}, kF12{155, " F12  成交回報查詢"}, kCF12{667, "C_F12 融資券查詢"},
    kAF12{1179, "A_F12 集保餘額查詢"}, kF{70, "  F   雲梭星通訊"}, k0{48, "  0   產品交流"};

N_GUI::T_HelpEntry tEntry(const T_Def& d) {
    N_GUI::T_HelpEntry e;
    e.iKey = d.iKey;
    // Key and result are the same, so the window's answer for a chosen entry is the key code
    // itself.
    e.iResult = d.iKey;
    // A label longer than szText is cut to fit, with its terminating zero.
    std::snprintf(e.szText, sizeof e.szText, "%s", d.pszLabel);
    return e;
}

}  // namespace

T_MainListSwitches tMainListSwitches() {
    T_MainListSwitches t;
    t.bUsedDeal = g_tConfig.bUsedDeal;
    t.bDealOnly = g_tConfig.bDealOnly;
    t.bInquireDeal = g_tConfig.bInquireDeal;
    t.bInquireCash = g_tConfig.bInquireCash;
    t.bInquireGhr = g_tConfig.bInquireGhr;
    return t;
}

std::vector<N_GUI::T_HelpEntry> vMainFunctionEntries(int32_t iKind, const T_MainListSwitches& t) {
    std::vector<const T_Def*> v;
    if (iKind == 1) {
        v = {&k1, &k2, &k3, &kS, &kH, &kQ, &kO, &kA, &kB, &kC, &kE, &kJ, &kM, &kF3, &kF8, &kF9};
        // Here bUsedDeal alone adds the three F12 entries; the bInquire switches are not looked
        // at.
        if (t.bUsedDeal) v.insert(v.end(), {&kF12, &kCF12, &kAF12});
        v.insert(v.end(), {&kF, &k0});
    } else if (iKind == 2 && t.bUsedDeal && t.bDealOnly) {
        v = {&kF12, &kQ};
    } else if (iKind == 2) {
        // bDealOnly without bUsedDeal also ends here, with the full list. Each F12 entry needs
        // bUsedDeal and its own switch: with bUsedDeal and bInquireCash alone the list has 12 + 1
        // + 2 = 15 entries.
        v = {&kF3, &kS, &kQ, &kO, &kA, &kB, &kC, &kE, &kJ, &kM, &kF8, &kF9};
        if (t.bUsedDeal) {
            if (t.bInquireDeal) v.push_back(&kF12);
            if (t.bInquireCash) v.push_back(&kCF12);
            if (t.bInquireGhr) v.push_back(&kAF12);
        }
        v.insert(v.end(), {&kF, &k0});
    }
    std::vector<N_GUI::T_HelpEntry> out;
    out.reserve(v.size());
    for (const T_Def* d : v) out.push_back(tEntry(*d));
    return out;
}

int32_t iShowMainFunctionList(int32_t iKind, int32_t bShownBefore) {
    // The vector is declared before the window and so outlives it, which keeps the entry pointer
    // valid during the run.
    const std::vector<N_GUI::T_HelpEntry> v = vMainFunctionEntries(iKind, tMainListSwitches());
    N_GUI::C_HelpWindow w(v.data(), static_cast<int32_t>(v.size()));
    w.vSetGaps(1, 1);
    // Only the listed keys answer; any other leaves the list waiting.
    return w.iRun(bShownBefore != 0);
}

}  // namespace N_Frame
