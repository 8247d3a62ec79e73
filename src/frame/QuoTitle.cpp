/*
 * Keeps the column ids of a list screen in the settings file, one value per group, and turns shown
 * positions into entries of the item table. A value is the id count followed by the ids; loading
 * parses and checks it, and a missing or bad value is replaced by the defaults of the derived
 * class and written back. bSelectGroup fills m_aiShown, which pShownItem reads, and records the
 * choice under UsingItem for iLoadUsingItem to restore.
 */
#include "frame/QuoTitle.h"

#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <strings.h>

namespace N_Frame {

namespace {

const char* const kNeverUsed = "NeverUsed";

std::shared_ptr<C_IniFile> pIni(const std::string& sPath) {
    if (!bIniKeeperActive()) vCreateIniKeeper();
    C_IniKeeper* k = pIniKeeper();
    return k ? k->pGetFile(sPath.c_str()) : nullptr;
}

// A missing key reads as the kNeverUsed marker, so callers test one string instead of a null
// pointer.
std::string sRead(C_IniFile& f, const char* pszKey, const std::string& sSection) {
    const char* p = f.pGetValue(pszKey, sSection.c_str());
    return p ? std::string(p) : std::string(kNeverUsed);
}

}  // namespace

std::string sTitleGroupKey(int iGroup) {
    return iGroup >= 0 && iGroup <= 9 ? "Item" + std::to_string(iGroup) : std::string("Default");
}

// The first run of digits is the count and the rest are ids, so "3 5 7 9 11" stores 5, 7 and 9 and
// returns 3, while "3 5" returns 1. A minus sign separates like any other character, so no id
// comes out negative.
int iParseTitleGroup(const std::string& s, int32_t* piIds, int iMax) {
    int iCount = -1, n = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] < '0' || s[i] > '9') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        // A run too long for a number is read by its last nine digits.
        const std::string sRun = s.substr(j - i > 9 ? j - 9 : i, std::min<size_t>(j - i, 9));
        const int v = std::atoi(sRun.c_str());
        i = j;
        if (iCount < 0) {
            iCount = v;
            continue;
        }
        if (n >= iMax || n >= iCount) break;
        piIds[n++] = v;
    }
    return n;
}

C_QuoTitle::C_QuoTitle() = default;
C_QuoTitle::C_QuoTitle(const char* pszSection) : m_sSection(pszSection ? pszSection : "DEFAULT") {}

const T_TitleItem* C_QuoTitle::pShownItem(int i) {
    if (i < 0 || i >= m_iShown) return nullptr;
    return pItem(m_aiShown[i]);
}

const T_TitleItem* C_QuoTitle::pItem(int iId) {
    // Ids come from a settings file: never index past the table.
    if (!m_pItems || iId < 0 || iId >= m_iItems) return nullptr;
    return &m_pItems[iId];
}

// Counting goes through iLoadGroup, so it can write defaults to the settings file.
int C_QuoTitle::iGroupCount(int iGroup) {
    if (iGroup == 21) return m_iItems;
    int32_t a[kMaxShownColumns];
    return iLoadGroup(a, kMaxShownColumns, iGroup);
}

int C_QuoTitle::iLoadGroup(int32_t* piIds, int iMax, int iGroup) {
    auto f = pIni(m_sIniFile);
    if (!f) return iDefaultIds(piIds, iMax);
    const std::string sKey = sTitleGroupKey(iGroup);
    const std::string sValue = sRead(*f, sKey.c_str(), m_sSection);
    int n = 0;
    bool bValid = sValue != kNeverUsed;
    if (bValid) {
        n = iParseTitleGroup(sValue, piIds, iMax);
        const bool bOpt = strcasecmp(m_sSection.c_str(), "OPT") == 0;
        const bool bOcs = m_sSection == "OCS";
        // One id out of range discards the whole group, not just that column.
        for (int i = 0; i < n; ++i) {
            if ((bOpt && piIds[i] > 57) || (bOcs && piIds[i] > 15)) bValid = false;
            // Any id outside this screen's table is no column either.
            if (piIds[i] < 0 || (m_pItems && piIds[i] >= m_iItems)) bValid = false;
        }
    }
    if (!bValid) {
        n = iDefaultIds(piIds, iMax);
        std::string s = std::to_string(n) + " ";
        for (int i = 0; i < n; ++i) s += std::to_string(piIds[i]) + " ";
        f->bSetValue(sKey.c_str(), s.c_str(), m_sSection.c_str());
    }
    if (f->bDirty()) f->bSave();
    return n;
}

int C_QuoTitle::iSaveGroup(const int32_t* piIds, int iCount, int iGroup) {
    auto f = pIni(m_sIniFile);
    if (!f) return 0;
    std::string s = std::to_string(iCount) + " ";
    for (int i = 0; i < iCount; ++i) s += std::to_string(piIds[i]) + " ";
    f->bSetValue(sTitleGroupKey(iGroup).c_str(), s.c_str(), m_sSection.c_str());
    f->bSave();
    return iCount;
}

// Group 20 overwrites its stored value with the defaults; 0 to 9 load theirs. Any other number
// returns false and leaves the shown columns and the stored choice as they were.
bool C_QuoTitle::bSelectGroup(int iGroup) {
    if (iGroup == kDefaultTitleGroup) {
        m_iShown = iDefaultIds(m_aiShown, kMaxShownColumns);
        iSaveGroup(m_aiShown, m_iShown, kDefaultTitleGroup);
    } else if (iGroup >= 0 && iGroup <= 9) {
        m_iShown = iLoadGroup(m_aiShown, kMaxShownColumns, iGroup);
    } else {
        return false;
    }
    if (auto f = pIni(m_sIniFile)) {
        f->bSetValue("UsingItem", std::to_string(iGroup).c_str(), m_sSection.c_str());
        f->bSave();
    }
    m_iGroup = iGroup;
    return true;
}

int C_QuoTitle::iLoadUsingItem() {
    auto f = pIni(m_sIniFile);
    const std::string s = f ? sRead(*f, "UsingItem", m_sSection) : std::string(kNeverUsed);
    const int g = s == kNeverUsed ? kDefaultTitleGroup : std::atoi(s.c_str());
    // A stored number other than 0 to 9 or 20 falls back to the default group.
    return bSelectGroup(g) ? g : (bSelectGroup(kDefaultTitleGroup), kDefaultTitleGroup);
}

}  // namespace N_Frame
