#include "screens/fundamentals/FinSelfDialogs.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "gui/GridViewEntity.h"
#include "gui/TextBase.h"
#include "screens/fundamentals/FinSelfData.h"
#include "shell/ProcessObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

using N_GUI::T_GuiEvent;
using namespace N_GUI::N_Controls;
using N_TableFinSelf::kFinSelfNoBound;
using N_TableFinSelf::T_FinSelfBounds;

const char* const kFinSelfNewRow = "<<新增欄位>>";

namespace {

enum : int32_t { kFinSelfKeySUp = 390, kFinSelfKeySDown = 392 };

struct T_FinSelfKind {
    const char* pszName;
    int32_t iKind;
};
const T_FinSelfKind kFinSelfKinds[] = {
    {"序號", 0},     {"名稱", 0},         {"代碼", 0},         {"成交", 1},         {"漲跌", 0},
    {"漲幅", 0},     {"總量", 1},         {"年度季別", 0},     {"月營收成長率%", 0}, {"月營收去年比%", 0},
    {"EPS", 0},      {"股價淨值比", 1},   {"本益比", 1},       {"營益率", 0},       {"毛利率", 0},
    {"淨利率", 0},   {"業外營收比率", 0}, {"股東權益報酬率", 0}, {"資產報酬率", 0},   {"負債比率", 0},
    {"現金股利", 1}, {"自由現金流", 0},   {"股本", 1},         {"淨值", 1},         {"殖利率", 1},
};

struct T_FinSelfDefault {
    const char* pszName;
    int32_t iWidth;
};
const T_FinSelfDefault kFinSelfDialogDefaults[] = {
    {"年度季別", 8}, {"成交", 4},        {"漲跌", 4},         {"漲幅", 6},         {"總量", 6},
    {"EPS", 8},      {"股價淨值比", 6},  {"本益比", 8},       {"營益率", 10},      {"毛利率", 10},
    {"淨利率", 10},  {"業外營收比率", 10}, {"股東權益報酬率", 8}, {"資產報酬率", 6},   {"負債比率", 8},
    {"現金股利", 8}, {"自由現金流", 10}, {"股本", 8},         {"淨值", 12},
};

std::mutex g_mxFinSelfEditor;
C_GridViewSetDialog::FnEditBounds g_fnFinSelfEditor;

bool bFinSelfNewRow(const T_QuoViewRow& r) { return r.sName == kFinSelfNewRow; }
const T_QuoViewRow* pFinSelfViewRow(void* p) { return static_cast<const T_QuoViewRow*>(p); }

void vFinSelfViewCell(const T_QuoViewRow* r, T_CellInfo* p, bool bSelected, std::string s, int32_t iColor) {
    p->strData = std::move(s);
    p->iTextColor = iColor;
    p->iTextColorKind = 0;
    p->iBackColor = r && bSelected ? r->iHighlightColor : 0;
    p->iBackColorKind = r && bSelected ? 0 : GRID_NO_COLOR;
}

int iFinSelfNearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }
int iFinSelfTextWidth(const C_Lable& l, int F) {
    return static_cast<int>(std::max(l.m_sText.size(), l.m_sText2.size())) * F / 2;
}

}  // namespace

// ---- helpers -------------------------------------------------------------------------

int32_t iFinSelfConditionKind(const std::string& sName) {
    for (const T_FinSelfKind& k : kFinSelfKinds)
        if (sName == k.pszName) return k.iKind;
    return -1;
}

std::string sFinSelfHeader(const std::string& sName) {
    for (const T_RankingColumn& c : kRankingColumns)
        if (sName == c.pszTitle) return sName == "EPS" ? "每股純益" : c.pszHeader;
    return sName;
}

std::string sFinSelfShownName(const std::string& sName) {
    if (sName == "成交") return "股價";
    if (sName == "漲幅") return "漲跌幅%";
    return sName;
}

std::string sFinSelfColumnName(const std::string& sShown) {
    if (sShown == "股價") return "成交";
    if (sShown == "漲跌幅%") return "漲幅";
    return sShown;
}

