#include "history/IDUno.h"

#include "foundation/BugOut.h"
#include "history/HisFileSys.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace KIV {

bool T_SectionHeader::bRead(FILE* pFile, int16_t sExpectedVersion) {
    m_vSections.clear();
    if (!pFile || std::fseek(pFile, 0, SEEK_SET) != 0) return false;
    uint8_t n = 0;
    if (std::fread(&m_lFileLength, 1, 4, pFile) != 4) return false;
    if (m_lFileLength != llStreamLength(pFile, false)) return false;
    if (std::fread(&m_sVersion, 1, 2, pFile) != 2 || m_sVersion != sExpectedVersion) return false;
    if (std::fread(&n, 1, 1, pFile) != 1) return false;
    try {
        m_vSections.resize(n);
    } catch (const std::bad_alloc&) {
        m_vSections.clear();
        return false;
    }
    if (n && std::fread(m_vSections.data(), sizeof(T_SectionDesc), n, pFile) != n) {
        m_vSections.clear();
        return false;
    }
    return true;
}

}  // namespace KIV

C_IDUno* opIDUno = nullptr;

bool C_IDUno::bSize(uint32_t uCount) {
    m_vBlocks.clear();
    m_uStored = 0;
    try {
        uint32_t uBlocks = uCount / kBlockEntries + (uCount % kBlockEntries ? 1 : 0);
        for (uint32_t b = 0; b < uBlocks; ++b) {
            uint32_t uIn = (b + 1 < uBlocks || uCount % kBlockEntries == 0) ? kBlockEntries : uCount % kBlockEntries;
            m_vBlocks.emplace_back(new T_IDUnoEntry[uIn]);
            m_uStored += uIn;
        }
    } catch (const std::bad_alloc&) {
        m_vBlocks.clear();
        m_uStored = 0;
        return false;
    }
    return true;
}

int C_IDUno::iBlockEntries(int iBlock) const {
    if (iBlock < 0 || iBlock >= iBlockCount()) return 0;
    if (iBlock + 1 < iBlockCount()) return kBlockEntries;
    return static_cast<int>(m_uStored - static_cast<uint32_t>(iBlock) * kBlockEntries);
}

const T_IDUnoEntry& C_IDUno::tEntry(int i) const {
    if (i < 0 || static_cast<uint32_t>(i) >= m_uStored) return m_tSpare;
    return m_vBlocks[i / kBlockEntries][i % kBlockEntries];
}

bool C_IDUno::bReadSection(FILE* pFile, uint32_t uElementSize, uint32_t uCount) {
    if (uElementSize == 0 || uElementSize > kReadBuffer) return false;
    if (!bSize(uCount) || m_uStored < uCount) return false;
    std::vector<uint8_t> vBuffer(kReadBuffer);
    uint32_t uPerBatch = kReadBuffer / uElementSize;
    uint32_t uCopy = std::min<uint32_t>(uElementSize, sizeof(T_IDUnoEntry));
    for (uint32_t uDone = 0; uDone < uCount;) {
        uint32_t uBatch = std::min(uPerBatch, uCount - uDone);
        if (std::fread(vBuffer.data(), uElementSize, uBatch, pFile) != uBatch) return false;
        for (uint32_t i = 0; i < uBatch; ++i, ++uDone) {
            T_IDUnoEntry& e = m_vBlocks[uDone / kBlockEntries][uDone % kBlockEntries];
            e = T_IDUnoEntry{};
            std::memcpy(&e, &vBuffer[static_cast<size_t>(i) * uElementSize], uCopy);
        }
    }
    return true;
}

bool C_IDUno::bRead(FILE* pFile) {
    KIV::T_SectionHeader tHeader;
    if (!tHeader.bRead(pFile, 2)) return false;
    for (const auto& s : tHeader.m_vSections) {
        // Only type-0 sections are read; they come first in the file.
        if (s.m_wType != 0) continue;
        if (!bReadSection(pFile, s.m_wElementSize, s.m_wCount)) return false;
    }
    m_lCount = static_cast<int32_t>(m_uStored);
    return true;
}

int C_IDUno::iFindEntry(int k, uint16_t w) const {
    if (k < 0 || k >= 10 || m_lCount <= 0) return -1;
    for (int i = 0; i < m_lCount; ++i)
        if (static_cast<uint16_t>(tEntry(i).m_asCode[k]) == w) return i;
    return -1;
}

std::string C_IDUno::sGetCode(int k, uint16_t w) const {
    int i = iFindEntry(k, w);
    if (i < 0) return std::string();
    const T_IDUnoEntry& e = tEntry(i);
    return std::string(e.m_szCode, ::strnlen(e.m_szCode, sizeof(e.m_szCode)));
}

namespace {
std::mutex& rIDUnoLock() {
    static std::mutex s_lock;
    return s_lock;
}
}  // namespace

bool bLoadIDUno(const char* pszPath) {
    vFreeIDUno();
    auto pTable = std::make_unique<C_IDUno>();
    FILE* pFile = N_Platform::pOpenFile(pszPath ? pszPath : "iduno.stk", "rb");
    if (!pFile) return false;
    bool bOk = pTable->bRead(pFile);
    std::fclose(pFile);
    if (!bOk) {
        iBugOut(0, "[iduno.stk]讀取失敗[%s]", pszPath ? pszPath : "iduno.stk");
        return false;
    }
    std::lock_guard<std::mutex> g(rIDUnoLock());
    opIDUno = pTable.release();
    return true;
}

void vFreeIDUno() {
    std::lock_guard<std::mutex> g(rIDUnoLock());
    delete opIDUno;
    opIDUno = nullptr;
}

// The code-text look-up of the name directory may come from any thread
// while a conversion run loads the table again.
std::string sGetIDUnoCode(int k, uint16_t w) {
    std::lock_guard<std::mutex> g(rIDUnoLock());
    return opIDUno ? opIDUno->sGetCode(k, w) : std::string();
}

bool bLessKey7(const void* a, const void* b) { return std::memcmp(a, b, 7) < 0; }

bool bIsLocatorResolved(int32_t lRow, const void* pKey11) {
    if (lRow < 0 || !pKey11) return false;
    const auto* p = static_cast<const uint8_t*>(pKey11);
    int iKind = p[2] | (p[3] << 8);
    if (p[3] != 0 && p[4] == 0 && p[5] == 0 && p[6] == 0 && p[7] == 0) iKind = 4;
    return iKind < 8;
}
