/*
 * Connects the kernel framework to the application routine and to the manager's hub thread. Two
 * static adapter objects forward the calls: g_steps to the push registrations and the installed
 * tick cache function, g_hub to the C_DIRode singleton.
 */
#include "kernel/KernelSteps.h"

#include "feed/ServerEventLinks.h"
#include "foundation/Singleton.h"
#include "kernel/CommodityPush.h"
#include "kernel/DIRode.h"

#include <atomic>

namespace {

std::atomic<void (*)(bool)> g_pfnTickCacheStep{nullptr};

class C_KernelSteps : public N_Feed::I_KernelSteps {
public:
    void vPushRegistrationsRoutine() override { vPushRoutine(); }
    void vTickCacheStep(bool bNotLanClient) override {
        // Loaded once into a local, so that a concurrent change to null cannot fall between the
        // test and the call.
        if (auto pfn = g_pfnTickCacheStep.load()) pfn(bNotLanClient);
    }
};
C_KernelSteps g_steps;

class C_HubService : public N_ApKernel::I_UpdateHub {
public:
    void vRoutine() override {
        // rInstance is reached only while the singleton has not been destroyed, as at exit.
        if (!N_System::N_Memory::C_Singleton<C_DIRode>::bDestroyed()) C_DIRode::rInstance().vRoutine();
    }
    bool bNoticesPending() override {
        // Without a live hub the answer is that no notices wait.
        C_DIRode* p = N_System::N_Memory::C_Singleton<C_DIRode>::pInstanceIfAlive();
        return p && p->bNoticesPending();
    }
};
C_HubService g_hub;

}  // namespace

void vAttachKernelSteps(bool bAttach) {
    N_Feed::T_ServerEventLinks& links = N_Feed::rServerEventLinks();
    if (bAttach) {
        // Steps installed by someone else are kept, and detaching removes only our own.
        if (!links.pKernelSteps) links.pKernelSteps = &g_steps;
    } else if (links.pKernelSteps == &g_steps) {
        links.pKernelSteps = nullptr;
    }
}

void vSetTickCacheStep(void (*pfnStep)(bool)) { g_pfnTickCacheStep.store(pfnStep); }

N_ApKernel::I_UpdateHub& rUpdateHubService() { return g_hub; }
