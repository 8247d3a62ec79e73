#include "history/HistoryFile.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace KIV {
namespace {

const char* const kHistoryFileSource = "Common\\hisfile";

bool bReadAll(FILE* pFile, void* p, size_t n) { return n == 0 || std::fread(p, 1, n, pFile) == n; }
bool bWriteAll(FILE* pFile, const void* p, size_t n) { return n == 0 || std::fwrite(p, 1, n, pFile) == n; }

}  // namespace

C_HisFileCore::C_HisFileCore(uint32_t uTypeSize, uint32_t uKeyBytes)
    : m_iRecordSize(uTypeSize), m_uTypeSize(uTypeSize), m_uKeyBytes(uKeyBytes) {}

C_HisFileCore::~C_HisFileCore() { vClose(); }

void C_HisFileCore::vClose() {
    if (m_pFile) {
        std::fflush(m_pFile);
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    m_bDirty = false;
}

int C_HisFileCore::iKeyOf(const void* pRecord) const {
    if (m_uKeyBytes == 2) {
        int16_t s;
        std::memcpy(&s, pRecord, 2);
        return s;
    }
    int32_t l;
    std::memcpy(&l, pRecord, 4);
    return l;
}

int64_t C_HisFileCore::llRecordOffset(uint32_t uIndex) const {
    return 4 + static_cast<int64_t>(m_dwHeaderSize) + static_cast<int64_t>(uIndex) * m_iRecordSize;
}

void C_HisFileCore::vSeekRecord(uint32_t uIndex) { bFileSeek(llRecordOffset(uIndex), SEEK_SET); }

void C_HisFileCore::vSeekReadWindow() {
    uint32_t uFirst = m_iRecordCount > m_iReadWindow ? m_iRecordCount - m_iReadWindow : 0;
    vSeekRecord(uFirst);
}

bool C_HisFileCore::bCreateOpen(const char* pszPath, bool bReadOnly) {
    vClose();
    m_bReadOnly = bReadOnly;
    m_bDirty = false;
    m_bCountDisagreed = false;
    if (!pszPath || !*pszPath) return false;
    m_sPath = pszPath;

    bool bExists = N_Platform::bPathExists(m_sPath);
    int64_t llLength = bExists ? ::lFileLength(m_sPath) : 0;
    if (bExists && llLength >= 1 && llLength < kHisNewFileBytes) {
        iBugOut(0, "[ERROR]檔案[%s]內容錯誤[%d]<=[%d]", pszPath, static_cast<int>(llLength),
                static_cast<int>(kHisNewFileBytes));
    }
    if (m_bExistingOnly && (!bExists || llLength == 0)) return false;
    // A missing or 0-byte file holds no records: readers and writers alike
    // start it anew with an empty header. An empty file is removed first; a
    // missing one has nothing to remove (and no pause to wait for).
    if (bExists && llLength == 0) bDeleteFileRetry(m_sPath, 0);

    if (!N_Platform::bPathExists(m_sPath)) {
        FILE* pNew = N_Platform::pOpenFile(m_sPath, "a+b");
        if (!pNew) return false;
        // Somebody may have created the file in the meantime: a header is
        // written only into a file that is still empty.
        bool bOk = true;
        if (llStreamLength(pNew, false) == 0) {
            uint32_t aHeader[3] = {kHisHeaderSize, m_uTypeSize, 0};
            std::fseek(pNew, 0, SEEK_SET);
            bOk = std::fwrite(aHeader, 1, sizeof(aHeader), pNew) == sizeof(aHeader);
            bOk = (std::fflush(pNew) == 0) && bOk;
        }
        std::fclose(pNew);
        if (!bOk) {
            bDeleteFileRetry(m_sPath, 0);
            vBugOutLog("刪除[%s]檔案[%s][%d]", pszPath, kHistoryFileSource, __LINE__);
            return false;
        }
    }

    const char* pszMode = bReadOnly ? "rb" : "r+b";
    for (int iTry = 0; iTry < 6; ++iTry) {
        m_pFile = N_Platform::pOpenFile(m_sPath, pszMode);
        if (m_pFile) {
            std::fseek(m_pFile, 0, SEEK_SET);
            return true;
        }
        if (iTry > 0) vHisSleep(bReadOnly ? 2000 : 200);
    }
    if (!bReadOnly) iBugOut(0, "[開檔失敗]檔案[%s]", pszPath);
    return false;
}

bool C_HisFileCore::bRepair() {
    bool bReadOnly = m_bReadOnly;
    std::string sPath = m_sPath;
    vClose();
    bDeleteFileRetry(sPath, 0);
    if (!bCreateOpen(sPath.c_str(), bReadOnly)) return false;
    m_dwHeaderSize = kHisHeaderSize;
    m_iRecordSize = m_uTypeSize;
    m_iRecordCount = 0;
    return true;
}

bool C_HisFileCore::bOnDamage(bool bDirty) {
    // A reader never deletes or rewrites: a damaged file is reported and
    // left as it is, for the writer to repair.
    if (m_bReadOnly) {
        vClose();
        return false;
    }
    if (!bRepair()) return false;
    m_bDirty = bDirty;
    vSeekReadWindow();
    return true;
}

bool C_HisFileCore::bOpen(const char* pszPath, bool bReadOnly) {
    if (!pszPath || !*pszPath) return false;
    if (!bCreateOpen(pszPath, bReadOnly)) return false;
    m_iRecordSize = m_uTypeSize;
    m_iRecordCount = 0;

    uint32_t dwHeaderSize = 0;
    std::fseek(m_pFile, 0, SEEK_SET);
    if (!bReadAll(m_pFile, &dwHeaderSize, 4) || dwHeaderSize == 0) {
        vClose();
        m_dwHeaderSize = dwHeaderSize;
        iBugOut(0, "讀歷史檔頭大小有誤 %s, m_dwHeaderSize[%ld], line[%d], file[%s]", pszPath,
                static_cast<long>(dwHeaderSize), __LINE__, kHistoryFileSource);
        return false;
    }
    m_dwHeaderSize = dwHeaderSize;

    if (dwHeaderSize > kHisHeaderSize) {
        iBugOut(0, "讀歷史檔頭資訊有誤 %s, m_dwHeaderSize[%ld], line[%d], file[%s]", pszPath,
                static_cast<long>(dwHeaderSize), __LINE__, kHistoryFileSource);
        return bOnDamage(true);
    }

    uint8_t abyBody[kHisHeaderSize] = {};
    if (!bReadAll(m_pFile, abyBody, dwHeaderSize)) {
        iBugOut(0, "讀歷史檔頭資訊有誤 %s", pszPath);
        return bOnDamage(false);
    }
    uint32_t aBody[2] = {m_iRecordSize, m_iRecordCount};
    std::memcpy(aBody, abyBody, std::min<uint32_t>(dwHeaderSize, kHisHeaderSize));
    m_iRecordSize = aBody[0];
    m_iRecordCount = aBody[1];

    int64_t llLength = llStreamLength(m_pFile, false);
    int64_t llBody = 4 + static_cast<int64_t>(dwHeaderSize);
    // Records of no size cannot be counted or read.
    if (m_iRecordSize == 0) {
        iBugOut(0, "歷史檔案大小有誤2 %s", pszPath);
        return bOnDamage(false);
    }
    // Unsigned 64 bits hold any count times any size of a damaged header.
    const uint64_t uDeclared = static_cast<uint64_t>(m_iRecordCount) * m_iRecordSize;
    if (llLength < llBody || static_cast<uint64_t>(llLength - llBody) != uDeclared) {
        iBugOut(0, "歷史檔案大小有誤2 %s", pszPath);
        m_bCountDisagreed = true;
        // Only records that the header vouches for and that are wholly
        // present are kept; a writer cuts the rest, a reader just ignores it.
        int64_t llPresent = llLength > llBody ? (llLength - llBody) / m_iRecordSize : 0;
        m_iRecordCount = static_cast<uint32_t>(std::min<int64_t>(m_iRecordCount, llPresent));
        if (!m_bReadOnly) {
            bool bOk = bWriteHeader();
            bOk = bTruncateStream(m_pFile, llRecordOffset(m_iRecordCount)) && bOk;
            if (!bOk) {
                iBugOut(0, "[開檔失敗]檔案[%s]", pszPath);
                vClose();
                return false;
            }
        }
    }

    if (!m_bReadOnly && (m_dwHeaderSize < kHisHeaderSize || m_iRecordSize < m_uTypeSize)) {
        if (!bWidenRecords()) return false;
    }
    vSeekReadWindow();
    return true;
}

bool C_HisFileCore::bWidenRecords() {
    if (!m_pFile) return false;
    if (m_dwHeaderSize < kHisHeaderSize) {
        std::vector<uint8_t> vRecords(static_cast<size_t>(m_iRecordCount) * m_iRecordSize);
        if (!bFileSeek(4 + m_dwHeaderSize, SEEK_SET) || !bReadAll(m_pFile, vRecords.data(), vRecords.size())) {
            iBugOut(0, "[His Error][%d]", 235);
            return false;
        }
        m_dwHeaderSize = kHisHeaderSize;
        if (!bFileSeek(0, SEEK_SET)) {
            iBugOut(0, "[His Error][%d]", 241);
            return false;
        }
        if (!bWriteAll(m_pFile, &m_dwHeaderSize, 4)) {
            iBugOut(0, "[His Error][%d]", 246);
            return false;
        }
        uint32_t aBody[2] = {m_iRecordSize, m_iRecordCount};
        if (!bWriteAll(m_pFile, aBody, sizeof(aBody))) {
            iBugOut(0, "[His Error][%d]", 251);
            return false;
        }
        if (!bWriteAll(m_pFile, vRecords.data(), vRecords.size()) || std::fflush(m_pFile) != 0) {
            iBugOut(0, "[His Error][%d]", 258);
            return false;
        }
    }
    if (m_iRecordSize < m_uTypeSize) {
        size_t uStored = m_iRecordSize;
        std::vector<uint8_t> vOld(m_iRecordCount * uStored);
        if (!bFileSeek(12, SEEK_SET) || !bReadAll(m_pFile, vOld.data(), vOld.size())) {
            iBugOut(0, "[His Error][%d]", 235);
            return false;
        }
        std::vector<uint8_t> vNew(static_cast<size_t>(m_iRecordCount) * m_uTypeSize, 0);
        for (uint32_t i = 0; i < m_iRecordCount; ++i)
            std::memcpy(&vNew[i * static_cast<size_t>(m_uTypeSize)], &vOld[i * uStored], uStored);
        if (!bFileSeek(12, SEEK_SET) || !bWriteAll(m_pFile, vNew.data(), vNew.size()) ||
            std::fflush(m_pFile) != 0) {
            iBugOut(0, "[His Error][%d]", 284);
            return false;
        }
        m_iRecordSize = m_uTypeSize;
        if (!bWriteHeader()) {
            iBugOut(0, "[His Error][%d]", 284);
            return false;
        }
    }
    return m_dwHeaderSize == kHisHeaderSize && m_iRecordSize >= m_uTypeSize;
}

bool C_HisFileCore::bWriteHeader() {
    if (!m_pFile) return false;
    uint32_t aHeader[3] = {m_dwHeaderSize, m_iRecordSize, m_iRecordCount};
    size_t uBody = std::min<uint32_t>(m_dwHeaderSize, kHisHeaderSize);
    if (!bFileSeek(0, SEEK_SET)) return false;
    bool bOk = bWriteAll(m_pFile, aHeader, 4 + uBody);
    return (std::fflush(m_pFile) == 0) && bOk;
}

void C_HisFileCore::vWriteHeader() { bWriteHeader(); }

void C_HisFileCore::vTruncate() {
    if (!m_pFile) return;
    bTruncateStream(m_pFile, llRecordOffset(m_iRecordCount));
}

int C_HisFileCore::iReadRaw(void* pBuffer, uint32_t n) {
    if (!m_pFile || !pBuffer || n == 0) return 0;
    if (m_iRecordSize == m_uTypeSize) {
        size_t uGot = std::fread(pBuffer, 1, static_cast<size_t>(n) * m_uTypeSize, m_pFile);
        return static_cast<int>(uGot / m_uTypeSize);
    }
    // Older or newer stored layout: each record brings its leading bytes.
    // The buffer never exceeds what the file still holds.
    int64_t llLeft = llStreamLength(m_pFile, !m_bReadOnly) - ::ftello(m_pFile);
    int64_t llWant = std::min<int64_t>(static_cast<int64_t>(n) * m_iRecordSize, std::max<int64_t>(llLeft, 0));
    std::vector<uint8_t> vTemp(static_cast<size_t>(llWant));
    size_t uWhole = std::fread(vTemp.data(), 1, vTemp.size(), m_pFile) / m_iRecordSize;
    size_t uCopy = std::min(m_iRecordSize, m_uTypeSize);
    auto* pOut = static_cast<uint8_t*>(pBuffer);
    for (size_t i = 0; i < uWhole; ++i)
        std::memcpy(pOut + i * m_uTypeSize, &vTemp[i * m_iRecordSize], uCopy);
    return static_cast<int>(uWhole);
}

int C_HisFileCore::iReadLastRaw(void* pBuffer, uint32_t n) {
    if (!m_pFile) return 0;
    vSeekRecord(m_iRecordCount > n ? m_iRecordCount - n : 0);
    return iReadRaw(pBuffer, n);
}

int C_HisFileCore::iReadRaw(uint32_t uIndex, void* pBuffer, uint32_t n) {
    if (!m_pFile || uIndex > m_iRecordCount) return 0;
    vSeekRecord(uIndex);
    return iReadRaw(pBuffer, n);
}

bool C_HisFileCore::bReadKeyAt(uint32_t uIndex, int& iKey) {
    uint8_t aby[4] = {};
    vSeekRecord(uIndex);
    if (!m_pFile || std::fread(aby, 1, m_uKeyBytes, m_pFile) != m_uKeyBytes) return false;
    iKey = iKeyOf(aby);
    return true;
}

bool C_HisFileCore::bFindDate(int iKey, uint32_t& uIndex) {
    uIndex = 0;
    if (!m_pFile || m_iRecordCount == 0) return false;
    int64_t lo = 0, hi = static_cast<int64_t>(m_iRecordCount) - 1;
    int kLo = 0, kHi = 0;
    if (!bReadKeyAt(static_cast<uint32_t>(hi), kHi)) return false;
    if (iKey > kHi) {
        uIndex = static_cast<uint32_t>(hi + 1);
        return false;
    }
    if (iKey == kHi) {
        uIndex = static_cast<uint32_t>(hi);
        return true;
    }
    if (!bReadKeyAt(0, kLo)) return false;
    if (iKey <= kLo) {
        uIndex = 0;
        return iKey == kLo;
    }
    while (lo < hi) {
        // Interpolated probe. Files written elsewhere may hold equal or
        // unsorted keys: the quotient is guarded and the probe kept inside
        // [lo, hi], so such a file gives a wrong index, never a fault.
        int64_t pos = lo;
        if (kHi != kLo) {
            float f = static_cast<float>(static_cast<int64_t>(iKey) - kLo) /
                      static_cast<float>(static_cast<int64_t>(kHi) - kLo);
            f = f * static_cast<float>(hi - lo) + static_cast<float>(lo);
            if (f >= static_cast<float>(hi)) pos = hi;
            else if (f > static_cast<float>(lo)) pos = static_cast<int64_t>(f);
        }
        uIndex = static_cast<uint32_t>(pos);
        if (iKey < kLo) {
            uIndex = static_cast<uint32_t>(lo);
            return false;
        }
        if (iKey > kHi) {
            uIndex = static_cast<uint32_t>(hi + 1);
            return false;
        }
        int kPos = 0;
        if (!bReadKeyAt(static_cast<uint32_t>(pos), kPos)) {
            uIndex = static_cast<uint32_t>(lo);
            return false;
        }
        if (iKey < kPos) {
            hi = pos - 1;
            if (hi < lo) break;
            if (!bReadKeyAt(static_cast<uint32_t>(hi), kHi)) break;
        } else if (iKey == kPos) {
            uIndex = static_cast<uint32_t>(pos);
            return true;
        } else {
            lo = pos + 1;
            if (lo > hi) break;
            if (!bReadKeyAt(static_cast<uint32_t>(lo), kLo)) break;
        }
    }
    if (lo <= hi && lo < static_cast<int64_t>(m_iRecordCount) && iKey == kLo) {
        uIndex = static_cast<uint32_t>(lo);
        return true;
    }
    uIndex = static_cast<uint32_t>(lo <= hi && iKey > kLo ? lo + 1 : lo);
    return false;
}

bool C_HisFileCore::bGetFirstLastDate(int& iFirst, int& iLast) {
    iFirst = iLast = 0;
    if (!m_pFile || m_iRecordCount == 0) return false;
    vSeekReadWindow();
    std::vector<uint8_t> vRec(m_uTypeSize);
    for (uint32_t i = 0; i < m_iRecordCount; ++i) {
        if (iReadRaw(vRec.data(), 1) != 1) break;
        iFirst = iKeyOf(vRec.data());
        if (iFirst != 0) break;
    }
    if (m_iRecordCount > 1) {
        int64_t llEnd = llStreamLength(m_pFile, !m_bReadOnly);
        if (bFileSeek(llEnd - m_iRecordSize, SEEK_SET) && iReadRaw(vRec.data(), 1) == 1)
            iLast = iKeyOf(vRec.data());
    } else {
        iLast = iFirst;
    }
    return true;
}

void C_HisFileCore::vToStored(const void* pRecords, uint32_t n, std::string& sOut) const {
    const auto* p = static_cast<const char*>(pRecords);
    if (m_iRecordSize == m_uTypeSize) {
        sOut.append(p, static_cast<size_t>(n) * m_uTypeSize);
        return;
    }
    size_t uCopy = std::min(m_iRecordSize, m_uTypeSize);
    for (uint32_t i = 0; i < n; ++i) {
        sOut.append(p + static_cast<size_t>(i) * m_uTypeSize, uCopy);
        if (m_iRecordSize > m_uTypeSize) sOut.append(m_iRecordSize - m_uTypeSize, '\0');
    }
}

int C_HisFileCore::iWriteRecordsRaw(const void* pRecords, uint32_t n, uint32_t uStoredSize) {
    if (!m_pFile || !pRecords || n == 0 || uStoredSize == 0) return 0;
    const auto* p = static_cast<const char*>(pRecords);
    std::string sBytes;
    size_t uCopy = std::min(uStoredSize, m_uTypeSize);
    for (uint32_t i = 0; i < n; ++i) {
        sBytes.append(p + static_cast<size_t>(i) * m_uTypeSize, uCopy);
        if (uStoredSize > m_uTypeSize) sBytes.append(uStoredSize - m_uTypeSize, '\0');
    }
    bool bOk = bWriteAll(m_pFile, sBytes.data(), sBytes.size());
    bOk = (std::fflush(m_pFile) == 0) && bOk;
    return bOk ? 1 : 0;
}

bool C_HisFileCore::bPutStored(uint32_t uIndex, const std::string& sBytes) {
    if (!bFileSeek(llRecordOffset(uIndex), SEEK_SET)) return false;
    bool bOk = bWriteAll(m_pFile, sBytes.data(), sBytes.size());
    return (std::fflush(m_pFile) == 0) && bOk;
}

void C_HisFileCore::vRecoverCount(uint32_t uIntended) {
    std::clearerr(m_pFile);
    int64_t llBody = 4 + static_cast<int64_t>(m_dwHeaderSize);
    int64_t llLength = llStreamLength(m_pFile, false);
    int64_t llPresent = llLength > llBody ? (llLength - llBody) / m_iRecordSize : 0;
    m_iRecordCount = static_cast<uint32_t>(std::min<int64_t>(uIntended, llPresent));
    bWriteHeader();
    vTruncate();
    iBugOut(0, "[His Error][寫入失敗]檔案[%s]筆數[%u]", m_sPath.c_str(), m_iRecordCount);
}

bool C_HisFileCore::bWriteAtRaw(uint32_t uIndex, const void* pRecord) {
    if (!m_pFile || m_bReadOnly || !pRecord) return false;
    std::string sBytes;
    vToStored(pRecord, 1, sBytes);
    return bPutStored(uIndex, sBytes);
}

bool C_HisFileCore::bInsertAtRaw(uint32_t uIndex, const void* pRecord) {
    if (!m_pFile || m_bReadOnly || !pRecord || uIndex > m_iRecordCount) return false;
    std::string sBytes;
    vToStored(pRecord, 1, sBytes);
    if (uIndex < m_iRecordCount) {
        size_t uTail = static_cast<size_t>(m_iRecordCount - uIndex) * m_iRecordSize;
        size_t uHead = sBytes.size();
        sBytes.resize(uHead + uTail);
        if (!bFileSeek(llRecordOffset(uIndex), SEEK_SET) || !bReadAll(m_pFile, &sBytes[uHead], uTail))
            return false;
    }
    if (!bPutStored(uIndex, sBytes)) {
        vRecoverCount(m_iRecordCount + 1);
        return false;
    }
    ++m_iRecordCount;
    if (!bWriteHeader()) {
        vRecoverCount(m_iRecordCount);
        return false;
    }
    return true;
}

bool C_HisFileCore::bWriteRangeRaw(const void* pRecords, uint32_t n) {
    if (!m_pFile || m_bReadOnly || !pRecords || n == 0) return false;
    const auto* p = static_cast<const uint8_t*>(pRecords);
    uint32_t i0 = 0, j = 0;
    bFindDate(iKeyOf(p), i0);
    std::string sBytes;
    vToStored(pRecords, n, sBytes);
    uint32_t uIntended;
    if (i0 == m_iRecordCount) {
        uIntended = m_iRecordCount + n;
    } else {
        if (bFindDate(iKeyOf(p + static_cast<size_t>(n - 1) * m_uTypeSize), j)) ++j;
        j = std::max(j, i0);  // records out of order must not duplicate the tail
        if (j < m_iRecordCount) {
            size_t uHead = sBytes.size();
            size_t uTail = static_cast<size_t>(m_iRecordCount - j) * m_iRecordSize;
            sBytes.resize(uHead + uTail);
            if (!bFileSeek(llRecordOffset(j), SEEK_SET) || !bReadAll(m_pFile, &sBytes[uHead], uTail))
                return false;
            uIntended = i0 + n + (m_iRecordCount - j);
        } else {
            uIntended = i0 + n;
        }
    }
    if (!bPutStored(i0, sBytes)) {
        vRecoverCount(uIntended);
        return false;
    }
    m_iRecordCount = uIntended;
    if (!bWriteHeader()) {
        vRecoverCount(uIntended);
        return false;
    }
    vTruncate();
    return true;
}

int C_HisFileCore::iWriteRaw(const void* pRecords, uint32_t n) {
    if (!m_pFile || m_bReadOnly || !pRecords || n == 0) return 0;
    bool bOk;
    if (n == 1) {
        uint32_t uIndex = 0;
        bOk = bFindDate(iKeyOf(pRecords), uIndex) ? bWriteAtRaw(uIndex, pRecords)
                                                  : bInsertAtRaw(uIndex, pRecords);
    } else {
        bOk = bWriteRangeRaw(pRecords, n);
    }
    bKeepLast(m_iKeepLimit);
    return bOk ? static_cast<int>(n) : 0;
}

bool C_HisFileCore::bKeepLast(uint32_t n) {
    if (!m_pFile || m_bReadOnly || m_iRecordCount <= n) return false;
    std::string sBytes(static_cast<size_t>(n) * m_iRecordSize, '\0');
    if (!bFileSeek(llRecordOffset(m_iRecordCount - n), SEEK_SET) || !bReadAll(m_pFile, sBytes.data(), sBytes.size()))
        return false;
    m_iRecordCount = n;
    vTruncate();
    if (!bPutStored(0, sBytes) || !bWriteHeader()) {
        vRecoverCount(n);
        return false;
    }
    return true;
}

bool C_HisFileCore::bDeleteBeforeKey(int iKey) {
    if (!m_pFile || m_bReadOnly || m_iRecordCount == 0) return false;
    int iFirst = 0;
    if (!bReadKeyAt(0, iFirst) || iFirst >= iKey) return false;
    uint32_t uIndex = 0;
    bFindDate(iKey, uIndex);
    return bKeepLast(m_iRecordCount - uIndex);
}

}  // namespace KIV
