/*
 * Lists the ticks of one index for two screens, 493 for international indices and 543 for Taiwan
 * ones; m_eScreen picks the names, columns, formats and exits. iRunDetail builds the screen,
 * vInitial loads the settings and lays it out, vStart binds the commodity to the row source, and
 * iRun drives the rest. The row source hands out one row object, from which one item per column
 * reads its tick through tReadRow and fills its cell. Key and reload handlers answer with a screen
 * code, where 0 means stay. The day mode and the lower panel are kept in the settings, written
 * after 'L' and by the destructor.
 */
#include "screens/indextick/IndexTickDetail.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "feed/NameID.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/SharedSettingRows.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "frame/WebPages.h"
#include "gui/Clock.h"
#include "gui/GridViewEntity.h"
#include "gui/Lable.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/indextick/IndexTickPanels.h"
#include "screens/indextick/IndexTickScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickFieldAccess.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace N_IndexTickDetail {

namespace {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_Lable;
using N_GUI::N_Controls::T_CellInfo;
using R = T_TickDetailRow;

int32_t iKey(const char* psz) { return iKeyNameToCodeSafe(psz); }

// "%f" of a double, bounded: the largest doubles print some 310 digits.
std::string sPrintF(double d) {
    char sz[400];
    std::snprintf(sz, sizeof sz, "%f", d);
    return sz;
}

// The record's row and the one before it, read inside one open pass of the
// store.
struct T_Read {
    // A row that cannot be read leaves this false and the numbers 0, so the cells stay empty.
    bool bExists = false;
    int64_t a[R::F_COUNT] = {0, 0, 0, 0, 0};
    double dAmount = 0;         // 493: 成交金額 as a double
    int64_t iPreviousAmount = 0;  // 543: the previous row's 總成交金額 (0 for row 0)
};

// Copies what the columns need out of the store, so that no item has to touch a tick row once the
// pass is closed.
T_Read tReadRow(const R& r) {
    T_Read t;
    t.bExists = N_TickDetail::bReadTickRow(r, [&](const N_ApKernel::C_TickRow& row) {
        for (int i = 0; i < R::F_COUNT; ++i) t.a[i] = iGetTickFieldInt(row, r.aiField[i]);
        t.dAmount = dGetTickFieldDouble(row, r.aiField[R::F_AMOUNT]);
        // Row 0 has no predecessor; its previous amount stays 0 and its own amount is then the
        // whole cumulative one.
        if (r.iRow > 0 && N_ChartGUI::bRowExists(*r.pTick, r.iRow - 1))
            t.iPreviousAmount = iGetTickFieldInt(r.pTick->oGetRow(r.iRow - 1), r.aiField[R::F_AMOUNT]);
    });
    return t;
}

using T_Item = N_TickDetail::C_DetailCellItem<R, T_Read, tReadRow>;

// The market clock's seconds count, split as the program splits it (its
// UTC breakdown would read five hours late).
void vSplitMarketSeconds(int64_t s, int& h, int& m, int& sec) {
    const struct tm tm = tmOfSecondsCount(s);
    h = tm.tm_hour, m = tm.tm_min, sec = tm.tm_sec;
}

// Splits a plain count of seconds since midnight: 48600 gives 13, 1800 / 60 = 30 and 0, that is
// 13:30:00.
void vSplitSecondsOfDay(int64_t s, int& h, int& m, int& sec) {
    h = static_cast<int>(s / 3600), m = static_cast<int>(s % 3600 / 60), sec = static_cast<int>(s % 60);
}

// The two screens store time differently: 543 as seconds of the day, 493 as the market clock's
// seconds count, which also carries the date. The name given to T_Item, here and in the items
// below, reappears as the second value of a column in vLayout; change both together.
struct C_TimeItem : T_Item {
    explicit C_TimeItem(bool bSecondsOfDay) : T_Item(bSecondsOfDay ? "成交時間" : "時間"), m_bSecondsOfDay(bSecondsOfDay) {}
    void vCell(const R& r, const T_Read& t, T_CellInfo* p) override {
        N_TickDetail::vSetTickTimeCell(p, r, t.bExists, t.a[R::F_TIME],
                                       m_bSecondsOfDay ? vSplitSecondsOfDay : vSplitMarketSeconds);
    }
    bool m_bSecondsOfDay;
};

// A price of 0 counts as no trade and leaves the cell empty. The colour is the one szFormatPrice
// leaves in iColor after it was given the reference price.
struct C_TradeItem : T_Item {
    C_TradeItem() : T_Item("成交價") {}
    void vCell(const R& r, const T_Read& t, T_CellInfo* p) override {
        const int64_t v = t.a[R::F_PRICE];
        if (!t.bExists || v == 0) return;
        int iColor = 15;
        p->strData = szFormatPrice(v, r.iReference, r.iDecimals, iColor);
        p->iTextColor = iColor;
        // 493: the trade mode's letter after the price ("S"); N or 0 adds nothing.
        const char c = static_cast<char>(t.a[R::F_MODE] & 0xFF);
        if (r.eScreen == D_NATIONAL && c != 0 && c != 'N') p->strData += c;
    }
};

// The change against the reference price; an unchanged price leaves the cell empty rather than
// showing 0. With a reference of 10000, a price of 10050 gives d = 50, a "+" and colour 12, while
// 9950 gives d = -50 and colour 11.
struct C_UpDownRateItem : T_Item {
    C_UpDownRateItem() : T_Item("漲跌") {}
    void vCell(const R& r, const T_Read& t, T_CellInfo* p) override {
        const int64_t v = t.a[R::F_PRICE];
        if (!t.bExists || v == 0 || v == r.iReference) return;
        const int64_t d = v - r.iReference;
        int iColor = 15;
        // Only a rise gets its sign here. The reference passed is 0 because d is already a
        // difference, and iColor is not used afterwards: the sign of d picks the colour.
        p->strData = (d > 0 ? "+" : "") + szFormatPrice(d, 0, r.iDecimals, iColor);
        p->iTextColor = d > 0 ? 12 : 11;
        p->iBackColorKind = 0xFFFF;
    }
};

// 493's fourth column: the tick's volume or amount.
struct C_VolincItem : T_Item {
    C_VolincItem() : T_Item("成交量") {}
    void vCell(const R& r, const T_Read& t, T_CellInfo* p) override {
        // bVolume is set per index in vSetCommodity and also selects the total in dGetTotal, so
        // column and title show the same kind of value.
        const double v = r.bVolume ? static_cast<double>(t.a[R::F_VOLUME]) : t.dAmount;
        if (!t.bExists || t.a[R::F_PRICE] == 0 || v == 0) return;
        p->strData = sFormatDecimalTrimmed(v);
        p->iTextColor = 15;
    }
};

// 543's fourth column: up to 13:30:00 the tick's own amount (the cumulative
// one less the previous tick's), after it the cumulative amount.
struct C_AmountItem : T_Item {
    C_AmountItem() : T_Item("總成交金額") {}
    void vCell(const R&, const T_Read& t, T_CellInfo* p) override {
        int64_t m = t.a[R::F_AMOUNT];
        // A cumulative 5000 after 4200 shows 800. When the cumulative amount is below the previous
        // one the subtraction is skipped, so no negative amount appears. 48600 itself still counts
        // as before the limit.
        if (t.a[R::F_TIME] <= 48600 && m >= t.iPreviousAmount) m -= t.iPreviousAmount;
        // Two equal cumulative amounts give m = 0, and the cell stays empty.
        if (!t.bExists || t.a[R::F_PRICE] == 0 || m == 0) return;
        p->strData = sFormatThousandths(static_cast<double>(m) / 1000);
        p->iTextColor = 15;
    }
};

}  // namespace

