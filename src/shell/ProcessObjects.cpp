#include "shell/ProcessObjects.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/IniKeeper.h"
#include "shell/DataFeedBlock.h"
#include "shell/DdeServer.h"

#include <memory>

void C_ProcessObjects::vAdd(const std::string& sName, T_Step fnBuild, T_Step fnRelease) {
    m_vEntries.push_back(T_Entry{sName, std::move(fnBuild), std::move(fnRelease), false});
}

void C_ProcessObjects::vBuildAll() {
    for (T_Entry& e : m_vEntries) {
        if (e.bBuilt) continue;
        if (e.fnBuild) e.fnBuild();
        e.bBuilt = true;
        m_vBuilt.push_back(e.sName);
    }
}

void C_ProcessObjects::vReleaseAll() {
    for (auto it = m_vEntries.rbegin(); it != m_vEntries.rend(); ++it) {
        if (!it->bBuilt) continue;
        if (it->fnRelease) it->fnRelease();
        it->bBuilt = false;
    }
    m_vBuilt.clear();
}

bool T_FolderPath::bSet(const std::string& sName, const std::string& sExt) {
    sFolder = sName;
    if (sFolder.empty() || sFolder.back() != '\\') sFolder += '\\';
    sExtension = sExt;
    // A folder that cannot be made stays missing; its text stays all the same.
    const bool bMade = bMakeDirectoryTree(sFolder);
    if (!bMade) iBugOut(0, "[程式初始化] %s cannot be made", sFolder.c_str());
    return bMade;
}

namespace {

T_FolderPath g_atFolders[kStartFolderCount];
std::unique_ptr<C_IniKeeper> g_pKeeper;

}  // namespace

const T_FolderPath& rStartFolder(int i) { return g_atFolders[i]; }

const T_RankingColumn kRankingColumns[kRankingColumnCount] = {
    {"", "序號", " "},
    {"", "名稱", "股名"},
    {"basID", "代碼", "代碼"},
    {"", "成交", "股價"},
    {"", "漲跌", "漲跌"},
    {"", "漲幅", "漲跌幅"},
    {"", "總量", "總量"},
    {"basYQTR", "年度季別", "年度季別"},
    {"basLastMSALES_R", "月營收成長率%", "月營收成長,率"},
    {"basLastYSALES_R", "月營收去年比%", " 月營收去年, 比"},
    {"", "EPS", "每股純益"},
    {"", "股價淨值比", "股價,淨值比"},
    {"", "本益比", "本益比"},
    {"", "營益率", "營益率"},
    {"", "毛利率", "毛利率"},
    {"", "淨利率", "淨利率"},
    {"", "業外營收比率", " 業外營收, 比率"},
    {"", "股東權益報酬率", "股東權益,報酬率"},
    {"", "資產報酬率", "資產,報酬率"},
    {"", "負債比率", "負債比率"},
    {"", "現金股利", "現金股利"},
    {"", "自由現金流", "自由現金,流量(百萬)"},
    {"", "股本", "股本(億)"},
    {"", "淨值", "淨值"},
    {"", "殖利率", "殖利率"},
};

const T_RankingTitlePair kRankingTitlePairs[10] = {
    {"每股純益", "EPS"},
    {"營益率%", "營益率"},
    {"毛利率%", "毛利率"},
    {"淨利率%", "淨利率"},
    {"業外營收比率%", "業外營收比率"},
    {"股東權益報酬率%", "股東權益報酬率"},
    {"資產報酬率%", "資產報酬率"},
    {"負債比率%", "負債比率"},
    {"自由現金流(百萬)", "自由現金流"},
    {"股本(億)", "股本"},
};

C_ProcessObjects& rProcessObjects() {
    static C_ProcessObjects s_tObjects;
    return s_tObjects;
}

void vAddShellProcessObjects(C_ProcessObjects& r) {
    // Built here unless some part of the program made its keeper already.
    r.vAdd(
        "INI keeper",
        [] {
            try {
                g_pKeeper = std::make_unique<C_IniKeeper>();
            } catch (const EXP_MoreThanOneIniKeeper&) {
            }
        },
        [] { g_pKeeper.reset(); });
    r.vAdd("folders DATA MIN5N MIN1N JP PQL", [] {
        static const char* const apsz[kStartFolderCount][2] = {
            {"DATA", ""}, {"MIN5N", ""}, {"MIN1N", ""}, {"JP", ".JP"}, {"PQL", ""}};
        for (int i = 0; i < kStartFolderCount; ++i) g_atFolders[i].bSet(apsz[i][0], apsz[i][1]);
    });
    r.vAdd("data-feed block (not mapped)", {}, [] { vCloseDataFeedBlock(); });
    r.vAdd("DDE topic map and server (not running)", [] { rDdeTopicMap(); }, [] {
        vStopDdeServer();
        rDdeTopicMap().vClear();
    });
}
