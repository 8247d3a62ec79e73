/*
 * Stores day records of one fixed size per file in a ring behind a small header, and keeps the
 * ring consistent through writes, repairs and format changes. The base class does the file work; a
 * derived class supplies path, header and record layout, and its vSetName must run first because
 * it sets the path, record size and capacity. Reads pass iCheckFile and iReadRing and come out
 * oldest first. A write passes iOpenForWrite, which repairs or replaces a bad file, then touches
 * one slot in place or rewrites the whole file. C_ISTREAM_OI walks the same ring record by record.
 */
#include "history/RingFile.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TeleChannel.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "history/HisFileSys.h"
#include "history/HisPath.h"
#include "history/HisSettings.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>

namespace {

constexpr size_t kNameMax = 40;

std::atomic<I_StockCapitalTable*> g_pCapitalTable{nullptr};
// Shared by both functions below that log the missing table, so the message appears once per
// process whichever comes first.
std::atomic<bool> g_bCapitalMissingTraced{false};

// Copies bytes because the packed offsets used here can be unaligned for T; the caller must make
// sure that sizeof(T) bytes lie there.
template <class T>
T tAt(const uint8_t* p, int iOffset) {
    T v;
    std::memcpy(&v, p + iOffset, sizeof(T));
    return v;
}
template <class T>
void vPut(uint8_t* p, int iOffset, T v) {
    std::memcpy(p + iOffset, &v, sizeof(T));
}

int64_t llFileLength(FILE* p) {
    if (!p || std::fseek(p, 0, SEEK_END) != 0) return -1;
    return ::ftello(p);
}

// Rename replaces an existing target, which lets bRewrite swap in a finished file; errors come
// back in ec instead of as an exception.
bool bRenameOver(const std::string& sFrom, const std::string& sTo) {
    std::error_code ec;
    std::filesystem::rename(N_Platform::sNativePath(sFrom), N_Platform::sNativePath(sTo), ec);
    return !ec;
}

}  // namespace

void vSetStockCapitalTable(I_StockCapitalTable* pTable) { g_pCapitalTable.store(pTable); }

void vTraceStockCapitalTable() {
    if (!g_pCapitalTable.load() && !g_bCapitalMissingTraced.exchange(true))
        iBugOut(0, "[TWF] share-capital table not installed: foreign-investor capitals are not handed on");
}

void vSetStockCapital(const std::string& sId, int32_t lCapital) {
    I_StockCapitalTable* p = g_pCapitalTable.load();
    if (!p) {
        if (!g_bCapitalMissingTraced.exchange(true))
            iBugOut(0, "[TWF] share-capital table not installed: the capital of %s is not handed on", sId.c_str());
        return;
    }
    p->vSetStockCapital(sId, lCapital);
    p->vSetReady();
}

// ---- base ------------------------------------------------------------------------

C_FILE_WITH_HEADER::~C_FILE_WITH_HEADER() {
    vClose();
    m_vHeader.clear();
    m_iHeaderSize = m_iHeadPos = m_iLastKeyPos = 0;
}

// Both positions name 2-byte fields, so each must end inside the header: in a 6-byte header 4 is
// the last valid position. A refused layout leaves the old one.
bool C_FILE_WITH_HEADER::bSetHeaderLayout(int iHeaderSize, int iHeadPos, int iLastKeyPos) {
    if (iHeaderSize <= 0 || iHeadPos < 0 || iLastKeyPos < 0 || iHeadPos + 2 > iHeaderSize ||
        iLastKeyPos + 2 > iHeaderSize)
        return false;
    m_iHeaderSize = iHeaderSize;
    m_iHeadPos = iHeadPos;
    m_iLastKeyPos = iLastKeyPos;
    m_vHeader.assign(static_cast<size_t>(iHeaderSize), 0);
    return true;
}

int16_t C_FILE_WITH_HEADER::sHeaderField(int iPos) const {
    if (iPos + 2 > static_cast<int>(m_vHeader.size())) return 0;
    return tAt<int16_t>(m_vHeader.data(), iPos);
}

void C_FILE_WITH_HEADER::vSetHeaderField(int iPos, int16_t s) {
    if (iPos + 2 <= static_cast<int>(m_vHeader.size())) vPut(m_vHeader.data(), iPos, s);
}

int C_FILE_WITH_HEADER::iHead() const { return sHeaderField(m_iHeadPos); }
int C_FILE_WITH_HEADER::iLastKey() const { return sHeaderField(m_iLastKeyPos); }
int C_FILE_WITH_HEADER::iDayOf(const uint8_t* pRecord) const { return tAt<int16_t>(pRecord, m_iKeyPos); }

void C_FILE_WITH_HEADER::vSetFileName(const std::string& sFolderAndId, const char* pszExt) {
    m_sName.clear();
    std::string sName = sFolderAndId + pszExt;
    // Cut to 40 bytes without splitting a Big5 character.
    size_t i = 0;
    // A lead byte at offset 39 would need 41 bytes, so such a name ends at 39. The extension is
    // already attached and counts toward the limit.
    while (i < sName.size()) {
        const size_t w = static_cast<unsigned char>(sName[i]) >= 0x81 && i + 1 < sName.size() ? 2 : 1;
        if (i + w > kNameMax) break;
        i += w;
    }
    sName.resize(i);
    m_sName = sName;
}

void C_FILE_WITH_HEADER::vSetRecord(int iRecordSize, const char* pszCapacityKey) {
    m_iKeyPos = 0;
    m_iRecordSize = iRecordSize;
    m_iWorkSize = iRecordSize;
    m_iCapacity = KIV::iRingCapacity(pszCapacityKey);
}

bool C_FILE_WITH_HEADER::bOpen(const char* pszMode) {
    m_sName.erase(std::remove(m_sName.begin(), m_sName.end(), ' '), m_sName.end());
    vClose();
    if (m_sName.empty() || !pszMode) return false;
    m_pFile = N_Platform::pOpenFile(m_sName, pszMode);
    return m_pFile != nullptr;
}

