// The tick-trend area: binding, layout, the chart's set-up from the area's
// options, its keys, refresh, back-fill and the futures state test.
#include "screens/tick/FutureTickTrend.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/CommonScreenKeys.h"
#include "frame/ServiceKeys.h"
#include "frame/WebPages.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "kernel/CurValueReader.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/FutureTickSetting.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickChart.h"
#include "screens/tick/TickFieldAccess.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenEntries.h"
#include "frame/KeyinID.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// The program's own services, used as long as no replacement is set.
I_FutureTickServices g_tProgram;
std::atomic<I_FutureTickServices*> g_pServices{nullptr};

// The name under which the kernel look-ups below find the futures store.
const char* const kszStore = "期貨與國際金融";

// Key codes for the link groups: one for no group, then ten in a row for groups 0 to 9. bOnKey
// turns 50547 into group 3 by subtracting K_LINK_0.
enum : int32_t {
    K_LINK_OFF = 50543,
    K_LINK_0 = 50544,
    K_LINK_9 = 50553,
};

}  // namespace

// ---- services ------------------------------------------------------------------

bool I_FutureTickServices::bRegisterPush(const T_StockInfoKeys& k) { return bRegisterCommodityPush(k); }

void I_FutureTickServices::vReqTickBackFill(const C_Commodity& c, bool bForced, bool bRange) {
    vReqTickBackFillAll(c, bForced, bRange);
}

// Tells that the store exists, not that a given contract has a record in it; bRouteIndexRecord
// answers that.
bool I_FutureTickServices::bRouteIndexReady() {
    N_ApKernel::C_ApKernel* p = N_ApKernel::pGetLookupManager();
    return p && p->pFindKernel(kszStore) != nullptr;
}

// Succeeds when the store knows the key and its record is ready. sName is left alone on failure.
bool I_FutureTickServices::bRouteIndexRecord(const T_StockInfoKeys& k, std::string& sName) {
    N_ApKernel::C_CurStatus c = N_ApKernel::oGetCurStatusByKey(k, kszStore);
    if (!c.pGetKernel() || !c.bIsReady()) return false;
    sName = c.sGetTextByName("名稱", std::string());
    return true;
}

// iOut is written on success alone; callers test the result before using it.
bool I_FutureTickServices::bFuturesValue(int32_t& iOut) {
    if (!bRouteIndexReady() || !pKernelRecordLink()) return false;
    iOut = pKernelRecordLink()->iGetFuturesValue();
    return true;
}

int32_t I_FutureTickServices::iRunPopMenu(const std::string& sText, int iWidth) {
    return rStockTickServices().iRunPopMenu(sText, iWidth);
}

// The limit scale needs a loaded futures or options record whose key has a month. A key with month
// byte 0, such as the second series uses, is refused.
bool I_FutureTickServices::bAllowsLimitScale(const T_StockInfoKeys& k) {
    if (!pKernelRecordLink()) return false;
    C_CurValueReader r;
    if (!r.bBind(&k, pKernelRecordLink())) return false;
    r.vLoad();
    return r.bLoaded() && (r.iType() == RT_FUTURES || r.iType() == RT_OPTIONS) && r.rKey().abyKey[0] != 0;
}

// The pointer is not owned and must stay valid while set. Null goes back to the program's
// services.
void vSetFutureTickServices(I_FutureTickServices* p) { g_pServices.store(p); }

I_FutureTickServices& rFutureTickServices() {
    I_FutureTickServices* p = g_pServices.load();
    return p ? *p : g_tProgram;
}

// ---- the binding -----------------------------------------------------------------

T_FutureTickBinding::T_FutureTickBinding() { vClear(); }
T_FutureTickBinding::~T_FutureTickBinding() = default;

// The position in this list is the C_ index of the field, so the order must match the enumeration.
// An index outside it gives an empty name.
const char* T_FutureTickBinding::pszCurName(int i) {
    static const char* const k[C_COUNT] = {
        "參考價",   "漲停價",   "跌停價",     "開盤價",     "最高價",     "最低價",     "成交價",
        "總成交量", "未平倉量", "委買價一",   "委買價二",   "委買價三",   "委買價四",   "委買價五",
        "委買量一", "委買量二", "委買量三",   "委買量四",   "委買量五",   "委賣價一",   "委賣價二",
        "委賣價三", "委賣價四", "委賣價五",   "委賣量一",   "委賣量二",   "委賣量三",   "委賣量四",
        "委賣量五", "小數位數", "衍生委買價", "衍生委買量", "衍生委賣價", "衍生委賣量", "試撮合狀態",
        "總買進成交筆", "總賣出成交筆", "當期最高價", "當期最低價"};
    return i >= 0 && i < C_COUNT ? k[i] : "";
}

// Drops the data handles before the commodity they were taken from. An index of -1 means the field
// was not found, which iCur answers with 0.
void T_FutureTickBinding::vClear() {
    m_pOrders.reset();
    m_oTick = N_ApKernel::C_Tick();
    m_oCur = N_ApKernel::C_CurStatus();
    m_pCommodity.reset();
    for (int& i : m_aiCur) i = -1;
    for (int& i : m_aiTick) i = -1;
    for (int& i : m_aiOrder) i = -1;
    m_bMsci = m_bTaiex = false;
}

