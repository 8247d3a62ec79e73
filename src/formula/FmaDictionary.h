#pragma once
// The formula dictionary: the words a converted formula is read out in (the
// built-in vocabulary, the formulas of the library's Default group and, when
// needed, of every published set and group file), and the display row of a
// converted formula, one cell per token, coloured by bracket depth.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/GroupedList.h"

class CFmaGroup;
struct T_ConvertedFormula;
struct TFmaGroupHeader;

// Names compare as formula names: a pure ASCII name without regard to case,
// one that holds Big5 characters byte for byte.
struct T_FmaNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct T_FmaWord {
    std::string sText;   // at most 32 bytes
    std::string sGroup;  // the group key; for built-in words the namespace
    int16_t nArgs = 0;
    double adArgs[8] = {};
    std::string sComment;  // at most 128 bytes
};

// One token of a converted formula as described.
struct T_FmaTokenRecord {
    std::string sText;  // at most 32 bytes
    std::string sName;
    std::string sNamespace;
    int16_t nArgs = 0;
    double adArgs[8] = {};
    int16_t nBarsAgo = 0;
    int16_t nPeriodKind = 0;  // 1 minutes, 2 day, 3 week, 4 month
    int16_t nPeriodCount = 0;
};
using T_FmaTokenRecords = std::deque<T_FmaTokenRecord>;

// A display row: cell 0 is the key (the formula name), drawn cells follow.
using T_FmaDisplayRow = T_GroupedListEntry;

class C_FmaDictionary {
public:
    using T_WordMap = std::map<std::string, T_FmaWord, T_FmaNameLess>;

    // The built-in words, then FORMULA\Default.FMA under the group "Default".
    C_FmaDictionary();
    ~C_FmaDictionary();
    C_FmaDictionary(const C_FmaDictionary&) = delete;
    C_FmaDictionary& operator=(const C_FmaDictionary&) = delete;

    // iRegister 0: into the vocabulary; 1: into the current group and then
    // into the groups under the name's text up to its first point.
    bool bLoadGroup(const std::string& sPath, int iRegister, const std::string& sName);
    void vScanFolder(const std::string& sFolder);
    // The published sets of every window, the user folder, then FORMULA.
    void vLoadAllGroups();
    bool bDescribeTokens(T_FmaTokenRecords& records);

    const T_WordMap& mVocabulary() const { return m_mVocabulary; }
    const std::map<std::string, T_WordMap, T_FmaNameLess>& mGroups() const { return m_mGroups; }
    const std::map<std::string, std::string, T_FmaNameLess>& mHeaderNames() const { return m_mHeaderNames; }
    const std::string& sUserFolder() const { return m_sUserFolder; }

    static constexpr int kBuiltInWords = 48;

private:
    T_WordMap m_mVocabulary;
    T_WordMap m_mCurrent;
    std::map<std::string, T_WordMap, T_FmaNameLess> m_mGroups;
    // The group name of each loaded header.
    std::map<std::string, std::string, T_FmaNameLess> m_mHeaderNames;
    std::unique_ptr<CFmaGroup> m_pGroup;
    std::string m_sUserFolder;
};

// The records of a converted formula, described; false without tokens.
bool bTranslateForDisplay(const T_ConvertedFormula& f, C_FmaDictionary& dict, T_FmaTokenRecords& records);
// Number, period, name, "=", then one cell per record.
bool bBuildDisplayRow(const T_ConvertedFormula& f, const T_FmaTokenRecords& records, T_FmaDisplayRow& row);
// The words of one function reference, at most 32 bytes.
bool bDescribeCall(const T_FmaTokenRecord& r, std::string& sOut);
// The bracket-depth palette of the record cells.
int iFmaDepthColor(int iDepth);
