#include "foundation/IniKeeper.h"

#include "foundation/IniFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <atomic>

namespace {

std::atomic<bool> g_bKeeperExists{false};
std::mutex g_globalLock;
std::unique_ptr<C_IniKeeper> g_pKeeper;
std::atomic<C_IniKeeper*> g_pKeeperRaw{nullptr};

// The keeper lives from program start to program end.
struct T_KeeperLifetime {
    T_KeeperLifetime() { vCreateIniKeeper(); }
    ~T_KeeperLifetime() { vDestroyIniKeeper(); }
} g_keeperLifetime;

}  // namespace

C_IniKeeper::C_IniKeeper() {
    bool expected = false;
    if (!g_bKeeperExists.compare_exchange_strong(expected, true)) throw EXP_MoreThanOneIniKeeper();
}

C_IniKeeper::~C_IniKeeper() {
    std::vector<std::shared_ptr<C_IniFile>> files;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        files.swap(m_vFiles);
    }
    for (auto& f : files) f->vRelease();
    g_bKeeperExists.store(false);
}

std::string C_IniKeeper::sFullPath(const char* pszPath) {
    std::string path = pszPath ? pszPath : "";
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        path.erase(0, 2);
    std::string s = N_Platform::sBig5Replace(path, '\\', '/');
    // A leading '\' means the top of the drive: here the data root.
    std::string base = (!pszPath || pszPath[0] != '/') ? N_Platform::sDataRoot() : std::string();
    std::vector<std::string> parts;
    auto push = [&parts](const std::string& part) {
        if (part.empty() || part == ".") return;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            return;
        }
        parts.push_back(part);
    };
    for (size_t start = 0; start <= base.size();) {
        size_t pos = base.find('/', start);
        if (pos == std::string::npos) pos = base.size();
        push(base.substr(start, pos - start));
        start = pos + 1;
    }
    size_t keep = parts.size();
    for (size_t start = 0; start <= s.size();) {
        size_t pos = N_Platform::uBig5Find(s, '/', start);
        if (pos == std::string::npos) pos = s.size();
        std::string part = s.substr(start, pos - start);
        // ".." never climbs above the data root.
        if (part != ".." || parts.size() > keep) push(part);
        start = pos + 1;
    }
    // No name below the root (none given, or one that climbs back to it):
    // a file of that path would be written over the data root folder itself.
    if (parts.size() == keep) return std::string();
    std::string full;
    for (const auto& p : parts) full += "/" + p;
    return full;
}

size_t C_IniKeeper::uLowerBound(const std::string& sFull) const {
    size_t lo = 0, hi = m_vFiles.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (iIniCompareNoCase(m_vFiles[mid]->sPath(), sFull) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

std::shared_ptr<C_IniFile> C_IniKeeper::pGetFile(const char* pszPath) {
    std::string full = sFullPath(pszPath);
    std::lock_guard<std::mutex> lock(m_lock);
    size_t pos = uLowerBound(full);
    if (pos < m_vFiles.size() && iIniCompareNoCase(m_vFiles[pos]->sPath(), full) == 0) return m_vFiles[pos];
    std::shared_ptr<C_IniFile> file;
    try {
        file = std::make_shared<C_IniFile>(full.c_str());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    m_vFiles.insert(m_vFiles.begin() + static_cast<std::ptrdiff_t>(pos), file);
    return file;
}

void C_IniKeeper::vDropFile(const char* pszPath) {
    std::string full = sFullPath(pszPath);
    std::shared_ptr<C_IniFile> file;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        size_t pos = uLowerBound(full);
        if (pos >= m_vFiles.size() || iIniCompareNoCase(m_vFiles[pos]->sPath(), full) != 0) return;
        file = m_vFiles[pos];
        m_vFiles.erase(m_vFiles.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    file->vSetSaveOnRelease(false);
    file->vRelease();
}

void C_IniKeeper::vRemoveFile(const char* pszPath) {
    std::string path = pszPath ? pszPath : "";
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_vFiles.begin(); it != m_vFiles.end(); ++it) {
        if ((*it)->sPath() == path) {
            (*it)->vRelease();
            m_vFiles.erase(it);
            return;
        }
    }
}

bool C_IniKeeper::bHolds(const C_IniFile* pFile) {
    if (!pFile) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    // By the pointer alone: asked at every key a reference reads, and a
    // file's path never changes, so no path needs comparing (folded, that
    // cost more than the read itself).
    for (const auto& p : m_vFiles)
        if (p.get() == pFile) return true;
    return false;
}

C_IniKeeper* pIniKeeper() { return g_pKeeperRaw.load(std::memory_order_acquire); }

bool bIniKeeperActive() { return pIniKeeper() != nullptr; }

void vCreateIniKeeper() {
    std::lock_guard<std::mutex> lock(g_globalLock);
    if (g_pKeeper) return;
    g_pKeeper = std::make_unique<C_IniKeeper>();
    g_pKeeperRaw.store(g_pKeeper.get(), std::memory_order_release);
}

void vDestroyIniKeeper() {
    std::unique_ptr<C_IniKeeper> old;
    {
        std::lock_guard<std::mutex> lock(g_globalLock);
        g_pKeeperRaw.store(nullptr, std::memory_order_release);
        old = std::move(g_pKeeper);
    }
    old.reset();
}
