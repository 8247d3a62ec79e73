#pragma once
// The process-wide cache of open INI files: while it exists, every place
// that opens the same file shares one copy. At most one keeper exists.
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

class C_IniFile;

class EXP_MoreThanOneIniKeeper : public std::logic_error {
public:
    EXP_MoreThanOneIniKeeper() : std::logic_error("EXP_MoreThanOneIniKeeper") {}
};

class C_IniKeeper {
public:
    // Throws EXP_MoreThanOneIniKeeper when a keeper exists already.
    C_IniKeeper();
    // Releases every cached file (changed files read from disk are saved).
    virtual ~C_IniKeeper();
    C_IniKeeper(const C_IniKeeper&) = delete;
    C_IniKeeper& operator=(const C_IniKeeper&) = delete;

    // The cached file of the path, read and cached when absent. Shared
    // ownership keeps a file alive for a reference that still holds it
    // after the keeper dropped it.
    std::shared_ptr<C_IniFile> pGetFile(const char* pszPath);
    // Forgets the path's file without saving it.
    void vDropFile(const char* pszPath);
    // Releases (saving as usual) and forgets the file whose stored path is
    // exactly this text.
    void vRemoveFile(const char* pszPath);
    // Whether this very object is still cached.
    bool bHolds(const C_IniFile* pFile);

    // The full path under which a path is cached: absolute, native, "." and
    // ".." resolved by name (the file need not exist).
    static std::string sFullPath(const char* pszPath);

private:
    size_t uLowerBound(const std::string& sFull) const;

    std::mutex m_lock;
    std::vector<std::shared_ptr<C_IniFile>> m_vFiles;  // sorted by path, case folded
};

// The keeper, or null while none exists.
C_IniKeeper* pIniKeeper();
bool bIniKeeperActive();
// Creates the keeper when there is none / destroys it, saving as above.
void vCreateIniKeeper();
void vDestroyIniKeeper();
