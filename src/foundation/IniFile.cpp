#include "foundation/IniFile.h"

#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Longest piece of a line read at once; a longer line is read in pieces,
// each taken as a line of its own.
constexpr size_t kMaxLinePiece = 60035;

inline unsigned char cFold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

bool bBlank(char c) { return c == ' ' || c == '\t'; }
bool bControl(char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }

// Whole file, with CR LF taken as LF as a text-mode read does.
E_FileRead eReadText(const std::string& sPath, std::string& sText) {
    std::string raw;
    const E_FileRead e = eReadWholeFile(sPath, raw);
    sText.clear();
    if (e != E_FileRead::kRead) return e;
    sText.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        sText.push_back(raw[i]);
    }
    return e;
}

}  // namespace

int iIniCompareNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int d = int(cFold(static_cast<unsigned char>(a[i]))) - int(cFold(static_cast<unsigned char>(b[i])));
        if (d) return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

namespace {

// FNV-1a over the folded bytes.
uint64_t ullFoldedHash(const char* psz) {
    uint64_t h = 14695981039346656037ULL;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(psz); *p; ++p) {
        h ^= cFold(*p);
        h *= 1099511628211ULL;
    }
    return h;
}

bool bSameFolded(const std::string& a, const char* psz) {
    size_t i = 0;
    for (; i < a.size(); ++i)
        if (!psz[i] || cFold(static_cast<unsigned char>(a[i])) != cFold(static_cast<unsigned char>(psz[i])))
            return false;
    return psz[i] == '\0';
}

constexpr uint64_t kHashPart = 0xFFFFFFFF00000000ULL;

void vPutSlot(std::vector<uint64_t>& v, uint64_t ullHash, size_t uEntry) {
    const size_t uMask = v.size() - 1;
    size_t i = static_cast<size_t>(ullHash) & uMask;
    while (v[i] != 0) i = (i + 1) & uMask;
    v[i] = (ullHash & kHashPart) | (uEntry + 1);
}

// Makes the table anew for every entry, at least twice their count.
void vRebuildSlots(T_IniSection& s, size_t uAtLeast) {
    size_t n = 16;
    while (n < 2 * uAtLeast) n *= 2;
    s.vKeySlots.assign(n, 0);
    for (size_t u = 0; u < s.vEntries.size(); ++u) vPutSlot(s.vKeySlots, ullFoldedHash(s.vEntries[u].sKey.c_str()), u);
}

}  // namespace

std::ptrdiff_t iIniFindKey(const T_IniSection& s, const char* pszKey) {
    if (s.vKeySlots.empty() || !pszKey) return -1;
    const uint64_t h = ullFoldedHash(pszKey);
    const size_t uMask = s.vKeySlots.size() - 1;
    for (size_t i = static_cast<size_t>(h) & uMask;; i = (i + 1) & uMask) {
        const uint64_t v = s.vKeySlots[i];
        if (v == 0) return -1;
        const size_t uEntry = static_cast<size_t>(v & ~kHashPart) - 1;
        if ((v & kHashPart) == (h & kHashPart) && uEntry < s.vEntries.size() &&
            bSameFolded(s.vEntries[uEntry].sKey, pszKey))
            return static_cast<std::ptrdiff_t>(uEntry);
    }
}