// Binds the record, ticks and order statistics of one contract. Field names are looked up once
// here so that later reads go by index. A true result speaks for the commodity alone: single
// fields may still be missing, with index -1.
bool T_FutureTickBinding::bBind(const T_StockInfoKeys& tKey) {
    vClear();
    m_pCommodity = std::make_unique<C_Commodity>(tKey);
    m_pCommodity->oGetCurStatus(m_oCur);
    m_pCommodity->oGetTick(m_oTick, nullptr);
    const std::string sKernel = m_oCur.pGetKernel() ? m_oCur.pGetKernel()->sGetName() : std::string();
    m_bMsci = sKernel == "摩根";
    m_bTaiex = sKernel == "台指";
    for (int i = 0; i < C_COUNT; ++i) m_aiCur[i] = m_oCur.iGetIndexByName(pszCurName(i));
    static const char* const kTick[T_COUNT] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
    for (int i = 0; i < T_COUNT; ++i) m_aiTick[i] = N_ChartGUI::iTickIndex(m_oTick, kTick[i]);
    // The 摩根 kernel gets no order statistics: m_pOrders stays null and its indexes stay -1, so
    // users must test the pointer.
    if (!m_bMsci) {
        m_pOrders = std::make_unique<N_ApKernel::C_Tick>();
        m_pCommodity->oGetTick(*m_pOrders, "期貨委買賣量");
        static const char* const kOrder[O_COUNT] = {"時間", "累計委買筆數", "累計委賣筆數", "累計委買口數",
                                                    "累計委賣口數"};
        for (int i = 0; i < O_COUNT; ++i) m_aiOrder[i] = N_ChartGUI::iTickIndex(*m_pOrders, kOrder[i]);
    }
    return m_pCommodity->bIsValid();
}

// A missing field and a field whose value is 0 look the same to the caller.
int32_t T_FutureTickBinding::iCur(int i) const {
    if (i < 0 || i >= C_COUNT || m_aiCur[i] < 0) return 0;
    return m_oCur.iGetInt32ByIndex(m_aiCur[i]);
}

// Stays false until the record is ready, and for a field the kernel does not have.
bool T_FutureTickBinding::bCurChanged(int i) {
    if (i < 0 || i >= C_COUNT || m_aiCur[i] < 0 || !m_oCur.bIsReady()) return false;
    return m_oCur.bGetFieldToDataSet(m_aiCur[i]);
}

// ---- rules ------------------------------------------------------------------------

bool bFutureTimerPassed(uint32_t dwNow, uint32_t dwLast, uint32_t dwPeriod) {
    // Unsigned distance: a counter that wrapped past the window's end counts too.
    return static_cast<uint32_t>(dwNow - dwLast) > dwPeriod;
}

// Indexed by iSecondChartStyle. Each entry pairs a data item with the graph style that suits it:
// items with two lines take 雙折線圖 and a legend of two names split by a comma.
const T_LowerPaneItem kaLowerPaneItems[9] = {
    {"成交量", "柱狀圖", "成交量"},
    {"外盤-內盤", "雙柱狀圖", "外盤-內盤"},
    {"累計(外盤-內盤)", "雙柱狀圖", "累計(外盤-內盤)"},
    {"累計均買-累計均賣", "單折線圖", "均買-均賣"},
    {"累計委買筆數&累計委賣筆數", "雙折線圖", "買筆,賣筆"},
    {"累計委買口數&累計委賣口數", "雙折線圖", "買口,賣口"},
    {"累計均買&累計均賣", "雙折線圖", "均買,均賣"},
    {"累計委買口數/累計委賣口數&累計委買筆數/累計委賣筆數", "雙折線圖", "買口/賣口,買筆/賣筆"},
    {"累計委買口數-累計委賣口數&累計委買筆數-累計委賣筆數", "雙折線圖", "買口-賣口,買筆-賣筆"},
};

// Splits an area into a title row, the chart, two information rows below it and, with bBook, a
// column at the right for book and statistics. Example: L=0, T=0, R=1023, B=767, r=20, g=1, both
// fonts 16, with book: the chart spans 0..816 by 21..733, the book starts at 819,19 and the
// statistics at 116.
T_FutureTrendLayout tLayoutTrendArea(int L, int T, int R, int B, int r, int g, int iMain, int t, int iScreenRight,
                                     bool bBook) {
    T_FutureTrendLayout o;
    // The larger main font is taken for the panel when no book needs the width or the screen is
    // wide enough. iScreenRight is the last pixel column, so a screen 1600 wide (1599) keeps the
    // smaller font.
    o.bPanelMainFont = t < iMain && (!bBook || iScreenRight >= 1600);
    o.iPanelFont = o.bPanelMainFont ? iMain : t;
    const int p = o.iPanelFont;
    o.iChartLeft = L;
    o.iChartTop = T + r + g;
    // The book column is 12.5 font heights wide, 200 pixels for font 16; the gaps keep the chart's
    // right edge clear of iBookLeft.
    o.iChartRight = bBook ? R - 6 * g - 25 * (t / 2) - 1 : R - 2 * g - 1;
    // Leaves room for two information rows of the panel font, the first starting at iInfoY.
    o.iChartBottom = B - 2 * g - 2 * p;
    o.iBookLeft = static_cast<int>(R - 1 - 12.5 * t - 3 * g);
    o.iBookTop = o.iChartTop - 2 * g;
    o.iBookRight = R - 2 * g - 1;
    o.iBookBottom = B - 2 * g;
    // Six rows of the third font are kept for the top part of the book column.
    o.iStatTop = o.iBookTop + 6 * t + g;
    o.iInfoX = L;
    o.iInfoY = o.iChartBottom + 1;
    return o;
}

// Right-aligns a scaled price in iWidth characters without a decimal point; fraction digits are
// told apart by their character codes. Example: 12345 with 2 decimals and width 7 gives two
// blanks, "123", then 4 and 5 as fraction digits.
std::string sFuturePriceText(int32_t v, int iWidth, int iDecimals) {
    if (iWidth <= 0) return std::string();
    if (iDecimals < 0) iDecimals = 0;
    if (iDecimals > 9) iDecimals = 9;
    const bool bNegative = v < 0;
    // Negated in 64 bits, because the lowest 32-bit value has no positive 32-bit counterpart.
    const int64_t a = bNegative ? -static_cast<int64_t>(v) : v;
    char sz[32];
    // Padding to iDecimals + 1 digits guarantees an integer digit: 5 with 2 decimals becomes
    // "005", that is 0 and the fraction 05.
    std::snprintf(sz, sizeof sz, "%0*lld", iDecimals + 1, static_cast<long long>(a));
    std::string sDigits(sz);
    int iFraction = iDecimals;
    std::string s = (bNegative ? "-" : "") + sDigits;
    // A text that is too long loses digits at its right end, and the fraction shrinks by as many.
    // 123456 with 2 decimals in width 5 becomes "12345" with one fraction digit.
    if (static_cast<int>(s.size()) > iWidth) {
        const int iCut = static_cast<int>(s.size()) - iWidth;
        s.resize(static_cast<size_t>(iWidth));
        iFraction = std::max(0, iFraction - iCut);
        // No room for an integer digit: every character after the first is a fraction.
        const int iInteger = static_cast<int>(s.size()) - iFraction - (bNegative ? 1 : 0);
        if (iInteger < 1) iFraction = static_cast<int>(s.size()) - 1;
    }
    for (int i = 0; i < iFraction; ++i) {
        char& c = s[s.size() - 1 - static_cast<size_t>(i)];
        // Moves '0'..'9' (48..57) to the codes 16..25, which mark a fraction digit.
        if (c >= '0' && c <= '9') c = static_cast<char>(c - 32);
    }
    if (static_cast<int>(s.size()) < iWidth) s.insert(0, static_cast<size_t>(iWidth) - s.size(), ' ');
    return s;
}