// Prints with six decimals and strips the zeros at the end of the fraction: 1234.5 becomes
// "1234.500000" and then "1234.5", 1200 becomes "1200". Zeros before the point are never touched,
// because only the fraction is trimmed.
std::string sFormatDecimalTrimmed(double d) {
    const std::string s = sPrintF(d);
    const size_t uDot = s.find('.');
    if (uDot == std::string::npos) return s;
    std::string sFraction = s.substr(uDot + 1);
    while (!sFraction.empty() && sFraction.back() == '0') sFraction.pop_back();
    return sFraction.empty() ? s.substr(0, uDot) : s.substr(0, uDot) + "." + sFraction;
}

// Keeps three decimals by cutting, not rounding: 12.345678 gives f = 345678, 345678 / 1000 = 345
// and "12.345". A fraction of zero drops the point as well, so 12 prints as "12", but 12.5 keeps
// its zeros as "12.500".
std::string sFormatThousandths(double d) {
    const std::string s = sPrintF(d);
    const size_t uDot = s.find('.');
    if (uDot == std::string::npos) return s;
    const int f = std::atoi(s.c_str() + uDot + 1);
    if (f == 0) return s.substr(0, uDot);
    char sz[16];
    // atoi loses leading zeros and %03d puts them back: "045000" reads as 45000, becomes 45 and
    // prints ".045".
    std::snprintf(sz, sizeof sz, ".%03d", f / 1000);
    return s.substr(0, uDot) + sz;
}

