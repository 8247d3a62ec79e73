#include "download/FileArrAccessor.h"

#include "download/TeleSystem.h"
#include "history/HisSettings.h"
#include "foundation/BugOut.h"
#include "platform/WinPath.h"

#include <cstring>

namespace {
// Free bytes a record-array write needs on the disk.
constexpr int64_t kFileArrDiskGuard = 100000;
}  // namespace

C_FileArrAccessorBase<short>::C_FileArrAccessorBase(const std::string& sPath, int iRecordSize, uint16_t usCapacity)
    : m_sPath(sPath), m_iRecSize(iRecordSize < 2 ? 2 : iRecordSize), m_usCapacity(usCapacity) {
    m_pFile = N_Platform::pOpenFile(m_sPath, "r+b");
    if (!m_pFile) m_pFile = N_Platform::pOpenFile(m_sPath, "w+b");
    if (!m_pFile) throw EXP_OpenFileArr(m_sPath);
    T_FileArrHeader t;
    if (std::fread(&t, 1, sizeof(t), m_pFile) == sizeof(t)) {
        m_tHeader = t;
        if (!bFileFits()) {
            m_bValidFile = false;
            iBugOut(0, "轉檔失敗 [%s] count[%d] start[%d]", m_sPath.c_str(), m_tHeader.sCount, m_tHeader.sStart);
        }
    } else {
        // An empty or new file starts as an empty ring.
        std::clearerr(m_pFile);
        m_tHeader = T_FileArrHeader{};
        m_bDirty = true;
    }
    vRewind();
}

C_FileArrAccessorBase<short>::~C_FileArrAccessorBase() {
    try {
        vClose();
    } catch (const std::exception& e) {
        iBugOut(0, "[%s] %s", "C_FileArrAccessorBase", e.what());
    }
    if (m_pFile) std::fclose(m_pFile);
}

bool C_FileArrAccessorBase<short>::bFileFits() {
    if (!m_pFile || std::fseek(m_pFile, 0, SEEK_END) != 0) return false;
    const long lSize = std::ftell(m_pFile);
    const int iCount = m_tHeader.sCount, iStart = m_tHeader.sStart;
    return iCount >= 0 && iStart >= 0 && iStart <= iCount &&
           lSize == static_cast<long>(kFileArrHeaderSize) + static_cast<long>(iCount) * m_iRecSize;
}

int16_t C_FileArrAccessorBase<short>::sGetKey(const void* pRecord) const {
    int16_t s = 0;
    std::memcpy(&s, pRecord, 2);
    return s;
}

void C_FileArrAccessorBase<short>::vSetLastKey(const void* pRecord) {
    if (!m_bExtraHeader) throw EXP_FileArrExtraHeader(m_sPath);
    m_tHeader.sLastKey = sGetKey(pRecord);
}

bool C_FileArrAccessorBase<short>::bReadSlot(int iSlot, void* pRecord) {
    if (!m_pFile) return false;
    std::vector<uint8_t> v(static_cast<size_t>(m_iRecSize));
    if (std::fseek(m_pFile, static_cast<long>(kFileArrHeaderSize) + static_cast<long>(iSlot) * m_iRecSize, SEEK_SET) != 0 ||
        std::fread(v.data(), 1, v.size(), m_pFile) != v.size())
        return false;
    if (pRecord) std::memcpy(pRecord, v.data(), v.size());
    return true;
}

bool C_FileArrAccessorBase<short>::bWriteSlot(int iSlot, const void* pRecord) {
    return m_pFile &&
           std::fseek(m_pFile, static_cast<long>(kFileArrHeaderSize) + static_cast<long>(iSlot) * m_iRecSize, SEEK_SET) == 0 &&
           std::fwrite(pRecord, 1, static_cast<size_t>(m_iRecSize), m_pFile) == static_cast<size_t>(m_iRecSize) &&
           std::fflush(m_pFile) == 0;
}

bool C_FileArrAccessorBase<short>::bWriteHeader() {
    return m_pFile && std::fseek(m_pFile, 0, SEEK_SET) == 0 &&
           std::fwrite(&m_tHeader, 1, sizeof(m_tHeader), m_pFile) == sizeof(m_tHeader) && std::fflush(m_pFile) == 0;
}

void C_FileArrAccessorBase<short>::vRewind() {
    m_usPos = static_cast<uint16_t>(m_tHeader.sStart);
    m_bStarted = false;
}