// Compares with the reference first, so a price equal to it is 15 even if a limit has the same
// value. With reference 100 and limits 110 and 90: 110 and 90 give 14, 105 gives 12, 95 gives 11.
int iFuturePriceColor(int32_t v, int32_t iReference, int32_t iUp, int32_t iDown) {
    if (v == iReference) return 15;
    if (v > iReference) return v == iUp ? 14 : 12;
    return v == iDown ? 14 : 11;
}

// A limit of 0 or less means there is none and gives no fill. Unlike iFuturePriceColor, a price
// beyond the limit counts as well.
int iFuturePriceFill(int32_t v, int32_t iUp, int32_t iDown) {
    if (iUp > 0 && v >= iUp) return 4;
    if (iDown > 0 && v <= iDown) return 9;
    return 0;
}

// Finds the last row not later than T by halving; rows must be in time order. For times 10, 20,
// 30, 40 and T=25 the bounds go 0..4, 0..2, 1..2 and row 1 is the answer. Row 0 is also the answer
// when every row is later or there are no rows, so the caller must check the count.
int iFindOrderStatRow(int n, int32_t T, const std::function<bool(int, int32_t&)>& fTime) {
    if (n < 2) return 0;
    int lo = 0, hi = n;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        int32_t t = 0;
        if (!fTime(mid, t)) {
            // A missing row counts as later: the search goes on to its left.
            hi = mid;
            continue;
        }
        if (t < T) lo = mid;
        else if (t > T) hi = mid;
        else return mid;
    }
    // Row lo is read once more, stepping left if it can no longer be read or is later than T.
    while (lo > 0) {
        int32_t t = 0;
        if (fTime(lo, t) && t <= T) break;
        --lo;
    }
    return lo;
}

// The price in force at time T in the second series. For times 10, 20, 30: T=20 gives the tick at
// 20, T=25 the one before 30, T=99 the last. T=5 gives false, with iPrice untouched, as nothing
// had traded yet. Of several ticks at T the first counts.
bool bFindSecondPrice(int n, int32_t T, const std::function<void(int, int32_t&, int32_t&)>& fTick, int32_t& iPrice) {
    if (n <= 0) return false;
    for (int i = 0; i < n; ++i) {
        int32_t t = 0, p = 0;
        fTick(i, t, p);
        if (t < T) continue;
        if (t == T) {
            iPrice = p;
            return true;
        }
        if (i == 0) return false;
        int32_t t0 = 0;
        // The callback writes the earlier tick's price straight into the result; its time is not
        // needed.
        fTick(i - 1, t0, iPrice);
        return true;
    }
    int32_t t = 0;
    fTick(n - 1, t, iPrice);
    return true;
}

// A zero divisor shows as 0.00 instead of dividing.
std::string sRatioText(double a, double b) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%6.2f", b == 0 ? 0.0 : a / b);
    return sz;
}

// Rows 0, 14 and 15 are judged against 1, rows 1 and 13 against 0, and other rows mostly have a
// fixed colour. Zero itself differs by row: 11 in row 10, 12 in rows 11 and 12, 15 in rows 1 and
// 13.
int iStatRowColor(int iRow, double v) {
    switch (iRow) {
    case 0:
    case 14:
    case 15: return v > 1 ? 12 : v < 1 ? 11 : 15;
    case 1:
    case 13: return v > 0 ? 12 : v < 0 ? 11 : 15;
    case 2:
    case 3:
    case 8:
    case 16: return 12;
    case 5:
    case 6:
    case 9:
    case 17: return 11;
    case 4:
    case 7: return 15;
    case 10: return v <= 0 ? 11 : 12;
    case 11:
    case 12: return v < 0 ? 11 : 12;
    default: return 15;
    }
}

// Characters per information column: fixed beside the book, otherwise growing with the right edge
// R, with fewer for panel font 40 on wider screens.
int iInfoColumnChars(bool bBook, int R, int p) {
    if (bBook) return 5;
    if (R <= 1024) return 6;
    if (R <= 1599) return p == 40 ? 6 : 7;
    return p == 40 ? 7 : 9;
}

// ---- the area ------------------------------------------------------------------------

C_FutureTickTrendArea::C_FutureTickTrendArea()
    : m_pChart(std::make_unique<N_ChartGUI::C_NTickChart>()),
      m_pApp(std::make_unique<N_GUI::C_Application>()),
      m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()) {
    // The application gets a raw pointer to the marquee, so the destructor has to take it out
    // again before either goes away.
    m_pApp->vAddControl(m_pMarquee.get());
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Set back beyond one period so that the first vRefresh paints the panel at once. The
    // back-fill timer starts at now, because bBindCommodity already makes the first request.
    m_dwPanelLast = dwNow - kPanelMs - 1;
    m_dwBackFillLast = dwNow;
    m_dwStateLast = dwNow;
    m_iScreenRight = iGetScreenWidth() - 1;
    m_iScreenBottom = iGetScreenHeight() - 1;
    m_iMainFont = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // Grows with the font in whole pixels: 1 for font 16, 2 for 20 to 32, 3 for 40. vSetArea
    // replaces it with the screen's gap.
    m_iGap = (m_iMainFont + 12) / 16;
    m_iThirdFont = iGetThirdFontSize() > 0 ? iGetThirdFontSize() : m_iMainFont;
}

