#pragma once
// A commodity resolved from whatever names it: a typed input code, a key
// text, an 11-byte key, an ID-and-name record or a sector category code.
// It carries the code and name texts, the locator in the name tables, its
// own key, its family flags and the ways to its data. Plain values: each
// screen builds, copies and destroys its own.
#include "feed/NameID.h"
#include "foundation/SharePtr.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/TickInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct T_MinutePair;

namespace N_ApKernel {
class C_CurStatus;
class C_Tick;
class I_ContractName;
}  // namespace N_ApKernel

// The tick cursor of a commodity: the tick selection of its contract
// resolver presented as one list of 20-byte entries.
class C_CommodityTicks {
public:
    // Mode 2 reads the selector values 52 and 53 from the resolver, mode 1
    // the same through the commodity's value reader, mode 0 uses zeros.
    void vLoad();
    int iCount();
    // The entry is copied into the cursor; its address stays valid until
    // the next call.
    const uint8_t* pTickAt(int i);
    void vClear();

    void vPoint(N_ApKernel::I_ContractName* pResolver) { m_pResolver = pResolver; }
    N_ApKernel::I_ContractName* pResolver() const { return m_pResolver; }
    int32_t m_iMode = 0;

private:
    N_ApKernel::I_ContractName* m_pResolver = nullptr;
    uint8_t m_abyEntry[20] = {};
};

class C_Commodity {
public:
    static constexpr size_t kCodeLimit = 20;
    static constexpr size_t kNameLimit = 80;
    static constexpr size_t kSectorLimit = 15;

    // tMarketKey lends only its market word: 0 lets the sector and mapping
    // tests run and restricts input codes to the kernels of market 0.
    // bSector lets old sector category codes resolve.
    explicit C_Commodity(const char* pszText, const T_StockInfoKeys& tMarketKey = T_StockInfoKeys{},
                         bool bSector = false);
    explicit C_Commodity(const T_StockInfoKeys& tKey);
    explicit C_Commodity(const T_NameID& tNameID);
    C_Commodity(const C_Commodity& o);
    C_Commodity& operator=(const C_Commodity& o);
    ~C_Commodity();

    bool bIsValid() const { return m_bIntlIndex || m_bForex || m_bValid; }
    std::string sGetKeyText();
    const T_StockInfoKeys* pGetKey() const;
    const T_StockInfoKeys* pGetContractKey();
    std::string sGetCode() const;
    std::string sGetName();
    // The code for display: zero-padded to 4 characters for a stock.
    const char* szGetCodeText(char* pszBuffer, size_t uSize) const;
    int32_t iGetOldKind() const { return m_oLocator.iGetKind(); }
    bool bIsKind0() const { return bIsOldKind(0); }
    bool bIsKind1() const { return bIsOldKind(1); }
    bool bIsKind2() const { return bIsOldKind(2); }
    bool bIsKind5() const { return bIsOldKind(5); }
    bool bIsKind112() const { return bIsOldKind(112); }
    bool bIsDynamicLocator() const { return m_oLocator.bIsDynamicKey(); }
    bool bIsInternational() const { return m_bIntlIndex || m_bForex; }
    bool bIsTwiFutures() const { return m_bFutureA; }
    bool bIsTfeFutures() const { return m_bFutureB; }
    bool bIsTwiFourCharCode() const;
    bool bIsTfeSevenCode() const;
    bool bIsFutureMonthCode() const;
    bool bHasFuturesMonthLetter() const;
    // Kind 0, code words 0xFFE1-0xFFEA: digits 1-8, then 0 and 9.
    bool bGetIndexDigit(int& iDigit) const;
    bool bSameCommodity(const C_Commodity& o) const;
    void oGetCurStatus(N_ApKernel::C_CurStatus& rOut, const char* pszKernel = nullptr) const;
    // The same handle for a reader of fields alone: no snapshot is filled
    // when the key finds a kernel (see C_CurStatus::vAttachFields).
    void oGetCurStatusFields(N_ApKernel::C_CurStatus& rOut, const char* pszKernel = nullptr) const;
    void oGetTick(N_ApKernel::C_Tick& rOut, const char* pszKind, const char* pszKernel = nullptr) const;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_CurStatus> oGetCurStatusPtr() const { return m_pCur; }
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_Tick> oGetTickPtr() const { return m_pTick; }
    int iGetRoute();
    int iGetIndex();
    int iGetMonth();
    int32_t lGetValue(int iField);
    bool bUpdated();
    bool bKernelChanged();
    int iGetStrikeDecimals();
    // The commodity service's (open, close) minute pairs of the commodity's
    // trading sessions, their number; throws EXP_CommodityServiceAbsent
    // when no commodity service exists.
    int iGetTradingSessions(T_MinutePair* pOut, int iCount) const;
    // "%.f %c": the strike scaled by its decimals, and the call/put letter.
    std::string sGetStrikeText(char* pszBuffer);

