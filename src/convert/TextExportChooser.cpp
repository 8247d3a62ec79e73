#include "convert/TextExportChooser.h"

#include "convert/TextExportLists.h"
#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "gui/TextSearchDialog2.h"
#include "kernel/Commodity.h"
#include "lists/KindCode.h"

#include <cstdio>
#include <cstring>

namespace N_TextExport {

namespace {

struct T_ChooserCategory {
    const char* pszName;
    int iKind;
};
// In the order the chosen category's name is compared.
constexpr T_ChooserCategory kChooserCategories[] = {
    {"上市股票", 0}, {"上櫃股票", 1}, {"台指期貨", 4}, {"摩根台指", 3},  {"權證", 2},
    {"國際個股", 12}, {"原物料", 13}, {"國際指數", 11}, {"國際金融", 10}, {"興櫃股票", 112}};

int iChooserColour(int iKind) { return iKind == 1 ? 10 : iKind == 2 ? 15 : 14; }

}  // namespace

std::string sChooserShownCode(const std::string& sCode) {
    if (sCode.size() >= 2 && (sCode[0] == '1' || sCode[0] == '4') && sCode[1] == '0') return sCode;
    char buf[21] = {};
    std::strncpy(buf, sCode.c_str(), sizeof buf - 1);
    if (!bToDisplayCode(buf, sizeof buf, 1)) bConvertLetterCode(buf, 1);
    return buf;
}

bool bBuildChooserEntries(int iKind, T_SearchItem& tCategory,
                          std::vector<T_SearchItem>& vItems) {
    vItems.clear();
    if (iKind == 3 || iKind == 4 || iKind == 112) {
        const char* pszCategory = iKind == 3 ? "摩根台指" : iKind == 4 ? "台指期貨" : "興櫃股票";
        tCategory.sUpperCode(pszCategory, pszCategory, 15);
        for (C_Commodity& c : iKind == 112 ? vEmergingCommodities() : vCollectFuturesKind(iKind))
            vItems.push_back(tChooserEntry(c.sGetCode(), c.sGetName(), c.sGetKeyText()));
        return true;
    }
    if (iKind >= 10 && iKind <= 13) {
        const char* pszCategory = iKind == 10 ? "國際金融" : iKind == 11 ? "國際指數" : iKind == 12 ? "國際個股" : "原物料";
        tCategory.sUpperCode(pszCategory, pszCategory, 15);
        vItems = iKind == 10 ? vFinanceChooserEntries() : iKind == 11 ? vIntlIndexChooserEntries() : vIntlChooserEntriesOf(iKind);
        return true;
    }
    if (iKind < 0 || iKind > 2) {
        iBugOut(0, "[TextExport] the chooser has no list of kind %d", iKind);
        return false;
    }
    const char* pszCategory = iKind == 0 ? "上市股票" : iKind == 1 ? "上櫃股票" : "權證";
    tCategory.sUpperCode(pszCategory, pszCategory, 15);
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable) return true;
    for (int32_t i = 0; i < pTable->iStockCount(); ++i) {
        const T_StockNameRecord* r = pTable->pGetRecord(i);
        if (!r || r->byKind != iKind) continue;
        const std::string sCode(r->szCode, strnlen(r->szCode, sizeof r->szCode));
        const std::string sName(r->szName, strnlen(r->szName, sizeof r->szName));
        char buf[96];
        std::snprintf(buf, sizeof buf, " %-6s %s", sChooserShownCode(sCode).c_str(), sName.c_str());
        T_StockInfoKeys k;
        k.vSetCode(r->wCode);
        k.vSetKind(r->byKind);
        T_SearchItem t;
        t.sUpperCode(buf, T_StockInfoKeys::sKeyText(k), iChooserColour(iKind));
        vItems.push_back(std::move(t));
    }
    return true;
}

int iChooseCommodity(int iKind, std::string& sCode) {
    T_SearchItem tCategory;
    std::vector<T_SearchItem> vItems;
    if (!bBuildChooserEntries(iKind, tCategory, vItems)) return -1;
    N_TEXT_SEARCH::C_TextSearchMenu menu;
    menu.vCreateSearchDialog(std::vector<T_SearchItem>{tCategory}, std::vector<std::vector<T_SearchItem>>{vItems}, "", 999);
    if (menu.iRun() != 1) return -1;
    const std::string sCategory = menu.sGetKindName();
    for (const T_ChooserCategory& c : kChooserCategories) {
        if (sCategory != c.pszName) continue;
        const std::string sKey = menu.sGetChoice();
        if (!C_Commodity(sKey.c_str()).bIsValid()) return -1;
        sCode = sKey;
        return c.iKind;
    }
    iBugOut(0, "選到什麼鬼商品？");
    return -1;
}

}  // namespace N_TextExport
