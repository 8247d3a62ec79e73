// The chart screens' commodity menus: the product search menu (Ctrl+R for
// the chart, Alt+G for the current box), the sector-index, international-
// finance and Hong Kong lists of the help window, the international-index
// popup, and what the screen does with their answers.
#include "chart/view/CommodityMenus.h"
#include "chart/view/TekScreen.h"
#include "shell/ScreenCodes.h"

#include "chart/framework/TekDoc.h"
#include "chart/view/TekView.h"
#include "display/KeyNameTable.h"
#include "feed/NameID.h"
#include "foundation/BugOut.h"
#include "foundation/IdText.h"
#include "foundation/StockInfoKeys.h"
#include "frame/MenuText.h"
#include "frame/PopMenuWindow.h"
#include "gui/HelpWindow.h"
#include "gui/TextSearchDialog2.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "kernel/KernelLookup.h"
#include "kernel/StockNameDirectory.h"
#include "lists/KindCode.h"
#include "lists/NavigatorServices.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "shell/MappingTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

// The daily data's map (its header's records clash with the navigator's).
void vBuildIntlMarketMap(std::map<std::string, std::string>& mOut, bool bStocks);

namespace {
// Replaces the search dialog in bRunProductMenu once vSetProductMenuRunner has given it a
// function; while it is empty the dialog itself runs.
F_RunProductMenu g_fnRunner;
// Replaces vBuildIntlMarketMap in the same way, for both the stock map and the raw-material map.
F_IntlMarketMap g_fnIntlMap;

// With bStocks true the map feeds the category 國際個股, with false 原物料. Both callers hand in a fresh
// empty map.
void vIntlMap(std::map<std::string, std::string>& m, bool bStocks) {
    if (g_fnIntlMap) g_fnIntlMap(m, bStocks);
    else vBuildIntlMarketMap(m, bStocks);
}

int K_CommodityMenus(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

T_SearchItem tItem(const std::string& sName, const std::string& sReturn, int iColour) {
    T_SearchItem t;
    t.sUpperCode(sName, sReturn, iColour);
    return t;
}

// The cut position comes from uBig5CutPos instead of n directly, because a plain byte cut could
// split a two-byte Big5 character.
std::string sCutText(const std::string& s, size_t n) { return s.substr(0, N_Platform::uBig5CutPos(s, n)); }

// Pads the code to six places so that the names line up: code "2330" and name "X" give " 2330
// X". An empty code still takes its six blanks. The limit n applies to the whole row, code column
// included.
std::string sRow(const char* pszCode, const std::string& sName, size_t n) {
    char sz[256];
    std::snprintf(sz, sizeof sz, " %-6s %s", pszCode, sName.c_str());
    return sCutText(sz, n);
}

// The list is cleared before the manager is asked for, so without a manager the caller sees an
// empty list and not the keys of the kernel it read before; tBuildProductMenu uses one vector for
// two kernels in turn.
void vKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& v) {
    v.clear();
    if (N_ApKernel::C_ApKernel* p = N_ApKernel::pGetLookupManager()) p->pGetAllKeysOf(pszKernel, v, nullptr, nullptr);
}

std::vector<T_NameID> vKernelRecords(const char* pszKernel) {
    std::vector<T_NameID> v;
    if (N_ApKernel::C_ApKernel* p = N_ApKernel::pGetLookupManager()) p->pListOf(pszKernel, v, nullptr, nullptr);
    return v;
}

// The text form of a record, e.g. id 5 and name "ABC" give "5,ABC". The menus carry it as a row's
// return, and bChooseIntlIndex finds the record again by building the same text, so the form must
// stay the same on both sides.
std::string sIdText(int iId, const std::string& sText) { return std::to_string(iId) + "," + sText; }

// Succeeds only when c occurs exactly once: "5,ABC" gives "5" and "ABC", while "5" and "5,A,B"
// fail and leave a and b as they were. The output a must not be the same string as s, because a is
// written before b is cut from s.
bool bSplitTwo(const std::string& s, char c, std::string& a, std::string& b) {
    const size_t i = s.find(c);
    if (i == std::string::npos || s.find(c, i + 1) != std::string::npos) return false;
    a = s.substr(0, i);
    b = s.substr(i + 1);
    return true;
}

// The length is bounded by the array size, so a text that fills its field without a terminating
// zero is still read correctly.
std::string sSectorCode(const T_SectorKind& t) { return std::string(t.szText, ::strnlen(t.szText, sizeof t.szText)); }
std::string sSectorName(const T_SectorKind& t) { return std::string(t.szText2, ::strnlen(t.szText2, sizeof t.szText2)); }

// Section names are matched with and without the blanks inside the word, anywhere in the text.
bool bCommodityMenusMinuteSection(const std::string& s) { return s.find("分  線") != std::string::npos || s.find("分線") != std::string::npos; }
bool bDayWeekMonthSection(const std::string& s) {
    for (const char* p : {"日  線", "日線", "週  線", "周線", "月  線", "月線"})
        if (s.find(p) != std::string::npos) return true;
    return false;
}

// The help window over the texts: the chosen position, -1 for none.
int iHelpChoice(const std::vector<std::string>& vTexts) {
    // An empty list counts as no choice and opens no window.
    if (vTexts.empty()) return -1;
    std::vector<N_GUI::T_HelpEntry> v(vTexts.size());
    for (size_t i = 0; i < vTexts.size(); ++i) {
        // One byte less than the field, since memcpy writes no terminating zero and the last byte
        // must stay free for it.
        const std::string s = sCutText(vTexts[i], sizeof v[i].szText - 1);
        std::memcpy(v[i].szText, s.data(), s.size());
        // The result is the row's position, so rows with equal texts can still be told apart, and
        // callers can index their own list with it.
        v[i].iResult = static_cast<int32_t>(i);
    }
    N_GUI::C_HelpWindow w(v.data(), static_cast<int32_t>(v.size()));
    const int32_t r = w.iRun();
    // The two window codes are the positive numbers 64536 and 65456, so the test for r < 0 does
    // not catch them. Whatever else lies outside the list also reads as no choice, which lets
    // callers index without a check of their own.
    if (r == 0xFC18 || r == 0xFFB0 || r < 0 || r >= static_cast<int32_t>(v.size())) return -1;
    return r;
}
}  // namespace

