#pragma once
// The real-time news kernel in the program: started on the data root with
// the settings read, fed by the session's news packets and the routine; its
// wave sounds play on the beeper's sound device.
void vInstallNewsKernel();
void vRemoveNewsKernel();