// ---- the row source ------------------------------------------------------------------

C_IndexDetailData::C_IndexDetailData(E_Detail e) {
    m_tRow.eScreen = e;
    m_vItems.push_back(new C_TimeItem(e == D_TAIWAN));
    m_vItems.push_back(new C_TradeItem());
    m_vItems.push_back(new C_UpDownRateItem());
    if (e == D_NATIONAL) m_vItems.push_back(new C_VolincItem());
    else m_vItems.push_back(new C_AmountItem());
    // The row points at this object's own tick store, so a copied or moved object would still
    // refer to the old one.
    m_tRow.pTick = &m_oTick;
}

C_IndexDetailData::~C_IndexDetailData() = default;

// A null p keeps the commodity bound earlier and only binds the range again; with none bound yet
// nothing happens.
void C_IndexDetailData::vSetCommodity(C_Commodity* p, const char* pszRange) {
    if (p) m_tRow.pCommodity = p;
    if (!m_tRow.pCommodity) return;
    const bool bNational = m_tRow.eScreen == D_NATIONAL;
    // The names stand in the order of the R::F_ constants that index aiField: time, price, amount,
    // mode, volume. A name in the wrong place would fill another column.
    static const char* const kNational[R::F_COUNT] = {"時間", "成交價", "成交金額", "交易模式", "成交量"};
    // 543 binds neither trade mode nor volume, and its amount is the cumulative one, which is why
    // C_AmountItem needs the previous row.
    static const char* const kTaiwan[R::F_COUNT] = {"成交時間", "成交價", "總成交金額", nullptr, nullptr};
    if (bNational) vBindTicks(m_tRow, pszRange, kNational);
    else vBindTicks(m_tRow, pszRange, kTaiwan);
    if (bNational) {
        iBugOut(0, "國指分時%s", pszRange ? pszRange : "");
        const std::string& sSymbol = m_tRow.pCommodity->rNameID().sName;
        m_tRow.bVolume = N_IndexTick::bIntlIndexShowsVolume(sSymbol);
        iBugOut(0, m_tRow.bVolume ? "SymbolId[%s] 顯示成交量" : "SymbolId[%s] 顯示成交金額", sSymbol.c_str());
    }
}

// The same row object is returned for every index, so the result describes row i only until the
// next call.
void* C_IndexDetailData::pGetRow(int32_t i) {
    m_tRow.iRow = i;
    return &m_tRow;
}

// The tick time of a row, or 0 when there is none. Rows out of range are pulled in rather than
// refused, since vUpdateDateLabel asks for pages that may not exist: of 50 rows, 70 becomes 49 and
// -20 becomes 1. With an empty store the second range check ends in 0.
int32_t C_IndexDetailData::iGetRowTime(int32_t iRow) {
    if (!m_oTick.bIsUsable()) return 0;
    // The pass stays open over both the count and the read, so the row is checked and fetched in
    // the same pass.
    N_ChartGUI::C_TickPass pass(&m_oTick);
    const int n = m_oTick.iGetCount();
    if (iRow >= n) iRow = n - 1;
    if (iRow < 0) iRow = 1;
    if (iRow >= n || !N_ChartGUI::bRowExists(m_oTick, iRow)) return 0;
    return static_cast<int32_t>(iGetTickFieldInt(m_oTick.oGetRow(iRow), m_tRow.aiField[R::F_TIME]));
}

double C_IndexDetailData::dGetTotal() {
    if (!m_tRow.pCommodity) return 0;
    N_ApKernel::C_CurStatus c;
    m_tRow.pCommodity->oGetCurStatus(c);
    const bool bVolume = m_tRow.eScreen == D_NATIONAL && m_tRow.bVolume;
    // Looked up by name once and then kept in the row; 0 means not looked up yet.
    if (m_tRow.iTotalField == 0) m_tRow.iTotalField = c.iGetIndexByName(bVolume ? "總成交量" : "總成交金額");
    return bVolume ? static_cast<double>(iGetCurFieldInt(c, m_tRow.iTotalField))
                   : dGetCurFieldDouble(c, m_tRow.iTotalField);
}

