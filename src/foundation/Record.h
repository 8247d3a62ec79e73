#pragma once
// A binary file of whole records: a descriptor, a current position and a
// record size, with exact reads and writes by record number. Paths are in
// program form ("SYSTEM\X.DAT"). Open flags are POSIX open(2) flags; 0 is
// read-only. Sharing is the platform's default (files are never locked).
#include <cstdint>
#include <string_view>

class W_Record {
public:
    W_Record() = default;
    virtual ~W_Record();
    W_Record(const W_Record&) = delete;
    W_Record& operator=(const W_Record&) = delete;

    // With iThreshold <= 0 or a file shorter than it, positions at the end
    // (flags given) or at the start (no flags); otherwise empties the file.
    bool bOpen(std::string_view sPath, int64_t iThreshold, int iFlags);
    bool bOpenRead(std::string_view sPath);
    // False when nothing was open or the close reported an error.
    bool bClose();
    bool bIsOpen() const { return m_iFile >= 0; }

    int64_t iFileLength() const;
    bool bTruncate(int64_t iLength);
    int64_t iTell() const { return m_iPosition; }
    int64_t iRewind();
    // Forces written bytes to the disk.
    bool bFlush();

    bool bReadFromStart(void* pBuffer, int64_t iCount, bool bFromStart);
    bool bWriteFromStart(const void* pBuffer, int64_t iCount, bool bFromStart);

    int64_t iRecordCount(int32_t iRecordSize);
    bool bSeekRecord(int64_t iNumber, int32_t iRecordSize);
    bool bWriteRecord(int64_t iNumber, const void* pBuffer, int32_t iRecordSize);
    bool bReadRecord(int64_t iNumber, void* pBuffer, int32_t iRecordSize);

    int32_t iRecordSize() const { return m_iRecordSize; }

private:
    bool bSeek(int64_t iOffset);
    bool bTransfer(void* pBuffer, int64_t iCount, bool bFromStart, bool bWrite);
    void vSyncPosition();

    int m_iFile = -1;
    int32_t m_iRecordSize = 0;
    int64_t m_iPosition = -1;
};
