// The history reader's view of the running program.
#include "formula/data/CommodityService.h"
#include "formula/data/FS2DataManager.h"
#include "formula/data/FormulaStockKey.h"
#include "formula/data/TarnClass.h"
#include "history/HisKinds.h"
#include "kernel/Commodity.h"
#include "shell/MappingTable.h"

#include <map>
#include <mutex>

namespace N_FormulaData {

namespace {

class C_ProgramTarnSources final : public I_TarnSources {
public:
    // A null or empty text returns the default-built record and creates no commodity.
    T_TarnCommodity tCommodity(const char* pszStockID) override {
        T_TarnCommodity t;
        if (pszStockID == nullptr || *pszStockID == '\0') return t;
        const std::unique_ptr<C_Commodity> p = pFormulaCommodity(pszStockID);
        C_Commodity& c = *p;
        t.bValid = c.bIsValid();
        t.bIntlIndex = c.bIsIntlIndex();
        t.bForex = c.bIsForex();
        t.bInterface = tServedCommodity(c).bInterface;
        t.bFuturesLocator = c.bIsTwiFutures() || c.bIsTfeFutures();
        if (t.bFuturesLocator) t.sContractCode = c.sGetCode();
        // Must come before byFirst is set, which reads this key; a commodity without a key leaves
        // the default one in place.
        if (const T_StockInfoKeys* pKey = c.pGetKey()) t.tKey = *pKey;
        t.byFirst = t.tKey.abyKey[0];
        // Asked only of a valid commodity; otherwise iQuoteDecimals keeps its default.
        if (t.bValid) t.iQuoteDecimals = static_cast<int>(c.lGetValue(47));
        // The float files hold the prices as they are quoted.
        t.iFloatDecimals = 0;
        t.tIdName = c.rNameID();
        t.iMarketKind = t.bForex ? KIV::kMarketFX : KIV::kMarketIntl;
        return t;
    }
    int iTradeDay() override { return C_PLOV_STOCK_SERVICE::iGetTradeDay(); }
    // Three answers: 1 or 0 from the table, -1 when it is not loaded and loading fails, so the
    // result is not a plain bool. A failed load is tried again on the next call.
    int iIntlShowsVolume(const char* pszSymbol) override {
        // Held over test, load and lookup, so two threads calling here cannot both start the load.
        std::lock_guard<std::mutex> lock(m_mutex);
        C_MappingTable& rTable = rMappingTable();
        if (!rTable.bLoaded() && !rTable.bLoad()) return -1;
        return rTable.bIntlIndexShowsVolume(pszSymbol) ? 1 : 0;
    }
    I_StockKeySources* pKeySources() override { return nullptr; }
    I_TopJPSource* pTopJP() override { return nullptr; }

private:
    std::mutex m_mutex;
};

}  // namespace

I_TarnSources& rProgramTarnSources() {
    // Built on the first call and shared, so callers coming through here use the same m_mutex.
    static C_ProgramTarnSources s_sources;
    return s_sources;
}

}  // namespace N_FormulaData
