#include "kernel/ClearMessage.h"

#include "foundation/BugOut.h"
#include "kernel/KernelServices.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

#include <cstdio>

C_ClearMessage::C_ClearMessage(const char* pszReason, N_ApKernel::I_StatusBox* pStatusBox, void (*pfnWait)(uint32_t))
    : m_sLabel(sLabelFor(pszReason)), m_pStatusBox(pStatusBox), m_pfnWait(pfnWait ? pfnWait : N_Platform::vSleep) {}

C_ClearMessage::~C_ClearMessage() {
    vStop();
    char sz[20];
    std::snprintf(sz, sizeof sz, "%s完成", m_sLabel.c_str());
    vShow(sz);
}

std::string C_ClearMessage::sLabelFor(const char* pszReason) {
    const char* psz = pszReason ? pszReason : "";
    if (N_Platform::bBig5EqualNoCase(psz, "手動清盤")) return "手動清盤";
    if (N_Platform::bBig5EqualNoCase(psz, "刪除無效CurStatus")) return "重整商品";
    return "清盤";
}

void C_ClearMessage::vShow(const char* pszText) {
    if (m_pStatusBox) m_pStatusBox->vShow(pszText);
    else iBugOut(0, "[StatusBox] %s", pszText);
}

void C_ClearMessage::vRun() {
    vTraceRunning("C_ClearMessage");
    try {
        static const char* const kFormats[] = {"%s中, 請稍待○", "%s中, 請稍待◎", "%s中, 請稍待●", "%s中, 請稍待◎"};
        for (int i = 0; !bStopFlag(); i = (i + 1) % 4) {
            char sz[40];
            std::snprintf(sz, sizeof sz, kFormats[i], m_sLabel.c_str());
            vShow(sz);
            m_pfnWait(333);
        }
    } catch (...) {
        vTraceException("C_ClearMessage", "APKernel/TARNKrnl", __LINE__);
    }
    vTraceOutRun("C_ClearMessage");
}
