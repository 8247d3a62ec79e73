/*
 * Holds the three link kernels and turns the mode text into their access modes and create flags.
 */
#include "kernel/KernelLink.h"

#include "kernel/Kernel.h"

namespace N_ApKernel {

// Defined here because deleting through the unique_ptr members needs the complete C_Kernel.
C_KernelLink::C_KernelLink() = default;
C_KernelLink::~C_KernelLink() { vDeleteKernels(); }

void C_KernelLink::vSetModeText(const std::string& sMode) {
    int iMode = 2, iSecond = 3, iCreate = 0;
    if (sMode == "唯讀") iMode = iSecond = 0, iCreate = 1;
    else if (sMode == "讀寫") iMode = iSecond = 1, iCreate = 1;
    for (int i = 0; i < SLOTS; ++i) m_aiMode[i] = iMode, m_aiCreate[i] = iCreate;
    m_iSecondArgument = iSecond;
}

void C_KernelLink::vDeleteKernels() {
    m_apKernel[OPTIONS].reset();
    m_apKernel[FUTURES_STORE].reset();
    m_apKernel[SECTOR_KIND].reset();
}

// Takes ownership; a kernel already in the slot is deleted.
void C_KernelLink::vSetKernel(E_Slot e, std::unique_ptr<C_Kernel> p) { m_apKernel[e] = std::move(p); }

}  // namespace N_ApKernel
