#include "display/DisplayLoss.h"

#if defined(TQ_HAVE_SDL2) && defined(TQ_HAVE_X11)

#include "foundation/BugOut.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace {

std::atomic<PFN_DisplayLost> g_pfnLost{nullptr};
std::atomic<void*> g_pContext{nullptr};

// Replaces the library's message and exit: the trace says it once.
int iOnIoError(Display* pDisplay) {
    iBugOut(0, "display: the connection to %s is lost", DisplayString(pDisplay));
    return 0;
}

// Returning from here makes Xlib return from the failed call; every later
// call on the display does nothing.
void vOnIoErrorExit(Display*, void*) {
    if (PFN_DisplayLost pfn = g_pfnLost.load()) pfn(g_pContext.load());
}

}  // namespace

bool bWatchDisplayLoss(SDL_Window* pWindow, PFN_DisplayLost pfnLost, void* pContext) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return false;
    g_pContext = pContext;
    g_pfnLost = pfnLost;
    XSetIOErrorHandler(&iOnIoError);
    XSetIOErrorExitHandler(info.info.x11.display, &vOnIoErrorExit, nullptr);
    return true;
}

int iDisplayConnectionFd(SDL_Window* pWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return -1;
    return ConnectionNumber(info.info.x11.display);
}

#else

bool bWatchDisplayLoss(SDL_Window*, PFN_DisplayLost, void*) { return false; }
int iDisplayConnectionFd(SDL_Window*) { return -1; }

#endif