void vSetProductMenuRunner(F_RunProductMenu fn) { g_fnRunner = std::move(fn); }
void vSetIntlMarketMapSource(F_IntlMarketMap fn) { g_fnIntlMap = std::move(fn); }

// On success sTitle is the title of the category and sKey the return text of the row; iProductMenu
// branches on that title, so the titles in tBuildProductMenu and there must agree. With the
// dialog, both stay untouched when nothing is chosen.
bool bRunProductMenu(const T_ProductMenu& t, std::string& sTitle, std::string& sKey) {
    if (g_fnRunner) return g_fnRunner(t, sTitle, sKey);
    N_TEXT_SEARCH::C_TextSearchMenu m;
    m.vCreateSearchDialog(t.vKinds, t.vItems, "切換(TAB)", 171);
    if (m.iRun() != 1) return false;
    sTitle = m.sGetKindName();
    sKey = m.sGetChoice();
    return true;
}

// The records in the order of the mapping table. The order list also selects: with records A, B, C
// and the order C, X, A the result is C, A; X has no record and B is not listed.
std::vector<T_NameID> vIntlIndexRecords() {
    std::vector<T_NameID> v = vKernelRecords("國際指數");
    // The exchange rates are appended before the ordering, so the order list can name them too. If
    // an index and a rate share a name, the index is found first.
    for (const T_NameID& t : vKernelRecords("國際外匯")) v.push_back(t);
    C_MappingTable& rMapping = rMappingTable();
    std::vector<std::string> vOrder;
    // The table is loaded on first need. A failed load and an empty order list both end in the
    // message below and the unordered records.
    if ((rMapping.bLoaded() || rMapping.bLoad()) && rMapping.iGetTekCtrlROrder(vOrder) > 0 && !vOrder.empty()) {
        std::vector<T_NameID> vOrdered;
        for (const std::string& sId : vOrder) {
            const auto it = std::find_if(v.begin(), v.end(), [&](const T_NameID& t) { return t.sName == sId; });
            if (it != v.end()) vOrdered.push_back(*it);
        }
        return vOrdered;
    }
    iBugOut(0, "找不到Mapping.TBL");
    return v;
}