double dFinSelfKeepBound(double d, int32_t iKind) {
    if (d == kFinSelfNoBound || !std::isfinite(d)) return kFinSelfNoBound;
    const double lo = iKind == 1 ? 0 : -99999, hi = iKind == 1 ? 99999 : 999999;
    return d >= lo && d <= hi ? d : kFinSelfNoBound;
}

double dFinSelfBound(const std::string& sText, int32_t iKind) {
    if (sText.empty()) return kFinSelfNoBound;
    return dFinSelfKeepBound(std::round(std::atof(sText.c_str()) * 100.0) / 100.0, iKind);
}

std::string sFinSelfBoundText(const std::string& sName, double d) {
    if (d == kFinSelfNoBound) return std::string();
    char sz[64];
    if (sName == "總量") std::snprintf(sz, sizeof sz, "%d", static_cast<int>(d));
    else std::snprintf(sz, sizeof sz, "%.2f", d);
    return sz;
}

// ---- the chosen rows -------------------------------------------------------------------

class C_QuoViewData::C_Item0 : public C_GridView::I_Item {
public:
    C_Item0() : I_Item("名稱") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) override {
        const T_QuoViewRow* r = pFinSelfViewRow(pRow);
        vFinSelfViewCell(r, p, bSelected, r ? sFinSelfShownName(r->sName) : std::string(),
                         !r || bFinSelfNewRow(*r) ? 15 : 14);
    }
};

class C_QuoViewData::C_Item1 : public C_GridView::I_Item {
public:
    C_Item1() : I_Item("最小值") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) override {
        const T_QuoViewRow* r = pFinSelfViewRow(pRow);
        vFinSelfViewCell(r, p, bSelected, r && !bFinSelfNewRow(*r) ? sFinSelfBoundText(r->sName, r->dLower) : "", 15);
    }
};

class C_QuoViewData::C_Item2 : public C_GridView::I_Item {
public:
    C_Item2() : I_Item("最大值") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) override {
        const T_QuoViewRow* r = pFinSelfViewRow(pRow);
        vFinSelfViewCell(r, p, bSelected, r && !bFinSelfNewRow(*r) ? sFinSelfBoundText(r->sName, r->dUpper) : "", 15);
    }
};

C_QuoViewData::C_QuoViewData() { m_vItems = {new C_Item0, new C_Item1, new C_Item2}; }

void C_QuoViewData::vDrawRowBackground(T_RowColours* pColours, int32_t, T_GridRowStrip* pStrip, bool) {
    if (pColours) *pColours = T_RowColours{0, 0};
    if (!pStrip) return;
    const T_GridRect& r = pStrip->tRect;
    vSetFillStyle(1, 0, 0, 0);
    vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
}

void* C_QuoViewData::pGetRow(int32_t i) {
    return i >= 0 && i < iGetRowCount() ? &m_vRows[static_cast<size_t>(i)] : nullptr;
}

// ---- the bound editor --------------------------------------------------------------------

C_SettingDialog::C_SettingDialog(T_QuoViewRow& rRow, int32_t iKind) : m_iKind(iKind), m_pRow(&rRow) {
    m_iFontSize = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int F = m_iFontSize;
    char sz[50];
    if (rRow.sName == "成交") std::snprintf(sz, sizeof sz, "股價 <<參數設定>>");
    else if (rRow.sName == "漲幅") std::snprintf(sz, sizeof sz, "漲跌幅%% <<參數設定>>");
    else std::snprintf(sz, sizeof sz, "%s <<參數設定>>", rRow.sName.c_str());
    m_tTitle.vSetText(sz);
    m_tLowerLabel.vSetText("最小值：");
    m_tUpperLabel.vSetText("最大值：");
    m_tOk.vSetText("確認(ENTER)");
    m_tCancel.vSetText("取消(ESC)");
    m_tOk.vSetTextColor(11);
    for (C_Lable* l : {&m_tTitle, &m_tLowerLabel, &m_tUpperLabel, &m_tOk, &m_tCancel}) {
        l->vSetFontSize(F);
        if (l != &m_tOk) l->vSetTextColor(15);
    }
    for (C_EditBox* b : {&m_tLower, &m_tUpper}) {
        b->vSetFontSize(F);
        if (C_TextBase* p = b->pText()) {
            p->m_iMaxLen = iKind == 1 ? 5 : 6;
            p->vSetMode("不允許用TAB");
        }
        m_tApp.vAddControl(b);
    }
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    vSetRect((W - 20 * F) / 2, H / 3, 20 * F, H / 3);
    vSaveBackground();
    m_tLower.vSetTextOfEdit(sFinSelfBoundText(rRow.sName, rRow.dLower));
    m_tUpper.vSetTextOfEdit(sFinSelfBoundText(rRow.sName, rRow.dUpper));
    m_tLower.vSetFocus(true);
}