bool C_FileArrAccessorBase<short>::bReadNext(void* pRecord) {
    if (!m_pFile || !m_bValidFile) return false;
    const int iCount = m_tHeader.sCount;
    if (iCount <= 0) return false;
    if (m_usPos >= iCount) m_usPos = 0;
    if (m_usPos == static_cast<uint16_t>(m_tHeader.sStart) && m_bStarted) return false;
    if (!bReadSlot(m_usPos, pRecord)) return false;
    ++m_usPos;
    m_bStarted = true;
    return true;
}

bool C_FileArrAccessorBase<short>::bReadAt(int j, void* pRecord) {
    const int iCount = m_tHeader.sCount;
    if (m_bValidFile && j >= 0 && j < iCount) {
        const int iSlot = (j + m_tHeader.sStart) % iCount;
        if (bReadSlot(iSlot, pRecord)) {
            m_usPos = static_cast<uint16_t>(iSlot + 1);
            m_bStarted = true;
            return true;
        }
    }
    // The walk is over.
    m_usPos = static_cast<uint16_t>(m_tHeader.sStart);
    m_bStarted = true;
    return false;
}

bool C_FileArrAccessorBase<short>::bSeekKey(int16_t sKey, void* pRecord) {
    std::vector<uint8_t> v(static_cast<size_t>(m_iRecSize));
    int lo = 0, hi = m_tHeader.sCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (!bReadAt(mid, v.data())) return false;
        const int16_t k = sGetKey(v.data());
        if (k == sKey) {
            if (pRecord) std::memcpy(pRecord, v.data(), v.size());
            return true;
        }
        if (k < sKey)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return bReadAt(lo, pRecord);
}

bool C_FileArrAccessorBase<short>::bWriteAt(int j, const void* pRecord) {
    if (j == 0 && !bWriteHeader()) return false;
    const int iCount = m_tHeader.sCount;
    if (!bWriteSlot((m_tHeader.sStart + j) % iCount, pRecord)) return false;
    m_bDirty = true;
    return true;
}

bool C_FileArrAccessorBase<short>::bWrite(const void* pRecord) {
    if (!m_pFile || !pRecord) return false;
    const bool bFresh = m_bDirty && m_tHeader.sCount == 0 && m_tHeader.sStart == 0;
    if (!bFresh && (!m_bValidFile || !bFileFits())) return false;
    if (m_usCapacity == 0) {
        iBugOut(0, "轉檔失敗 [%s] capacity 0", m_sPath.c_str());
        return false;
    }
    if (llTeleDiskFreeBytes() < kFileArrDiskGuard) {
        rTeleScreen().vErrorBox(2, "日分線轉檔");
        return false;
    }
    if (m_tHeader.sCount != m_usCapacity && (m_tHeader.sStart != 0 || m_tHeader.sCount > m_usCapacity)) vRepack();

    const int16_t sKey = sGetKey(pRecord);
    if (sKey == m_tHeader.sLastKey) {
        if (m_tHeader.sCount == 0) m_tHeader.sCount = 1;
        vSetLastKey(pRecord);
        return bWriteAt(m_tHeader.sCount - 1, pRecord);
    }
    if (sKey > m_tHeader.sLastKey) {
        if (m_tHeader.sCount == m_usCapacity) {
            if (++m_tHeader.sStart >= m_usCapacity) m_tHeader.sStart = 0;
        } else {
            ++m_tHeader.sCount;
        }
        vSetLastKey(pRecord);
        return bWriteAt(m_tHeader.sCount - 1, pRecord);
    }
    // An older day: replace its record, or insert it in order.
    std::vector<uint8_t> v(static_cast<size_t>(m_iRecSize));
    if (!bSeekKey(sKey, v.data())) throw EXP_WriteFileArr(m_sPath);
    const int iCount = m_tHeader.sCount;
    const int j = (static_cast<int>(m_usPos) - m_tHeader.sStart - 1 + iCount) % iCount;
    if (sGetKey(v.data()) == sKey) return bWriteAt(j, pRecord);
    vInsert(pRecord, j);
    return true;
}

void C_FileArrAccessorBase<short>::vInsert(const void* pRecord, int j) {
    int iRemaining = m_tHeader.sCount;
    // Older than the whole full ring: dropped.
    if (j == 0 && iRemaining >= m_usCapacity) return;
    vRewind();
    while (iRemaining >= m_usCapacity) {
        if (!bReadNext(nullptr)) throw EXP_WriteFileArr(m_sPath);
        --iRemaining;
        --j;
    }
    std::vector<std::vector<uint8_t>> vList;
    const auto* p = static_cast<const uint8_t*>(pRecord);
    for (int i = 0; i < iRemaining; ++i) {
        if (i == j) vList.emplace_back(p, p + m_iRecSize);
        std::vector<uint8_t> v(static_cast<size_t>(m_iRecSize));
        if (!bReadNext(v.data())) throw EXP_WriteFileArr(m_sPath);
        vList.push_back(std::move(v));
    }
    if (j >= iRemaining) vList.emplace_back(p, p + m_iRecSize);
    vRewrite(vList);
}

