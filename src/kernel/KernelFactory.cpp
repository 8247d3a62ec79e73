/*
 * Keeps a table of maker functions indexed by role; modules fill it with vRegister before the
 * manager creates, starts or clears kernels through it.
 */
#include "kernel/KernelFactory.h"

#include "foundation/BugOut.h"
#include "kernel/Kernel.h"

namespace N_ApKernel {

const char* pszKernelRoleName(E_KernelRole e) {
    // The order must follow E_KernelRole: KR_TFE is 6 and picks "台指".
    static const char* const kNames[KR_COUNT] = {
        "大盤類股", "期貨與國際金融", "選擇權", "上市", "上櫃", "新大盤類股", "台指",
        "摩根", "國際指數", "國際金融", "興櫃", "價差", "國際外匯", "權證",
    };
    return e >= 0 && e < KR_COUNT ? kNames[e] : "";
}

// Registering a role again replaces its earlier maker.
void C_KernelRegistry::vRegister(E_KernelRole eRole, T_Maker tMaker) { m_atMakers[eRole] = std::move(tMaker); }

std::unique_ptr<C_Kernel> C_KernelRegistry::pCreate(E_KernelRole eRole, const std::string& sMode, C_KernelLink& rLink) {
    if (!bHas(eRole)) {
        iBugOut(0, "[C_TARNKernel] 無此Kernel[%s]: not built into this program", pszKernelRoleName(eRole));
        return nullptr;
    }
    return m_atMakers[eRole].fnCreate(sMode, rLink);
}

bool C_KernelRegistry::bStart(E_KernelRole eRole, C_Kernel& rKernel, const std::string& sMode) {
    const T_Maker& t = m_atMakers[eRole];
    // A kernel registered without a start function counts as started.
    return t.fnStart ? t.fnStart(rKernel, sMode) : true;
}

void C_KernelRegistry::vClear(E_KernelRole eRole, C_Kernel& rKernel, const char* pszReason) {
    const T_Maker& t = m_atMakers[eRole];
    if (t.fnClear) t.fnClear(rKernel, pszReason);
}

C_KernelRegistry& rKernelRegistry() {
    // Built on the first call, so modules may register during static initialization, whatever
    // their order.
    static C_KernelRegistry registry;
    return registry;
}

}  // namespace N_ApKernel
