/*
 * Lists the places alarm items can come from, loads each into a titled list of conditions, and
 * hands out single items in the form the alarm model stores. vLoad collects the entries, passes
 * each to the loader of its kind and keeps those that yield items: m_mFolders holds the contents
 * by path, m_vListed the order that positions refer to. Formula items stay plain descriptions
 * until bTakeItem or vFindDefaultItem picks one; the decision file is made at that point. The
 * position lookups find nothing before vLoad has run.
 */
#include "alarm/DecisionFolders.h"

#include "alarm/AlarmSettingsSession.h"
#include "alarm/DefaultCaculate.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "formula/Decision.h"
#include "formula/DecisionBuilder.h"
#include "formula/FmaGroup.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace N_TarnAlarm {

namespace {

struct T_DecisionSource {
    int32_t iKind;
    const char* pszFolder;
    const char* pszPattern;
};
// The row order is a precedence: a file name found in an earlier row hides the same name in a
// later one, so a user's file replaces the system's.
constexpr T_DecisionSource kaDecisionSources[] = {
    {1, ".\\USERDEC\\", "*.DEC"},
    {1, ".\\DECISION\\", "*.DEC"},
    {2, ".\\USERFMA\\", "*.FMA"},
    {2, ".\\FORMULA\\", "*.FMA"},
};

// Sorting by bytes makes the list independent of the order in which the file system reports the
// files.
std::vector<std::string> vSortedFileNames(const std::string& sPattern) {
    std::vector<std::string> v;
    C_FindFile ff;
    for (bool b = ff.bFindFirst(sPattern); b; b = ff.bFindNext())
        if (!ff.bIsFolder()) v.push_back(ff.sFileName());
    std::sort(v.begin(), v.end());
    return v;
}

bool bLoadBuiltInFolder(T_DecisionFolder& f) {
    f.m_sTitle = kszBuiltInFolder;
    std::vector<std::string> v;
    N_Alarm::C_DefaultCaculate::vGetDefaultConditionNames(v);
    for (const std::string& s : v) {
        T_ConditionInfo t;
        t.m_sItemName = s;
        t.m_sDecCondID = s;
        // One argument matches the argument count that kaDefaultRows declares for the threshold
        // conditions; iKindOf refuses any other count.
        t.m_vArguments = {0.0};
        f.m_vItems.push_back(t);
    }
    return true;
}

bool bLoadStrategyFolder(const T_DecisionFolderEntry& e, T_DecisionFolder& f) {
    C_Decision d;
    const std::string sPath = e.sKey();
    if (!d.bLoad(sPath)) {
        iBugOut(0, "[Alarm] strategy file not loaded, not offered: %s", sPath.c_str());
        return false;
    }
    f.m_sTitle = d.sName.empty() ? e.m_sFile : d.sName;
    // The variables belong to the strategy as a whole, so each of its conditions gets the same
    // argument list, in the order of the variables.
    std::vector<double> vArgs;
    for (const T_DecisionVariable& v : d.vVariables) vArgs.push_back(v.dValue);
    for (const T_DecisionCondition& c : d.vConditions) {
        T_ConditionInfo t;
        t.m_sItemName = c.Name;
        t.m_sDecCondID = c.Function_ID;
        // The alarm model takes an empty decision file for a built-in
        // condition: a strategy item carries its file.
        t.m_sDecFile = sPath;
        t.m_vArguments = vArgs;
        f.m_vItems.push_back(t);
    }
    return true;
}

bool bLoadFormulaFolder(const T_DecisionFolderEntry& e, T_DecisionFolder& f) {
    CFmaGroup g;
    const std::string sPath = e.sKey();
    std::vector<CFmaGroup::TListed> vList;
    if (!g.bLoadFile(sPath) || !g.bListPublicFormulas(vList)) {
        iBugOut(0, "[Alarm] formula group not loaded, not offered: %s", sPath.c_str());
        return false;
    }
    TFmaGroupHeader h;
    std::string sName;
    // strnlen stops at the end of the fixed field, so a name that fills it without a closing zero
    // is still read within bounds.
    if (g.bGetHeader(h)) sName.assign(h.szName, ::strnlen(h.szName, sizeof h.szName));
    f.m_sTitle = sName.empty() ? e.m_sFile : sName;
    for (const CFmaGroup::TListed& l : vList) {
        // The header copies: its fields are read through locals.
        const TFmaHeader hf = l.tHeader;
        if (!hf.cCondition) continue;
        T_ConditionInfo t;
        // For now this is the formula's name and m_sDecFile stays empty; bWrapFormulaItem later
        // replaces both.
        t.m_sDecCondID.assign(hf.szName, ::strnlen(hf.szName, sizeof hf.szName));
        t.m_sItemName.assign(hf.szPetName, ::strnlen(hf.szPetName, sizeof hf.szPetName));
        if (t.m_sItemName.empty()) t.m_sItemName = t.m_sDecCondID;
        // At most eight defaults are read: a count of 12 gives 8 arguments, a count of 0 gives
        // none.
        const int n = std::min<int>(hf.cMaxParam, 8);
        for (int i = 0; i < n; ++i) t.m_vArguments.push_back(hf.adDefaults[i]);
        f.m_vItems.push_back(t);
    }
    return true;
}

// Wraps the formula of a group item into a decision file below the alarm
// folder: the file's path and the condition identifier go into r.
bool bWrapFormulaItem(const T_DecisionFolderEntry& e, T_ConditionInfo& r) {
    std::string sAlarmFolder;
    if (auto p = pOpenAlarmSettingsSession()) sAlarmFolder = p->sGetAlarmFolder();
    // The last four characters are cut off below as the extension, ABC.FMA becoming ABC; with a
    // shorter name the unsigned subtraction would wrap around.
    if (sAlarmFolder.empty() || e.m_sFile.size() < 4) return false;
    C_DecisionBuilder b(sAlarmFolder);
    b.vSetFmaFolder(e.m_sFolder.c_str());
    std::string sPath, sID;
    if (!b.bMakeCondition(e.m_sFile.substr(0, e.m_sFile.size() - 4), r.m_sDecCondID, sPath, sID) || sID.empty()) {
        iBugOut(0, "[Alarm] formula %s of %s not made a decision file", r.m_sDecCondID.c_str(), e.m_sFile.c_str());
        return false;
    }
    // Written only after success. The identifier changes its meaning here, from formula name to
    // condition of the generated file, so an item must not be wrapped a second time.
    r.m_sDecFile = sPath;
    r.m_sDecCondID = sID;
    return true;
}

}  // namespace

