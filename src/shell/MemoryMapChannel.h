#pragma once
// One party's handle on a named shared-memory message ring: a 4096-byte
// mapping "<name>MemoryMap" guarded by the named mutex "<name>Mutex".
// Layout (little-endian): capacity (int32, 4084), oldest offset, end offset
// (uint32, counted from the data area), then the data area. A message is
// 0xFF, its length (uint16) and the payload; 0xFE stands behind the newest
// and 0xFD marks where the writer wrapped to offset 0. The ring is a
// broadcast log: a writer never waits, every reader keeps its own cursor.
// Every party writes it, so every offset and length read from it is checked
// against the block before use.
#include "platform/NamedMutex.h"
#include "platform/SharedMemory.h"

#include <cstdint>
#include <string>

class C_MemoryMapChannel {
public:
    static constexpr size_t kBlockSize = 4096;
    static constexpr int32_t kCapacity = 4084;
    static constexpr size_t kHeaderSize = 12;
    static constexpr uint8_t kStartMark = 0xFF, kEndMark = 0xFE, kWrapMark = 0xFD;

    C_MemoryMapChannel() = default;
    ~C_MemoryMapChannel();
    C_MemoryMapChannel(const C_MemoryMapChannel&) = delete;
    C_MemoryMapChannel& operator=(const C_MemoryMapChannel&) = delete;

    // The name (at most 31 characters) and the mutex to lock with.
    void vSetName(const std::string& sName);
    bool bOpenMutex();
    bool bOpen();
    void vClose();
    void vUnmap();

    bool bHasView() const { return m_pView != nullptr; }
    bool bHasMutex() const { return m_tMutex.bIsOpen(); }
    // Waits for the mutex (-1: without limit); true when held.
    bool bLock(int iTimeoutMs);
    void vUnlock();

    // Writes one message; false when it is longer than capacity - 5 or the
    // channel has no view (bPut also when the mutex is not had in 2000 ms).
    bool bPut(const void* pData, size_t uLength);
    bool bPutUnlocked(const void* pData, size_t uLength);
    // The caller holds the mutex. Copies at most uSize bytes of the next
    // message into pBuffer; uLength gets the bytes copied and uFullLength
    // the message's own length (a longer message is cut, and the cursor
    // moves past all of it). False when nothing new is there.
    bool bGetNext(void* pBuffer, size_t uSize, size_t& uLength, size_t& uFullLength);

    uint32_t uCursor() const { return m_uCursor; }
    const std::string& sName() const { return m_sName; }

private:
    int32_t iCapacity() const;
    uint32_t uOldest() const;
    uint32_t uEnd() const;
    void vSetOldest(uint32_t u);
    void vSetEnd(uint32_t u);
    uint16_t wLengthAt(uint32_t uOffset) const;
    // An empty ring of the right capacity.
    void vReset();
    bool bHeaderSound() const;

    std::string m_sName;
    N_Platform::C_NamedMutex m_tMutex;
    N_Platform::C_SharedMemory m_tMapping;
    uint8_t* m_pView = nullptr;
    uint8_t* m_pData = nullptr;
    uint32_t m_uCursor = 0;
};