// ---- the title -----------------------------------------------------------------------

// 493 keeps "總金額:" also over a volume; the date keeps its pen's default size.
C_IndexDetailTitle::C_IndexDetailTitle(E_Detail e)
    : C_TickDetailTitle({L_COUNT, L_TITLE, L_NAME, L_VALUE, L_CAPTION, "總金額:", 14, 5.5, L_DATE}), m_eScreen(e) {}

void C_IndexDetailTitle::vSetRect(int32_t x, int32_t y, int32_t W, int32_t h) {
    C_TickDetailTitle::vSetRect(x, y, W, h);
    const int d = m_iFontSize;
    // The date stands to the right of the title's left edge by 8.5 font sizes plus 12: at size 16
    // that is 136 + 12 = 148, with a width of 48.
    m_apLabel[L_DATE]->vSetRect(x + static_cast<int>(8.5 * d) + 12, y, 3 * d, d);
}

void C_IndexDetailTitle::vSetDate(const char* psz) { m_apLabel[L_DATE]->vSetText(psz ? psz : ""); }

void C_IndexDetailTitle::vSetTotal(double d) {
    // Uses the same formatter as the fourth column of the screen, so total and rows read alike.
    vShowTotal(m_eScreen == D_NATIONAL ? sFormatDecimalTrimmed(d) : sFormatThousandths(d));
}

// ---- the screen ----------------------------------------------------------------------

C_IndexDetailScreen::C_IndexDetailScreen(E_Detail e)
    : C_TickDetailScreen(nullptr, kBackFillMs),
      m_eScreen(e),
      m_pTitle(std::make_unique<C_IndexDetailTitle>(e)),
      m_pData(std::make_unique<C_IndexDetailData>(e)) {
    // The base class reaches the title through this plain pointer; m_pTitle owns it.
    m_pTitleLine = m_pTitle.get();
}

C_IndexDetailScreen::~C_IndexDetailScreen() {
    // Saved only once vInitial has run to its end, so a screen that failed while starting does not
    // write half-loaded values over the stored ones.
    if (m_bInitDone) bSaveSettings();
    // m_pData is destroyed after this body; the grid is detached first so that it does not keep a
    // pointer to it.
    m_pGrid->m_pEntity->vSetDataSource(nullptr);
}

const char* C_IndexDetailScreen::pszTableName() const {
    return m_eScreen == D_NATIONAL ? "國際指數Tick走勢圖" : "台盤指數Tick走勢圖";
}

void C_IndexDetailScreen::vInitial(C_SHUTTLE* pNavigator) {
    // Set before vLoadSettings, so that today's range stands when no day mode is stored.
    m_sDayMode = N_ApKernel::kszRangeToday;
    m_pNavigator = pNavigator;
    vLoadSettings();
    const int f = iGetFontSize();
    // 0 marks an unusable font size; the layout and the border then fall back to 16.
    m_iFontSize = f > 0 ? f : 0;
    if (pNavigator && m_eScreen == D_NATIONAL) {
        // 493 takes its identity from the navigator here and keeps a copy for vStart. 543 reads
        // the navigator's current stock only in vStart.
        const T_IdText t = pNavigator->GetCurId();
        m_pId = std::make_unique<T_NameID>();
        m_pId->iID = t.iId;
        m_pId->sName = t.sText;
    }
    vLayout();
    vRestartBackFill();
    m_bInitDone = true;
}

void C_IndexDetailScreen::vLoadSettings() {
    m_iLower = LOWER_ALL;
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    if (C_DataSetTable* t = ds.pFindTable(pszTableName())) {
        C_DataSetRow r = t->tBegin();
        if (r.bIsValid()) m_sDayMode = r.tGetCell("天數").sGetString();
    }
    std::string sLower;
    // The loop does not stop at a hit, so the last "Lower_Status" row counts.
    if (C_DataSetTable* t = ds.pFindTable("共用設定"))
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "Lower_Status") sLower = r.tGetCell("Data").sGetString();
    m_iLower = iLowerPanelByName(sLower);
}

