// The formulas' commodity key: parsing of the StockID text forms and their
// rebuilding from the key.
#include "formula/data/FormulaStockKey.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "kernel/Commodity.h"
#include "kernel/CommoditySet.h"
#include "kernel/KernelLookup.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace N_FormulaData {

namespace {

// A hexadecimal field of at most four characters from iFrom (a missing or
// digitless field reads 0); false for an overflow, a negative value or one
// above iMax.
bool bStockKeyHexField(const char* psz, size_t uLen, size_t uFrom, size_t uCount, long lMax, long& lOut) {
    char sz[5] = {};
    if (uFrom < uLen) std::memcpy(sz, psz + uFrom, std::min(uCount, uLen - uFrom));
    lOut = std::strtol(sz, nullptr, 16);
    return lOut != LONG_MAX && lOut != LONG_MIN && lOut >= 0 && lOut <= lMax;
}

class C_ProgramKeySources final : public I_StockKeySources {
public:
    bool bNameTableKnows(const char* psz) override {
        const C_StockNameTable* p = pGetStockNameTable();
        return p && p->pFindByCode(psz) != nullptr;
    }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>& m) override {
        std::map<T_StockInfoKeys, int32_t> mKeys;
        vGetEmergingCommodityKeys(mKeys);
        for (const auto& [k, i] : mKeys) {
            (void)i;
            C_Commodity c(k);
            if (c.bIsValid()) m.emplace(c.sGetCode(), k);
        }
    }
    void vInternationalSymbols(std::map<std::string, T_NameID>& m) override {
        N_ApKernel::C_ApKernel* pManager = N_ApKernel::pGetLookupManager();
        if (!pManager) return;
        for (const char* pszKernel : {"國際指數", "國際外匯"}) {
            std::vector<T_NameID> v;
            ::vGetKernelNameIDs(pManager, pszKernel, v);
            for (const T_NameID& t : v) m.emplace(t.sName, t);
        }
    }
    bool bCodeOfKey(const T_StockInfoKeys& k, std::string& s) override {
        C_Commodity c(k);
        if (!c.bIsValid()) return false;
        s = c.sGetCode();
        return true;
    }
    bool bResolveCode(const char* psz, std::string& s, T_StockInfoKeys& k) override {
        C_Commodity c(psz);
        const T_StockInfoKeys* p = c.bIsValid() ? c.pGetKey() : nullptr;
        if (!p) return false;
        s = c.sGetCode();
        k = *p;
        return true;
    }
};

}  // namespace

I_StockKeySources& rProgramStockKeySources() {
    static C_ProgramKeySources s_sources;
    return s_sources;
}

C_StockIDKey::C_StockIDKey(I_StockKeySources* pSources)
    : m_pSources(pSources ? pSources : &rProgramStockKeySources()) {}

// Only a parse reads the maps, each at its first need: a key that only
// makes its text (the alarm kernel's every evaluation) copies neither, and
// a parse of a code the name table knows (the real-time reader's every
// refresh of a stock) does not copy the whole emerging market.
void C_StockIDKey::vLoadEmerging() {
    if (m_bEmergingLoaded) return;
    m_bEmergingLoaded = true;
    m_pSources->vEmergingCommodities(m_mapEmerging);
}

void C_StockIDKey::vLoadSymbols() {
    if (m_bSymbolsLoaded) return;
    m_bSymbolsLoaded = true;
    m_pSources->vInternationalSymbols(m_mapSymbols);
}

bool C_StockIDKey::bEmpty() const {
    return m_oKey.abyKey[3] == 0 && (m_oIdName.iID == 0 || m_oIdName.sName.empty()) && m_oKey.wWord(0) == 0 &&
           m_oKey.wWord(2) == 0;
}

int C_StockIDKey::iKind() const {
    if (m_oKey.abyKey[3] != 0) return dwStrike() != 0 ? 2 : 1;
    if (m_oIdName.iID != 0 && !m_oIdName.sName.empty()) return 3;
    if (m_oKey.wWord(0) != 0 || m_oKey.wWord(2) != 0) return 0;
    return -1;
}

void C_StockIDKey::vSetText(const char* psz) {
    std::memset(m_szStockID, 0, sizeof m_szStockID);
    std::memcpy(m_szStockID, psz, std::min(std::strlen(psz), sizeof m_szStockID - 1));
}

bool C_StockIDKey::bSetStock(uint16_t wMarket, uint16_t wCode) {
    m_oKey.vClear();
    m_oKey.vSetWord(0, wCode);
    m_oKey.vSetWord(2, wMarket);
    if (bEmpty()) return false;
    const bool b = bMakeIDText();
    if (b) m_bValid = 1;
    return b;
}

void C_StockIDKey::vSetFuture(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) {
    vSetOption(byRoute, wIndex, byMonth, 0, 0);
}

