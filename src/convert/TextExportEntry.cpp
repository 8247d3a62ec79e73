/*
 * Runs the text export as a loop of popup menus: the data item picks the market menu, then come
 * scope, commodity and dates, and the matching exporter is called. Cancelling a later step returns
 * to the data menu, and only leaving that menu ends the loop. Day and minute bars of user lists
 * branch off to a path that builds its own commodity list. The date-range exports report a failure
 * number, 0 meaning success, which becomes the status text. One shared set of hooks can replace
 * the choosers, the message boxes, today's date and the user-list loader.
 */
#include "convert/TextExportEntry.h"

#include "convert/BarTextExport.h"
#include "convert/MarginTextExport.h"
#include "convert/QuoteTableExport.h"
#include "convert/TextExportChooser.h"
#include "convert/TextExportLists.h"
#include "convert/TextExportFormat.h"
#include "convert/TickTextExport.h"
#include "convert/WMTextExport.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "frame/FunctionMenus.h"
#include "gui/UserPortfolioMeun.h"
#include "kernel/Commodity.h"
#include "lists/HistoryDateRange.h"
#include "lists/StockListFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

namespace N_TextExport {

namespace {

constexpr int kLeave = 27;

// The one set of hooks, built on first use. Callers test a member before calling it, so an empty
// function means the program's own behaviour.
T_TextExportHooks& rHooks() {
    static T_TextExportHooks t;
    return t;
}

void vEntryStatus(const std::string& sText) {
    iBugOut(0, "[TextExport] %s", sText.c_str());
    vShowTextExportStatus(sText);
}

void vEntryError(const std::string& sText) {
    iBugOut(0, "[TextExport] %s", sText.c_str());
    if (rHooks().fnError)
        rHooks().fnError(sText);
    else
        vShowErrorMessage(0, sText, 1.0f);
}

int iToday() {
    if (rHooks().fnToday) return rHooks().fnToday();
    return static_cast<int>(std::time(nullptr) / 86400);
}

// An empty string is the single "nothing chosen" answer: a negative kind from the chooser drops
// whatever it left in sCode.
std::string sChooseCommodity(int iKind) {
    if (rHooks().fnChooseCommodity) return rHooks().fnChooseCommodity(iKind);
    std::string sCode;
    if (iChooseCommodity(iKind, sCode) < 0) return {};
    return sCode;
}

int iChooseUserList() {
    if (rHooks().fnChooseUserList) return rHooks().fnChooseUserList();
    // Title, table, then the default name: the name the other list menus store.
    N_DialogBoxes::C_UserPortfolioMeun d(1, "自選股設定", "多重自選股名稱", "多重自選股");
    return d.iDoModal();
}

// True says only that the file was read. A list without keys also returns true, and vRunUserList
// tests for that itself.
bool bLoadUserList(const std::string& sFile, std::vector<T_StockInfoKeys>& vKeys) {
    if (rHooks().fnLoadUserList) return rHooks().fnLoadUserList(sFile, vKeys);
    C_StockListFile f;
    if (!f.bLoad(-1, sFile)) return false;
    f.bExpandKeys(vKeys);
    return true;
}

// A menu text of popup items with empty hot keys; the chosen key code
// minus '0', or 27 for the item '8' and a cancel.
int iRunDigitMenu(const char* pszMenu, const std::vector<std::pair<char, const char*>>& vItems) {
    std::string s = "<Menu>";
    for (const auto& [c, psz] : vItems) s += std::string("\t<Item Return='") + c + "'\tHotKey=''>" + psz + "</Item>";
    s += "</Menu>";
    int iKey = 0;
    // Key '3' gives 3; the leave item '8' lies outside '0' to '7' and so becomes 27, like a
    // cancel. A menu can therefore offer at most eight real choices here.
    const int n = N_Frame::bRunOldStylePopMenu(s, iKey) && iKey >= '0' && iKey <= '7' ? iKey - '0' : kLeave;
    iBugOut(0, "[menu] %s -> %d", pszMenu, n);
    return n;
}

// The history bounds of a commodity; the code from its name-table row when
// the kernels give none.
bool bRunRangeOf(int iSelector, const C_Commodity& c, int& iFrom, int& iTo) {
    T_RangeCommodity r = T_RangeCommodity::tOf(c);
    if (r.sCode.empty()) r.sCode = c.rLocator().sGetCode();
    return bRunHistoryDateRange(iSelector, r, iFrom, iTo);
}

// Puts a range entered backwards in order. Unordered, 102 to 100 would make iEachDay run no day
// and return 0, which vShowResult announces as success.
void vSwap(int& iFrom, int& iTo) {
    if (iFrom > iTo) std::swap(iFrom, iTo);
}

// The commodities of an all-commodity export of a kind; listed and OTC come
// from the stock name table, the futures, the international finance kind,
// the international indexes and the emerging stocks from their kernels, 12
// and 13 from the international daily data.
bool bListOfKind(int iKind, std::vector<T_ExportCommodity>& vList) {
    if (iKind == 0 || iKind == 1) {
        vList = vListNameTableKind(iKind);
        return true;
    }
    if (iKind == 3 || iKind == 4) {
        for (C_Commodity& c : vCollectFuturesKind(iKind)) vList.push_back(tExportCommodityOf(c, iKind));
        return true;
    }
    if (iKind >= 10 && iKind <= 13) {
        vList = vListIntlKind(iKind);
        return true;
    }
    if (iKind == 112) {
        for (C_Commodity& c : vEmergingCommodities()) vList.push_back(tExportCommodityOf(c, iKind));
        return true;
    }
    // False means the kind has no list at all; a known kind whose kernel holds nothing still
    // returns true with an empty vList.
    iBugOut(0, "[TextExport] no all-commodity list of kind %d", iKind);
    return false;
}

// For exports written day by day the number is the count of failed days; for a single-commodity
// export it is 0 or 1, from the negated result of the exporter.
void vShowResult(int iFailed) {
    if (iFailed == 0) {
        vEntryStatus("轉換文字檔成功");
        return;
    }
    char buf[50];
    std::snprintf(buf, sizeof buf, "轉換失敗!, code=%d", iFailed);
    vEntryStatus(buf);
}

// Every day from iFrom to iTo inclusive, calendar days included; the count
// of days whose file could not be written.
template <typename Fn>
int iEachDay(int iFrom, int iTo, Fn fn) {
    int iFailed = 0;
    // A failing day does not stop the run: days 100 to 102 make three calls, and if only 101 fails
    // the result is 1.
    for (int d = iFrom; d <= iTo; ++d)
        if (!fn(d)) ++iFailed;
    return iFailed;
}

// The user-list path of the day and minute bars.
void vRunUserList(int iItem, int& iFrom, int& iTo) {
    const int n = iChooseUserList();
    // The limit matches sUserListFileName, which has room for one digit; a cancelled dialog gives
    // -1 and ends here too.
    if (n < 0 || n > 9) return;
    std::vector<T_StockInfoKeys> vKeys;
    if (!bLoadUserList(sUserListFileName(n), vKeys)) {
        iBugOut(0, "[TextExport] user list %d cannot be read", n);
        return;
    }
    if (vKeys.empty()) {
        vEntryError("該組自選股內無商品");
        return;
    }
    std::vector<T_ExportCommodity> vList;
    std::unique_ptr<C_Commodity> pFirst;
    for (const T_StockInfoKeys& k : vKeys) {
        C_Commodity c(k);
        // The first commodity stands for the whole list below: its history bounds the dates, and
        // its kind decides whether minute bars are refused.
        if (!pFirst) pFirst = std::make_unique<C_Commodity>(c);
        // A user list may mix markets, so each entry carries the kind of its own commodity instead
        // of the list's kind 9.
        vList.push_back(tExportCommodityOf(c, c.iGetOldKind()));
    }
    if (iItem == 2 && pFirst->bIsKind112()) {
        vEntryError("目前不提供興櫃分線");
        return;
    }
    if (!bRunRangeOf(iItem == 1 ? 0 : 1, *pFirst, iFrom, iTo)) return;
    vSwap(iFrom, iTo);
    // Set only after the dates are confirmed, so a cancelled date dialog leaves the previous
    // export kind in place.
    g_iExportKind = 9;
    vShowResult(iEachDay(iFrom, iTo, [&](int d) { return bExportUserListBars(d, vList, iItem, n); }));
}

// The history selector for the date dialog, indexed by data item: item 3 (weeks) gives 8, item 5
// (margin) gives 2. Slot 0 only keeps the index aligned, since item 0 asks for no dates.
// vRunUserList uses the same 0 and 1 for items 1 and 2.
constexpr int kSelector[] = {0, 0, 1, 8, 7, 2, 4};

}  // namespace

void vShowTextExportStatus(const std::string& sText) {
    if (rHooks().fnStatus)
        rHooks().fnStatus(sFitStatusText(sText));
    else
        vShowStatusBox(sFitStatusText(sText));
}

// Replaces the whole set, so members left empty in tHooks fall back to the program's own and
// earlier hooks do not survive.
void vSetTextExportHooks(T_TextExportHooks tHooks) { rHooks() = std::move(tHooks); }

// Steps by whole characters, taking a byte from 0x81 up as the first of two. After 19 single bytes
// a two-byte character would end at 21, so the cut falls at 19. A lead byte at the very end moves
// i one past the size, which the final min corrects.
std::string sFitStatusText(const std::string& sText) {
    size_t i = 0;
    while (i < sText.size()) {
        const size_t w = static_cast<unsigned char>(sText[i]) >= 0x81 ? 2 : 1;
        if (i + w > 20) break;
        i += w;
    }
    return sText.substr(0, std::min(i, sText.size()));
}

// List 3 gives "USERST3.DAT"; the remainder keeps the name to one digit for numbers above 9.
std::string sUserListFileName(int iList) {
    std::string s = "USERSTK.DAT";
    s[6] = static_cast<char>('0' + iList % 10);
    return s;
}

// Item 6 is tested before the kind, so it gives "2330" for every market. Otherwise kind 4 gives
// "7000", and kinds without a case, such as 0 or 10, give "1000".
const char* pszRepresentativeCode(int iItem, int iKind) {
    if (iItem == 6) return "2330";
    switch (iKind) {
        case 1:
        case 112: return "4000";
        case 4: return "7000";
        case 3: return "9000";
        default: return "1000";
    }
}

T_ExportCommodity tExportCommodityOf(C_Commodity& c, int iKind) {
    T_ExportCommodity t;
    t.sCode = c.sGetCode();
    t.sName = c.sGetName();
    // A key of a name-table row whose kernel holds no record of it: the row's texts.
    if (t.sCode.empty()) {
        t.sCode = c.rLocator().sGetCode();
        t.sName = c.rLocator().sGetName();
    }
    t.iKind = iKind;
    // Copies as many bytes as aKey holds, so abyKey must be at least that long. Without a key,
    // aKey and iMarket keep their initial values.
    if (const T_StockInfoKeys* k = c.pGetKey()) std::memcpy(t.aKey.data(), k->abyKey, t.aKey.size());
    // The float kinds open their files by code and market word.
    t.sSymbol = t.sCode;
    if (const T_StockInfoKeys* k = c.pGetKey()) t.iMarket = k->wMarket();
    return t;
}

// These digits are the item numbers used by iChooseExportMarket, pszRepresentativeCode, kSelector
// and iRunTextExport; renumbering an entry means changing all of them.
int iChooseExportData() {
    return iRunDigitMenu("轉換文字檔", {{'0', "個股當日分時價量"},
                          {'1', "日線資料"},
                          {'2', "分線資料"},
                          {'3', "週線資料"},
                          {'4', "月線資料"},
                          {'5', "融資融券資料"},
                          {'6', "外資分析資料"},
                          {'7', "目前行情狀態"},
                          {'8', "離開"}});
}

int iChooseExportScope() {
    // The shared menu can return up to 7, so everything but the two scopes is turned into 27.
    const int n = iRunDigitMenu("轉換類別", {{'0', "轉換全部股票"}, {'1', "轉換單一股票"}, {'8', "離開"}});
    return n == 0 || n == 1 ? n : kLeave;
}

int iChooseExportMarket(int iItem) {
    switch (iItem) {
        case 0: return N_Frame::iPopMenuListedOtcWarrantFutures();
        case 1: return N_Frame::iPopMenuExportMarkets(false);
        case 2: return N_Frame::iPopMenuExportMarkets(true);
        case 3:
        case 4: return N_Frame::iPopMenuListedOtcEmerging();
        case 5:
        case 6: return N_Frame::iPopMenuListedOtc();
        default: return kLeave;
    }
}

int iRunTextExport() {
    std::unique_ptr<C_Commodity> pCurrent;
    // Declared outside the loop, so the last range is still in these variables when the next date
    // dialog opens.
    int iFrom = 0, iTo = 0;
    for (;;) {
        const int iItem = iChooseExportData();
        if (iItem == kLeave) return kLeave;
        if (iItem == 7) {
            vShowResult(iExportQuoteTables());
            continue;
        }
        const int iKind = iChooseExportMarket(iItem);
        if (iKind < 0 || iKind == kLeave) continue;
        if ((iItem == 1 || iItem == 2) && iKind == 9) {
            vRunUserList(iItem, iFrom, iTo);
            continue;
        }
        // Ticks exist for a single commodity only, so item 0 skips the scope menu and keeps 1.
        int iScope = 1;
        if (iItem != 0) {
            vEntryStatus("設定轉換類別");
            iScope = iChooseExportScope();
            if (iScope == kLeave) continue;
        }
        // Drops the commodity of the previous round; otherwise a cancelled or invalid choice would
        // pass the check below and export the old one again.
        pCurrent.reset();
        if (iScope == 1) {
            const bool bKnown = (iKind >= 0 && iKind <= 4) || (iKind >= 10 && iKind <= 13) || iKind == 112;
            if (!bKnown) {
                iBugOut(0, "◢█◣[%s][%d]選到奇怪的type[%d]", "Function/TRANSTXT", __LINE__, iKind);
                continue;
            }
            const std::string sCode = sChooseCommodity(iKind);
            if (!sCode.empty()) {
                auto p = std::make_unique<C_Commodity>(sCode.c_str());
                if (p->bIsValid()) pCurrent = std::move(p);
            }
        } else {
            // An all-commodity export still needs one commodity, because the date dialog takes its
            // bounds from a history and the week and month exporters receive it as well.
            auto p = std::make_unique<C_Commodity>(pszRepresentativeCode(iItem, iKind));
            if (p->bIsValid()) pCurrent = std::move(p);
        }
        if (!pCurrent) {
            iBugOut(0, "[TextExport] no commodity to export (item %d, kind %d)", iItem, iKind);
            continue;
        }
        C_Commodity& c = *pCurrent;
        if (iItem == 0) {
            g_iExportKind = iKind;
            if (iKind == 3 || iKind == 4)
                // The contract's decimal count is its quote field 47.
                bExportFutureTicks(c, std::clamp(static_cast<int>(c.lGetValue(47)), 0, 3));
            else
                bExportStockTicks(c);
            continue;
        }
        // The all-commodity day bars of kinds 10 to 13 ask for plain dates up to today, not for
        // the history range of the representative commodity.
        if (iItem == 1 && iScope == 0 && iKind >= 10 && iKind <= 13) {
            if (!bRunDateRangeDialog(10957, iToday(), iFrom, iTo)) continue;
        } else if (!bRunRangeOf(kSelector[iItem], c, iFrom, iTo)) {
            continue;
        }
        vSwap(iFrom, iTo);
        g_iExportKind = iKind;
        const T_ExportCommodity t = tExportCommodityOf(c, iKind);
        int iFailed = 0;
        if (iItem == 5 && iScope == 1) {
            const T_StockInfoKeys* k = c.pGetKey();
            // The conditional covers the whole test: a dynamic key exports the market's margin
            // totals under the commodity's name, while any other key, or none, takes the
            // single-stock path. The negation turns success into 0.
            iFailed = k && k->bIsDynamic() ? !bExportMarketMargin(iFrom, iTo, t.sName) : !bExportMarginStock(t, iFrom, iTo);
        } else if (iItem == 5) {
            // Collected once before the loop, so all days write the same stocks.
            const std::vector<T_ExportCommodity> vStocks = vListAllStocks();
            iFailed = iEachDay(iFrom, iTo, [&](int d) { return bExportMarginDay(d, vStocks); });
        } else if (iItem == 6) {
            iFailed = iScope == 1 ? !bExportForeignStock(t, iFrom, iTo)
                                  : iEachDay(iFrom, iTo, [](int d) { return bExportForeignDay(d); });
        } else if (iScope == 1) {
            if (iItem == 1) iFailed = !bExportDayBarsOne(iFrom, t, iTo);
            if (iItem == 2) iFailed = !bExportMinuteBarsOne(t, iFrom, iTo);
            if (iItem == 3 || iItem == 4) iFailed = !bExportWMBarsOne(iFrom, t, iTo, iItem == 3);
        } else {
            std::vector<T_ExportCommodity> vList;
            if (!bListOfKind(iKind, vList)) {
                // Without a list no day can be written, so the whole range counts as failed: 100
                // to 102 gives 3.
                iFailed = iTo - iFrom + 1;
            } else if (iItem == 1) {
                iFailed = iEachDay(iFrom, iTo, [&](int d) { return bExportDayBarsAll(d, iKind, vList); });
            } else if (iItem == 2) {
                iFailed = iEachDay(iFrom, iTo, [&](int d) { return bExportMinuteBarsAll(d, iKind, vList); });
            } else if (iItem == 3) {
                // Week and month exporters take the whole range and report failures through the
                // pointer instead of being called day by day.
                vExportWeekBarsRange(t, iFrom, iTo, iKind, vList, &iFailed);
            } else {
                vExportMonthBarsRange(t, iFrom, iTo, iKind, vList, &iFailed);
            }
        }
        vShowResult(iFailed);
    }
}

}  // namespace N_TextExport