std::vector<T_DecisionFolderEntry> vCollectDecisionFolderEntries() {
    std::vector<T_DecisionFolderEntry> v;
    T_DecisionFolderEntry tBuiltIn;
    tBuiltIn.m_sFolder = kszBuiltInFolder;
    v.push_back(tBuiltIn);
    std::set<std::string> sTaken;
    for (const T_DecisionSource& s : kaDecisionSources) {
        for (const std::string& sName : vSortedFileNames(std::string(s.pszFolder) + s.pszPattern)) {
            std::string sUpper = N_Platform::sBig5Upper(sName);
            // insert reports false for a name already present: with abc.dec in USERDEC and ABC.DEC
            // in DECISION, only the first is listed.
            if (!sTaken.insert(sUpper).second) continue;
            T_DecisionFolderEntry e;
            e.m_iKind = s.iKind;
            e.m_sFolder = s.pszFolder;
            e.m_sFile = std::move(sUpper);
            v.push_back(std::move(e));
        }
    }
    return v;
}

bool bLoadDecisionFolder(const T_DecisionFolderEntry& e, T_DecisionFolder& f) {
    // The loaders append to the item list, so leftovers of an earlier call have to go first.
    f = T_DecisionFolder();
    f.m_iKind = e.m_iKind;
    bool bLoaded = false;
    switch (e.m_iKind) {
    case 0: bLoaded = bLoadBuiltInFolder(f); break;
    case 1: bLoaded = bLoadStrategyFolder(e, f); break;
    case 2: bLoaded = bLoadFormulaFolder(e, f); break;
    default: break;
    }
    return bLoaded && !f.m_vItems.empty();
}

void C_DecisionFolders::vLoad() {
    m_mFolders.clear();
    m_vListed.clear();
    for (const T_DecisionFolderEntry& e : vCollectDecisionFolderEntries()) {
        T_DecisionFolder f;
        if (!bLoadDecisionFolder(e, f)) continue;
        // Both containers are filled together, so each listed position has its folder. A new vLoad
        // invalidates pointers that pFolder gave out.
        m_mFolders[e.sKey()] = std::move(f);
        m_vListed.push_back(e);
    }
}

const T_DecisionFolder* C_DecisionFolders::pFolder(size_t iListed) const {
    if (iListed >= m_vListed.size()) return nullptr;
    const auto it = m_mFolders.find(m_vListed[iListed].sKey());
    return it == m_mFolders.end() ? nullptr : &it->second;
}

bool C_DecisionFolders::bTakeItem(size_t iListed, size_t iItem, T_ConditionInfo& r) const {
    r = T_ConditionInfo();
    const T_DecisionFolder* f = pFolder(iListed);
    if (!f || iItem >= f->m_vItems.size()) return false;
    r = f->m_vItems[iItem];
    if (f->m_iKind != 2) return true;
    if (bWrapFormulaItem(m_vListed[iListed], r)) return true;
    // The failed item still carries the bare formula name, which must not pass for a condition
    // identifier.
    r = T_ConditionInfo();
    return false;
}

// Sets only the file and the identifier in r; its other fields, and all of r when nothing is
// found, stay as the caller passed them.
void C_DecisionFolders::vFindDefaultItem(T_ConditionInfo& r) const {
    for (size_t i = 0; i < m_vListed.size(); ++i) {
        const T_DecisionFolder* f = pFolder(i);
        if (!f || !N_Platform::bBig5EqualNoCase(f->m_sTitle, "三陽線")) continue;
        for (const T_ConditionInfo& t : f->m_vItems) {
            if (!N_Platform::bBig5EqualNoCase(t.m_sItemName, "三陽線翻紅")) continue;
            if (f->m_iKind != 2) return;
            T_ConditionInfo w = t;
            if (!bWrapFormulaItem(m_vListed[i], w)) return;
            r.m_sDecFile = w.m_sDecFile;
            r.m_sDecCondID = w.m_sDecCondID;
            return;
        }
        // The first folder with that title decides, even if it lacks the item or is no formula
        // group; later ones are not searched.
        return;
    }
}

}  // namespace N_TarnAlarm