C_SettingDialog::~C_SettingDialog() {
    if (N_GUI::C_Control* p = m_tApp.m_pFocus) p->vSetFocus(false);
    vRestoreBackground();
}

void C_SettingDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int F = m_iFontSize;
    const int xi = x + m_iBorder, wi = iWidth - 2 * m_iBorder, hi = iHeight - 2 * m_iBorder;
    const int step = std::max(F + 4, hi / 4);
    const int wl = iFinSelfNearest(0.4 * wi);
    m_tTitle.vSetRect(xi, y + m_iBorder + 2, wi, F);
    const int y1 = y + m_iBorder + step, y2 = y1 + step;
    m_tLowerLabel.vSetRect(xi, y1, wl, F);
    m_tLower.vSetRect(xi + wl + 2, y1, wi - wl - 4, F);
    m_tUpperLabel.vSetRect(xi, y2, wl, F);
    m_tUpper.vSetRect(xi + wl + 2, y2, wi - wl - 4, F);
    const int yb = y2 + step;
    m_tOk.vSetRect(xi + wi / 5, yb, static_cast<int>(m_tOk.m_sText.size()) * F / 2, F);
    m_tCancel.vSetRect(xi + 3 * wi / 5, yb, static_cast<int>(m_tCancel.m_sText.size()) * F / 2, F);
}

void C_SettingDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    static const int kColours[5] = {10, 15, 10, 10, 10};
    for (int i = 0; i < m_iBorder; ++i)
        N_GUI::vFrameScreenRect(m_iX + i, m_iY + i, iRight() - i, iBottom() - i, kColours[i % 5]);
    for (const C_EditBox* b : {&m_tLower, &m_tUpper})
        N_GUI::vFrameScreenRect(b->m_iX - 1, b->m_iY - 1, b->iRight() + 1, b->iBottom() + 1, 3);
    for (C_Lable* l : {&m_tTitle, &m_tLowerLabel, &m_tUpperLabel, &m_tOk, &m_tCancel}) l->vDraw();
    m_tLower.vDraw();
    m_tUpper.vDraw();
}

void C_SettingDialog::vStore() {
    T_QuoViewRow& r = *m_pRow;
    r.dLower = r.dUpper = kFinSelfNoBound;
    const std::string sLower = m_tLower.sGetText(), sUpper = m_tUpper.sGetText();
    double lo = std::round(std::atof(sLower.c_str()) * 100.0) / 100.0;
    double hi = std::round(std::atof(sUpper.c_str()) * 100.0) / 100.0;
    if (!sLower.empty() && !sUpper.empty() && hi < lo) std::swap(lo, hi);
    if (!sLower.empty()) r.dLower = dFinSelfKeepBound(lo, m_iKind);
    if (!sUpper.empty()) r.dUpper = dFinSelfKeepBound(hi, m_iKind);
}

