// Choosing the display backend the options ask for. On its own (not in a
// batch): it reaches the window backend, and with it SDL2, which only the
// programs that choose a backend need to load.
#include "display/ScreenBackend.h"

#include "foundation/BugOut.h"

#include <cstdlib>

std::unique_ptr<I_ScreenBackend> pCreateScreenBackend(const T_BackendOptions& options) {
    std::string sName = options.sBackend;
    if (sName.empty()) {
        const bool bDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        sName = bDisplay ? "window" : "headless";
        if (!bDisplay) iBugOut(0, "display: no display found, running headless");
    }
    if (sName == "window") {
        if (auto p = pCreateWindowBackend()) return p;
        iBugOut(0, "display: window backend unavailable, running headless");
    } else if (sName != "headless") {
        iBugOut(0, "display: unknown backend \"%s\", running headless", sName.c_str());
    }
    return pCreateHeadlessBackend(options);
}
