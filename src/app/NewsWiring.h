#pragma once
// The real-time news kernel in the program: started on the data root with
// the settings read, fed by the session's news packets and the routine.
void vInstallNewsKernel();
void vRemoveNewsKernel();