// Names and records belong together by position. The row's return is the record text and not a
// position, so leaving out a nameless record does not shift the others.
std::string sIntlIndexMenuText(const std::vector<T_NameID>& vRecords, const std::vector<std::string>& vNames) {
    std::string s = "<Menu>\n";
    for (size_t i = 0; i < vRecords.size() && i < vNames.size(); ++i) {
        if (vNames[i].empty()) continue;
        // Both texts are escaped because they go into the menu markup, the return even inside a
        // quoted attribute.
        const std::string sLine = "    <Item Return='" + N_PopMenu::sMenuEscape(sIdText(vRecords[i].iID, vRecords[i].sName)) +
                                  "' HotKey=''>" + N_PopMenu::sMenuEscape(sCutText(vNames[i], 120)) + "</Item>\n";
        s += sLine;
    }
    return s + "</Menu>";
}

// Builds the categories side by side: vKinds[i] is the title of the rows in vItems[i]. Rows return
// either a commodity key text, a sector code or a "number,text" record, depending on the category.
T_ProductMenu tBuildProductMenu(C_SHUTTLE& rNavigator) {
    T_ProductMenu t;
    // Adds title and row list together so that the two vectors stay parallel. The returned
    // reference is good only until the next call, since growing vItems may move the lists; that is
    // why each category is filled in its own block.
    auto category = [&](const char* pszTitle) -> std::vector<T_SearchItem>& {
        t.vKinds.push_back(tItem(pszTitle, pszTitle, 15));
        t.vItems.emplace_back();
        return t.vItems.back();
    };
    N_ApKernel::I_StockNameDirectory& d = N_ApKernel::rStockNameDirectory();
    // Without a loaded name directory the whole category is missing, including the futures rows
    // added at its end.
    if (d.bLoaded()) {
        std::vector<T_SearchItem>& v = category("證期商品");
        v.emplace_back();  // the market index's slot
        bool bFirstTaken = false;
        for (int32_t i = 0, n = d.iRecordCount(); i < n; ++i) {
            N_ApKernel::T_NameEntry e;
            if (!d.bGetRecord(i, e) || e.byKind > 2) continue;
            std::string sShown = e.sCode;
            // Codes beginning with 10 or 40 are shown as stored. For others the display code is
            // tried first, and the letter conversion only if that fails or changes nothing.
            if (sShown.rfind("10", 0) != 0 && sShown.rfind("40", 0) != 0) {
                char sz[32] = {};
                std::snprintf(sz, sizeof sz, "%s", e.sCode.c_str());
                if (!bToDisplayCode(sz, static_cast<int32_t>(std::strlen(sz)), 1) || sz == e.sCode) bConvertLetterCode(sz, 1);
                sShown = sz;
            }
            // The key is made from the record's kind and code, not from the shown text, so the
            // conversion above affects only what the user sees.
            T_StockInfoKeys k;
            vSetCommodityKey(k, e.byKind, e.wCode);
            const T_SearchItem it = tItem(sRow(sShown.c_str(), e.sName, 99), T_StockInfoKeys::sKeyText(k),
                                          e.byKind == 0 ? 14 : e.byKind == 1 ? 10 : 15);
            // The first record whose code begins with "1000" goes into the reserved first slot;
            // any later one is appended in directory order like the rest.
            if (!bFirstTaken && e.sCode.rfind("1000", 0) == 0) {
                v[0] = it;
                bFirstTaken = true;
            } else {
                v.push_back(it);
            }
        }
        // Nobody took the reserved slot, so it is removed; otherwise an empty row would head the
        // list.
        if (!bFirstTaken) v.erase(v.begin());
        std::vector<T_StockInfoKeys> vKeys;
        for (const char* pszKernel : {"台指", "摩根"}) {
            vKernelKeys(pszKernel, vKeys);
            for (const T_StockInfoKeys& k : vKeys) {
                C_CurValueReader r;
                // A key that cannot be bound has no code or name to show and is left out.
                if (!r.bBind(&k, pKernelRecordLink())) continue;
                v.push_back(tItem(sRow(r.sGetCode().c_str(), r.sGetName(), 99), T_StockInfoKeys::sKeyText(k), 14));
            }
        }
    }
    {
        std::vector<T_SearchItem>& v = category("分類指數");
        // Outside market 0 the category is still there, but without rows.
        if (rNavigator.m_CurStock.tKey.wMarket() == 0)
            for (const T_SectorKind& s : rNavigator.m_vSectorKinds) {
                const std::string sName = sSectorName(s), sCode = sSectorCode(s);
                if (sName.empty()) continue;
                // Only a four-character code is shown; another leaves the column blank, while the
                // row returns its code either way.
                v.push_back(tItem(sRow(sCode.size() == 4 ? sCode.c_str() : "", sName, 49), sCode, 14));
            }
    }
    {
        std::vector<T_SearchItem>& v = category("國際指數");
        for (const T_NameID& r : vIntlIndexRecords()) {
            C_Commodity o(r);
            if (!o.bIsValid()) continue;
            const std::string sName = o.sGetName();
            if (!sName.empty()) v.push_back(tItem(sName, sIdText(r.iID, r.sName), 14));
        }
    }
    {
        std::vector<T_StockInfoKeys> vKeys;
        vKernelKeys("國際金融", vKeys);
        // Unlike the index category, this one is not created at all when the kernel has no keys.
        if (!vKeys.empty()) {
            std::vector<T_SearchItem>& v = category("國際金融");
            for (const T_StockInfoKeys& k : vKeys) {
                T_CommodityLocator l;
                l.tKey = k;
                const std::string sName = sCutText(l.sGetDisplayName(nullptr), 80);
                if (!sName.empty()) v.push_back(tItem(sName, T_StockInfoKeys::sKeyText(k), 14));
            }
        }
    }
    {
        std::map<std::string, std::string> m;
        vIntlMap(m, true);
        // Ordered by the shown text; of two equal texts the later one stays.
        std::map<std::string, T_SearchItem> mSorted;
        for (const auto& [sKey, sLabel] : m) {
            std::string sNumber, sText, sName, sRest;
            // A map key must hold exactly one comma, number before and text after; other entries
            // are skipped.
            if (!bSplitTwo(sKey, ',', sNumber, sText)) continue;
            // For the key "12,ABC;X" with the label "L" the name is "ABC", the row shows "L ABC"
            // and returns "12,ABC;X": the part after the semicolon is hidden but kept in the
            // return. A text without exactly one semicolon is shown whole.
            sName = bSplitTwo(sText, ';', sName, sRest) ? sName : sText;
            const std::string sShown = sLabel + " " + sName;
            mSorted[sShown] = tItem(sShown, sIdText(std::atoi(sNumber.c_str()), sText), 14);
        }
        std::vector<T_SearchItem>& v = category("國際個股");
        for (auto& [s, it] : mSorted) v.push_back(it);
    }
    {
        std::map<std::string, std::string> m;
        vIntlMap(m, false);
        std::vector<T_SearchItem>& v = category("原物料");
        // These rows keep the map's order by key text, in which "10,..." comes before "2,...", and
        // equal labels all stay.
        for (const auto& [sKey, sLabel] : m) {
            std::string sNumber, sText;
            if (!bSplitTwo(sKey, ',', sNumber, sText)) continue;
            v.push_back(tItem(sLabel, sIdText(std::atoi(sNumber.c_str()), sText), 14));
        }
    }
    return t;
}