    const T_CommodityLocator& rLocator() const { return m_oLocator; }
    const T_StockInfoKeys& rOwnKey() const { return m_tKey; }
    const T_NameID& rNameID() const { return m_tNameID; }
    C_CommodityTicks& rTicks() { return m_oTicks; }
    uint8_t byYear() const { return m_byYear; }
    bool bIsOption() const { return m_iOption == 1; }
    bool bIsIntlFinance() const { return m_bIntlFinance; }
    bool bIsWeightSector() const { return m_bWeightSector; }
    bool bIsSectorCategory() const { return m_bSectorCategory; }
    bool bIsIntlDaily() const { return m_bIntlDaily; }
    bool bIsEmerging() const { return m_bEmerging; }
    bool bIsIntlIndex() const { return m_bIntlIndex; }
    bool bIsForex() const { return m_bForex; }

    // Resolution steps, in the order the constructors run them.
    void vInitialText(const char* pszText, const T_StockInfoKeys& tMarketKey, bool bSector);
    void vInitialKeyText(const char* pszText);
    bool bInitialInputCode(const char* pszText, const T_StockInfoKeys& tMarketKey);
    void vInitial(const T_StockInfoKeys& tKey);
    void vInitialNameID(const T_NameID& tNameID);
    bool bInitialSectorCode(const char* pszText);
    bool bInitialNewSectorCode(const char* pszText);
    void vReset();

private:
    void vClearAll();
    void vAttachWeightKind();
    void vInitialOld(const T_StockInfoKeys& tKey);
    bool bIsOldKind(uint16_t w) const { return !m_oLocator.bIsDynamicKey() && m_oLocator.tKey.wKind() == w; }
    void vSetCode(const std::string& s);
    void vSetName(const std::string& s);
    bool bResolverLoaded();

    uint8_t m_byYear = 255;
    bool m_bValid = false;
    char m_szCode[21] = {};
    char m_szName[81] = {};
    T_CommodityLocator m_oLocator;
    T_StockInfoKeys m_tKey;
    char m_szKeyText[40] = {};
    bool m_bFutureA = false;
    bool m_bFutureB = false;
    std::unique_ptr<N_ApKernel::I_ContractName> m_pContract;
    C_CommodityTicks m_oTicks;
    int16_t m_iOption = 0;
    bool m_bIntlFinance = false;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_CurStatus> m_pCur;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_Tick> m_pTick;
    char m_szSectorCode[16] = {};
    char m_szSectorName[16] = {};
    bool m_bWeightSector = false;
    bool m_bSectorCategory = false;
    T_NameID m_tNameID;
    uint8_t m_abyBlock[23] = {};  // kept and copied; nothing here reads it
    bool m_bIntlIndex = false;
    bool m_bForex = false;
    bool m_bIntlDaily = false;
    bool m_bEmerging = false;
    T_StockInfoKeys m_tContractKey;  // what pGetContractKey points at
};

// The two dynamic kinds: international indexes and exchange rates.
inline bool bIsDynamicCommodity(const C_Commodity& o) { return o.bIsIntlIndex() || o.bIsForex(); }

// Builds the process-wide sector map again from the sector-kind kernel.
void vRebuildSectorMap();
// The manager's "新大盤類股" kernel fills the key of a sector code.
bool bNewSectorKeyFromText(T_StockInfoKeys& rKey, const char* pszText);
// The emerging-stock kernel's keys; nothing without that kernel.
void vGetEmergingCommodityKeys(std::map<T_StockInfoKeys, int32_t>& mKeys);
