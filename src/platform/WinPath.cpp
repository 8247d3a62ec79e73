#include "platform/WinPath.h"

#include "platform/Big5.h"
#include "platform/FolderNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace N_Platform {
namespace {

std::mutex g_rootLock;
std::string g_sRoot;

std::string sCurrentFolder() {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::string(".") : p.string();
}

// Splits on '/' after mapping '\' to '/' by character.
std::vector<std::string> vComponents(std::string_view s) {
    std::string mapped = sBig5Replace(s, '\\', '/');
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= mapped.size()) {
        size_t pos = uBig5Find(mapped, '/', start);
        if (pos == std::string::npos) pos = mapped.size();
        if (pos > start) parts.emplace_back(mapped.substr(start, pos - start));
        start = pos + 1;
    }
    return parts;
}

bool bExists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// pbFound, when given, is told whether the resolved path existed at its
// look-up, so that a caller asking for existence needs no second lstat;
// pstAsNamed, when given, gets that lstat of a path there as named (its
// st_mode 0 otherwise).
std::string sJoinResolved(std::string base, const std::vector<std::string>& parts, bool* pbFound = nullptr,
                          struct stat* pstAsNamed = nullptr) {
    // A path that exists as named needs no look-up per folder (one lstat in
    // place of one a component: the file writers open thousands of files).
    std::string sAsNamed = base;
    for (const auto& part : parts) {
        if (part == ".") continue;
        if (sAsNamed.empty() || sAsNamed.back() != '/') sAsNamed += '/';
        sAsNamed += part;
    }
    struct stat st;
    if (::lstat(sAsNamed.c_str(), &st) == 0) {
        if (pbFound) *pbFound = true;
        if (pstAsNamed) *pstAsNamed = st;
        return sAsNamed;
    }
    if (pstAsNamed) pstAsNamed->st_mode = 0;
    bool bMissing = false;
    for (const auto& part : parts) {
        if (part == ".") continue;
        std::string next = (base.empty() || base.back() != '/') ? base + "/" + part : base + part;
        if (!bMissing && !bExists(next)) {
            std::string found;
            if (part != ".." && bFindFolderEntryNoCase(base, part, found)) {
                next = (base.back() != '/') ? base + "/" + found : base + found;
            } else {
                bMissing = true;  // the rest is created by the caller as named
            }
        }
        base = next;
    }
    // Every component was there (as named or in another case) at its look-up.
    if (pbFound) *pbFound = !bMissing && bExists(base);
    return base;
}

bool bDriveLetter(std::string_view s) {
    return s.size() >= 2 && s[1] == ':' &&
           ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

}  // namespace

void vSetDataRoot(const std::string& sNativeFolder) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(sNativeFolder, ec);
    std::lock_guard<std::mutex> lock(g_rootLock);
    g_sRoot = ec ? sNativeFolder : abs.lexically_normal().string();
    while (g_sRoot.size() > 1 && g_sRoot.back() == '/') g_sRoot.pop_back();
}

std::string sDataRoot() {
    std::lock_guard<std::mutex> lock(g_rootLock);
    if (g_sRoot.empty()) g_sRoot = sCurrentFolder();
    return g_sRoot;
}

namespace {

std::string sResolve(std::string_view sWinPath, bool* pbFound, struct stat* pstAsNamed = nullptr) {
    if (!sWinPath.empty() && sWinPath[0] == '/') {
        return sJoinResolved("/", vComponents(sWinPath), pbFound, pstAsNamed);
    }
    if (bDriveLetter(sWinPath)) sWinPath.remove_prefix(2);
    // A leading '\' on Windows means the root of the drive: here the data root.
    return sJoinResolved(sDataRoot(), vComponents(sWinPath), pbFound, pstAsNamed);
}

}  // namespace

std::string sNativePath(std::string_view sWinPath) { return sResolve(sWinPath, nullptr); }

std::string sNativePath(std::string_view sWinPath, struct ::stat& stAsNamed) {
    return sResolve(sWinPath, nullptr, &stAsNamed);
}

bool bOutsidePath(std::string_view sName, std::string& sNative) {
    if (sName.empty() || bDriveLetter(sName)) return false;
    if (sName[0] == '/' || sName[0] == '\\') return false;
    auto parts = vComponents(sName);
    if (parts.empty()) return false;
    for (const auto& p : parts)
        if (p == "..") return false;
    std::string root = sDataRoot();
    std::string path = sJoinResolved(root, parts);
    // Links: the deepest existing ancestor must stay inside the root.
    std::error_code ec;
    std::filesystem::path probe(path);
    while (!probe.empty() && !std::filesystem::exists(std::filesystem::symlink_status(probe, ec)))
        probe = probe.parent_path();
    auto real = std::filesystem::weakly_canonical(probe, ec);
    auto realRoot = std::filesystem::weakly_canonical(root, ec);
    std::string r = real.string(), rr = realRoot.string();
    if (r != rr && r.compare(0, rr.size() + 1, rr + "/") != 0) return false;
    // The root itself is no name inside it: "." would make "<root>.part" a
    // sibling of the data root.
    if (std::filesystem::weakly_canonical(path, ec) == realRoot) return false;
    sNative = path;
    return true;
}

FILE* pOpenFile(std::string_view sWinPath, const char* pszMode) {
    return std::fopen(sNativePath(sWinPath).c_str(), pszMode);
}

bool bPathExists(std::string_view sWinPath) {
    bool bFound = false;
    (void)sResolve(sWinPath, &bFound);
    return bFound;
}

bool bIsFolder(std::string_view sWinPath) {
    // The look-up's lstat of a path there as named answers for all but a
    // link, which is followed as before (the settings paths ask at every file).
    struct stat st;
    const std::string sNative = sResolve(sWinPath, nullptr, &st);
    if (st.st_mode != 0 && !S_ISLNK(st.st_mode)) return S_ISDIR(st.st_mode);
    return ::stat(sNative.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void vSplitWinPath(std::string_view sWinPath, std::string& sFolder, std::string& sName) {
    size_t a = uBig5FindLast(sWinPath, '\\');
    size_t b = uBig5FindLast(sWinPath, '/');
    size_t pos = (a == std::string_view::npos) ? b : (b == std::string_view::npos ? a : std::max(a, b));
    if (pos == std::string_view::npos) {
        sFolder.clear();
        sName = std::string(sWinPath);
    } else {
        sFolder = std::string(sWinPath.substr(0, pos + 1));
        sName = std::string(sWinPath.substr(pos + 1));
    }
}

}  // namespace N_Platform
