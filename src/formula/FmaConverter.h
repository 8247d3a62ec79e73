#pragma once
// The conversion of first-generation formulas and conditions ("舊轉新"):
// every window's "FORMULA.TXT"/"CONDITIO.TXT" into its user set and its
// "FORMMAP.TXT"/"CONMAP.TXT" into its published set, in the user folder. A
// marker file per kind remembers each source's time and size, so that a run
// converts only what changed since its last successful conversion.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formula/ConvertedFormula.h"
#include "formula/FmaFolders.h"

class C_FS_NameMap;
class C_FS_PublishedMap;

class C_FmaConverter {
public:
    C_FmaConverter();
    ~C_FmaConverter();
    C_FmaConverter(const C_FmaConverter&) = delete;
    C_FmaConverter& operator=(const C_FmaConverter&) = delete;

    // Kind 0 formulas, 1 conditions; force ignores the marker. True.
    bool bConvertKind(int iKind, int iForce);

    // flag: 1 formulas, 0 conditions (the first-generation numbering).
    void vFindFolders();
    void vCheckSources(int iFlag);
    bool bLoadMarker(int iFlag);
    bool bSaveMarker(int iFlag);
    bool bReadUserSource(int iFlag);
    bool bReadPublishedSource(int iFlag);
    bool bSaveUserSet(int iKind, const std::string& sPath, int& iOutcome);
    bool bSavePublishedSet(int iKind, const std::string& sPath, int& iOutcome);

    // One line (its four-character period prefix and the expression) into
    // the converted formulas under its number; false when a token fails or
    // leaves an item without a function name.
    bool bConvertFormula(int iFlag, int iNumber, const std::string& sText);
    bool bTranslateToken(T_ConvertedFormula& rFormula, const char* pszToken);
    bool bTranslateFormulaRef(T_FmaItem& rItem, const char* pszToken);

    void vSetWindow(int iWindow) { m_iWindow = iWindow; }
    int iWindow() const { return m_iWindow; }
    const std::map<int32_t, T_ConvertedFormula>& mConverted() const { return m_mConverted; }
    const std::map<int32_t, std::string>& mUserLines() const { return m_mUserLines; }
    const std::map<int32_t, std::string>& mPublishedEntries() const { return m_mPublishedEntries; }
    const T_FmaRecordMap& mUserRecords() const { return m_mUserRecords; }
    const T_FmaRecordMap& mPublishedRecords() const { return m_mPublishedRecords; }
    const std::string& sBaseFolder() const { return m_sBase; }
    const std::string& sUserFolder() const { return m_sUser; }
    // The set files this run tried to save, in order.
    const std::vector<std::string>& vSaved() const { return m_vSaved; }

    // The error box of a failed save (default: the error box, 2 seconds).
    void vSetErrorBox(std::function<void(const std::string&)> f) { m_fErrorBox = std::move(f); }
    // Where the conversion's trace lines go (default: the debug trace).
    void vSetTrace(std::function<void(const std::string&)> f) { m_fTrace = std::move(f); }

private:
    // A source of which no formula converted (iFailed lines failed, 0: none
    // reads): kept as "<name>.bad", told, and nothing saved from it.
    // The source is kept aside and the set left as it was; the message names
    // the formulas that failed (label and number).
    void vRefuseSource(const std::string& sSource, const std::vector<int>& vFailed, const char* pszLabel);
    bool bAnyFormulaConverted() const;
    void vReleaseMaps();
    void vTrace(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    std::string sMarkerPath(int iFlag) const;

    std::map<int32_t, T_ConvertedFormula> m_mConverted;
    std::map<int32_t, std::string> m_mUserLines;
    std::map<int32_t, std::string> m_mPublishedEntries;
    T_FmaRecordMap m_mUserRecords;
    T_FmaRecordMap m_mPublishedRecords;
    char m_acHeader[297] = {};
    std::string m_sBase;
    std::string m_sUser = "USERFMA";
    int m_iWindow = 1;
    std::unique_ptr<C_FS_NameMap> m_pNames;
    std::unique_ptr<C_FS_PublishedMap> m_pPublished;
    std::vector<std::string> m_vSaved;
    std::function<void(const std::string&)> m_fErrorBox;
    std::function<void(const std::string&)> m_fTrace;
};

// Converts formulas, then conditions, of every window; true. pvSaved (when
// given) receives the set files that were saved or tried.
bool bConvertAll(int iForce, std::vector<std::string>* pvSaved = nullptr);

// Function name, namespace and arguments of keyword rows 0-48; rows that
// select by argument leave the name empty for values outside their tables.
void vMapKeyword(T_FmaItem& rItem, const char* pszKeyword, int iIndex);

// Digits with at most one point, accumulated in single precision: digits up
// to the first character that is neither a digit nor the first point, then
// divided by ten once per digit after the point.
float fParseNumber(const char* pszText);
