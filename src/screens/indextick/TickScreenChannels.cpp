/*
 * Feeds a tick screen's loop from two message queues and turns linkage messages into screen codes.
 * vOpenLink picks the group's channel, bNextLinkMessage takes one text off it, and
 * iFollowTrendLink moves the navigator for fields already split. A result of 0 means stay on the
 * screen.
 */
#include "screens/indextick/TickScreenChannels.h"

#include "foundation/BugOut.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstdlib>

C_TickScreenChannels::C_TickScreenChannels() { m_tReload.iOpenListener("需要重新Reload的Kernel"); }

void C_TickScreenChannels::vOpenLink(int32_t iGroup) {
    // Stored even when negative, so iFollowLink sees no change on the next pass and does not
    // reopen. Group 7 listens on "連動機制#07".
    m_iGroup = iGroup;
    m_tLink.vClose();
    if (iGroup < 0) return;
    char sz[32];
    std::snprintf(sz, sizeof sz, "連動機制#%02d", iGroup);
    m_tLink.iOpenListener(sz);
}

bool C_TickScreenChannels::bNextLinkMessage(const char* pszWho, std::string& sText) {
    if (!g_tConfig.bQuoControl || m_iGroup < 0 || !m_tLink.bHasMessage()) return false;
    // The text is copied out before the pop removes it.
    sText = sChannelFrontText(m_tLink);
    m_tLink.vPopFront();
    iBugOut(0, "[連動機制#%02d]%s接收[%s]", m_iGroup, pszWho, sText.c_str());
    return true;
}

void C_TickScreenChannels::vClose() {
    m_tLink.vClose();
    m_tReload.vClose();
}

bool bLinkDigits(const std::string& s) {
    // Nine digits at most keep atoi within int32_t: 999999999 fits, while ten digits could
    // overflow.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int32_t iFollowTrendLink(const std::vector<std::string>& v, C_SHUTTLE& rNavigator) {
    if (v.size() < 3 || v[0] != "走勢畫面" || !bLinkDigits(v[1])) return 0;
    const int32_t iCode = std::atoi(v[1].c_str());
    if (v.size() == 3) {
        C_Commodity c(v[2].c_str());
        // The commodity already shown answers 0, so a repeated message does not switch screens.
        if (!c.bIsValid() || c.rLocator() == rNavigator.m_CurStock) return 0;
        rNavigator.iSetCurStockKey(c.rLocator());
        return iCode;
    }
    // A commodity announced by its identifier and name.
    if (v.size() == 4 && bLinkDigits(v[2])) {
        // Four fields carry identifier and name; a non-numeric third field falls through to 0.
        T_NameID id;
        id.iID = std::atoi(v[2].c_str());
        id.sName = v[3];
        C_Commodity c(id);
        const T_IdText t(id.iID, id.sName);
        if (!c.bIsValid() || t == rNavigator.GetCurId()) return 0;
        rNavigator.vSetCurId(t);
        return iCode;
    }
    return 0;
}

const N_Frame::T_HelpMenuRow kIndexTickCursorMenu[4] = {
    N_Frame::oHelpTextMenu("游標移動"),
    {"BACKSPACE", "BACKSPACE", "遊標位置顯示", "\t", "\t", kIndexTickCursorPosition},
    N_Frame::oHelpRows(kTickCursorKeys),
    N_Frame::kHelpEndTextMenu,
};

const N_Frame::T_HelpMenuRow kIndexTickFullMenuTail[9] = {
    {"C_B", "C_B", "補傳即時資料"},
    N_Frame::oHelpRows(kTickLinkKeyRows),
    N_Frame::kHelpEndTextMenu,
    N_Frame::oHelpTextMenu("重要資訊"),
    {"C_N", "C_N", "即時新聞總覽"},
    {"S_F11", "S_F11", "進階基本分析Web"},
    {"C_I", "C_I", "產業總覽(加值)"},
    N_Frame::kHelpEndTextMenu,
    N_Frame::oHelpRows(kTickProductsTextMenu),
};
