#include "screens/fundamentals/WarrantPage.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenHelpers.h"
#include "frame/TaskState.h"
#include "frame/ServiceKeys.h"
#include "kernel/Commodity.h"
#include "lists/KindCode.h"
#include "lists/Shuttle.h"
#include "screens/derivatives/SubsInfo.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "shell/LinkTexts.h"
#include "shell/SystemConfig.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_mxWarrantFacts;
FnWarrantFacts g_fnWarrantFacts;

bool bWarrantFacts(const std::string& sCode, N_TRANS_SUBS::T_SubsInfo& t) {
    FnWarrantFacts fn;
    {
        std::lock_guard<std::mutex> h(g_mxWarrantFacts);
        fn = g_fnWarrantFacts;
    }
    return fn ? fn(sCode, t) : N_TRANS_SUBS::bGetSubsInfo(sCode, t);
}

std::string sWarrantLine(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string sWarrantLine(const char* pszFormat, ...) {
    char sz[200];
    va_list a;
    va_start(a, pszFormat);
    std::vsnprintf(sz, sizeof sz, pszFormat, a);
    va_end(a);
    return sz;
}

// The code the list knows a warrant by: the shown form of its code (an
// old code's leading "19" dropped first).
std::string sWarrantListCode(const std::string& sCode) {
    char sz[20] = {};
    std::snprintf(sz, sizeof sz, "%.19s", sCode.rfind("19", 0) == 0 ? sCode.c_str() + 2 : sCode.c_str());
    if (!bToDisplayCode(sz, sizeof sz, 1)) bConvertLetterCode(sz, 0);
    return sz;
}

}  // namespace

void vSetWarrantFactsSource(FnWarrantFacts fn) {
    std::lock_guard<std::mutex> h(g_mxWarrantFacts);
    g_fnWarrantFacts = std::move(fn);
}

std::vector<std::string> vWarrantPageLines(const N_TRANS_SUBS::T_SubsInfo& t, const std::string& sName,
                                           const std::string& sCode, const std::string& sUnderlying) {
    std::vector<std::string> v;
    // The list has no equal-ratio mark of its own: every warrant reads as
    // issued at an unequal ratio.
    v.push_back(sWarrantLine("  權證名稱: %s(%s)(%s權證、%s比例發行)", sName.c_str(), sCode.c_str(),
                             t.strKind == "P" ? "認售" : "認購", "不等"));
    v.push_back(sWarrantLine("  發行公司: %s", t.strBroker.c_str()));
    v.push_back(sWarrantLine("  證券組合: %s", sUnderlying.c_str()));
    v.push_back(sWarrantLine("  權證類別: %s", t.strStyle.c_str()));
    v.push_back(sWarrantLine("  發行單位數量: %s仟單位", t.strVolume.c_str()));
    if (t.strStyle == "歐式") {
        v.push_back(sWarrantLine("  上市日-履約到期日: %s - %s", t.strStartDate.c_str(), t.strExerEnd.c_str()));
    } else if (t.strStyle == "美式") {
        v.push_back(sWarrantLine("  履約期間: %s - %s", t.strStartDate.c_str(), t.strExerEnd.c_str()));
    } else {
        iBugOut(0, "自由式??");
    }
    v.push_back(sWarrantLine("  原始履約價: %s元", t.strRefStrike.c_str()));
    v.push_back(sWarrantLine("  行使比例: %.3f", std::atof(t.strRatio.c_str())));
    v.push_back(sWarrantLine("  履 約 價: %s 元", t.strStrike.c_str()));
    v.push_back(sWarrantLine("  交易幣別: %s", t.strStrikeCurrCode.c_str()));
    return v;
}

C_BAS_SUB_HOMEPAGE::C_BAS_SUB_HOMEPAGE() : m_iChannel(N_Frame::iLoadLinkChannel()) {}

C_BAS_SUB_HOMEPAGE::~C_BAS_SUB_HOMEPAGE() { m_tWarrant.vClear(); }

bool C_BAS_SUB_HOMEPAGE::bLoadWarrant(const T_CommodityLocator& t) {
    m_sName = t.sGetName().substr(0, 19);
    m_sCode = sWarrantListCode(t.sGetCode());
    m_iChannel = N_Frame::iLoadLinkChannel();
    m_tWarrant = t;
    N_TRANS_SUBS::T_SubsInfo tInfo;
    return bWarrantFacts(m_sCode, tInfo);
}

