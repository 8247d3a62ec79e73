#include "screens/indextick/EmergingTickDetail.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PageCycle.h"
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
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/indextick/EmergingTickPanels.h"
#include "screens/indextick/IndexTickPanels.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "frame/KeyinID.h"
#include "screens/quote/ShuttleKeyinNavigator.h"

#include <cstdio>
#include <ctime>

namespace N_OCS_Detail {

namespace {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_Lable;
using N_GUI::N_Controls::T_CellInfo;
using R = T_TickDetailRow;

constexpr const char* kszSettingFile = "OCS_TICK.set";

// One field of the record's row, read inside an open pass of the store.
struct T_Read {
    bool bExists = false;
    int64_t a[R::F_COUNT] = {0, 0, 0, 0, 0};
};

T_Read tReadRow(const R& r) {
    T_Read t;
    t.bExists = N_TickDetail::bReadTickRow(r, [&](const N_ApKernel::C_TickRow& row) {
        for (int i = 0; i < R::F_COUNT; ++i) t.a[i] = N_OCS_Tick::iTickInt(row, r.aiField[i]);
    });
    return t;
}

using T_Item = N_TickDetail::C_DetailCellItem<R, T_Read, tReadRow>;

// Broken down as UTC: the kernel keeps seconds after the local midnight,
// which read as the local clock.
void vSplitLocalSeconds(int64_t s, int& h, int& m, int& sec) {
    const time_t tt = static_cast<time_t>(s);
    struct tm tm {};
    gmtime_r(&tt, &tm);
    h = tm.tm_hour, m = tm.tm_min, sec = tm.tm_sec;
}

struct C_TimeItem : T_Item {
    C_TimeItem() : T_Item("時間") {}
    void vCell(const R& r, const T_Read& t, T_CellInfo* p) override {
        N_TickDetail::vSetTickTimeCell(p, r, t.bExists, t.a[R::F_TIME], vSplitLocalSeconds);
    }
};

struct C_PriceItem : T_Item {
    C_PriceItem(const char* pszName, int iField, bool bDashForZero)
        : T_Item(pszName), m_iField(iField), m_bDash(bDashForZero) {}
    void vCell(const R& r, const T_Read& t, T_CellInfo* p) override {
        if (!t.bExists) return;
        const int64_t v = t.a[m_iField];
        if (v == 0) {
            if (m_bDash) {
                p->strData = "-";
                p->iTextColor = 15;
            }
            return;
        }
        int iColor = 15;
        p->strData = szFormatTickPrice(v, r.iReference, r.iDecimals, iColor);
        p->iTextColor = iColor;
    }
    int m_iField;
    bool m_bDash;
};

struct C_VolincItem : T_Item {
    C_VolincItem() : T_Item("現成交量") {}
    void vCell(const R& r, const T_Read& t, T_CellInfo* p) override {
        if (!t.bExists) return;
        const int64_t q = t.a[R::F_VOLUME], pr = t.a[R::F_PRICE];
        if (pr == 0 || q == 0) return;
        p->strData = std::to_string(q);
        p->iTextColor = bAskSide(pr, t.a[R::F_BID], t.a[R::F_ASK], r.iReference) ? 12 : 11;
    }
};

}  // namespace

std::string szFormatTickPrice(int64_t iValue, int64_t iReference, int iDecimals, int& iColor) {
    return szFormatPrice(iValue, iReference, iDecimals, iColor);
}

bool bAskSide(int64_t p, int64_t b, int64_t a, int64_t r) {
    if (p <= 0) return false;
    if (b == 0) return a == 0 && p >= r;
    if (a == 0) return true;
    if (b == 999999) return true;
    if (a == 999999) return false;
    return 2 * p >= a + b;
}

// ---- the row source ------------------------------------------------------------------

C_OCS_DetailDataProcess::C_OCS_DetailDataProcess() {
    m_vItems.push_back(new C_TimeItem());
    m_vItems.push_back(new C_PriceItem("委買價一", R::F_BID, true));
    m_vItems.push_back(new C_PriceItem("委賣價一", R::F_ASK, true));
    m_vItems.push_back(new C_PriceItem("成交價", R::F_PRICE, false));
    m_vItems.push_back(new C_VolincItem());
    m_tRow.pTick = &m_oTick;
}

C_OCS_DetailDataProcess::~C_OCS_DetailDataProcess() = default;

void C_OCS_DetailDataProcess::vSetCommodity(C_Commodity* p, const char* pszRange) {
    if (p) m_tRow.pCommodity = p;
    if (!m_tRow.pCommodity) return;
    static const char* const kNames[R::F_COUNT] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
    vBindTicks(m_tRow, pszRange, kNames);
}

void* C_OCS_DetailDataProcess::pGetRow(int32_t i) {
    m_tRow.iRow = i;
    return &m_tRow;
}

int64_t C_OCS_DetailDataProcess::iGetTotalVolume() {
    if (!m_tRow.pCommodity) return 0;
    N_ApKernel::C_CurStatus c;
    m_tRow.pCommodity->oGetCurStatus(c);
    if (m_tRow.iTotalField == 0) m_tRow.iTotalField = c.iGetIndexByName("總成交量");
    return c.iGetInt32ByIndex(m_tRow.iTotalField);
}

// ---- the title -----------------------------------------------------------------------

C_OCS_DetailTitle::C_OCS_DetailTitle()
    : C_TickDetailTitle({L_COUNT, L_TITLE, L_NAME, L_VALUE, L_CAPTION, "總量：", 15, 8.0}) {}

void C_OCS_DetailTitle::vSetTotal(int64_t v) { vShowTotal(std::to_string(v)); }

// ---- the screen ----------------------------------------------------------------------

C_OCS_TickDetail::C_OCS_TickDetail(C_SHUTTLE* pNavigator)
    : C_TickDetailScreen(pNavigator, kBackFillMs),
      m_pTitle(std::make_unique<C_OCS_DetailTitle>()),
      m_pData(std::make_unique<C_OCS_DetailDataProcess>()),
      m_pCodeLabel(std::make_unique<C_Lable>()) {
    m_pTitleLine = m_pTitle.get();
    vLoadSettings();
    const int f = iGetFontSize();
    m_iFontSize = f > 0 ? f : 0;
    vLayout();
    vRestartBackFill();
}

C_OCS_TickDetail::~C_OCS_TickDetail() {
    bSaveSettings();
    m_pGrid->m_pEntity->vSetDataSource(nullptr);
}

void C_OCS_TickDetail::vLoadSettings() {
    m_iLower = LOWER_ALL;
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds, kszSettingFile)) return;
    if (C_DataSetTable* t = ds.pFindTable("Lower設定")) {
        C_DataSetRow r = t->tBegin();
        if (r.bIsValid()) m_iLower = iLowerPanelByName(r.tGetCell("LowerFlag").sGetString());
    }
}

