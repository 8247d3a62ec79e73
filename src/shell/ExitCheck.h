#pragma once
// The exit test every screen loop polls between key reads, the automatic
// shutdown, and the periodic background step of screen 0.
#include <atomic>

// Shell state flags, read and written by screens of every subsystem.
extern std::atomic<bool> g_bExitAll;             // every screen leaves its loop
extern std::atomic<bool> g_bEndRequested;        // a signal asked the program to end: no further cycle starts
extern std::atomic<bool> g_bAutoTeleDue;         // the automatic download is due
extern std::atomic<bool> g_bDownloadRequested;   // a screen asked for a history download
extern std::atomic<bool> g_bTeleConverting;   // a history conversion runs
extern std::atomic<bool> g_bAlarmRefresh;        // the alarm settings must be applied again

// True when the calling screen loop should leave its screen.
bool bCheckExitRequest();
// The due automatic download performed or skipped: its schedule entry is
// done for the day and the due flag cleared.
void vTakeDueDownload();
// Kind 2: the download-due flag; kind 3: the download-requested flag.
int iCheckExitState(int iKind);
// Sets the exit-all flag in the 30 seconds after the shutdown time.
void vCheckAutoShutdown();
void vBackgroundRoutine();
