#include "screens/indextick/TickScreenChannels.h"

#include "foundation/BugOut.h"
#include "shell/SystemConfig.h"

#include <cstdio>

C_TickScreenChannels::C_TickScreenChannels() { m_tReload.iOpenListener("需要重新Reload的Kernel"); }

void C_TickScreenChannels::vOpenLink(int32_t iGroup) {
    m_iGroup = iGroup;
    m_tLink.vClose();
    if (iGroup < 0) return;
    char sz[32];
    std::snprintf(sz, sizeof sz, "連動機制#%02d", iGroup);
    m_tLink.iOpenListener(sz);
}

bool C_TickScreenChannels::bNextLinkMessage(const char* pszWho, std::string& sText) {
    if (!g_tConfig.bQuoControl || m_iGroup < 0 || !m_tLink.bHasMessage()) return false;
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
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

void vAppendTickCursorMenu(std::string& s, bool bPosition) {
    static const char* const kItems[][3] = {
        {"LEFT", "←", "游標左移"},          {"RIGHT", "→", "游標右移"},
        {"S_LEFT", "S_←", "游標快速左移"},  {"S_RIGHT", "S_→", "游標快速右移"},
        {"HOME", "HOME", "游標左移到第一筆"}, {"END", "END", "游標右移到最後一筆"},
    };
    s += "<SubMenu Text='游標移動'>";
    if (bPosition) vTickMenuItem(s, "BACKSPACE", "BACKSPACE", "遊標位置顯示");
    for (const auto& i : kItems) vTickMenuItem(s, i[0], i[1], i[2]);
    s += "</SubMenu>";
}

void vAppendTickLinkItem(std::string& s, int32_t iLinkGroup) {
    if (iLinkGroup < 0) vTickMenuItem(s, "HIDE_KEY_L0", "HIDE_KEY_L0", "開啟連動視窗");
    else vTickMenuItem(s, "HIDE_KEY_LF", "HIDE_KEY_LF", "關閉連動視窗");
}

void vAppendTickFullMenuTail(std::string& s, int32_t iLinkGroup) {
    auto item = [&](const char* r, const char* t) { vTickMenuItem(s, r, r, t); };
    item("C_B", "補傳即時資料");
    vAppendTickLinkItem(s, iLinkGroup);
    s += "</SubMenu><SubMenu Text='重要資訊'>";
    item("C_N", "即時新聞總覽");
    item("S_F11", "進階基本分析Web");
    item("C_I", "產業總覽(加值)");
    s += "</SubMenu><SubMenu Text='產品交流'>";
    vTickMenuItem(s, "HIDE_KEY_TEACHINGWEBSITE", "", "線上教學");
    vTickMenuItem(s, "HIDE_KEY_TARNFBWEBSITE", "", "產品交流FB");
    vTickMenuItem(s, "HIDE_KEY_INVEST_NOTE", "", "投資筆記");
    s += "</SubMenu></Menu>";
}
