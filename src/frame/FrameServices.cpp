#include "frame/FrameServices.h"

#include "foundation/BugOut.h"
#include "foundation/TsEvent.h"

#include <atomic>
#include <mutex>

namespace N_Frame {

namespace {

// Until the index kernel, the news and the session are wired in, the strips
// keep their empty state: no values are invented.
class C_MissingFrameServices : public I_FrameServices {
public:
    std::unique_ptr<I_FrameCommodity> pMakeCommodity(const std::string&) override {
        vTraceOnce();
        return nullptr;
    }
    std::unique_ptr<I_FrameCommodity> pMakeCommodity(const T_NameID&) override {
        vTraceOnce();
        return nullptr;
    }
    std::unique_ptr<I_NewsMarquee> pNewNewsMarquee() override {
        vTraceOnce();
        return nullptr;
    }
    int64_t lEstimateDayVolume(int64_t) override { return 0; }
    bool bIsTSConnected() override { return false; }
    int iServerEventCount() override { return iTsEventCount(); }
    int iServerTimeOffset() override { return 0; }
    int iTradingMinutes() override { return 270; }

private:
    void vTraceOnce() {
        // The three factory calls share this flag, so repeated requests add one trace line in all.
        std::call_once(m_once, [] {
            iBugOut(0, "screen frame: no index kernel, news marquee or session installed; strips stay empty");
        });
    }
    std::once_flag m_once;
};

C_MissingFrameServices g_missing;
std::atomic<I_FrameServices*> g_pServices{nullptr};

}  // namespace

// Strips make their commodities in their constructors, so services installed later do not reach
// the commodities a strip already holds.
void vSetFrameServices(I_FrameServices* pServices) { g_pServices.store(pServices); }

I_FrameServices& rFrameServices() {
    // Loaded once, so the null test and the reference use the same pointer even if another thread
    // installs services meanwhile.
    I_FrameServices* p = g_pServices.load();
    return p ? *p : g_missing;
}

}  // namespace N_Frame
