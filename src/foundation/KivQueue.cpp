#include "foundation/KivQueue.h"

#include "foundation/BugOut.h"

#include <cstdio>

KivQueue::KivQueue(const char* pszName, int iSize) { vSetName(pszName, iSize); }

KivQueue::~KivQueue() { vClose(); }

void KivQueue::vSetName(const char* pszName, int iSize) {
    std::snprintf(m_szName, sizeof m_szName, "%s", pszName ? pszName : "");
    m_iSize = iSize;
}

bool KivQueue::bOpenMapping() {
    vClose();
    if (!m_mapping.bOpen(m_szName, static_cast<size_t>(m_iSize))) return false;
    m_bOpenedExisting = !m_mapping.bCreated();
    m_queue.vAttach(static_cast<unsigned char*>(m_mapping.pView()), static_cast<int>(m_mapping.uSize()),
                    m_mapping.bCreated());
    m_bOpen = true;
    return true;
}

void KivQueue::vClose() {
    m_queue.vDetach();
    m_mapping.vClose();
    m_bOpen = false;
}

KivQueue& rCommonQueue() {
    static KivQueue s_common("KIV_QUEUE", KivQueue::kCommonSize);
    return s_common;
}

KivQueue& rSendQueue() {
    static KivQueue s_send("KIV_QUEUE", KivQueue::kCommonSize);
    return s_send;
}

bool bOpenKivQueues() {
    if (!rCommonQueue().bOpenMapping()) iBugOut(0, "●●● erorr: TARN Common Queue open fail.");
    KivQueue& send = rSendQueue();
    send.vSetName("KivSendQueue", KivQueue::kSendSize);
    if (!send.bOpenMapping()) iBugOut(0, "●●● erorr: TARN Send Queue open fail.");
    // Records written before this moment are not sent.
    send.rQueue().vSetReadPos(send.rQueue().bMapped() ? static_cast<int>(send.rQueue().dwWritePos()) : 0);
    return true;
}

void vCloseKivQueues() {
    rCommonQueue().vClose();
    rSendQueue().vClose();
}
