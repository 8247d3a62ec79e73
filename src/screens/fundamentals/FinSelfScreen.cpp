/*
 * Runs the full-screen financial stock ranking, from market choice and saved settings to
 * filtering, display and key handling. The entry makes sure the summary table has data, builds the
 * screen for one market or list, and returns to the start screen on every path. Initialisation
 * loads the grid layout, conditions and sort set from one settings file and runs the filter; the
 * event loop then hands events to the grid before the screen's own handlers read the new cursor.
 * Grid, data source and navigator share the cursor row: status text, linkage and jumps to other
 * screens all look up the stock there.
 */
#include "screens/fundamentals/FinSelfScreen.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/StockInfoKeys.h"
#include "frame/HelpMenus.h"
#include "frame/FunctionMenus.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/WebPages.h"
#include "fundamentals/BrieflyResultSql.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "lists/TypedCodeLookup.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "screens/fundamentals/FinSelfDialogs.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "shell/ProcessObjects.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace N_TableFinSelf {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridViewEntity;

namespace {

// Saving stamps this version on the file. Loading accepts this and the older one; a file with any
// other stamp gets the default columns.
constexpr const char* kFinSelfVersion = "V1.1";
constexpr const char* kFinSelfOldVersion = "V1.0";
constexpr const char* kFinSelfConditionTable = "健診條件";
constexpr const char* kFinSelfSortTable = "多重排序";

// The header is what the grid shows, while the binding is the name that conditions and sort
// entries use as their key. They may differ: "股價" is shown for the binding "成交".
struct T_FinSelfDefaultColumn {
    const char* pszHeader;
    const char* pszBinding;
    int32_t iWidth;
};
const T_FinSelfDefaultColumn kFinSelfDefaultColumns[] = {
    {"年度季別", "年度季別", 8},         {"股價", "成交", 4},
    {"漲跌", "漲跌", 4},                 {"漲跌幅", "漲幅", 6},
    {"總量", "總量", 6},                 {"每股純益", "EPS", 8},
    {"股價,淨值比", "股價淨值比", 6},    {"本益比", "本益比", 8},
    {"營益率", "營益率", 10},            {"毛利率", "毛利率", 10},
    {"淨利率", "淨利率", 10},            {" 業外營收, 比率", "業外營收比率", 10},
    {"股東權益,報酬率", "股東權益報酬率", 8}, {"資產,報酬率", "資產報酬率", 6},
    {"負債比率", "負債比率", 8},         {"現金股利", "現金股利", 8},
    {"自由現金,流量(百萬)", "自由現金流", 10}, {"股本(億)", "股本", 8},
    {"淨值", "淨值", 12},                {"殖利率", "殖利率", 6},
};

// Maps an old column name that carries its unit to the plain title; a name with no pair comes back
// unchanged, so renaming twice does no harm as long as titles are not themselves old names.
std::string sFinSelfRenamed(const std::string& s) {
    for (const T_RankingTitlePair& p : kRankingTitlePairs)
        if (s == p.pszWithUnit) return p.pszTitle;
    return s;
}

bool bFinSelfKnownColumn(const std::string& s) {
    return std::any_of(std::begin(kRankingColumns), std::end(kRankingColumns),
                       [&s](const T_RankingColumn& c) { return s == c.pszTitle; });
}

// Guards each read of an optional column: a null table, a table without a body and a missing
// column all give false.
bool bFinSelfHasColumn(C_DataSetTable* t, const char* psz) {
    return t && t->pBody() && t->pBody()->iFindColumn(psz) >= 0;
}

// A bound from the file: taken when finite and in its column's range.
double dFinSelfLoadedBound(const std::string& sName, double d) {
    // For example, a column of kind 1 takes 0 to 99999, so a stored -5 becomes no bound.
    const double v = dFinSelfKeepBound(d, iFinSelfConditionKind(sName));
    // Log only a value that was really dropped. A stored "no bound" marker also comes back as no
    // bound, but that is the normal case and stays silent.
    if (v == kFinSelfNoBound && d != kFinSelfNoBound)
        iBugOut(0, "[財務選股] FinHealth.set 條件[%s]的界限不合理，視為未設定", sName.c_str());
    return v;
}

}  // namespace

// ---- layout and settings ------------------------------------------------------------------

void vSetFinSelfColumn0(C_GridView& rGrid) {
    std::vector<T_GridColumn>& v = *rGrid.pGetColumns();
    const int32_t iWidth = iGetScreenWidth() <= 1024 ? 6 : 16;
    // The name column is always index 0, so an empty layout needs one entry before v[0] is
    // touched.
    if (v.empty()) v.emplace_back();
    v[0].vSet("股名", "名稱", iWidth, 1);
    rGrid.m_pEntity->bNeedLayout = 1;
}

