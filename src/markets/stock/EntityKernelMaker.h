#pragma once
// The kernel registry's entry of a market kernel that owns an entity: the
// kernel made, its entity started with the mode text and cleared by the
// clearing's reason.
#include "kernel/KernelFactory.h"

#include <memory>
#include <string>

namespace N_ApKernel::N_Kernel {

template <typename Kernel>
void vRegisterEntityKernel(E_KernelRole eRole) {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string&, C_KernelLink&) -> std::unique_ptr<C_Kernel> {
        return std::make_unique<Kernel>();
    };
    t.fnStart = [](C_Kernel& r, const std::string& sMode) {
        auto* p = dynamic_cast<Kernel*>(&r);
        return p && p->pGetEntity() && p->pGetEntity()->bInitial(sMode.c_str());
    };
    t.fnClear = [](C_Kernel& r, const char* pszReason) {
        auto* p = dynamic_cast<Kernel*>(&r);
        if (p && p->pGetEntity()) p->pGetEntity()->vClear(pszReason);
    };
    rKernelRegistry().vRegister(eRole, t);
}

}  // namespace N_ApKernel::N_Kernel
