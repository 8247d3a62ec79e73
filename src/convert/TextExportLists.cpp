/*
 * Gathers commodities from the kernels, the international daily data and Mapping.TBL in two forms:
 * menu entries for the chooser and export records for all-commodity runs. Each menu entry pairs
 * the shown text with the key text from which the commodity is built later. Both forms of kind 11
 * start from vIntlIndexRecords, so they share one order. Entries that give no valid commodity or
 * no name are mostly dropped while the lists are built, not reported.
 */
#include "convert/TextExportLists.h"

#include "convert/BarTextExport.h"
#include "convert/TextExportEntry.h"
#include "decode/IntlDailyData.h"
#include "feed/NameID.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "gui/TextSearchDialog2.h"
#include "kernel/Commodity.h"
#include "kernel/CommoditySet.h"
#include "lists/StockList.h"
#include "shell/MappingTable.h"

#include <cstdio>
#include <cstdlib>

namespace N_TextExport {

std::vector<C_Commodity> vCollectFuturesKind(int iKind) {
    std::vector<C_Commodity> v;
    C_CommoditySet set;
    // A failed collection may leave some contracts behind; clearing them makes failure look the
    // same as having no kernel.
    if (!set.bCollect(v, iKind)) v.clear();
    return v;
}

std::vector<C_Commodity> vEmergingCommodities() {
    std::map<T_StockInfoKeys, int32_t> mKeys;
    vGetEmergingCommodityKeys(mKeys);
    // The map is sorted by key but its values are the kernel's positions, so it is turned round: a
    // key with value 2 goes to slot 2. Values outside the list are ignored and slots nobody fills
    // stay null. The pointers refer into mKeys, which must outlive vOrder unchanged.
    std::vector<const T_StockInfoKeys*> vOrder(mKeys.size(), nullptr);
    for (const auto& [k, i] : mKeys)
        if (i >= 0 && static_cast<size_t>(i) < vOrder.size()) vOrder[static_cast<size_t>(i)] = &k;
    std::vector<C_Commodity> v;
    for (const T_StockInfoKeys* p : vOrder) {
        if (!p) continue;
        C_Commodity c(*p);
        if (c.bIsValid()) v.push_back(c);
    }
    return v;
}

T_SearchItem tChooserEntry(const std::string& sCode, const std::string& sName, const std::string& sKeyText) {
    char buf[128];
    // A text over 127 bytes is cut, and a code longer than six bytes pushes the name to the right.
    std::snprintf(buf, sizeof buf, " %-6s %s", sCode.c_str(), sName.c_str());
    T_SearchItem t;
    t.sUpperCode(buf, sKeyText, 14);
    return t;
}

std::vector<T_SearchItem> vIntlChooserEntries(const std::map<std::string, std::string>& mMarket) {
    // Sorted by the shown text; a multimap because two keys may show alike, and a plain map would
    // lose one of them.
    std::multimap<std::string, T_SearchItem> mSorted;
    for (const auto& [sKey, sValue] : mMarket) {
        // Needs exactly one comma with text on both sides: "12,ABC;X" passes, while "12,", ",ABC"
        // and "1,2,3" are skipped. With the value "Foo" the first shows as "Foo ABC" and is keyed
        // "12,ABC;X".
        const size_t c = sKey.find(',');
        if (c == std::string::npos || sKey.find(',', c + 1) != std::string::npos || c == 0 || c + 1 == sKey.size())
            continue;
        const int iId = std::atoi(sKey.substr(0, c).c_str());
        const std::string sText = sKey.substr(c + 1);
        const std::string sShown = sValue + " " + sText.substr(0, sText.find(';'));
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d,", iId);
        T_SearchItem t;
        t.sUpperCode(sShown, buf + sText, 14);
        mSorted.emplace(sShown, std::move(t));
    }
    std::vector<T_SearchItem> v;
    for (auto& [sShown, t] : mSorted) v.push_back(std::move(t));
    return v;
}

std::vector<T_SearchItem> vIntlChooserEntriesOf(int iKind) {
    std::map<std::string, std::string> m;
    // The flag picks the stocks for 12; any other kind gets the raw materials.
    vBuildIntlMarketMap(m, iKind == 12);
    return vIntlChooserEntries(m);
}

std::vector<T_SearchItem> vFinanceChooserEntries() {
    std::vector<T_StockInfoKeys> vKeys;
    iGetKernelItems(vKeys);
    std::vector<T_SearchItem> v;
    for (const T_StockInfoKeys& k : vKeys) {
        T_CommodityLocator t;
        t.vSetKey(k);
        const std::string sName = t.sGetDisplayName(nullptr);
        // A key without a name would be a blank menu line, so it is left out.
        if (sName.empty()) continue;
        T_SearchItem e;
        e.sUpperCode(sName, T_StockInfoKeys::sKeyText(k), 14);
        v.push_back(std::move(e));
    }
    return v;
}

std::vector<T_NameID> vOrderIntlIndexRecords(const std::vector<T_NameID>& vRecords, bool bOrder,
                                             const std::vector<std::string>& vOrder) {
    if (!bOrder) {
        iBugOut(0, "找不到Mapping.TBL");
        return vRecords;
    }
    std::vector<T_NameID> v;
    // The symbol loop is the outer one, which gives the result the table's order. Records sharing
    // a symbol are all kept in kernel order, and a symbol listed twice brings its records twice.
    for (const std::string& sSymbol : vOrder)
        for (const T_NameID& t : vRecords)
            if (t.sName == sSymbol) v.push_back(t);
    return v;
}

std::vector<T_NameID> vIntlIndexRecords() {
    std::vector<T_NameID> vAll, v;
    for (const char* pszKernel : {"國際指數", "國際外匯"}) {
        vGetKernelNameIDs(nullptr, pszKernel, v);
        vAll.insert(vAll.end(), v.begin(), v.end());
    }
    C_MappingTable mapping;
    std::vector<std::string> vOrder;
    // The order is read only after the table has loaded, and an empty order counts as none;
    // otherwise the filter would drop every record.
    const bool bOrder = mapping.bLoad() && mapping.iGetTekCtrlROrder(vOrder) > 0;
    return vOrderIntlIndexRecords(vAll, bOrder, vOrder);
}

std::vector<T_SearchItem> vIntlIndexChooserEntries() {
    std::vector<T_SearchItem> v;
    for (const T_NameID& t : vIntlIndexRecords()) {
        C_Commodity c(t);
        if (!c.bIsValid()) continue;
        const std::string sName = c.sGetName();
        if (sName.empty()) continue;
        char buf[16];
        // The key uses the record's own id and name, not the shown name, which is for display
        // only.
        std::snprintf(buf, sizeof buf, "%d,", t.iID);
        T_SearchItem e;
        e.sUpperCode(sName, buf + t.sName, 14);
        v.push_back(std::move(e));
    }
    return v;
}

std::vector<T_ExportCommodity> vListIntlKind(int iKind) {
    std::vector<T_ExportCommodity> v;
    if (iKind == 11) {
        // Unlike the chooser, this keeps valid commodities that have no name.
        for (const T_NameID& t : vIntlIndexRecords()) {
            C_Commodity c(t);
            if (c.bIsValid()) v.push_back(tExportCommodityOf(c, iKind));
        }
        return v;
    }
    if (iKind == 10) {
        std::vector<T_StockInfoKeys> vKeys;
        iGetKernelItems(vKeys);
        for (const T_StockInfoKeys& k : vKeys) {
            C_Commodity c(k);
            if (c.bIsValid()) v.push_back(tExportCommodityOf(c, iKind));
        }
        return v;
    }
    // What remains is 12 or 13, as bListOfKind passes only 10 to 13.
    std::vector<T_IdText> vCodes;
    vListIntlCodes(vCodes, iKind == 12);
    for (const T_IdText& t : vCodes) {
        C_Commodity c(t.sToText().c_str());
        if (c.bIsValid()) v.push_back(tExportCommodityOf(c, iKind));
    }
    return v;
}

}  // namespace N_TextExport
