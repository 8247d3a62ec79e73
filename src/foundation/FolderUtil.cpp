/*
 * Creates, deletes and measures folder trees, copies and replaces files, clears what interrupted
 * saves left, and lists folders by wildcard. The public functions turn a program path into a
 * native one and pass it to helpers that recurse on native paths. Program paths and patterns are
 * cut by Big5 character, since a second byte can look like '\'. bWriteFileAtomic and
 * vRemoveLeftoverTemporaries share one form of temporary name and have to change together.
 * C_FileDesc and T_Search close what they hold, so early returns need no clean-up of their own.
 */
#include "foundation/FolderUtil.h"

#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <signal.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

constexpr size_t kCopyChunk = 60000;
// A pause follows each failed try, the last one too, so a file that cannot be removed costs 11
// pauses of 50 ms, about half a second.
constexpr int kDeleteTries = 11;
constexpr uint32_t kDeletePauseMs = 50;

// Takes off one trailing separator at most; a lone "\" stays, so the root does not become an empty
// path.
std::string sWithoutBackslash(const std::string& s) {
    size_t last = N_Platform::uBig5FindLast(s, '\\');
    return (last != std::string::npos && last + 1 == s.size() && s.size() > 1) ? s.substr(0, last) : s;
}

// Characters of Big5 text, each 1 or 2 bytes.
std::vector<std::string> vChars(const std::string& s) {
    // Splitting first lets '?' stand for one whole character and keeps a second byte from being
    // taken for a wildcard. The loop relies on uBig5CharLen answering at least 1.
    std::vector<std::string> v;
    for (size_t i = 0; i < s.size();) {
        size_t n = N_Platform::uBig5CharLen(s, i);
        v.emplace_back(s.substr(i, n));
        i += n;
    }
    return v;
}

bool bSameChar(const std::string& a, const std::string& b) {
    return N_Platform::bBig5EqualNoCase(a, b);
}

bool bMatchChars(const std::vector<std::string>& p, const std::vector<std::string>& n) {
    size_t ip = 0, in = 0;
    // Iterative star matching with one back-track point.
    size_t starP = std::string::npos, starN = 0;
    // Only the latest star is remembered: an earlier one that took as little as it could never
    // needs to take more. "*ab" against "aab" fails at the second 'a', returns to just after the
    // star with the name moved on by one, and then matches.
    while (in < n.size()) {
        // The star is tested before equality, so it acts as a wildcard even where the name itself
        // holds a '*'.
        if (ip < p.size() && p[ip] == "*") {
            starP = ip++;
            starN = in;
        } else if (ip < p.size() && (p[ip] == "?" || bSameChar(p[ip], n[in]))) {
            ++ip;
            ++in;
        } else if (starP != std::string::npos) {
            ip = starP + 1;
            in = ++starN;
        } else {
            return false;
        }
    }
    while (ip < p.size() && p[ip] == "*") ++ip;
    // Once the name is used up, only stars may be left in the pattern, since a star can stand for
    // nothing.
    return ip == p.size();
}

