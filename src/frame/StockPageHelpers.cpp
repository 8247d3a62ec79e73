#include "frame/StockPageHelpers.h"

#include <atomic>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <iterator>

#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "platform/WinPath.h"
#include "shell/ScreenDispatch.h"

namespace N_Frame {

namespace {

// Until the navigator and the pages attach: nothing to show, a
// stand-alone node; the messages go to the screen.
class C_StandIn : public I_StockPageServices {
public:
    void vSetActiveUserListNumber(int) override { vMissing(); }
    void vClearActiveList() override {}
    bool bLoadActiveList(const std::string&) override { return false; }
    void vResetActivePosition() override {}
    bool bSaveActiveList(const std::string&) override { return false; }
    int iActiveListType() override { return 0; }
    void vSetActiveListType(int) override {}
    T_CommodityLocator tCurrent() override {
        vMissing();
        return T_CommodityLocator();
    }
    void vSetCurrent(const T_CommodityLocator&) override {}
    int iPendingScreenCode() override { return 0; }
    void vSetPendingScreenCode(int) override {}
    void vSetScreenCode(int) override {}
    void vSaveTaskState() override {}
    std::string sCode(const T_CommodityLocator&) override { return ""; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    bool bHasCurrentRow(const T_CommodityLocator&) override { return false; }
    bool bIsDynamicKind(const T_CommodityLocator&) override { return false; }
    bool bPriceVolumeFieldsSet(const T_CommodityLocator&) override { return false; }
    bool bHasOldCurRecord(const T_CommodityLocator&) override { return false; }
    // The 0 makes iShowStockDocPage report that there is no data, which also ends the loop of
    // bRunStockDocViewer.
    int iRunFundamentalsPage(int) override {
        vMissing();
        return 0;
    }
    bool bChooseOneStock(T_CommodityLocator&, std::string&) override { return false; }
    // The 1 matters: iRunStockNewsScreen leaves its loop for results up to 1, while a larger one
    // other than 116 would run the viewer again without end.
    int iRunHistoryNews() override {
        vMissing();
        return 1;
    }
    bool bIsLanClient() override { return false; }
    bool bNetCalculate() override { return false; }
    int iDayNumber() override { return 0; }
    int iSecondsOfDay() override { return 0; }
    uint8_t byMarketStatus() override { return 0; }
    void vShowBox(const std::string& s) override { vShowErrorMessage(0, s, 0.0f); }
    // The leading :: picks the global function; without it the method would call itself.
    int iWaitKey() override { return ::iWaitKey(); }
    int iPollKey() override { return ::iPollKey(); }
    void vBeepAndWait(int ms) override { rBoxServices().vBeepAndWait(static_cast<uint32_t>(ms)); }
    void vTrace(const std::string& s) override { iBugOut(0, "%s", s.c_str()); }

private:
    void vMissing() {
        // The exchange lets one caller through even when several threads arrive together, so the
        // line is traced once.
        if (!m_bTraced.exchange(true)) iBugOut(0, "[StockPages] no stock navigator or pages attached");
    }
    std::atomic<bool> m_bTraced{false};
};

C_StandIn g_tStandIn;
std::atomic<I_StockPageServices*> g_p{nullptr};

// Loads the pointer once, so the null test and the use see the same object even if another thread
// sets a new one in between. Nothing here owns that object: whoever set it keeps it alive while
// helpers may still run.
I_StockPageServices& r() {
    I_StockPageServices* p = g_p.load();
    return p ? *p : g_tStandIn;
}

const char* const kNotSupported = "此商品不支援此功能";
const char* const kNoData = "本股無相關資料提供查詢。";

bool bOldStyle(const T_CommodityLocator& t) { return !t.tKey.bIsDynamic(); }

// A code from the name tables names history files: letters and digits only.
bool bHistoryFilesExist(const std::string& sCode) {
    // The first two characters name folders, so a shorter code has no path: 2330 gives
    // his\PQL\2\3\2330. The limit of 20 keeps the longest path, 32 characters, well inside the
    // 64-byte buffers.
    if (sCode.size() < 2 || sCode.size() > 20) return false;
    for (unsigned char c : sCode)
        if (c >= 0x80 || !std::isalnum(c)) return false;
    char szPql[64], szDay[64];
    std::snprintf(szPql, sizeof szPql, "his\\PQL\\%c\\%c\\%s", sCode[0], sCode[1], sCode.c_str());
    std::snprintf(szDay, sizeof szDay, "his\\DAY\\%c\\%c\\%s", sCode[0], sCode[1], sCode.c_str());
    return N_Platform::bPathExists(szPql) && N_Platform::bPathExists(szDay);
}

}  // namespace

void vSetStockPageServices(I_StockPageServices* p) { g_p = p; }
uint8_t byPageMarketStatus() { return r().byMarketStatus(); }
bool bStockPageServicesAttached() { return g_p.load() != nullptr; }

// True when the table can be shown: either the quote fields are set or both history files of the
// code exist. Most refusals show a box, but an old-style commodity without a current record is
// refused silently.
bool iOpenPriceVolumeTable() {
    I_StockPageServices& s = r();
    const T_CommodityLocator t = s.tCurrent();
    const std::string sCode = s.sCode(t);
    bool bOk = false;
    if (s.bIsDynamicKind(t)) {
        bOk = s.bPriceVolumeFieldsSet(t) || bHistoryFilesExist(sCode);
    } else {
        if (!s.bHasOldCurRecord(t)) return false;
        // Refuses codes that contain 0050 with something around it, such as 0050A, while plain
        // 0050 goes on to the usual test.
        if (sCode.find("0050") != std::string::npos && sCode != "0050") {
            s.vShowBox(kNotSupported);
            s.iPollKey();
            return false;
        }
        bOk = s.bPriceVolumeFieldsSet(t) || bHistoryFilesExist(sCode);
    }
    if (bOk) return true;
    char sz[160];
    std::snprintf(sz, sizeof sz, "分價量表 CurStatus資訊不完整 [%s][%d]", "..\\..\\..\\Util\\Common", __LINE__);
    s.vTrace(sz);
    s.vShowBox(kNotSupported);
    return false;
}

// Makes user list n the active one and returns the list type that was set. A number outside 0 to 9
// changes nothing and returns the type already active.
int iSelectUserStockList(int n) {
    I_StockPageServices& s = r();
    if (n < 0 || n > 9) {
        s.vTrace("[StockPages] no user list " + std::to_string(n));
        return s.iActiveListType();
    }
    s.vSetActiveUserListNumber(n);
    std::string sName = "USERSTK.DAT";
    // Position 6 is the K, so n = 3 gives USERST3.DAT. One character is replaced, which is why n
    // must be a single digit.
    sName[6] = static_cast<char>('0' + n);
    s.vClearActiveList();
    // The self-select list is more than a scratch copy (list marks and
    // pushes follow it): a list that did not load does not replace it.
    if (s.bLoadActiveList(sName)) {
        s.vResetActivePosition();
        s.bSaveActiveList("USERSTK.DAT");
    } else {
        s.vResetActivePosition();
        s.vTrace("[StockPages] " + sName + " not loaded; USERSTK.DAT kept");
    }
    // Read after the list is loaded and its position reset, because the type follows the commodity
    // that is current now: 31 for old-style kind 112, 11 for a future, 5 for the rest.
    const T_CommodityLocator t = s.tCurrent();
    int iType = 5;
    if (bOldStyle(t) && t.tKey.wKind() == 112)
        iType = 31;
    else if (s.bIsFuture(t))
        iType = 11;
    s.vSetActiveListType(iType);
    return iType;
}

// Shows one page and returns 0 when there was nothing to show, 3 when the page asks to be run
// again, and 2 otherwise.
int iShowStockDocPage(int iPage) {
    I_StockPageServices& s = r();
    bool bRefused = false;
    int iShown = 0;
    // Only page 0 is checked against the commodity first; other pages go straight to the services.
    if (iPage != 0) {
        iShown = s.iRunFundamentalsPage(iPage);
    } else {
        const T_CommodityLocator t = s.tCurrent();
        if (bOldStyle(t) && t.tKey.wKind() == 112) {
            iShown = s.iRunFundamentalsPage(0);
        } else if (bOldStyle(t) && !s.bHasCurrentRow(t)) {
            bRefused = true;
        } else {
            const std::string sCode = s.sCode(t);
            // Kind 2 is tested before the prefix, so an old-style kind 2 code starting with 00
            // still gets its page. For the kinds left over, a code such as 0050 is refused; rfind
            // with position 0 is a starts-with test.
            if (bOldStyle(t) && t.tKey.wKind() == 2)
                iShown = s.iRunFundamentalsPage(0);
            else if (sCode.rfind("00", 0) == 0)
                bRefused = true;
            else
                iShown = s.iRunFundamentalsPage(0);
        }
    }
    // Results 0 and 1 both bring the box and the pause, but after a 1 no key is waited for.
    if (bRefused || iShown == 0 || iShown == 1) {
        s.vShowBox(kNoData);
        s.vBeepAndWait(250);
        if (bRefused || iShown == 0) s.iWaitKey();
        const int iPending = s.iPendingScreenCode();
        // A pending jump to 283 or 284 is turned into 144 when there is no data; other pending
        // codes stay.
        if (iPending == 283 || iPending == 284) s.vSetPendingScreenCode(144);
        return 0;
    }
    return iShown == 3 ? 3 : 2;
}

bool bRunStockDocViewer(int iPage) {
    I_StockPageServices& s = r();
    // Taken before the pages run, since they may change the active type, and put back afterwards;
    // a type above 48 goes back as 0.
    const int iType = s.iActiveListType();
    // The pages show over the screen that opened them, which they do not leave.
    const C_ScreenOnTop top(SCREEN_STOCK_DOC_PAGES);
    while (iShowStockDocPage(iPage) == 3) {
    }
    s.vSetActiveListType(iType > 48 ? 0 : iType);
    return true;
}

int iRequestedScreenCode() { return r().iPendingScreenCode(); }

// Returns 0 when the choice is cancelled or its code is not accepted, with the current commodity
// left as it was; otherwise returns what the news page returned.
int iRunStockNewsViewer(bool bChoose) {
    I_StockPageServices& s = r();
    if (bChoose) {
        T_CommodityLocator t;
        std::string sCode;
        if (!s.bChooseOneStock(t, sCode)) return 0;
        sCode = sCode.substr(0, 20);
        // Takes a code of exactly four characters, or a longer one that has a blank in fifth place
        // and does not start with 00. So 0050 and "2330 X" pass, while 23301 and "0050 X" do not.
        const bool bAccepted = sCode.size() == 4 || (sCode.rfind("00", 0) != 0 && sCode.size() > 4 && sCode[4] == ' ');
        if (!bAccepted) return 0;
        s.vSetCurrent(t);
    }
    return s.iRunHistoryNews();
}

int iRunStockNewsScreen(bool bChoose) {
    I_StockPageServices& s = r();
    s.vSetScreenCode(163);
    s.vSaveTaskState();
    for (;;) {
        const int i = iRunStockNewsViewer(bChoose);
        // Results up to 1 leave the screen, -2 for screen 101 and the others for 145. A larger
        // result other than 116 runs the viewer again, and with bChoose set the stock is asked for
        // again too.
        if (i <= 1) return i == -2 ? 101 : 145;
        if (i == 116) return 116;
    }
}

bool bTradingGuardRefuses() {
    I_StockPageServices& s = r();
    // A node that is no LAN client, or one with net calculation on, is not refused at any hour.
    if (!s.bIsLanClient() || s.bNetCalculate()) return false;
    const int iSec = s.iSecondsOfDay();
    const bool bWeekday = (s.iDayNumber() + 4) % 7 != 0;
    // 32100 is 08:55:00 and 49140 is 13:39:00, both ends included. Status 0xBB refuses outside
    // these hours as well.
    return bWeekday && (s.byMarketStatus() == 0xBB || (iSec >= 32100 && iSec <= 49140));
}

// True means the user has been told and has pressed a key, so the caller should drop the
// calculation.
bool bNotDuringTrading() {
    if (bTradingGuardRefuses()) {
        I_StockPageServices& s = r();
        s.vShowBox("盤中無法使用此計算.");
        s.iWaitKey();
        return true;
    }
    return false;
}

// Returns the width it set, or 0 for an index outside the vector, which changes nothing. The name
// may be a reference to this same column's sName, as iFillQuoteColumns passes it, so the vector
// must not be resized in here.
int iSetQuoteColumnWidth(const std::string& sName, std::vector<T_QuoteColumn>& v, int i, int iKind) {
    if (i < 0 || i >= static_cast<int>(v.size())) return 0;
    const bool bFutures = iKind == 4 || iKind == 46;
    struct T_Width {
        const char* psz;
        int iFutures, iOther;
    };
    static const T_Width kWidths[] = {
        {"買進", 5, 4},   {"賣出", 5, 4},   {"成交", 5, 4},   {"開盤", 5, 4},   {"最高", 5, 4},
        {"最低", 5, 4},   {"漲跌", 8, 4},   {"漲幅", 6, 4},   {"參考", 6, 4},   {"現量", 6, 5},
        {"總量", 6, 6},   {"昨收量", 6, 6}, {"量增率", 6, 6}, {"代碼", 6, 6},   {"停板量", 6, 6},
        {"今定盤", 6, 6}, {"昨定盤", 6, 6}, {"標的股", 6, 6}, {"區間量", 6, 6}, {"未平倉", 6, 6},
        {"價差", 6, 6},   {"內盤", 5, 5},   {"外盤", 5, 5},   {"振幅", 5, 5},   {"買量", 5, 5},
        {"賣量", 5, 5},   {"買賣氣", 7, 7}, {"到期日", 8, 8}, {"狀態", 10, 10}, {"備註", 12, 12},
    };
    T_QuoteColumn& c = v[static_cast<size_t>(i)];
    for (const T_Width& w : kWidths)
        if (sName == w.psz) {
            c.sTitle = sName;
            // For example 漲跌 is 8 wide for futures and 4 for other kinds.
            c.iWidth = bFutures ? w.iFutures : w.iOther;
            return c.iWidth;
        }
    // An unknown or empty name blanks the column, so no title or width from an earlier filling
    // stays behind.
    c.sTitle.clear();
    c.iWidth = 0;
    return 0;
}

int iFillQuoteColumns(std::vector<T_QuoteColumn>& v, int iCount, int iQuoteType) {
    static const char* const kStock[] = {"",       "買進",   "賣出", "成交",   "漲跌",   "漲幅",   "總量",   "現量",
                                         "內盤",   "外盤",   "開盤", "最高",   "最低",   "參考",   "昨收量", "量增率",
                                         "振幅",   "代碼",   "買賣氣", "買量", "賣量",   "停板量", "今定盤", "昨定盤",
                                         "狀態",   "備註",   "到期日", "標的股", "區間量"};
    static const char* const kFutures[] = {"",     "買進", "賣出", "成交", "漲跌", "漲幅", "總量",   "現量",
                                           "開盤", "最高", "最低", "參考", "振幅", "代碼", "未平倉", "價差"};
    // Ties the tables to the counts 29 and 16 used below: a name added without changing its count
    // stops the build.
    static_assert(std::size(kStock) == 29 && std::size(kFutures) == 16);
    const char* const* pNames = nullptr;
    int iNames = 0, iMax = 0, iKind = 0;
    if (iQuoteType == 5) {
        pNames = kStock;
        iNames = 29;
        iMax = 30;
    } else if (iQuoteType == 11) {
        pNames = kFutures;
        iNames = 16;
        iMax = 16;
        iKind = 4;
    } else {
        return 0;
    }
    if (iCount < 1 || iCount > iMax) return 0;
    // The vector grows when too short but is not cut, so columns past iCount keep their contents.
    if (static_cast<int>(v.size()) < iCount) v.resize(static_cast<size_t>(iCount));
    for (int i = 0; i < iCount; ++i) {
        // The thirtieth stock column has no name in the list: it stays empty.
        v[static_cast<size_t>(i)].sName = i < iNames ? pNames[i] : "";
        iSetQuoteColumnWidth(v[static_cast<size_t>(i)].sName, v, i, iKind);
    }
    return iCount;
}

namespace TeleExtension {

namespace {
// A non-empty option puts a dot in front: OOY becomes .OOY. The text is cut to fit iSize,
// terminator included.
const char* pszWrite(char* pszBuffer, int iSize, const char* pszOption, const char* pszExt) {
    if (!pszBuffer || iSize <= 0) return pszBuffer;
    pszBuffer[0] = 0;
    std::snprintf(pszBuffer, static_cast<size_t>(iSize), (pszOption && *pszOption) ? ".%s" : "%s", pszExt);
    return pszBuffer;
}
}  // namespace

// The buffer must hold at least five bytes, for the dot, three letters and the terminator. Kinds
// other than 0 and 1 leave an empty text.
const char* cpGetMarginExtension(int iKind, const char* pszOption, char* pszBuffer) {
    if (!pszBuffer) return pszBuffer;
    pszBuffer[0] = 0;
    if (iKind == 0) return pszWrite(pszBuffer, 260, pszOption, "OOY");
    if (iKind == 1) return pszWrite(pszBuffer, 260, pszOption, "OOT");
    return pszBuffer;
}

const char* cpGetMarginTotalExtension(const char* pszOption, char* pszBuffer, int iSize) {
    return pszWrite(pszBuffer, iSize, pszOption, "OOW");
}

// The dot is written here without an option. A type other than 0 and 1 is traced and leaves an
// empty text in the buffer.
const char* cpGetNationIndexExtension(int iType, char* pszBuffer) {
    if (!pszBuffer) return pszBuffer;
    pszBuffer[0] = 0;
    if (iType == 0 || iType == 1) {
        std::snprintf(pszBuffer, 10, ".%s", iType == 0 ? "FFA" : "FFI");
    } else {
        char sz[160];
        std::snprintf(sz, sizeof sz, "[%s][TeleExtension::cpGetNationIndexExtension], 不認識的資料型態, type[%d]",
                      "NOT SPEC", iType);
        r().vTrace(sz);
    }
    return pszBuffer;
}

}  // namespace TeleExtension

}  // namespace N_Frame
