#pragma once
// The three kernels that the manager creates first, before its own: the
// sector-kind kernel, the futures store and the options kernel, with their
// access modes. The mode text decides what is created.
#include <memory>
#include <string>

namespace N_ApKernel {

class C_Kernel;

class C_KernelLink {
public:
    enum E_Slot { SECTOR_KIND, FUTURES_STORE, OPTIONS, SLOTS };

    C_KernelLink();
    ~C_KernelLink();
    C_KernelLink(const C_KernelLink&) = delete;
    C_KernelLink& operator=(const C_KernelLink&) = delete;

    // "唯讀": mode 0, "讀寫": mode 1, each creating all three; any other
    // text: mode 2 (second argument 3), nothing created.
    void vSetModeText(const std::string& sMode);
    // Deletes the options kernel, the futures store and the sector-kind
    // kernel, in that order.
    void vDeleteKernels();

    int iMode(E_Slot e) const { return m_aiMode[e]; }
    int iSecondArgument() const { return m_iSecondArgument; }
    bool bCreate(E_Slot e) const { return m_aiCreate[e] == 1; }

    C_Kernel* pKernel(E_Slot e) const { return m_apKernel[e].get(); }
    void vSetKernel(E_Slot e, std::unique_ptr<C_Kernel> p);

private:
    int m_aiMode[SLOTS] = {2, 2, 2};
    int m_iSecondArgument = 3;
    int m_aiCreate[SLOTS] = {0, 0, 0};
    std::unique_ptr<C_Kernel> m_apKernel[SLOTS];
};

}  // namespace N_ApKernel