// Runs the menu and turns the answer into a code: 0 for nothing usable, 1 to 4 for securities and
// futures, 16, 24, 29 or 30 for the international lists, 45 or a chart screen code for a sector
// index. For the first two groups the caller applies sOut; a sector choice is already applied
// here. iMode 1 means the chart, 0 the current box.
int FO_TEK_SCREEN::iProductMenu(std::string& sOut, C_SHUTTLE& rNavigator, int iMode) {
    const T_ProductMenu t = tBuildProductMenu(rNavigator);
    std::string sTitle, sKey;
    if (!bRunProductMenu(t, sTitle, sKey)) return 0;
    const C_Commodity o(sKey.c_str(), T_StockInfoKeys{}, true);
    if (sTitle == "國際個股" || sTitle == "原物料" || sTitle == "國際指數" || sTitle == "國際金融") {
        if (!o.bIsValid()) return 0;
        sOut = sKey;
        // The same numbers are later passed to iSetListType, so they are list types as well as
        // answers.
        return sTitle == "國際個股" ? 29 : sTitle == "原物料" ? 30 : sTitle == "國際指數" ? 24 : 16;
    }
    if (sTitle == "分類指數") {
        if (!o.bIsValid()) return 0;
        sOut = sKey;
        if (iMode == 1) {
            // The chosen code's entry of the sector-index list (the menu
            // lists only the named ones; the entry is the list's own place).
            int iFound = -1;
            for (size_t i = 0; i < rNavigator.m_vSectorKinds.size(); ++i) {
                const T_SectorKind& s = rNavigator.m_vSectorKinds[i];
                // Nameless entries are passed over as in the menu. If a code occurs twice, the
                // first entry is taken.
                if (!sSectorName(s).empty() && sSectorCode(s) == sKey) {
                    iFound = static_cast<int>(i);
                    break;
                }
            }
            // The pending entry is either set or cleared, so one left from an earlier choice
            // cannot stay behind, and this happens before the current stock is set.
            if (iFound >= 0) vSetPendingSectorEntry(rNavigator, iFound);
            else vClearPendingSectorEntry(rNavigator);
            if (const T_StockInfoKeys* p = o.pGetKey()) rNavigator.iSetCurStock(p->wKind(), p->wCode());
            // The caller has no branch for 45: the navigator is already set, so only the
            // rebuilding of the screen remains.
            return 45;
        }
        // The box gets its commodity here; the code returned next names the chart screen by the
        // document's section, minute when there is no document.
        m_pView->vSetBoxCommodityByCode(sKey.c_str());
        return m_pDoc && bDayWeekMonthSection(m_pDoc->sGetIniSection()) ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    }
    if (sTitle == "證期商品") {
        if (!o.bIsValid()) return 0;
        sOut = sKey;
        if (o.bIsKind0()) return 1;
        if (o.bIsKind1()) return 2;
        if (o.bIsKind2()) return 3;
        if (o.bIsTwiFutures() || o.bIsTfeFutures()) return 4;
        return 0;
    }
    iBugOut(0, "選到什麼鬼商品？");
    return 0;
}

