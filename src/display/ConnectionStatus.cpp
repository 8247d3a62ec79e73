/*
 * Draws the connection panel on the current screen, optionally also as text, and takes it down
 * again. vDrawConnectionStatus first calls vRestoreStatusScreen, then saves the pixels under the
 * panel as two bands in g_bands, and only then paints; without the restore an old panel would be
 * saved as background. The bands wait there until vRestoreStatusScreen puts them back and drops
 * them. The small helpers gather machine facts for the lines, while vShowDisconnectReason
 * separately turns a session state into a message box.
 */
#include "display/ConnectionStatus.h"

#include "display/DDrawScreen.h"
#include "display/DisplayServices.h"
#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Per screen, so a panel on one screen never restores or frees another's.
std::mutex g_bandLock;
std::map<const C_DDrawScreen*, std::array<std::vector<uint8_t>, 2>> g_bands;

// One count for all screens: a drawing on one screen sets the base for the difference shown next
// on another.
std::atomic<uint32_t> g_dwPacketsAtLastDrawing{0};

// The release date of this program version.
constexpr unsigned RELEASE_YEAR = 2024, RELEASE_MONTH = 12, RELEASE_DAY = 4;

}  // namespace

// Prefers the kernel's MemAvailable; freeram is the fallback when the file or that line is absent,
// and usually runs lower because it leaves out reclaimable cache. 0 is returned when sysinfo fails
// too.
long lFreeMemoryKB() {
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        long kb = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemAvailable: %ld kB", &kb) == 1) break;
        std::fclose(f);
        if (kb >= 0) return kb;
    }
    struct sysinfo si {};
    if (sysinfo(&si) != 0) return 0;
    return long((unsigned long long)si.freeram * si.mem_unit / 1024);
}

std::string sProgramFileName() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    std::string s(buf, size_t(n));
    const size_t p = s.find_last_of('/');
    return p == std::string::npos ? s : s.substr(p + 1);
}

// 1 when some interface other than loopback is up and running. That says nothing about an address
// or a reachable server; a failed query also counts as 0.
int iNetworkState() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    int state = 0;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) state = 1;
    freeifaddrs(list);
    return state;
}

std::string& sLocalIPList(std::string& sBuffer) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return sBuffer;
    std::string s;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK)) continue;
        const in_addr addr = reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr;
        if (addr.s_addr == 0) continue;
        char sz[INET_ADDRSTRLEN];
        if (!inet_ntop(AF_INET, &addr, sz, sizeof sz)) continue;
        if (!s.empty()) s += ',';
        s += sz;
    }
    freeifaddrs(list);
    // Without an address the caller's text stays as it was, as it does when the query fails.
    if (!s.empty()) sBuffer = s;
    return sBuffer;
}

int iSavedStatusBands(const C_DDrawScreen* pScreen) {
    std::lock_guard<std::mutex> g(g_bandLock);
    auto it = g_bands.find(pScreen);
    if (it == g_bands.end()) return 0;
    return int(!it->second[0].empty()) + int(!it->second[1].empty());
}

void vRestoreStatusScreen() {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    std::array<std::vector<uint8_t>, 2> bands;
    {
        std::lock_guard<std::mutex> g(g_bandLock);
        auto it = g_bands.find(p);
        if (it == g_bands.end()) return;
        // Taken out of the map under g_bandLock and drawn after its release, so the two locks are
        // not held together here and a second call finds nothing to restore.
        bands = std::move(it->second);
        g_bands.erase(it);
    }
    // The place is worked out from the present font size, so it must equal the size in use when
    // the bands were saved.
    const int F = iGetFontSize(), B = 21 * F / 2;
    std::lock_guard<std::recursive_mutex> lock(p->m_csLock);
    for (int i = 0; i < 2; ++i)
        if (!bands[size_t(i)].empty()) vPutImage(F, F + i * B, bands[size_t(i)].data());
}

