/*
 * Keeps an event queue for each screen and converts virtual keys into the program's key codes on
 * the way in. Producers name the screen by index, while readers get the queue of the screen that
 * the input host reports for the calling thread. Keys, characters and clicks wait in order, but
 * mouse moves share a single slot outside that order. Each queue has its own lock; the array of
 * queues has none, so it must not be resized while other threads are using it.
 */
#include "display/InputQueue.h"

#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxScreens = 499;

// A queue holds a mutex and cannot be moved. Owning it by pointer lets the array grow while
// addresses from pInputQueue stay valid.
std::vector<std::unique_ptr<T_InputQueue>> g_apQueues;

// The screen layer: the caller's screen is the one its thread owns, else
// the first screen; 0 without screens.
class C_BuiltinInputHost : public I_InputHost {
public:
    int iCurrentScreenIndex() override {
        C_DDrawScreen* p = pCurrentScreen();
        return p ? p->m_nScreen : 0;
    }
    // The leading colons call the free function; without them the method would call itself.
    void vFlushScreen() override { ::vFlushScreen(); }
    void vFlushScreenLocked() override {
        if (C_DDrawScreen* p = pCurrentScreen()) {
            std::lock_guard<std::recursive_mutex> lock(p->m_csLock);
            p->vFlush();
        }
    }
    void vSleep(uint32_t dwMilliseconds) override { N_Platform::vSleep(dwMilliseconds); }
    // Changes arrive through the channels and keys through the queues,
    // which both wake the screen loops that read them: a quiet screen wakes for them,
    // or for its timers after kIdlePauseMs; a busy one keeps its pace.
    void vPauseForWork(uint32_t dwMilliseconds) override {
        // Kept per thread, so each screen loop judges for itself whether anything changed since
        // its own last pause.
        thread_local uint64_t t_uSeen = 0;
        const uint64_t uNow = N_System::N_Channel::uChannelTraffic();
        if (uNow != t_uSeen) {
            t_uSeen = uNow;
            N_Platform::vSleep(dwMilliseconds);
            return;
        }
        // The wait is stretched to at least the idle time: a request for 10 ms may last 100, one
        // for 250 stays 250.
        N_System::N_Channel::vWaitForChannelTraffic(uNow, std::max(dwMilliseconds, kIdlePauseMs));
        // Read again after the wait, so that the traffic that ended it does not count as new at
        // the next pause.
        t_uSeen = N_System::N_Channel::uChannelTraffic();
    }

private:
    static constexpr uint32_t kIdlePauseMs = 100;
};

C_BuiltinInputHost g_builtinHost;
std::atomic<I_InputHost*> g_pHost{nullptr};

// An event for a screen without a queue is dropped silently.
void vAppend(int iScreen, const T_InputEvent& ev) {
    if (T_InputQueue* q = pInputQueue(iScreen)) q->vPush(ev);
}

T_InputEvent tEvent(int code, int flags, int x, int y) {
    T_InputEvent ev;
    ev.wCode = static_cast<uint16_t>(code);
    ev.cFlags = static_cast<uint8_t>(flags);
    ev.nX = static_cast<int16_t>(x);
    ev.nY = static_cast<int16_t>(y);
    return ev;
}

}  // namespace

// A move overwrites the last one and is counted only while tracking is on, so the position stays
// current even when no moves are delivered. The inner block ends the lock before the signal, so a
// woken reader does not run straight into it.
void T_InputQueue::vPush(const T_InputEvent& ev) {
    {
        std::lock_guard<std::mutex> g(lock);
        if (ev.wCode == MOUSE_MOVE) {
            tLastMove = ev;
            if (cTrackMoves) ++dwMoveCount;
        } else {
            events.push_back(ev);
        }
    }
    traffic.vSignal();  // a paused screen loop looks at once
}

// Events put back one after another come out in reverse: after A and then B, B is read first.
void T_InputQueue::vPushFront(const T_InputEvent& ev) {
    {
        std::lock_guard<std::mutex> g(lock);
        events.push_front(ev);
    }
    traffic.vSignal();
}

bool T_InputQueue::bPop(T_InputEvent& ev) {
    traffic.vWatch();
    std::lock_guard<std::mutex> g(lock);
    if (!events.empty()) {
        ev = events.front();
        events.pop_front();
        return true;
    }
    // Moves wait until the event list is empty, so a click can overtake an earlier move. Three
    // counted moves give one event with the latest position, and dwMoveTaken then jumps to 3.
    if (dwMoveCount != dwMoveTaken) {
        ev = tLastMove;
        dwMoveTaken = dwMoveCount;
        return true;
    }
    return false;
}