bool FO_TEK_SCREEN::bChooseIntlIndex(std::string& sRecordText) {
    const std::vector<T_NameID> v = vIntlIndexRecords();
    std::vector<std::string> vNames;
    for (const T_NameID& r : v) {
        C_Commodity o(r);
        // An invalid record gets an empty name instead of being skipped, which keeps vNames in
        // step with v; the menu text then leaves the row out.
        vNames.push_back(o.bIsValid() ? o.sGetName() : std::string());
    }
    N_PopMenu::T_PopMenuCall call(sIntlIndexMenuText(v, vNames));
    if (!call.bRun(0, 0, nullptr)) return false;
    // The answer counts only if it matches a listed record, so sRecordText is written only with
    // the text of a known one.
    for (const T_NameID& r : v)
        if (sIdText(r.iID, r.sName) == call.m_sReturn) {
            sRecordText = call.m_sReturn;
            return true;
        }
    return false;
}

bool FO_TEK_SCREEN::bChooseHongKongIndex(C_SHUTTLE& rNavigator) {
    std::vector<T_StockInfoKeys> vKeys;
    if (N_ApKernel::C_ApKernel* p = N_ApKernel::pGetLookupManager()) p->pGetAllKeysOf("港股", vKeys, "指數類", nullptr);
    if (vKeys.empty()) return false;
    std::vector<std::string> vTexts;
    for (const T_StockInfoKeys& k : vKeys) vTexts.push_back(C_Commodity(k).sGetName());
    const int i = iHelpChoice(vTexts);
    if (i < 0) return false;
    // The navigator gets the complete key list, not just the chosen key, before the current stock
    // is set.
    rNavigator.vSetKeyListKeys(vKeys.data(), vKeys.data() + vKeys.size());
    T_CommodityLocator l;
    l.tKey = vKeys[static_cast<size_t>(i)];
    rNavigator.iSetCurStockKey(l);
    return true;
}