void C_FILE_WITH_HEADER::vClose() {
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
}

bool C_FILE_WITH_HEADER::bReadHeader() {
    if (!m_pFile || m_vHeader.empty() || std::fseek(m_pFile, 0, SEEK_SET) != 0) return false;
    // Read into a copy first, so a short read leaves the header in memory unchanged.
    std::vector<uint8_t> v(m_vHeader.size());
    if (std::fread(v.data(), 1, v.size(), m_pFile) != v.size()) return false;
    m_vHeader = v;
    return true;
}

bool C_FILE_WITH_HEADER::bWriteHeader() {
    if (!m_pFile || m_vHeader.empty() || std::fseek(m_pFile, 0, SEEK_SET) != 0) return false;
    return std::fwrite(m_vHeader.data(), 1, m_vHeader.size(), m_pFile) == m_vHeader.size() &&
           std::fflush(m_pFile) == 0;
}

// Sets m_iN from the file length, not from a stored count, and loads the header. Returns 0 for a
// file that cannot be used, 1 for a sound one, -1 for a part-filled ring whose head is not 0 and 2
// for more records than the capacity. Reading works with -1 and 2 as well, because iReadRing wraps
// at m_iN; writing needs 1.
int C_FILE_WITH_HEADER::iCheckFile() {
    m_iN = 0;
    if (!m_pFile || m_iRecordSize <= 0) return 0;
    const int64_t llLength = llFileLength(m_pFile);
    if (llLength < m_iHeaderSize) return 0;
    const int64_t n = (llLength - m_iHeaderSize) / m_iRecordSize;
    if (llLength != m_iHeaderSize + n * m_iRecordSize || !bReadHeader()) return 0;
    m_iN = static_cast<int>(std::min<int64_t>(n, 0x7FFFFFFF));
    const int iHeadNow = iHead();
    if (iHeadNow < 0 || iHeadNow >= m_iN) return 0;
    // Appending takes slot m_iN, which follows the newest record only while the head is 0.
    if (m_iN < m_iCapacity && iHeadNow != 0) return -1;
    if (m_iN > m_iCapacity) return 2;
    return 1;
}

// iStart counts back from the newest record, which is 0. With 5 records and the head at 2, asking
// for 3 gives p = 2 - 3 = -1, wrapped to 4: slot 4 is read first, then slots 0 and 1, oldest to
// newest.
int C_FILE_WITH_HEADER::iReadRing(int iStart, int n, void* pBuffer, int iBufferSize) {
    if (!m_pFile || !pBuffer || n <= 0 || iStart < 0 || m_iN <= 0) return 0;
    // All n places must fit the buffer, not only the first one.
    if (static_cast<int64_t>(n) * m_iRecordSize > iBufferSize) return 0;
    const int m = iStart + n > m_iN ? m_iN - iStart : n;
    if (m <= 0) return 0;
    int p = iHead() - m - iStart;
    if (p < 0) p += m_iN;
    // When fewer than n exist they go to the end of the buffer and the front is not touched here:
    // 3 found of 5 asked fill places 2 to 4.
    auto* pOut = static_cast<uint8_t*>(pBuffer) + static_cast<size_t>(n - m) * m_iRecordSize;
    const int iFirst = std::min(m, m_iN - p);
    auto fnRead = [&](int iSlot, int iCount, uint8_t* pTo) {
        return std::fseek(m_pFile, m_iHeaderSize + static_cast<int64_t>(iSlot) * m_iRecordSize, SEEK_SET) == 0 &&
               std::fread(pTo, 1, static_cast<size_t>(iCount) * m_iRecordSize, m_pFile) ==
                   static_cast<size_t>(iCount) * m_iRecordSize;
    };
    if (!fnRead(p, iFirst, pOut)) return 0;
    if (m > iFirst && !fnRead(0, m - iFirst, pOut + static_cast<size_t>(iFirst) * m_iRecordSize)) return 0;
    return m;
}

// The seek is also needed to switch the stream from reading to writing; the flush lets a failure
// show in the result.
int C_FILE_WITH_HEADER::iWriteRecordsAt(int iFirstSlot, int n, const void* pRecords) {
    if (!m_pFile || !pRecords || n <= 0 || iFirstSlot < 0) return 0;
    const size_t uBytes = static_cast<size_t>(n) * m_iRecordSize;
    if (std::fseek(m_pFile, m_iHeaderSize + static_cast<int64_t>(iFirstSlot) * m_iRecordSize, SEEK_SET) != 0 ||
        std::fwrite(pRecords, 1, uBytes, m_pFile) != uBytes || std::fflush(m_pFile) != 0)
        return 0;
    return n;
}

bool C_FILE_WITH_HEADER::bReadLastKeys(int& iFirstKey, int& iLastKeyOut) {
    if (!m_pFile || m_iN <= 0) return false;
    std::vector<uint8_t> v(static_cast<size_t>(m_iRecordSize));
    // The oldest record is the one at the head slot.
    if (iReadRing(m_iN - 1, 1, v.data(), m_iRecordSize) != 1) return false;
    iFirstKey = iDayOf(v.data());
    iLastKeyOut = iLastKey();
    if (iLastKeyOut == -1) {
        // The newest record: slot head - 1, or N - 1 with the head at 0.
        if (iReadRing(0, 1, v.data(), m_iRecordSize) != 1) return false;
        iLastKeyOut = iDayOf(v.data());
    }
    return true;
}

int C_FILE_WITH_HEADER::iRead(int iStart, int n, void* pBuffer, int iBufferSize) {
    if (iCheckFile() == 0) return 0;
    const int m = iReadRing(iStart, n, pBuffer, iBufferSize);
    if (m > 0) vAfterRead(pBuffer, m, n);
    return m;
}

