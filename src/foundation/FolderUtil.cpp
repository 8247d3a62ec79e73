#include "foundation/FolderUtil.h"

#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <sys/stat.h>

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
    C_PathParts parts(sPath);
    for (size_t k = 0; k < parts.uCount(); ++k) {
        std::string level = parts.sJoinFirst(k);
        if (bPathExists(level)) continue;
        if (::mkdir(N_Platform::sNativePath(level).c_str(), 0755) != 0) return false;
    }
    return true;
}
