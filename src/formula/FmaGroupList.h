#pragma once
// The formula-group catalogue: the groups that can be offered for formulas
// or for conditions (the published sets of every window, the group files of
// the user folder and of FORMULA), and, for the group being looked at, one
// display row and one formula entry per formula, so that the chosen formula
// goes on with its arguments and period.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formula/FmaDictionary.h"

struct TFmaHeader;

// A chosen formula with its arguments and period.
struct T_FmaEntry {
    char szDisplay[33] = {};
    char szName[33] = {};   // the function name inside its group, whole
    char szGroup[33] = {};  // the group file's name without folder and extension
    int16_t nArgs = 0;
    double adArgs[8] = {};
    int16_t nBarsAgo = 0;
    int16_t nPeriodKind = 0;  // 0 none, 1 minutes, 2 day, 3 week, 4 month
    int16_t nPeriodCount = 0;
    char szComment[129] = {};
};

// One cell of the selector's group pane.
struct T_FmaGroupEntry {
    std::string sName;  // at most 40 bytes
    int16_t nLength = 0;
    int16_t nColor = 14;
    std::string sPath;
};

class C_FmaGroupList {
public:
    using T_EntryMap = std::map<std::string, T_FmaEntry, T_FmaNameLess>;
    using T_Rows = std::vector<T_FmaDisplayRow>;
    using T_Comments = std::map<std::string, std::string>;

    // Appends the published and library groups that hold a formula of the
    // kind, in the byte order of their paths; false when a scan fails.
    bool bFillSelector(std::vector<T_FmaGroupEntry>& vGroups, const std::string& sFolder);
    // Adds path -> display name to mResult; false when a group fails to load.
    bool bScanGroups(std::map<std::string, std::string>& mResult, const std::string& sFolder);
    bool bHasKind(const std::string& sPath);
    bool bLoadLibraryGroup(T_Rows& rows, T_Comments& comments, const std::string& sPath);
    bool bLoadUserSet(T_Rows& rows, const std::string& sPath);
    // The library entry, else the user entry, else the shared zero entry.
    const T_FmaEntry& pFindEntry(const std::string& sName) const;

    void vAddFormulaCells(const TFmaHeader& h, const std::string& sComment, T_FmaDisplayRow& row) const;
    void vAddLibraryEntry(const TFmaHeader& h, const std::string& sComment, const std::string& sTitle);
    void vAddUserEntry(const T_ConvertedFormula& f, const std::string& sTitle);

    int m_iKind = 0;  // 0 formulas, 1 conditions

    const std::map<std::string, std::string>& mGroupFiles() const { return m_mGroupFiles; }
    const T_EntryMap& mLibraryEntries() const { return m_mLibrary; }
    const T_EntryMap& mUserEntries() const { return m_mUser; }

private:
    std::map<std::string, std::string> m_mGroupFiles;
    std::string m_sUserFolder;  // where the published sets are; the calling window's by default
    T_EntryMap m_mLibrary;
    T_EntryMap m_mUser;
};

// The groups the selector offers for the list's kind: each window's user
// set that yields a row as "自編%d", then the published and library groups.
// nUser is the number of user sets; false when a set or group fails to load.
bool bCollectFmaGroups(C_FmaGroupList& l, const std::string& sUserFolder, std::vector<T_FmaGroupEntry>& v,
                       int& nUser);

// The file name after the last backslash, cut at its first point, at most 32.
void vGroupTitle(const std::string& sPath, std::string& sOut);
// An argument as the catalogue shows it: "%f" less its trailing zeros and point.
std::string sFmaArgumentText(double d);
// The arguments cell: (5, 0, 10) "5,,10", (0, 20) ",20", all zero empty.
std::string sFmaArgumentsCell(int nArgs, const double* pd);