int C_FILE_WITH_HEADER::iReadFile(const char* pszId, int n, void* pBuffer, int iBufferSize) {
    vSetName(pszId);
    if (!bOpen("rb")) return 0;
    const int m = iRead(0, n, pBuffer, iBufferSize);
    vClose();
    return m;
}

// Writes header and records to a side file and renames it over the old one only when all of it
// succeeded, so a failed write leaves the old file in place. The caller must have set m_vHeader
// and must pass the records in slot order.
bool C_FILE_WITH_HEADER::bRewrite(const uint8_t* pRecords, int n) {
    vClose();
    std::string sFolder, sFile;
    N_Platform::vSplitWinPath(m_sName, sFolder, sFile);
    if (!sFolder.empty() && !bMakeDirectoryTree(sFolder)) return false;
    const std::string sSide = m_sName + ".NEW";
    FILE* p = N_Platform::pOpenFile(sSide, "wb");
    if (!p) {
        iBugOut(0, "[統計歷史檔]檔案[%s]無法寫入", m_sName.c_str());
        return false;
    }
    const size_t uBytes = static_cast<size_t>(n) * m_iRecordSize;
    bool bOk = std::fwrite(m_vHeader.data(), 1, m_vHeader.size(), p) == m_vHeader.size();
    if (bOk && uBytes > 0) bOk = std::fwrite(pRecords, 1, uBytes, p) == uBytes;
    bOk = std::fclose(p) == 0 && bOk;
    if (!bOk || !bRenameOver(sSide, m_sName)) {
        std::error_code ec;
        std::filesystem::remove(N_Platform::sNativePath(sSide), ec);
        iBugOut(0, "[統計歷史檔]檔案[%s]無法寫入", m_sName.c_str());
        return false;
    }
    return true;
}

// Expects the records oldest first, since the last one gives the last key. Header fields that
// vSetHeader does not touch keep what memory holds, so a file just read by bReorder or bKeepNewest
// carries them over.
int C_FILE_WITH_HEADER::iWriteFile(const char* pszId, int n, const void* pRecords) {
    if (n <= 0 || !pRecords) return 0;
    vSetName(pszId);
    if (m_sName.empty()) return 0;
    std::vector<uint8_t> v(static_cast<const uint8_t*>(pRecords),
                           static_cast<const uint8_t*>(pRecords) + static_cast<size_t>(n) * m_iRecordSize);
    vPrepare(v.data(), n);
    const uint8_t* pLast = v.data() + static_cast<size_t>(n - 1) * m_iRecordSize;
    vSetHeader(0, iDayOf(pLast), n, pLast, false);
    return bRewrite(v.data(), n) ? n : 0;
}

bool C_FILE_WITH_HEADER::bGetLastKeys(const char* pszId, int& iFirstKey, int& iLastKey) {
    vSetName(pszId);
    bool bOk = bOpen("rb") && iCheckFile() != 0 && bReadLastKeys(iFirstKey, iLastKey);
    vClose();
    if (!bOk) iFirstKey = iLastKey = -1;
    return bOk;
}

// Returns with the file still open when it was readable; bKeepNewest and bTrimFrom close it before
// they go on.
int C_FILE_WITH_HEADER::iCount(const char* pszId) {
    vSetName(pszId);
    if (!bOpen("rb") || iCheckFile() == 0) return 0;
    return m_iN;
}

int C_FILE_WITH_HEADER::iReadNewest(const char* pszId, int n, void* pBuffer, int iBufferSize) {
    vSetName(pszId);
    if (!bOpen("rb")) return 0;
    int m = 0;
    if (iCheckFile() != 0) {
        // Asking for no more than exist makes iReadRing start at the front of the buffer, unlike
        // iRead, which leaves the gap there.
        m = iReadRing(0, std::min(n, m_iN), pBuffer, iBufferSize);
        if (m > 0) vAfterRead(pBuffer, m, n);
    }
    vClose();
    return m;
}

bool C_FILE_WITH_HEADER::bReadAllInOrder(std::vector<uint8_t>& v) {
    v.assign(static_cast<size_t>(m_iN) * m_iRecordSize, 0);
    return m_iN > 0 && iReadRing(0, m_iN, v.data(), static_cast<int>(v.size())) == m_iN;
}

bool C_FILE_WITH_HEADER::bReorder(const char* pszId) {
    vSetName(pszId);
    std::vector<uint8_t> v;
    const bool bRead = bOpen("rb") && iCheckFile() != 0 && bReadAllInOrder(v);
    vClose();
    return bRead && iWriteFile(pszId, m_iN, v.data()) == m_iN;
}

bool C_FILE_WITH_HEADER::bKeepNewest(const char* pszId) {
    const int n = std::min(m_iCapacity, std::max(iCount(pszId), 0));
    vClose();
    if (n <= 0) return false;
    std::vector<uint8_t> v(static_cast<size_t>(n) * m_iRecordSize);
    return iReadNewest(pszId, n, v.data(), static_cast<int>(v.size())) == n && iWriteFile(pszId, n, v.data()) == n;
}

// iPosition counts from the oldest record, as iFindFrom does: position 3 of 10 keeps the newest 7.
// A position at or beyond the count is refused, so this call cannot empty the file.
bool C_FILE_WITH_HEADER::bTrimFrom(const char* pszId, int iPosition) {
    if (iPosition < 0) return false;
    const int iN = iCount(pszId);
    vClose();
    if (iPosition >= iN) return false;
    const int n = iN - iPosition;
    std::vector<uint8_t> v(static_cast<size_t>(n) * m_iRecordSize);
    return iReadNewest(pszId, n, v.data(), static_cast<int>(v.size())) == n && iWriteFile(pszId, n, v.data()) == n;
}