// The chart was handed pointers to the commodities inside m_tMain and m_tSecond, so it is released
// before those bindings are cleared.
C_FutureTickTrendArea::~C_FutureTickTrendArea() {
    if (m_pApp && m_pMarquee) m_pApp->vRemoveControl(m_pMarquee.get());
    m_pApp.reset();
    m_pMarquee.reset();
    m_pChart.reset();
    m_tSecond.vClear();
    m_tMain.vClear();
}

// Stores the rectangle only; the layout is worked out in bBindCommodity, so call this first.
void C_FutureTickTrendArea::vSetArea(int L, int T, int R, int B, int iRowHeight, int iGap) {
    m_iLeft = L;
    m_iTop = T;
    m_iRight = R;
    m_iBottom = B;
    m_iRowHeight = iRowHeight;
    m_iGap = iGap;
}

// The options are not copied. The key handlers write through this pointer, so the record must
// outlive the area and the user's changes land directly in it. Must run before bBindCommodity,
// which fails without options.
void C_FutureTickTrendArea::vSetOptions(T_TickChartOption* p, uint8_t bStrip, uint8_t bTwoDays, uint8_t bInvent,
                                        int iAreas) {
    m_pOption = p;
    m_bChartToStripFlag = bStrip;
    m_bMultipleTickFlag = bTwoDays;
    m_bIsShowInventTitle = bInvent;
    m_iAreaCount = iAreas;
}

// Binds the contract and its second series, then lays out and sets up the chart and asks for the
// ticks. vSetArea and vSetOptions must have run. A false result leaves the chart without set-up,
// so the area must not be drawn or refreshed then.
bool C_FutureTickTrendArea::bBindCommodity(C_SHUTTLE* pNavigator, const uint8_t* pSavedKey) {
    m_pNavigator = pNavigator;
    if (!m_pOption || !pNavigator) return false;
    I_FutureTickServices& svc = rFutureTickServices();
    // A navigator that never saw the futures state takes the current one:
    // no rebuild eight seconds after the first entry.
    int32_t iState = 0;
    if (pNavigator->m_iNearFarHandle == 0 && svc.bFuturesValue(iState)) pNavigator->m_iNearFarHandle = iState;
    T_StockInfoKeys k = pNavigator->m_CurStock.tKey;
    // A saved key is taken only when the store has a ready record for it. Otherwise, for example
    // when the contract is gone, the navigator's current commodity is used.
    if (pSavedKey) {
        T_StockInfoKeys s;
        // Four bytes hold the month, index and route; that is all the settings keep.
        std::memcpy(s.abyKey, pSavedKey, 4);
        std::string sName;
        if (svc.bRouteIndexReady() && svc.bRouteIndexRecord(s, sName)) {
            iBugOut(0, "期貨 [%s]Tick Route[%X] Index[%d] Yrmon[%X]", sName.c_str(), s.abyKey[3], s.wIndex(),
                    s.abyKey[0]);
            k = s;
        }
    }
    m_tKey = k;
    if (!m_tMain.bBind(k)) return false;
    m_tPushKey = k;
    svc.bRegisterPush(k);
    T_StockInfoKeys c = k;
    // The same route and index with month 0 forms the second series. The result of its binding is
    // not needed: the main contract alone decides success.
    c.abyKey[0] = 0;
    m_tSecond.bBind(c);
    svc.bRegisterPush(c);
    // The range must agree with the 雙日TICK or 同日TICK item that vSetupChart gives the panes.
    const char* pszRange = m_bMultipleTickFlag ? N_ApKernel::kszRangeTwoDays : N_ApKernel::kszRangeSameDay;
    if (m_tMain.m_oTick.pGetData()) m_tMain.m_oTick.pGetData()->vSetRange(pszRange);
    if (m_tSecond.m_oTick.pGetData()) m_tSecond.m_oTick.pGetData()->vSetRange(pszRange);
    if (m_tMain.m_pOrders && m_tMain.m_pOrders->pGetData()) m_tMain.m_pOrders->pGetData()->vSetRange(pszRange);
    if (m_tMain.m_bMsci) m_tMain.m_pOrders.reset();
    m_bBook = !m_tMain.m_bMsci;
    // Gates the limit scale both in vSetupChart and for Ctrl+S. The saved option stays as it is
    // for commodities that cannot use it.
    m_bLimitScale = !m_tMain.m_bMsci && svc.bAllowsLimitScale(k);
    // Row height and gap are the screen's (the same as the main font's in the program).
    m_tLayout = tLayoutTrendArea(m_iLeft, m_iTop, m_iRight, m_iBottom, m_iRowHeight, m_iGap, m_iMainFont, m_iThirdFont,
                                 m_iScreenRight, m_bBook);
    // Needs the layout and both bindings made above.
    vSetupChart();
    vRequestBackFill(false);
    m_iLimitUp = m_tMain.iCur(T_FutureTickBinding::C_UP_LIMIT);
    m_iLimitDown = m_tMain.iCur(T_FutureTickBinding::C_DOWN_LIMIT);
    return true;
}

