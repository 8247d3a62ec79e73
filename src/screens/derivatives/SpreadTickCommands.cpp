// Screen 477's keys, mouse, menus and linkage.
#include "screens/derivatives/SpreadTickScreen.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "foundation/BugOut.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/WebPages.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "screens/tick/TickChart.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cstdlib>
#include <cstring>

namespace {

PFN_RunSpreadTickMenu g_pfnSpreadTickMenu = nullptr;

int32_t iSpreadTickKey(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

// The chosen item's Return key name ("" for none).
std::string sRunMenu(const std::string& sText, bool bFull, int32_t x, int32_t y) {
    if (g_pfnSpreadTickMenu) return g_pfnSpreadTickMenu(sText, bFull, x, y);
    N_PopMenu::T_PopMenuCall call(sText);
    (void)x;
    (void)y;
    return call.bRun(bFull ? 2 : 1, 0, nullptr) ? call.m_sReturn : std::string();
}

bool bDigits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

void vItem(std::string& s, const char* pszReturn, const char* pszText, const char* pszHotKey) {
    s += "\t<Item Return='";
    s += pszReturn;
    s += "'\t\tHotKey='";
    s += pszHotKey ? pszHotKey : pszReturn;
    s += "'>";
    s += pszText;
    s += "</Item>\n";
}

// One row of a menu: a sub-menu's start (Return null, its text), its end
// (both null), or an entry; bZoom entries only in width mode 1, bLink the
// linkage switch (its key and text follow the group).
struct T_SpreadTickMenuRow {
    const char* pszReturn;
    const char* pszText;
    const char* pszHotKey;
    bool bZoom = false;
    bool bLink = false;
};

const T_SpreadTickMenuRow kSpreadTickFullMenu[] = {
    {nullptr, "主畫面", nullptr},
    {"ESC", "返回", nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, "報價", nullptr},
    {"SPACE", "個股分時明細", nullptr},
    {nullptr, "時間刻度", nullptr},
    {"+", "時間刻度放大", nullptr, true},
    {"-", "時間刻度縮小", nullptr, true},
    {"TAB", "時間刻度切換", nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, "設定", nullptr},
    {nullptr, "游標移動", nullptr},
    {"LEFT", "游標左移", "←"},
    {"RIGHT", "游標右移", "→"},
    {"S_LEFT", "游標快速左移", "S_←"},
    {"S_RIGHT", "游標快速右移", "S_→"},
    {"HOME", "游標左移到第一筆", nullptr},
    {"END", "游標右移到最後一筆", nullptr},
    {nullptr, nullptr, nullptr},
    {"L", "指數及新聞列切換", nullptr},
    {"C_B", "補傳即時資料", nullptr},
    {"", "", "", false, true},
    {nullptr, nullptr, nullptr},
    {nullptr, "重要資訊", nullptr},
    {"C_N", "即時新聞總覽", nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, "產品交流", nullptr},
    {"HIDE_KEY_TEACHINGWEBSITE", "線上教學", ""},
    {"HIDE_KEY_TARNFBWEBSITE", "產品交流FB", ""},
    {"HIDE_KEY_INVEST_NOTE", "投資筆記", ""},
    {nullptr, nullptr, nullptr},
};

const T_SpreadTickMenuRow kSpreadTickShortMenu[] = {
    {"ESC", "返回", nullptr},
    {"SPACE", "分時價位明細切換", nullptr},
    {"PGUP", "上一個商品", nullptr},
    {"PGDN", "下一個商品", nullptr},
    {nullptr, "游標移動", nullptr},
    {"HOME", "第一筆價位", nullptr},
    {"END", "最後一筆價位", nullptr},
    {"LEFT", "向左移動", "←"},
    {"RIGHT", "向右移動", "→"},
    {"S_LEFT", "快速左移", "S_←"},
    {"S_RIGHT", "快速右移", "S_→"},
    {nullptr, nullptr, nullptr},
    {"TAB", "時間刻度切換開關", nullptr},
    {nullptr, "時間刻度縮放", nullptr, true},
    {"+", "放大", nullptr, true},
    {"-", "縮小", nullptr, true},
    {nullptr, nullptr, nullptr, true},
    {"C_B", "即時資料補送", nullptr},
    {"", "", "", false, true},
    {"L", "指數及新聞列切換", nullptr},
    {"C_N", "即時新聞總覽", nullptr},
};

template <size_t N>
void vAppendSpreadTickRows(std::string& s, const T_SpreadTickMenuRow (&a)[N], bool bZoom, int32_t iLinkGroup) {
    for (const T_SpreadTickMenuRow& r : a) {
        if (r.bZoom && !bZoom) continue;
        if (r.bLink) {
            if (iLinkGroup < 0) vItem(s, "HIDE_KEY_L0", "開啟連動視窗", "");
            else vItem(s, "HIDE_KEY_LF", "關閉連動視窗", "");
        } else if (r.pszReturn) {
            vItem(s, r.pszReturn, r.pszText, r.pszHotKey);
        } else if (r.pszText) {
            s += "<Item SubMenu='";
            s += r.pszText;
            s += "'\tHotKey=''>\n";
        } else {
            s += "</Item>\n";
        }
    }
}

}  // namespace

void vSetSpreadTickMenuRunner(PFN_RunSpreadTickMenu pfn) { g_pfnSpreadTickMenu = pfn; }

void C_PriceSpreadTickScreen::sBuildMenu(std::string& sText, bool bFull) const {
    sText = "<Menu>\n";
    if (bFull) vAppendSpreadTickRows(sText, kSpreadTickFullMenu, m_byWidthMode == 1, m_iLinkGroup);
    else vAppendSpreadTickRows(sText, kSpreadTickShortMenu, m_byWidthMode == 1, m_iLinkGroup);
    sText += "</Menu>";
}

void C_PriceSpreadTickScreen::vBroadcastLink() {
    if (m_pNavigator) vBroadcastLinkedCommodity(*m_pNavigator);
}

int32_t C_PriceSpreadTickScreen::iFollowLinkMessage(const std::string& sText) {
    const std::vector<std::string> v = vSplitLinkFields(sText);
    static const std::string kTrend = "走勢畫面";
    // Compared over the first field's own length: a shorter first field
    // that begins the word matches too.
    if (!m_pNavigator || v.size() < 3 || v.size() > 4 || v[0].size() > kTrend.size() ||
        std::memcmp(v[0].data(), kTrend.data(), v[0].size()) != 0 || !bDigits(v[1]))
        return 0;
    const int32_t iCode = std::atoi(v[1].c_str());
    if (v.size() == 3) {
        C_Commodity c(v[2].c_str());
        if (!c.bIsValid()) return 0;
        m_pNavigator->iSetCurStockKey(c.rLocator());
        return iCode;
    }
    if (!bDigits(v[2])) return 0;
    T_NameID id;
    id.iID = std::atoi(v[2].c_str());
    id.sName = v[3];
    C_Commodity c(id);
    if (!c.bIsValid()) return 0;
    m_pNavigator->vSetCurId(T_IdText(id.iID, id.sName));
    return iCode;
}

int32_t C_PriceSpreadTickScreen::iOnKey(int32_t k) {
    if (k == KEY_TAB) {
        m_byWidthMode = m_byWidthMode == 1 ? 0 : 1;
        m_pChart->iSetScaleOption(m_byWidthMode == 1 ? "自動寬度" : "交易盤寬度", -1);
        m_pChart->vDraw();
        return 0;
    }
    if (k == KEY_ESC || k == KEY_CLOSING) return SCREEN_QUOTE_MAIN;
    if (k == KEY_SPACE) return SCREEN_SPREAD_TICK_LIST;
    if (k == 'L') {
        m_iLower = (m_iLower + 1) % 6;
        return SCREEN_SPREAD_TICK_CHART;
    }
    if (k == KEY_REDRAW) return SCREEN_SPREAD_TICK_CHART;
    if (k == iSpreadTickKey("PGUP") || k == iSpreadTickKey("PGDN")) {
        if (!m_pNavigator || m_pNavigator->iNextStockInfo(k == iSpreadTickKey("PGUP") ? -1 : 1, 1) != 1) return 0;
        if (g_tConfig.bQuoControl) vBroadcastLink();
        return SCREEN_SPREAD_TICK_CHART;
    }
    if (k == iSpreadTickKey("F1")) {
        std::string s;
        sBuildMenu(s, true);
        const std::string r = sRunMenu(s, true, -1, -1);
        const int32_t c = r.empty() ? 0 : iSpreadTickKey(r.c_str());
        if (c > 0) bPostKey(c, 0);
        return 0;
    }
    if (k == iSpreadTickKey("C_BACKSPACE")) {
        m_byCursor = m_byCursor == 1 ? 0 : 1;
        m_pChart->iSetCursorOption(m_byCursor == 1 ? "顯示游標" : "不顯示游標", -1);
        return 0;
    }
    if (k == iSpreadTickKey("C_B")) {
        vRequestBackFill(true);
        return 0;
    }
    if (k == iSpreadTickKey("C_N")) {
        iCallService("vShowRealtimeNewsViewer", 0);
        vRedrawAll();
        return 0;
    }
    if (k >= 0xC56F && k <= 0xC579) {  // HIDE_KEY_LF, HIDE_KEY_L0 .. 50553
        m_iLinkGroup = k - 0xC570;
        vSaveSetting();
        return 0;
    }
    if (k == iSpreadTickKey("HIDE_KEY_TEACHINGWEBSITE")) N_Frame::vOpenWebPage("雲梭星線上教學網頁", "");
    else if (k == iSpreadTickKey("HIDE_KEY_TARNFBWEBSITE")) N_Frame::vOpenWebPage("產品交流FB", "");
    else if (k == iSpreadTickKey("HIDE_KEY_INVEST_NOTE")) N_Frame::vOpenWebPage("投資筆記", "");
    return 0;
}

int32_t C_PriceSpreadTickScreen::iOnMouse(int32_t k, int32_t x, int32_t y) {
    if (k == MOUSE_WHEEL_UP) {
        bPostKey(iSpreadTickKey("PGUP"), 0);
        return 0;
    }
    if (k == MOUSE_WHEEL_DOWN) {
        bPostKey(iSpreadTickKey("PGDN"), 0);
        return 0;
    }
    if (k == MOUSE_LBUTTON_DBLCLK) {
        if (m_pTitle->m_bMarkHit) return iOnKey(iSpreadTickKey("F1"));
        const int h = m_pFrame->iHitTest(x, y);
        if (h > 0) return h;
        if (h == 0) return iOnKey(iSpreadTickKey("C_N"));
        return 0;
    }
    if (k == MOUSE_RBUTTON_DOWN) {
        std::string s;
        sBuildMenu(s, false);
        const std::string r = sRunMenu(s, false, x, y);
        const int32_t c = r.empty() ? 0 : iSpreadTickKey(r.c_str());
        if (c > 0) bPostKey(c, 0);
    }
    return 0;
}