bool C_FILE_WITH_HEADER::bSalvage() {
    // Whole records behind a readable header with a head inside them are
    // kept; a broken tail is cut.
    if (!bOpen("rb+")) return false;
    const int64_t llLength = llFileLength(m_pFile);
    if (llLength < m_iHeaderSize || !bReadHeader()) return false;
    // Integer division drops the broken tail: with a 6-byte header and 40-byte records, 130 bytes
    // hold 3 records and are cut to 126.
    const int64_t n = (llLength - m_iHeaderSize) / m_iRecordSize;
    const int iHeadNow = iHead();
    if (n <= 0 || iHeadNow < 0 || iHeadNow >= n) return false;
    if (!KIV::bTruncateStream(m_pFile, m_iHeaderSize + n * m_iRecordSize)) return false;
    iBugOut(0, "[統計歷史檔]檔案[%s]長度有誤，截去不完整的尾端", m_sName.c_str());
    vClose();
    return true;
}

bool C_FILE_WITH_HEADER::bKeepAside() {
    vClose();
    const std::string sAside = m_sName + ".BAD";
    if (!bRenameOver(m_sName, sAside)) {
        iBugOut(0, "[統計歷史檔]檔案[%s]內容錯誤，無法移開", m_sName.c_str());
        return false;
    }
    iBugOut(0, "[統計歷史檔]檔案[%s]內容錯誤，已移至[%s]", m_sName.c_str(), sAside.c_str());
    return true;
}

// Returns 1 with the file open and ready, 0 when the caller may start a new file, and -1 when
// nothing may be written. Each repair closes the file and is followed by a fresh check, for at
// most three rounds. Without bWriting and bSalvageDamaged a damaged file is left alone, but a
// shifted head or too many records are still repaired.
int C_FILE_WITH_HEADER::iOpenForWrite(const char* pszId, bool bSalvageDamaged, bool bWriting) {
    for (int iTry = 0; iTry < 3; ++iTry) {
        vClose();
        if (!N_Platform::bPathExists(m_sName)) return 0;
        if (!bOpen("rb+")) {
            iBugOut(0, "[統計歷史檔]檔案[%s]開檔失敗", m_sName.c_str());
            return -1;
        }
        if (llFileLength(m_pFile) == 0) return 0;
        const int iCheck = iCheckFile();
        if (iCheck == 1) return 1;
        vClose();
        if (iCheck == 0) {
            if (!bSalvageDamaged && !bWriting) return -1;
            if (bSalvageDamaged && bSalvage()) continue;
            vClose();
            // A file no longer than its header holds no record to keep.
            FILE* p = N_Platform::pOpenFile(m_sName, "rb");
            const int64_t llLength = llFileLength(p);
            if (p) std::fclose(p);
            if (llLength >= 0 && llLength <= m_iHeaderSize) return 0;
            return bKeepAside() ? 0 : -1;
        }
        const bool bRepaired = iCheck == -1 ? bReorder(pszId) : bKeepNewest(pszId);
        if (!bRepaired) return -1;
    }
    return -1;
}

// The header is zeroed first so nothing of a file read before, perhaps of another id, gets into
// the new one. vAfterWrite runs only once the file is in place.
bool C_FILE_WITH_HEADER::bNewFileWith(const char* pszId, const T_DayWrite& w) {
    std::fill(m_vHeader.begin(), m_vHeader.end(), 0);
    vOnStore(w.pRecord, w.iDay > 0 ? 1 : 0, true);
    vSetHead(0);
    vSetLastKey(w.iDay);
    vSetCount(1);
    if (!bRewrite(w.pRecord, 1)) return false;
    vAfterWrite(pszId);
    return true;
}

// Handles a day before the last key by rebuilding the whole ring oldest first. i becomes the first
// record not older than the new day: it is replaced when the days match, otherwise the new record
// goes before it.
bool C_FILE_WITH_HEADER::bWriteOlder(const T_DayWrite& w) {
    std::vector<uint8_t> v;
    if (!bReadAllInOrder(v)) return false;
    const size_t rs = static_cast<size_t>(m_iRecordSize);
    int i = 0;
    while (i < m_iN && iDayOf(&v[i * rs]) < w.iDay) ++i;
    int n = m_iN;
    if (i < m_iN && iDayOf(&v[i * rs]) == w.iDay) {
        const std::vector<uint8_t> vOld(v.begin() + static_cast<std::ptrdiff_t>(i * rs),
                                        v.begin() + static_cast<std::ptrdiff_t>((i + 1) * rs));
        std::memcpy(&v[i * rs], w.pRecord, rs);
        vMergeReplaced(&v[i * rs], vOld.data());
    } else if (m_iN < m_iCapacity) {
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(i * rs), w.pRecord, w.pRecord + rs);
        ++n;
        vSetCount(n);
    } else if (i == 0) {
        return false;  // older than every record of a full ring: nothing to store
    } else {
        // The oldest record goes; the older ones move down to make room.
        v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(rs));
        // The erase moved every place down by one: days 1, 3, 5, 7 in a full ring and a new 4 give
        // i = 2, then 3, 5, 7 with 4 put in at place 1.
        v.insert(v.begin() + static_cast<std::ptrdiff_t>((i - 1) * rs), w.pRecord, w.pRecord + rs);
    }
    // v starts with the oldest record, so slot 0 is the head now. The last key is left as it is.
    vSetHead(0);
    vOnStore(w.pRecord, -1, false);
    return bRewrite(v.data(), n);
}