bool C_SettingDialog::bDoModal() {
    vDraw();
    for (;;) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        if (ev.iCode == 0) {
            m_tApp.vRunTimers();
            continue;
        }
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == KEY_ENTER) {
                vStore();
                return true;
            }
            if (ev.iCode == KEY_ESC || ev.iCode == N_GUI::GUI_CODE_CLOSING) return false;
            if (ev.iCode == N_GUI::GUI_CODE_REDRAW) {
                bPostKey(N_GUI::GUI_CODE_REDRAW, 0);
                return false;
            }
            if (ev.iCode == KEY_TAB) {
                m_iFocus = 1 - m_iFocus;
                (m_iFocus == 0 ? m_tLower : m_tUpper).vSetFocus(true);
                continue;
            }
        }
        if (ev.iKind == N_GUI::GUI_EVENT_MOUSE && ev.iCode == MOUSE_LBUTTON_DOWN) {
            if (m_tOk.bHitTest(ev.iX, ev.iY)) bPostKey(KEY_ENTER, 0);
            else if (m_tCancel.bHitTest(ev.iX, ev.iY)) bPostKey(KEY_ESC, 0);
        }
        m_tApp.bDispatchEvent(&ev);
    }
}

// ---- the column dialog ---------------------------------------------------------------------

void C_GridViewSetDialog::vSetBoundEditor(FnEditBounds fn) {
    std::lock_guard<std::mutex> h(g_mxFinSelfEditor);
    g_fnFinSelfEditor = std::move(fn);
}

C_GridViewSetDialog::C_GridViewSetDialog(C_GridView& rGrid, N_TableFinSelf::C_FinSelf_Data& rData)
    : m_pGrid(&rGrid), m_pData(&rData) {
    m_iFontSize = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int F = m_iFontSize;
    C_GridViewEntity& g = *m_tGrid.m_pEntity;
    g.vSetDataSource(&m_tRows);
    T_GridColumn leader;
    leader.vSet("欄位名稱", "名稱", 16, 2);
    leader.ColorFront1 = 15;
    leader.ColorBack1 = 6;
    m_tGrid.vSetLeaderColumn(leader);
    g.m_tState.bUseLeaderColumn = 1;
    std::vector<T_GridColumn>& cols = *m_tGrid.pGetColumns();
    cols.clear();
    for (const char* psz : {"最小值", "最大值"}) {
        T_GridColumn c;
        c.vSet(psz, psz, 6, 2);
        c.ColorFront1 = 10;
        cols.push_back(c);
    }
    for (const char* o : {"關閉標題游標", "顯示游標", "游標資料移動"}) g.vSetOption(o);
    g.vSetAttribute("字型大小", F);
    g.vSetAttribute("欄位間隔比例(%)", 60);
    g.vSetFocusHandler(this, &C_GridViewSetDialog::vOnFocus);
    m_tList.vSetFontSize(F);
    m_tList.vSetFocusHandler(this, &C_GridViewSetDialog::vOnFocus);

    m_tTitle.vSetText("財務選股參數設置");
    m_tLeftTitle.vSetText("可選欄位");
    m_tRightTitle.vSetText("自設欄位");
    m_tAdd.vSetText("新增(Ins)");
    m_tRemove.vSetText("移除(Del)");
    m_tUp.vSetText("上移(S_UP)");
    m_tDown.vSetText("下移(S_DOWN)");
    m_tParam.vSetText("參數設定(S)");
    const std::pair<C_Lable*, const char*> kTwoLine[] = {
        {&m_tOk, "確認"}, {&m_tCancel, "取消"}, {&m_tDefault, "預設欄位"}, {&m_tClear, "清除報價參數"}};
    const char* const kHotKeys[] = {"(ENTER)", "(ESC)", "(R)", "(C)"};
    for (size_t i = 0; i < std::size(kTwoLine); ++i) {
        kTwoLine[i].first->vSetText(kTwoLine[i].second);
        kTwoLine[i].first->m_sText2 = kHotKeys[i];
        kTwoLine[i].first->m_bTwoLines = 1;
    }
    for (C_Lable* l : {&m_tTitle, &m_tLeftTitle, &m_tRightTitle}) {
        l->vSetFontSize(F);
        l->vSetTextColor(15);
    }
    for (C_Lable* l : {&m_tAdd, &m_tRemove, &m_tUp, &m_tDown, &m_tParam, &m_tOk, &m_tCancel, &m_tDefault, &m_tClear}) {
        l->vSetFontSize(F);
        l->vSetTextColor(11);
        vEnableLabelHover(*l);
        l->vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_GridViewSetDialog::vOnButton);
    }
    m_tApp.vAddControl(&m_tList);
    m_tApp.vAddControl(&m_tGrid);
    for (C_Lable* l : {&m_tOk, &m_tCancel, &m_tDefault, &m_tClear}) m_tApp.vAddControl(l);

    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    vSetRect((W - 30 * F) / 2, H / 8, 30 * F, H - 2 * (H / 8));
    vSaveBackground();
    vBuildRows();
    vBuildAvailable();
    vFocusList();
    vSetButtons();
}

