#include "shell/StockInfoPageState.h"

#include "foundation/BugOut.h"

#include <atomic>
#include <cstring>

namespace {

class C_NoPageFrame : public I_PageScreenFrame {
public:
    void vSetMode(int32_t) override {}
    void vLayout() override {}
    int bUpdate(int) override { return 1; }
    int iHitTest(int32_t, int32_t) const override { return -1; }
    int32_t iFrameTop() const override { return 0; }
};

class C_NoPageServices : public I_StockInfoPageServices {
public:
    std::unique_ptr<I_PageScreenFrame> pNewScreenFrame() override {
        vTrace();
        return std::make_unique<C_NoPageFrame>();
    }
    int32_t iFindStockRow(int32_t, uint16_t) override {
        vTrace();
        return -1;
    }
    int32_t iGetRowInfo(const T_CommodityLocator& t) override {
        vTrace();
        return t.iRow;
    }
    int32_t iScreenHeight() override {
        vTrace();
        return 480;
    }

private:
    void vTrace() {
        if (!m_bTraced.exchange(true))
            iBugOut(0, "[shell] no stock information page services installed; a stand-in answers");
    }
    std::atomic<bool> m_bTraced{false};
};

C_NoPageServices g_tNoPageServices;
std::atomic<I_StockInfoPageServices*> g_pPageServices{nullptr};

}  // namespace

void vSetStockInfoPageServices(I_StockInfoPageServices* p) { g_pPageServices = p; }

I_StockInfoPageServices& rStockInfoPageServices() {
    I_StockInfoPageServices* p = g_pPageServices;
    return p ? *p : g_tNoPageServices;
}

bool bStockInfoPageServicesInstalled() { return g_pPageServices != nullptr; }

C_StockInfoPageState::C_StockInfoPageState() : m_pFrame(rStockInfoPageServices().pNewScreenFrame()) {
    // A factory that could not make a frame still leaves the page one to call.
    if (!m_pFrame) m_pFrame = std::make_unique<C_NoPageFrame>();
    vSetStart();
}

C_StockInfoPageState::~C_StockInfoPageState() {
    vSetStart();
    m_pFrame.reset();
    m_tLocator.vClear();
}

void C_StockInfoPageState::vSetStart() {
    I_StockInfoPageServices& r = rStockInfoPageServices();
    m_iSecond = 0;
    m_tLocator.tKey.vClear();
    m_tLocator.iRow = r.iFindStockRow(0, 0);
    std::memset(m_tLocator.szCode, 0, sizeof m_tLocator.szCode);
    m_tLocator.iCurrentRow = r.iGetRowInfo(m_tLocator);
    m_wMode = kInitialMode;
    m_iBottom = r.iScreenHeight() - 1;
}