bool C_OCS_TickDetail::bSaveSettings() {
    // Written while a layout loads, the file would overwrite the scenario's.
    if (N_Frame::bLayoutReloadPending()) return false;
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds, kszSettingFile);
    C_DataSetTable* t = ds.pFindTable("Lower設定");
    if (!t) {
        t = ds.pTable("Lower設定");
        C_DataSetTableRef(t).bAddStringColumn("LowerFlag", "");
    }
    C_DataSetRow r = t->tBegin();
    if (!r.bIsValid()) {
        r.vAppendRow();
        r = t->tBegin();
    }
    r.tGetCell("LowerFlag").vSetString(pszLowerPanelName(m_iLower));
    return C_ScreenSetting::bSaveSetting(ds, kszSettingFile);
}

void C_OCS_TickDetail::vLayout() {
    const int p = m_iFontSize > 0 ? m_iFontSize : 16;
    const int Ws = iGetScreenWidth(), Hs = iGetScreenHeight();
    m_pTitle->vSetFontSize(p);
    vLayoutArea(*m_pTitle, p);
    N_GUI::N_Controls::C_GridViewEntity& g = *m_pGrid->m_pEntity;
    g.vSetOption("欄位游標不循環");
    m_pCodeLabel->vSetFontSize(p);
    m_pCodeLabel->vSetTextColor(15);
    const int w3 = (p / 2) * 6;
    m_pCodeLabel->vSetRect(Ws - w3 - 1, Hs - p - 1, w3, p);
    vSetDetailColumns({{"時間", "時間", 10, 2},
                       {"買進", "委買價一", 7, 2},
                       {"賣出", "委賣價一", 7, 2},
                       {"成交", "成交價", 7, 2},
                       {"量", "現成交量", 8, 1}});
}

void C_OCS_TickDetail::vRedrawAll() {
    vClearScreen();
    m_pGrid->vDraw();
    vShowTotal();
    m_pTitle->vDraw();
    vDrawAreaBorder(m_iFontSize > 0 ? m_iFontSize : 16);
    vShowCodeLabel();
}

void C_OCS_TickDetail::vShowCodeLabel() {
    if (m_iLower == LOWER_NONE || m_iLower == LOWER_NEWS) return;
    m_pCodeLabel->vSetText(m_sCode);
    m_pCodeLabel->vDraw();
}

