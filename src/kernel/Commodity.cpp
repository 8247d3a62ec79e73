#include "kernel/Commodity.h"

#include "foundation/BugOut.h"
#include "kernel/ApKernel.h"
#include "kernel/CommodityServices.h"
#include "kernel/ContractNameLink.h"
#include "kernel/CurStatus.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/StockNameDirectory.h"
#include "kernel/Tick.h"
#include "kernel/TradingSessions.h"
#include "shell/MappingTable.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

using N_ApKernel::pGetLookupManager;

namespace {

// Process-wide sector map: category code to name. Screens resolve on their
// own threads, so it keeps a lock although it is rebuilt rarely.
std::mutex g_sectorLock;
std::map<std::string, std::string> g_mSectorMap;

bool bFindSector(const std::string& sCode, std::string& sName) {
    bool bEmpty;
    {
        std::lock_guard<std::mutex> hold(g_sectorLock);
        bEmpty = g_mSectorMap.empty();
    }
    if (bEmpty) vRebuildSectorMap();
    std::lock_guard<std::mutex> hold(g_sectorLock);
    auto it = g_mSectorMap.find(sCode);
    if (it == g_mSectorMap.end()) return false;
    sName = it->second;
    return true;
}

// Copies at most uLimit bytes, never half a Big5 character.
void vCommodityCopyText(char* pszTo, size_t uLimit, const std::string& s) {
    size_t n = 0;
    while (n < s.size()) {
        const size_t uStep = static_cast<unsigned char>(s[n]) >= 0x81 && n + 1 < s.size() ? 2 : 1;
        if (n + uStep > uLimit) break;
        n += uStep;
    }
    std::memcpy(pszTo, s.data(), n);
    pszTo[n] = 0;
}

bool bIsGenericMonth(uint8_t byMonth) { return byMonth == 0xFF || byMonth == 0xFE; }

}  // namespace

// The tick cursor.

void C_CommodityTicks::vLoad() {
    if (!m_pResolver) return;
    int32_t i52 = 0, i53 = 0;
    if (m_iMode == 2 || m_iMode == 1) {
        i52 = m_pResolver->lGetValue(52);
        i53 = m_pResolver->lGetValue(53);
    }
    m_pResolver->vLoadTicks(i52, i53, m_iMode);
}

int C_CommodityTicks::iCount() { return m_pResolver ? m_pResolver->iTickCount() : 0; }

const uint8_t* C_CommodityTicks::pTickAt(int i) {
    const uint8_t* p = m_pResolver ? m_pResolver->pTickAt(i) : nullptr;
    if (p)
        std::memcpy(m_abyEntry, p, sizeof m_abyEntry);
    else
        std::memset(m_abyEntry, 0, sizeof m_abyEntry);
    return m_abyEntry;
}

void C_CommodityTicks::vClear() {
    if (m_pResolver) m_pResolver->vClearTicks();
}

// Construction.

void C_Commodity::vClearAll() {
    m_byYear = 255;
    m_oLocator.vClear();
    m_tKey.vClear();
    m_pContract = N_ApKernel::pNewContractName();
    m_oTicks = C_CommodityTicks();
    m_pCur.vRelease();
    m_pTick.vRelease();
    std::memset(m_szKeyText, 0, sizeof m_szKeyText);
    std::memset(m_szSectorCode, 0, sizeof m_szSectorCode);
    std::memset(m_szSectorName, 0, sizeof m_szSectorName);
    std::memset(m_abyBlock, 0, sizeof m_abyBlock);
    m_tNameID = T_NameID{};
    vReset();
}

void C_Commodity::vReset() {
    m_szCode[0] = 0;
    m_szName[0] = 0;
    m_tKey.vClear();
    m_bValid = false;
    m_byYear = 255;
    m_iOption = 0;
    m_bWeightSector = false;
    m_bSectorCategory = false;
    m_bIntlIndex = m_bForex = m_bIntlDaily = m_bEmerging = false;
    m_bIntlFinance = false;
    m_bFutureA = m_bFutureB = false;
    m_pTick.vRelease();
    m_pCur.vRelease();
}

C_Commodity::C_Commodity(const char* pszText, const T_StockInfoKeys& tMarketKey, bool bSector) {
    vClearAll();
    vInitialText(pszText, tMarketKey, bSector);
}