C_GridViewSetDialog::~C_GridViewSetDialog() {
    if (N_GUI::C_Control* p = m_tApp.m_pFocus) p->vSetFocus(false);
    vRestoreBackground();
}

void C_GridViewSetDialog::vBuildRows() {
    std::vector<T_QuoViewRow>& v = rRows();
    v.clear();
    for (const T_GridColumn& c : *m_pGrid->pGetColumns()) {
        if (c.DataBinding == "序號" || c.DataBinding == "名稱") continue;
        T_QuoViewRow r;
        r.sName = c.DataBinding;
        r.iWidth = c.WidthByAsciiNumber;
        auto it = m_pData->m_mConditions.find(c.DataBinding);
        if (it != m_pData->m_mConditions.end()) {
            r.dLower = it->second.dLower;
            r.dUpper = it->second.dUpper;
        }
        v.push_back(r);
    }
    T_QuoViewRow tNew;
    tNew.sName = kFinSelfNewRow;
    v.push_back(tNew);
    m_tGrid.m_pEntity->bNeedLayout = 1;
}

void C_GridViewSetDialog::vBuildAvailable() {
    std::vector<T_ListItem>& v = m_tList.m_vItems;
    v.clear();
    for (const C_GridView::I_Item* p : m_pData->m_vItems) {
        const std::string& s = p->m_sName;
        if (s == "序號" || s == "名稱") continue;
        if (std::any_of(rRows().begin(), rRows().end(), [&s](const T_QuoViewRow& r) { return r.sName == s; })) continue;
        T_ListItem it;
        it.sText = sFinSelfShownName(s);
        it.iColor = 14;
        it.iCurColor = 14;
        it.iValue = p->m_iData;
        v.push_back(it);
    }
}

int32_t C_GridViewSetDialog::iCursor() const { return m_tGrid.m_pEntity->iGetAttribute("游標位置"); }
void C_GridViewSetDialog::vSetCursor(int32_t i) { m_tGrid.m_pEntity->vSetAttribute("游標位置", i); }
bool C_GridViewSetDialog::bListFocused() const { return m_tApp.m_pFocus == &m_tList; }
bool C_GridViewSetDialog::bGridFocused() const { return m_tApp.m_pFocus == m_tGrid.m_pEntity.get(); }
void C_GridViewSetDialog::vFocusList() { m_tList.vSetFocus(true); }
void C_GridViewSetDialog::vFocusGrid() { m_tGrid.m_pEntity->vSetFocus(true); }

