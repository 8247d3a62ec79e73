/*
 * Turns one stock's name-table rows into a pick list, shows it and translates the chosen line into
 * a screen code. The build step gives a line both its text and the data needed to act on it: a
 * return string, a category row or a commodity key. The panel step copies the texts into
 * help-window entries in the same order, so the 1-based answer of the window is the link back to
 * the line. The choice step then reads the line's type and return string and fills the caller's
 * commodity or category. Keys of related warrants travel separately, through the settings data
 * set, and are stored before the window opens.
 */
#include "screens/tick/StockInfoPanel.h"

#include "decode/IntlDailyData.h"
#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/SmallHelpers.h"
#include "frame/LayoutScenario.h"
#include "gui/HelpWindow.h"
#include "kernel/Commodity.h"
#include "lists/KindCode.h"
#include "lists/TypedCodeLookup.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kLineBytes = 199;  // the line field holds 200 bytes with its zero
constexpr size_t kReturnBytes = 10;

// The length is bounded by n because a full field has no zero byte: six filled bytes of six give
// six characters.
std::string sField(const char* p, size_t n) { return std::string(p, ::strnlen(p, n)); }

// Cut at n bytes without splitting a Big5 character.
std::string sCutBig5(const std::string& s, size_t n) {
    if (s.size() <= n) return s;
    size_t i = 0;
    // The walk starts at the front because a second byte can look like a first one. With n = 3 and
    // two double-byte characters, i reaches 2, the next step would need 4, and two bytes are kept.
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t w = c >= 0x81 && c <= 0xFE ? 2 : 1;
        if (i + w > n) break;
        i += w;
    }
    return s.substr(0, i);
}

// A line without a category row keeps iCategory at -1, which iStockInfoChoice relies on to tell it
// from a category line.
void vAdd(T_StockInfoList& t, const std::string& sText, uint8_t byType, const std::string& sReturn,
          int32_t iCategory = -1, const T_StockInfoKeys& tKey = T_StockInfoKeys()) {
    T_StockInfoLine l;
    l.sText = sCutBig5(sText, kLineBytes);
    l.byType = byType;
    l.sReturn = sReturn.substr(0, kReturnBytes);
    l.iCategory = iCategory;
    l.tKey = tKey;
    t.vLines.push_back(std::move(l));
}

// Text a, blanks, then text b ending at column w. Texts wider than w keep
// one blank between them (a code run into its name does not read).
std::string sSpread(const std::string& a, const std::string& b, int w) {
    std::string s = a;
    // Widths are byte counts. With a of 4, b of 6 and w = 20 there are 10 blanks; with w = 8 the
    // difference is -2 and one blank remains.
    vPadBlanks(s, std::max(1, w - static_cast<int>(a.size()) - static_cast<int>(b.size())));
    return s + b;
}

std::string sCentred(const std::string& s, int w) {
    std::string t;
    // A text wider than w gives a negative count, which vPadBlanks turns into no indent.
    vPadBlanks(t, (w - static_cast<int>(s.size())) / 2);
    return t + s;
}

std::string sShownCode(const char* pszCode, size_t n) {
    char sz[24] = {};
    // The precision keeps the read within n bytes, so the field need not end in a zero.
    std::snprintf(sz, sizeof sz, "%.*s", static_cast<int>(n), pszCode);
    // Trailing blanks of the fixed field are not part of the code.
    for (int i = static_cast<int>(std::strlen(sz)) - 1; i >= 0 && sz[i] == ' '; --i) sz[i] = 0;
    // The second conversion runs only when the first answers false. Both get the local buffer, so
    // the record's code stays as it is.
    if (!bMakeDisplayCode(sz, static_cast<int32_t>(sizeof sz))) bConvertLetterCode(sz, 0);
    return sz;
}

}  // namespace

void vPadBlanks(std::string& s, int n) {
    // Without the test a negative n would become a huge size_t.
    if (n > 0) s.append(static_cast<size_t>(n), ' ');
}

