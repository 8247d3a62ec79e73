#pragma once
// The formulas' commodity key: the StockID text by which a formula names a
// commodity (the typed code for stocks and indices, "R…" for futures, "O…"
// for options, the bare symbol for international indices and exchange
// rates) turned into the 11-byte commodity key and back. Short-lived: build
// one per text or key.
#include "feed/NameID.h"
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <map>
#include <string>

namespace N_FormulaData {

// What the key reads of the running program; tests give their own.
class I_StockKeySources {
public:
    virtual ~I_StockKeySources() = default;
    // The stock name table knows the text as a code.
    virtual bool bNameTableKnows(const char* pszCode) = 0;
    // Every emerging-stock commodity: its code text and key.
    virtual void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>& m) = 0;
    // Every record of the international-index and foreign-exchange kernels.
    virtual void vInternationalSymbols(std::map<std::string, T_NameID>& m) = 0;
    // The code of the commodity a key resolves to; false when unresolved.
    virtual bool bCodeOfKey(const T_StockInfoKeys& tKey, std::string& sCode) = 0;
    // The code and key of a typed input code; false when unresolved.
    virtual bool bResolveCode(const char* pszText, std::string& sCode, T_StockInfoKeys& tKey) = 0;
};
I_StockKeySources& rProgramStockKeySources();

class C_StockIDKey {
public:
    // The international market kind every listed symbol gets.
    static constexpr int32_t kSymbolKind = 1584;

    // pSources null: the program's.
    explicit C_StockIDKey(I_StockKeySources* pSources = nullptr);

    // 2 option, 1 futures, 3 international symbol, 0 stock or index, -1 empty.
    int iKind() const;
    bool bSetStock(uint16_t wMarket, uint16_t wCode);
    void vSetFuture(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth);
    void vSetOption(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth, uint32_t dwStrike, uint8_t byCallPut);
    // Sets key, text and validity from a StockID text; read m_bValid after.
    void bParse(const char* pszText);
    bool bMakeIDText();

    const T_StockInfoKeys& rKey() const { return m_oKey; }
    const char* pszStockID() const { return m_szStockID; }
    bool bValid() const { return m_bValid != 0; }
    const T_NameID& rIdName() const { return m_oIdName; }
    uint8_t byRoute() const { return m_oKey.abyKey[3]; }
    uint16_t wIndex() const { return m_oKey.wWord(1); }
    uint8_t byMonth() const { return m_oKey.abyKey[0]; }
    uint32_t dwStrike() const { return m_oKey.dwValue4(); }
    uint8_t byCallPut() const { return m_oKey.abyKey[8]; }

    T_StockInfoKeys m_oKey;
    T_NameID m_oIdName;
    char m_szStockID[21] = {};
    uint8_t m_bValid = 0;

private:
    bool bEmpty() const;
    void vSetText(const char* psz);
    bool bParseRoute(const char* pszText, size_t uLen);
    bool bParseTyped(const char* pszText, size_t uLen);
    void vLoadEmerging();
    void vLoadSymbols();

    I_StockKeySources* m_pSources;
    std::map<std::string, T_NameID> m_mapSymbols;
    std::map<std::string, T_StockInfoKeys> m_mapEmerging;
    bool m_bEmergingLoaded = false;
    bool m_bSymbolsLoaded = false;
};

}  // namespace N_FormulaData
