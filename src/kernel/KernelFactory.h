#pragma once
// How the kernel manager gets its kernels. The manager creates them in a
// fixed order by role; the factory builds, starts and clears the concrete
// kernels, which live with their markets. The process-wide registry is the
// factory of the program: each market module registers its kernels there.
// Tests hand the manager a factory of their own.
#include <functional>
#include <memory>
#include <string>

namespace N_ApKernel {

class C_Kernel;
class C_KernelLink;

enum E_KernelRole : int {
    // The link kernels, created first.
    KR_SECTOR_KIND,    // "大盤類股"
    KR_FUTURES_STORE,  // "期貨與國際金融"
    KR_OPTIONS,        // "選擇權"
    // The manager's own kernels, in creation order.
    KR_STOCK_A,        // "上市"
    KR_STOCK_B,        // "上櫃"
    KR_IDX,            // "新大盤類股"
    KR_TFE,            // "台指", built on the futures store
    KR_TWI,            // "摩根", built on the futures store
    KR_INTERNATIONAL,  // "國際指數"
    KR_INTER_FINANCE,  // "國際金融", built on the futures store
    KR_OCS,            // "興櫃"
    KR_PRICE_DIFF,     // "價差"
    KR_GLOBAL_FX,      // "國際外匯"
    KR_STOCK_C,        // "權證"
    KR_COUNT
};

const char* pszKernelRoleName(E_KernelRole e);
inline bool bIsLinkRole(E_KernelRole e) { return e <= KR_OPTIONS; }

class I_KernelFactory {
public:
    virtual ~I_KernelFactory() = default;
    // Builds the kernel of a role; null when this build has none. Link kernels
    // take the link's mode; the others the mode text and, where they are
    // built on the futures store, find it in the link.
    virtual std::unique_ptr<C_Kernel> pCreate(E_KernelRole eRole, const std::string& sMode, C_KernelLink& rLink) = 0;
    // Its engine exists and, where the kernel has a start, the start succeeded.
    virtual bool bStart(E_KernelRole eRole, C_Kernel& rKernel, const std::string& sMode) = 0;
    // The market clear of one kernel.
    virtual void vClear(E_KernelRole eRole, C_Kernel& rKernel, const char* pszReason) = 0;
};

// The program's factory: a table of makers by role.
class C_KernelRegistry : public I_KernelFactory {
public:
    struct T_Maker {
        std::function<std::unique_ptr<C_Kernel>(const std::string& sMode, C_KernelLink& rLink)> fnCreate;
        std::function<bool(C_Kernel&, const std::string& sMode)> fnStart;
        std::function<void(C_Kernel&, const char* pszReason)> fnClear;
    };

    void vRegister(E_KernelRole eRole, T_Maker tMaker);
    bool bHas(E_KernelRole eRole) const { return bool(m_atMakers[eRole].fnCreate); }

    std::unique_ptr<C_Kernel> pCreate(E_KernelRole eRole, const std::string& sMode, C_KernelLink& rLink) override;
    bool bStart(E_KernelRole eRole, C_Kernel& rKernel, const std::string& sMode) override;
    void vClear(E_KernelRole eRole, C_Kernel& rKernel, const char* pszReason) override;

private:
    T_Maker m_atMakers[KR_COUNT];
};

// The registry the market modules fill at start.
C_KernelRegistry& rKernelRegistry();

}  // namespace N_ApKernel
