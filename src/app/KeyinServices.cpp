/*
 * Finds what a typed text refers to and hands these lookups to the key-in code and to the help
 * window's quote menu. Commodities are sought in the stock name table first and through the
 * kernels second; categories, prefixes and index codes have their own lookups, and identifiers
 * come from a named list of the TARN kernel. The service objects hold no data of their own, so
 * answers follow the tables loaded at the time of the call. The quote menu also writes the chosen
 * type to the quote-screen record.
 */
#include "app/KeyinServices.h"

#include "broker/BrokerDbConvert.h"
#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "feed/LtsSessionHolder.h"
#include "feed/NameID.h"
#include "foundation/BugOut.h"
#include "frame/KeyinID.h"
#include "gui/HelpWindow.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityLocator.h"
#include "kernel/TARNKernel.h"
#include "lists/TypedCodeLookup.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/AppAccessors.h"
#include "shell/MappingTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Typed codes over the stock table, the name tables, the kernels and
// Mapping.TBL.
class C_ProgramKeyinServices : public N_Frame::I_KeyinServices {
public:
    N_Frame::T_TypedCommodity tCommodityFromText(const std::string& sText, const T_StockInfoKeys& tContext) override {
        N_Frame::T_TypedCommodity c;
        T_CommodityLocator t;
        // A code of the stock name table first, then a kernel's input code.
        if (lFindCommodityByCode(sText.c_str(), static_cast<int32_t>(sText.size()), t) >= 0 &&
            !(t.tKey == T_StockInfoKeys{})) {
            c.bValid = true;
            c.tLocator = t;
            // Either sign is enough here: a stock row found by the code, or a row already held by
            // the locator.
            c.bHasNameRow = iFindStockRowByCode(sText.c_str()) >= 0 || t.bHasRow();
            c.bContract = t.bIsFuture();
            return c;
        }
        // Kernels' input codes within the market of the screen's commodity.
        C_Commodity o(sText.c_str(), tContext);
        // An invalid commodity and a missing key are treated alike: both are logged and c goes
        // back as constructed.
        const T_StockInfoKeys* k = o.bIsValid() ? o.pGetKey() : nullptr;
        if (!k) {
            iBugOut(0, "[KeyIn] %s 無此商品", sText.c_str());
            return c;
        }
        c.bValid = true;
        c.tLocator.vSetKey(*k);
        c.bContract = c.tLocator.bIsFuture();
        // Stricter than the name-table path above: a dynamic key counts as having no name row even
        // when the locator holds a row.
        c.bHasNameRow = c.tLocator.bHasRow() && !c.tLocator.bIsDynamicKey();
        return c;
    }
    bool bMappingHasSymbol(const std::string& sTable, const std::string& sSymbol) override {
        // This is the one table served; another name gives false without reading the mapping
        // table.
        if (sTable != "技術分析Ctrl_R順序表") return false;
        std::vector<std::string> v;
        rMappingTable().iGetTekCtrlROrder(v);
        return std::find(v.begin(), v.end(), sSymbol) != v.end();
    }
    bool bFindIdentifier(const std::string& sKernel, const std::string& sText, int32_t& iId) override {
        if (!g_pTARNKernel) return false;
        std::vector<T_NameID> v;
        g_pTARNKernel->pListOf(sKernel.c_str(), v, "", "");
        for (const T_NameID& n : v)
            if (n.sName == sText) {
                // The match is exact and the first of several equal names wins; iId is left
                // untouched when none matches.
                iId = n.iID;
                return true;
            }
        return false;
    }
    void vBuildBrokerIndexes() override { vRebuildTopIndexes(); }
    void vRestartSession() override {
        // The server session's own restart, as a redirect does it.
        vCloseTSConnection();
        // A failed restart is logged and not reported to the caller, and the old connection is
        // already closed by then.
        if (!bRestartTSConnection()) iBugOut(0, "typed codes: the quote-server session could not be started again");
    }
    bool bNameTablesLoaded() override { return pGetStockNameTable() != nullptr; }
    // The leading :: is needed: without it the name finds this method again and the call would
    // recurse without end.
    int iFindCategoryByCode(const std::string& sText) override { return ::iFindCategoryByCode(sText.c_str()); }
    bool bFirstStockOfCategory(int iCategory, T_CommodityLocator& tOut) override {
        const C_StockNameTable* t = pGetStockNameTable();
        if (!t) return false;
        std::vector<int32_t> v;
        t->iCollectByCategoryBit(iCategory, v);
        for (int32_t iRow : v) {
            const T_StockNameRecord* r = t->pGetRecord(iRow);
            if (!r) continue;
            // Cleared only once a record is found, so tOut keeps its old content when the method
            // returns false.
            tOut.vClear();
            tOut.vSetKindCode(r->byKind, r->wCode);
            return true;
        }
        return false;
    }
    bool bFirstStockByCodePrefix(const std::string& sText, T_CommodityLocator& tOut) override {
        // Zero counts as a hit; negative results mean not found.
        return lFindCommodityByPrefix(sText.c_str(), static_cast<int32_t>(sText.size()), tOut) >= 0;
    }
    // A shown code with a leading point (".7123") is stored without it.
    std::string sStoredCode(const std::string& sText) override {
        // Removes a single leading point: "..71" becomes ".71", and "71.2" stays as it is.
        return !sText.empty() && sText[0] == '.' ? sText.substr(1) : sText;
    }
    bool bIsPublicIndexCode(const std::string& sCode) override {
        // atoi stops at the first non-digit, so "12A" is tested as 12, while a text that starts
        // with a letter gives 0 and is refused.
        const int n = std::atoi(sCode.c_str());
        return n > 0 && iSectorCodeToKind(n) != 0;
    }
    bool bIsFuture(const T_CommodityLocator& t) override { return t.bIsFuture(); }
    std::string sCodeOf(const T_StockInfoKeys& k) override {
        T_CommodityLocator t;
        t.vSetKey(k);
        return t.sGetCode();
    }
    bool bIndexOfCode(const std::string& sCode, T_CommodityLocator& tOut) override {
        return iFindIndexBySectorCode(sCode.c_str(), tOut) >= 0;
    }

private:
};

