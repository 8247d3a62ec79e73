#pragma once
// The handle through which one operation reads or changes one INI settings
// file. With the INI keeper active the file is the keeper's shared copy;
// without it the handle owns a private copy. The release (destructor) is
// the one point where changes reach the disk.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class C_IniFile;

class C_IniRef {
public:
    // bWriteBack: a shared file is saved on release when it was changed.
    C_IniRef(const char* pszPath, bool bWriteBack);
    // For reading: never writes the keeper's copy back on release.
    explicit C_IniRef(const char* pszPath) : C_IniRef(pszPath, false) {}
    // Without a path: a private empty file that is never saved (charts built
    // on it start from their defaults and store nothing).
    C_IniRef();
    ~C_IniRef();
    C_IniRef(const C_IniRef&) = delete;
    C_IniRef& operator=(const C_IniRef&) = delete;

    // Reopens on the path as it is on disk: with the keeper the cached copy
    // is dropped (unsaved changes are lost) and read again. A private file
    // held before is released first (saved when it was read and changed).
    bool bOpen(const char* pszPath);

    // Holds a file, and owns it or the keeper still caches it.
    bool bUsable() const;
    // The file when usable, else null.
    C_IniFile* pFile() const;
    bool bOwned() const { return m_bOwned; }
    bool bWriteBack() const { return m_bWriteBack; }

private:
    void vReleaseFile();

    std::shared_ptr<C_IniFile> m_pFile;
    bool m_bOwned = false;
    bool m_bWriteBack = false;
};

// A section or key reference: a name of at most 127 characters and its parent.
class C_IniNode {
public:
    const char* pszName() const { return m_szName; }

protected:
    explicit C_IniNode(const char* pszName);

private:
    char m_szName[128];
};

class C_IniSection : public C_IniNode {
public:
    C_IniSection(C_IniRef& rParent, const char* pszName) : C_IniNode(pszName), m_pParent(&rParent) {}
    C_IniRef& rRef() const { return *m_pParent; }

private:
    C_IniRef* m_pParent;
};

// The charts' name for a section reference.
using T_IniSectionRef = C_IniSection;

class C_IniKey : public C_IniNode {
public:
    C_IniKey(const C_IniSection& rParent, const char* pszName) : C_IniNode(pszName), m_pParent(&rParent) {}
    const C_IniSection& rSection() const { return *m_pParent; }

    // The value as a C integer literal (decimal, 0x hexadecimal, 0 octal);
    // 0 when unusable, missing or empty.
    int32_t lReadInt() const;
    // Writes the value as decimal text.
    bool bWriteInt(int32_t lValue) const;

private:
    const C_IniSection* m_pParent;
};

// Copies the value (or the default, "" for null) into the buffer; leaves the
// buffer as it was on an unusable reference. Answers the buffer.
char* sIniGetValue(const C_IniKey& rKey, char* pBuffer, size_t uSize, const char* pszDefault);
// The value, or the default when unusable or missing.
std::string sIniGetText(const C_IniKey& rKey, const char* pszDefault = "");
// The value through strtol in the base, clamped to 32 bits. Unusable, missing
// or empty: the default, or -1 in strict mode.
int32_t lIniGetInt(const C_IniKey& rKey, int iBase, int32_t lDefault, bool bStrict = false);
// Sets the key (null removes it); false on an unusable reference.
bool bIniSetValue(const C_IniKey& rKey, const char* pszValue);
bool bIniSetValue2(const C_IniSection& rSection, const char* pszKey, const char* pszValue);