C_Commodity::C_Commodity(const T_StockInfoKeys& tKey) {
    vClearAll();
    vInitial(tKey);
}

C_Commodity::C_Commodity(const T_NameID& tNameID) {
    vClearAll();
    vInitialNameID(tNameID);
    m_bFutureA = m_bFutureB = false;
    m_bIntlFinance = false;
}

C_Commodity::C_Commodity(const C_Commodity& o) {
    vClearAll();
    m_oLocator = o.m_oLocator;
    m_oLocator.iCurrentRow = m_oLocator.iGetRowInfo();
    m_pContract = o.m_pContract ? o.m_pContract->pClone() : N_ApKernel::pNewContractName();
    if (!m_pContract) m_pContract = N_ApKernel::pNewContractName();
    if (!o.bIsValid()) return;
    m_byYear = o.m_byYear;
    m_bValid = o.m_bValid;
    m_bFutureA = o.m_bFutureA;
    m_bFutureB = o.m_bFutureB;
    std::memcpy(m_szCode, o.m_szCode, sizeof m_szCode);
    std::memcpy(m_szName, o.m_szName, sizeof m_szName);
    std::memcpy(m_abyBlock, o.m_abyBlock, sizeof m_abyBlock);
    m_iOption = o.m_iOption;
    m_tKey = o.m_tKey;
    m_tNameID = o.m_tNameID;
    m_bIntlIndex = o.m_bIntlIndex;
    m_bForex = o.m_bForex;
    m_bIntlDaily = o.m_bIntlDaily;
    m_bEmerging = o.m_bEmerging;
    m_bIntlFinance = o.m_bIntlFinance;
    // Sector flags are not copied; a weighted sector builds interfaces of
    // its own.
    if (!o.m_pCur.bEmpty() && !o.m_pTick.bEmpty()) {
        bInitialNewSectorCode(o.m_szCode);
        std::memcpy(m_szCode, o.m_szCode, sizeof m_szCode);
    }
    if (m_oLocator.tKey.bIsNewForm() || m_oLocator.tKey.wCode() == 0) m_oTicks.vPoint(m_pContract.get());
}

C_Commodity& C_Commodity::operator=(const C_Commodity& o) {
    if (this == &o) return *this;
    vReset();
    if (o.bIsValid()) {
        const std::string sCode(o.m_szCode);
        const T_StockInfoKeys tKey = o.m_tKey;
        const bool bSector = o.m_bSectorCategory;
        vInitialText(sCode.c_str(), tKey, bSector);
    }
    return *this;
}

C_Commodity::~C_Commodity() {
    m_pTick.vRelease();
    m_pCur.vRelease();
    m_oTicks.vClear();
    m_oTicks.vPoint(nullptr);
    m_pContract.reset();
    m_oLocator.vClear();
}

void C_Commodity::vSetCode(const std::string& s) { vCommodityCopyText(m_szCode, kCodeLimit, s); }
void C_Commodity::vSetName(const std::string& s) { vCommodityCopyText(m_szName, kNameLimit, s); }

// Resolution.

void C_Commodity::vInitialText(const char* pszText, const T_StockInfoKeys& tMarketKey, bool bSector) {
    if (!pszText) return;
    if (tMarketKey.wMarket() == 0) {
        if ((bSector && bInitialSectorCode(pszText)) || bInitialNewSectorCode(pszText)) {
            vSetCode(pszText);
            return;
        }
        C_MappingTable& rMapping = rMappingTable();
        if (!rMapping.bLoaded()) rMapping.bLoad();
        if (rMapping.bGetGlobalFutureHotKey(pszText)) {
            const T_GlobalFutureSymbol t = rMapping.tFindSymbol(pszText);
            vInitialNameID(T_NameID{t.iService, t.sSymbol});
            return;
        }
    }
    if (pszText[0] != 'T' && pszText[0] != 'R' && pszText[0] != 'O') {
        if (bInitialInputCode(pszText, tMarketKey)) return;
        iBugOut(0, "怎麼還需要來這？[%s]", pszText);
    }
    vInitialKeyText(pszText);
}

