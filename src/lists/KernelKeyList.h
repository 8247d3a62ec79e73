#pragma once
// The navigator's side lists: the keys a market kernel lists for two filter
// texts, and the {id, text} items of a kernel or an international code map,
// each with its current entry.
#include "foundation/IdText.h"
#include "foundation/StockInfoKeys.h"

#include <string>
#include <vector>

class C_KernelKeyList {
public:
    void vLoad(const std::string& sKernel, const std::string& s1, const std::string& s2);
    void vLoadForKey(const T_StockInfoKeys& key, const std::string& s1, const std::string& s2);
    // Reloads first when the kernel's lists changed.
    void vGetKeys(std::vector<T_StockInfoKeys>& vOut);
    void vProbe();

    std::vector<T_StockInfoKeys> m_vKeys;
    T_StockInfoKeys m_tCurKey;
    std::string m_sKernel;
    std::string m_sText1;
    std::string m_sText2;
};

class C_KernelIdList {
public:
    void vLoad(const std::string& sKernel, const std::string& s1, const std::string& s2);
    void vLoadForId(const T_IdText& item, const std::string& s1, const std::string& s2);
    void vGetItems(std::vector<T_IdText>& vOut);
    T_IdText GetCurrent() const { return m_tCurrent; }

    std::vector<T_IdText> m_vItems;
    T_IdText m_tCurrent;
    std::string m_sKernel;
    std::string m_sText1;
    std::string m_sText2;
};