// Applies all options to the chart from scratch. It runs at binding and again from vRefresh once a
// reference price has arrived, so settings changed by keys must be in m_pOption or the members to
// survive.
void C_FutureTickTrendArea::vSetupChart() {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    const T_TickChartOption& o = *m_pOption;
    // Must come first, since the panes are taken from m_vPanes by index below.
    c.vSetPaneCount(2);
    const T_FutureTrendLayout& l = m_tLayout;
    c.vSetRect(l.iChartLeft, l.iChartTop, l.iChartRight - l.iChartLeft + 1, l.iChartBottom - l.iChartTop + 1);
    c.vBindMasterPane();
    // Pane 0 gets both series for its two price lines; pane 1 works on the main contract alone.
    c.vBindPaneCommodity(0, m_tMain.m_pCommodity.get(), m_tSecond.m_pCommodity.get());
    c.vBindPaneCommodity(1, m_tMain.m_pCommodity.get(), nullptr);
    N_ChartGUI::T_TickChartPane& p0 = *c.m_vPanes[0];
    N_ChartGUI::T_TickChartPane& p1 = *c.m_vPanes[1];
    p0.iSetDataItem("雙成交價");
    c.vSetPaneGraphStyle("雙折線圖", 0);
    c.iSetCursorOption("顯示昨收", 0);
    // The order statistics are not bound for this kernel, so the lower pane is held to the volume
    // whatever the option says.
    if (m_tMain.m_bMsci) {
        p1.iSetDataItem("成交量");
        c.vSetPaneGraphStyle("柱狀圖", 1);
    } else if (o.iSecondChartStyle >= 0 && o.iSecondChartStyle < 9) {
        const T_LowerPaneItem& t = kaLowerPaneItems[o.iSecondChartStyle];
        p1.iSetDataItem(t.pszData);
        c.vSetPaneGraphStyle(t.pszGraph, 1);
        p1.iSetLegend(t.pszLegend);
    }
    c.iSetCursorOption("顯示線色文字", 1);
    p0.iSetLineNames("黃,亮綠");
    p1.iSetLineNames("亮紅,青綠");
    c.iSetCursorOption("不顯示昨收", 1);
    c.iSetScaleOption("平均刻度", 0);
    c.iSetScaleOption("平均刻度", 1);
    c.iSetScaleOption("最高最低模式", 1);
    // The limit mode needs both the commodity's permission and the user's option.
    c.iSetScaleOption(m_bLimitScale && o.bUpDownLimitScaleY ? "漲停跌停模式" : "最高最低模式", 0);
    c.iSetScaleOption(o.iTickChartStyle == 3 ? "交易盤寬度" : "自動寬度", -1);
    const char* pszDays = m_bMultipleTickFlag ? "雙日TICK" : "同日TICK";
    // The day item comes after the data items; the key handlers keep the same order when they
    // change an item.
    p0.iSetDataItem(pszDays);
    p1.iSetDataItem(pszDays);
    if (o.bShowData2) {
        c.iSetCursorOption("顯示副圖", 0);
        p0.iSetDataItem(o.iData2Style == 2 ? "成交價&平均" : "雙成交價");
        p0.iSetDataItem(pszDays);
        c.vSetPaneGraphStyle("雙折線圖", 0);
        c.iSetCursorOption("顯示昨收", 0);
    } else {
        c.iSetCursorOption("不顯示副圖", 0);
    }
    c.iSetCursorOption("顯示Y軸刻度", 0);
    c.iSetCursorOption("顯示Y軸刻度", 1);
    c.iSetCursorOption("不顯示X軸刻度", 0);
    c.iSetCursorOption("顯示X軸刻度", 1);
    c.iSetCursorOption(m_bCursor ? "顯示游標" : "不顯示游標", -1);
}

// Asks for order statistics first, then the ranged request for both series, then the plain one,
// each time the second series before the main contract. bForced is passed on to every request.
void C_FutureTickTrendArea::vRequestBackFill(bool bForced) {
    I_FutureTickServices& svc = rFutureTickServices();
    if (!m_tMain.m_bMsci && m_tMain.m_pOrders && m_tMain.m_pOrders->pGetData())
        m_tMain.m_pOrders->vForEachTickData(bForced ? "強迫回補" : "正常回補");
    if (m_tSecond.m_pCommodity) svc.vReqTickBackFill(*m_tSecond.m_pCommodity, bForced, true);
    if (m_tMain.m_pCommodity) svc.vReqTickBackFill(*m_tMain.m_pCommodity, bForced, true);
    if (m_tSecond.m_pCommodity) svc.vReqTickBackFill(*m_tSecond.m_pCommodity, bForced, false);
    if (m_tMain.m_pCommodity) svc.vReqTickBackFill(*m_tMain.m_pCommodity, bForced, false);
}

// Stores the trimmed key back and returns a reference to the member, so a caller that needs the
// key beyond the next binding must copy it.
const T_StockInfoKeys& C_FutureTickTrendArea::rGetCommodityKey() {
    // Month, index and route of the bound contract; the other bytes zero.
    T_StockInfoKeys k;
    k.abyKey[0] = m_tKey.abyKey[0];
    k.abyKey[1] = m_tKey.abyKey[1];
    k.abyKey[2] = m_tKey.abyKey[2];
    k.abyKey[3] = m_tKey.abyKey[3];
    m_tKey = k;
    return m_tKey;
}

// Reports a change of the futures state once: the new value goes to the navigator, which other
// users of the same navigator share, so the next one to ask sees no change.
bool C_FutureTickTrendArea::bKernelStateChanged() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!bFutureTimerPassed(dwNow, m_dwStateLast, kStateMs)) return false;
    // Stamped before the value is read, so a missing value also waits a full period before the
    // next try.
    m_dwStateLast = dwNow;
    int32_t v = 0;
    if (!m_pNavigator || !rFutureTickServices().bFuturesValue(v)) return false;
    if (v == m_pNavigator->m_iNearFarHandle) return false;
    m_pNavigator->m_iNearFarHandle = v;
    return true;
}

// One pass of the screen loop. The chart refreshes in each pass, while the panel and the back-fill
// wait for their own timers; an inactive area does all of this except the input code.
void C_FutureTickTrendArea::vRefresh(bool bActive) {
    if (m_bMarqueeUsed && m_pApp) m_pApp->vRunTimers();
    // Without a reference price the chart is marked as pending. The first pass that has one sets
    // it up and draws it again, a single time.
    if (m_iReference < 1) {
        m_bChartPending = true;
    } else if (m_bChartPending) {
        vSetupChart();
        m_pChart->vDraw();
        m_bChartPending = false;
    }
    m_pChart->vRefresh();
    {
        N_ApKernel::C_Tick& t = m_tMain.m_oTick;
        // Set here but never cleared here, so a change stays noted until its user has dealt with
        // it.
        if (N_ChartGUI::bTickChanged(&t)) m_bTicksChanged = true;
    }
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (bFutureTimerPassed(dwNow, m_dwPanelLast, kPanelMs)) {
        m_dwPanelLast = dwNow;
        vPanelRefresh();
    }
    vDrawCursorLine(false);
    if (bActive) vDrawInputCode();
    else m_bInputCodeDirty = true;
    if (bFutureTimerPassed(dwNow, m_dwBackFillLast, kBackFillMs)) {
        vRequestBackFill(false);
        m_dwBackFillLast = dwNow;
    }
}