// Chooses by the header's last key: a newer day takes the next slot, the same day overwrites the
// newest slot, an older one goes to bWriteOlder. m_sName and the record size must be set
// beforehand, and w.pRecord must already be in the stored layout.
bool C_FILE_WITH_HEADER::bWriteDay(const char* pszId, const T_DayWrite& w) {
    if (m_sName.empty()) return false;
    const int iReady = iOpenForWrite(pszId, bSalvagesDamaged(), true);
    if (iReady < 0) return false;
    if (iReady == 0) return bNewFileWith(pszId, w);

    const size_t rs = static_cast<size_t>(m_iRecordSize);
    if (bNewestMustMatch()) {
        std::vector<uint8_t> vNewest(rs);
        if (iReadRing(0, 1, vNewest.data(), m_iRecordSize) != 1) {
            vClose();
            return false;
        }
        // A header whose last key disagrees with the newest record is set
        // right from the record, keeping every record.
        const int iNewest = iDayOf(vNewest.data());
        if (iNewest != iLastKey()) {
            iBugOut(0, "[統計歷史檔]檔案[%s]最後日期[%d]與資料[%d]不符", m_sName.c_str(), iLastKey(), iNewest);
            vSetLastKey(iNewest);
        }
    }
    bool bOk;
    const int iLast = iLastKey();
    if (w.iDay > iLast) {
        int iSlot;
        if (m_iN < m_iCapacity) {
            iSlot = m_iN;
            vSetCount(m_iN + 1);
        } else {
            // A full ring gives up its oldest record, the one at the head: with 5 slots and the
            // head at 4, slot 4 is overwritten and the head becomes 0.
            iSlot = iHead();
            vSetHead((iHead() + 1) % m_iCapacity);
        }
        // Called before the header is written so that what the derived class puts into it reaches
        // the file.
        vOnStore(w.pRecord, 1, false);
        vSetLastKey(w.iDay);
        bOk = bWriteHeader() && iWriteRecordsAt(iSlot, 1, w.pRecord) == 1;
    } else if (w.iDay == iLast) {
        const int iSlot = iHead() == 0 ? m_iN - 1 : iHead() - 1;
        std::vector<uint8_t> vRecord(w.pRecord, w.pRecord + rs), vOld(rs);
        bOk = true;
        if (bKeepsFromReplaced()) {
            // The kept bytes come from the newest record; without it nothing is written.
            bOk = iReadRing(0, 1, vOld.data(), m_iRecordSize) == 1;
            if (bOk) vMergeReplaced(vRecord.data(), vOld.data());
        }
        vOnStore(vRecord.data(), 0, false);
        bOk = bOk && bWriteHeader() && iWriteRecordsAt(iSlot, 1, vRecord.data()) == 1;
    } else {
        bOk = bWriteOlder(w);
    }
    vClose();
    if (bOk) vAfterWrite(pszId);
    return bOk;
}

bool C_FILE_WITH_HEADER::bWriteRecord(const char* pszId, const void* pRecord, int iDay) {
    vSetName(pszId);
    if (!pRecord || m_sName.empty()) return false;
    // vSetName must come before this, because the margin class takes the record size from the id
    // and its vStored copies that many bytes; pRecord has to be at least that long.
    const std::vector<uint8_t> v = vStored(pRecord, iDay);
    return bWriteDay(pszId, {v.data(), iDay});
}

bool C_FILE_WITH_HEADER::bNewFile(const char* pszId, const void* pRecord, int iDay) {
    vSetName(pszId);
    if (!pRecord || m_sName.empty()) return false;
    const std::vector<uint8_t> v = vStored(pRecord, iDay);
    return bNewFileWith(pszId, {v.data(), iDay});
}

// Gives an oldest-first position, -2 when iDay is newer than the last key and -1 for any other
// miss or failure. With days 10, 12, 15: 12 gives 1, 13 gives 2, 16 gives -2. The file can be
// rewritten on the way if iOpenForWrite repairs it.
int C_FILE_WITH_HEADER::iFindFrom(const char* pszId, int iDay) {
    vSetName(pszId);
    if (m_sName.empty()) return -1;
    const int iReady = iOpenForWrite(pszId, false, false);
    int iResult = -1;
    if (iReady == 1 && iDay >= 0 && bHeaderUsable()) {
        if (iDay > iLastKey()) {
            iResult = -2;
        } else if (iDay == iLastKey()) {
            iResult = m_iN - 1;
        } else {
            std::vector<uint8_t> v;
            if (bReadAllInOrder(v)) {
                for (int i = 0; i < m_iN; ++i) {
                    if (iDayOf(&v[static_cast<size_t>(i) * m_iRecordSize]) >= iDay) {
                        iResult = i;
                        break;
                    }
                }
            }
        }
    }
    vClose();
    return iResult;
}

// ---- margin --------------------------------------------------------------------------

namespace {

// The id up to its first blank, tab, carriage return or line feed; empty
// when what is left is not a safe file name.
std::string sMarginId(const char* pszId) {
    if (!pszId) return {};
    std::string s = pszId;
    s = s.substr(0, s.find_first_of(" \t\r\n"));
    return KIV::bHisSafeName(s) ? s : std::string();
}

// Tests the start only, so a longer id beginning with 1000 or 4000 uses the big record as well.
bool bBigMarginId(const std::string& s) {
    return s.size() >= 4 && (s.compare(0, 4, "1000") == 0 || s.compare(0, 4, "4000") == 0);
}

std::string sSafeId(const char* pszId) {
    if (!pszId || !KIV::bHisSafeName(pszId)) {
        if (pszId) iBugOut(0, "[統計歷史檔]商品ID不合法[%s]", pszId);
        return {};
    }
    return pszId;
}

}  // namespace

C_FILE_OI::C_FILE_OI() { bSetHeaderLayout(sizeof(T_OIHeader), 2, 4); }

T_OIHeader C_FILE_OI::tHeader() const {
    T_OIHeader h;
    std::memcpy(&h, m_vHeader.data(), sizeof(h));
    return h;
}

