#include "lists/KernelKeyList.h"

#include "lists/NavigatorServices.h"

namespace {
bool bSet(const T_StockInfoKeys& k) {
    for (uint8_t b : k.abyKey)
        if (b) return true;
    return false;
}
}  // namespace

void C_KernelKeyList::vLoad(const std::string& sKernel, const std::string& s1, const std::string& s2) {
    m_sKernel = sKernel;
    m_sText1 = s1;
    m_sText2 = s2;
    m_vKeys.clear();
    rNavigatorServices().bKernelKeys(sKernel, s1, s2, m_vKeys);
    if (!m_vKeys.empty()) m_tCurKey = m_vKeys.front();
}

void C_KernelKeyList::vLoadForKey(const T_StockInfoKeys& key, const std::string& s1, const std::string& s2) {
    m_sText1 = s1;
    m_sText2 = s2;
    m_vKeys.clear();
    const bool bTexts = !s1.empty();
    rNavigatorServices().bKernelKeysForKey(key, bTexts ? s1 : std::string(), bTexts ? s2 : std::string(), m_vKeys);
    m_tCurKey = key;
}

void C_KernelKeyList::vGetKeys(std::vector<T_StockInfoKeys>& vOut) {
    I_NavigatorServices& svc = rNavigatorServices();
    if (bSet(m_tCurKey)) {
        if (svc.iKernelListChangedForKey(m_tCurKey) == 1) vLoadForKey(m_tCurKey, m_sText1, m_sText2);
    } else if (!m_sKernel.empty()) {
        if (svc.iKernelListChanged(m_sKernel) == 1) vLoad(m_sKernel, m_sText1, m_sText2);
    }
    vOut = m_vKeys;
}

void C_KernelKeyList::vProbe() {
    std::vector<T_StockInfoKeys> v;
    rNavigatorServices().bKernelKeys(m_sKernel, "測試資料", std::string(), v);
}

void C_KernelIdList::vLoad(const std::string& sKernel, const std::string& s1, const std::string& s2) {
    m_sKernel = sKernel;
    m_sText1 = s1;
    m_sText2 = s2;
    m_vItems.clear();
    I_NavigatorServices& svc = rNavigatorServices();
    if (sKernel == "國際股市") svc.vListIntlCodes(1, m_vItems);
    else if (sKernel == "國際原物料") svc.vListIntlCodes(0, m_vItems);
    else svc.bKernelItems(sKernel, s1, s2, m_vItems);
    if (!m_vItems.empty()) m_tCurrent = m_vItems.front();
}

void C_KernelIdList::vLoadForId(const T_IdText& item, const std::string& s1, const std::string& s2) {
    m_sText1 = s1;
    m_sText2 = s2;
    m_vItems.clear();
    const bool bTexts = !s1.empty();
    rNavigatorServices().bKernelItemsForItem(item, bTexts ? s1 : std::string(), bTexts ? s2 : std::string(), m_vItems);
}

void C_KernelIdList::vGetItems(std::vector<T_IdText>& vOut) {
    if (!m_sKernel.empty() && rNavigatorServices().iKernelListChanged(m_sKernel) == 1)
        vLoad(m_sKernel, m_sText1, m_sText2);
    vOut = m_vItems;
}