// Redraws the changing values: information rows, cursor line and, with a book, the levels and
// statistics. The static titles and labels belong to vDrawAll.
void C_FutureTickTrendArea::vPanelRefresh() {
    // Traces the arrival of the ticks once per area, after a best bid and at least one tick are
    // there.
    if (!m_bFirstDataTraced && m_tMain.m_pCommodity && m_tMain.iCur(T_FutureTickBinding::C_BID1) > 0) {
        N_ApKernel::C_Tick& t = m_tMain.m_oTick;
        N_ChartGUI::C_TickPass pass(&t);
        const int n = t.iGetCount();
        if (n > 0) {
            m_bFirstDataTraced = true;
            iBugOut(0, "[RT_TTick] %s 走勢資料到達[%d]", m_tMain.m_pCommodity->sGetCode().c_str(), n);
        }
    }
    vDrawInfoValues();
    vDrawCursorLine(true);
    if (m_bBook) {
        vDrawBest5();
        vDrawStatValues();
        if (m_bIsShowInventTitle) vDrawDerivedBest();
        else vDrawBest5Sums();
    }
    // Cleared last, so that the flag holds for all the parts drawn above.
    m_bFullRedraw = false;
}

// Clears the area and draws the static parts and the chart. It writes no values but marks them for
// redrawing, so the next vPanelRefresh has to follow.
void C_FutureTickTrendArea::vDrawAll() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iLeft, m_iTop, m_iRight, m_iBottom);
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vDrawName();
    vDrawInfoLabels();
    if (m_bBook) {
        vDrawBest5Title();
        vDrawStatLabels();
        if (m_bIsShowInventTitle) vDrawDerivedTitle();
        else vDrawNearTitle();
    }
    m_pChart->vDraw();
    m_bFullRedraw = true;
    m_iCursorTick = -2;  // the read-out line is written again
    m_bInputCodeDirty = true;
    m_iLastStatRow = -1;
}

// bOnKey's groups answer kKeyNotTaken for a key not their own, else 1 for an
// end with iResult, 0 for a key the screen sees next (k = 0: none).
// The chart's own keys: its width mode, cursor, scale and cursor line.
int32_t C_FutureTickTrendArea::iOnChartKey(int32_t& k) {
    // The options must have been set: the key handlers use m_pOption without a test.
    T_TickChartOption& o = *m_pOption;
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    // The chart handles these keys itself and takes them as GUI events, so the key is wrapped in
    // one.
    auto vChartKey = [&](int iCode) {
        N_GUI::T_GuiEvent e;
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = iCode;
        c.vOnKey(&e);
    };
    switch (k) {
    case KEY_TAB:
        // Switches between 0 and 3; a stored value other than these goes to 0, the automatic
        // width.
        if (o.iTickChartStyle == 0) {
            o.iTickChartStyle = 3;
            c.iSetScaleOption("交易盤寬度", -1);
        } else {
            o.iTickChartStyle = 0;
            c.iSetScaleOption("自動寬度", -1);
        }
        c.vDraw();
        k = 0;
        // False is the answer 0, which means taken and the area stays.
        return false;
    case '+':
    case '-':
    case KEY_HOME:
    case KEY_END:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_SHIFT | KEY_LEFT:
    case KEY_SHIFT | KEY_RIGHT:
        vChartKey(k);
        k = 0;
        return false;
    case KEY_CTRL | KEY_BACKSPACE:
        // Kept in a member because vSetupChart sets the cursor mode again from it.
        m_bCursor = !m_bCursor;
        c.iSetCursorOption(m_bCursor ? "顯示游標" : "不顯示游標", -1);
        k = 0;
        return false;
    default: break;
    }
    return kKeyNotTaken;
}