// Rebuilds layout and conditions together, because the condition map is keyed by the bindings of
// the columns. The result is the name column plus 20 default columns, with the sequence number
// kept apart as the leader column.
void vSetFinSelfDefaultColumns(C_GridView& rGrid, C_FinSelf_Data& rData) {
    std::vector<T_GridColumn>& v = *rGrid.pGetColumns();
    v.clear();
    rData.m_mConditions.clear();
    T_GridColumn leader;
    leader.vSet(" ", "序號", 5, 1);
    rGrid.vSetLeaderColumn(leader);
    rGrid.m_pEntity->m_tState.bUseLeaderColumn = 1;
    // Must come before the loop: it creates entry 0, and the default columns are appended behind
    // it.
    vSetFinSelfColumn0(rGrid);
    for (const T_FinSelfDefaultColumn& d : kFinSelfDefaultColumns) {
        T_GridColumn c;
        c.vSet(d.pszHeader, d.pszBinding, d.iWidth, 1);
        v.push_back(c);
        // The period column is shown but cannot be filtered, so the 20 default columns give 19
        // conditions.
        if (std::string(d.pszBinding) != "年度季別") rData.m_mConditions[d.pszBinding] = T_FinSelfBounds{};
    }
    rGrid.m_pEntity->bNeedLayout = 1;
}

// Returns true when the saved conditions were usable and false when the defaults were put in
// place. Both leave the grid, the conditions and the font size ready for use, so a false result is
// not a reason to stop.
bool bLoadFinHealthSettings(C_GridView& rGrid, C_FinSelf_Data& rData, int32_t& iFontSize) {
    C_DataSet ds;
    const bool bRead = C_ScreenSetting::bLoadSetting(ds, kFinSelfSettingsFile);
    std::error_code ec;
    // A file that does not exist is the normal first start and is not logged; only one that exists
    // but fails to load is.
    if (!bRead && std::filesystem::exists(N_Platform::sNativePath(sWindowSystemFile(kFinSelfSettingsFile)), ec))
        iBugOut(0, "[財務選股] FinHealth.set 無法完整讀取，使用預設欄位");
    std::string sVersion;
    C_GridViewEntity& g = *rGrid.m_pEntity;
    if (C_DataSetTable* t = ds.pFindTable(kFinSelfSettingsTable)) {
        // With several rows the last one wins for font size and version, and the last block that
        // loads wins for the layout.
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (bFinSelfHasColumn(t, "Data")) {
                int n = 0;
                const uint8_t* p = r.tGetCell("Data").pGetBinary(n);
                C_DataSet grid;
                C_GridViewEntity probe;
                // A damaged block is no layout: tried on a spare grid first.
                if (p && n > 0 && bLoadDataSetFromBuffer(p, static_cast<size_t>(n), grid) && probe.bLoadSettings(grid))
                    g.bLoadSettings(grid);
            }
            if (bFinSelfHasColumn(t, "字型大小")) iFontSize = r.tGetCell("字型大小").lGetInt32();
            if (bFinSelfHasColumn(t, "紀錄檔版本")) sVersion = r.tGetCell("紀錄檔版本").sGetString();
        }
    }
    // Sizes outside 1 to 64 fall back to 24, so a stored 0 or 200 both give 24.
    if (iFontSize <= 0 || iFontSize > 64) iFontSize = 24;
    const bool bOld = sVersion == kFinSelfOldVersion, bNew = sVersion == kFinSelfVersion;
    // The layout block of an old file still binds to the old names, so its columns are renamed
    // here and its conditions further down; otherwise the two would no longer match.
    if (bOld)
        for (T_GridColumn& c : *rGrid.pGetColumns()) c.DataBinding = sFinSelfRenamed(c.DataBinding);
    rData.m_mConditions.clear();
    C_DataSetTable* c = ds.pFindTable(kFinSelfConditionTable);
    // Without a readable condition table or a known version, the layout loaded above is thrown
    // away as well, since the defaults clear all columns. The font size read from the file is
    // kept.
    if (!c || !(bOld || bNew) || !bFinSelfHasColumn(c, "欄位名稱")) {
        vSetFinSelfDefaultColumns(rGrid, rData);
        rData.m_sSortSet.clear();
        return false;
    }
    // Either bound column may be missing from the file; that side then keeps the default of
    // T_FinSelfBounds.
    const bool bLower = bFinSelfHasColumn(c, "最小值"), bUpper = bFinSelfHasColumn(c, "最大值");
    for (C_DataSetRow r = c->tBegin(); r.bIsValid(); ++r) {
        std::string s = r.tGetCell("欄位名稱").sGetString();
        if (bOld) s = sFinSelfRenamed(s);
        // A name outside the ranking columns is logged and skipped, and the remaining conditions
        // still load. If all are skipped the map ends up empty, which bInitial answers by opening
        // the dialog.
        if (!bFinSelfKnownColumn(s)) {
            iBugOut(0, "[財務選股] FinHealth.set 條件欄位[%s]不存在，略過", s.c_str());
            continue;
        }
        T_FinSelfBounds b;
        if (bLower) b.dLower = dFinSelfLoadedBound(s, r.tGetCell("最小值").dGetDouble());
        if (bUpper) b.dUpper = dFinSelfLoadedBound(s, r.tGetCell("最大值").dGetDouble());
        rData.m_mConditions[s] = b;
    }
    rData.m_sSortSet.clear();
    C_DataSetTable* o = ds.pFindTable(kFinSelfSortTable);
    // Sort columns are taken from the current version only; an old file starts with no sorting.
    if (o && bNew && bFinSelfHasColumn(o, "欄位名稱")) {
        for (C_DataSetRow r = o->tBegin(); r.bIsValid(); ++r) {
            const std::string s = sFinSelfRenamed(r.tGetCell("欄位名稱").sGetString());
            if (bFinSelfKnownColumn(s)) rData.m_sSortSet.insert(s);
        }
    }
    return true;
}

