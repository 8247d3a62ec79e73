#pragma once
// The progress text of a market clear in the status box, turning until the
// clear is done, and its closing text.
#include "foundation/Thread.h"

#include <cstdint>
#include <string>

namespace N_ApKernel {
class I_StatusBox;
}

class C_ClearMessage : public N_System::N_Thread::C_Thread {
public:
    // The label: "手動清盤" for that reason, "重整商品" for "刪除無效CurStatus",
    // else "清盤" (reasons compared without regard to case).
    C_ClearMessage(const char* pszReason, N_ApKernel::I_StatusBox* pStatusBox, void (*pfnWait)(uint32_t));
    // Shows "%s完成" with the label.
    ~C_ClearMessage() override;

    const std::string& sLabel() const { return m_sLabel; }
    static std::string sLabelFor(const char* pszReason);

protected:
    void vRun() override;

private:
    void vShow(const char* pszText);

    std::string m_sLabel;
    N_ApKernel::I_StatusBox* m_pStatusBox;
    void (*m_pfnWait)(uint32_t);
};
