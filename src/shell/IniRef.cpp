#include "shell/IniRef.h"

#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"
#include "platform/Big5.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Only this many characters of a value are read as a number.
constexpr size_t kNumberChars = 98;

// strtol as on the 32-bit original: out-of-range values clamp to 32 bits.
int32_t lStrtol32(const char* pszValue, int iBase) {
    char buf[kNumberChars + 1];
    std::strncpy(buf, pszValue, kNumberChars);
    buf[kNumberChars] = 0;
    long long v = std::strtoll(buf, nullptr, iBase);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

C_IniRef::C_IniRef(const char* pszPath, bool bWriteBack) : m_bWriteBack(bWriteBack) {
    if (C_IniKeeper* k = pIniKeeper()) {
        m_pFile = k->pGetFile(pszPath);
        m_bOwned = false;
    } else {
        m_pFile = std::make_shared<C_IniFile>(pszPath);
        m_bOwned = true;
    }
}

C_IniRef::C_IniRef() : m_pFile(std::make_shared<C_IniFile>(nullptr)), m_bOwned(true) {}

C_IniRef::~C_IniRef() { vReleaseFile(); }

void C_IniRef::vReleaseFile() {
    if (!m_pFile) return;
    if (m_bOwned) {
        m_pFile->vRelease();
    } else if (m_bWriteBack && m_pFile->bDirty() && m_pFile->bSaveOnRelease() && bUsable()) {
        // Like a private copy, a shared file that was missing on disk is
        // not created by a release; only an explicit save creates it.
        m_pFile->bSave();
    }
    m_pFile.reset();
    m_bOwned = false;
}

bool C_IniRef::bOpen(const char* pszPath) {
    vReleaseFile();
    if (C_IniKeeper* k = pIniKeeper()) {
        k->vDropFile(pszPath);
        m_pFile = k->pGetFile(pszPath);
        m_bOwned = false;
    } else {
        m_pFile = std::make_shared<C_IniFile>(pszPath);
        m_bOwned = true;
    }
    return m_pFile != nullptr;
}

bool C_IniRef::bUsable() const {
    if (!m_pFile) return false;
    if (m_bOwned) return true;
    // A shared file counts only while the keeper that handed it out still
    // caches it: a destroyed keeper or a dropped file leaves the reference
    // unusable instead of dangling.
    C_IniKeeper* k = pIniKeeper();
    return k && k->bHolds(m_pFile.get());
}

C_IniFile* C_IniRef::pFile() const { return bUsable() ? m_pFile.get() : nullptr; }

C_IniNode::C_IniNode(const char* pszName) {
    std::string name = pszName ? pszName : "";
    size_t n = N_Platform::uBig5CutPos(name, sizeof m_szName - 1);
    std::memcpy(m_szName, name.data(), n);
    m_szName[n] = 0;
}

int32_t C_IniKey::lReadInt() const {
    C_IniFile* f = rSection().rRef().pFile();
    if (!f) return 0;
    const char* v = f->pGetValue(pszName(), rSection().pszName());
    if (!v || !*v) return 0;
    return lStrtol32(v, 0);
}

bool C_IniKey::bWriteInt(int32_t lValue) const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", lValue);
    return bIniSetValue(*this, buf);
}

char* sIniGetValue(const C_IniKey& rKey, char* pBuffer, size_t uSize, const char* pszDefault) {
    if (C_IniFile* f = rKey.rSection().rRef().pFile())
        f->iGetString(pBuffer, uSize, pszDefault ? pszDefault : "", rKey.pszName(), rKey.rSection().pszName());
    return pBuffer;
}

std::string sIniGetText(const C_IniKey& rKey, const char* pszDefault) {
    C_IniFile* f = rKey.rSection().rRef().pFile();
    const char* v = f ? f->pGetValue(rKey.pszName(), rKey.rSection().pszName()) : nullptr;
    return v ? v : (pszDefault ? pszDefault : "");
}

int32_t lIniGetInt(const C_IniKey& rKey, int iBase, int32_t lDefault, bool bStrict) {
    int32_t fallback = bStrict ? -1 : lDefault;
    C_IniFile* f = rKey.rSection().rRef().pFile();
    if (!f) return fallback;
    const char* v = f->pGetValue(rKey.pszName(), rKey.rSection().pszName());
    if (!v || !*v) return fallback;
    return lStrtol32(v, iBase);
}

bool bIniSetValue(const C_IniKey& rKey, const char* pszValue) {
    return bIniSetValue2(rKey.rSection(), rKey.pszName(), pszValue);
}

bool bIniSetValue2(const C_IniSection& rSection, const char* pszKey, const char* pszValue) {
    C_IniFile* f = rSection.rRef().pFile();
    return f && f->bSetValue(pszKey, pszValue, rSection.pszName());
}