// Writes layout, font size, conditions and sort set as one file. A failed write is only logged, so
// the screen carries on with its settings in memory.
void vSaveFinHealthSettings(C_GridView& rGrid, C_FinSelf_Data& rData, int32_t iFontSize) {
    // Nothing is written while a layout reload is pending, so the file on disk is left as it is.
    if (N_Frame::bLayoutReloadPending()) return;
    C_GridViewEntity& g = *rGrid.m_pEntity;
    // Resets the cursor of the live grid before the layout is serialised, so the saved block does
    // not carry the last row. Callers that need the cursor row must read it before saving.
    g.vSetAttribute("游標位置", 0);
    std::vector<uint8_t> v;
    {
        C_DataSet grid;
        g.bSaveSettings(grid);
        vSaveDataSetToBuffer(v, grid);
    }
    C_DataSet ds;
    // Load the present file first, so that tables this screen does not rewrite survive the save.
    // The result is not checked: with nothing to load, the tables are created below.
    C_ScreenSetting::bLoadSetting(ds, kFinSelfSettingsFile);
    C_DataSetTable* t = ds.pTable(kFinSelfSettingsTable);
    {
        C_DataSetTableRef ref(t);
        ref.bAddBinaryColumn("Data");
        ref.bAddInt32Column("字型大小");
        ref.bAddStringColumn("紀錄檔版本", "");
    }
    C_DataSetRow r = t->tBegin();
    // A new table has no row yet. The loop below needs at least one, and writes the same values
    // into each existing row, which suits the loader's last-row-wins reading.
    if (!r.bIsValid()) r.vAppendRow();
    for (r = t->tBegin(); r.bIsValid(); ++r) {
        r.tGetCell("Data").vSetBinary(v.data(), static_cast<int>(v.size()));
        r.tGetCell("字型大小").vSetInt32(iFontSize);
        r.tGetCell("紀錄檔版本").vSetString(kFinSelfVersion);
    }
    // Dropped and rebuilt rather than updated, so conditions the user removed do not come back at
    // the next load. The sort table below is treated the same way.
    ds.bRemoveTable(kFinSelfConditionTable);
    C_DataSetTable* c = ds.pTable(kFinSelfConditionTable);
    {
        C_DataSetTableRef ref(c);
        ref.bAddStringColumn("欄位名稱", "");
        ref.bAddDoubleColumn("最小值", kFinSelfNoBound);
        ref.bAddDoubleColumn("最大值", kFinSelfNoBound);
    }
    for (const auto& [s, b] : rData.m_mConditions) {
        C_DataSetRow w(c);
        w.vAppendRow();
        w.tGetCell("欄位名稱").vSetString(s);
        w.tGetCell("最小值").vSetDouble(b.dLower);
        w.tGetCell("最大值").vSetDouble(b.dUpper);
    }
    ds.bRemoveTable(kFinSelfSortTable);
    C_DataSetTable* o = ds.pTable(kFinSelfSortTable);
    C_DataSetTableRef(o).bAddStringColumn("欄位名稱", "");
    for (const std::string& s : rData.m_sSortSet) {
        C_DataSetRow w(o);
        w.vAppendRow();
        w.tGetCell("欄位名稱").vSetString(s);
    }
    if (!C_ScreenSetting::bSaveSetting(ds, kFinSelfSettingsFile)) iBugOut(0, "[財務選股] FinHealth.set 寫入失敗");
}

// True when the message starts with a NUL-terminated name of one of the listed markets. Bytes
// after the NUL are ignored, and a message without a NUL inside its n bytes is refused.
bool bFinSelfClearNotice(const unsigned char* p, int n) {
    if (!p || n <= 0) return false;
    // The search is bounded by n, so the string built below cannot run past the message.
    const void* pNul = std::memchr(p, 0, static_cast<size_t>(n));
    if (!pNul) return false;
    const std::string s(reinterpret_cast<const char*>(p), static_cast<const unsigned char*>(pNul) - p);
    // The OTC kernel announces itself "台灣上櫃"; the older name is kept too.
    for (const char* psz : {"台灣櫃檯", "台灣上櫃", "台灣上市", "台灣權證"})
        if (N_Platform::bBig5EqualNoCase(s, psz)) return true;
    return false;
}

