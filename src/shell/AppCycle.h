#pragma once
// The application cycle: initialise, reset, construct the services, run one
// thread per screen and the main-thread loop until screen 0 ends, then tear
// down. Another cycle follows after a layout reload, a restart request or a
// name-table restore.
#include <cstdint>
#include <string>

#include "foundation/Thread.h"

// Runs cycles while one asks for another; the exit code of the program.
int iRunApplicationCycles();
bool bStartCycle();
int iSystemReset();
bool bConstructServices();
bool bInitEnvironment();
void vFreeEnvironment();
void vTeardown(int iMode);
void vEndCycle();
void vTerminateKernelIfLinked();
void vCloseServerLink();
void vOnMarketClearing();
void vOnMarketClearingDone();
int iScreenThreadProc(int iScreen);
// The quote-field update counter the clearing advances (1 to 255, never 0).
int iQuoteFieldUpdateCounter();
// The alarm folder of the construction: ".\" or the node folder + "\".
std::string sAlarmFolder();

// Forgets what the cycles built (tests: a fresh process).
void vForgetBuiltServices();

// Loads the international daily data at the start of every cycle.
class C_ApplicationInitThread : public N_System::N_Thread::C_Thread {
public:
    ~C_ApplicationInitThread() override;

protected:
    void vRun() override;
};

// After the loop the screen threads get 10 s (one screen) or 20 s (several)
// to end; one that does not is never killed: the process ends instead.
// Tests replace the end and the wait (0: the usual wait; null: the usual end).
void vSetStuckThreadEnd(void (*pfnEnd)(int iScreen), uint32_t dwWait = 0);
uint32_t dwScreenThreadWait();
// Waits for the threads that outlived their wait (tests, after letting them go).
void vJoinLeftScreenThreads();
