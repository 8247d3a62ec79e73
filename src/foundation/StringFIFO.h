#pragma once
// Thread-safe queue of copied byte blocks, used by the LAN relay, the TCP
// client and the kernels' notice queues.
#include <mutex>

struct W_StringFIFO_ListUnit {
    W_StringFIFO_ListUnit* pNext = nullptr;
    int iLength = 0;           // the length given to bPush (0 or less for a text)
    unsigned char* pData = nullptr;
    int iStored = 0;           // bytes actually held
};

class W_StringFIFO {
public:
    W_StringFIFO() = default;
    virtual ~W_StringFIFO();
    W_StringFIFO(const W_StringFIFO&) = delete;
    W_StringFIFO& operator=(const W_StringFIFO&) = delete;

    // Appends a copy. iLength <= 0 means a NUL-terminated text, copied with
    // its terminator; its stored length stays the given value.
    bool bPush(const void* pData, int iLength);
    // Removes the head unit, copies at most iSize bytes (none when pBuffer is
    // null) and returns the unit's full length; 0 when empty.
    int iPop(int iSize, void* pBuffer);
    bool bDropFront();
    void vClear();

    int iCount() const;
    bool bEmpty() const { return iCount() == 0; }
    // -1 by default; the TCP file client keeps its receive-queue limit here.
    int m_iId = -1;

private:
    static void vDeleteUnit(W_StringFIFO_ListUnit* p);
    W_StringFIFO_ListUnit* pDetachHead();  // under the lock; the copy is made outside it

    W_StringFIFO_ListUnit* m_pHead = nullptr;
    W_StringFIFO_ListUnit* m_pTail = nullptr;
    int m_iCount = 0;
    mutable std::mutex m_lock;
};