// Switching off affects later moves only; one already counted is still delivered.
bool T_InputQueue::bSetTrackMoves(bool bOn) {
    std::lock_guard<std::mutex> g(lock);
    bool bWas = cTrackMoves != 0;
    cTrackMoves = bOn ? 1 : 0;
    return bWas;
}

T_InputEvent T_InputQueue::tLastMoveEvent() {
    std::lock_guard<std::mutex> g(lock);
    return tLastMove;
}

I_InputHost& rInputHost() {
    // The acquire pairs with the release in vSetInputHost, so a thread that sees a new host also
    // sees it fully set up.
    I_InputHost* p = g_pHost.load(std::memory_order_acquire);
    return p ? *p : g_builtinHost;
}

void vSetInputHost(I_InputHost* pHost) { g_pHost.store(pHost, std::memory_order_release); }

// The count is clamped, so -3 gives 0 queues and 600 gives 499. Shrinking destroys the last queues
// with their events and ends the pointers handed out for them; the remaining queues keep their
// contents.
void vCreateInputQueues(int iScreenCount) {
    if (iScreenCount < 0) iScreenCount = 0;
    if (iScreenCount > kMaxScreens) iScreenCount = kMaxScreens;
    size_t n = static_cast<size_t>(iScreenCount);
    while (g_apQueues.size() > n) g_apQueues.pop_back();
    while (g_apQueues.size() < n) g_apQueues.push_back(std::make_unique<T_InputQueue>());
}

int iInputQueueCount() { return static_cast<int>(g_apQueues.size()); }

T_InputQueue* pInputQueue(int iScreen) {
    if (iScreen < 0 || iScreen >= iInputQueueCount()) return nullptr;
    return g_apQueues[static_cast<size_t>(iScreen)].get();
}

// Virtual keys and key codes overlap, so a key must be converted exactly once. The minus key 189
// becomes '-' (45), and 45 put through again would be taken for Insert. F1 likewise becomes 144,
// which as a virtual key is Num Lock.
int iVirtualKeyToKeyCode(int vk) {
    if (vk >= 112 && vk <= 123) return vk + 32;   // F1-F12
    if (vk >= 33 && vk <= 40) return vk + 96;     // cursor block
    switch (vk) {
    case 45: return KEY_INS;
    case 46: return KEY_DEL;
    case 20: return KEY_CAPS_LOCK;
    case 44: return KEY_PRINT_SCRN;
    case 91: return KEY_LWIN;
    case 92: return KEY_RWIN;
    case 93: return KEY_APPS;
    case 144: return KEY_NUM_LOCK;
    case 145: return KEY_SCROLL_LOCK;
    case 106: return '*';
    case 107: return '+';
    case 109: return '-';
    case 110: return '.';
    case 111: return '/';
    case 186: return ';';
    case 187: return '=';
    case 188: return ',';
    case 189: return '-';
    case 190: return '.';
    case 191: return '/';
    case 192: return '`';
    case 219: return '[';
    case 220: return '\\';
    case 221: return ']';
    case 222: return '\'';
    default: return vk;
    }
}

int iShiftedChar(int code) {
    // The US keyboard layout.
    switch (code) {
    case '\'': return '"';
    case ',': return '<';
    case '-': return '_';
    case '.': return '>';
    case '/': return '?';
    case '0': return ')';
    case '1': return '!';
    case '2': return '@';
    case '3': return '#';
    case '4': return '$';
    case '5': return '%';
    case '6': return '^';
    case '7': return '&';
    case '8': return '*';
    case '9': return '(';
    case ';': return ':';
    case '=': return '+';
    case '[': return '{';
    case '\\': return '|';
    case ']': return '}';
    case '`': return '~';
    default: break;
    }
    // A key without a shifted character gets the Shift bit in the upper byte instead: Shift+F1 is
    // 144 | 256 = 400.
    return code | 256;
}

