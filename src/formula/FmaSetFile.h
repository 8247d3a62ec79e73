#pragma once
// A formula set: converted formulas kept in a binary set file (".dat") with
// their display names in a names file (".nam"), and compiled into a formula
// group file (".fma") through a generated group source (".txt").
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formula/ConvertedFormula.h"

// "a\b.c.dat" with "txt" gives "a\b.txt"; false for a path ending in "\".
bool bFmaChangeExtension(const std::string& sPath, const char* pszExt, std::string& sOut);

class C_FmaSetFile {
public:
    enum { kFormulas = 0, kConditions = 1 };
    static constexpr size_t kHeaderSize = 297;  // nine texts of 33 bytes, the group name first

    // Empties the set and reads it (a published set reads nothing). The
    // source text path defaults to the set file's with the extension "txt".
    bool bOpen(int iKind, const std::string& sSetPath, const std::string& sTextPath = "", bool bPublished = false);
    // The formula of that number, made on first use.
    T_ConvertedFormula* pFormula(int iNumber);
    int iListNumbers(std::vector<int>& v) const;
    // The set's formulas become a copy of these.
    void vReplaceFormulas(const std::map<int, T_ConvertedFormula>& m) { m_mFormulas = m; }
    // Writes the set and names files, compiles, deletes the source text.
    bool bSave();
    // Takes the group header, compiles, deletes the source text.
    bool bSavePublished(const char* pHeader297);
    bool bCompile();

    // The group source of the set as bCompile writes it; empty when a name,
    // operator or number of the set is none the language can read.
    std::string sGroupSource() const;
    // The same, false with the reason (the formula and what it holds).
    bool bGroupSource(std::string& sSource, std::string& sError) const;
    // Called with the group source before it is compiled.
    void vSetSourceHook(std::function<void(const std::string&)> f) { m_fSourceHook = std::move(f); }

    // The text of the last compile failure as traced ("a-<source> <message>").
    const std::string& sLastError() const { return m_sLastError; }
    const std::string& sSetPath() const { return m_sSetPath; }
    const std::string& sTextPath() const { return m_sTextPath; }
    const std::string& sNamesPath() const { return m_sNamesPath; }

    // Outside bytes: a set file and a names file (also the fuzz entries).
    bool bReadSetBytes(const std::string& sBytes);
    void vReadNamesText(const std::string& sText);
    // Empty also when the set holds more formulas than its 16-bit count
    // gives (bSave then fails).
    std::string sSetBytes();
    std::string sNamesText() const;

private:
    const char* pszDefaultName() const;
    bool bWriteFiles();
    bool bWriteSource();

    std::map<int, T_ConvertedFormula> m_mFormulas;
    std::map<int, std::string> m_mNames;
    std::string m_sNamesPath;
    char m_acHeader[kHeaderSize] = {};
    std::string m_sSetPath;
    std::string m_sTextPath;
    int m_iKind = kFormulas;
    bool m_bPublished = false;
    std::function<void(const std::string&)> m_fSourceHook;
    std::string m_sLastError;
};