bool bBuildStockInfoLines(uint16_t wCode, int32_t iKind, T_StockInfoList& t) {
    // Cleared first, so a false return leaves the caller an empty list and not the lines of an
    // earlier stock.
    t = T_StockInfoList();
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable) return false;
    const int32_t iRow = iFindStockRowByKindCode(iKind, wCode);
    const T_StockNameRecord* pStock = iRow >= 0 ? pTable->pGetRecord(iRow) : nullptr;
    if (!pStock) return false;
    const std::string sCode = sField(pStock->szCode, sizeof pStock->szCode);
    const std::string sName = sField(pStock->szName, sizeof pStock->szName);

    std::vector<int32_t> vCategories;
    iCollectStockCategories(iRow, vCategories);
    std::vector<int32_t> vGroup;
    std::vector<T_DerivativeRecord> vContracts;
    if (iKind == 2) iCollectGroupB(iRow, vGroup);
    else {
        iCollectGroupA(iRow, vGroup);
        iCollectStockDerivatives(iRow, vContracts);
    }
    T_StockInfoKeys tKey;
    vSetCommodityKey(tKey, static_cast<uint16_t>(iKind), wCode);
    // The unit and currency lines take positions 1 and 2 of the list.
    const bool bUnit = !vCategories.empty() && bHasCurrencyEntry(tKey);
    // Two copies of the first category serve as placeholders: rows 5, 9 become 5, 5, 5, 9, and the
    // loop below writes unit and currency at positions 1 and 2.
    if (bUnit) vCategories.insert(vCategories.begin() + 1, 2, vCategories.front());
    if (vCategories.empty() && vGroup.empty()) return false;

    // Set by the title line; later lines align to it. Without categories it stays 0, and the group
    // rows fall back to a single blank between code and name.
    int w = 0;
    for (size_t p = 0; p < vCategories.size(); ++p) {
        const T_NameCategory* c = pGetCategory(vCategories[p]);
        const std::string sCatName = c ? sField(c->szName, sizeof c->szName) : std::string();
        const std::string sReturn = c ? sField(c->szCode, sizeof c->szCode) : std::string();
        const bool bReturn = !sReturn.empty();
        // For kinds 4 and 5 the first category with a code takes over: it writes its own title,
        // lists the categories from p on and leaves the outer loop.
        if (bReturn && (iKind == 4 || iKind == 5)) {
            std::string sHead = sCode;
            // The first two characters give way to "70": "H0123" is shown as "70123", and a lone
            // "H" as "70".
            if (!sHead.empty() && sHead[0] == 'H') sHead = "70" + sHead.substr(sHead.size() >= 2 ? 2 : sHead.size());
            sHead += " " + sName;
            w = static_cast<int>(sHead.size());
            vAdd(t, sHead, T_StockInfoLine::kPlain, "");
            for (size_t q = p; q < vCategories.size(); ++q) {
                const T_NameCategory* d = pGetCategory(vCategories[q]);
                if (!d) continue;
                const std::string sR = sField(d->szCode, sizeof d->szCode);
                const std::string sN = sField(d->szName, sizeof d->szName);
                if (!sR.empty()) vAdd(t, sSpread(sR, sN, w), T_StockInfoLine::kPlain, sR, vCategories[q]);
                else vAdd(t, sCentred("具有" + sN, w), T_StockInfoLine::kPlain, "A_F8", vCategories[q]);
            }
            break;
        }
        if (p == 0) {
            char sz[256];
            const std::string sShown = sShownCode(sCode.c_str(), sCode.size());
            if (sName != "加  權")
                std::snprintf(sz, sizeof sz, "%s %6s %4s", sShown.c_str(), sName.c_str(), sCatName.c_str());
            else
                std::snprintf(sz, sizeof sz, "     %6s     ", sName.c_str());
            w = static_cast<int>(std::strlen(sz));
            vAdd(t, sz, T_StockInfoLine::kPlain, bReturn ? sReturn : "", vCategories[p]);
            continue;
        }
        // Positions 1 and 2 are tested before the code test below, since the copied category may
        // have a code and would then be listed again.
        if (bUnit && p == 1) {
            const T_UnitCurrency u = GetStockUnitCurrency(sCode);
            vAdd(t, sSpread("股數單位", std::to_string(u.iUnit), w), T_StockInfoLine::kPlain, "");
            continue;
        }
        if (bUnit && p == 2) {
            const T_UnitCurrency u = GetStockUnitCurrency(sCode);
            vAdd(t, sSpread("幣別", u.sCurrency, w), T_StockInfoLine::kPlain, "");
            continue;
        }
        if (bReturn) {
            vAdd(t, sSpread(sReturn, sCatName, w), T_StockInfoLine::kPlain, sReturn, vCategories[p]);
            continue;
        }
        if (c && c->iNumber == 7) {
            vAdd(t, sCentred("具有" + sCatName, w), T_StockInfoLine::kPlain, "A_F8", vCategories[p]);
            continue;
        }
        vAdd(t, sCatName, T_StockInfoLine::kPlain, "", vCategories[p]);
    }

    // The futures and options on the stock: the near and far months.
    for (const T_DerivativeRecord& d : vContracts) {
        for (uint8_t byMonth : {static_cast<uint8_t>(255), static_cast<uint8_t>(254)}) {
            T_StockInfoKeys k;
            vSetRouteKey(k, d.byKind, d.wCode, byMonth);
            C_Commodity c(k);
            // A month without a valid commodity is left out, so a contract adds up to two lines.
            if (!c.bIsValid()) continue;
            vAdd(t, c.sGetName(), T_StockInfoLine::kContract, sField(d.szContract, sizeof d.szContract), -1, k);
        }
    }

    if (!vGroup.empty()) {
        std::string sHead;
        // The heading is 12 columns wide: four equal signs and four double-width characters.
        vPadBlanks(sHead, (w - 12) / 2);
        vAdd(t, sHead + (iKind == 2 ? "==股票組合==" : "==相關權證=="), T_StockInfoLine::kPlain,
             iKind == 2 ? "" : "999");
        for (int32_t r : vGroup) {
            const T_StockNameRecord* g = pTable->pGetRecord(r);
            if (!g) continue;
            // A stock's warrants are reached through the heading (the
            // related-warrants screen), not listed here one by one.
            if (iKind == 2 || g->byKind != 2) {
                const std::string sShown = sShownCode(g->szCode, sizeof g->szCode);
                const std::string sRowName = sField(g->szName, sizeof g->szName);
                vAdd(t, sSpread(sShown, sRowName, w), T_StockInfoLine::kStock, sField(g->szCode, sizeof g->szCode));
            }
            // The key is stored for a listed row too, so the saved table holds the whole readable
            // group.
            if (iKind != 2) {
                T_StockInfoKeys k;
                vSetCommodityKey(k, g->byKind, g->wCode);
                t.vWarrantKeys.push_back(k);
            }
        }
    }
    return !t.vLines.empty();
}