// The quote menu of the help window (the tick screens' stock information
// panel): categories and codes over the stock name table, and the chosen
// quote type kept in the calling window's quote-screen record.
class C_ProgramQuoteMenuServices : public N_GUI::I_QuoteMenuServices {
public:
    int32_t iFindCategoryByCode(const std::string& sCode) override { return ::iFindCategoryByCode(sCode.c_str()); }
    bool bListedIndexExists() override { return pGetStockNameTable() != nullptr; }
    bool bFindCommodityByCode(const std::string& sCode, T_CommodityLocator& tOut) override {
        return lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), tOut) >= 0;
    }
    bool bListedNameTableExists() override { return pGetStockNameTable() != nullptr; }
    void vStoreQuoteType(int32_t iType, int32_t iCategory) override {
        C_ReadWrite_SCREEN rw;
        // The record is read first so that its other settings survive the save; if it cannot be
        // read, the save starts from a reset record.
        if (!rw.bReadSetting()) rw.vReset();
        rw.vSetQuoType(static_cast<uint32_t>(iType));
        rw.vSetHandle(iCategory);
        if (!rw.bSaveSetting()) iBugOut(0, "[quote menu] %s not saved", C_ReadWrite_SCREEN::kFileName);
    }
};

}  // namespace

N_GUI::I_QuoteMenuServices& rProgramQuoteMenuServices() {
    static C_ProgramQuoteMenuServices s_quoteMenu;
    return s_quoteMenu;
}

void vInstallKeyinServices() {
    // Static, so the pointer handed over stays valid after this function returns.
    static C_ProgramKeyinServices s_services;
    N_Frame::vSetKeyinServices(&s_services);
    N_GUI::vSetQuoteMenuServices(&rProgramQuoteMenuServices());
}
