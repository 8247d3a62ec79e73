#pragma once
// The sources of alarm items that the condition selection offers: the
// built-in conditions of the alarm kernel, the conditions of the user's and
// the system's strategy files, and the condition formulas of the user's and
// the system's formula groups. A formula taken from a group is wrapped into
// a generated decision file, so that every item but a built-in one is a
// condition of a decision file.
#include "alarm/ConditionInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_TarnAlarm {

inline constexpr const char* kszBuiltInFolder = "內建警示項目";

struct T_DecisionFolderEntry {
    int32_t m_iKind = 0;    // 0 built-in items, 1 decision file, 2 formula group
    std::string m_sFolder;  // ".\USERDEC\", ".\DECISION\", ".\USERFMA\", ".\FORMULA\" or kszBuiltInFolder
    std::string m_sFile;    // upper case; "" for the built-in folder
    std::string sKey() const { return m_sFolder + m_sFile; }
};

struct T_DecisionFolder {
    int32_t m_iKind = 0;
    std::string m_sTitle;
    std::vector<T_ConditionInfo> m_vItems;
};

// The entries in search order: the built-in folder, then the four folders'
// files sorted by name bytes; a name (ASCII case ignored) taken by an
// earlier folder is skipped.
std::vector<T_DecisionFolderEntry> vCollectDecisionFolderEntries();
// Loads one source; false when it does not load or yields no item.
bool bLoadDecisionFolder(const T_DecisionFolderEntry& e, T_DecisionFolder& f);

class C_DecisionFolders {
public:
    // Scans the four folders and loads every source found.
    void vLoad();
    // The listed sources (those with items), in the order of the left list.
    const std::vector<T_DecisionFolderEntry>& vListed() const { return m_vListed; }
    const T_DecisionFolder* pFolder(size_t iListed) const;
    // Copies item iItem of listed source iListed into r (emptied first); a
    // formula is wrapped into a decision file below the alarm folder. False
    // when a position is not valid or the wrapping failed (r then empty).
    bool bTakeItem(size_t iListed, size_t iItem, T_ConditionInfo& r) const;
    // The preset lookup: 三陽線翻紅 of the formula group titled 三陽線.
    void vFindDefaultItem(T_ConditionInfo& r) const;

private:
    std::map<std::string, T_DecisionFolder> m_mFolders;
    std::vector<T_DecisionFolderEntry> m_vListed;
};

}  // namespace N_TarnAlarm