// The labels must stay in step with iOnKey, because a chosen entry is posted back as a key. SPACE
// has no case there: it reaches the grid through the event dispatch.
std::string sBuildMenuText() {
    using R = N_Frame::T_HelpMenuRow;
    static const R kRows[] = {
        {"ESC", nullptr, "返回", "", " "},          {"ENTER", nullptr, "個股走勢圖", "", " "},
        {"F8", nullptr, "日線技術分析", "", " "},   {"F9", nullptr, "分線技術分析", "", " "},
        {"F11", nullptr, "個股基本分析", "", " "},  {"S_F11", nullptr, "進階基本分析Web", "", " "},
        {nullptr, nullptr, nullptr, ""},            {"U", nullptr, "報價字型設定", "", " "},
        {"-", nullptr, "調整選股條件", "", " "},    {"A_F10", nullptr, "加入自選股", "", " "},
        {"A_F6", nullptr, "加入潛力股", "", " "},   {"SPACE", nullptr, "選擇欄位加入排序 ", "", " "},
        {"HOME", nullptr, "第一筆資料", "", " "},   {"END", nullptr, "最後一筆資料", "", " "},
        {"LEFT", nullptr, "向左選取表格欄位", "", " "}, {"RIGHT", nullptr, "向右選取表格欄位", "", " "},
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

// ---- the screen ---------------------------------------------------------------------------

C_TableFinSelf::C_TableFinSelf(C_SHUTTLE& rNav) : m_pNav(&rNav) {
    m_tTitle.vSetText("財務選股排行榜");
    m_tNotice.vSetText("【本資料為排行方便，只取用最近一期資料，請務必詳查各資料期間】");
    for (N_GUI::N_Controls::C_Lable* l : {&m_tTitle, &m_tStatus, &m_tNotice}) {
        l->vSetTextColor(15);
        l->vSetBkColor(0);
    }
    m_tStatus.m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
    m_tNotice.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
}

// The grid's entity holds raw pointers to this screen and to its data, so both are cleared first;
// the grid is then taken out of the application if it is still attached.
C_TableFinSelf::~C_TableFinSelf() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    e->vSetNotifyHandler(0, nullptr, nullptr);
    e->vSetDataSource(nullptr);
    if (m_bAttached) m_oApp.vRemoveControl(&m_oGrid);
}

// Prepares everything iRun needs. False means the user cancelled the condition dialog or the
// filter failed, and the screen must not be run.
bool C_TableFinSelf::bInitial() {
    bLoadFinHealthSettings(m_oGrid, m_oData, m_iGridFontSize);
    vApplyGridOptions();
    // Reached when the file had a condition table but no usable row in it; missing or unknown
    // files get the defaults and skip this.
    if (m_oData.m_mConditions.empty()) {
        vShowErrorMessage(0, "請設定篩選條件!", 3);
        if (iRunFinSelfSetDialog(m_oGrid, m_oData) != 0) return false;
        vSaveFinHealthSettings(m_oGrid, m_oData, m_iGridFontSize);
    }
    if (!m_oData.bRunFilter(m_oGrid.pGetColumns())) return false;
    N_Frame::vClearToTVModeArea();
    vRelayout();
    // Applied again because the dialog may have rewritten the columns, and the frozen column count
    // depends on them.
    vApplyGridOptions();
    vMakeStatusText();
    return true;
}

void C_TableFinSelf::vApplyGridOptions() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    e->vSetNotifyHandler(0, this, &C_TableFinSelf::vOnColumnSelected);
    e->vSetAttribute("字型大小", m_iGridFontSize);
    e->vSetAttribute("欄位間隔比例(%)", 40);
    for (const char* o : {"顯示標題游標", "游標資料移動", "欄位游標不循環"}) e->vSetOption(o);
    e->vSetAttribute("抬頭行數", 2);
    const std::vector<T_GridColumn>& v = *m_oGrid.pGetColumns();
    // Freezes the name column, and the code column too when it comes directly after it. Code in
    // any other position scrolls with the rest.
    e->vSetAttribute("凍結欄位數", v.size() > 1 && v[1].DataBinding == "代碼" ? 2 : 1);
    e->vSetOption(g_tConfig.bBlink ? "顯示更新反白" : "關閉更新反白");
    e->vSetOption(g_tConfig.bQuoBar ? "更新時反白整個欄位" : "更新時反白欄位框");
    e->vSetDataSource(&m_oData);
}