bool C_GridViewSetDialog::bAddColumn() {
    if (!bListFocused()) return false;
    const int32_t iSel = m_tList.iGetCurSel();
    if (iSel < 0 || iSel >= m_tList.iCount()) return false;
    const T_ListItem it = m_tList.m_vItems[static_cast<size_t>(iSel)];
    std::vector<T_QuoViewRow>& v = rRows();
    T_QuoViewRow r;
    r.sName = sFinSelfColumnName(it.sText);
    r.iWidth = it.iValue;
    const int32_t iLast = static_cast<int32_t>(v.size()) - 1;
    int32_t c = std::clamp(iCursor(), 0, iLast);
    const bool bOnNew = c == iLast;
    if (r.sName == "代碼") {
        // Always first.
        v.insert(v.begin(), r);
        vSetCursor(bOnNew ? static_cast<int32_t>(v.size()) - 1 : 0);
    } else {
        const int32_t iAt = v[static_cast<size_t>(c)].sName == "代碼" ? c + 1 : c;
        v.insert(v.begin() + iAt, r);
        vSetCursor(bOnNew ? static_cast<int32_t>(v.size()) - 1 : c);
    }
    m_tGrid.m_pEntity->bNeedLayout = 1;
    vBuildAvailable();
    m_tList.iSetCurSel(std::min(iSel, std::max(0, m_tList.iCount() - 1)));
    return true;
}

bool C_GridViewSetDialog::bRemoveColumn() {
    if (!bGridFocused()) return false;
    const int32_t c = iCursor();
    if (c < 0 || c >= static_cast<int32_t>(rRows().size()) || bFinSelfNewRow(rRows()[static_cast<size_t>(c)]))
        return false;
    rRows().erase(rRows().begin() + c);
    m_tGrid.m_pEntity->bNeedLayout = 1;
    vSetCursor(std::min(c, static_cast<int32_t>(rRows().size()) - 1));
    vBuildAvailable();
    return true;
}

bool C_GridViewSetDialog::bMoveColumn(bool bDown) {
    if (!bGridFocused()) return false;
    const int32_t c = iCursor();
    const int32_t n = static_cast<int32_t>(rRows().size());
    auto bFixed = [this](int32_t i) {
        const T_QuoViewRow& r = rRows()[static_cast<size_t>(i)];
        return bFinSelfNewRow(r) || r.sName == "代碼";
    };
    if (c < 0 || c >= n || bFixed(c)) return false;
    T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    ev.iCode = bDown ? KEY_DOWN : KEY_UP;
    m_tGrid.m_pEntity->vOnKey(&ev);
    const int32_t m = iCursor();
    if (m < 0 || m >= n || m == c || bFixed(m)) return false;
    std::swap(rRows()[static_cast<size_t>(c)], rRows()[static_cast<size_t>(m)]);
    return true;
}

bool C_GridViewSetDialog::bEditCondition() {
    if (!bGridFocused()) return false;
    const int32_t c = iCursor();
    if (c < 0 || c >= static_cast<int32_t>(rRows().size())) return false;
    T_QuoViewRow& r = rRows()[static_cast<size_t>(c)];
    const int32_t iKind = iFinSelfConditionKind(r.sName);
    if (bFinSelfNewRow(r) || r.sName == "代碼" || r.sName == "年度季別" || iKind < 0) return false;
    FnEditBounds fn;
    {
        std::lock_guard<std::mutex> h(g_mxFinSelfEditor);
        fn = g_fnFinSelfEditor;
    }
    if (fn) return fn(r, iKind);
    C_SettingDialog d(r, iKind);
    return d.bDoModal();
}

void C_GridViewSetDialog::vDefaultColumns() {
    std::vector<T_QuoViewRow>& v = rRows();
    v.clear();
    for (const T_FinSelfDefault& d : kFinSelfDialogDefaults) {
        T_QuoViewRow r;
        r.sName = d.pszName;
        r.iWidth = d.iWidth;
        v.push_back(r);
    }
    T_QuoViewRow tNew;
    tNew.sName = kFinSelfNewRow;
    v.push_back(tNew);
    vSetCursor(0);
    m_tGrid.m_pEntity->bNeedLayout = 1;
    vBuildAvailable();
}

void C_GridViewSetDialog::vClearBounds() {
    for (T_QuoViewRow& r : rRows()) r.dLower = r.dUpper = kFinSelfNoBound;
}

