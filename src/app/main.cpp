// Program entry: sets the data root, then runs the start-up that exists so far.
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/ScreenLoop.h"
#include "display/ScreenManager.h"
#include "foundation/BugOut.h"
#include "platform/Big5.h"
#include "platform/ThreadSys.h"
#include "platform/WinPath.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> g_bStop{false};

void vOnSignal(int) { g_bStop.store(true); }

void vUsage() {
    std::printf("usage: twquote [--data FOLDER] [--display window|headless] [--headless]\n"
                "               [--monitors WxH[,WxH...]] [--bpp 8|15|16|24|32] [--frame-dump FOLDER]\n"
                "               [switches...]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> vSwitches;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            N_Platform::vSetDataRoot(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            vUsage();
            return 0;
        } else {
            vSwitches.emplace_back(argv[i]);
        }
    }
    iBugOut(0, "[程式初始化] data root %s", N_Platform::sDataRoot().c_str());
    if (!bStartScreens(vSwitches)) {
        std::printf("%s\n", N_Platform::sBig5ToUtf8("[程式初始化] 分割螢幕 失敗!").c_str());
        return 1;
    }
    // The application cycle and the quote session are not built yet: say so
    // instead of pretending to run. Each screen's thread shows the screen check.
    const char* pszMissing = "[程式初始化] application cycle and quote session are not built yet";
    iBugOut(0, "%s", pszMissing);
    std::printf("%s\n", N_Platform::sBig5ToUtf8(pszMissing).c_str());
    std::signal(SIGINT, vOnSignal);
    std::signal(SIGTERM, vOnSignal);
    std::vector<std::thread> vThreads;
    for (int i = 0; i < g_nScreenCount; ++i) {
        C_DDrawScreen* p = pFindScreenByIndex(i);
        vThreads.emplace_back([p] {
            p->m_dwThreadId = uint32_t(N_Platform::iCurrentThreadId());
            vDrawScreenCheck();
            vFlushScreen();
            vStartScreenTimer();
        });
    }
    for (std::thread& t : vThreads) t.join();
    vRunScreenLoop(g_bStop);
    vDestroyScreens();
    return 0;
}
