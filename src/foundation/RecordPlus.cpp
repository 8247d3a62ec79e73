#include "foundation/RecordPlus.h"

#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

W_RecordPlus::~W_RecordPlus() { vClose(); }

bool W_RecordPlus::bAllocate(int32_t iBlock) {
    m_pBuffer.reset(new (std::nothrow) uint8_t[2 * static_cast<size_t>(iBlock)]());
    if (!m_pBuffer) return false;
    m_iBlock = iBlock;
    m_pWork = m_pBuffer.get() + iBlock;
    return true;
}

bool W_RecordPlus::bOpen(std::string_view sPath, bool bReadOnly) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return bOpenLocked(sPath, bReadOnly);
}

bool W_RecordPlus::bOpenLocked(std::string_view sPath, bool bReadOnly) {
    vCloseLocked({});
    if (!m_record.bOpen(sPath, 0, bReadOnly ? O_RDONLY : (O_RDWR | O_CREAT))) return false;
    int64_t len = m_record.iFileLength();
    uint8_t head[kHeaderFixed];
    if (len >= kHeaderFixed && m_record.bReadFromStart(head, kHeaderFixed, true) && head[0] == 'W' &&
        head[1] == 'X') {
        int32_t block = N_LittleEndian::i32(head + 2);
        // A block must hold the fixed header and fit in the file; anything
        // else is a damaged file, not an allocation size.
        if (block >= kHeaderFixed && block <= len && bAllocate(block) &&
            m_record.bReadFromStart(m_pBuffer.get(), block, true))
            return true;
    }
    vCloseLocked({});
    return false;
}

bool W_RecordPlus::bCreate(std::string_view sPath, const uint8_t* pHeader) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    vCloseLocked({});
    std::string native = N_Platform::sNativePath(sPath);
    struct stat st;
    // An empty file is what a crash between creating and writing the header
    // leaves; it is created again rather than refused for ever.
    if (::stat(native.c_str(), &st) == 0 && st.st_size > 0) return bOpenLocked(sPath, false);
    if (!pHeader || pHeader[0] != 'W') return false;
    int32_t block = N_LittleEndian::i32(pHeader + 2);
    if (block < kHeaderFixed || !bAllocate(block)) return false;
    std::memcpy(m_pBuffer.get(), pHeader, static_cast<size_t>(block));
    if (pHeader[1] == 'X' && m_record.bOpen(sPath, 1, O_RDWR | O_CREAT) &&
        m_record.bWriteFromStart(m_pBuffer.get(), block, true))
        return true;
    vCloseLocked({});
    return false;
}

bool W_RecordPlus::bWriteHeader(const uint8_t* pBlock) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_pBuffer || !m_record.bIsOpen()) return false;
    // The header in memory follows the file.
    if (pBlock && pBlock != m_pBuffer.get()) std::memcpy(m_pBuffer.get(), pBlock, static_cast<size_t>(m_iBlock));
    return m_record.bWriteFromStart(m_pBuffer.get(), m_iBlock, true);
}

bool W_RecordPlus::bReadRecord(int64_t iNumber, uint8_t* pRecord) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_pBuffer || !pRecord || iNumber < 0) return false;
    if (!m_record.bReadRecord(iNumber + 1, m_pWork, m_iBlock)) return false;
    std::memcpy(pRecord, m_pWork, static_cast<size_t>(std::min(m_iBlock, kRecordBytes)));
    return true;
}

bool W_RecordPlus::bWriteRecord(int64_t iNumber, const uint8_t* pRecord) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_pBuffer || !pRecord || iNumber < 0) return false;
    int32_t n = std::min(m_iBlock, kRecordBytes);
    std::memcpy(m_pWork, pRecord, static_cast<size_t>(n));
    std::memset(m_pWork + n, 0, static_cast<size_t>(m_iBlock - n));
    return m_record.bWriteRecord(iNumber + 1, m_pWork, m_iBlock);
}

void W_RecordPlus::vClose(std::string_view sPath) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    vCloseLocked(sPath);
}

void W_RecordPlus::vCloseLocked(std::string_view sPath) {
    int64_t len = m_record.iFileLength();
    m_record.bClose();
    if (!sPath.empty()) {
        std::string native = N_Platform::sNativePath(sPath);
        struct stat st;
        // Also the file a failed open left behind.
        if (len < 0 && ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode)) len = st.st_size;
        if (len == 0) ::unlink(native.c_str());
    }
    m_pBuffer.reset();
    m_pWork = nullptr;
    m_iBlock = 0;
}

bool W_RecordPlus::bIsOpen() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_record.bIsOpen();
}

int32_t W_RecordPlus::iBlockSize() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_iBlock;
}

const uint8_t* W_RecordPlus::pHeader() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_pBuffer.get();
}

int64_t W_RecordPlus::iRecordCount() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_pBuffer) return 0;
    int64_t len = m_record.iFileLength();
    return len < m_iBlock ? 0 : len / m_iBlock - 1;
}
