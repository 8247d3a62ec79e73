#include "foundation/Record.h"

#include "platform/WinPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

W_Record::~W_Record() { bClose(); }

bool W_Record::bOpen(std::string_view sPath, int64_t iThreshold, int iFlags) {
    bClose();
    std::string native = N_Platform::sNativePath(sPath);
    int fd = ::open(native.c_str(), iFlags | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    m_iFile = fd;
    int64_t len = iFileLength();
    if (len < 0) {
        bClose();
        return false;
    }
    if (iThreshold <= 0 || len < iThreshold) {
        if (!bSeek(iFlags != 0 ? len : 0)) {
            bClose();
            return false;
        }
        return true;
    }
    if (!bSeek(0) || ::ftruncate(m_iFile, 0) != 0) {
        bClose();
        return false;
    }
    return true;
}

bool W_Record::bOpenRead(std::string_view sPath) { return bOpen(sPath, 0, O_RDONLY); }

bool W_Record::bClose() {
    if (m_iFile < 0) return false;
    bool ok = ::close(m_iFile) == 0;
    m_iFile = -1;
    m_iPosition = -1;
    return ok;
}

int64_t W_Record::iFileLength() const {
    if (m_iFile < 0) return -1;
    struct stat st;
    if (::fstat(m_iFile, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool W_Record::bTruncate(int64_t iLength) {
    if (m_iFile < 0 || iLength < 0) return false;
    bool ok = ::ftruncate(m_iFile, static_cast<off_t>(iLength)) == 0;
    vSyncPosition();
    return ok;
}

int64_t W_Record::iRewind() {
    if (m_iFile < 0) return -1;
    bSeek(0);
    return m_iPosition;
}

bool W_Record::bFlush() { return m_iFile >= 0 && ::fsync(m_iFile) == 0; }

bool W_Record::bSeek(int64_t iOffset) {
    if (m_iFile < 0 || iOffset < 0) return false;
    off_t r = ::lseek(m_iFile, static_cast<off_t>(iOffset), SEEK_SET);
    if (r < 0) {
        vSyncPosition();
        return false;
    }
    m_iPosition = static_cast<int64_t>(r);
    return m_iPosition == iOffset;
}

void W_Record::vSyncPosition() {
    if (m_iFile < 0) return;
    off_t r = ::lseek(m_iFile, 0, SEEK_CUR);
    m_iPosition = r < 0 ? -1 : static_cast<int64_t>(r);
}

bool W_Record::bTransfer(void* pBuffer, int64_t iCount, bool bFromStart, bool bWrite) {
    if (m_iFile < 0 || iCount < 0 || (iCount > 0 && !pBuffer)) return false;
    if (bFromStart && !bSeek(0)) return false;
    auto* p = static_cast<unsigned char*>(pBuffer);
    int64_t done = 0;
    while (done < iCount) {
        size_t want = static_cast<size_t>(iCount - done);
        ssize_t n = bWrite ? ::write(m_iFile, p + done, want) : ::read(m_iFile, p + done, want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            vSyncPosition();
            return false;
        }
        done += n;
    }
    m_iPosition += done;
    return true;
}

bool W_Record::bReadFromStart(void* pBuffer, int64_t iCount, bool bFromStart) {
    return bTransfer(pBuffer, iCount, bFromStart, false);
}

bool W_Record::bWriteFromStart(const void* pBuffer, int64_t iCount, bool bFromStart) {
    // Only read from when writing.
    return bTransfer(const_cast<void*>(pBuffer), iCount, bFromStart, true);
}

int64_t W_Record::iRecordCount(int32_t iRecordSize) {
    if (iRecordSize > 0) m_iRecordSize = iRecordSize;
    int64_t len = iFileLength();
    if (len < 0 || m_iRecordSize <= 0) return 0;
    return len % m_iRecordSize == 0 ? len / m_iRecordSize : 0;
}

bool W_Record::bSeekRecord(int64_t iNumber, int32_t iRecordSize) {
    if (iRecordSize > 0) m_iRecordSize = iRecordSize;
    if (m_iFile < 0 || iNumber < 0 || m_iRecordSize <= 0) return false;
    int64_t offset = iNumber * m_iRecordSize;
    if (offset == m_iPosition) return true;
    return bSeek(offset);
}

bool W_Record::bWriteRecord(int64_t iNumber, const void* pBuffer, int32_t iRecordSize) {
    if (!bSeekRecord(iNumber, iRecordSize)) return false;
    return bWriteFromStart(pBuffer, m_iRecordSize, false);
}

bool W_Record::bReadRecord(int64_t iNumber, void* pBuffer, int32_t iRecordSize) {
    if (!bSeekRecord(iNumber, iRecordSize)) return false;
    return bReadFromStart(pBuffer, m_iRecordSize, false);
}
