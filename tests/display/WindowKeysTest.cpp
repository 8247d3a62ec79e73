// Keys typed into a real window arrive as the program's key codes: a private
// X server (Xvfb), the window backend, and xdotool typing into the window.
#include "display/DDrawScreen.h"
#include "display/InputMessages.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "support/FakeInput.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

pid_t iSpawn(const std::vector<std::string>& args, int iFd3 = -1, int iFd1 = -1) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // Ends with the test, also when the test is killed on a timeout (an
        // X server left running once held a landing).
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (iFd3 >= 0) ::dup2(iFd3, 3);
        if (iFd1 >= 0) ::dup2(iFd1, 1);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

void vStop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// A private X server on a display number it picks itself.
class C_Xvfb {
public:
    bool bStart() {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        m_pid = iSpawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, fds[1]);
        ::close(fds[1]);
        std::string num;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 15000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            num += c;
        }
        ::close(fds[0]);
        if (num.empty()) return false;
        m_sDisplay = ":" + num;
        return true;
    }
    ~C_Xvfb() { vStop(m_pid); }
    std::string m_sDisplay;

private:
    pid_t m_pid = -1;
};

TEST(WindowKeys, TypedKeysArriveAsKeyCodes) {
    C_Xvfb x;
    ASSERT_TRUE(x.bStart()) << "Xvfb (package xvfb) did not start";
    ::setenv("DISPLAY", x.m_sDisplay.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // The private X server has no session bus, and the test says so: without
    // an address the D-Bus library (under SDL's video start) tries to launch
    // a bus, and that failed launch loses its read buffer.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/no-session-bus", 1);

    rScreenSettings() = T_ScreenSettings{};
    auto backend = pCreateWindowBackend();
    ASSERT_NE(backend, nullptr);
    vSetScreenBackend(std::move(backend));
    ASSERT_TRUE(bCreateScreens());
    vCreateInputQueues(g_nScreenCount);
    vResetInputMessageState();
    g_pScreenManager->m_pfnMessageCallback = &uPostInputMessage;
    vSetScreenTitle(0, "keytest");
    vShowAllScreenWindows();
    vFocusFirstScreen();

    // The window is found first, by a search of its own: a search walks every
    // window of the server, and one that goes away under it (BadWindow) ends
    // xdotool with an error. Such a search is started again; the typing then
    // goes to the window found, by its id.
    auto searcher = [](int& iOut) {
        int fds[2];
        if (::pipe(fds) != 0) return pid_t(-1);
        const pid_t pid = iSpawn({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^keytest$"}, -1, fds[1]);
        ::close(fds[1]);
        iOut = fds[0];
        return pid;
    };
    int iSearchOut = -1;
    pid_t search = searcher(iSearchOut);
    ASSERT_GT(search, 0);
    std::string sSearchOut, sWindow;
    int iSearches = 1;
    pid_t typer = -1;

    // The codes as a key loop sees them; character events as "c<count>".
    std::vector<std::string> got;
    const std::vector<std::string> want = {"c1", "65", "321", "c1", "65", "33", "c1", "144", "400", "577",
                                           "1177", "1936", "777", "1114", "27"};
    C_FakeInputHost host;  // reads screen 0's queue
    N_Platform::vSetClock(nullptr);
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    int status = 0;
    bool bTyperDone = false;
    while (got.size() < want.size() && !N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, 30000)) {
        pScreenBackend()->bPumpEvents(*g_pScreenManager, 10);
        T_InputEvent ev;
        while (iReadInputEvent(ev))
            got.push_back(ev.wCode == KEY_CHAR_EVENT ? "c" + std::to_string(ev.cFlags) : std::to_string(ev.wCode));
        if (search > 0 && ::waitpid(search, &status, WNOHANG) == search) {
            search = -1;
            char buf[256];
            ssize_t n;
            while ((n = ::read(iSearchOut, buf, sizeof buf)) > 0) sSearchOut.append(buf, size_t(n));
            ::close(iSearchOut);
            iSearchOut = -1;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !sSearchOut.empty()) {
                sWindow = sSearchOut.substr(0, sSearchOut.find('\n'));
                typer = iSpawn({"xdotool", "windowfocus", "--sync", sWindow, "mousemove", "--window", sWindow, "40",
                                "40", "key", "--delay", "40", "a", "shift+a", "shift+1", "F1", "shift+F1", "ctrl+a",
                                "alt+F10", "ctrl+alt+shift+F1", "ctrl+shift+Tab", "alt+z", "Escape"});
                ASSERT_GT(typer, 0);
            } else {
                sSearchOut.clear();
                search = searcher(iSearchOut);
                ++iSearches;
                ASSERT_GT(search, 0);
            }
        }
        if (typer > 0 && !bTyperDone && ::waitpid(typer, &status, WNOHANG) == typer) bTyperDone = true;
    }
    if (search > 0) {
        vStop(search);
        ::close(iSearchOut);
    }
    if (typer > 0 && !bTyperDone) {
        ::kill(typer, SIGTERM);
        ::waitpid(typer, &status, 0);
    }
    EXPECT_EQ(got, want) << "window [" << sWindow << "] after " << iSearches << " search(es)";

    g_pScreenManager->m_pfnMessageCallback = nullptr;
    vDestroyScreens();
    vSetScreenBackend(nullptr);
    vCreateInputQueues(0);
}

}  // namespace
