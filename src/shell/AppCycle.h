#pragma once
// The application cycle: initialise, reset, construct the services, run one
// thread per screen and the main-thread loop until screen 0 ends, then tear
// down. Another cycle follows after a layout reload, a restart request or a
// name-table restore.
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

// Loads the international daily data at the start of every cycle.
class C_ApplicationInitThread : public N_System::N_Thread::C_Thread {
public:
    ~C_ApplicationInitThread() override;

protected:
    void vRun() override;
};

// Screen-thread waits after the loop: how long and whether to end the
// process on a thread that does not end (tests replace the end).
void vSetStuckThreadEnd(void (*pfnEnd)(int iScreen));