bool C_GridViewSetDialog::bApply() {
    const std::vector<T_QuoViewRow>& v = rRows();
    const bool bAny = std::any_of(v.begin(), v.end(), [](const T_QuoViewRow& r) {
        return !bFinSelfNewRow(r) && r.sName != "代碼" && r.sName != "年度季別";
    });
    if (!bAny) {
        m_sError = "請設定篩選條件!";
        return false;
    }
    m_pData->m_mConditions.clear();
    std::vector<T_GridColumn>& cols = *m_pGrid->pGetColumns();
    cols.clear();
    T_GridColumn c0;
    c0.vSet("股名", "名稱", 6, 1);
    cols.push_back(c0);
    for (const T_QuoViewRow& r : v) {
        if (bFinSelfNewRow(r)) continue;
        T_GridColumn c;
        c.vSet(sFinSelfHeader(r.sName), r.sName, r.iWidth, 1);
        cols.push_back(c);
        if (r.sName != "代碼" && r.sName != "年度季別") m_pData->m_mConditions[r.sName] = T_FinSelfBounds{r.dLower, r.dUpper};
    }
    m_pGrid->m_pEntity->bNeedLayout = 1;
    return true;
}

void C_GridViewSetDialog::vSetButtons() {
    const bool bList = bListFocused(), bGrid = bGridFocused();
    const int32_t c = iCursor();
    std::string s;
    if (c >= 0 && c < static_cast<int32_t>(rRows().size())) s = rRows()[static_cast<size_t>(c)].sName;
    const bool bCode = s == "代碼", bPeriod = s == "年度季別";
    auto set = [this](C_Lable& l, bool b) {
        l.vSetTextColor(b ? 11 : 8);
        if (b) m_tApp.vAddControl(&l);
        else m_tApp.vRemoveControl(&l);
    };
    set(m_tAdd, bList);
    set(m_tRemove, bGrid);
    set(m_tUp, bGrid && !bCode);
    set(m_tDown, bGrid && !bCode);
    set(m_tParam, bGrid && !bCode && !bPeriod);
}

void C_GridViewSetDialog::vOnFocus(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_GridViewSetDialog*>(pData);
    for (T_QuoViewRow& r : d->rRows()) r.iHighlightColor = d->bGridFocused() && pEvent->cState ? 1 : 8;
    d->vSetButtons();
}

void C_GridViewSetDialog::vOnButton(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_GridViewSetDialog*>(pData);
    struct T_Action {
        C_Lable* pLabel;
        int iFocus;   // 0 none, 1 list, 2 grid
        int32_t iKey;
    };
    const T_Action kActions[] = {
        {&d->m_tAdd, 1, KEY_INS},          {&d->m_tRemove, 2, KEY_DEL},    {&d->m_tUp, 2, kFinSelfKeySUp},
        {&d->m_tDown, 2, kFinSelfKeySDown}, {&d->m_tParam, 2, 'S'},         {&d->m_tOk, 0, KEY_ENTER},
        {&d->m_tCancel, 0, KEY_ESC},       {&d->m_tDefault, 0, 'R'},       {&d->m_tClear, 0, 'C'},
    };
    for (const T_Action& a : kActions) {
        if (!a.pLabel->bHitTest(pEvent->iX, pEvent->iY)) continue;
        if (a.iFocus == 1) d->vFocusList();
        if (a.iFocus == 2) d->vFocusGrid();
        bPostKey(a.iKey, 0);
        return;
    }
}