void C_TableFinSelf::vLayoutLabels() {
    const int32_t F = m_iTitleFont, W = iGetScreenWidth(), H = iGetScreenHeight();
    // Counts two bytes as one full-width character and adds one spare cell: a 14-byte text at font
    // size 16 gets (14 / 2 + 1) * 16 = 128 pixels.
    auto width = [F](const N_GUI::N_Controls::C_Lable& l) {
        return (static_cast<int32_t>(l.m_sText.size()) / 2 + 1) * F;
    };
    for (N_GUI::N_Controls::C_Lable* l : {&m_tTitle, &m_tStatus, &m_tNotice}) l->vSetFontSize(F);
    m_tTitle.vSetRect(W / 2 - width(m_tTitle) / 2, 0, width(m_tTitle), F);
    m_tStatus.vSetRect(W - width(m_tStatus), 0, width(m_tStatus), F);
    m_tNotice.vSetRect(0, H - F, width(m_tNotice), F);
}

// Clears and redraws the whole screen from the current screen size and font. The clear comes
// first, since everything drawn before it would be lost.
void C_TableFinSelf::vRelayout() {
    m_iTitleFont = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int32_t F = m_iTitleFont, W = iGetScreenWidth(), H = iGetScreenHeight();
    vSetViewPort(0, 0, W - 1, H - 1, 1);
    N_Frame::vClearToTVModeArea();
    vLayoutLabels();
    m_tTitle.vDraw();
    m_tStatus.vDraw();
    m_tNotice.vDraw();
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vDrawRectangleColor(1, F + 3, W - 1, H - F - 1, 15);
    // Keeps the grid inside the frame drawn above. With H = 768 and F = 16 it starts at 20 and is
    // 731 high, ending at 751, which is the frame's lower edge H - F - 1.
    m_oGrid.vSetRect(2, F + 4, W - 3, H - 2 * F - 5);
    // The width of the name column depends on the screen width (6 up to 1024 pixels, 16 above), so
    // it is set again with each layout.
    vSetFinSelfColumn0(m_oGrid);
    m_oGrid.m_pEntity->vSetAttribute("字型大小", m_iGridFontSize);
    m_oGrid.vDraw();
}

void C_TableFinSelf::vMakeStatusText() {
    std::string s;
    const std::string sCode = m_oData.sCodeAt(m_oGrid.m_pEntity->iGetAttribute("游標位置"));
    T_CommodityLocator t;
    // An empty code, a name table that is not loaded or an unknown code leaves the text empty,
    // which blanks the status label.
    if (!sCode.empty() && pGetStockNameTable() &&
        lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) >= 0) {
        s = t.sGetName() + sCode;
        if (s.size() > 50) s.resize(50);
    }
    // Only a longer text needs a wider box. A shorter one keeps the old box, where right alignment
    // still puts it at the screen edge.
    const bool bLonger = s.size() > m_sStatus.size();
    m_sStatus = s;
    m_tStatus.vSetText(s);
    if (bLonger) vLayoutLabels();
    m_tStatus.vDraw();
}

// Tells linked windows which stock is under the cursor, if linkage is switched on. It also makes
// that stock the navigator's current one; with linkage off the navigator is left alone.
void C_TableFinSelf::vSendLinkage() {
    if (!g_tConfig.bQuoControl) return;
    const std::string sCode = m_oData.sCodeAt(m_oGrid.m_pEntity->iGetAttribute("游標位置"));
    T_CommodityLocator t;
    if (sCode.empty() || lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0 ||
        !t.bIsValid())
        return;
    m_pNav->iSetCurStockKey(t);
    N_Frame::vSendQuoteLinkage(145, T_StockInfoKeys::sKeyText(t.tKey));
}

// Grid callback; p is the screen pointer registered in vApplyGridOptions. When the toggle takes
// effect the rows may be reordered, so the cursor row can hold another stock and status and
// linkage are refreshed.
void C_TableFinSelf::vOnColumnSelected(void* p, T_GuiEvent*) {
    auto* s = static_cast<C_TableFinSelf*>(p);
    const T_GridColumn* c = s->m_oGrid.m_pEntity->m_pNotifiedColumn;
    if (!c) return;
    if (s->m_oData.bToggleSortColumn(c->DataBinding)) {
        s->m_oGrid.vDraw();
        s->vMakeStatusText();
        s->vSendLinkage();
    }
}


// Hands the shown stocks to the navigator so other screens can page through the ranking. The order
// matters: first the list, then the cursor index, then the current stock, which is taken from
// both.
void C_TableFinSelf::vSetNavigatorList() {
    const int32_t iCursor = m_oGrid.m_pEntity->iGetAttribute("游標位置");
    const std::vector<T_StockInfoKeys> v = m_oData.vShownKeys();
    m_pNav->iSetListKeys(v);
    if (iCursor >= 0 && iCursor < static_cast<int32_t>(v.size())) m_pNav->rActive().m_iCurIndex = iCursor;
    m_pNav->iSetCurFromList();
}

