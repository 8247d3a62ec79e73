/*
 * Adapts the concrete screen frame to the page interface: each call is forwarded to the one frame
 * object held by value, so the caller who receives the pointer owns the frame and its state
 * together.
 */
#include "frame/PageScreenFrame.h"

#include "frame/ScreenFrame.h"

namespace N_Frame {
namespace {

class C_PageScreenFrame : public I_PageScreenFrame {
public:
    void vSetMode(int32_t iMode) override { m_oFrame.m_iMode = iMode; }
    void vLayout() override { m_oFrame.vLayout(); }
    int bUpdate(int bRedraw) override { return m_oFrame.bUpdate(bRedraw); }
    int iHitTest(int32_t x, int32_t y) const override { return m_oFrame.iHitTest(x, y); }
    int32_t iFrameTop() const override { return m_oFrame.m_iFrameTop; }

private:
    C_ScreenFrame m_oFrame;
};

}  // namespace

std::unique_ptr<I_PageScreenFrame> pNewPageScreenFrame() { return std::make_unique<C_PageScreenFrame>(); }

}  // namespace N_Frame