bool C_IndexDetailScreen::bSaveSettings() {
    // Written while a layout loads, the file would overwrite the scenario's.
    if (N_Frame::bLayoutReloadPending()) return false;
    const char* pszLower = pszLowerPanelName(m_iLower);
    C_DataSet ds;
    // The stored set is loaded first and changed in place, so the tables of other screens are
    // written back with it.
    C_ScreenSetting::bLoadSetting(ds);
    if (C_DataSetTable* t = ds.pFindTable(pszTableName())) {
        C_DataSetRow r = t->tBegin();
        // In an existing table only the day mode changes; its other columns keep what they hold.
        if (r.bIsValid()) r.tGetCell("天數").vSetString(m_sDayMode);
    } else {
        // A new table needs its columns before the row is appended and its cells are filled.
        t = ds.pTable(pszTableName());
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("天數", "");
        ref.bAddStringColumn("顯示模式", "");
        ref.bAddStringColumn("游標狀態", "");
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        r.tGetCell("天數").vSetString(m_sDayMode);
        r.tGetCell("顯示模式").vSetString("交易盤寬度");
        r.tGetCell("游標狀態").vSetString("顯示游標");
    }
    vSetSharedLowerStatus(ds, pszLower);
    return C_ScreenSetting::bSaveSetting(ds);
}

void C_IndexDetailScreen::vLayout() {
    const int p = m_iFontSize > 0 ? m_iFontSize : 16;
    m_pTitle->vSetFontSize(p);
    vLayoutArea(*m_pTitle, p);
    // The third value of a column equals its heading's width, with a Chinese character counted as
    // two: six blanks and two characters make 10.
    const bool bNational = m_eScreen == D_NATIONAL;
    // 493's "      金額" stands also over volumes.
    vSetDetailColumns({{" 時  間 ", bNational ? "時間" : "成交時間", 8, 0},
                       {"      指數", "成交價", 10, 1},
                       {"    漲跌", "漲跌", 8, 1},
                       {"      金額", bNational ? "成交量" : "總成交金額", 10, 1}});
}

void C_IndexDetailScreen::vRedrawAll() {
    vClearScreen();
    m_pGrid->vDraw();
    vShowTotal();
    // C_END is none of the keys vUpdateDateLabel tests for, so it takes the last branch, the page
    // at the end of the list.
    vUpdateDateLabel(iKey("C_END"));
    m_pTitle->vDraw();
    vDrawAreaBorder(m_iFontSize > 0 ? m_iFontSize : 16);
}

// Shows the month and day of the page that key k leads to; only the two-day range needs it, other
// ranges clear the label. The target row is worked out from the grid's present start, so this must
// run before the grid handles the key.
void C_IndexDetailScreen::vUpdateDateLabel(int32_t k) {
    if (m_sDayMode != N_ApKernel::kszRangeTwoDays) {
        m_pTitle->vSetDate("");
        return;
    }
    N_GUI::N_Controls::C_GridViewEntity& g = *m_pGrid->m_pEntity;
    const int n = m_pData->iGetRowCount(), s = g.iGetAttribute("資料顯示起始位置");
    const int kRows = g.iGetAttribute("資料顯示數量");
    // No rows per page (no layout yet): no page, no date.
    if (kRows <= 0) {
        m_pTitle->vSetDate("");
        return;
    }
    // With 20 rows a page and 95 ticks the last branch gives 20 * (4 - 1) + 1 = 61. With 10 ticks
    // it gives -19, and a page up from row 10 gives -10; iGetRowTime turns both into row 1.
    const int r = k == KEY_PGUP ? s - kRows : k == KEY_PGDN ? s + kRows : k == iKey("C_HOME") ? 0
                                                                               : kRows * (n / kRows - 1) + 1;
    const int32_t t = m_pData->iGetRowTime(r);
    char sz[16] = "00/00";
    // Without a tick time the label stays "00/00".
    if (t != 0) {
        const struct tm tm = tmOfSecondsCount(t);
        std::snprintf(sz, sizeof sz, "%02d/%02d", tm.tm_mon + 1, tm.tm_mday);
    }
    m_pTitle->vSetDate(sz);
    iBugOut(0, "%s", sz);
}

void C_IndexDetailScreen::vBackFill(bool bForced) {
    m_vBackFills.emplace_back(bForced ? "強迫回補" : "正常回補");
    N_ApKernel::C_Tick& t = m_pData->m_oTick;
    // An unusable store is only logged; on 543 the request below still goes out for the commodity.
    if (t.bIsUsable()) t.vForEachTickData(bForced ? "強迫回補" : "正常回補");
    else iBugOut(0, "沒有 construct Tick");
    if (m_eScreen == D_TAIWAN && m_pCommodity) vReqTickBackFillAll(*m_pCommodity, bForced, false);
}

