#pragma once
// The first-generation formula and condition store of one window: the
// lines of "FORMULA.TXT" and "CONDITIO.TXT" (line n holds number n, 1-100),
// the name files "formula.map"/"condit.map" and the published sets
// "formmap.txt"/"conmap.txt" (numbers 101-200). Interfaces pass an index
// 0-99 and a kind flag: 1 formulas, 0 conditions.
//
// The store is one per process and serves one run at a time: each loader
// releases it first, and its owner releases it before the next one loads.
// Files are read with CR LF or LF line ends, whole at any length; they are
// written with CR LF, through a temporary file renamed over the old one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct T_FSNameEntry {
    int16_t iNumber = 0;
    std::string sName; // at most 11 bytes, cut on a character boundary
};

class C_FS_NameMap {
public:
    C_FS_NameMap(std::string sPath, int iKind);
    // Reads the file; a missing file gives an empty map. Lines without
    // "number,name" are skipped; a file that had such a line (or a name
    // longer than 11 bytes) is kept as "<name>.bad" first, since the next
    // save writes the entries alone.
    void vLoad();
    // Writes every entry as "%2d,%-7s" and frees them; the map stays usable.
    // Nothing is written over a file whose lost lines could not be kept aside.
    void vSaveAndFree();
    // "%-7s" of the name cut to 7 bytes, or "公式%-3d"/"條件%-3d" without an
    // entry. Valid until the next call of the same operation.
    const std::string& szPaddedName(int iNumber);
    // szPaddedName and "=".
    const std::string& szLabel(int iNumber);
    bool bSetName(int iNumber, std::string_view sName);
    bool bRemove(int iNumber);
    bool bHasName(int iNumber) const;
    const std::vector<T_FSNameEntry>& vEntries() const { return m_vEntries; }
    const std::string& sPath() const { return m_sPath; }
    int iKind() const { return m_iKind; }

private:
    const T_FSNameEntry* pFind(int iNumber) const;
    std::string m_sPath;
    int m_iKind;
    std::vector<T_FSNameEntry> m_vEntries;
    std::string m_sPadded, m_sLabel;
    bool m_bSaveRefused = false;
};

struct T_FSPublishedEntry {
    int16_t iNumber = 0;
    int16_t iKind = 2; // the kind digit, 1 or 2
    bool bHasName = false;
    std::string sName; // at most 6 bytes
    bool bHasText = false;
    std::string sText;
};

class C_FS_PublishedMap {
public:
    C_FS_PublishedMap(std::string sPath, int iKind);
    // Reads the file; a missing file gives an empty map (true). A line of
    // kind 0 ends the reading; other kinds than 1 and 2 are skipped.
    bool bLoad();
    // Writes "%3d,%d,%-6s,%-10s" per entry, name and text scrambled; false
    // when the file cannot be written (the old one then stays).
    bool bSave();
    void vClear();
    // The entry's name, or "公式%-3d"/"條件%-3d".
    const std::string& szName(int iNumber);
    // szName as "%-7s" and "=".
    const std::string& szLabel(int iNumber);
    // Numbers above 200 give false; an entry's text is copied and the result
    // says whether it is a formula line; without an entry (or without a
    // text) the text is " ".
    bool bGetText(int iNumber, std::string& sText) const;
    bool bSetName(int iNumber, std::string_view sName);
    bool bSetText(int iNumber, std::string_view sText);
    void vRemoveAll();
    bool bHasName(int iNumber) const;
    const std::vector<T_FSPublishedEntry>& vEntries() const { return m_vEntries; }
    const std::string& sPath() const { return m_sPath; }
    int iKind() const { return m_iKind; }

private:
    T_FSPublishedEntry& rEntry(int iNumber);
    const T_FSPublishedEntry* pFind(int iNumber) const;
    std::string m_sPath;
    int m_iKind;
    std::vector<T_FSPublishedEntry> m_vEntries;
    std::string m_sName, m_sLabel;
};

// After the bytes below "!" are removed from its end: longer than 4 bytes
// and beginning with 'M' or 'D'.
bool bIsFSFormulaLine(std::string_view sLine);
// The line without its trailing bytes below "!".
std::string sFSTrimLine(std::string_view sLine);

// Load for the calling window, or for a given window index (the robot).
bool bLoadFormulaStore();
bool bLoadFormulaStoreOf(int iWindow);
// Saves the name maps, frees everything; safe when nothing is loaded.
void vReleaseFormulaStore();
// The loaded window, -1 when nothing is loaded.
int iFormulaStoreWindow();
// The store's maps; null when nothing is loaded.
C_FS_PublishedMap* pPublishedFormulas();
C_FS_PublishedMap* pPublishedConditions();
C_FS_NameMap* pFormulaNames();
C_FS_NameMap* pConditionNames();

// The line of number iIndex + 1, trimmed; true only for a formula line.
bool bReadFormulaLine(int iIndex, std::string& sLine, int iIsFormula);
// Replaces that line (old lines 1-100 kept, empty lines filling a gap);
// false when the file cannot be written, the old file then staying whole.
bool bWriteFormulaLine(std::string_view sText, int iIndex, int iIsFormula);
// The program path of the store's FORMULA.TXT (1) or CONDITIO.TXT (0).
std::string sFormulaStoreFile(int iIsFormula);
// The publication copy: the names (six bytes each) and the formula lines.
void vCopyToPublished(C_FS_PublishedMap& rPublished, const C_FS_NameMap& rNames, int iIsFormula);
// Label of an own formula, straight from the calling window's "formula.map":
// "%-7s=" of its name, "公式%-3d=" without one, "公式%-2d =" without the file.
std::string sFormulaLabel(int iNumber);