// iCategory is written only for the category answers, so the caller has to look at the return
// value before using it.
int32_t iStockInfoChoice(const T_StockInfoLine& l, T_CommodityLocator& tChosen, int32_t& iCategory) {
    if (l.sReturn == ".70" || l.sReturn == ".90") return -1;
    if (l.byType == T_StockInfoLine::kContract) {
        C_Commodity c(l.tKey);
        if (!c.bIsValid()) return -1;
        tChosen = c.rLocator();
        return SCREEN_STOCK_TICK;
    }
    if (l.byType == T_StockInfoLine::kStock) {
        // Answered before the code lookup, so tChosen stays untouched here.
        if (l.sReturn == "1000") return SCREEN_MARKET_TREND;
        if (lFindCommodityByCode(l.sReturn.c_str(), static_cast<int32_t>(l.sReturn.size()), tChosen) <= 0) return -1;
        return SCREEN_STOCK_TICK;
    }
    // Stock and contract lines have returned by now, so a stock whose code is "999" is not taken
    // for the heading.
    if (l.sReturn == "999") return SCREEN_RELATED_WARRANTS;
    if (l.sReturn == "A_F8") {
        iCategory = 7;
        return 14;
    }
    if (l.iCategory >= 0 && !l.sReturn.empty()) {
        iCategory = l.iCategory;
        return SCREEN_QUOTE_MAIN;
    }
    return -1;
}

void vSaveRelatedWarrants(const std::vector<T_StockInfoKeys>& vKeys) {
    if (N_Frame::bLayoutReloadPending()) return;
    C_DataSet set;
    // The whole set is loaded and saved again, so the other tables of the settings survive. The
    // old warrant table is removed so that rows of the previous stock do not mix with the new
    // ones.
    C_ScreenSetting::bLoadSetting(set);
    set.bRemoveTable("相關權證資料");
    C_DataSetTable* p = set.pTable("相關權證資料");
    C_DataSetTableRef ref(p);
    ref.bAddInt16Column("Type");
    ref.bAddInt16Column("Uno");
    C_DataSetRow r(p);
    for (const T_StockInfoKeys& k : vKeys) {
        r.vSeek(r.iAppendRow());
        r.tGetCell("Type").vSetInt16(static_cast<int16_t>(k.wKind()));
        // A code above 32767 is stored as a negative number with the same bits: 40000 becomes
        // -25536, and a reader has to cast it back to unsigned.
        r.tGetCell("Uno").vSetInt16(static_cast<int16_t>(k.wCode()));
    }
    C_ScreenSetting::bSaveSetting(set);
}

int32_t vDrawStockInfoPanel(uint16_t wCode, int32_t iKind, T_CommodityLocator& tChosen, int32_t& iCategory) {
    T_StockInfoList t;
    if (!bBuildStockInfoLines(wCode, iKind, t)) return -1;
    if (!t.vWarrantKeys.empty()) vSaveRelatedWarrants(t.vWarrantKeys);
    std::vector<N_GUI::T_HelpEntry> v(t.vLines.size());
    for (size_t i = 0; i < v.size(); ++i) {
        std::snprintf(v[i].szText, sizeof v[i].szText, "%s", t.vLines[i].sText.c_str());
        // Results start at 1, so 0 and values beyond the list can mean that no line was chosen.
        v[i].iResult = static_cast<int32_t>(i) + 1;
    }
    int32_t r = 0;
    {
        N_GUI::C_HelpWindow w(v.data(), static_cast<int32_t>(v.size()));
        w.vSetUnnumbered();
        for (bool bFirst = true;; bFirst = false) {
            r = w.iRun(!bFirst);
            if (r < 1 || r > static_cast<int32_t>(t.vLines.size())) break;
            // A line that leads nowhere (the title, the unit and currency
            // lines, a heading or a category without a code) keeps the list open.
            const T_StockInfoLine& l = t.vLines[static_cast<size_t>(r) - 1];
            if (l.byType != T_StockInfoLine::kPlain || !l.sReturn.empty()) break;
        }
    }
    // 0xFC18 is 64536; the test has to come before the range check, which would turn it into -1.
    if (r == 0xFC18) return 64536;
    if (r < 1 || r > static_cast<int32_t>(t.vLines.size())) return -1;
    return iStockInfoChoice(t.vLines[static_cast<size_t>(r) - 1], tChosen, iCategory);
}