void C_StockIDKey::vSetOption(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth, uint32_t dwStrike,
                              uint8_t byCallPut) {
    m_oKey.vClear();
    m_oKey.vSet(byRoute, wIndex, byMonth, dwStrike, byCallPut);
    if (!bEmpty() && bMakeIDText()) m_bValid = 1;
}

bool C_StockIDKey::bMakeIDText() {
    char sz[64];
    if (m_oKey.abyKey[3] != 0) {
        if (dwStrike() != 0)
            std::snprintf(sz, sizeof sz, "O%02X%04X%02X%c%lu", byRoute(), wIndex(), byMonth(), byCallPut(),
                          static_cast<unsigned long>(dwStrike()));
        else
            std::snprintf(sz, sizeof sz, "R%02X%04X%02X", byRoute(), wIndex(), byMonth());
        vSetText(sz);
        return true;
    }
    if (bEmpty()) return false;
    std::string sCode;
    if (!m_pSources->bCodeOfKey(m_oKey, sCode)) return false;
    vSetText(sCode.c_str());
    return true;
}

bool C_StockIDKey::bParseRoute(const char* psz, size_t uLen) {
    long lRoute = 0, lIndex = 0, lMonth = 0;
    if (!bStockKeyHexField(psz, uLen, 1, 2, 255, lRoute) || !bStockKeyHexField(psz, uLen, 3, 4, 0xFFFF, lIndex) ||
        !bStockKeyHexField(psz, uLen, 7, 2, 255, lMonth))
        return false;
    uint32_t dwStrike = 0;
    uint8_t byLetter = 0;
    if (psz[0] == 'O') {
        // Without its letter and strike an option text names no contract.
        if (uLen < 10) {
            m_bValid = 0;
            return false;
        }
        const unsigned char c = static_cast<unsigned char>(psz[9]);
        byLetter = c >= 0x80 ? 0 : c;
        // Every digit of the strike counts, up to the 32-bit range: strikes of
        // six digits are written in full and must read back the same.
        const char* p = psz + 10;
        if (*p != '-') {
            if (*p == '+') ++p;
            unsigned long long ull = 0;
            for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
                ull = ull * 10 + static_cast<unsigned>(*p - '0');
                if (ull > 0xFFFFFFFFull) return false;
            }
            dwStrike = static_cast<uint32_t>(ull);
        }
    }
    m_oKey.abyKey[3] = static_cast<uint8_t>(lRoute);
    m_oKey.vSetWord(1, static_cast<uint16_t>(lIndex));
    m_oKey.abyKey[0] = static_cast<uint8_t>(lMonth);
    if (psz[0] == 'O') {
        for (int i = 0; i < 4; ++i) m_oKey.abyKey[4 + i] = static_cast<uint8_t>(dwStrike >> (8 * i));
        m_oKey.abyKey[8] = byLetter;
    }
    m_bValid = bMakeIDText() ? 1 : 0;
    return true;
}

bool C_StockIDKey::bParseTyped(const char* psz, size_t uLen) {
    long lMarket = 0, lCode = 0;
    if (!bStockKeyHexField(psz, uLen, 1, 4, 0xFFFF, lMarket) || !bStockKeyHexField(psz, uLen, 5, 4, 0xFFFF, lCode))
        return false;
    m_oKey.vSetWord(2, static_cast<uint16_t>(lMarket));
    m_oKey.vSetWord(0, static_cast<uint16_t>(lCode));
    m_bValid = bMakeIDText() ? 1 : 0;
    return true;
}

void C_StockIDKey::bParse(const char* psz) {
    if (!psz) return;
    const size_t uLen = std::strlen(psz);
    if (!m_pSources->bNameTableKnows(psz)) {
        vLoadEmerging();
        const auto it = m_mapEmerging.find(psz);
        if (it != m_mapEmerging.end()) {
            vSetText(psz);
            const T_StockInfoKeys k = it->second;
            bSetStock(k.wWord(2), k.wWord(0));
            return;
        }
    }
    vLoadSymbols();
    const auto it = m_mapSymbols.find(psz);
    if (it != m_mapSymbols.end()) {
        m_oIdName.sName = psz;
        m_oIdName.iID = kSymbolKind;
        vSetText(psz);
        m_bValid = 1;
        return;
    }
    if ((psz[0] == 'R' || psz[0] == 'O') && uLen >= 7) {
        bParseRoute(psz, uLen);
        return;
    }
    if (psz[0] == 'T' && uLen >= 9) {
        bParseTyped(psz, uLen);
        return;
    }
    std::string sCode;
    T_StockInfoKeys k;
    if (m_pSources->bResolveCode(psz, sCode, k)) {
        vSetText(sCode.c_str());
        m_oKey = k;
        m_bValid = 1;
    } else {
        m_bValid = 0;
    }
}

}  // namespace N_FormulaData