// What the panes show: the position title, the lower pane, the scale mode and the
// second price line.
int32_t C_FutureTickTrendArea::iOnPaneKey(int32_t& k) {
    T_TickChartOption& o = *m_pOption;
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    switch (k) {
    case 'I':
        m_bIsShowInventTitle = m_bIsShowInventTitle ? 0 : 1;
        vDrawAll();
        // Fills in the values at once instead of waiting for the panel timer.
        vPanelRefresh();
        return false;  // the screen sees it too
    case 'W':
    case 'w':
        if (!m_tMain.m_bMsci) {
            // Steps through the nine items and wraps from 8 to 0. A negative stored value counts
            // as 0, so it goes on to 1.
            o.iSecondChartStyle = ((o.iSecondChartStyle < 0 ? 0 : o.iSecondChartStyle) + 1) % 9;
            const T_LowerPaneItem& t = kaLowerPaneItems[o.iSecondChartStyle];
            N_ChartGUI::T_TickChartPane& p1 = *c.m_vPanes[1];
            p1.iSetDataItem(t.pszData);
            p1.iSetDataItem(m_bMultipleTickFlag ? "雙日TICK" : "同日TICK");
            c.vSetPaneGraphStyle(t.pszGraph, 1);
            p1.iSetLegend(t.pszLegend);
            if (o.iSecondChartStyle == 1 || o.iSecondChartStyle == 2) c.iSetCursorOption("顯示副圖", 1);
            m_bFullRedraw = true;
            c.vDraw();
        }
        k = 0;
        return false;
    case KEY_CTRL | 'S':
        // Without permission the key does nothing but is still taken.
        if (m_bLimitScale) {
            o.bUpDownLimitScaleY = o.bUpDownLimitScaleY ? 0 : 1;
            c.iSetScaleOption(o.bUpDownLimitScaleY ? "漲停跌停模式" : "最高最低模式", 0);
            c.vDraw();
        }
        k = 0;
        return false;
    case KEY_CTRL | 'W':
        // Three states in turn: off, two trade prices, trade price with average, off again. The
        // option record follows each step, so vSetupChart can restore it.
        if (!o.bShowData2) {
            o.bShowData2 = 1;
            o.iData2Style = 1;
            c.iSetCursorOption("顯示副圖", 0);
            c.m_vPanes[0]->iSetDataItem("雙成交價");
        } else if (o.iData2Style == 1) {
            o.iData2Style = 2;
            c.m_vPanes[0]->iSetDataItem("成交價&平均");
            c.iSetCursorOption("顯示副圖", 0);
        } else {
            o.bShowData2 = 0;
            o.iData2Style = 0;
            c.iSetCursorOption("不顯示副圖", 0);
        }
        if (o.bShowData2) {
            c.m_vPanes[0]->iSetDataItem(m_bMultipleTickFlag ? "雙日TICK" : "同日TICK");
            c.vSetPaneGraphStyle("雙折線圖", 0);
            c.iSetCursorOption("顯示昨收", 0);
        }
        c.vDraw();
        // Pane 0 now shows other values, so the read-out line is written again although the cursor
        // has not moved.
        m_iCursorTick = -2;
        vDrawCursorLine(true);
        k = 0;
        return false;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that end the area for another screen or another commodity.
int32_t C_FutureTickTrendArea::iOnScreenKey(int32_t& iResult, int32_t& k) {
    // True becomes the answer 1, on which bOnKey tells the screen to leave with iResult.
    auto bEnd = [&](int32_t r) {
        iResult = r;
        return true;
    };
    // Moves the navigator to the neighbouring commodity, tells the linked windows and ends with
    // 145, so that the area is built again on the new one. If there is no neighbour, the key is
    // dropped and the area stays.
    auto bStep = [&](int iStep) {
        if (!m_pNavigator || !m_pNavigator->iNextStockInfo(iStep, 0)) {
            k = 0;
            return false;
        }
        vBroadcastLinkedCommodity(*m_pNavigator);
        m_pNavigator->rLinkageMark() = 0;
        return bEnd(145);
    };
    switch (k) {
    case KEY_ESC: return bEnd(144);
    // The strip flag chooses which list SPACE leads to.
    case KEY_SPACE: return bEnd(m_bChartToStripFlag ? 424 : 423);
    case 'O':
    case 'o': return bEnd(431);
    case KEY_PGUP:
    case MOUSE_WHEEL_UP: return bStep(-1);
    case KEY_PGDN:
    case MOUSE_WHEEL_DOWN: return bStep(1);
    case KEY_F2: return bEnd(142);
    case KEY_F3: return bEnd(iSelfSelectQuoteScreen());
    case KEY_F4: {
        C_ReadWrite_SCREEN rw;
        // The quote type is stored before leaving, so that the screen opened next can read it.
        rw.bSetQuoType(1);
        return bEnd(144);
    }
    case KEY_CTRL | 'N':
        N_Frame::bRunServiceKey(k);
        return bEnd(145);
    case KEY_CTRL | KEY_F5: return bEnd(351);
    case KEY_CTRL | KEY_F10: return bEnd(491);
    case KEY_ALT | KEY_F7: return bEnd(153);
    case KEY_CLOSING: return bEnd(101);
    default: break;
    }
    return kKeyNotTaken;
}

// The menus, the basic analysis, the back-fill, the web page, the tick dumps and
// the self-select groups.
int32_t C_FutureTickTrendArea::iOnServiceKey(int32_t& iResult, int32_t& k, int iMouseX, int iMouseY) {
    switch (k) {
    case KEY_F1: {
        const int32_t r = rFutureTickServices().iRunPopMenu(sMenuText(true, m_iAreaCount, m_iLinkGroup), 0);
        // An empty choice, or F1 itself, ends here; passing F1 on would open the menu again from
        // within.
        if (r == 0 || r == KEY_F1) {
            k = 0;
            return false;
        }
        k = r;
        // The chosen key goes through the full key handling. As k is a reference, the screen sees
        // the chosen key, not F1, if it is left over.
        return bOnKey(iResult, k, iMouseX, iMouseY);
    }
    case KEY_SHIFT | KEY_F11: {
        const int32_t iKind = m_pNavigator ? m_pNavigator->m_CurStock.iGetKind() : -1;
        // For these kinds the analysis opens with the commodity's code, for others with an empty
        // one.
        const bool bStock = iKind == 0 || iKind == 1 || iKind == 2 || iKind == 5 || iKind == 112;
        N_Quote::rQuoteBlockServices().vOpenBasicAnalysis(
            bStock && m_tMain.m_pCommodity ? m_tMain.m_pCommodity->sGetCode() : std::string());
        k = 0;
        return false;
    }
    case KEY_CTRL | 'B':
        vRequestBackFill(true);
        // Restarts the timer, so that a periodic request does not follow right behind the forced
        // one.
        m_dwBackFillLast = N_Platform::dwGetTickCount();
        k = 0;
        return false;
    case KEY_CTRL | 'I':
        N_Frame::bRunServiceKey(k);
        k = 0;
        return false;
    case KEY_CTRL | 'Z':
    case KEY_ALT | 'X':
        vDumpTicks(k == (KEY_CTRL | 'Z'));
        k = 0;
        return false;
    case KEY_ALT | KEY_F10:
        if (!N_Quote::rQuoteBlockServices().bAddToUserStockGroup(m_tKey, -1))
            iBugOut(0, "[RT_TTick] 加入自選股群組失敗");
        k = 0;
        return false;
    case MOUSE_LBUTTON_DBLCLK:
        // A double click in hot area 0 of the logo acts as F1. Elsewhere the key is kept for the
        // screen, but the remaining handling in bOnKey is skipped.
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, iMouseX, iMouseY) == 0) {
            k = KEY_F1;
            return bOnKey(iResult, k, iMouseX, iMouseY);
        }
        return false;
    case MOUSE_RBUTTON_DOWN: {
        const int32_t r = rFutureTickServices().iRunPopMenu(sMenuText(false, m_iAreaCount, m_iLinkGroup), 14);
        // The choice is posted rather than handled here, so it comes back through the input queue
        // like a typed key.
        if (r != 0) bPostKey(r, 0);
        k = 0;
        return false;
    }
    default: break;
    }
    return kKeyNotTaken;
}