// The same object can serve ordinary and big ids in turn, so the record size is chosen anew on
// each call. m_sName is cleared before the id is judged: a bad id must not leave the path of the
// last one.
void C_FILE_OI::vSetName(const char* pszId) {
    const std::string sId = sMarginId(pszId);
    m_bBigRecord = bBigMarginId(sId);
    vSetRecord(m_bBigRecord ? kOIBigRecordSize : static_cast<int>(sizeof(T_OIRecord)), "OI_HIS");
    m_sName.clear();
    if (sId.empty()) {
        if (pszId) iBugOut(0, "[統計歷史檔]商品ID不合法[%s]", pszId);
        return;
    }
    vSetFileName("YLOAN\\" + sId, ".TOI");
}

// The value at offset 6 is taken only from a record newer than the header's last key, so the test
// must run before vSetLastKey changes it. The this-> is needed since the parameter hides the
// method.
void C_FILE_OI::vSetHeader(int iHead, int iLastKey, int iCount, const void* pLast, bool bTakeValue) {
    if (bTakeValue && pLast && this->iLastKey() < iLastKey)
        vPut(m_vHeader.data(), 6, tAt<int32_t>(static_cast<const uint8_t*>(pLast), 6));
    vSetHead(iHead);
    vSetLastKey(iLastKey);
    vSetCount(iCount);
}

// iCmp is above 0 for a new newest day; a replaced or older day leaves the header's value as it
// is.
void C_FILE_OI::vOnStore(const uint8_t* pRecord, int iCmp, bool) {
    if (iCmp > 0) vPut(m_vHeader.data(), 6, tAt<int32_t>(pRecord, 6));
}

void C_FILE_OI::vSetCount(int iCount) { vPut(m_vHeader.data(), 0, static_cast<int16_t>(iCount)); }

bool C_FILE_OI::bHeaderUsable() const { return tHeader().sCount > 0; }

std::vector<uint8_t> C_FILE_OI::vStored(const void* pRecord, int iDay) {
    const auto* p = static_cast<const uint8_t*>(pRecord);
    std::vector<uint8_t> v(p, p + m_iRecordSize);
    // The day argument wins over whatever the caller's record holds in its first two bytes.
    vPut(v.data(), 0, static_cast<int16_t>(iDay));
    return v;
}

namespace {

// One old margin record in the current layout.
void vConvertOrdinary(const uint8_t* p, bool bXLoan, uint8_t* out) {
    // Zeroed first because not every field has a source: bytes 10 to 13 have none in either
    // format.
    std::memset(out, 0, sizeof(T_OIRecord));
    auto u = [&](int iOld) { return tAt<uint32_t>(p, iOld); };
    vPut(out, 0, tAt<int16_t>(p, 0));
    if (bXLoan) {
        vPut(out, 2, u(2));
        vPut(out, 6, u(46));
        const int aD[] = {6, 10, 14, 18, 22, 26, 30, 34, 38, 42};
        for (int k = 0; k < 10; ++k) vPut(out, 14 + 4 * k, u(aD[k]));
        const char acFlag[8] = {static_cast<char>(p[50]), ' ', static_cast<char>(p[51]), static_cast<char>(p[52]),
                                static_cast<char>(p[54]), static_cast<char>(p[53]), ' ', ' '};
        std::memcpy(out + 54, acFlag, 8);
    } else {
        vPut(out, 2, u(4));
        // -1 marks a value this layout lacks; it stays 0. The sixth entry, 24, goes to 14 + 4 * 5
        // = 34.
        const int aD[] = {8, 12, 16, 20, -1, 24, 28, 32, 36, -1};
        for (int k = 0; k < 10; ++k)
            if (aD[k] >= 0) vPut(out, 14 + 4 * k, u(aD[k]));
        const char acFlag[8] = {'0', ' ', static_cast<char>(p[44]), static_cast<char>(p[45]), ' ', ' ', ' ', ' '};
        std::memcpy(out + 54, acFlag, 8);
    }
}

void vConvertBig(const uint8_t* p, bool bXLoan, uint8_t* out) {
    std::memset(out, 0, kOIBigRecordSize);
    struct T_Move {
        int iNew, iX, iL;
    };
    // Each row is the target offset, then the source offset in XLOAN and in LOAN: the first copies
    // four bytes from 61 or from 4 to 76.
    static constexpr T_Move aMoves[] = {
        {76, 61, 4},  {80, 65, 12}, {84, 69, 20}, {88, 73, 28}, {14, 6, 8},   {18, 10, 16}, {22, 14, 24},
        {26, 18, 32}, {96, 81, 44}, {100, 85, 52}, {34, 26, 48}, {38, 30, 56}, {42, 34, 60}, {46, 38, 64},
    };
    if (bXLoan) {
        vPut(out, 0, tAt<int16_t>(p, 0));
        for (const T_Move& m : aMoves) vPut(out, m.iNew, tAt<uint32_t>(p, m.iX));
    } else {
        // This layout has a 4-byte day; one above 32767 does not fit the new 2-byte field and
        // becomes 0. Negative values are stored as 0 too.
        const int32_t lDay = tAt<int32_t>(p, 0);
        vPut(out, 0, static_cast<int16_t>(lDay <= 32767 ? lDay : 0));
        for (const T_Move& m : aMoves) vPut(out, m.iNew, std::max(tAt<int32_t>(p, m.iL), 0));
    }
}

}  // namespace