bool C_IndexDetailScreen::bTitleMarkHit(int32_t x, int32_t y) const { return m_pTitle->bHitMark(x, y); }

void C_IndexDetailScreen::vFollowNewTicks() {
    N_GUI::N_Controls::C_GridViewEntity& g = *m_pGrid->m_pEntity;
    const int k = g.iGetAttribute("資料顯示數量");
    // Also guards the divisions below against 0.
    if (k <= 0) return;
    const int n = m_pData->iGetRowCount(), s = g.iGetAttribute("資料顯示起始位置");
    const int iPages = n / k, iCurrent = s / k;
    // Pages on only when the view stands on the last known page and a further one has begun. With
    // 20 rows a page, start 40 and m_iLastPage 2, the 60th tick makes iPages 3 and the grid moves.
    // Someone reading an earlier page is left there.
    if (iCurrent == m_iLastPage && m_iLastPage < iPages) {
        m_iLastPage = iPages;
        vGridKey(KEY_PGDN);
    }
}

void C_IndexDetailScreen::vRefresh() {
    vRefreshTicks(N_IndexTick::bIndexTickDue(N_Platform::dwGetTickCount(), m_dwFillDue), pszName(), *m_pData);
}

std::string C_IndexDetailScreen::sBuildMenuText() const { return sDetailMenuText(false); }

// Answers a screen code to leave with, or 0 to stay. The order matters: page keys and the screen's
// own keys are taken before bSharedKey, and digits come last.
int32_t C_IndexDetailScreen::iOnKey(int32_t k) {
    const bool bNational = m_eScreen == D_NATIONAL;
    if (k == KEY_CLOSING) return SCREEN_START;
    if (k == KEY_ESC || k == KEY_SPACE) return bNational ? SCREEN_INTERNATIONAL_INDEX_TICK : SCREEN_INDEX_TICK;
    // The enum's value is the screen code itself, so redrawing means leaving and entering the same
    // screen again.
    if (k == KEY_REDRAW) return m_eScreen;
    if (k == 'L' || k == 'l') {
        // Steps through the six states 0 to 5 and from 5 back to 0; the choice is saved at once.
        m_iLower = (m_iLower + 1) % 6;
        vRelayout();
        bSaveSettings();
        return 0;
    }
    if (bPageKey(k)) {
        // The date of the page the grid moves to; the grid pages when the
        // key reaches it.
        vUpdateDateLabel(k);
        m_pTitle->vDraw();
        vGridKey(k);
        return 0;
    }
    if (k == iKey("F9")) return bNational ? SCREEN_MINUTE_CHART : 0;
    if (k == iKey("S_F11")) {
        N_Frame::vOpenWebPage("基本分析", "");
        return 0;
    }
    if (k == iKey("C_T")) {
        if (!bNational) return 0;
        // The screen is built again; the destructor keeps the new mode.
        m_sDayMode = m_sDayMode == N_ApKernel::kszRangeTwoDays ? N_ApKernel::kszRangeToday : N_ApKernel::kszRangeTwoDays;
        return SCREEN_INTERNATIONAL_INDEX_TICK_DETAIL;
    }
    int32_t r = 0;
    // A shared key may be handled with r still 0, so the return value, not r, tells whether it was
    // taken.
    if (bSharedKey(k, r)) return r;
    if (!m_pNavigator || !((k >= '0' && k <= '9') || k == '.')) return 0;
    C_ShuttleKeyinNavigator nav(*m_pNavigator);
    N_Frame::C_KeyinID box;
    // The key that opened the box is passed in as its first character; a result of 0 or below
    // keeps the screen.
    r = box.iKeyInText(k, nav, T_StockInfoKeys(), "Tick分時明細");
    return r > 0 ? r : 0;
}

// Binding comes before the rest: the newest page can only be found once the row source has its
// ticks.
void C_IndexDetailScreen::vStart() {
    m_pCommodity.reset();
    if (m_eScreen == D_NATIONAL) {
        if (m_pId) m_pCommodity = std::make_unique<C_Commodity>(*m_pId);
    } else if (m_pNavigator) {
        m_pCommodity = std::make_unique<C_Commodity>(m_pNavigator->m_CurStock.tKey);
    }
    m_pData->vSetCommodity(m_pCommodity.get(), m_sDayMode.c_str());
    m_pTitle->vSetName(sCurText("名稱").c_str());
    m_sCode = m_pId ? m_pId->sName : m_pCommodity ? m_pCommodity->sGetCode() : std::string();
    // The page shown becomes the starting point for vFollowNewTicks.
    m_iLastPage = iShowNewestPage(m_pData.get());
}

