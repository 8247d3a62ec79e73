// Screen 477's keys, mouse, menus and linkage.
#include "screens/derivatives/SpreadTickScreen.h"
#include "screens/derivatives/SpreadMenuRows.h"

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
#include "frame/ServiceKeys.h"

#include <cstdlib>
#include <cstring>

namespace {

// Null selects the real popup menu; a runner set here replaces it for both the full and the short
// menu.
PFN_RunSpreadTickMenu g_pfnSpreadTickMenu = nullptr;

int32_t iSpreadTickKey(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

// The chosen item's Return key name ("" for none).
std::string sRunMenu(const std::string& sText, bool bFull, int32_t x, int32_t y) {
    // Only the replacement runner sees x and y. The popup itself is placed by the code 2 for the
    // full menu or 1 for the short one.
    if (g_pfnSpreadTickMenu) return g_pfnSpreadTickMenu(sText, bFull, x, y);
    N_PopMenu::T_PopMenuCall call(sText);
    (void)x;
    (void)y;
    return call.bRun(bFull ? 2 : 1, 0, nullptr) ? call.m_sReturn : std::string();
}

// The limit of nine digits keeps the later atoi in range: 999999999 still fits 32 bits, while ten
// digits might not.
bool bDigits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

using namespace N_SpreadMenus;
// sBuildMenu passes this flag only when m_byWidthMode is 1, which governs the rows marked with it.
constexpr unsigned kZoom = 1;  // rows only in width mode 1

const T_HelpMenuRow kLinkRows[] = {
    oItem("HIDE_KEY_L0", "開啟連動視窗", "", kTickUnlinked),
    oItem("HIDE_KEY_LF", "關閉連動視窗", "", kTickLinked),
};

// Submenus nest by position: oSub opens one and kEnd closes the innermost. 時間刻度 sits inside 報價,
// hence the two kEnd rows in succession.
const T_HelpMenuRow kSpreadTickFullMenu[] = {
    oSub("主畫面", "\n"),
    oItem("ESC", "返回"),
    kEnd,
    oSub("報價"),
    oItem("SPACE", "個股分時明細"),
    oSub("時間刻度"),
    oItem("+", "時間刻度放大", nullptr, kZoom),
    oItem("-", "時間刻度縮小", nullptr, kZoom),
    oItem("TAB", "時間刻度切換"),
    kEnd,
    kEnd,
    oSub("設定"),
    oSub("游標移動"),
    oItem("LEFT", "游標左移", "←"),
    oItem("RIGHT", "游標右移", "→"),
    oItem("S_LEFT", "游標快速左移", "S_←"),
    oItem("S_RIGHT", "游標快速右移", "S_→"),
    oItem("HOME", "游標左移到第一筆"),
    oItem("END", "游標右移到最後一筆"),
    kEnd,
    oItem("L", "指數及新聞列切換"),
    oItem("C_B", "補傳即時資料"),
    N_Frame::oHelpRows(kLinkRows),
    kEnd,
    oSub("重要資訊"),
    oItem("C_N", "即時新聞總覽"),
    kEnd,
    N_Frame::oHelpRows(kProductsMenu),
};

// The zoom submenu's opening row, its items and its oEnd carry the same flag, so that they are
// kept or dropped together and the nesting stays balanced.
const T_HelpMenuRow kSpreadTickShortMenu[] = {
    oItem("ESC", "返回", nullptr, 0, "\n\t"),
    oItem("SPACE", "分時價位明細切換"),
    oItem("PGUP", "上一個商品"),
    oItem("PGDN", "下一個商品"),
    oSub("游標移動"),
    oItem("HOME", "第一筆價位"),
    oItem("END", "最後一筆價位"),
    oItem("LEFT", "向左移動", "←"),
    oItem("RIGHT", "向右移動", "→"),
    oItem("S_LEFT", "快速左移", "S_←"),
    oItem("S_RIGHT", "快速右移", "S_→"),
    kEnd,
    oItem("TAB", "時間刻度切換開關"),
    oSub("時間刻度縮放", "", kZoom),
    oItem("+", "放大", nullptr, kZoom),
    oItem("-", "縮小", nullptr, kZoom),
    oEnd(kZoom),
    oItem("C_B", "即時資料補送"),
    N_Frame::oHelpRows(kLinkRows),
    oItem("L", "指數及新聞列切換"),
    oItem("C_N", "即時新聞總覽"),
};

}  // namespace

void vSetSpreadTickMenuRunner(PFN_RunSpreadTickMenu pfn) { g_pfnSpreadTickMenu = pfn; }

void C_PriceSpreadTickScreen::sBuildMenu(std::string& sText, bool bFull) const {
    const std::span<const T_HelpMenuRow> vRows = bFull ? std::span<const T_HelpMenuRow>(kSpreadTickFullMenu)
                                                        : std::span<const T_HelpMenuRow>(kSpreadTickShortMenu);
    sText = sTickScreenMenu(vRows, m_iLinkGroup, m_byWidthMode == 1 ? kZoom : 0);
}

void C_PriceSpreadTickScreen::vBroadcastLink() {
    if (m_pNavigator) vBroadcastLinkedCommodity(*m_pNavigator);
}

// Accepts two forms: three fields with a commodity text last, or four with a numeric id and a
// name. Returns the screen code from the second field, or 0 when the message is not accepted.
// Fields of 走勢畫面, 477 and a valid commodity give 477.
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
        // The navigator is moved only after the commodity proved valid, so a rejected message
        // leaves the current one alone.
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

// A nonzero result is the code of the screen to go to; 0 means stay, whether the key was handled
// or not known.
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
        // Cycles through 0 to 5, with 5 going back to 0. Returning this screen's own code has it
        // entered again with the new value.
        m_iLower = (m_iLower + 1) % 6;
        return SCREEN_SPREAD_TICK_CHART;
    }
    if (k == KEY_REDRAW) return SCREEN_SPREAD_TICK_CHART;
    if (k == iSpreadTickKey("PGUP") || k == iSpreadTickKey("PGDN")) {
        // Any result but 1 counts as no move, so the screen stays. The link is sent only after a
        // successful step, and so carries the new commodity.
        if (!m_pNavigator || m_pNavigator->iNextStockInfo(k == iSpreadTickKey("PGUP") ? -1 : 1, 1) != 1) return 0;
        if (g_tConfig.bQuoControl) vBroadcastLink();
        return SCREEN_SPREAD_TICK_CHART;
    }
    if (k == iSpreadTickKey("F1")) {
        std::string s;
        sBuildMenu(s, true);
        const std::string r = sRunMenu(s, true, -1, -1);
        const int32_t c = r.empty() ? 0 : iSpreadTickKey(r.c_str());
        // The choice is posted to the key queue and not handled here, so it takes the same path as
        // a typed key. A cancelled menu or a name without a positive code posts nothing.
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
        N_Frame::bRunServiceKey(KEY_CTRL | 'N');
        vRedrawAll();
        return 0;
    }
    if (k >= 0xC56F && k <= 0xC579) {  // HIDE_KEY_LF, HIDE_KEY_L0 .. 50553
        // Maps the key range onto -1 to 9: 0xC56F gives -1, which is no group, 0xC570 gives 0 and
        // 0xC579 gives 9. The choice is saved at once.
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
    // The wheel is turned into PGUP and PGDN keys, so stepping has one implementation, in iOnKey.
    if (k == MOUSE_WHEEL_UP) {
        bPostKey(iSpreadTickKey("PGUP"), 0);
        return 0;
    }
    if (k == MOUSE_WHEEL_DOWN) {
        bPostKey(iSpreadTickKey("PGDN"), 0);
        return 0;
    }
    if (k == MOUSE_LBUTTON_DBLCLK) {
        // The title's mark is asked before the frame. m_bMarkHit is the result the title stored
        // when it last tested a click.
        if (m_pTitle->m_bMarkHit) return iOnKey(iSpreadTickKey("F1"));
        // A positive hit is itself the screen code, 0 acts as the C_N key, and a negative one is
        // ignored.
        const int h = m_pFrame->iHitTest(x, y);
        if (h > 0) return h;
        if (h == 0) return iOnKey(iSpreadTickKey("C_N"));
        return 0;
    }
    // Opens the short menu; like F1, it posts the chosen key instead of acting on it.
    if (k == MOUSE_RBUTTON_DOWN) {
        std::string s;
        sBuildMenu(s, false);
        const std::string r = sRunMenu(s, false, x, y);
        const int32_t c = r.empty() ? 0 : iSpreadTickKey(r.c_str());
        if (c > 0) bPostKey(c, 0);
    }
    return 0;
}