void C_Commodity::vInitialKeyText(const char* pszText) {
    if (!pszText) return;
    const std::string s(pszText);
    std::vector<std::string> vParts;
    vSplitByComma(s, vParts);
    if (vParts.size() == 2) {
        m_tNameID.iID = std::atoi(vParts[0].c_str());
        m_tNameID.sName = vParts[1];
        vInitialNameID(m_tNameID);
        return;
    }
    if (s[0] == 'T' || s[0] == 'R' || s[0] == 'O') {
        T_StockInfoKeys k = N_ApKernel::oParseKeyText(pszText);
        k.vSetMarket(m_tKey.wMarket());
        m_tKey = k;
    }
    if (s.size() > 18 && s[18] == 'M') {
        if (s.size() < 23) return;
        char* pEnd = nullptr;
        const std::string sMarket = s.substr(19, 4);
        const long l = std::strtol(sMarket.c_str(), &pEnd, 16);
        if (l > 0xFFFF || l == 0x7FFFFFFF || l < -0x7FFFFFFF) return;
        m_tKey.vSetMarket(static_cast<uint16_t>(l));
    }
    if (N_ApKernel::bIsFoundKey(m_tKey)) vInitial(m_tKey);
}

bool C_Commodity::bInitialInputCode(const char* pszText, const T_StockInfoKeys& tMarketKey) {
    if (!pGetLookupManager() || !pszText) return false;
    T_StockInfoKeys k;
    const char* pDot = std::strchr(pszText, '.');
    if (pDot && pDot[1]) {
        k = N_ApKernel::oFindKeyByInputCode(pszText);
    } else {
        N_ApKernel::I_StockNameDirectory& d = N_ApKernel::rStockNameDirectory();
        bool bFound = false;
        if (d.bLoaded()) {
            std::string sCopy(pszText);
            if (sCopy.size() > 4 && sCopy.compare(0, 2, "70") == 0) sCopy.replace(0, 2, "H-");
            N_ApKernel::T_NameEntry e;
            if (d.bFindByCode(sCopy, e) && e.byKind <= 2) {
                vSetCommodityKey(k, e.byKind, e.wCode);
                bFound = true;
            }
        }
        // Without a name table the kernels of the market are asked as well,
        // so that codes still resolve before the tables load.
        if (!bFound) k = N_ApKernel::oFindKeyByInputCodeInMarket(pszText, tMarketKey.wMarket());
    }
    if (!N_ApKernel::bIsFoundKey(k)) return false;
    vInitial(k);
    return bIsValid();
}

void C_Commodity::vInitialOld(const T_StockInfoKeys& tKey) {
    if (tKey.wCode() == 0) return;
    if (tKey.wMarket() == 0) m_oLocator.vSetKey(tKey);
    if (pGetLookupManager()) {
        N_ApKernel::C_CurStatus h = N_ApKernel::oGetCurStatusFieldsByKey(tKey);
        vSetCode(h.sGetTextByName("輸入碼", ""));
        vSetName(h.sGetTextByName("名稱", ""));
        m_bFutureA = m_bFutureB = m_oLocator.bIsFuture();
        bInitialSectorCode(m_szCode);
    }
    if ((!m_szCode[0] || !m_szName[0]) && m_oLocator.bIsIndexKind()) {
        try {
            const std::string sCode = m_oLocator.sGetCode();
            if (!bInitialNewSectorCode(sCode.c_str())) {
                m_bValid = false;
                return;
            }
            vSetCode(sCode);
            vSetName(m_oLocator.sGetName());
        } catch (const std::exception&) {
            iBugOut(0, "C_Commodity::vInitial(Key) Exception [%s][%d]", "Util/COMMODIT", 959);
            m_bValid = false;
            return;
        }
    }
    m_bValid = true;
}

void C_Commodity::vInitial(const T_StockInfoKeys& tKey) {
    m_tKey = tKey;
    if (!tKey.bIsNewForm()) {
        vInitialOld(tKey);
        return;
    }
    m_oLocator.vSetKey(tKey);
    if (pGetLookupManager()) {
        N_ApKernel::C_CurStatus h = N_ApKernel::oGetCurStatusFieldsByKey(tKey);
        std::string sCode = h.sGetTextByName("輸入碼", "");
        if (tKey.bIsDynamic()) {
            if (!sCode.empty() && sCode[0] == '.') sCode.erase(0, 1);
            if (h.pGetKernel() && h.pGetData() && h.pGetData()->bIsValid()) {
                const std::string& sKernel = h.pGetKernel()->rName();
                m_bFutureA = sKernel == "摩根";
                m_bFutureB = sKernel == "台指";
                m_bIntlFinance = sKernel == "國際金融";
            }
        }
        vSetCode(sCode);
        vSetName(h.sGetTextByName("名稱", ""));
    }
    if (!tKey.bIsDynamic()) m_iOption = 1;
    if (pGetLookupManager() && m_pContract->bFind(tKey)) m_oTicks.vPoint(m_pContract.get());
    // A new-form key counts as resolved even when no kernel knows it.
    m_bValid = true;
}

