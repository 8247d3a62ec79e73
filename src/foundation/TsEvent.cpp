#include "foundation/TsEvent.h"

#include "foundation/KivQueue.h"
#include "foundation/Singleton.h"

using N_System::N_Memory::C_Singleton;

std::atomic<int32_t> lReceivedPacketCount{0};

C_TsEvent::C_TsEvent() { m_listener.iOpenListener("TsEvent"); }

bool C_TsEvent::bGetEvent(const unsigned char*& pData, uint16_t& wSize) {
    if (m_byDelivered == 1) {
        m_listener.vPopFront();
        m_byDelivered = 0;
    }
    if (!m_listener.bHasMessage()) return false;
    pData = m_listener.pFrontData();
    wSize = static_cast<uint16_t>(m_listener.iFrontSize());
    m_byDelivered = 1;
    return true;
}

C_TsEventPoster::C_TsEventPoster() { m_broadcaster.iOpenBroadcaster("TsEvent"); }

void vPostTsEvent(const void* pData, int iLength) {
    if (C_Singleton<C_TsEventPoster>::bDestroyed()) return;
    C_TsEventPoster& ev = C_Singleton<C_TsEventPoster>::rInstance();
    uint16_t wLength = static_cast<uint16_t>(iLength);
    ev.rBroadcaster().iSend(pData, wLength);
    ev.vCountEvent();
    rCommonQueue().rQueue().iPut(wLength, pData);
    lReceivedPacketCount.fetch_add(1, std::memory_order_relaxed);
}

int iTsEventCount() {
    const C_TsEventPoster* p = C_Singleton<C_TsEventPoster>::pInstanceIfAlive();
    return p ? p->iEventCount() : 0;
}