// Removes one file, making it writable first, with a few retries for a file
// another program holds for a moment.
bool bDeleteFileRetry(const std::string& sNative) {
    struct stat st;
    // Links are left out because chmod follows them and would change the mode of the target.
    if (::lstat(sNative.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        ::chmod(sNative.c_str(), st.st_mode | S_IWUSR);
    for (int i = 0; i < kDeleteTries; ++i) {
        // A file that is already gone counts as deleted.
        if (::unlink(sNative.c_str()) == 0 || errno == ENOENT) return true;
        N_Platform::vSleep(kDeletePauseMs);
    }
    return false;
}

// Works depth first on native paths and refuses anything but a real folder; a link to a folder
// fails the lstat test.
bool bDeleteNativeTree(const std::string& sNative) {
    struct stat st;
    if (::lstat(sNative.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // A read-only folder does not keep its content from being deleted.
    if (!(st.st_mode & S_IWUSR)) ::chmod(sNative.c_str(), st.st_mode | S_IWUSR | S_IXUSR);
    if (DIR* d = ::opendir(sNative.c_str())) {
        // The names are collected and the folder closed before anything is deleted. That keeps the
        // listing apart from the changes, and leaves no folder open while the recursion goes
        // deeper.
        std::vector<std::string> names;
        while (dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            names.emplace_back(e->d_name);
        }
        ::closedir(d);
        // Failures of single children are not reported here: whatever remains makes the final
        // rmdir fail, and that is the answer the caller gets.
        for (const auto& name : names) {
            std::string child = sNative + "/" + name;
            struct stat cs;
            if (::lstat(child.c_str(), &cs) != 0) continue;
            if (S_ISDIR(cs.st_mode))
                bDeleteNativeTree(child);
            else
                bDeleteFileRetry(child);  // a link is removed itself, never followed
        }
    }
    return ::rmdir(sNative.c_str()) == 0;
}

// A folder that cannot be opened counts as 0, so the total may be too low but the call never
// fails. Subfolders are visited after the close, which keeps one descriptor in use at any depth.
int64_t i64NativeSize(const std::string& sNative) {
    int64_t total = 0;
    DIR* d = ::opendir(sNative.c_str());
    if (!d) return 0;
    std::vector<std::string> folders;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        std::string child = sNative + "/" + e->d_name;
        struct stat st;
        if (::lstat(child.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            folders.push_back(child);
        else if (S_ISREG(st.st_mode))
            total += st.st_size;
    }
    ::closedir(d);
    for (const auto& f : folders) total += i64NativeSize(f);
    return total;
}

// Reads exactly n bytes, putting partial reads together; the end of the file before that is a
// failure. A read broken off by a signal is repeated.
bool bReadAll(int fd, char* p, size_t n) {
    while (n > 0) {
        ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The counterpart of bReadAll: a partial write goes on from where it stopped, so true means the
// system took all n bytes.
bool bWriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t r = ::write(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// Gives each save in this process its own temporary name, so two threads saving the same file do
// not collide.
std::atomic<unsigned> g_uTempSerial{0};

}  // namespace

// "C:\A\B" becomes "C:\A" and "\B": the separator at 2 belongs to the drive, the one at 4 starts a
// new part. An empty path, one that begins with ':' and a lone "\" give no parts.
C_PathParts::C_PathParts(const std::string& sPath) : m_sPath(sPath) {
    if (sPath.empty() || sPath[0] == ':') return;
    std::string s = sPath;
    size_t lastSep = N_Platform::uBig5FindLast(s, '\\');
    if (lastSep != std::string::npos && lastSep + 1 == s.size()) s.pop_back();
    if (s.empty()) return;
    // Cut before every '\' that ends a folder name, but not the first
    // character, the one after a drive letter, nor the first one of a path
    // that starts with a dot.
    std::vector<size_t> cuts;
    bool bDot = s[0] == '.';
    bool bFirstDotSep = true;
    size_t i = 0;
    while (i < s.size()) {
        size_t n = N_Platform::uBig5CharLen(s, i);
        if (n == 1 && s[i] == '\\') {
            bool keep = (i == 0) || (i == 2 && s[1] == ':');
            // Keeps the dot together with the first name: ".\A\B" becomes ".\A" and "\B", so "."
            // is no level of its own.
            if (bDot && bFirstDotSep) {
                keep = true;
                bFirstDotSep = false;
            }
            if (!keep) cuts.push_back(i);
        }
        i += n;
    }
    size_t start = 0;
    for (size_t c : cuts) {
        m_vParts.push_back(s.substr(start, c - start));
        start = c;
    }
    m_vParts.push_back(s.substr(start));
}

// sJoinFirst takes the index of the last part, not a count; the test for no parts keeps the
// subtraction from wrapping below zero.
std::string C_PathParts::sJoinAll() const { return sJoinFirst(m_vParts.size() ? m_vParts.size() - 1 : 0); }

std::string C_PathParts::sJoinFirst(size_t n) const {
    std::string r;
    for (size_t k = 0; k <= n && k < m_vParts.size(); ++k) r += m_vParts[k];
    return r;
}

bool bPathExists(const std::string& sPath) {
    if (sPath.empty()) return false;
    return N_Platform::bPathExists(sPath);
}

bool bMakeDirectoryTree(const std::string& sPath) {
    if (sPath.empty()) return false;
    // A tree that is there already needs no look-up level by level.
    if (N_Platform::bIsFolder(sPath)) return true;
    C_PathParts parts(sPath);
    // mkdir creates one level at a time, so the parents have to come first. Levels made before a
    // failure are left in place.
    for (size_t k = 0; k < parts.uCount(); ++k) {
        std::string level = parts.sJoinFirst(k);
        if (bPathExists(level)) continue;
        // Another thread may create the same level at the same moment.
        if (::mkdir(N_Platform::sNativePath(level).c_str(), 0777) != 0 && !N_Platform::bIsFolder(level))
            return false;
    }
    return true;
}

bool bDeleteDirectoryTree(const std::string& sPath) {
    if (sPath.empty()) return false;
    return bDeleteNativeTree(N_Platform::sNativePath(sWithoutBackslash(sPath)));
}

// Without recursion, rmdir itself refuses a folder that still has content. Joining the parts again
// drops a trailing '\'.
bool bRemoveDirectory(const std::string& sPath, bool bRecursive) {
    if (bRecursive) return bDeleteDirectoryTree(sPath);
    C_PathParts parts(sPath);
    if (parts.uCount() == 0) return false;
    return ::rmdir(N_Platform::sNativePath(parts.sJoinAll()).c_str()) == 0;
}

int64_t i64DirectorySize(const std::string& sPath) {
    return i64NativeSize(N_Platform::sNativePath(sWithoutBackslash(sPath)));
}

// vsnprintf answers the length the full text would have had, so it is cut to what the buffer
// holds: 300 characters are written as 255. The write is not repeated, and a short one shows in
// the result.
int iFdPrintf(int iFd, const char* pszFormat, ...) {
    char buf[256];
    va_list args;
    va_start(args, pszFormat);
    int n = std::vsnprintf(buf, sizeof buf, pszFormat, args);
    va_end(args);
    if (n < 0) return -1;
    size_t len = std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1);
    return static_cast<int>(::write(iFd, buf, len));
}

// 0 stands both for an empty file and for one that could not be opened; callers that must tell
// them apart need bFileStat.
int64_t lFileLength(const std::string& sPath) {
    struct stat st;
    return bFileStat(sPath, st) ? static_cast<int64_t>(st.st_size) : 0;
}

// Opens the file instead of asking by path, so a file that exists but may not be read answers
// false.
bool bFileStat(const std::string& sPath, struct stat& rStat) {
    C_FileDesc fd(::open(N_Platform::sNativePath(sPath).c_str(), O_RDONLY | O_CLOEXEC));
    return fd.iFd() >= 0 && ::fstat(fd.iFd(), &rStat) == 0;
}

int bCopyFileKeepTime(const char* pszSource, const char* pszDestination) {
    if (!pszSource || !pszDestination) return 1;
    std::string src = N_Platform::sNativePath(pszSource);
    std::string dst = N_Platform::sNativePath(pszDestination);
    struct stat ss;
    if (::stat(src.c_str(), &ss) != 0) return 2;
    // A folder cannot be opened as a file on Windows either.
    if (S_ISDIR(ss.st_mode)) return 4;
    C_FileDesc in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
    // errno still belongs to the open here; a call put in between could overwrite it. ENOENT means
    // that the source went away after the stat above.
    if (in.iFd() < 0) return errno == ENOENT ? 2 : 4;
    // The destination is emptied by this open, so its old content is lost even when the copy fails
    // later. bWriteFileAtomic is the one that keeps the old file.
    C_FileDesc out(::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.iFd() < 0) return 5;
    // Asked again through the descriptor, so that size and times belong to the file being read
    // even if the path was replaced since the first stat.
    if (::fstat(in.iFd(), &ss) != 0) {
        out.vClose();
        ::unlink(dst.c_str());
        return -1;
    }
    size_t total = static_cast<size_t>(ss.st_size);
    size_t chunk = total < kCopyChunk ? total : kCopyChunk;
    // An empty source still asks for one byte. With nothrow, a null pointer means no memory and
    // becomes a code instead of an exception.
    std::unique_ptr<char[]> buf(new (std::nothrow) char[chunk ? chunk : 1]);
    if (!buf) return 6;
    auto fail = [&](int code) {
        out.vClose();
        ::unlink(dst.c_str());
        return code;
    };
    // Full chunks, then the remainder, each checked: a short copy is an error.
    for (size_t done = 0; done < total;) {
        // A source of 130000 bytes goes in pieces of 60000, 60000 and 10000.
        size_t n = std::min(chunk, total - done);
        if (!bReadAll(in.iFd(), buf.get(), n)) return fail(7);
        if (!bWriteAll(out.iFd(), buf.get(), n)) return fail(8);
        done += n;
    }
    // Set after the last write, because each write moves the modification time.
    struct timespec times[2] = {ss.st_atim, ss.st_mtim};
    if (::futimens(out.iFd(), times) != 0) return fail(-1);
    // Some file systems report a failed write only at the close, so its result decides too.
    if (!out.bClose()) return fail(8);
    return 0;
}

bool bWriteFileAtomic(const std::string& sPath, const std::string& sBytes, int iMode) {
    if (sPath.empty()) return false;
    std::string target = N_Platform::sNativePath(sPath);
    // A file there that could not be read is never replaced while the program runs.
    if (bUnreadThisRun(target)) {
        iBugOut(0, "檔案[%s]讀不到, 不寫入", target.c_str());
        vTellRefusedUnreadSave(target);
        return false;
    }
    // The temporary file goes into the target's own folder, as rename cannot move a file to
    // another file system.
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) return false;
    // A save of "a.dat" by process 123 with serial 4 goes to ".a.dat.tq123_4". bLeftoverTemporary
    // reads this form back.
    std::string temp = folder + "/." + name + ".tq" + std::to_string(::getpid()) + "_" +
                       std::to_string(g_uTempSerial.fetch_add(1));
    // O_EXCL makes the open fail when the name is taken, so no other file is overwritten.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, iMode >= 0 ? iMode : 0666);
    if (fd < 0) return false;
    bool ok = bWriteAll(fd, sBytes.data(), sBytes.size());
    struct stat st;
    // The mode given to open is narrowed by the umask; fchmod sets it exactly. Without iMode the
    // old file's bits are carried over, and a new file keeps what open gave it.
    if (iMode >= 0)
        ::fchmod(fd, static_cast<mode_t>(iMode));
    else if (ok && ::stat(target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    // The bytes must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // The close stands first in the expression so that it runs even after an earlier failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

namespace {
// "." name ".tq" digits "_" digits; the digits after ".tq" are the pid.
bool bLeftoverTemporary(const std::string& sName, long& lPid) {
    if (sName.size() < 7 || sName[0] != '.') return false;
    // Searched from the right, since the saved file's own name may contain ".tq". At least one
    // character must stand between the leading dot and the mark.
    const size_t uTq = sName.rfind(".tq");
    if (uTq == std::string::npos || uTq < 2) return false;
    const size_t uBar = sName.find('_', uTq + 3);
    if (uBar == std::string::npos || uBar == uTq + 3 || uBar + 1 >= sName.size()) return false;
    for (size_t i = uTq + 3; i < sName.size(); ++i)
        if (i != uBar && (sName[i] < '0' || sName[i] > '9')) return false;
    // strtol stops at the '_', so only the pid is read.
    lPid = std::strtol(sName.c_str() + uTq + 3, nullptr, 10);
    return true;
}
}  // namespace

// A leftover is deleted only when the process in its name is gone. Signal 0 delivers nothing and
// just asks whether the pid exists; EPERM means it does, under another user. Pid 0 is kept away
// from kill, where it would mean the caller's own process group.
std::vector<std::string> vRemoveLeftoverTemporaries() {
    namespace fs = std::filesystem;
    std::vector<std::string> v;
    std::error_code ec;
    const std::string sRoot = N_Platform::sDataRoot().empty() ? std::string(".") : N_Platform::sDataRoot();
    const long lOwn = static_cast<long>(::getpid());
    // With an error code the iterator does not throw; an error while advancing ends the walk, and
    // the paths deleted so far are still answered.
    for (auto it = fs::recursive_directory_iterator(sRoot, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        long lPid = 0;
        // is_regular_file follows links, so links need the second test to be left alone.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (!bLeftoverTemporary(it->path().filename().string(), lPid) || lPid == lOwn) continue;
        // A process that still runs may be in the middle of its save.
        if (lPid > 0 && lPid <= INT_MAX && (::kill(static_cast<pid_t>(lPid), 0) == 0 || errno == EPERM)) continue;
        if (::unlink(it->path().c_str()) == 0) v.push_back(it->path().string());
    }
    return v;
}

void C_FileDesc::vClose() {
    if (m_iFd >= 0) ::close(m_iFd);
    m_iFd = -1;
}

// The descriptor is forgotten even when close fails: Linux frees the number anyway, and a second
// close could hit a file opened since.
bool C_FileDesc::bClose() {
    if (m_iFd < 0) return true;
    int r = ::close(m_iFd);
    m_iFd = -1;
    return r == 0;
}

// Owns the open folder, so resetting or replacing the pointer closes it. A non-null m_pSearch
// therefore means that a search is open.
struct C_FindFile::T_Search {
    DIR* pDir = nullptr;
    std::string sFolder;  // native
    std::string sPattern;
    ~T_Search() {
        if (pDir) ::closedir(pDir);
    }
};

C_FindFile::C_FindFile() = default;
// Defined here because unique_ptr needs the full T_Search to destroy it, and the header only
// declares that type.
C_FindFile::~C_FindFile() = default;

bool C_FindFile::bOpen() const { return m_pSearch != nullptr; }

void C_FindFile::vFindClose() { m_pSearch.reset(); }

bool C_FindFile::bFindFirst(const std::string& sPattern) {
    vFindClose();
    std::string folder, pattern;
    N_Platform::vSplitWinPath(sPattern, folder, pattern);
    auto s = std::make_unique<T_Search>();
    s->sFolder = N_Platform::sNativePath(folder.empty() ? std::string(".") : folder);
    s->pDir = ::opendir(s->sFolder.c_str());
    if (!s->pDir) return false;
    // A path that ends in '\' has no name pattern and lists the whole folder.
    s->sPattern = pattern.empty() ? std::string("*") : pattern;
    // The search is stored only once its folder is open, so a failed bFindFirst leaves bOpen
    // false.
    m_pSearch = std::move(s);
    return bStep();
}

bool C_FindFile::bFindNext() {
    if (!m_pSearch) return false;
    return bStep();
}

// Needs an open search. At the end it closes the search but leaves m_tData on the last entry
// found.
bool C_FindFile::bStep() {
    while (dirent* e = ::readdir(m_pSearch->pDir)) {
        std::string name = e->d_name;
        if (!bMatchWildcard(m_pSearch->sPattern, name)) continue;
        struct statx st {};
        std::string full = m_pSearch->sFolder + "/" + name;
        if (::statx(AT_FDCWD, full.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) continue;
        // Starts from an empty record, since the attribute bits below are added with |= and would
        // otherwise pile up from entry to entry.
        m_tData = T_FindData();
        m_tData.sName = name;
        // Folders and links report 0, unlike W_Find, which passes on whatever size the system
        // gives.
        m_tData.llSize = S_ISREG(st.stx_mode) ? static_cast<int64_t>(st.stx_size) : 0;
        m_tData.llAccessTime = st.stx_atime.tv_sec;
        m_tData.llWriteTime = st.stx_mtime.tv_sec;
        // The birth time where the file system keeps one, else the last
        // write: the status-change time moves with every rename or chmod.
        m_tData.llCreateTime = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec;
        if (S_ISDIR(st.stx_mode)) m_tData.dwAttributes |= kFindFolder;
        if (!(st.stx_mode & S_IWUSR)) m_tData.dwAttributes |= kFindReadOnly;
        // The normal bit stands alone: it is set only when the entry is neither a folder nor
        // read-only.
        if (!m_tData.dwAttributes) m_tData.dwAttributes = kFindNormal;
        return true;
    }
    vFindClose();
    return false;
}

bool bMatchWildcard(const std::string& sPattern, const std::string& sName) {
    auto p = vChars(sPattern);
    auto n = vChars(sName);
    if (bMatchChars(p, n)) return true;
    // "X*.*" also matches names without a dot, as the Windows search does.
    if (p.size() >= 2 && p[p.size() - 2] == "." && p.back() == "*") {
        // "LOG*.*" fails on "LOG1" for want of a dot; without its last two characters it is "LOG*"
        // and matches. In the same way "README.*" finds "README".
        p.resize(p.size() - 2);
        return bMatchChars(p, n);
    }
    return false;
}
