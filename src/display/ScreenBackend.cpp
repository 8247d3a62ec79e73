// Choosing and holding the display backend.
#include "display/ScreenBackend.h"

#include "display/HeadlessBackend.h"
#include "foundation/BugOut.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A local static is built on first use, so the holder is ready even for code that runs during
// static initialisation.
std::unique_ptr<I_ScreenBackend>& rBackend() {
    static std::unique_ptr<I_ScreenBackend> s_pBackend;
    return s_pBackend;
}

// Takes "--name VALUE" or "--name=VALUE" out of the arguments.
bool bTakeOption(std::vector<std::string>& vArgs, const char* pszName, std::string& sValue) {
    const std::string sEq = std::string(pszName) + "=";
    // Only the first match is removed; a repeated option stays in the arguments.
    for (size_t i = 0; i < vArgs.size(); ++i) {
        // The next argument is taken as the value even when it starts with "--". A bare name at
        // the very end does not match and stays.
        if (vArgs[i] == pszName && i + 1 < vArgs.size()) {
            sValue = vArgs[i + 1];
            vArgs.erase(vArgs.begin() + long(i), vArgs.begin() + long(i) + 2);
            return true;
        }
        if (vArgs[i].compare(0, sEq.size(), sEq) == 0) {
            sValue = vArgs[i].substr(sEq.size());
            vArgs.erase(vArgs.begin() + long(i));
            return true;
        }
    }
    return false;
}

bool bTakeFlag(std::vector<std::string>& vArgs, const char* pszName) {
    for (size_t i = 0; i < vArgs.size(); ++i) {
        if (vArgs[i] == pszName) {
            vArgs.erase(vArgs.begin() + long(i));
            return true;
        }
    }
    return false;
}

// Fills only what the command line left empty, so "--bpp=" still falls back to the environment.
void vFromEnv(std::string& s, const char* pszVar) {
    if (!s.empty()) return;
    if (const char* p = std::getenv(pszVar)) s = p;
}

}  // namespace

T_BackendOptions tReadBackendOptions(std::vector<std::string>& vArgs) {
    T_BackendOptions o;
    bTakeOption(vArgs, "--display", o.sBackend);
    // Read after --display, so it wins when both are given.
    if (bTakeFlag(vArgs, "--headless")) o.sBackend = "headless";
    bTakeOption(vArgs, "--monitors", o.sMonitors);
    std::string sBpp;
    bTakeOption(vArgs, "--bpp", sBpp);
    bTakeOption(vArgs, "--frame-dump", o.sFrameDump);
    bTakeOption(vArgs, "--keys", o.sKeyScript);
    vFromEnv(o.sBackend, "TWQUOTE_DISPLAY");
    vFromEnv(o.sMonitors, "TWQUOTE_MONITORS");
    vFromEnv(sBpp, "TWQUOTE_BPP");
    vFromEnv(o.sFrameDump, "TWQUOTE_FRAME_DUMP");
    vFromEnv(o.sKeyScript, "TWQUOTE_KEYS");
    if (!sBpp.empty()) {
        // atoi yields 0 for text without a leading number, which lands in the message below and
        // leaves iBitsPerPixel at its default.
        const int n = std::atoi(sBpp.c_str());
        if (n == 8 || n == 15 || n == 16 || n == 24 || n == 32) o.iBitsPerPixel = n;
        else iBugOut(0, "display: bits per pixel %s not supported, using 32", sBpp.c_str());
    }
    return o;
}

// "1024x768,800x600" gives a primary monitor from x = 0 to 1024 and a second from 1024 to 1824,
// both with their top at 0. The list is built locally, so vMonitors is untouched on failure.
bool bParseMonitorList(const std::string& sList, std::vector<T_MonitorInfo>& vMonitors) {
    std::vector<T_MonitorInfo> v;
    int x = 0;
    size_t i = 0;
    // The <= lets an empty list or a trailing comma produce an empty entry, which the check below
    // rejects.
    while (i <= sList.size()) {
        size_t j = sList.find(',', i);
        if (j == std::string::npos) j = sList.size();
        const std::string s = sList.substr(i, j - i);
        int w = 0, h = 0;
        char cExtra = 0;
        // cExtra catches trailing characters: "800x600a" converts three values instead of two and
        // fails.
        if (std::sscanf(s.c_str(), "%dx%d%c", &w, &h, &cExtra) != 2 || w <= 0 || h <= 0 || w > 16384 || h > 16384)
            return false;
        T_MonitorInfo m;
        char szName[32];
        std::snprintf(szName, sizeof szName, "\\\\.\\DISPLAY%zu", v.size() + 1);
        m.sDeviceName = szName;
        m.sDescription = "virtual monitor " + s;
        m.rcMonitor = T_Rect{x, 0, x + w, h};
        m.rcWork = m.rcMonitor;
        m.bPrimary = v.empty();
        v.push_back(m);
        x += w;
        i = j + 1;
    }
    if (v.empty()) return false;
    vMonitors = v;
    return true;
}

std::unique_ptr<I_ScreenBackend> pCreateHeadlessBackend(const T_BackendOptions& options) {
    return std::make_unique<C_HeadlessBackend>(options);
}

// Null until a backend is set. The holder keeps ownership, so the pointer is valid only until the
// next vSetScreenBackend.
I_ScreenBackend* pScreenBackend() { return rBackend().get(); }

// Destroys the backend held before; passing null leaves none.
void vSetScreenBackend(std::unique_ptr<I_ScreenBackend> pBackend) { rBackend() = std::move(pBackend); }
