#pragma once
// The two rings that outside programs on this machine share with the
// system: "KIV_QUEUE" carries a copy of every quote-server packet, and
// "KivSendQueue" carries packets from outside programs to the server.
#include "foundation/MulQueue.h"
#include "platform/SharedMemory.h"

#include <string>

class KivQueue {
public:
    static constexpr int kCommonSize = 102400;
    static constexpr int kSendSize = 2048;

    KivQueue(const char* pszName = "KIV_QUEUE", int iSize = kCommonSize);
    virtual ~KivQueue();
    KivQueue(const KivQueue&) = delete;
    KivQueue& operator=(const KivQueue&) = delete;

    // Joins the live mapping of the name or creates it; the ring then points
    // at it (a new one starts at position 4, a joined one keeps its own).
    bool bOpenMapping();
    void vClose();
    void vSetName(const char* pszName, int iSize);

    MulQueue& rQueue() { return m_queue; }
    bool bOpen() const { return m_bOpen; }
    bool bOpenedExisting() const { return m_bOpenedExisting; }
    const char* pszName() const { return m_szName; }
    int iSize() const { return m_iSize; }

private:
    MulQueue m_queue;
    N_Platform::C_SharedMemory m_mapping;
    char m_szName[20] = {};
    bool m_bOpenedExisting = false;
    int m_iSize = 0;
    bool m_bOpen = false;
};

// The process-wide rings.
KivQueue& rCommonQueue();
KivQueue& rSendQueue();

// The environment step of each application cycle: opens both rings (each
// failure traced, that ring stays closed) and skips what the send ring
// already holds. Always true.
bool bOpenKivQueues();
void vCloseKivQueues();