void C_FileArrAccessorBase<short>::vRepack() {
    int iRemaining = m_tHeader.sCount;
    vRewind();
    std::vector<std::vector<uint8_t>> vList;
    while (iRemaining > m_usCapacity) {
        if (!bReadNext(nullptr)) throw EXP_WriteFileArr(m_sPath);
        --iRemaining;
    }
    for (int i = 0; i < iRemaining; ++i) {
        std::vector<uint8_t> v(static_cast<size_t>(m_iRecSize));
        if (!bReadNext(v.data())) throw EXP_WriteFileArr(m_sPath);
        vList.push_back(std::move(v));
    }
    vRewrite(vList);
}

void C_FileArrAccessorBase<short>::vRewrite(const std::vector<std::vector<uint8_t>>& vList) {
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = N_Platform::pOpenFile(m_sPath, "w+b");
    if (!m_pFile) throw EXP_OpenFileArr(m_sPath);
    m_tHeader = T_FileArrHeader{};
    m_bDirty = true;
    if (!bWriteHeader()) throw EXP_OpenFileArr(m_sPath);
    for (const std::vector<uint8_t>& v : vList) {
        if (!bWriteSlot(m_tHeader.sCount, v.data())) throw EXP_OpenFileArr(m_sPath);
        ++m_tHeader.sCount;
        vSetLastKey(v.data());
    }
    // The file is linear now; its header goes down at once rather than at
    // the close, so an update stopped here leaves a file that reads.
    if (!bWriteHeader()) throw EXP_OpenFileArr(m_sPath);
    m_bValidFile = true;
    vRewind();
}

int C_FileArrAccessorBase<short>::iDropBefore(int16_t sDay) {
    if (!m_pFile || !m_bValidFile || !bFileFits()) return -1;
    std::vector<std::vector<uint8_t>> vKept;
    int iDropped = 0;
    vRewind();
    for (int i = 0; i < m_tHeader.sCount; ++i) {
        std::vector<uint8_t> v(static_cast<size_t>(m_iRecSize));
        if (!bReadNext(v.data())) return -1;
        const int16_t sKey = sGetKey(v.data());
        if (sKey < 0 || sKey >= sDay)
            vKept.push_back(std::move(v));
        else
            ++iDropped;
    }
    if (iDropped > 0) vRewrite(vKept);
    return iDropped;
}

int iTrimJpRecordFile(const std::string& sPath, int32_t lDay) {
    if (!N_Platform::bPathExists(sPath)) return -1;
    // A file shorter than its header would get a new empty one on opening.
    std::FILE* p = N_Platform::pOpenFile(sPath, "rb");
    const long lSize = p && std::fseek(p, 0, SEEK_END) == 0 ? std::ftell(p) : -1;
    if (p) std::fclose(p);
    if (lSize < kFileArrHeaderSize) {
        iBugOut(0, "[砍無效檔案]三大法人檔無法讀取，未裁切[%s]", sPath.c_str());
        return -1;
    }
    try {
        C_FileArrAccessor<T_JP_DATA, short> a(sPath, static_cast<uint16_t>(KIV::iRingCapacity("JP_HIS")));
        const int n = a.iDropBefore(static_cast<int16_t>(lDay));
        a.vClose();
        if (n < 0) iBugOut(0, "[砍無效檔案]三大法人檔無法讀取，未裁切[%s]", sPath.c_str());
        return n;
    } catch (const std::exception& e) {
        iBugOut(0, "砍檔失敗[%s] %s", sPath.c_str(), e.what());
        return -1;
    }
}

void C_FileArrAccessorBase<short>::vClose() {
    if (m_bDirty) {
        if (!m_pFile) m_pFile = N_Platform::pOpenFile(m_sPath, "r+b");
        if (!m_pFile) throw EXP_OpenFileArr(m_sPath);
        m_bDirty = false;
        if (!bWriteHeader()) {
            std::fclose(m_pFile);
            m_pFile = nullptr;
            throw EXP_OpenFileArr(m_sPath);
        }
    }
    if (m_pFile) {
        const bool bOk = std::fclose(m_pFile) == 0;
        m_pFile = nullptr;
        if (!bOk) throw EXP_OpenFileArr(m_sPath);
    }
}
