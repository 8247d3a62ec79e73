/*
 * Walks a native folder for names that match a pattern, and creates the folders that lead to a
 * file path. bFindFirst opens the folder and bFindNext goes on; both step through bNextMatch,
 * where bFill turns a statx result into the current entry. When bFindNext runs out, the folder
 * stays open until vClose, another bFindFirst or the destructor. bPathFound uses the same bFill,
 * so its attribute bits mean the same as those of a search.
 */
#include "foundation/Find.h"

#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Describes a link itself, so a link to a folder gets the ARCH bit, not SUBDIR. On failure d is
// left untouched.
bool bFill(const std::string& sNative, const std::string& sName, T_FindData& d) {
    struct statx stx {};
    if (::statx(AT_FDCWD, sNative.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
        return false;
    d = T_FindData{};
    d.sName = sName;
    if (S_ISDIR(stx.stx_mode)) d.dwAttributes |= FIND_ATTRIB_SUBDIR;
    else d.dwAttributes |= FIND_ATTRIB_ARCH;
    // Only the owner's write bit counts, not whether this process may write.
    if (!(stx.stx_mode & S_IWUSR)) d.dwAttributes |= FIND_ATTRIB_READONLY;
    if (!sName.empty() && sName[0] == '.' && sName != "." && sName != "..") d.dwAttributes |= FIND_ATTRIB_HIDDEN;
    d.llWriteTime = stx.stx_mtime.tv_sec;
    d.llAccessTime = stx.stx_atime.tv_sec;
    d.llCreateTime = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime.tv_sec : stx.stx_mtime.tv_sec;
    d.llSize = static_cast<int64_t>(stx.stx_size);
    return true;
}

}  // namespace

W_Find::~W_Find() { vClose(); }

void W_Find::vClose() {
    if (m_pDir) ::closedir(static_cast<DIR*>(m_pDir));
    m_pDir = nullptr;
}

bool W_Find::bFindFirst(const std::string& sPattern) {
    vClose();
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(sPattern, sFolder, sName);
    m_sFolder = N_Platform::sNativePath(sFolder.empty() ? std::string(".") : sFolder);
    // fnmatch would demand a dot for "*.*". Only this exact pattern is widened; "LOG*.*" still
    // needs one.
    m_sNamePattern = sName == "*.*" ? "*" : sName;
    m_pDir = ::opendir(m_sFolder.c_str());
    if (!m_pDir) return false;
    if (bNextMatch()) return true;
    vClose();
    return false;
}

bool W_Find::bFindNext() { return m_pDir && bNextMatch(); }

bool W_Find::bNextMatch() {
    while (dirent* e = ::readdir(static_cast<DIR*>(m_pDir))) {
        if (::fnmatch(m_sNamePattern.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
        // An entry that vanished after readdir listed it is skipped, and the search goes on.
        if (bFill(m_sFolder + "/" + e->d_name, e->d_name, m_tData)) return true;
    }
    return false;
}

bool bPathFound(const std::string& sPath, uint32_t* pAttributes) {
    // The separator is searched by Big5 character, because a second byte can equal '\'. A lone "\"
    // is kept.
    std::string s = sPath;
    // A trailing '\' names the folder itself.
    while (s.size() > 1 && N_Platform::uBig5FindLast(s, '\\') == s.size() - 1) s.pop_back();
    std::string sNative = N_Platform::sNativePath(s);
    T_FindData d;
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(s, sFolder, sName);
    if (!bFill(sNative, sName, d)) return false;
    if (pAttributes) *pAttributes = d.dwAttributes;
    return true;
}

// Walks the separators from the left, so each parent exists before its child. For "C:\A\B\x.txt"
// the one at 2 is passed over, 4 creates "C:\A", 6 creates "C:\A\B", and the walk stops there.
bool bMakeFolderPath(const std::string& sPath) {
    size_t uLast = N_Platform::uBig5FindLast(sPath, '\\');
    if (uLast == std::string::npos) return true;  // a bare name: its folder is the current one
    size_t i = 0;
    while (i < sPath.size()) {
        size_t n = N_Platform::uBig5CharLen(sPath, i);
        if (n == 1 && sPath[i] == '\\' && i > 0 && !(i == 2 && sPath[1] == ':')) {
            std::string sNative = N_Platform::sNativePath(sPath.substr(0, i));
            struct stat st;
            // lstat sees a link as a link, so one standing at a level ends the walk with false.
            if (::lstat(sNative.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) return false;
            } else if (::mkdir(sNative.c_str(), 0755) != 0) {
                return false;
            }
        }
        if (i == uLast) break;
        i += n;
    }
    struct stat st;
    // For "\x.txt" uLast is 0, and one character is kept so that the root is tested instead of an
    // empty path.
    return ::stat(N_Platform::sNativePath(sPath.substr(0, uLast == 0 ? 1 : uLast)).c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}