// Opens another screen for the cursor's stock and follows the chain of screens the user picks from
// there. It always returns 0, so the ranking keeps running; an empty ranking or unknown code does
// nothing.
int32_t C_TableFinSelf::iJumpTo(int32_t iKey) {
    if (m_oData.iGetRowCount() == 0) return 0;
    const int32_t iRemembered = m_pNav->m_iScreenCode;
    const std::string sCode = m_oData.sCodeAt(m_oGrid.m_pEntity->iGetAttribute("游標位置"));
    T_CommodityLocator t;
    if (sCode.empty() || lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0) return 0;
    m_pNav->iSetListType(t.iGetKind() == 1 ? 2 : 1);
    vSetNavigatorList();
    // Stays set while the other screens run and is cleared on both ways out below. A new exit
    // after this line must clear it too.
    m_pNav->rFundamentalsReturn() = 1;
    auto run = [this](const char* pszEntry, int32_t iCode) {
        T_EntryCall call;
        call.pszName = pszEntry;
        call.iCode = iCode;
        m_pNav->m_iScreenCode = iCode;
        return iRunScreenEntry(call);
    };
    // Stays 0 for Shift+F11, which only opens the web pages, so the loop is skipped and the state
    // is restored at the end.
    int32_t iCode = 0;
    switch (iKey) {
    case KEY_ENTER: iCode = 145; break;
    case KEY_F8: iCode = 172; break;
    case KEY_F9: iCode = 173; break;
    case KEY_F11: iCode = 283; break;
    case KEY_SHIFT | KEY_F11: {
        std::string s = m_pNav->m_CurStock.sGetCode();
        if (s.size() > 15) s.resize(15);
        N_Frame::vOpenWebPage("基本分析", s.c_str());
        N_Frame::bOpenBrowserWindow("基本分析", s);
        break;
    }
    default: break;
    }
    // Each screen returns the code of the next one. F8 starts with 172; if that returns 145 the
    // tick screen runs next, and a code not handled here ends the chain.
    while (iCode != 0) {
        int32_t iNext = 0;
        switch (iCode) {
        case 145: iNext = run("RT_Tick", 145); break;
        case 146: iNext = run("iPriceVolumeDetail", 146); break;
        case 172: iNext = run("iTekDayMain", 172); break;
        case 173: iNext = run("iTekMin5Main", 173); break;
        case 174: iNext = run("iMultiTekMain", 174); break;
        case 351: iNext = run("iPQScreenMain", 351); break;
        case 283: {
            const int32_t iSaved = m_pNav->rActive().m_iCurIndex;
            T_EntryCall c;
            c.pszName = "iShowStockDocPage";
            c.iCode = 283;
            m_pNav->m_iScreenCode = 283;
            int n = 0;
            // Calls the page again as long as it answers 3, at most 1000 times, so a page that
            // never changes its answer cannot hold the loop for ever.
            while (iCallService(c, 0) == 3 && ++n < 1000) {
            }
            // The list position is put back after the page, but a position above 48 goes back to
            // the first entry: 48 stays 48, 49 becomes 0.
            m_pNav->rActive().m_iCurIndex = iSaved > 48 ? 0 : iSaved;
            // The page names its successor through the navigator's screen code, not through its
            // return value as the other screens do.
            iNext = m_pNav->m_iScreenCode;
            break;
        }
        default: break;
        }
        iCode = iNext;
        if (iCode == 142 || iCode == 144 || iCode == 147 || iCode == 148 || iCode == 150 || iCode == 101) {
            // A main screen or the start screen chosen on the way ends the jumps:
            // the ranking stays, and ESC then leaves for the start screen.
            m_pNav->m_iScreenCode = iCode;
            m_pNav->rFundamentalsReturn() = 0;
            return 0;
        }
        if (iCode != 145 && iCode != 146 && iCode != 172 && iCode != 173 && iCode != 174 && iCode != 283 &&
            iCode != 351)
            iCode = 0;
    }
    m_pNav->rFundamentalsReturn() = 0;
    m_pNav->m_iScreenCode = iRemembered;
    vRelayout();
    return 0;
}

// Runs the event loop until a handler returns 1 or more; 0 means go on. Call it only after
// bInitial returned true.
int32_t C_TableFinSelf::iRun() {
    if (!m_bAttached) {
        m_oApp.vAddControl(&m_oGrid);
        m_bAttached = true;
    }
    m_oGrid.vSetFocus(true);
    m_oGrid.vDraw();
    m_tTitle.vDraw();
    m_tStatus.vDraw();
    m_tNotice.vDraw();
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    if (m_oData.iGetRowCount() == 0) vShowErrorMessage(0, "沒有符合篩選條件的商品!", 3);
    // The sort set loaded from the file takes effect here. Sorting may move another stock under
    // the cursor, so the status text is made again.
    if (m_oData.bApplySort()) {
        m_oGrid.vDraw();
        vMakeStatusText();
    }
    vSendLinkage();
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenListener("需要重新Reload的Kernel");
    int32_t iResult = 0;
    while (iResult < 1) {
        // Checked on each pass before the event, so market clear notices are handled even when no
        // key or mouse event came in.
        bHandleReloadNotices(oReload);
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iCode == 0) continue;
        const int32_t c = ev.iCode;
        // These Ctrl combinations are kept from the grid when typed, because iOnKey sends them
        // itself in answer to the plain END, HOME, LEFT and RIGHT keys.
        const bool bHeld = c == (KEY_CTRL | KEY_END) || c == (KEY_CTRL | KEY_HOME) || c == (KEY_CTRL | KEY_LEFT) ||
                           c == (KEY_CTRL | KEY_RIGHT);
        // The grid must see the event before iOnKey and iOnMouse: they read the cursor position
        // and would otherwise show and link the previous row.
        if (!bHeld) m_oApp.bDispatchEvent(&ev);
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) iResult = iOnKey(c);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = iOnMouse(c, ev.iX, ev.iY);
    }
    oReload.vClose();
    vSaveFinHealthSettings(m_oGrid, m_oData, m_iGridFontSize);
    return iResult;
}

