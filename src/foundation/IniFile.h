#pragma once
// One INI-form settings file (CONFIG.DAT, APSETUP.DAT, TEK.INI ...) held in
// memory: [section] headers with key=value lines. Sections and keys compare
// without regard to ASCII letter case and keep the spelling they were first
// added under. Lines before the first header go into an unnamed section that
// is written back but never found by a lookup.
#include "foundation/WholeFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct T_IniEntry {
    std::string sKey;
    std::string sValue;
};

struct T_IniSection {
    bool bNamed = false;  // false: the unnamed section before the first header
    std::string sName;
    std::vector<T_IniEntry> vEntries;  // in the file's order, as written back
    // The keys' index, so that a lookup does not walk the section: an open
    // table of the folded key's hash (upper half) and its place in vEntries
    // plus one (lower half; 0 an empty slot), at most half full.
    std::vector<uint64_t> vKeySlots;
};

// The program is ending (a signal asked it): a read in progress stops within a
// few thousand lines, and a file so read is never saved. Safe in a signal
// handler; false again only for tests.
void vEndIniReads(bool bEnding = true);

// Byte-wise comparison folding only ASCII letters, as the C library's
// case-insensitive compare does (so Big5 trail bytes in A-Z/a-z fold too).
int iIniCompareNoCase(const std::string& a, const std::string& b);
// The form two names share exactly when iIniCompareNoCase finds them equal.
std::string sIniFolded(const char* psz);
// The place of the key in the section's entries, or -1.
std::ptrdiff_t iIniFindKey(const T_IniSection& s, const char* pszKey);

class C_IniFile {
public:
    // Reads the file at the path (program form). Null gives an empty object
    // with an empty path; a file that cannot be opened gives an empty object
    // that is never saved on release, and one there that cannot be read
    // (a folder, no read rights) is never saved at all.
    explicit C_IniFile(const char* pszPath);
    virtual ~C_IniFile();
    C_IniFile(const C_IniFile&) = delete;
    C_IniFile& operator=(const C_IniFile&) = delete;

    // The stored value, or null; valid until the next change.
    const char* pGetValue(const char* pszKey, const char* pszSection) const;
    // Copies the value (or the default when the key is missing) into the
    // buffer, always terminated; answers the value's full length, 0 when the
    // key is missing.
    int iGetString(char* pBuffer, size_t uSize, const char* pszDefault, const char* pszKey,
                   const char* pszSection) const;
    // Sets, adds or (null value) removes a key; false only for a null key.
    bool bSetValue(const char* pszKey, const char* pszValue, const char* pszSection);
    // Writes the whole file; the old file is replaced only by a complete new
    // one, so a failed save keeps it and the dirty flag.
    bool bSave();
    // Saves when read from disk and changed, then empties the object.
    void vRelease();

    const std::string& sPath() const { return m_sPath; }
    bool bDirty() const { return m_bDirty; }
    bool bSaveOnRelease() const { return m_bSaveOnRelease; }
    void vSetSaveOnRelease(bool b) { m_bSaveOnRelease = b; }
    const std::vector<T_IniSection>& vSections() const { return m_vSections; }

    // The file's text as it is saved ("[S]" and "k=v" lines, CR LF).
    std::string sFormat() const;
    // Lines of the file read that were neither blank, a comment, a section
    // nor a key line; the first save keeps the file as "<path>.bad" first.
    // A line cut into pieces or cut at a NUL counts too.
    int iUnreadLines() const { return m_iUnreadLines; }
    // How the file read: kRead, kMissing, or one of the two that leave the
    // file as it is.
    E_FileRead eRead() const { return m_eRead; }
    // The read stopped before the file's end because the program ends.
    bool bCutByTheEnd() const { return m_bCutByTheEnd; }
    // A value its reader could not read whole (the text of a user line cut
    // short): counted with the unread lines, so the next save keeps the file
    // as it is now as "<path>.bad" first.
    void vNoteUnreadValue() { ++m_iUnreadLines; }

private:
    void vRead();
    bool bKeepDamagedCopy();
    T_IniSection* pFindSection(const char* pszSection);
    const T_IniSection* pFindSection(const char* pszSection) const;
    void vIndexSectionsFrom(size_t uFrom);

    std::vector<T_IniSection> m_vSections;
    // The named sections' folded names to their places in m_vSections.
    std::unordered_map<std::string, size_t> m_mSectionIndex;
    // Kept whole: deep Linux paths must not be cut to the old 260 bytes.
    std::string m_sPath;
    bool m_bDirty = false;
    bool m_bSaveOnRelease = false;
    int m_iUnreadLines = 0;
    bool m_bCutByTheEnd = false;  // the read stopped as the program ends
    E_FileRead m_eRead = E_FileRead::kMissing;
};
