#pragma once
// What the commodity objects and the screen frame take from the kernels of
// this program: the sector kinds and weighted kinds of the sector-kind
// kernel (through the program's kernel link), the international daily
// names, and the strips' commodities, link state, clock and minutes.
#include "frame/FrameServices.h"
#include "kernel/CommodityServices.h"

class C_ProgramKernelLink;

class C_ProgramCommodityServices : public N_ApKernel::I_CommodityServices {
public:
    // pLink null: the program's installed link.
    explicit C_ProgramCommodityServices(C_ProgramKernelLink* pLink = nullptr) : m_pLink(pLink) {}
    bool bSectorKindReady() override;
    void vGetSectorCategories(int iList, std::vector<std::pair<std::string, std::string>>& v) override;
    N_APKernel::N_Interface::I_CurStatus* pNewWeightKindCurStatus(const std::string& sSectorCode) override;
    N_APKernel::N_Interface::I_Tick* pNewWeightKindTick(N_APKernel::N_Interface::I_CurStatus* pCur,
                                                        const std::string& sSectorCode) override;
    bool bFindIntlDailyEntry(const T_NameID& tNameID, std::string& sEntryName) override;

private:
    C_ProgramKernelLink* pLink() const;
    // The code's kind identity (code, short name); false for an unknown code.
    bool bIdentity(const std::string& sCode, char (&ab)[32]);
    C_ProgramKernelLink* m_pLink;
};

class C_ProgramFrameServices : public N_Frame::I_FrameServices {
public:
    std::unique_ptr<N_Frame::I_FrameCommodity> pMakeCommodity(const std::string& sCode) override;
    std::unique_ptr<N_Frame::I_FrameCommodity> pMakeCommodity(const N_Frame::T_NameID& tKey) override;
    std::unique_ptr<N_Frame::I_NewsMarquee> pNewNewsMarquee() override;
    int64_t lEstimateDayVolume(int64_t lVolume) override;
    bool bIsTSConnected() override;
    int iServerEventCount() override;
    int iServerTimeOffset() override;
    int iTradingMinutes() override;
};

// Installs both (false: removes them). The commodity sector map follows
// the sector-kind kernel's kinds from then on.
void vInstallSectorKindServices(bool bInstall);
// After SKINDIDX.XML was read again.
void vOnKindFileReloaded();