// Empties the whole queue and returns whether at least one clear notice was in it. Other messages
// are dropped without effect.
bool C_TableFinSelf::bHandleReloadNotices(N_System::N_Channel::C_Channel& rListener) {
    bool bCleared = false;
    while (rListener.bHasMessage()) {
        const unsigned char* p = nullptr;
        int n = 0;
        // Judged before vPopFront, since p and n describe the entry at the front of the queue.
        const bool bClear = rListener.bFront(p, n) && bFinSelfClearNotice(p, n);
        rListener.vPopFront();
        if (!bClear) continue;
        iBugOut(0, "[財務選股] 執行清盤");
        m_oData.vResetRowBindings();
        vRelayout();
        bCleared = true;
    }
    return bCleared;
}

int32_t C_TableFinSelf::iOnKey(int32_t c) {
    auto follow = [this] {
        vMakeStatusText();
        vSendLinkage();
    };
    switch (c) {
    case KEY_ENTER:
    case KEY_F8:
    case KEY_F9:
    case KEY_F11:
    case KEY_SHIFT | KEY_F11:
        iJumpTo(c);
        vRelayout();
        vMakeStatusText();
        return 0;
    case KEY_ESC:
    case KEY_CLOSING: return 1;
    case '-': {
        // The grid is detached and loses focus while the dialog is open, and is attached again
        // whether the user confirmed or cancelled.
        m_oApp.vRemoveControl(&m_oGrid);
        m_bAttached = false;
        m_oGrid.vSetFocus(false);
        int32_t iResult = 0;
        if (iRunFinSelfSetDialog(m_oGrid, m_oData) == 0) {
            // Saved before filtering, so the new conditions are kept even if the filter fails and
            // the screen closes.
            vSaveFinHealthSettings(m_oGrid, m_oData, m_iGridFontSize);
            if (!m_oData.bRunFilter(m_oGrid.pGetColumns())) iResult = 1;
        }
        m_oApp.vAddControl(&m_oGrid);
        m_bAttached = true;
        m_oGrid.vSetFocus(true);
        vApplyGridOptions();
        if (iResult == 1) return 1;
        vRelayout();
        vMakeStatusText();
        if (m_oData.iGetRowCount() == 0) vShowErrorMessage(0, "沒有符合篩選條件的商品!", 3);
        if (m_oData.bApplySort()) m_oGrid.vDraw();
        vSendLinkage();
        return 0;
    }
    case 'U': {
        const int iSize = iRunFontSizeDialogFor(m_iGridFontSize);
        if (iSize > 0) {
            m_iGridFontSize = iSize;
            m_oGrid.m_pEntity->vSetAttribute("字型大小", iSize);
            vRelayout();
        }
        return 0;
    }
    case KEY_REDRAW: vRelayout(); return 0;
    // The dispatch in iRun has already moved the cursor, so only status text and linkage have to
    // follow.
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_UP:
    case KEY_DOWN:
    case KEY_SHIFT | KEY_UP:
    case KEY_SHIFT | KEY_DOWN: follow(); return 0;
    case KEY_END:
    case KEY_HOME:
        // HOME and END are turned into the Ctrl form for the first and last row. The row changes
        // only now, so the follow-up comes after the key is sent.
        m_oGrid.vSendKey(KEY_CTRL | c);
        follow();
        return 0;
    case KEY_LEFT: m_oGrid.vSendKey(KEY_CTRL | KEY_LEFT); return 0;
    case KEY_RIGHT: m_oGrid.vSendKey(KEY_CTRL | KEY_RIGHT); return 0;
    case KEY_F1:
        // The choice is posted as a key and comes back through the event loop, so menu and
        // keyboard share the same code.
        if (const int k = N_PopMenu::iRunScreenMenu(sBuildMenuText(), false, 0, 0); k > 0) bPostKey(k, 0);
        return 0;
    case KEY_ALT | KEY_F6: m_oData.iSaveAsPotentialGroup(); return 0;
    case KEY_ALT | KEY_F10:
        if (m_oData.iGetRowCount() == 0) return 0;
        // Makes the cursor's stock the navigator's current one, which is what the next line adds
        // to the user's group.
        vSetNavigatorList();
        N_Quote::rQuoteBlockServices().bAddToUserStockGroup(m_pNav->m_CurStock.tKey, -1);
        return 0;
    default:
        if (c >= '0' && c <= '9') vTypedCode(c);
        return 0;
    }
}

