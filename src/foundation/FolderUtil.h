#pragma once
// Folder and file utilities on program paths (Windows form, '\' separators,
// Big5 names). Paths are resolved through the platform layer: under the data
// root, each existing component matched without regard to ASCII case.
#include "foundation/FindData.h"

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A path cut into its folder levels: joining the first k parts gives the
// k-th level; every part after the first begins with its '\'.
class C_PathParts {
public:
    explicit C_PathParts(const std::string& sPath);
    std::string sJoinAll() const;
    // Parts 0 to n joined.
    std::string sJoinFirst(size_t n) const;
    size_t uCount() const { return m_vParts.size(); }
    const std::vector<std::string>& vParts() const { return m_vParts; }

private:
    std::string m_sPath;
    std::vector<std::string> m_vParts;
};

// True when the path names an existing file or folder; a trailing '\' is ignored.
bool bPathExists(const std::string& sPath);
// Creates every missing level of the path, outer first; true when all exist
// afterwards.
bool bMakeDirectoryTree(const std::string& sPath);
// Deletes a folder with everything below it; read-only files go too. Links
// are removed, never followed. Answers whether the folder itself is gone.
bool bDeleteDirectoryTree(const std::string& sPath);
// Recursive: bDeleteDirectoryTree; otherwise removes the folder only when empty.
bool bRemoveDirectory(const std::string& sPath, bool bRecursive);
// Sum of the sizes of all files below the folder (links not followed).
int64_t i64DirectorySize(const std::string& sPath);
// printf of at most 255 characters to a descriptor; answers the write's result.
int iFdPrintf(int iFd, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
// File length in bytes, 0 when it cannot be opened.
int64_t lFileLength(const std::string& sPath);
bool bFileStat(const std::string& sPath, struct stat& rStat);

// Copies a file and gives the copy the source's times. Codes: 0 copied,
// 1 null argument, 2 no source, 4 source cannot be opened, 5 destination
// cannot be created, 6 no memory, 7 short read, 8 short write, -1 times
// could not be read. On 7, 8 and -1 the destination is deleted.
int bCopyFileKeepTime(const char* pszSource, const char* pszDestination);

// Replaces the file with the bytes as one step: written to a temporary file
// beside it, checked, then renamed over it. On failure the old file stays.
// The new file keeps the mode of the one it replaces, or iMode when given
// (0600 for the user's own records).
bool bWriteFileAtomic(const std::string& sPath, const std::string& sBytes, int iMode = -1);
// The temporary files such a save leaves when the process is killed in it
// ("." name ".tq" pid "_" serial), anywhere below the data root but those
// of a process that still runs (this one included), are deleted; answers
// their paths (native).
std::vector<std::string> vRemoveLeftoverTemporaries();

class C_FileDesc {
public:
    C_FileDesc() = default;
    explicit C_FileDesc(int iFd) : m_iFd(iFd) {}
    ~C_FileDesc() { vClose(); }
    C_FileDesc(const C_FileDesc&) = delete;
    C_FileDesc& operator=(const C_FileDesc&) = delete;

    void vClose();
    // True when it was already closed or the close succeeded.
    bool bClose();
    int iFd() const { return m_iFd; }
    void vSet(int iFd) { vClose(); m_iFd = iFd; }

private:
    int m_iFd = -1;
};

// Attribute bits of a C_FindFile entry (its creation time is the status change time).
constexpr uint32_t kFindReadOnly = 0x01;
constexpr uint32_t kFindFolder = 0x10;
constexpr uint32_t kFindNormal = 0x80;

// A folder search for a pattern such as "LOG\*.LOG" ('*' and '?', letter case
// ignored; "*.*" matches every name). "." and ".." are listed as on Windows.
class C_FindFile {
public:
    C_FindFile();
    virtual ~C_FindFile();
    C_FindFile(const C_FindFile&) = delete;
    C_FindFile& operator=(const C_FindFile&) = delete;

    bool bFindFirst(const std::string& sPattern);
    // At the end closes the search and answers false.
    bool bFindNext();
    void vFindClose();
    bool bOpen() const;
    const std::string& sFileName() const { return m_tData.sName; }
    const T_FindData& tData() const { return m_tData; }
    bool bIsFolder() const { return (m_tData.dwAttributes & kFindFolder) != 0; }

private:
    bool bStep();

    T_FindData m_tData;
    struct T_Search;
    std::unique_ptr<T_Search> m_pSearch;
};

// Windows-style wildcard match, ASCII case ignored.
bool bMatchWildcard(const std::string& sPattern, const std::string& sName);
