#pragma once
// A file of equal-size blocks whose block 0 is a self-describing header:
// 'W', 'X', the block size B (int32, little-endian), then the user's header
// bytes. Record n is block n + 1 and carries at most 83 user bytes; a larger
// block pads them with zero bytes. Every operation takes the object's lock,
// so shells on different threads can share one file.
#include "foundation/Record.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

class W_RecordPlus {
public:
    static constexpr int32_t kRecordBytes = 83;
    static constexpr int32_t kHeaderFixed = 6;

    W_RecordPlus() = default;
    virtual ~W_RecordPlus();
    W_RecordPlus(const W_RecordPlus&) = delete;
    W_RecordPlus& operator=(const W_RecordPlus&) = delete;

    bool bOpen(std::string_view sPath, bool bReadOnly);
    // pHeader is a whole block: its bytes 2-5 give its size.
    bool bCreate(std::string_view sPath, const uint8_t* pHeader);
    bool bWriteHeader(const uint8_t* pBlock = nullptr);
    // pRecord holds min(B, 83) bytes.
    bool bReadRecord(int64_t iNumber, uint8_t* pRecord);
    bool bWriteRecord(int64_t iNumber, const uint8_t* pRecord);
    // With a path, an empty file is deleted.
    void vClose(std::string_view sPath = {});

    bool bIsOpen() const;
    int32_t iBlockSize() const;
    // The header block as read or created; null when closed.
    const uint8_t* pHeader() const;
    int64_t iRecordCount();

private:
    bool bOpenLocked(std::string_view sPath, bool bReadOnly);
    void vCloseLocked(std::string_view sPath);
    bool bAllocate(int32_t iBlock);

    W_Record m_record;
    std::unique_ptr<uint8_t[]> m_pBuffer;
    uint8_t* m_pWork = nullptr;
    int32_t m_iBlock = 0;
    mutable std::recursive_mutex m_lock;
};
