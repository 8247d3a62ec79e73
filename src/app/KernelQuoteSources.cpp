/*
 * Turns a code text, or an option series derived from its underlying's key, into a commodity
 * object wrapped for the request service or the DDE server. Both wrappers read through a
 * C_QuoteHandles, which settles at construction whether values come from the status interface or
 * from the kernel record. Fields are read in two steps: a name is turned into an index, and the
 * index then gives the value or the change mark. A commodity that does not resolve comes back as a
 * null pointer.
 */
#include "app/KernelQuoteSources.h"

#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickStructInfo.h"

namespace {

// The current-status side both services share: the interface for the
// commodities served through one, else the kernel record's handle.
class C_QuoteHandles {
public:
    explicit C_QuoteHandles(std::unique_ptr<C_Commodity> p) : m_pCommodity(std::move(p)) {
        m_pInterface = m_pCommodity->oGetCurStatusPtr();
        // The kernel record is fetched only as the fallback; with an interface m_tCur stays as
        // constructed.
        if (m_pInterface.bEmpty()) m_pCommodity->oGetCurStatus(m_tCur);
    }
    bool bInterface() const { return !m_pInterface.bEmpty(); }
    // The number belongs to the side that serves this commodity, so use it with the same object's
    // iValue and bChanged.
    int iIndex(const std::string& s) { return bInterface() ? m_pInterface->iGetIdByName(s) : m_tCur.iGetIndexByName(s); }
    int32_t iValue(int i) {
        // A negative index reads as 0, so the value alone does not tell an unknown field from a
        // real zero.
        if (i < 0) return 0;
        return bInterface() ? m_pInterface->iGetInt32(i) : m_tCur.iGetInt32ByIndex(i);
    }
    std::string sText(const std::string& sField) {
        if (!bInterface()) return m_tCur.sGetTextByName(sField, "");
        const int i = m_pInterface->iGetIdByName(sField);
        return i < 0 ? std::string() : m_pInterface->sGetText(i);
    }
    bool bChanged(int i) {
        if (i < 0) return false;
        return bInterface() ? m_pInterface->bIsChanged(i) : m_tCur.bGetFieldToDataSet(i);
    }
    C_Commodity& rCommodity() { return *m_pCommodity; }
    N_ApKernel::C_CurStatus& rCur() { return m_tCur; }

private:
    std::unique_ptr<C_Commodity> m_pCommodity;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_CurStatus> m_pInterface;
    N_ApKernel::C_CurStatus m_tCur;
};

// Takes ownership of p, which must not be null; an invalid commodity is destroyed here and the
// caller gets null.
std::unique_ptr<C_Commodity> pValid(std::unique_ptr<C_Commodity> p) { return p->bIsValid() ? std::move(p) : nullptr; }

class C_KernelDllCommodity : public I_DllCommodity {
public:
    explicit C_KernelDllCommodity(std::unique_ptr<C_Commodity> p) : m_tHandles(std::move(p)) {
        m_tHandles.rCommodity().oGetTick(m_tTick, nullptr);
    }
    std::string sName() override { return m_tHandles.sText("名稱"); }
    int32_t iCurValue(const std::string& s) override { return m_tHandles.iValue(m_tHandles.iIndex(s)); }
    bool bHasTickData() override { return m_tTick.bIsUsable() && m_tTick.pGetData() != nullptr; }
    void vOpenTicks() override { m_tTick.vLock(); }
    void vCloseTicks() override { m_tTick.vUnlock(); }
    int iTickCount() override { return m_tTick.iGetCount(); }
    int iTickFieldIndex(const std::string& s) override {
        N_ApKernel::C_Kernel* k = m_tTick.pGetKernel();
        // Tick fields are numbered by the kernel's tick layout, apart from the status fields of
        // iCurValue; -1 also stands for a missing kernel or layout.
        return k && k->pGetTickStructInfo() ? k->pGetTickStructInfo()->iGetIndexByName(s) : -1;
    }
    int32_t iTickValue(int iTick, int iField) override { return m_tTick.oGetRow(iTick).iGetInt32ByIndex(iField); }

private:
    C_QuoteHandles m_tHandles;
    // Declared after m_tHandles, so the tick handle is destroyed before the commodity it was taken
    // from.
    N_ApKernel::C_Tick m_tTick;
};

class C_KernelDdeCommodity : public I_DdeCommodity {
public:
    explicit C_KernelDdeCommodity(std::unique_ptr<C_Commodity> p) : m_tHandles(std::move(p)) {}
    bool bInterfaceServed() override { return m_tHandles.bInterface(); }
    int iFieldIndex(const std::string& s) override { return m_tHandles.iIndex(s); }
    // Key bytes 0 and 3 both zero: a record state that carries no values.
    bool bKeyReadable() override {
        const T_StockInfoKeys* k = m_tHandles.rCommodity().pGetKey();
        // One nonzero byte of the two is enough: byte 0 = 0 with byte 3 = 5 is readable. A missing
        // key is not.
        return k && !(k->abyKey[0] == 0 && k->abyKey[3] == 0);
    }
    // Looks at the kernel record, which is not fetched when bInterfaceServed() is true.
    bool bHasData() override { return m_tHandles.rCur().bIsReady(); }
    int32_t iValue(int i) override { return m_tHandles.iValue(i); }
    int iDecimals() override { return m_tHandles.rCur().iGetInt32ByName("小數位數"); }
    bool bChanged(int i) override { return m_tHandles.bChanged(i); }

private:
    C_QuoteHandles m_tHandles;
};

}  // namespace