// The product menus: the chart's commodity (C_R) or a box's (A_G).
int FO_TEK_SCREEN::iOnProductMenuKey(int k, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    auto redraw = [&] { v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES); };
    if (k == K_CommodityMenus("C_R")) {
        std::string s;
        const int r = iProductMenu(s, rNavigator, 1);
        redraw();
        const bool bMinute = m_pDoc && bCommodityMenusMinuteSection(m_pDoc->sGetIniSection());
        // In a minute section only the indices (24) are accepted from these three lists. With 29
        // or 30 there, this test fails and the next one does not match either, so the current
        // commodity stays and the screen is merely built again.
        if ((r == 24 || r == 29 || r == 30) && !(bMinute && r != 24)) {
            const C_Commodity o(s.c_str());
            // A sector entry still pending belongs to an earlier choice and must not go along with
            // the new commodity.
            vClearPendingSectorEntry(rNavigator);
            rNavigator.iSetListType(r);
            rNavigator.vSetCurId(T_IdText(o.rNameID().iID, o.rNameID().sName));
        } else if (r == 16 || (r >= 1 && r <= 4)) {
            // Securities, futures and international finance are set by their key, whereas the
            // lists above are set by id and name.
            const C_Commodity o(s.c_str());
            vClearPendingSectorEntry(rNavigator);
            rNavigator.iSetListType(r);
            rNavigator.iSetCurStockKey(o.rLocator());
        }
        // Built again in every case, a cancelled menu included.
        *pNext = m_iScreenCode;
        // Sent after the navigator has its new commodity, and also when the choice was cancelled.
        vSendLinkage(rNavigator);
        save();
        return 2;
    }
    if (k == K_CommodityMenus("A_G")) {
        std::string s;
        const int r = iProductMenu(s, rNavigator, 0);
        redraw();
        // A sector index was chosen: iProductMenu has already filled the box, so only the change
        // of screen is left.
        if (r == 172 || r == 173) {
            *pNext = r;
            save();
            return 2;
        }
        save();
        const C_Commodity o(s.c_str());
        if (r == 24 || r == 29 || r == 30) v.vSetBoxCommodity(o.rNameID());
        else if (r == 16) {
            if (const T_StockInfoKeys* p = o.pGetKey()) v.vSetBoxCommodityByKey(*p);
        } else if (r >= 1 && r <= 4) {
            // Kinds 3 and 4 are registered for push before the box takes them; 1 and 2 go straight
            // to the box.
            if (r >= 3)
                if (const T_StockInfoKeys* p = o.pGetKey()) bRegisterChartPush(*p);
            v.vSetBoxCommodityByCode(o.sGetCode().c_str());
        }
        return 0;
    }
    return -1;
}

