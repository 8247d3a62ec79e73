#pragma once
// One input queue per screen. The main thread turns window events into key
// codes and events and appends them to the queue of the screen that owns
// the window; the screen's own thread reads them. Mouse moves are
// coalesced into one pending move so that a fast mouse never floods a queue.
#include "foundation/ChannelTraffic.h"

#include <cstdint>
#include <deque>
#include <mutex>

struct T_InputEvent {
    uint16_t wCode = 0;   // key code, KEY_CHAR_EVENT or a mouse code
    uint8_t cFlags = 0;   // modifiers / mouse button flags / character byte count
    int16_t nX = 0;       // mouse x, or the character bytes in text order
    int16_t nY = 0;       // mouse y
};

struct T_InputQueue {
    uint32_t dwMoveCount = 0;   // moves counted while tracking was on
    uint32_t dwMoveTaken = 0;   // dwMoveCount when the pending move was handed out
    T_InputEvent tLastMove;     // also the last known mouse position
    std::deque<T_InputEvent> events;
    uint8_t cTrackMoves = 0;
    std::mutex lock;
    // Wakes the paused screen loop that reads this queue.
    N_System::N_Channel::C_TrafficSource traffic;

    void vPush(const T_InputEvent& ev);
    // Puts an event already read back before the others.
    void vPushFront(const T_InputEvent& ev);
    bool bPop(T_InputEvent& ev);
    // Switches move delivery; returns the previous setting.
    bool bSetTrackMoves(bool bOn);
    T_InputEvent tLastMoveEvent();
};

// Where the input reads find "the calling thread's screen" and how they
// present it and wait. Built in: the screen layer's screens and the real
// sleep; tests install fakes.
class I_InputHost {
public:
    virtual ~I_InputHost() = default;
    virtual int iCurrentScreenIndex() = 0;
    // Presents the caller's screen when something was drawn.
    virtual void vFlushScreen() = 0;
    // Finds the caller's screen (the first one when it owns none) and
    // presents it under its lock.
    virtual void vFlushScreenLocked() = 0;
    virtual void vSleep(uint32_t dwMilliseconds) = 0;
    // A screen loop's pause between passes: dwMilliseconds while its data
    // keep changing; else until the next key or data (at most a longer
    // idle time). A host without data sources just sleeps.
    virtual void vPauseForWork(uint32_t dwMilliseconds) { vSleep(dwMilliseconds); }
};
I_InputHost& rInputHost();
// Null restores the built-in host. The caller keeps the host alive.
void vSetInputHost(I_InputHost* pHost);

// The queue array, one per screen (0 to 499 queues).
void vCreateInputQueues(int iScreenCount);
int iInputQueueCount();
T_InputQueue* pInputQueue(int iScreen);

int iVirtualKeyToKeyCode(int iVirtualKey);
int iShiftedChar(int iBaseKey);
int iMakeKeyCode(int iVirtualKey, int iModifiers);

// Producers (main thread).
void vPostInputEvent(int iCode, int iFlags, int iScreen, int iX, int iY);
void vPostCharEvent(int iScreen, uint16_t wChar);
void vPostTextEvent(int iScreen, int iValue);
// A screen feeding its own key loop.
bool bPostKey(int iCode, int iFlags);
// The same one key ahead of the input already queued, as a window's own
// posted message is read before the keys typed ahead of it: keys typed
// after the one that made the screen post it are left to what it opens.
bool bPostKeyAhead(int iCode, int iFlags);

// Consumers (the screen's own thread).
int iReadInputEvent(T_InputEvent& ev);
// Gives an event read back to the caller's queue, to be read first again
// (a screen that leaves before handling a key keeps it for the next one).
// Mouse moves are not given back: the last one stays known anyway.
void vUnreadInputEvent(const T_InputEvent& ev);
bool bGetMousePos(int& iX, int& iY);
// Mouse-move delivery of the caller's screen; returns the previous setting
// (false also when the screen has no queue).
bool bSetMoveTracking(bool bOn);
