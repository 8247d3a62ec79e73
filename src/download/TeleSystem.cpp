#include "download/TeleSystem.h"

#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_teleSystemLock;
std::function<int64_t()> g_fnDiskFree;
std::function<int32_t()> g_fnFreeMemory;
std::function<void(uint32_t)> g_fnSleep;

class C_ScreenTeleBoxes : public I_TeleScreen {
public:
    void vErrorBox(int iType, const std::string& sText) override { vShowErrorMessage(iType, sText, 0); }
    void vStatusBox(const std::string& sText) override { vShowStatusBox(sText); }
    void vClearStatusBox() override { ::vClearStatusBox(); }
    int iWaitKey() override { return ::iWaitKey(); }
};

C_ScreenTeleBoxes g_tScreenTeleBoxes;
std::atomic<I_TeleScreen*> g_pTeleScreen{nullptr};

}  // namespace

int64_t llTeleDiskFreeBytes() {
    std::function<int64_t()> fn;
    {
        std::lock_guard<std::mutex> hold(g_teleSystemLock);
        fn = g_fnDiskFree;
    }
    if (fn) return fn();
    return N_Frame::iGetDiskFreeMB(N_Platform::sDataRoot().c_str());
}

void vSetTeleDiskFree(std::function<int64_t()> fn) {
    std::lock_guard<std::mutex> hold(g_teleSystemLock);
    g_fnDiskFree = std::move(fn);
}

int32_t iTeleFreeMemoryKB() {
    std::function<int32_t()> fn;
    {
        std::lock_guard<std::mutex> hold(g_teleSystemLock);
        fn = g_fnFreeMemory;
    }
    if (fn) return fn();
    int32_t iPhysical = 0, iVirtual = 0;
    N_Frame::vLogMemoryStatusText(&iPhysical, &iVirtual, nullptr);
    return iPhysical;
}

int32_t iTeleMemoryReport(const char* pszTitle) {
    std::function<int32_t()> fn;
    {
        std::lock_guard<std::mutex> hold(g_teleSystemLock);
        fn = g_fnFreeMemory;
    }
    if (fn) {
        iBugOut(0, "%s", pszTitle);
        return fn();
    }
    int32_t iPhysical = 0, iVirtual = 0;
    N_Frame::vLogMemoryStatusText(&iPhysical, &iVirtual, pszTitle);
    return iPhysical;
}

void vTeleMemoryReportQuiet(const char* pszTitle) {
    try {
        iTeleMemoryReport(pszTitle);
    } catch (...) {
        iBugOut(0, "%s", pszTitle);
    }
}

void vSetTeleFreeMemory(std::function<int32_t()> fn) {
    std::lock_guard<std::mutex> hold(g_teleSystemLock);
    g_fnFreeMemory = std::move(fn);
}

void vTeleSleep(uint32_t dwMs) {
    std::function<void(uint32_t)> fn;
    {
        std::lock_guard<std::mutex> hold(g_teleSystemLock);
        fn = g_fnSleep;
    }
    if (fn)
        fn(dwMs);
    else
        N_Platform::vSleep(dwMs);
}

void vSetTeleSleep(std::function<void(uint32_t)> fn) {
    std::lock_guard<std::mutex> hold(g_teleSystemLock);
    g_fnSleep = std::move(fn);
}

I_TeleScreen& rTeleScreen() {
    I_TeleScreen* p = g_pTeleScreen.load();
    return p ? *p : g_tScreenTeleBoxes;
}

void vSetTeleScreen(I_TeleScreen* p) { g_pTeleScreen.store(p); }