void C_OCS_TickDetail::vBackFill(bool bForced) {
    const char* pszMode = bForced ? "強迫回補" : "正常回補";
    m_vBackFills.emplace_back(pszMode);
    N_ApKernel::C_Tick& t = m_pData->m_oTick;
    if (t.bIsUsable()) t.vForEachTickData(pszMode);
    else iBugOut(0, "沒有 construct Tick");
}

bool C_OCS_TickDetail::bTitleMarkHit(int32_t x, int32_t y) const { return m_pTitle->bHitMark(x, y); }

void C_OCS_TickDetail::vFollowNewTicks() {
    N_GUI::N_Controls::C_GridViewEntity& g = *m_pGrid->m_pEntity;
    const int k = g.iGetAttribute("資料顯示數量");
    if (k <= 0) return;
    const int n = m_pData->iGetRowCount(), s = g.iGetAttribute("資料顯示起始位置");
    const int iPages = n / k, iCurrent = s / k;
    iBugOut(0, "[興櫃],[資料起始]第%d筆, [總共]%d筆", s, n);
    if (iPages != iCurrent + 1) return;
    while (m_iPagesFollowed < iPages) {
        vGridKey(KEY_PGDN);
        ++m_iPagesFollowed;
    }
}

void C_OCS_TickDetail::vRefresh() {
    vRefreshTicks(bCountdownExpired(N_Platform::dwGetTickCount(), m_dwFillStart, m_dwFillDue), "iEmergingTickDetail",
                  *m_pData);
}

std::string C_OCS_TickDetail::sBuildMenuText() const { return sDetailMenuText(true); }

int32_t C_OCS_TickDetail::iOnKey(int32_t k) {
    if (k == KEY_CLOSING) return SCREEN_START;
    if (k == KEY_ESC || k == KEY_SPACE) return SCREEN_EMERGING_TICK;
    if (k == KEY_REDRAW) return SCREEN_EMERGING_STOCK;
    if (k == 'L' || k == 'l') {
        m_iLower = iNextLowerPanel(m_iLower);
        vRelayout();
        vShowCodeLabel();
        return 0;
    }
    if (bPageKey(k)) {
        vGridKey(k);
        return 0;
    }
    int32_t r = 0;
    if (bSharedKey(k, r)) return r;
    // Every other key opens the typed-code entry on this screen, ENTER too.
    if (!m_pNavigator || k <= 0 || k > 0xFF) return 0;
    C_ShuttleKeyinNavigator nav(*m_pNavigator);
    N_Frame::C_KeyinID box;
    r = box.iKeyInText(k, nav, T_StockInfoKeys(), "Tick分時明細");
    return r > 0 ? r : 0;
}

void C_OCS_TickDetail::vStart() {
    m_pCommodity.reset();
    if (m_pNavigator) m_pCommodity = std::make_unique<C_Commodity>(m_pNavigator->m_CurStock.tKey);
    m_pData->vSetCommodity(m_pCommodity.get(), N_ApKernel::kszRangeToday);
    m_pTitle->vSetName(sCurText("名稱").c_str());
    m_sCode = sCurText("代碼");
    m_iPagesFollowed = iShowNewestPage(m_pData.get());
}

int32_t C_OCS_TickDetail::iReloadResult(N_System::N_Channel::C_Channel& reload) {
    return iCheckReloadNotice(reload, {{"台灣興櫃", 423}}) == 423 ? 423 : 0;
}

}  // namespace N_OCS_Detail

int32_t iEmergingTickDetailScreen(C_SHUTTLE* pNavigator) {
    iBugOut(0, "[iEmergingTickDetail] IN");
    int32_t r = 422;
    try {
        N_OCS_Detail::C_OCS_TickDetail s(pNavigator);
        r = s.iRun();
        iBugOut(0, "[iEmergingTickDetail] %s 明細筆數[%d] 總量[%lld]", s.m_sCode.c_str(), s.m_pData->iGetRowCount(),
                static_cast<long long>(s.m_pData->iGetTotalVolume()));
    } catch (const std::exception& e) {
        iBugOut(0, "[Exception] iEmergingTickDetailScreen() %s", e.what());
        r = 422;
    }
    iBugOut(0, "[iEmergingTickDetail] OUT");
    return r;
}

void vRegisterEmergingTickDetailScreen() {
    vRegisterEntry("iEmergingScreen", [](T_EntryCall&) {
        return iEmergingTickDetailScreen(&rReadyScreenShuttle());
    });
}