void vDrawConnectionStatus(std::string* pText) {
    C_DDrawScreen* pScreen = pCurrentScreen();
    if (!pScreen) return;
    I_DisplayServices& svc = rDisplayServices();
    const int iPattern = svc.iBoxPattern();
    const bool bSolid = iPattern == 1;
    const int iText = bSolid ? 1 : 11;
    vRestoreStatusScreen();

    const int F = iGetFontSize(), B = 21 * F / 2;
    std::array<std::vector<uint8_t>, 2> bands;
    try {
        for (int i = 0; i < 2; ++i) {
            // With F = 16, B is 168: the bands run from 16 to 184 and from 184 to 352, together
            // the panel's full height. An odd F makes them overlap by one more row instead of
            // leaving a gap.
            const int y1 = i == 0 ? F : F + B, y2 = i == 0 ? 22 * F - B : 22 * F;
            bands[size_t(i)].resize(size_t(lImageSize(F, y1, 18 * F, y2)));
            vGetImage(F, y1, 18 * F, y2, bands[size_t(i)].data());
        }
    } catch (const std::bad_alloc&) {
        svc.vShowErrorBox(1, std::string());
        return;
    }
    {
        std::lock_guard<std::mutex> g(g_bandLock);
        g_bands[pScreen] = std::move(bands);
    }

    vSetFillStyle(iPattern, 14);
    vDrawBar(F, F, 18 * F, 22 * F);
    vSetLineStyle(0, 0, 1);
    if (!bSolid) vDrawRectangleColor(F, F, 18 * F, 22 * F, 14);
    for (int k = 1; k <= 4; ++k) vDrawRectangleColor(F + k, F + k, 18 * F - k, 22 * F - k, 6);

    T_ConnectionFacts facts;
    svc.vReadConnectionFacts(facts);
    const bool bLan = svc.bLanEdition(), bClient = svc.bLanClientNode(), bServer = svc.bLanDataServer();
    const int x = F * 3 / 2;
    // Lines start 1.5 F in. All 18 possible lines end at 19.5 F, above the bottom edge at 22 F;
    // added lines must keep within that.
    int y = F * 3 / 2;
    char sz[128];
    // Draws what sz holds, appends it to pText if given, and moves one line down; sz must be
    // filled before each call.
    auto vLine = [&](int iColor, bool bToText = true) {
        vTextOut(x, y, sz, uint32_t(iColor));
        if (pText && bToText) *pText += std::string(sz) + "\n";
        y += F;
    };

    std::snprintf(sz, 80, "版本號碼: %s ", svc.sVersionText().c_str());
    vTextOut(x, y, sz, uint32_t(iText));
    std::string sLine = sz;
    const char* pszKind = nullptr;
    if (!bClient && facts.bSessionConnected) pszKind = facts.bRealTimeSession ? "即時" : "盤後";
    if (pszKind) {
        vTextOut(x + int(sLine.size()) * F / 2, y, pszKind, uint32_t(iText));
        sLine += pszKind;
    }
    if (pText) *pText += sLine + "\n";
    y += F;

    std::snprintf(sz, 80, "版本日期: %04u-%02u-%02u", RELEASE_YEAR, RELEASE_MONTH, RELEASE_DAY);
    vLine(1);
    if (bLan) {
        std::snprintf(sz, 80, "網路編號:   %s", sNodeIdOrDefault().c_str());
        vLine(iText);
    }
    std::snprintf(sz, 80, "機架號碼:      %5d", facts.iRack);
    vLine(iText);
    std::snprintf(sz, 80, "頻道號碼:      %5d", facts.iChannel);
    vLine(iText);
    std::snprintf(sz, 80, "連線位址: %s", facts.sServerAddress.c_str());
    vLine(iText);
    std::snprintf(sz, 80, "使用人數: %ld/%ld", long(bServer ? facts.lNodesNow + 1 : 1),
                  long(bServer ? facts.lNodesAccepted + 1 : 1));
    vLine(iText);
    std::snprintf(sz, 80, "記 憶 體: %10ldK", lFreeMemoryKB());
    vLine(iText);
    // exchange reads the old count and stores the new one in a single step: 1000 then 1250 packets
    // shows 1250/250. The first drawing starts from 0 and shows the total twice.
    const uint32_t dwPrev = g_dwPacketsAtLastDrawing.exchange(facts.dwPacketsReceived);
    std::snprintf(sz, 80, "接收包數: %10lu/%lu", (unsigned long)facts.dwPacketsReceived,
                  (unsigned long)(facts.dwPacketsReceived - dwPrev));
    vLine(iText);
    std::snprintf(sz, 80, "BK待處理數: %lu/%lu", (unsigned long)facts.dwHubPending1, (unsigned long)facts.dwHubPending2);
    vLine(iText);
    std::snprintf(sz, 80, "Kernel待處理數: %lu", (unsigned long)facts.dwKernelPending);
    vLine(iText);
    if (bServer) {
        std::snprintf(sz, 80, "待發包數: %d(%d)(%d)", facts.iSenderBlocks, facts.iOtherRelayBlocks, 212);
        vLine(iText);
    }
    std::snprintf(sz, 80, "接收模式: 寬頻 L");
    vLine(iText);
    if (!bClient) {
        std::string sIp;
        std::snprintf(sz, 80, "本機ＩＰ: %s", sLocalIPList(sIp).c_str());
        vLine(iText);
    }
    std::snprintf(sz, 80, "執行檔案: %s", sProgramFileName().c_str());
    vLine(1);
    {
        const bool bUp = iNetworkState() != 0;
        const char* pszState = bUp ? "網路連線中" : "網路不通";
        vTextOut(x, y, "網路狀態:", 1);
        vTextOut(x + 5 * F, y, pszState, bUp ? 1 : 4);
        if (pText) *pText += std::string("網路狀態:") + pszState + "\n";
        y += F;
    }
    if (bServer) {
        std::snprintf(sz, 128, "丟包速度：%d / %d ms", facts.iRelayPackets, facts.iRelaySeconds);
        vLine(1);
    }
    std::snprintf(sz, sizeof sz, "顯示器%02d-螢幕%02d", pScreen->m_nMonitorIndex + 1, pScreen->m_nScreen + 1);
    // Drawn only: the copy in pText does not get the monitor and screen numbers.
    vLine(1, false);
}

// Returns iWaitKey's result, or 0 where no key is awaited. iQuiet matters only in states 2 and 3,
// where 1 sets the name-table repair flag instead of showing a box; states 5 and 8 do not touch
// that flag.
int vShowDisconnectReason(int iQuiet) {
    I_DisplayServices& svc = rDisplayServices();
    switch (svc.iSessionState()) {
        case 2:
        case 3:
            if (iQuiet == 1) {
                svc.vSetNameTableRepair(true);
                return 0;
            }
            svc.vShowStatusBox("連線狀況不正常");
            return iWaitKey();
        case 5:
            svc.vShowStatusBox("使用者中斷");
            return 0;
        case 8:
            svc.vShowStatusBox("機架滿線");
            return iWaitKey();
        default:
            svc.vSetNameTableRepair(false);
            return 0;
    }
}