// Takes the XLOAN file when it opens, else the LOAN file. Records are converted slot by slot, so
// the old head still points at the same record. vSetName must run before the old record size is
// chosen, since it sets m_bBigRecord. A part record at the end is dropped.
bool C_FILE_OI::bConvertOne(const std::string& sId) {
    FILE* pOld = N_Platform::pOpenFile("XLOAN\\" + sId + ".TOI", "rb");
    const bool bXLoan = pOld != nullptr;
    if (!pOld) pOld = N_Platform::pOpenFile("LOAN\\" + sId + ".TOI", "rb");
    if (!pOld) return false;
    vSetName(sId.c_str());
    std::fill(m_vHeader.begin(), m_vHeader.end(), 0);
    bool bOk;
    if (bXLoan) {
        bOk = std::fread(m_vHeader.data(), 1, m_vHeader.size(), pOld) == m_vHeader.size();
    } else {
        T_LoanHeader h;
        bOk = std::fread(&h, 1, sizeof(h), pOld) == sizeof(h);
        if (bOk) {
            vSetCount(h.lCount);
            vSetHead(h.lHead);
            vSetLastKey(h.lLastKey);
            vPut(m_vHeader.data(), 6, h.lValue);
        }
    }
    const int iOldSize = bXLoan ? (m_bBigRecord ? kXLoanBigRecordSize : kXLoanRecordSize)
                                : (m_bBigRecord ? kLoanBigRecordSize : kLoanRecordSize);
    std::vector<uint8_t> vOld(static_cast<size_t>(iOldSize)), vNew;
    int n = 0;
    while (bOk && std::fread(vOld.data(), 1, vOld.size(), pOld) == vOld.size()) {
        vNew.resize(static_cast<size_t>(n + 1) * m_iRecordSize);
        uint8_t* pOut = &vNew[static_cast<size_t>(n) * m_iRecordSize];
        if (m_bBigRecord) vConvertBig(vOld.data(), bXLoan, pOut);
        else vConvertOrdinary(vOld.data(), bXLoan, pOut);
        ++n;
    }
    std::fclose(pOld);
    return bOk && bRewrite(vNew.data(), n);
}

// Runs the conversion only while YLOAN holds no .TOI file, whatever its letter case. A missing
// YLOAN folder sets ec and gives an empty loop. Id 1000 must convert; a stock without an old file
// is just passed over.
bool C_FILE_OI::bConvertOldFormat() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath("YLOAN"), ec)) {
        std::string s = e.path().filename().string();
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (s.size() > 4 && s.compare(s.size() - 4, 4, ".TOI") == 0) return false;
    }
    // The stocks come from the name table: without one, a conversion of the
    // index alone would leave every stock's old files behind for good.
    const C_StockNameTable* t = pGetStockNameTable();
    if (!t || !t->bLoaded()) {
        iBugOut(0, "[融資融券]股名表未載入，舊格式暫不轉換");
        return false;
    }
    if (!bMakeDirectoryTree("YLOAN")) return false;
    if (!bConvertOne("1000")) return false;
    vTeleMessage("融資融券轉換新格式");
    int32_t iFirst = 0, iCount = 0;
    t->pGetKindRange(0, &iFirst, &iCount);
    for (int32_t i = 0; i < iCount; ++i) {
        const T_StockNameRecord* r = t->pGetRecord(iFirst + i);
        if (!r) continue;
        // The code may fill szCode without a terminating zero, so its length is bounded.
        const std::string sId = sSafeId(std::string(r->szCode, strnlen(r->szCode, sizeof r->szCode)).c_str());
        if (sId.empty() || sId == "1000") continue;
        vTeleStockMsg(sId);
        bConvertOne(sId);
    }
    return true;
}

// ---- foreign-investor holdings -----------------------------------------------------

C_FILE_TWF::C_FILE_TWF() { bSetHeaderLayout(sizeof(T_TWFHeader), 4, 6); }

void C_FILE_TWF::vSetName(const char* pszId) {
    vSetRecord(sizeof(T_TWFRecord), "TWF_HIS");
    m_sName.clear();
    const std::string sId = sSafeId(pszId);
    if (!sId.empty()) vSetFileName(sTwfFile(sId), ".TWF");
}

void C_FILE_TWF::vSetHeader(int iHead, int iLastKey, int, const void*, bool) {
    vSetHead(iHead);
    vSetLastKey(iLastKey);
}

int32_t C_FILE_TWF::lCapital() const { return tAt<int32_t>(m_vHeader.data(), 0); }

// m_lPendingCapital is set by vStored, which therefore has to run first; an older day leaves the
// capital in the header alone.
void C_FILE_TWF::vOnStore(const uint8_t*, int iCmp, bool bEmpty) {
    if (bEmpty || iCmp >= 0) vPut(m_vHeader.data(), 0, m_lPendingCapital);
}

// Hands on the capital in the header, not the pending one, so storing an older day does not send
// out that day's figure.
void C_FILE_TWF::vAfterWrite(const char* pszId) { vSetStockCapital(pszId, lCapital()); }

// Turns the caller's layout into the stored one: the capital is not part of the record and waits
// in m_lPendingCapital for the header.
std::vector<uint8_t> C_FILE_TWF::vStored(const void* pRecord, int iDay) {
    T_TWFInput in;
    std::memcpy(&in, pRecord, sizeof(in));
    m_lPendingCapital = in.lCapital;
    T_TWFRecord r;
    r.sDay = static_cast<int16_t>(iDay);
    std::memcpy(r.alValue, in.alValue, sizeof(r.alValue));
    r.sValue = in.sValue;
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return std::vector<uint8_t>(p, p + sizeof(r));
}

// ---- depository holdings -------------------------------------------------------------

C_FILE_GHR::C_FILE_GHR() { bSetHeaderLayout(sizeof(T_GHRHeader), 0, 2); }

void C_FILE_GHR::vSetName(const char* pszId) {
    vSetRecord(sizeof(T_GHRRecord), "GHR_HIS");
    m_sName.clear();
    const std::string sId = sSafeId(pszId);
    if (!sId.empty()) vSetFileName(sGhrFile(sId), ".GHR");
}

void C_FILE_GHR::vSetHeader(int iHead, int iLastKey, int, const void*, bool) {
    vSetHead(iHead);
    vSetLastKey(iLastKey);
}

std::vector<uint8_t> C_FILE_GHR::vStored(const void* pRecord, int iDay) {
    const auto* p = static_cast<const uint8_t*>(pRecord);
    std::vector<uint8_t> v(p, p + sizeof(T_GHRRecord));
    vPut(v.data(), 0, static_cast<int16_t>(iDay));
    return v;
}

