#include "settings/NewVersionDownload.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/Packages.h"
#include "frame/ScreenHelpers.h"
#include "platform/Clock.h"
#include "shell/ExitCheck.h"

namespace {

class C_ProgramNewVersionHost : public I_NewVersionHost {
public:
    int64_t llFreeBytes() override { return N_Frame::iGetDiskFreeMB("."); }
    void vErrorBox(int iKind, const std::string& sText) override { vShowErrorMessage(iKind, sText, 0); }
    int iPollKey() override {
        if (bCheckExitRequest()) return KEY_CLOSING;
        vFlushScreen();
        N_Platform::vSleep(10);
        return ::iPollKey();
    }
    void vSleep(uint32_t dwMs) override { N_Platform::vSleep(dwMs); }
};

C_ProgramNewVersionHost g_tProgramNewVersionHost;

}  // namespace

C_NewVersionDownload::C_NewVersionDownload(I_NewVersionHost* pHost, I_TeleTransfer* pTransfer)
    : m_rHost(pHost ? *pHost : static_cast<I_NewVersionHost&>(g_tProgramNewVersionHost)), m_pTransfer(pTransfer) {}

C_NewVersionDownload::~C_NewVersionDownload() = default;

bool C_NewVersionDownload::bDownloadNewVersion() {
    m_iAttempts = 0;
    if (m_rHost.llFreeBytes() < kMinFreeBytes) {
        m_rHost.vErrorBox(2, "");
        return false;
    }
    I_TeleTransfer& rTransfer = m_pTransfer ? *m_pTransfer : rTeleTransfer();
    iBugOut(0, "下載新版本開始");
    bool bDone = false;
    for (;;) {
        // Entries of a failed attempt are dropped.
        vInitUnpackQueue();
        bDone = rTransfer.bRunSession(0, 0, kNewVersionKind);
        const int iKey = m_rHost.iPollKey();
        m_rHost.vSleep(10);
        ++m_iAttempts;
        if (bDone || iKey == KEY_ESC || iKey == KEY_CLOSING || m_iAttempts >= kMaxAttempts) break;
    }
    iBugOut(0, "下載新版本結束");
    if (!bDone) {
        iBugOut(0, "下載新版本失敗");
        vFreeUnpackQueue();
        return false;
    }
    iBugOut(0, "解壓縮開始");
    const bool bInstalled = bRunUnpackQueue();
    vFreeUnpackQueue();
    iBugOut(0, "解壓縮完成");
    return bInstalled;
}
