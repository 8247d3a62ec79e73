#include "shell/CommandLine.h"

#include "foundation/BugOut.h"
#include "shell/SystemConfig.h"

#include <cctype>
#include <cstring>
#include <strings.h>

T_CommandSwitches g_tSwitches;

namespace {

std::atomic<T_ResolutionRefresh> g_pfnRefresh{nullptr};
std::atomic<bool> g_bRefreshTraced{false};
std::atomic<T_NodeIdSink> g_pfnNodeIdSink{nullptr};

void vRefreshResolution() {
    if (T_ResolutionRefresh pfn = g_pfnRefresh.load()) {
        pfn();
    } else if (!g_bRefreshTraced.exchange(true)) {
        iBugOut(0, "[命令列] not built yet: resolution class refresh");
    }
}

enum class E_Switch { TV_BIGNEWS, SMALL, NET_ON, NET_OFF, TELE_ON, TELE_OFF, TRANS_FILE, TV_MODE, NET_ID, DISPLAY, DUMB };

struct T_SwitchWord {
    const char* pszWord;
    E_Switch eSwitch;
};

// In the order they are tried: the first word the argument starts with wins.
const T_SwitchWord kSwitches[] = {
    {"TV_BIGNEWS", E_Switch::TV_BIGNEWS}, {"SMALL", E_Switch::SMALL},       {"NET_ON", E_Switch::NET_ON},
    {"NET_OFF", E_Switch::NET_OFF},       {"TELE_ON", E_Switch::TELE_ON},   {"TELE_OFF", E_Switch::TELE_OFF},
    {"TRANS_FILE", E_Switch::TRANS_FILE}, {"TV_MODE", E_Switch::TV_MODE},   {"NET_ID:", E_Switch::NET_ID},
    {"EGA", E_Switch::DISPLAY},           {"VGA", E_Switch::DISPLAY},       {"SVGA1024", E_Switch::DISPLAY},
    {"SVGA", E_Switch::DISPLAY},          {"DUMB", E_Switch::DUMB},
};

void vApply(E_Switch e, const char* pszRest) {
    switch (e) {
    case E_Switch::TV_BIGNEWS: g_tSwitches.bTvBigNews = true; break;
    case E_Switch::SMALL: break;
    case E_Switch::NET_ON: g_tLan.bNetware = true; break;
    case E_Switch::NET_OFF: g_tLan.bNetware = false; break;
    case E_Switch::TELE_ON: g_tConfig.bAutoTele = g_tConfig.bAutoTeleSwitch = true; break;
    case E_Switch::TELE_OFF: g_tConfig.bAutoTele = g_tConfig.bAutoTeleSwitch = false; break;
    case E_Switch::TRANS_FILE: g_tSwitches.bTransFile = true; break;
    case E_Switch::TV_MODE:
        vRefreshResolution();
        g_tSwitches.bTvMode = true;
        break;
    case E_Switch::NET_ID: vSetLanNodeId(pszRest); break;
    case E_Switch::DISPLAY: vRefreshResolution(); break;
    case E_Switch::DUMB: g_tSwitches.iDumbTerminal = 1; break;
    }
}

}  // namespace

void vSetResolutionRefresh(T_ResolutionRefresh pfn) { g_pfnRefresh.store(pfn); }
void vSetNodeIdSink(T_NodeIdSink pfn) { g_pfnNodeIdSink.store(pfn); }

void vSetLanNodeId(const std::string& sId) {
    std::string s;
    for (size_t i = 0; i < sId.size() && s.size() < 8; ++i) {
        const unsigned char c = static_cast<unsigned char>(sId[i]);
        if (!std::isalnum(c) || c >= 0x80) {
            iBugOut(0, "[命令列] 節點代號不合法[%s]", sId.c_str());
            return;
        }
        s += static_cast<char>(std::toupper(c));
    }
    if (s.empty()) {
        iBugOut(0, "[命令列] 節點代號不合法[%s]", sId.c_str());
        return;
    }
    g_tLan.sNodeId = s;
    g_tSwitches.sNodeFolder = s + "\\";
    g_tSwitches.bNodeIdGiven = true;
    if (T_NodeIdSink pfn = g_pfnNodeIdSink.load()) pfn(s);
}

void vParseCommandLine(int iArgc, const char* const* ppszArgv) {
    for (int i = 1; i < iArgc; ++i) {
        const char* psz = ppszArgv[i];
        if (!psz) continue;
        for (const T_SwitchWord& w : kSwitches) {
            const size_t n = std::strlen(w.pszWord);
            if (strncasecmp(psz, w.pszWord, n) == 0) {
                vApply(w.eSwitch, psz + n);
                break;
            }
        }
    }
}