int iMakeKeyCode(int vk, int bits) {
    int base = iVirtualKeyToKeyCode(vk);
    // Shift alone yields the shifted character, so Shift+2 is '@'. In any other combination the
    // base key stays and the bits go into the upper byte: Ctrl+Shift+2 is 50 | 768 = 818.
    if (bits == KEYMOD_SHIFT) return iShiftedChar(base);
    return (base | (bits << 8)) & 0xFFFF;
}

void vPostInputEvent(int iCode, int iFlags, int iScreen, int iX, int iY) {
    if (iScreen < 0 || iScreen >= iInputQueueCount() || iCode == VK_PROCESSKEY_CODE) return;
    // Mouse codes skip the conversion; their flags travel only in cFlags.
    int code = bIsMouseCode(static_cast<uint32_t>(iCode)) ? iCode : iMakeKeyCode(iCode, iFlags);
    vAppend(iScreen, tEvent(code, iFlags, iX, iY));
}

// A double-byte character becomes one event with the lead byte in the low half of nX: 0xA440 is
// stored as 0x40A4. A single byte becomes a text event followed by a key event. The key has to be
// posted here because vChar skips the byte message that would have brought it.
void vPostCharEvent(int iScreen, uint16_t wChar) {
    uint8_t hi = static_cast<uint8_t>(wChar >> 8), lo = static_cast<uint8_t>(wChar & 0xFF);
    if (hi) {
        // The lead byte comes first in the text.
        vAppend(iScreen, tEvent(KEY_CHAR_EVENT, 2, static_cast<int16_t>(hi | (lo << 8)), 0));
        return;
    }
    vAppend(iScreen, tEvent(KEY_CHAR_EVENT, 1, lo, 0));
    int key = (lo >= 'a' && lo <= 'z') ? lo - 'a' + 'A' : lo;
    vAppend(iScreen, tEvent(key, 0, 0, 0));
}

void vPostTextEvent(int iScreen, int iValue) { vAppend(iScreen, tEvent(KEY_CHAR_EVENT, 1, iValue, 0)); }

namespace {

// The code is queued as given, so callers pass a finished key code with any modifier bits already
// in it, not a virtual key.
bool bPostOwnKey(int iCode, int iFlags, bool bAhead) {
    if (iCode == VK_PROCESSKEY_CODE) return false;
    T_InputQueue* q = pInputQueue(rInputHost().iCurrentScreenIndex());
    if (!q) return false;
    if (bAhead)
        q->vPushFront(tEvent(iCode, iFlags, 0, 0));
    else
        q->vPush(tEvent(iCode, iFlags, 0, 0));
    return true;
}

}  // namespace

bool bPostKey(int iCode, int iFlags) { return bPostOwnKey(iCode, iFlags, false); }

bool bPostKeyAhead(int iCode, int iFlags) { return bPostOwnKey(iCode, iFlags, true); }

int iReadInputEvent(T_InputEvent& ev) {
    T_InputQueue* q = pInputQueue(rInputHost().iCurrentScreenIndex());
    if (!q || !q->bPop(ev)) {
        // The caller's event is cleared, so one left from an earlier read cannot be taken for new
        // input.
        ev = T_InputEvent();
        return 0;
    }
    // A key or a click may leave the screen: the drawn-text check judges
    // what it shows before the screen acts on it (a character follows its
    // key, a move changes nothing).
    if (ev.wCode != KEY_CHAR_EVENT && ev.wCode != MOUSE_MOVE) vJudgeDrawnText();
    return ev.wCode;
}

void vUnreadInputEvent(const T_InputEvent& ev) {
    // Code 0 means "no input" to readers, so queueing it would make a filled queue look empty for
    // one read.
    if (ev.wCode == 0 || ev.wCode == MOUSE_MOVE) return;
    if (T_InputQueue* q = pInputQueue(rInputHost().iCurrentScreenIndex())) q->vPushFront(ev);
}

// Works with move tracking off as well. Before the first move it reports 0,0, and without a queue
// it leaves both arguments unchanged.
bool bGetMousePos(int& iX, int& iY) {
    T_InputQueue* q = pInputQueue(rInputHost().iCurrentScreenIndex());
    if (!q) return false;
    T_InputEvent ev = q->tLastMoveEvent();
    iX = ev.nX;
    iY = ev.nY;
    return true;
}

bool bSetMoveTracking(bool bOn) {
    T_InputQueue* q = pInputQueue(rInputHost().iCurrentScreenIndex());
    return q ? q->bSetTrackMoves(bOn) : false;
}