// The sector, international-finance and international-index lists.
int FO_TEK_SCREEN::iOnCommodityListKey(int k, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    auto redraw = [&] { v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES); };
    const uint16_t wMarket = rNavigator.m_CurStock.tKey.wMarket();
    const bool bHongKong = wMarket == 278 && N_ApKernel::pGetLookupManager();
    if (k == K_CommodityMenus("C_T") || k == K_CommodityMenus("HIDE_KEY_KINDINFO")) {
        // Both keys show the same list: C_T changes the chart and rebuilds the screen, the other
        // key fills the current box.
        const bool bChart = k == K_CommodityMenus("C_T");
        if (bHongKong) {
            const bool b = bChooseHongKongIndex(rNavigator);
            redraw();
            if (!bChart || !b) return 0;
            *pNext = m_iScreenCode;
            save();
            return 2;
        }
        // The key counts as handled though nothing opens, so it is not passed on.
        if (wMarket != 0) return 0;
        std::vector<std::string> vTexts;
        // Nameless sectors are listed too, unlike in the product menu, because the chosen position
        // is used directly as the index into m_vSectorKinds.
        for (const T_SectorKind& s : rNavigator.m_vSectorKinds) vTexts.push_back(sSectorName(s));
        const int i = iHelpChoice(vTexts);
        redraw();
        if (i < 0) return 0;
        if (!bChart) {
            v.vSetBoxCommodityByCode(sSectorCode(rNavigator.m_vSectorKinds[static_cast<size_t>(i)]).c_str());
            return 0;
        }
        vSetPendingSectorEntry(rNavigator, i);
        // Kind and code are those already current; the choice itself lies in the pending entry,
        // which therefore has to be set first.
        rNavigator.iSetCurStock(rNavigator.m_CurStock.tKey.wKind(), rNavigator.m_CurStock.tKey.wCode());
        *pNext = m_iScreenCode;
        save();
        return 2;
    }
    if (k == K_CommodityMenus("C_S") || k == K_CommodityMenus("HIDE_KEY_GLOBALINDEX")) {
        if (wMarket != 0) return 0;
        std::vector<T_StockInfoKeys> vKeys;
        vKernelKeys("國際金融", vKeys);
        std::vector<std::string> vTexts;
        // One text for each key, even an empty one, so that the position chosen below fits vKeys.
        for (const T_StockInfoKeys& key : vKeys) {
            T_CommodityLocator l;
            l.tKey = key;
            vTexts.push_back(sCutText(l.sGetDisplayName(nullptr), 80));
        }
        const int i = iHelpChoice(vTexts);
        redraw();
        if (i < 0) return 0;
        if (k == K_CommodityMenus("HIDE_KEY_GLOBALINDEX")) {
            v.vSetBoxCommodityByKey(vKeys[static_cast<size_t>(i)]);
            return 0;
        }
        // The same steps as for answer 16 of the product menu: clear the sector entry, set the
        // list type, then the key.
        vClearPendingSectorEntry(rNavigator);
        rNavigator.iSetListType(16);
        T_CommodityLocator l;
        l.tKey = vKeys[static_cast<size_t>(i)];
        rNavigator.iSetCurStockKey(l);
        *pNext = m_iScreenCode;
        save();
        return 2;
    }
    if (k == K_CommodityMenus("HIDE_KEY_INTERNATIONAL")) {
        if (wMarket != 0) return 0;
        std::string s;
        const bool b = bChooseIntlIndex(s);
        redraw();
        // The record text is read back into a commodity to get the id and name that the box takes.
        if (b) v.vSetBoxCommodity(C_Commodity(s.c_str()).rNameID());
        return 0;
    }
    return -1;
}

// Answers -1 when the key is not one of these, 0 when it was handled and the screen stays, and 2
// when the screen is to be left for the code in *pNext. *pNext is written only together with 2.
int FO_TEK_SCREEN::iOnCommodityKey(int k, int* pNext, C_SHUTTLE& rNavigator) {
    if (k == 0) return -1;
    // Zero is an answer too, so the list keys are tried only after -1.
    if (const int r = iOnProductMenuKey(k, pNext, rNavigator); r >= 0) return r;
    return iOnCommodityListKey(k, pNext, rNavigator);
}