void C_BAS_SUB_HOMEPAGE::vDraw() {
    N_TRANS_SUBS::T_SubsInfo t;
    if (!bWarrantFacts(m_sCode, t)) return;
    const C_Commodity oUnder(t.strStock.c_str());
    const std::string sUnder = oUnder.bIsValid() ? C_Commodity(oUnder).sGetName() : t.strStock;
    const std::vector<std::string> v = vWarrantPageLines(t, m_sName, m_sCode, sUnder);
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    const int iPattern = N_Frame::iGetBoxPattern();
    vSetFillStyle(iPattern, 1);
    vDrawBar(0, 0, W - 1, H - 1);
    if (iPattern != 1) vDrawRectangleColor(0, 0, W - 1, H - 1, 1);
    vSetFillStyle(iPattern, 12);
    vDrawBar(0, 0, W - 1, F + 8);
    if (iPattern != 1) vDrawRectangleColor(0, 0, W - 1, F + 8, 12);
    vDrawRectangleColor(0, 0, W - 1, H - 1, 14);
    vDrawRectangleColor(0, 0, W - 1, F + 8, 14);
    vTextOut((W - (F / 2) * static_cast<int>(m_sName.size())) / 2 - 1, 5, m_sName, 15);
    for (size_t i = 0; i < v.size(); ++i) vTextOut(2, (F + 10) + static_cast<int>(i) * F, v[i], 14);
    iBugOut(0, "[C_BAS_SUB_HOMEPAGE] %s %s", m_sCode.c_str(), t.strBroker.c_str());
}

int16_t C_BAS_SUB_HOMEPAGE::iFollowLinkage(C_SHUTTLE& s, bool bFollowHold) {
    if (!g_tConfig.bQuoControl || m_iChannel < 0 || m_iChannel > 9 || m_bLocalChange || bFollowHold) return kStay;
    const std::string e = N_Shell::sLastLinkText(N_Shell::kLinkChart, m_iChannel);
    const size_t uComma = e.find(',');
    if (e.empty() || uComma == std::string::npos || e.find(',', uComma + 1) != std::string::npos) return kStay;
    const std::string sHead = e.substr(0, uComma), sKey = e.substr(uComma + 1);
    if (sKey == T_StockInfoKeys::sKeyText(s.m_CurStock.tKey)) return kStay;
    if (std::string("技術分析").compare(0, sHead.size(), sHead) != 0) return kStay;
    T_StockInfoKeys k;
    vSetStockKeyFromText(k, sKey.c_str());
    const C_Commodity o(k);
    if (!o.bIsValid()) return kStay;
    const T_CommodityLocator t = o.rLocator();
    if (t.iGetKind() != 2) {
        s.iSetCurStockKey(t);
        m_bLocalChange = true;
        return kOther;
    }
    if (t.tKey.wCode() == m_tWarrant.tKey.wCode()) return kOwn;
    bLoadWarrant(t);
    s.iSetCurStockKey(t);
    vDraw();
    return kStay;
}

int16_t C_BAS_SUB_HOMEPAGE::iStep(int iKey, C_SHUTTLE& s) {
    const int iStep = iKey == KEY_PGUP || iKey == MOUSE_WHEEL_UP ? -1 : 1;
    const int n = s.rActive().m_iCount > 0 ? s.rActive().m_iCount : 1;
    // One full pass at most, as on the home page.
    for (int i = 0; i < n; ++i) {
        if (s.iNextStockInfo(iStep, 0) == 0) break;
        const T_CommodityLocator t = s.m_CurStock;
        if (t.iGetKind() != 2) {
            C_BAS_HOMEPAGE h;
            if (h.bLoadStock(&t, 0)) return kStockReached;
            continue;
        }
        if (bLoadWarrant(t)) {
            vDraw();
            m_bLocalChange = true;
            vSaveCurrentTaskState(C_ShuttleKeyinNavigator(s));
            return kStay;
        }
    }
    N_Frame::vBeep(1000, 200);
    s.iSetCurStockKey(m_tWarrant);
    bLoadWarrant(m_tWarrant);
    return kStay;
}

int16_t C_BAS_SUB_HOMEPAGE::iOnKey(int iKey, C_SHUTTLE& s, bool& bFollowHold) {
    if (const int16_t r = iFollowLinkage(s, bFollowHold); r != kStay) return r;
    switch (iKey) {
        case 0: return kStay;
        case KEY_ESC: bFollowHold = false; return kLeave;
        case KEY_CLOSING: bFollowHold = false; return kClosing;
        case KEY_PGUP:
        case KEY_PGDN:
        case MOUSE_WHEEL_UP:
        case MOUSE_WHEEL_DOWN: return iStep(iKey, s);
        case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(iKey); return kStay;
        case KEY_REDRAW:
            bLoadWarrant(s.m_CurStock);
            vDraw();
            m_bLocalChange = true;
            return kStay;
        default: break;
    }
    if (iKey >= 50543 && iKey <= 50553) {
        m_iChannel = iKey - 50544;
        bFollowHold = false;
        N_Frame::vSaveLinkChannel(m_iChannel);
        return kStay;
    }
    if (N_Frame::bSwitchLayoutScenario(iKey)) {
        s.m_iScreenCode = 116;
        return kLayout;
    }
    return kStay;
}