// Offers the key to each group in turn and stops at the first that takes it. True ends the area
// with iResult; false keeps it, and whatever k holds then (0 for none) is what the screen looks at
// next. The link groups and shared keys come last.
bool C_FutureTickTrendArea::bOnKey(int32_t& iResult, int32_t& k, int iMouseX, int iMouseY) {
    if (const int32_t r = iOnChartKey(k); r != kKeyNotTaken) return r != 0;
    if (const int32_t r = iOnPaneKey(k); r != kKeyNotTaken) return r != 0;
    if (const int32_t r = iOnScreenKey(iResult, k); r != kKeyNotTaken) return r != 0;
    if (const int32_t r = iOnServiceKey(iResult, k, iMouseX, iMouseY); r != kKeyNotTaken) return r != 0;
    auto bEnd = [&](int32_t r) {
        iResult = r;
        return true;
    };
    if (k >= K_LINK_OFF && k <= K_LINK_9) {
        m_iLinkGroup = k == K_LINK_OFF ? -1 : k - K_LINK_0;
        bSaveLinkSettings(m_iLinkGroup);
        // Tells the screen that the group changed; the number itself is in m_iLinkGroup.
        m_bLinkChanged = true;
        k = 0;
        return false;
    }
    // The 產品交流 pages of the menu; the screen stays.
    if (k >= 54017 && k <= 54019) {
        if (m_pNavigator) {
            C_ShuttleKeyinNavigator nav(*m_pNavigator);
            // The next screen is asked for but dropped, since these pages leave the area open.
            int iNext = 0;
            N_Frame::bHandleCommonScreenKey(k, iNext, nav, nullptr);
        }
        k = 0;
        return false;
    }
    // The keys every screen shares: the main screens and typed codes.
    int32_t r = 0;
    struct T_Jump {
        int32_t iKey, iScreen;
    };
    static const T_Jump kJumps[] = {{KEY_F5, 147}, {KEY_F6, 148}, {KEY_F7, 150}};
    for (const T_Jump& j : kJumps)
        if (k == j.iKey) r = j.iScreen;
    // The first character is handed to the input box, which starts the typed code with it.
    if ((k >= '0' && k <= '9') || k == '.') {
        if (!m_pNavigator) return false;
        C_ShuttleKeyinNavigator nav(*m_pNavigator);
        {
            // The inner block ends the box's life before the linked windows are told and the area
            // is left.
            N_Frame::C_KeyinID box;
            r = box.iKeyIn(k, nav);
        }
        // A result of 0 or less means no screen was chosen; the key is used up.
        if (r <= 0) {
            k = 0;
            return false;
        }
    }
    // Both the function keys and typed codes come through here, so linked windows learn of the
    // commodity before the screen changes.
    if (r > 0) {
        if (m_pNavigator) {
            vBroadcastLinkedCommodity(*m_pNavigator);
            m_pNavigator->rLinkageMark() = 0;
        }
        return bEnd(r);
    }
    return false;
}

// Writes ticks to the debug output. The two-day form prints the places where time runs backwards,
// the same-day form the ticks in order.
void C_FutureTickTrendArea::vDumpTicks(bool bTwoDays) {
    N_ApKernel::C_Tick t;
    if (m_tMain.m_pCommodity) m_tMain.m_pCommodity->oGetTick(t, nullptr);
    if (t.pGetData()) t.pGetData()->vSetRange(bTwoDays ? N_ApKernel::kszRangeTwoDays : N_ApKernel::kszRangeSameDay);
    // The field indexes of the bound contract also fit this handle, as both come from the same
    // commodity's default ticks.
    const int* f = m_tMain.m_aiTick;
    N_ChartGUI::C_TickPass pass(&t);
    const int n = t.iGetCount();
    int iBack = 0;
    int32_t iPrevious = 0;
    if (bTwoDays) iBugOut(0, "KernelTickSize[%d] ScreenTickSize[%d]", n, m_pChart->m_pMaster ? m_pChart->m_pMaster->m_oData.iTickCount : 0);
    for (int i = 0; i < n; ++i) {
        N_ApKernel::C_TickRow r = t.oGetRow(i);
        const int32_t iTime = r.iGetInt32ByIndex(f[T_FutureTickBinding::T_TIME]);
        // A time lower than the one before marks a break, such as a new day: 134500 followed by
        // 84500 counts once. The first tick has nothing to compare with.
        const bool bBack = i > 0 && iTime < iPrevious;
        iPrevious = iTime;
        if (bBack) ++iBack;
        if (bTwoDays && bBack)
            iBugOut(0, "[%d] T:[%d]B:[%d]S:[%d]P:[%d]V:[%d]◢█◣", i, iTime,
                    r.iGetInt32ByIndex(f[T_FutureTickBinding::T_BID]), r.iGetInt32ByIndex(f[T_FutureTickBinding::T_ASK]),
                    r.iGetInt32ByIndex(f[T_FutureTickBinding::T_PRICE]),
                    r.iGetInt32ByIndex(f[T_FutureTickBinding::T_VOLUME]));
        // The first tick and those that run backwards are left out of the same-day list.
        if (!bTwoDays && i > 0 && !bBack)
            iBugOut(0, "期貨走勢圖Tick[%d]:價:%d, 均價:%d, 成交量:%d", i,
                    r.iGetInt32ByIndex(f[T_FutureTickBinding::T_PRICE]), m_pChart->iGetSubSeriesValue(i),
                    r.iGetInt32ByIndex(f[T_FutureTickBinding::T_VOLUME]));
    }
    // The closing line carries the number of backward steps, not the number of ticks.
    iBugOut(0, bTwoDays ? "雙日ShowTick打完收工[%d]" : "同日ShowTick打完收工[%d]", iBack);
}