void C_GridViewSetDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int F = m_iFontSize;
    const int xi = x + m_iBorder + 2, yi = y + m_iBorder + 2, wi = iWidth - 2 * m_iBorder - 4,
              hi = iHeight - 2 * m_iBorder - 4;
    const int hTitle = iFinSelfNearest(1.5 * F);
    m_tTitle.vSetRect(xi + (wi - static_cast<int>(m_tTitle.m_sText.size()) * F / 2) / 2, yi, wi, hTitle);
    const int hButtons = 2 * F + 4;
    const int yArea = yi + hTitle, hArea = hi - hTitle - 2 * hButtons;
    const int wLeft = wi * 2 / 5, wRight = wi - wLeft - F;
    const int xRight = xi + wi - wRight;
    m_tLeftTitle.vSetRect(xi, yArea, wLeft, F);
    m_tList.vSetRect(xi, yArea + F + 2, wLeft, hArea - F - 2);
    m_tRightTitle.vSetRect(xRight, yArea, wRight, F);
    m_tGrid.vSetRect(xRight, yArea + F + 2, wRight, hArea - F - 2);
    int xb = xi;
    const int yRow1 = yArea + hArea + 4;
    for (C_Lable* l : {&m_tAdd, &m_tRemove, &m_tUp, &m_tDown, &m_tParam}) {
        const int w = iFinSelfTextWidth(*l, F);
        l->vSetRect(xb, yRow1, w, F);
        xb += w + F / 2;
    }
    xb = xi;
    const int yRow2 = yRow1 + hButtons;
    for (C_Lable* l : {&m_tOk, &m_tCancel, &m_tDefault, &m_tClear}) {
        const int w = iFinSelfTextWidth(*l, F);
        l->vSetRect(xb, yRow2, w, 2 * F);
        xb += w + F;
    }
}

void C_GridViewSetDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    for (int i = 0; i < m_iBorder; ++i)
        N_GUI::vFrameScreenRect(m_iX + i, m_iY + i, iRight() - i, iBottom() - i, i == 0 ? 10 : 15);
    for (const N_GUI::C_Control* c : std::initializer_list<const N_GUI::C_Control*>{&m_tList, &m_tGrid})
        N_GUI::vFrameScreenRect(c->m_iX - 1, c->m_iY - 1, c->iRight() + 1, c->iBottom() + 1, 3);
    m_tGrid.vDraw();
    m_tList.vDraw();
    for (C_Lable* l : {&m_tTitle, &m_tLeftTitle, &m_tRightTitle, &m_tAdd, &m_tRemove, &m_tUp, &m_tDown, &m_tParam,
                       &m_tOk, &m_tCancel, &m_tDefault, &m_tClear})
        l->vDraw();
}

int32_t C_GridViewSetDialog::iOnKey(int32_t k) {
    if (k >= 'a' && k <= 'z') k -= 32;
    switch (k) {
    case KEY_TAB:
        if (bListFocused()) vFocusGrid();
        else vFocusList();
        break;
    case KEY_LEFT: vFocusList(); break;
    case KEY_RIGHT: vFocusGrid(); break;
    case KEY_INS: bAddColumn(); break;
    case KEY_DEL: bRemoveColumn(); break;
    case kFinSelfKeySUp:
    case kFinSelfKeySDown: bMoveColumn(k == kFinSelfKeySDown); break;
    case 'S': bEditCondition(); break;
    case 'R': vDefaultColumns(); break;
    case 'C': vClearBounds(); break;
    case KEY_ENTER:
        if (bApply()) return 0;
        vShowErrorMessage(0, m_sError, 3);
        break;
    case KEY_ESC:
    case N_GUI::GUI_CODE_CLOSING: return 1;
    case N_GUI::GUI_CODE_REDRAW: bPostKey(N_GUI::GUI_CODE_REDRAW, 0); return 1;
    default: return -2;
    }
    vSetButtons();
    return -1;
}

int32_t C_GridViewSetDialog::iRun() {
    vDraw();
    for (;;) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        if (ev.iCode == 0) {
            m_tApp.vRunTimers();
            continue;
        }
        if (ev.iKind != N_GUI::GUI_EVENT_KEY) {
            m_tApp.bDispatchEvent(&ev);
            continue;
        }
        const int32_t r = iOnKey(ev.iCode);
        if (r >= 0) return r;
        if (r == -2) m_tApp.bDispatchEvent(&ev);
        vSetButtons();
        vDraw();
    }
}

int32_t iRunFinSelfSetDialog(C_GridView& rGrid, N_TableFinSelf::C_FinSelf_Data& rData) {
    C_GridViewSetDialog d(rGrid, rData);
    return d.iRun();
}