void C_Commodity::vInitialNameID(const T_NameID& tNameID) {
    std::string sEntry;
    if (N_ApKernel::rCommodityServices().bFindIntlDailyEntry(tNameID, sEntry)) {
        m_tNameID = tNameID;
        vSetCode(tNameID.sName);
        if (!sEntry.empty()) vSetName(sEntry);
        m_bValid = true;
        m_bIntlDaily = true;
        return;
    }
    N_ApKernel::C_CurStatus h = N_ApKernel::oGetCurStatusByNameID(tNameID);
    m_tNameID = tNameID;
    m_szCode[0] = m_szName[0] = 0;
    vSetCode(h.sGetTextByName("代碼", ""));
    vSetName(h.sGetTextByName("名稱", ""));
    m_bValid = true;
    if (h.pGetKernel()) {
        const std::string& sKernel = h.pGetKernel()->rName();
        m_bIntlIndex = sKernel == "國際指數";
        m_bForex = sKernel == "國際外匯";
        m_bEmerging = sKernel == "興櫃";
    }
}

// Sector categories.

bool C_Commodity::bInitialSectorCode(const char* pszText) {
    if (!pszText || !pszText[0]) return false;
    std::string sName;
    if (!bFindSector(pszText, sName)) return false;
    vCommodityCopyText(m_szSectorCode, kSectorLimit, pszText);
    vCommodityCopyText(m_szSectorName, kSectorLimit, sName);
    if (pGetLookupManager()) bNewSectorKeyFromText(m_tKey, pszText);
    m_bValid = true;
    m_bSectorCategory = true;
    return true;
}

bool C_Commodity::bInitialNewSectorCode(const char* pszText) {
    if (!pGetLookupManager() || !pszText || !pszText[0]) return false;
    std::string sName;
    if (!bFindSector(pszText, sName)) return false;
    vCommodityCopyText(m_szSectorCode, kSectorLimit, pszText);
    vCommodityCopyText(m_szSectorName, kSectorLimit, sName);
    bNewSectorKeyFromText(m_tKey, pszText);
    vAttachWeightKind();
    return true;
}

void C_Commodity::vAttachWeightKind() {
    m_szCode[0] = 0;
    m_iOption = 0;
    N_ApKernel::I_CommodityServices& r = N_ApKernel::rCommodityServices();
    m_pCur.vReset(r.pNewWeightKindCurStatus(m_szSectorCode));
    m_pTick.vRelease();
    if (!m_pCur.bEmpty()) m_pTick.vReset(r.pNewWeightKindTick(m_pCur.pGet(), m_szSectorCode));
    const bool bBoth = !m_pCur.bEmpty() && !m_pTick.bEmpty();
    m_bValid = bBoth;
    m_bWeightSector = bBoth;
}

void vRebuildSectorMap() {
    std::map<std::string, std::string> m;
    N_ApKernel::I_CommodityServices& r = N_ApKernel::rCommodityServices();
    if (r.bSectorKindReady()) {
        for (int iList : {0, 1}) {
            std::vector<std::pair<std::string, std::string>> v;
            r.vGetSectorCategories(iList, v);
            for (auto& [sCode, sName] : v) m.emplace(sCode, sName);
        }
    }
    std::lock_guard<std::mutex> hold(g_sectorLock);
    g_mSectorMap.swap(m);
}

bool bNewSectorKeyFromText(T_StockInfoKeys& rKey, const char* pszText) {
    N_ApKernel::C_ApKernel* pManager = pGetLookupManager();
    if (!pManager || !pszText) return false;
    N_ApKernel::C_Kernel* pIndex = pManager->pFindKernel("新大盤類股");
    if (!pIndex) return false;
    rKey = pIndex->GetKeyByText("代碼", pszText);
    return true;
}