// ---- other data ------------------------------------------------------------------------------

C_FILE_OTHER::C_FILE_OTHER() { bSetHeaderLayout(6, 2, 4); }

void C_FILE_OTHER::vSetName(const char* pszId) {
    vSetRecord(kRecordSize, "OTH_HIS");
    m_sName.clear();
    const std::string sId = sSafeId(pszId);
    if (!sId.empty()) vSetFileName("OTHER\\" + sId, ".OTH");
}

void C_FILE_OTHER::vSetHeader(int iHead, int iLastKey, int iCount, const void*, bool) {
    vSetHead(iHead);
    vSetLastKey(iLastKey);
    vSetCount(iCount);
}

void C_FILE_OTHER::vSetCount(int iCount) { vPut(m_vHeader.data(), 0, static_cast<int16_t>(iCount)); }

// Bytes 38 to 41 outlive the replacement of a day's record: they come from the old record, not the
// new one.
void C_FILE_OTHER::vMergeReplaced(uint8_t* pNew, const uint8_t* pOld) const { std::memcpy(pNew + 38, pOld + 38, 4); }

std::vector<uint8_t> C_FILE_OTHER::vStored(const void* pRecord, int iDay) {
    const auto* p = static_cast<const uint8_t*>(pRecord);
    std::vector<uint8_t> v(p, p + kRecordSize);
    vPut(v.data(), 0, static_cast<int16_t>(iDay));
    return v;
}

int C_FILE_OTHER::iReadLast(const char* pszId, void* pBuffer, int n) {
    if (n <= 0 || !pBuffer) return 0;
    return iReadNewest(pszId, n, pBuffer, n * kRecordSize);
}

// Reports the count stored in the header, which is separate from the m_iN worked out from the
// length; -1 means the file could not be used.
int C_FILE_OTHER::iHeaderCount(const char* pszId) {
    vSetName(pszId);
    int n = -1;
    if (bOpen("rb") && iCheckFile() != 0) n = sHeaderField(0);
    vClose();
    return n;
}

// ---- streams ------------------------------------------------------------------------------

C_ISTREAM_OI::C_ISTREAM_OI(const char* pszId) {
    vSetName(pszId);
    // m_iPosition counts how many records are still to come; the file stays open for bNext.
    if (bOpen("rb") && iCheckFile() != 0) m_iPosition = m_iN;
}

int32_t C_ISTREAM_OI::lHeaderValue() const {
    if (m_vHeader.size() < sizeof(T_OIHeader) || m_iN <= 0) return 0;
    int32_t l = 0;
    std::memcpy(&l, m_vHeader.data() + offsetof(T_OIHeader, lValue), sizeof l);
    return l;
}

bool C_ISTREAM_OI::bNext(T_OIChartRecord& out) {
    if (m_iPosition <= 0) return false;
    std::vector<uint8_t> v(static_cast<size_t>(m_iRecordSize));
    // iReadRing counts from the newest, so m_iPosition - 1 starts at the oldest record and walks
    // forward in time. The position moves only after a good read.
    if (iReadRing(m_iPosition - 1, 1, v.data(), m_iRecordSize) != 1) return false;
    --m_iPosition;
    const uint8_t* p = v.data();
    out.sDay = tAt<int16_t>(p, 0);
    // The values are filled in an aligned copy: the record is packed, its
    // floats start at byte 2.
    float f[sizeof(T_OIChartRecord::afValue) / sizeof(float)];  // f[0] is F1
    // Starts from the caller's values because the big layout does not set f[11] and f[12], which
    // pass through unchanged.
    std::memcpy(f, reinterpret_cast<const unsigned char*>(&out) + offsetof(T_OIChartRecord, afValue), sizeof f);
    if (m_bBigRecord) {
        f[0] = 0;
        for (int k = 0; k < 8; ++k) f[1 + k] = static_cast<float>(tAt<uint32_t>(p, kOIBigHigh[k])) / 100000.0f;
        f[9] = static_cast<float>(tAt<uint32_t>(p, 46));
        f[10] = static_cast<float>(tAt<uint32_t>(p, 50));
    } else {
        T_OIRecord r;
        std::memcpy(&r, p, sizeof(r));
        f[0] = static_cast<float>(r.uA);
        for (int k = 0; k < 10; ++k) f[1 + k] = static_cast<float>(r.auD[k]);
        f[11] = static_cast<float>(r.uC);
        // The ratio is 0 when uA is 0, which avoids the division; uC 30 and uA 120 give 0.25.
        f[12] = r.uA == 0 ? 0.0f : static_cast<float>(r.uC) / static_cast<float>(r.uA);
    }
    // F6 and F11 carry the previous day's F5 and F10 (the oldest day its own).
    const float fF5 = f[4], fF10 = f[9];
    // Replaces what the branches put into f[5] and f[10]. F5 of 7, 9, 4 on three days gives F6 of
    // 7, 7, 9.
    f[5] = m_bFirst ? fF5 : m_fPrevF5;
    f[10] = m_bFirst ? fF10 : m_fPrevF10;
    m_bFirst = false;
    m_fPrevF5 = fF5;
    m_fPrevF10 = fF10;
    std::memcpy(reinterpret_cast<unsigned char*>(&out) + offsetof(T_OIChartRecord, afValue), f, sizeof f);
    return true;
}

C_ISTREAM_TWF::C_ISTREAM_TWF(const char* pszId) {
    vSetName(pszId);
    if (bOpen("rb") && iCheckFile() != 0) {
        m_iCount = m_iN;
        m_lCapital = lCapital();
    }
}

C_ISTREAM_GHR::C_ISTREAM_GHR(const char* pszId) {
    vSetName(pszId);
    if (bOpen("rb") && iCheckFile() != 0) m_iCount = m_iN;
}
