#pragma once
// The kernel framework's steps of the application routine: the commodity
// push registrations and the tick cache of the kernels' tick managers, and
// the update hub as the kernel manager's hub thread runs it.
#include "kernel/KernelServices.h"

// Installs (or removes) the steps in the server event links.
void vAttachKernelSteps(bool bAttach);
// The tick managers' step (the tick-file side installs it); null: none.
void vSetTickCacheStep(void (*pfnStep)(bool bWriterAllowed));
// The process-wide update hub for the kernel manager; after the hub's
// exit destruction it idles.
N_ApKernel::I_UpdateHub& rUpdateHubService();