// Turns a reload notice into the screen to go to, 0 when none applies. On 493 a changed kernel
// reopens this list with fresh data, while the clearing notice leads to the main quote screen.
int32_t C_IndexDetailScreen::iReloadResult(N_System::N_Channel::C_Channel& reload) {
    std::string sNotice;
    if (m_eScreen == D_NATIONAL) {
        const int32_t c = iCheckReloadNotice(reload, {{"InternationalKernel", SCREEN_INTERNATIONAL_INDEX_TICK_DETAIL}, {"InternationalKernel清盤", SCREEN_QUOTE_MAIN}}, &sNotice);
        if (c == SCREEN_INTERNATIONAL_INDEX_TICK_DETAIL) {
            N_Platform::vSleep(1);
            iBugOut(0, "InternationalKernel 異動 離開國際指數分時");
            return SCREEN_INTERNATIONAL_INDEX_TICK_DETAIL;
        }
        if (c == SCREEN_QUOTE_MAIN) {
            iBugOut(0, "★國際指數分時明細收到[%s]回報價★", sNotice.c_str());
            return SCREEN_QUOTE_MAIN;
        }
        return 0;
    }
    if (iCheckReloadNotice(reload, {{"台灣櫃檯", SCREEN_INDEX_TICK}, {"台灣上櫃", SCREEN_INDEX_TICK}, {"台灣上市", SCREEN_INDEX_TICK}}, &sNotice) ==
        SCREEN_INDEX_TICK) {
        // A reloaded market leads back to the chart, not to this list.
        N_Platform::vSleep(1);
        iBugOut(0, "台灣上市/台灣櫃檯 異動 離開台盤指數分時");
        return SCREEN_INDEX_TICK;
    }
    return 0;
}

}  // namespace N_IndexTickDetail

namespace {

// Runs one screen from entry to exit. The code to return is preset to the chart, 492 or 542, and
// an exception derived from std::exception leads back there instead of ending the caller.
int32_t iRunDetail(N_IndexTickDetail::E_Detail e, C_SHUTTLE* pNavigator) {
    const char* pszName = e == N_IndexTickDetail::D_NATIONAL ? "iIntlIndexTickDetail" : "iIndexTickList";
    const int32_t iBack = e == N_IndexTickDetail::D_NATIONAL ? 492 : 542;
    iBugOut(0, "[%s] IN", pszName);
    int32_t r = iBack;
    try {
        // Lives inside the try block, so its destructor, which saves the settings, has run before
        // the "OUT" line is logged, also after an exception.
        N_IndexTickDetail::C_IndexDetailScreen s(e);
        s.vInitial(pNavigator);
        r = s.iRun();
        iBugOut(0, "[%s] %s 明細筆數[%d] 總金額[%s]", pszName, s.m_sCode.c_str(), s.m_pData->iGetRowCount(),
                N_IndexTickDetail::sFormatThousandths(s.m_pData->dGetTotal()).c_str());
    } catch (const std::exception& ex) {
        iBugOut(0, "[Exception] %s() %s", pszName, ex.what());
        r = iBack;
    }
    iBugOut(0, "[%s] OUT", pszName);
    return r;
}

}  // namespace

int32_t iIntlIndexTickDetailScreen(C_SHUTTLE* pNavigator) {
    return iRunDetail(N_IndexTickDetail::D_NATIONAL, pNavigator);
}

int32_t iIndexTickListScreen(C_SHUTTLE* pNavigator) { return iRunDetail(N_IndexTickDetail::D_TAIWAN, pNavigator); }

// Registers both lists by entry name. The entries ignore their call argument and take the
// navigator from rReadyScreenShuttle at the time of the call, not at registration.
void vRegisterIndexTickDetailScreens() {
    vRegisterEntry("iInternationalIndexTickDetail", [](T_EntryCall&) {
        return iIntlIndexTickDetailScreen(&rReadyScreenShuttle());
    });
    vRegisterEntry("iTaiwanIndexTickList", [](T_EntryCall&) {
        return iIndexTickListScreen(&rReadyScreenShuttle());
    });
}