void vGetEmergingCommodityKeys(std::map<T_StockInfoKeys, int32_t>& mKeys) {
    N_ApKernel::C_ApKernel* pManager = pGetLookupManager();
    N_ApKernel::C_Kernel* p = pManager ? pManager->pFindKernel("興櫃") : nullptr;
    if (!p) return;
    std::vector<T_StockInfoKeys> v;
    p->vGetAllKeys(v, nullptr, nullptr);
    for (size_t i = 0; i < v.size(); ++i) mKeys.emplace(v[i], static_cast<int32_t>(i));
}

// Accessors.

std::string C_Commodity::sGetKeyText() {
    m_szKeyText[0] = 0;
    if (!m_bValid) return {};
    vCommodityCopyText(m_szKeyText, sizeof m_szKeyText - 1, T_StockInfoKeys::sKeyText(m_tKey));
    return m_szKeyText;
}

const T_StockInfoKeys* C_Commodity::pGetKey() const {
    return m_bWeightSector || m_bSectorCategory ? &m_tKey : &m_oLocator.tKey;
}

const T_StockInfoKeys* C_Commodity::pGetContractKey() {
    const T_StockInfoKeys& tLoc = m_oLocator.tKey;
    if (!tLoc.bIsDynamic() || !bIsGenericMonth(tLoc.abyKey[0])) return &tLoc;
    if (m_pContract->eGetResolution() != N_ApKernel::I_ContractName::RESOLVED_FUTURES) return &tLoc;
    m_tContractKey = m_pContract->oGetCurrentKey();
    return &m_tContractKey;
}

std::string C_Commodity::sGetCode() const {
    if ((m_tKey.wMarket() == 0 && m_bWeightSector) || (m_bSectorCategory && !m_szCode[0])) return m_szSectorCode;
    return m_szCode;
}

std::string C_Commodity::sGetName() {
    if (m_bIntlIndex || m_bForex || m_bIntlDaily) return m_szName;
    if (m_bWeightSector) return m_szSectorName;
    if (m_bSectorCategory) {
        if (!m_szSectorName[0]) bInitialSectorCode(m_szSectorCode);
        return m_szSectorName;
    }
    return m_szName;
}

const char* C_Commodity::szGetCodeText(char* pszBuffer, size_t uSize) const {
    if (!pszBuffer || uSize == 0) return pszBuffer;
    std::string s;
    if (m_tKey.wMarket() != 0 || bIsInternational()) {
        s = m_szCode;
    } else if (m_bWeightSector || m_bSectorCategory) {
        s = m_szSectorCode;
    } else {
        s = m_szCode;
        if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
    }
    if (s.size() > kCodeLimit) s.resize(kCodeLimit);
    std::snprintf(pszBuffer, uSize, "%s", s.c_str());
    return pszBuffer;
}

bool C_Commodity::bIsTwiFourCharCode() const { return m_bFutureA && std::strlen(m_szCode) == 4; }

bool C_Commodity::bIsTfeSevenCode() const { return m_bFutureB && std::strlen(m_szCode) == 4 && m_szCode[0] == '7'; }

bool C_Commodity::bIsFutureMonthCode() const {
    return (m_bFutureA || m_bFutureB) && std::strlen(m_szCode) >= 5 && std::strchr("FGHJKMNQUVXZAB", m_szCode[4]);
}

bool C_Commodity::bHasFuturesMonthLetter() const {
    return (m_bFutureA || m_bFutureB) && std::strlen(m_szCode) >= 5 && std::strchr("FGHJKMNQUVXZ", m_szCode[4]);
}

bool C_Commodity::bGetIndexDigit(int& iDigit) const {
    if (m_oLocator.bIsDynamicKey() || m_oLocator.tKey.wKind() != 0) return false;
    const uint16_t w = m_oLocator.tKey.wCode();
    if (w < 0xFFE1 || w > 0xFFEA) return false;
    iDigit = w <= 0xFFE8 ? w - 0xFFE0 : w == 0xFFE9 ? 0 : 9;
    return true;
}

