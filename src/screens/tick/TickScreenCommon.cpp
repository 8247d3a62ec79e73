#include "screens/tick/TickScreenCommon.h"

#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/StockInfoKeys.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/StockPageHelpers.h"
#include "gui/Application.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenCodes.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstring>

std::string sChannelFrontText(N_System::N_Channel::C_Channel& c) {
    const unsigned char* p = nullptr;
    int n = 0;
    if (!c.bFront(p, n) || !p || n <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), n));
}

int32_t iCheckReloadNotice(N_System::N_Channel::C_Channel& r, const std::vector<T_ReloadAction>& v, std::string* pText) {
    if (!r.bHasMessage()) return 0;
    const std::string s = sChannelFrontText(r);
    r.vPopFront();
    if (pText) *pText = s;
    for (const T_ReloadAction& a : v)
        // Folds single-byte letters only: a trail byte such as the 0x57 of "灣" stays.
        if (N_Platform::bBig5EqualNoCase(s, a.pszText)) return a.iScreen;
    return 0;
}

bool bLoadLinkSettings(int32_t& iGroup) {
    iGroup = N_Frame::iLoadLinkChannel();
    return true;
}

bool bSaveLinkSettings(int32_t iGroup) {
    if (N_Frame::bLayoutReloadPending()) return false;
    N_Frame::vSaveLinkChannel(iGroup < -1 || iGroup > 9 ? 0 : iGroup);
    return true;
}

namespace {

struct T_KeptLink {
    std::unique_ptr<N_System::N_Channel::C_Channel> pListener;
    int32_t iGroup = -1;
};
// One per screen thread: each screen follows on its own.
thread_local T_KeptLink t_tKeptLink;

}  // namespace

void vKeepLinkListener(std::unique_ptr<N_System::N_Channel::C_Channel> pListener, int32_t iGroup) {
    t_tKeptLink.pListener = std::move(pListener);
    t_tKeptLink.iGroup = iGroup;
}

std::unique_ptr<N_System::N_Channel::C_Channel> pTakeLinkListener(int32_t iGroup) {
    std::unique_ptr<N_System::N_Channel::C_Channel> p = std::move(t_tKeptLink.pListener);
    const bool bSame = t_tKeptLink.iGroup == iGroup;
    t_tKeptLink.iGroup = -1;
    if (p && !bSame) p.reset();
    return p;
}

void vBroadcastLinkedCommodity(C_SHUTTLE& n) {
    if (!g_tConfig.bQuoControl) return;
    char sz[300];
    std::snprintf(sz, sizeof sz, "技術分析,%.255s", T_StockInfoKeys::sKeyText(n.m_CurStock.tKey).c_str());
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster("連動機制#00");
    n.rLinkageMark() = 0;
    out.iSend(sz, static_cast<int>(std::strlen(sz)) + 1);
    N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 0, sz);
    iBugOut(0, " 連動機制#%02d 廣播[%s]", 0, sz);
    out.vClose();
}

int32_t iSelfSelectQuoteScreen() {
    C_ReadWrite_SCREEN rw;
    rw.bReadSetting();
    const int iType = N_Frame::iSelectUserStockList(rw.iGetUserStockItem());
    rw.bSetQuoType(static_cast<uint8_t>(iType));
    rw.bSaveSetting();
    return SCREEN_QUOTE_MAIN;
}

std::vector<std::string> vSplitLinkFields(const std::string& s) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i <= s.size()) {
        const size_t j = s.find(',', i);
        const std::string t = s.substr(i, j == std::string::npos ? std::string::npos : j - i);
        if (!t.empty()) v.push_back(t);
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return v;
}

const N_Frame::T_HelpMenuRow kTickCursorKeys[6] = {
    {"LEFT", "←", "游標左移"},
    {"RIGHT", "→", "游標右移"},
    {"S_LEFT", "S_←", "游標快速左移"},
    {"S_RIGHT", "S_→", "游標快速右移"},
    {"HOME", nullptr, "游標左移到第一筆"},
    {"END", nullptr, "游標右移到最後一筆"},
};

const N_Frame::T_HelpMenuRow kTickCursorMenu[4] = {
    N_Frame::oHelpSubMenu("游標移動"),
    {"BACKSPACE", nullptr, "游標位置顯示"},
    N_Frame::oHelpRows(kTickCursorKeys),
    N_Frame::oHelpEndSubMenu(),
};

const N_Frame::T_HelpMenuRow kTickLinkRows[2] = {
    {"HIDE_KEY_L0", "", "開啟連動視窗", "\t", "\t", kTickUnlinked},
    {"HIDE_KEY_LF", "", "關閉連動視窗", "\t", "\t", kTickLinked},
};

const N_Frame::T_HelpMenuRow kTickProductsTextMenu[5] = {
    N_Frame::oHelpTextMenu("產品交流"),
    {"HIDE_KEY_TEACHINGWEBSITE", "", "線上教學"},
    {"HIDE_KEY_TARNFBWEBSITE", "", "產品交流FB"},
    {"HIDE_KEY_INVEST_NOTE", "", "投資筆記"},
    N_Frame::kHelpEndTextMenu,
};

const N_Frame::T_HelpMenuRow kTickLinkKeyRows[2] = {
    {"HIDE_KEY_L0", "HIDE_KEY_L0", "開啟連動視窗", "\t", "\t", kTickUnlinked},
    {"HIDE_KEY_LF", "HIDE_KEY_LF", "關閉連動視窗", "\t", "\t", kTickLinked},
};

std::string sTickScreenMenu(std::span<const N_Frame::T_HelpMenuRow> vRows, int32_t iLinkGroup, uint32_t uConditions) {
    return N_Frame::sHelpMenuText(vRows, false, uConditions | (iLinkGroup < 0 ? kTickUnlinked : kTickLinked));
}

int32_t iNextTickScreenKey(int32_t& iMouseX, int32_t& iMouseY) {
    const N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
    // A key script (headless runs) types its next key into an idle pass.
    if (ev.iCode == 0) bOfferScriptedKey();
    int32_t k = ev.iKind == N_GUI::GUI_EVENT_KEY || ev.iKind == N_GUI::GUI_EVENT_MOUSE ? ev.iCode : 0;
    if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) {
        iMouseX = ev.iX;
        iMouseY = ev.iY;
    }
    if (rKeyFilterHooks().bCheckExitRequest()) k = KEY_CLOSING;
    if (k == KEY_CHAR_EVENT || k == MOUSE_MOVE) k = 0;
    return k;
}

namespace {
const char* const kLowerNames[6] = {"LOWER_NONE", "LOWER_LOWER", "LOWER_NEWS", "LOWER_NEWS_TIME", "LOWER_TIME",
                                    "LOWER_ALL"};
}

int32_t iLowerPanelByName(const std::string& s) {
    for (int32_t i = 0; i < 6; ++i)
        if (s == kLowerNames[i]) return i;
    return LOWER_ALL;
}

const char* pszLowerPanelName(int32_t v) { return v >= 0 && v < 6 ? kLowerNames[v] : kLowerNames[LOWER_ALL]; }

int32_t iNextLowerPanel(int32_t v) {
    switch (v) {
    case LOWER_LOWER: return LOWER_TIME;
    case LOWER_NEWS_TIME: return LOWER_LOWER;
    case LOWER_ALL: return LOWER_NEWS_TIME;
    default: return LOWER_ALL;
    }
}
