/*
 * Adds a document's commodity to the event buffer with 1 and takes it out with 0, m_bRegistered
 * keeping the two calls paired.
 */
#include "chart/view/DocEventPush.h"

#include "feed/TSEventBuffer.h"
#include "foundation/StockInfoKeys.h"
#include "shell/SystemConfig.h"

void C_DocEventPush::vRegister(const T_StockInfoKeys& tKey) {
    if (m_bRegistered || g_tLan.bNetware) return;
    C_TSEventBuffer* p = pTSEventBuffer();
    if (!p) return;
    // Month byte, index word and route byte of a new-form key.
    m_abPushId = {tKey.abyKey[0], tKey.abyKey[1], tKey.abyKey[2], tKey.abyKey[3]};
    p->bRegisterCommodity(m_abPushId, 1);
    m_bRegistered = true;
}

void C_DocEventPush::vRelease() {
    if (!m_bRegistered) return;
    // Cleared even without a buffer, so a second release does nothing.
    m_bRegistered = false;
    if (C_TSEventBuffer* p = pTSEventBuffer()) p->bRegisterCommodity(m_abPushId, 0);
}
