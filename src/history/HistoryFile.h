#pragma once
// The history file: a 12-byte header {header size 8, record size, count}
// followed by fixed-size records sorted by their key, one file per commodity
// and kind. The container creates, opens, checks and repairs such a file,
// widens records of an older, shorter layout, reads by position or key,
// writes in key order and trims to a keep limit.
//
// All work is done on raw bytes by C_HisFileCore, which knows only the
// record size and the key width; HistoryFile<> adds the typed buffers.
#include "history/HisFileSys.h"
#include "history/HisRecord.h"

#include <cstdint>
#include <string>

namespace KIV {

constexpr uint32_t kHisAll = 0xFFFFFFFFu;
constexpr uint32_t kHisHeaderSize = 8;
constexpr uint32_t kHisNewFileBytes = 12;

class C_HisFileCore : public C_FileHolder {
public:
    C_HisFileCore(uint32_t uTypeSize, uint32_t uKeyBytes);
    virtual ~C_HisFileCore();

    bool bOpen(const char* pszPath, bool bReadOnly);
    bool bCreateOpen(const char* pszPath, bool bReadOnly);
    bool bWidenRecords();
    void vClose();
    void vSeekReadWindow();
    void vSeekRecord(uint32_t uIndex);

    int iReadRaw(void* pBuffer, uint32_t n);
    int iReadLastRaw(void* pBuffer, uint32_t n);
    int iReadRaw(uint32_t uIndex, void* pBuffer, uint32_t n);
    bool bFindDate(int iKey, uint32_t& uIndex);
    bool bGetFirstLastDate(int& iFirst, int& iLast);

    int iWriteRaw(const void* pRecords, uint32_t n);
    bool bWriteRangeRaw(const void* pRecords, uint32_t n);
    bool bWriteAtRaw(uint32_t uIndex, const void* pRecord);
    bool bInsertAtRaw(uint32_t uIndex, const void* pRecord);
    int iWriteRecordsRaw(const void* pRecords, uint32_t n, uint32_t uStoredSize);
    bool bKeepLast(uint32_t n);
    void vWriteHeader();
    void vTruncate();

    // Keeps the records from the first one whose key is at or above iKey;
    // true when older records were dropped.
    bool bDeleteBeforeKey(int iKey);

    // Key of a record held in a type-sized buffer.
    int iKeyOf(const void* pRecord) const;
    const std::string& sPath() const { return m_sPath; }

    uint32_t m_dwHeaderSize = kHisHeaderSize;
    bool m_bReadOnly = false;
    bool m_bDirty = false;
    uint32_t m_iRecordSize;
    uint32_t m_iRecordCount = 0;
    uint32_t m_iReadWindow = kHisAll;
    uint32_t m_iKeepLimit = kHisAll;
    // Readers that must not create files (a pass over every code) set it:
    // an open then fails for a file that does not exist or is empty.
    bool m_bExistingOnly = false;
    // The header's count disagreed with the file's length at the last open:
    // a reader then holds only the whole records present, a writer has cut
    // the file to them.
    bool m_bCountDisagreed = false;

protected:
    const uint32_t m_uTypeSize;
    const uint32_t m_uKeyBytes;

private:
    bool bRepair();
    // A damaged file: a reader fails, a writer recreates it.
    bool bOnDamage(bool bDirty);
    bool bWriteHeader();
    int64_t llRecordOffset(uint32_t uIndex) const;
    bool bReadKeyAt(uint32_t uIndex, int& iKey);
    // Converts type-sized records to the stored size.
    void vToStored(const void* pRecords, uint32_t n, std::string& sOut) const;
    // Writes stored-size bytes at a record index; false when anything failed.
    bool bPutStored(uint32_t uIndex, const std::string& sBytes);
    // After a failed write: the header gets the whole records the file holds,
    // at most uIntended, and the file is cut to them.
    void vRecoverCount(uint32_t uIntended);

    std::string m_sPath;
};

template <class Record, class Header = HisFileHeader<Record>>
class HistoryFile : public C_HisFileCore {
    static_assert(sizeof(Header) == 8);

public:
    using RecordType = Record;
    HistoryFile() : C_HisFileCore(sizeof(Record), kKeyBytes<Record>) {}

    int iReadRecords(Record* p, uint32_t n) { return iReadRaw(p, n); }
    int iReadLast(Record* p, uint32_t n) { return iReadLastRaw(p, n); }
    int iRead(uint32_t uIndex, Record* p, uint32_t n) { return iReadRaw(uIndex, p, n); }
    int iWrite(const Record* p, uint32_t n) { return iWriteRaw(p, n); }
    int iWrite(const Record& r) { return iWriteRaw(&r, 1); }
    bool bWriteRange(const Record* p, uint32_t n) { return bWriteRangeRaw(p, n); }
    bool bWriteAt(uint32_t uIndex, const Record& r) { return bWriteAtRaw(uIndex, &r); }
    bool bInsertAt(uint32_t uIndex, const Record& r) { return bInsertAtRaw(uIndex, &r); }
    int iWriteRecords(const Record* p, uint32_t n, uint32_t uStoredSize) {
        return iWriteRecordsRaw(p, n, uStoredSize);
    }
};

}  // namespace KIV