// Lets the user finish a code that began with the digit iFirst, then moves the cursor to that
// stock. The input box changes the navigator's current stock, and that is compared with the rows.
void C_TableFinSelf::vTypedCode(int32_t iFirst) {
    vSetNavigatorList();
    C_ShuttleKeyinNavigator nav(*m_pNav);
    N_Frame::C_KeyinID box;
    box.iKeyIn(iFirst, nav);
    const T_CommodityLocator tNow = m_pNav->m_CurStock;
    for (int32_t i = 0; i < m_oData.iGetRowCount(); ++i) {
        const std::string sCode = m_oData.sCodeAt(i);
        T_CommodityLocator t;
        if (sCode.empty() || lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0) continue;
        // Both code and kind must match, as a code alone may not identify one commodity. If no row
        // matches, the cursor stays where it was.
        if (t.tKey.wCode() == tNow.tKey.wCode() && t.iGetKind() == tNow.iGetKind())
            m_oGrid.m_pEntity->vSetAttribute("游標位置", i);
    }
    if (m_oData.iGetRowCount() == 0) return;
    vRelayout();
    vMakeStatusText();
    vSendLinkage();
}

// The grid has handled the event already; this only updates what depends on the cursor. It always
// returns 0, so the mouse cannot end the screen directly.
int32_t C_TableFinSelf::iOnMouse(int32_t c, int32_t x, int32_t y) {
    if (c == MOUSE_WHEEL_UP || c == MOUSE_WHEEL_DOWN) {
        vMakeStatusText();
        vSendLinkage();
    } else if (c == MOUSE_LBUTTON_DOWN) {
        if (m_oGrid.iHitTest(x, y) >= 0) {
            vMakeStatusText();
            vSendLinkage();
        }
    } else if (c == MOUSE_LBUTTON_DBLCLK) {
        // Double clicks are turned into keys: the logo's first hot area opens the menu as F1, and
        // a grid hit of 0 opens the stock as ENTER does.
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, x, y) == 0) bPostKey(KEY_F1, 0);
        else if (m_oGrid.iHitTest(x, y) == 0) bPostKey(KEY_ENTER, 0);
    } else if (c == MOUSE_RBUTTON_DOWN) {
        if (const int k = N_PopMenu::iRunScreenMenu(sBuildMenuText(), true, x, y); k > 0) bPostKey(k, 0);
    }
    return 0;
}

// ---- the entry ------------------------------------------------------------------------------

int32_t iFinSelfScreenMain(C_SHUTTLE& rNav) {
    auto leave = [&rNav] {
        rNav.iSetListType(1);
        rNav.m_iScreenCode = SCREEN_START;
        return SCREEN_START;
    };
    const int iMarket = N_Frame::iMenuRankingScope();
    if (iMarket < 0 || iMarket > 4) return leave();
    int iList = -1;
    if (iMarket == 3) iList = N_Frame::iMenuUserListTen();
    else if (iMarket == 4) iList = N_Frame::iMenuPotentialListTen();
    // Markets 3 and 4 are the user's and the potential lists and need a list number from 0 to 9.
    // For markets 0 to 2 the number stays -1.
    if ((iMarket == 3 || iMarket == 4) && (iList < 0 || iList > 9)) return leave();
    {
        C_BRIEFLY_RESULT_SQL t;
        // An empty FINHEALTH is first built from the base tables in its own
        // transaction, as the other summary readers build theirs.
        if (t.bOpen() && !t.bHasFinHealth() && t.bBeginTransaction()) {
            t.m_bCnsod = true;
            t.iBuildSummary(C_BRIEFLY_RESULT_SQL::kFinHealth);
            t.bCommitTransaction();
        }
        // Asked again after the build attempt, so one message covers a database that did not open
        // and a summary that is still empty.
        if (!t.bIsOpen() || !t.bHasFinHealth()) {
            vShowErrorMessage(0, "請先電傳或洽所屬業務索取資料光碟!", 3);
            return leave();
        }
    }
    rNav.m_iScreenCode = 272;
    {
        C_TableFinSelf s(rNav);
        // Market and list must be set before bInitial, which already runs the filter.
        s.m_oData.m_iMarket = iMarket;
        s.m_oData.m_iList = iList;
        if (s.bInitial()) s.iRun();
    }
    return leave();
}

void vRegisterFinSelfScreen() {
    // The navigator is fetched when the entry is called, not when it is registered, so
    // registration does not need it to exist yet.
    vRegisterEntry("iFinSelfScreenMain", [](T_EntryCall&) {
        return static_cast<int>(iFinSelfScreenMain(rReadyScreenShuttle()));
    });
}

}  // namespace N_TableFinSelf