namespace {
// Lock-free, so that the signal handler may set it.
std::atomic<bool> g_bIniReadsEnding{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Lines read between two looks at the flag.
constexpr unsigned kLinesBetweenEndChecks = 4096;
}  // namespace

void vEndIniReads(bool bEnding) { g_bIniReadsEnding.store(bEnding, std::memory_order_relaxed); }

std::string sIniFolded(const char* psz) {
    std::string s(psz ? psz : "");
    for (char& c : s) c = static_cast<char>(cFold(static_cast<unsigned char>(c)));
    return s;
}

C_IniFile::C_IniFile(const char* pszPath) {
    if (!pszPath) return;
    m_sPath = pszPath;
    vRead();
}

C_IniFile::~C_IniFile() = default;

void C_IniFile::vRead() {
    std::string text;
    m_eRead = eReadText(m_sPath, text);
    if (m_eRead != E_FileRead::kRead) return;
    std::string section;
    bool bInSection = false;
    bool bDamagedSection = false;
    size_t pos = 0;
    unsigned uLines = 0;
    while (pos < text.size()) {
        // A long file read as the program ends holds the end back no longer.
        if (++uLines % kLinesBetweenEndChecks == 0 && g_bIniReadsEnding.load(std::memory_order_relaxed)) {
            m_bCutByTheEnd = true;
            iBugOut(0, "檔案[%s]讀取中止: 程式結束", m_sPath.c_str());
            return;
        }
        // One piece: up to and including the line feed, at most kMaxLinePiece bytes.
        size_t nl = text.find('\n', pos);
        size_t end = (nl == std::string::npos) ? text.size() : nl + 1;
        if (end - pos > kMaxLinePiece) {
            // A line no whole file of settings holds: read in pieces as
            // before, and the file is kept aside before the next save.
            end = pos + kMaxLinePiece;
            ++m_iUnreadLines;
        }
        std::string line = text.substr(pos, end - pos);
        pos = end;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        // Keys and values are C strings: a NUL ends the line, so that what
        // is kept is what is trimmed.
        if (const size_t uNul = line.find('\0'); uNul != std::string::npos) {
            line.resize(uNul);
            ++m_iUnreadLines;
        }

        size_t i = 0;
        while (i < line.size() && (bBlank(line[i]) || line[i] == '\r' || line[i] == '\n')) ++i;
        if (i >= line.size() || line[i] == ';') continue;
        if (line[i] == '[') {
            size_t close = line.find(']', i + 1);
            section = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            bInSection = true;
            // A control byte in a header (a line end flipped into another
            // byte): the save would write another section name than the
            // user's, so the file is kept aside before that save; the keys of
            // a section whose name holds one are not taken (under that name a
            // save would write a file that does not read whole).
            size_t uEnd = line.size();
            while (uEnd > i && line[uEnd - 1] == '\r') --uEnd;
            bDamagedSection = std::any_of(section.begin(), section.end(), [](char c) { return bControl(c); });
            if (std::any_of(line.begin() + static_cast<std::ptrdiff_t>(i), line.begin() + static_cast<std::ptrdiff_t>(uEnd),
                            [](char c) { return bControl(c); }))
                ++m_iUnreadLines;
            continue;
        }
        if (bDamagedSection) {
            ++m_iUnreadLines;
            continue;
        }
        size_t eq = line.find('=', i);
        size_t kEnd = eq == std::string::npos ? i : eq;
        while (kEnd > i && bBlank(line[kEnd - 1])) --kEnd;
        std::string key = line.substr(i, kEnd - i);
        // No key, or a key with control bytes in it: a damaged line, which the
        // next save would lose, so the file is kept aside before that save.
        if (key.empty() || std::any_of(key.begin(), key.end(), [](char c) { return bControl(c); })) {
            ++m_iUnreadLines;
            continue;
        }
        size_t vBeg = eq + 1;
        while (vBeg < line.size() && bBlank(line[vBeg])) ++vBeg;
        size_t vEnd = line.size();
        while (vEnd > vBeg && (bBlank(line[vEnd - 1]) || line[vEnd - 1] == '\r' || line[vEnd - 1] == '\n')) --vEnd;
        std::string value = line.substr(vBeg, vEnd - vBeg);
        bSetValue(key.c_str(), value.c_str(), bInSection ? section.c_str() : nullptr);
    }
    if (m_iUnreadLines > 0) iBugOut(0, "檔案[%s]有%d行讀不到", m_sPath.c_str(), m_iUnreadLines);
    m_bSaveOnRelease = true;
}

const T_IniSection* C_IniFile::pFindSection(const char* pszSection) const {
    if (!pszSection) return nullptr;
    const auto it = m_mSectionIndex.find(sIniFolded(pszSection));
    return it == m_mSectionIndex.end() ? nullptr : &m_vSections[it->second];
}

void C_IniFile::vIndexSectionsFrom(size_t uFrom) {
    for (auto it = m_mSectionIndex.begin(); it != m_mSectionIndex.end();)
        it = it->second >= uFrom ? m_mSectionIndex.erase(it) : std::next(it);
    for (size_t u = uFrom; u < m_vSections.size(); ++u)
        if (m_vSections[u].bNamed) m_mSectionIndex.emplace(sIniFolded(m_vSections[u].sName.c_str()), u);
}

T_IniSection* C_IniFile::pFindSection(const char* pszSection) {
    return const_cast<T_IniSection*>(static_cast<const C_IniFile*>(this)->pFindSection(pszSection));
}

const char* C_IniFile::pGetValue(const char* pszKey, const char* pszSection) const {
    const T_IniSection* s = pFindSection(pszSection);
    if (!s || !pszKey) return nullptr;
    const std::ptrdiff_t i = iIniFindKey(*s, pszKey);
    return i < 0 ? nullptr : s->vEntries[static_cast<size_t>(i)].sValue.c_str();
}

int C_IniFile::iGetString(char* pBuffer, size_t uSize, const char* pszDefault, const char* pszKey,
                          const char* pszSection) const {
    const char* v = pGetValue(pszKey, pszSection);
    const char* src = v ? v : (pszDefault ? pszDefault : "");
    if (pBuffer && uSize > 0) {
        // Cut by character so that no half Big5 character is left at the end.
        size_t n = N_Platform::uBig5CutPos(src, uSize - 1);
        std::memcpy(pBuffer, src, n);
        std::memset(pBuffer + n, 0, uSize - n);
    }
    return v ? static_cast<int>(std::strlen(v)) : 0;
}

bool C_IniFile::bSetValue(const char* pszKey, const char* pszValue, const char* pszSection) {
    if (!pszKey) return false;
    T_IniSection* s = pFindSection(pszSection);
    if (!s) {
        if (!pszValue) return true;
        T_IniSection ns;
        ns.bNamed = pszSection != nullptr;
        if (pszSection) ns.sName = pszSection;
        m_vSections.push_back(std::move(ns));
        if (pszSection) m_mSectionIndex.emplace(sIniFolded(pszSection), m_vSections.size() - 1);
        s = &m_vSections.back();
    }
    const std::ptrdiff_t i = iIniFindKey(*s, pszKey);
    if (i >= 0) {
        if (pszValue) {
            s->vEntries[static_cast<size_t>(i)].sValue = pszValue;
        } else {
            // Rare: the later entries move up one place, and the index is made anew.
            s->vEntries.erase(s->vEntries.begin() + i);
            if (s->vEntries.empty()) {
                const size_t uSection = static_cast<size_t>(s - m_vSections.data());
                m_vSections.erase(m_vSections.begin() + static_cast<std::ptrdiff_t>(uSection));
                vIndexSectionsFrom(uSection);
            } else {
                vRebuildSlots(*s, s->vEntries.size());
            }
        }
    } else {
        if (!pszValue) return true;
        s->vEntries.push_back(T_IniEntry{pszKey, pszValue});
        if (2 * s->vEntries.size() > s->vKeySlots.size())
            vRebuildSlots(*s, s->vEntries.size());
        else
            vPutSlot(s->vKeySlots, ullFoldedHash(pszKey), s->vEntries.size() - 1);
    }
    m_bDirty = true;
    return true;
}

std::string C_IniFile::sFormat() const {
    std::string out;
    for (const auto& s : m_vSections) {
        if (s.bNamed) out += "[" + s.sName + "]\r\n";
        for (const auto& e : s.vEntries) out += e.sKey + "=" + e.sValue + "\r\n";
    }
    return out;
}

bool C_IniFile::bSave() {
    // Control characters are refused; bytes above 127 are allowed, since
    // Big5 folder names are printable text here.
    for (unsigned char c : m_sPath)
        if (c < 0x20 || c == 0x7F) return false;
    if (m_sPath.empty()) return false;
    // A file there that could not be read stays as it is.
    if (bThereButUnread(m_eRead)) {
        iBugOut(0, "檔案[%s]讀不到, 不寫入", m_sPath.c_str());
        vTellRefusedUnreadSave(m_sPath);
        return false;
    }
    // Read only in part: a save would lose the rest.
    if (m_bCutByTheEnd) {
        iBugOut(0, "檔案[%s]未讀完, 不寫入", m_sPath.c_str());
        return false;
    }
    if (!bKeepDamagedCopy()) return false;
    if (!bWriteFileAtomic(m_sPath, sFormat())) return false;
    m_bDirty = false;
    return true;
}

bool C_IniFile::bKeepDamagedCopy() {
    if (m_iUnreadLines == 0) return true;
    // Without the copy the save would be the loss: the file stays as it is.
    if (N_Platform::bPathExists(m_sPath) && sKeepDamagedCopy(m_sPath, "有" + std::to_string(m_iUnreadLines) + "行讀不到").empty()) return false;
    m_iUnreadLines = 0;
    return true;
}

void C_IniFile::vRelease() {
    if (m_bSaveOnRelease && m_bDirty) bSave();
    m_vSections.clear();
    m_mSectionIndex.clear();
    m_bSaveOnRelease = true;
}