bool C_Commodity::bSameCommodity(const C_Commodity& o) const {
    if (bIsInternational() != o.bIsInternational()) return false;
    if (bIsInternational()) return std::strcmp(m_szCode, o.m_szCode) == 0;
    if (m_bIntlDaily && o.m_bIntlDaily) return std::strcmp(m_szName, o.m_szName) == 0;
    if (m_bIntlDaily != o.m_bIntlDaily) return false;
    return std::strncmp(m_szCode, o.m_szCode, kCodeLimit) == 0 && m_tKey.wMarket() == o.m_tKey.wMarket();
}

namespace {

// The status handle by key (with or without its snapshot), by name when no
// kernel holds the key; an empty handle while no kernel is looked up.
void vLookUpCurStatus(N_ApKernel::C_CurStatus& rOut, const T_StockInfoKeys& tKey, const T_NameID& tNameID,
                      const char* pszKernel, bool bFieldsOnly) {
    if (!pGetLookupManager()) {
        rOut = N_ApKernel::C_CurStatus();
        return;
    }
    rOut = bFieldsOnly ? N_ApKernel::oGetCurStatusFieldsByKey(tKey, pszKernel)
                       : N_ApKernel::oGetCurStatusByKey(tKey, pszKernel);
    if (!rOut.pGetKernel()) rOut = N_ApKernel::oGetCurStatusByNameID(tNameID);
}

}  // namespace

void C_Commodity::oGetCurStatus(N_ApKernel::C_CurStatus& rOut, const char* pszKernel) const {
    vLookUpCurStatus(rOut, m_tKey, m_tNameID, pszKernel, false);
}

void C_Commodity::oGetCurStatusFields(N_ApKernel::C_CurStatus& rOut, const char* pszKernel) const {
    vLookUpCurStatus(rOut, m_tKey, m_tNameID, pszKernel, true);
}

void C_Commodity::oGetTick(N_ApKernel::C_Tick& rOut, const char* pszKind, const char* pszKernel) const {
    if (!pGetLookupManager()) {
        rOut = N_ApKernel::C_Tick();
        return;
    }
    N_ApKernel::C_Tick t = N_ApKernel::oGetTickByKey(m_tKey, pszKind, pszKernel);
    if (!t.pGetKernel()) t = N_ApKernel::oGetTickByNameID(m_tNameID);
    rOut.vTakeFrom(t);
}

bool C_Commodity::bResolverLoaded() {
    const auto e = m_pContract->eGetResolution();
    return e == N_ApKernel::I_ContractName::RESOLVED_FUTURES || e == N_ApKernel::I_ContractName::RESOLVED_OPTIONS;
}

int C_Commodity::iGetRoute() { return bResolverLoaded() ? m_pContract->oGetCurrentKey().abyKey[3] : 0; }
int C_Commodity::iGetIndex() { return bResolverLoaded() ? m_pContract->oGetCurrentKey().wIndex() : 0; }
int C_Commodity::iGetMonth() { return bResolverLoaded() ? m_pContract->oGetCurrentKey().abyKey[0] : 0; }
int32_t C_Commodity::lGetValue(int iField) { return m_pContract->lGetValue(iField); }
bool C_Commodity::bUpdated() { return m_pContract->bUpdated() || m_pContract->bKernelChanged(); }
bool C_Commodity::bKernelChanged() { return m_pContract->bKernelChanged(); }
int C_Commodity::iGetTradingSessions(T_MinutePair* pOut, int iCount) const {
    I_CommodityService* p = pCommodityService();
    if (!p) {
        static std::atomic<bool> s_bTraced{false};
        if (!s_bTraced.exchange(true)) iBugOut(0, "commodity service absent: no trading sessions of commodities");
        throw EXP_CommodityServiceAbsent();
    }
    return p->iGetTradingSessions(*this, pOut, iCount);
}

int C_Commodity::iGetStrikeDecimals() { return bResolverLoaded() ? m_pContract->lGetValue(49) : 0; }

std::string C_Commodity::sGetStrikeText(char* pszBuffer) {
    const int n = iGetStrikeDecimals();
    const float fStrike = static_cast<float>(m_oLocator.tKey.dwValue4()) * std::pow(10.0f, static_cast<float>(-n));
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.f %c", static_cast<double>(fStrike), static_cast<char>(m_oLocator.tKey.abyKey[8]));
    if (pszBuffer) std::strcpy(pszBuffer, sz);
    return sz;
}