std::unique_ptr<I_DllCommodity> C_KernelDllSource::pResolve(const std::string& sCode) {
    auto p = pValid(std::make_unique<C_Commodity>(sCode.c_str()));
    return p ? std::make_unique<C_KernelDllCommodity>(std::move(p)) : nullptr;
}

std::unique_ptr<I_DdeCommodity> C_KernelDdeSource::pResolve(const std::string& sCode) {
    auto p = pValid(std::make_unique<C_Commodity>(sCode.c_str()));
    return p ? std::make_unique<C_KernelDdeCommodity>(std::move(p)) : nullptr;
}

// The series' key is the underlying's with the strike in bytes 4-7 and
// the call or put letter in byte 8.
std::unique_ptr<I_DdeCommodity> C_KernelDdeSource::pResolveOption(const std::string& sUnderlying, int32_t iStrike,
                                                                  char cLetter) {
    C_Commodity oBase(sUnderlying.c_str());
    const T_StockInfoKeys* pKey = oBase.bIsValid() ? oBase.pGetKey() : nullptr;
    if (!pKey) return nullptr;
    // A copy, because the key belongs to oBase; the bytes not overwritten below carry over from
    // the underlying.
    T_StockInfoKeys tKey = *pKey;
    // Lowest byte first: strike 18000 is 0x4650, so bytes 4 to 7 become 0x50, 0x46, 0, 0.
    for (int i = 0; i < 4; ++i) tKey.abyKey[4 + i] = uint8_t(uint32_t(iStrike) >> (8 * i));
    tKey.abyKey[8] = uint8_t(cLetter);
    auto p = pValid(std::make_unique<C_Commodity>(tKey));
    return p ? std::make_unique<C_KernelDdeCommodity>(std::move(p)) : nullptr;
}

C_KernelQuoteSources::C_KernelQuoteSources() {
    vSetDllCommoditySource(&m_tDll);
    vSetDdeQuoteSource(&m_tDde);
}

C_KernelQuoteSources::~C_KernelQuoteSources() {
    // The sources are members of this object, so both pointers are withdrawn before the members
    // are destroyed.
    vSetDdeQuoteSource(nullptr);
    vSetDllCommoditySource(nullptr);
}
