#include "lists/UserGroupEdit.h"

#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/WholeFile.h"
#include "gui/UserPortfolioMeun.h"
#include "shell/ShellServices.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int kLimitMessageTicks = 18;

class C_ProgramGroupUi : public I_UserGroupUi {
public:
    int iPickUserGroup() override {
        N_DialogBoxes::C_UserPortfolioMeun m(1, "自選股設定", "多重自選股名稱", "多重自選股");
        return m.iDoModal();
    }
    void vShowLimitMessage(const std::string& sText) override {
        iBugOut(0, "[自選股] %s", sText.c_str());
        vMessageBoxF(kLimitMessageTicks, "%s", sText.c_str());
    }
};

std::atomic<I_UserGroupUi*> g_pUi{nullptr};

I_UserGroupUi& rUi() {
    static C_ProgramGroupUi s_program;
    I_UserGroupUi* p = g_pUi.load();
    return p ? *p : s_program;
}

// Writes the group as the list and refreshes the alarms that may watch it.
bool bWriteGroup(C_StockListFile& f, const std::string& sListName, const std::vector<T_StockInfoKeys>& vKeys,
                 const char* pszProgress) {
    f.m_sListName = sListName;
    f.vSetGroupKeys(vKeys);
    // The file did not read whole: the user is told before it is replaced.
    if (!f.m_sDamagedCopy.empty()) rUi().vShowLimitMessage(sDamagedFileMessage(f.m_sPath, f.m_sDamagedCopy));
    const bool bSaved = f.bSave(sListName);
    if (!bSaved) {
        // One there but unreadable is left as it is: the user is told the change is not kept.
        if (const std::string sSaid = sUnreadFileMessageOnce(f.m_sPath); !sSaid.empty()) rUi().vShowLimitMessage(sSaid);
        iBugOut(0, "[自選股] %s 寫入失敗", sListName.c_str());
    }
    rBackgroundKernels().vRefreshAlarmSettings(pszProgress);
    return bSaved;
}

// The group's entries as stored, with the texts the name tables can now
// resolve. The rewrite starts from these, so it keeps every entry.
bool bLoadKeys(C_StockListFile& f, const std::string& sListName, std::vector<T_StockInfoKeys>& vKeys) {
    if (!f.bLoad(-1, sListName)) return false;
    f.bResolvePending();
    vKeys = f.m_vKeys;
    return true;
}

}  // namespace

void vSetUserGroupUi(I_UserGroupUi* p) { g_pUi.store(p); }

std::string sUserGroupListName(int n, const char* pszListName) {
    std::string s = pszListName && *pszListName ? pszListName : "USERSTK.DAT";
    if (n < 0 || n > 9 || s.size() < 7) return {};
    s[6] = static_cast<char>('0' + n);
    return s.substr(0, 19);
}

std::string sPotentialGroupListName(int n) {
    if (n < 0) return {};
    return C_StockListFile::sGroupTableName(n, "FS_STK.DAT");
}

bool C_UserGroupEdit::bLoadUserGroup(int n, const char* pszListName) {
    const std::string sName = sUserGroupListName(n, pszListName);
    if (sName.empty()) return false;
    m_sListName = sName;
    return bLoadKeys(m_File, m_sListName, m_vKeys);
}

bool C_UserGroupEdit::bAddKey(const T_StockInfoKeys& tKey) {
    if (m_sListName.empty()) return false;
    const int iLimit = g_tConfig.iSelfStockNo < 1 ? 500 : g_tConfig.iSelfStockNo;
    if (static_cast<int>(m_vKeys.size()) >= iLimit) {
        // The message names the limit in force.
        rUi().vShowLimitMessage("自選股已超過" + std::to_string(iLimit) + "支上限,無法再加入");
        return false;
    }
    if (std::find(m_vKeys.begin(), m_vKeys.end(), tKey) != m_vKeys.end()) return true;
    std::vector<T_StockInfoKeys> v = m_vKeys;
    v.push_back(tKey);
    if (!bWriteGroup(m_File, m_sListName, v, "即時警示自選股重整中...")) return false;
    m_vKeys = v;
    return true;
}

bool C_UserGroupEdit::bRemoveKey(const T_StockInfoKeys& tKey) {
    if (m_sListName.empty()) return false;
    std::vector<T_StockInfoKeys> v = m_vKeys;
    v.erase(std::remove(v.begin(), v.end(), tKey), v.end());
    if (!bWriteGroup(m_File, m_sListName, v, "即時警示自選股重整中...")) return false;
    m_vKeys = v;
    return true;
}

bool bAddToUserStockGroup(C_UserGroupEdit& rEdit, const T_StockInfoKeys& tKey, int n, const char* pszListName) {
    if (n < 0) {
        n = rUi().iPickUserGroup();
        if (n < 0) return true;  // left without a choice
    }
    if (sUserGroupListName(n, pszListName).empty()) return false;
    rEdit.bLoadUserGroup(n, pszListName);  // a group not there yet keeps the keys it had
    return rEdit.bAddKey(tKey);
}

bool bAddToOtcSelfList(C_UserGroupEdit& rEdit, const T_StockInfoKeys& tKey) {
    rEdit.m_sListName = "OCSSELF.DAT";
    rEdit.m_vKeys.clear();
    bLoadKeys(rEdit.m_File, rEdit.m_sListName, rEdit.m_vKeys);
    return rEdit.bAddKey(tKey);
}

bool C_AddUserSelfFS::bLoadGroup(int n) {
    m_bLoaded = false;
    m_vKeys.clear();
    m_vStoredKeys.clear();
    m_File = C_StockListFile();
    m_sListName = sPotentialGroupListName(n);
    if (m_sListName.empty() || !bLoadKeys(m_File, m_sListName, m_vStoredKeys)) return false;
    m_bLoaded = m_File.bExpandKeys(m_vKeys);
    return m_bLoaded;
}

void C_AddUserSelfFS::vGetKeys(std::vector<T_StockInfoKeys>& vOut) const {
    vOut.clear();
    if (m_bLoaded) vOut = m_vKeys;
}

bool C_AddUserSelfFS::bRemoveKey(const T_StockInfoKeys& tKey) {
    if (!m_bLoaded) return false;
    // The rewrite starts from the stored entries: the expansion may leave some out.
    std::vector<T_StockInfoKeys> v = m_vStoredKeys;
    v.erase(std::remove(v.begin(), v.end(), tKey), v.end());
    if (!bWriteGroup(m_File, m_sListName, v, "即時警示潛力股重整中...")) return false;
    m_vStoredKeys = v;
    m_vKeys.erase(std::remove(m_vKeys.begin(), m_vKeys.end(), tKey), m_vKeys.end());
    return true;
}
