/*
 * Offers the option series in a two-level search menu and turns the choice into a commodity key.
 * The builder reduces the kernel's contract keys to one entry per series, groups them by the start
 * of their codes and orders the groups by the mapping table. Each menu item carries its key as
 * text, and the picker builds a commodity from the chosen text to check it and get the key back.
 */
#include "screens/derivatives/OptionProductPicker.h"

#include "foundation/BugOut.h"
#include "gui/TextSearchDialog2.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "platform/Big5.h"
#include "shell/MappingTable.h"

#include <cstdio>
#include <map>
#include <set>

namespace {

// Looked up with the strings the mapping table returns, so the format must match theirs exactly.
// Byte 3 = 0x0A with index 0x12 gives "0A,0012".
std::string sRouteKey(const T_StockInfoKeys& k) {
    char a[16];
    std::snprintf(a, sizeof a, "%02X,%04X", k.abyKey[3], k.wIndex());
    return a;
}

T_SearchItem tItem(const std::string& sText, const std::string& sData, int32_t iColour) {
    T_SearchItem t;
    t.sUpperCode(sText, sData, iColour);
    return t;
}

}  // namespace

T_StockInfoKeys tOptionSeriesKey(const T_StockInfoKeys& c) {
    T_StockInfoKeys k;
    for (int i = 0; i < 4; ++i) k.abyKey[i] = c.abyKey[i];
    return k;
}

std::string sOptionGroupName(const std::string& s) {
    // Tested first because size() - 2 is unsigned and would wrap for a shorter name.
    if (s.size() < 2) return std::string();
    return s.substr(0, N_Platform::uBig5CutPos(s, s.size() - 2));
}

// Both lists are emptied first, so a false result leaves them empty. On success vSeries[i] holds
// the series of vTitles[i].
bool bBuildOptionProductMenu(std::vector<T_SearchItem>& vTitles, std::vector<std::vector<T_SearchItem>>& vSeries) {
    vTitles.clear();
    vSeries.clear();
    N_ApKernel::C_ApKernel* pManager = N_ApKernel::pGetLookupManager();
    N_ApKernel::C_Kernel* pKernel = pManager ? pManager->pFindKernel("選擇權") : nullptr;
    if (!pKernel) return false;
    std::vector<T_StockInfoKeys> vKeys;
    pKernel->vGetAllKeys(vKeys, nullptr, nullptr);
    if (vKeys.empty()) return false;
    std::set<T_StockInfoKeys> setSeen;
    std::map<T_StockInfoKeys, std::string> mNames;
    std::map<std::string, std::vector<T_StockInfoKeys>> mGroups;
    std::map<std::string, std::string> mRoutes;
    for (const T_StockInfoKeys& k : vKeys) {
        const T_StockInfoKeys s = tOptionSeriesKey(k);
        if (setSeen.count(s)) continue;
        C_Commodity c(k);
        const std::string sCode = c.sGetCode();
        // The series is marked as seen only after this test, so an unusable contract does not hide
        // its series; a later contract of the same series can still supply the name and code.
        if (!c.bIsValid() || sCode.empty() || sCode == "------") continue;
        setSeen.insert(s);
        mNames[s] = c.sGetName();
        const std::string sGroup = sCode.substr(0, 2);
        mGroups[sGroup].push_back(s);
        // emplace keeps the first group found for a route.
        mRoutes.emplace(sRouteKey(k), sGroup);
    }
    // v must not be empty, since the title takes its name and key from the first series. A series
    // without a name is listed as an error in colour 4.
    auto vEmit = [&](const std::string& sGroup, const std::vector<T_StockInfoKeys>& v) {
        std::vector<T_SearchItem> vItems;
        for (const T_StockInfoKeys& s : v) {
            const std::string& sName = mNames[s];
            const std::string sData = T_StockInfoKeys::sKeyText(s);
            vItems.push_back(sName.empty() ? tItem(" error", sData, 4) : tItem(" " + sName, sData, 14));
        }
        const std::string& sFirst = mNames[v.front()];
        const std::string sData = T_StockInfoKeys::sKeyText(v.front());
        vTitles.push_back(sFirst.empty() ? tItem(" " + sGroup + " error", sData, 4)
                                         : tItem(" " + sGroup + " " + sOptionGroupName(sFirst), sData, 15));
        vSeries.push_back(std::move(vItems));
    };
    C_MappingTable m;
    std::vector<std::string> vOrder;
    // If the table does not load, vOrder stays empty and the groups all come out in the order of
    // their keys.
    if (m.bLoad()) m.iGetIndexFuturesMap(vOrder);
    for (const std::string& r : vOrder) {
        auto itRoute = mRoutes.find(r);
        if (itRoute == mRoutes.end()) continue;
        auto it = mGroups.find(itRoute->second);
        if (it == mGroups.end() || it->second.empty()) continue;
        vEmit(it->first, it->second);
        // Taken out so that neither a second route to the same group nor the closing loop lists it
        // again.
        mGroups.erase(it);
    }
    for (const auto& [sGroup, v] : mGroups)
        if (!v.empty()) vEmit(sGroup, v);
    return !vTitles.empty();
}

// tKey is written only when the result is true.
bool bPickOptionProduct(T_StockInfoKeys& tKey) {
    std::vector<T_SearchItem> vTitles;
    std::vector<std::vector<T_SearchItem>> vSeries;
    // Without a series to offer the key opens nothing, and says so.
    if (!bBuildOptionProductMenu(vTitles, vSeries)) {
        iBugOut(0, "[選擇權商品選單]尚無可選的選擇權商品");
        return false;
    }
    N_TEXT_SEARCH::C_TextSearchMenu menu;
    menu.vCreateOptionDialog(vTitles, vSeries);
    const int32_t r = menu.iRun();
    if (r == 2) {
        iBugOut(0, "[選擇權商品選單]取消選取");
        return false;
    }
    const std::string sData = menu.sGetChoice();
    // Choosing a title is logged but picks no series, so it ends like a cancel.
    if (r == 0) {
        iBugOut(0, "[選擇權商品選單]選取標題[%s]", sData.c_str());
        return false;
    }
    C_Commodity c(sData.c_str());
    if (!c.bIsValid()) return false;
    tKey = *c.pGetKey();
    iBugOut(0, "[選擇權商品選單]Key[%02X,%04X,%02X]ID[%s]Name[%s]", tKey.abyKey[0], tKey.wIndex(), tKey.abyKey[3],
            c.sGetCode().c_str(), c.sGetName().c_str());
    return true;
}
