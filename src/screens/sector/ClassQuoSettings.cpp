// The sector quote screen's settings in the window's SETTING.DAT: its views,
// sorts, timers, column widths and the layouts of its three grids in the
// table "分類股報價格式" + suffix, the older table "類股漲跌幅報價格式" read when
// that one is missing, and the lower-line mode in "共用設定".
#include "screens/sector/ClassQuoScreen.h"

#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/LayoutScenario.h"
#include "gui/GridViewEntity.h"
#include "shell/SystemConfig.h"

#include <cstdint>
#include <type_traits>
#include <string>
#include <vector>

namespace N_ClassQuo {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;

namespace {

// The save builds its name from kTable alone. The kUserTable name is used on loading with
// bUserDefault, and that table can also be removed there when its version differs.
constexpr const char* kTable = "分類股報價格式";
constexpr const char* kUserTable = "分類股報價格式(用戶預設)";
constexpr const char* kOldTable = "類股漲跌幅報價格式";
constexpr const char* kSharedTable = "共用設定";
constexpr const char* kRow = "報價";

// Guards every step down to the column index: a null table, a table without a body and an unknown
// name all give false. The first column has index 0, hence >= 0.
bool bHas(C_DataSetTable* t, const char* pszColumn) {
    return t && t->pBody() && t->pBody()->iFindColumn(pszColumn) >= 0;
}

// The row named 報價, invalid when none.
C_DataSetRow tFindRow(C_DataSetTable* t) {
    // The first match wins if the name occurs twice. A table without such a row, an empty one
    // included, gives the invalid row, so callers test bIsValid() before they read cells.
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == kRow) return r;
    return C_DataSetRow(nullptr);
}

// Raises timer periods that are too short, zero and negative ones included: 1999 gives 30000,
// while 2000 stays 2000.
int32_t iPeriod(int32_t v) { return v < 2000 ? 30000 : v; }

// A grid's layout into a fresh data set and its stream bytes.
std::vector<uint8_t> vLayout(const C_GridView& g) {
    // A grid without an entity gives no bytes. Stored like that, the length of 0 is what
    // bApplyLayout later turns down, so the reader falls back to its default columns.
    std::vector<uint8_t> v;
    if (!g.m_pEntity) return v;
    C_DataSet ds;
    g.m_pEntity->bSaveSettings(ds);
    vSaveDataSetToBuffer(v, ds);
    return v;
}

// A stored layout given to a grid; false when the blob is absent or damaged
// (the grid then keeps what it had).
bool bApplyLayout(C_DataSetRow& r, const char* pszColumn, C_GridView& g, int32_t* piBlocks) {
    // A blob that is absent or empty is refused without a message; the message below is for one
    // that is there but cannot be used.
    int n = 0;
    const uint8_t* p = r.tGetCell(pszColumn).pGetBinary(n);
    if (!p || n <= 0 || !g.m_pEntity) return false;
    C_DataSet ds;
    // bLoadSettings on the live entity could leave it half changed when it fails. The trial on
    // probe settles that first, and a layout that loads but yields no column is refused as well.
    C_GridViewEntity probe;
    // Decoded bounded and tried on a spare grid first: a truncated blob is no layout.
    if (!bLoadDataSetFromBuffer(p, static_cast<size_t>(n), ds) || !probe.bLoadSettings(ds) ||
        probe.pGetColumns()->empty()) {
        iBugOut(0, "[C_ClassQuoMain]%s欄位設定有誤，使用預設欄位", pszColumn);
        return false;
    }
    C_GridViewEntity& e = *g.m_pEntity;
    // The leader column and its switch are taken before the load and put back after it, so that
    // what the stored layout says about them has no effect on the grid.
    const uint8_t byLeader = e.m_tState.bUseLeaderColumn;
    const N_GUI::N_Controls::T_GridColumn tLeader = e.m_tLeaderColumn;
    e.bLoadSettings(ds);
    e.m_tState.bUseLeaderColumn = byLeader;
    e.m_tLeaderColumn = tLeader;
    // The spacing is fixed at 50 whatever the layout holds; a stored 30, for example, is
    // overwritten here.
    if (e.iGetAttribute("欄位間隔比例(%)") != 50) e.vSetAttribute("欄位間隔比例(%)", 50);
    // Handed out so that the caller remembers the stored block count apart from the entity, whose
    // own count vLoadClassQuoSettings may set to 1 for a single-block view. The sub grid passes
    // null as its count is not kept.
    if (piBlocks) *piBlocks = e.iGetAttribute("區塊數量");
    // The columns have just been replaced, so the positions worked out for the old ones no longer
    // hold.
    e.bNeedLayout = 1;
    return true;
}

void vSetBinary(C_DataSetRow& r, const char* pszColumn, const std::vector<uint8_t>& v) {
    r.tGetCell(pszColumn).vSetBinary(v.data(), static_cast<int>(v.size()));
}

// The inverse of iLowerMode for 1, 3, 4 and 5. Another mode, such as 2, is written as LOWER_ALL
// and so comes back as 5. Change both functions together.
const char* pszLowerName(int32_t iMode) {
    switch (iMode) {
    case 4: return "LOWER_TIME";
    case 1: return "LOWER_LOWER";
    case 3: return "LOWER_NEWS_TIME";
    default: return "LOWER_ALL";
    }
}

// An empty or unknown text counts as LOWER_ALL, mode 5.
int32_t iLowerMode(const std::string& s) {
    if (s == "LOWER_LOWER") return 1;
    if (s == "LOWER_NEWS_TIME") return 3;
    if (s == "LOWER_TIME") return 4;
    return 5;
}

}  // namespace

// Gives the data set the shared table with its one Lower_Status row. A row is appended on each
// call, so call it when the table is missing, as vSaveClassQuoSettings does; otherwise a second
// Lower_Status row would appear. The result of pTable is used without a null test, so that call
// has to provide a table here.
void vAddSharedSettingsTable(C_DataSet& ds) {
    C_DataSetTable* t = ds.pTable(kSharedTable);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("名稱", "");
    ref.bAddStringColumn("Data", "");
    ref.bAddStringColumn("紀錄檔版本", "");
    C_DataSetRow r = t->tBegin();
    r.vAppendRow();
    r.tGetCell("名稱").vSetString("Lower_Status");
    r.tGetCell("Data").vSetString("LOWER_ALL");
    r.tGetCell("紀錄檔版本").vSetString(kClassQuoSettingsVersion);
}

// Works in stages: find the table, read the scalars, apply the three layouts, fall back to
// defaults and the older table, then set the block count, the filters and the lower line. With
// bUserDefault the stored scalars, the older table and the lower-line mode are passed over, so in
// effect the layouts are what it takes.
void C_ClassQuo::vLoadClassQuoSettings(bool bUserDefault) {
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    const std::string sBase = bUserDefault ? kUserTable : kTable;
    // The suffixes from the last to the first; none found: the first.
    std::string sName = sBase + (m_vSuffixes.empty() ? std::string() : m_vSuffixes.front());
    // Counts down safely with an unsigned index: three suffixes are tried as 2, 1, 0, and an empty
    // list skips the loop. The save uses the last suffix, so a table it has written is found
    // first.
    for (size_t i = m_vSuffixes.size(); i-- > 0;)
        if (ds.pFindTable(sBase + m_vSuffixes[i])) {
            sName = sBase + m_vSuffixes[i];
            break;
        }
    C_DataSetTable* t = ds.pFindTable(sName);
    if (t) {
        C_DataSetRow r = tFindRow(t);
        if (r.bIsValid()) {
            if (!bUserDefault) {
                // A missing column leaves the member as it was, which lets tables with fewer
                // columns load. The cast goes to the member's own type, so one lambda serves byte
                // and int members.
                auto i32 = [&](const char* c, auto& v) {
                    if (bHas(t, c)) v = static_cast<std::remove_reference_t<decltype(v)>>(r.tGetCell(c).lGetInt32());
                };
                // Read only when the column is there and holds a value other than 0.
                auto nz = [&](const char* c, auto& v) {
                    // A stored 0 therefore leaves the member at its current value, unlike with
                    // i32.
                    if (bHas(t, c) && r.tGetCell(c).lGetInt32() != 0)
                        v = static_cast<std::remove_reference_t<decltype(v)>>(r.tGetCell(c).lGetInt32());
                };
                // Missing and empty differ: without the column the member stays, while an empty
                // text is replaced by pszEmpty, so that a sort title read here is not blank.
                auto str = [&](const char* c, std::string& v, const char* pszEmpty) {
                    if (!bHas(t, c)) return;
                    v = r.tGetCell(c).sGetString();
                    if (v.empty()) v = pszEmpty;
                };
                i32("自動排序開關", m_byClassAutoOn);
                str("自動排序項目", m_sClassAutoTitle, "總量");
                i32("自動排序時間", m_iClassSortPeriod);
                // The floor applies when the column was read; without it the member keeps its
                // value untouched.
                if (bHas(t, "自動排序時間")) m_iClassSortPeriod = iPeriod(m_iClassSortPeriod);
                i32("排序開關", m_byClassSortOn);
                str("排序項目", m_sClassSortTitle, "名稱");
                i32("排序方式", m_byClassAscending);
                i32("類股自動排序開關", m_byKindAutoOn);
                str("類股自動排序項目", m_sKindAutoTitle, "總量");
                i32("類股自動排序時間", m_iKindSortPeriod);
                if (bHas(t, "類股自動排序時間")) m_iKindSortPeriod = iPeriod(m_iKindSortPeriod);
                i32("類股排序開關", m_byKindSortOn);
                str("類股排序項目", m_sKindSortTitle, "名稱");
                i32("類股排序方式", m_byKindAscending);
                nz("類股第二畫面自動排序開關", m_bySubKindAutoOn);
                str("類股第二畫面自動排序項目", m_sSubKindAutoTitle, "總量");
                nz("類股第二畫面自動排序時間", m_iSubKindSortPeriod);
                // Runs with or without the column, so a period below 2000 that the member already
                // held is raised too.
                m_iSubKindSortPeriod = iPeriod(m_iSubKindSortPeriod);
                nz("類股第二畫面排序開關", m_bySubKindSortOn);
                str("類股第二畫面排序項目", m_sSubKindSortTitle, "名稱");
                nz("類股第二畫面排序方式", m_bySubKindAscending);
                nz("類股畫面開關", m_bKindView);
                i32("強勢股畫面開關", m_bLeaderView);
                nz("右邊畫面模式", m_iRightMode);
                nz("雙分類股模式", m_iDualMode);
                nz("股名欄位寬度", m_iNameColumnWidth);
                nz("股名欄位位置", m_iNameColumnStyle);
                nz("分類股欄位寬度", m_iClassColumnWidth);
                nz("分類股欄位位置", m_iClassColumnStyle);
                // The floor comes before the cast to unsigned: a stored -1 becomes 30000 here,
                // where a cast first would make it a huge period that passes the floor.
                if (bHas(t, "報價更新時間"))
                    m_dwRefreshPeriod = static_cast<uint32_t>(iPeriod(r.tGetCell("報價更新時間").lGetInt32()));
                i32("類股畫面連動開關", m_byKindLinkIn);
                i32("類股第二畫面畫面連動開關", m_bySubKindLinkIn);
                // The two views are never on together; a damaged value is taken as off.
                if (m_bKindView && m_bLeaderView) m_bLeaderView = 0;
                // Both modes run from 0 to 2, and 0 is the off value.
                if (m_iRightMode < 0 || m_iRightMode > 2) m_iRightMode = 0;
                if (m_iDualMode < 0 || m_iDualMode > 2) m_iDualMode = 0;
            }
            // The version guards the layouts alone; the scalars above have been taken whatever it
            // says. The text must match exactly.
            if (r.tGetCell("紀錄檔版本").sGetString() == kClassQuoSettingsVersion) {
                // Each grid falls back on its own, so one damaged blob does not cost the other
                // grids their layouts.
                if (!bApplyLayout(r, "Data", m_oClassGrid, &m_iClassBlocks)) vDefaultClassColumns();
                if (!bApplyLayout(r, "DataSTK", m_oKindGrid, &m_iKindBlocks)) vDefaultKindColumns();
                // The column is tested first because a table may lack it; the save adds it to such
                // a table.
                if (!bHas(t, "DataSTKSub") || !bApplyLayout(r, "DataSTKSub", m_oSubKindGrid, nullptr))
                    vDefaultKindColumns(m_oSubKindGrid);
            } else {
                // Written by another version: its layouts are dropped and the table with them.
                vDefaultClassColumns();
                vDefaultKindColumns();
                vDefaultKindColumns(m_oSubKindGrid);
                // The removal is written to the file at once, so the next load does not meet the
                // old layouts again. While a layout reload is pending the file is left alone, as
                // in the save. The pointer is cleared because its table has left the data set.
                ds.bRemoveTable(sName);
                if (!N_Frame::bLayoutReloadPending()) C_ScreenSetting::bSaveSetting(ds);
                t = nullptr;
            }
        }
        // Titles of columns the switches leave out.
        const T_SystemConfig& c = g_tConfig;
        // s refers to the member itself, so once the first test has set 名稱 the second no longer
        // matches. Example: 日DIF stored while bDayDifDm is off becomes 名稱, and the grid is not
        // asked to sort by a column it lacks.
        const std::string& s = m_sKindSortTitle;
        if (((s == "日RSV" || s == "昨S") && !c.tDayRsv.bOn) || (s == "分RSV" && !c.tMinRsv.bOn)) m_sKindSortTitle = "名稱";
        if ((s == "日DIF" && !c.bDayDifDm) || (s == "分DIF" && !c.bMinDifDm)) m_sKindSortTitle = "名稱";
    } else {
        vDefaultClassColumns();
        vDefaultKindColumns();
        vDefaultKindColumns(m_oSubKindGrid);
        // The older table is looked at when the new one is missing and no user default is asked
        // for. Its values go on top of the default columns just set.
        C_DataSetTable* o = bUserDefault ? nullptr : ds.pFindTable(kOldTable);
        C_DataSetRow r = o ? tFindRow(o) : C_DataSetRow(nullptr);
        if (r.bIsValid()) {
            // The comparisons with 0 bring any stored number down to 0 or 1.
            m_byClassAutoOn = r.tGetCell("自動排序開關").lGetInt32() != 0;
            // The older table holds a two-pane switch in place of a block count: nonzero means 2
            // blocks, 0 means 1.
            m_iClassBlocks = r.tGetCell("是否雙窗格顯示").lGetInt32() != 0 ? 2 : 1;
            m_sClassAutoTitle = r.tGetCell("自動排序項目").sGetString();
            if (m_sClassAutoTitle.empty()) m_sClassAutoTitle = "總量";
            m_iClassSortPeriod = iPeriod(r.tGetCell("自動排序時間").lGetInt32());
            m_byClassSortOn = r.tGetCell("排序開關").lGetInt32() != 0;
            m_sClassSortTitle = r.tGetCell("排序項目").sGetString();
            m_byClassAscending = r.tGetCell("排序遞增").lGetInt32() != 0;
            const int32_t iCursor = r.tGetCell("滑鼠游標位置").lGetInt32();
            if (C_GridViewEntity* e = m_oClassGrid.m_pEntity.get()) e->vSetAttribute("游標位置", iCursor);
            // Automatic sorting takes over the sort title: with it on and 總量 as its item, a stored
            // 名稱 gives way to 總量. This must come before the next test, which checks the title that
            // results.
            if (m_byClassAutoOn) m_sClassSortTitle = m_sClassAutoTitle;
            // The older title 類股股名, or no title, ends both kinds of sorting and sets both titles
            // to 名稱.
            if (m_sClassSortTitle == "類股股名" || m_sClassSortTitle.empty()) {
                m_byClassAutoOn = m_byClassSortOn = 0;
                m_sClassAutoTitle = m_sClassSortTitle = "名稱";
            }
        }
    }
    // Comes after all the branches, since the views and the block count may stem from any of them.
    // A kind or leader view forces one block on the grid while m_iClassBlocks keeps the wanted
    // count.
    if (C_GridViewEntity* e = m_oClassGrid.m_pEntity.get())
        e->vSetAttribute("區塊數量", m_bKindView || m_bLeaderView ? 1 : m_iClassBlocks);
    vBuildKindFilters();
    if (!bUserDefault) {
        // Mode 5 stands when the table or the Lower_Status row is missing. With several such rows
        // the last one counts.
        m_iLowerLine = 5;
        if (C_DataSetTable* sh = ds.pFindTable(kSharedTable))
            for (C_DataSetRow r = sh->tBegin(); r.bIsValid(); ++r)
                if (r.tGetCell("名稱").sGetString() == "Lower_Status") m_iLowerLine = iLowerMode(r.tGetCell("Data").sGetString());
        m_oFrame.m_iMode = m_iLowerLine;
    }
}

void C_ClassQuo::vSaveClassQuoSettings() {
    // A layout scenario is being switched: the window's files are left alone.
    if (N_Frame::bLayoutReloadPending()) return;
    // The whole file is read first and written back at the end, so the other tables in it survive
    // the save.
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    const std::string sName = std::string(kTable) + (m_vSuffixes.empty() ? std::string() : m_vSuffixes.back());
    C_DataSetTable* t = ds.pFindTable(sName);
    struct T_Int {
        const char* pszColumn;
        int32_t iValue;
    };
    // Columns an existing table is expected to have: there they are written if present and not
    // added. A new table gets them all.
    const T_Int aScalars[] = {
        {"自動排序開關", m_byClassAutoOn}, {"自動排序時間", m_iClassSortPeriod}, {"排序開關", m_byClassSortOn},
        {"排序方式", m_byClassAscending}, {"類股自動排序開關", m_byKindAutoOn}, {"類股自動排序時間", m_iKindSortPeriod},
        {"類股排序開關", m_byKindSortOn}, {"類股排序方式", m_byKindAscending}, {"字型大小", m_iFontSize},
        {"類股畫面開關", m_bKindView}, {"強勢股畫面開關", m_bLeaderView}, {"右邊畫面模式", m_iRightMode}};
    // Columns an existing table may lack: the save adds them before writing.
    const T_Int aAdded[] = {{"股名欄位寬度", m_iNameColumnWidth},
                            {"股名欄位位置", m_iNameColumnStyle},
                            {"分類股欄位寬度", m_iClassColumnWidth},
                            {"分類股欄位位置", m_iClassColumnStyle},
                            {"報價更新時間", static_cast<int32_t>(m_dwRefreshPeriod)},
                            {"類股畫面連動開關", m_byKindLinkIn},
                            {"雙分類股模式", m_iDualMode},
                            {"類股第二畫面自動排序開關", m_bySubKindAutoOn},
                            {"類股第二畫面自動排序時間", m_iSubKindSortPeriod},
                            {"類股第二畫面排序開關", m_bySubKindSortOn},
                            {"類股第二畫面排序方式", m_bySubKindAscending},
                            {"類股第二畫面畫面連動開關", m_bySubKindLinkIn}};
    // The two titles of the second stock grid are not set here, as in an existing table their
    // columns may first have to be added.
    auto vStrings = [&](C_DataSetRow& r) {
        r.tGetCell("自動排序項目").vSetString(m_sClassAutoTitle);
        r.tGetCell("排序項目").vSetString(m_sClassSortTitle);
        r.tGetCell("類股自動排序項目").vSetString(m_sKindAutoTitle);
        r.tGetCell("類股排序項目").vSetString(m_sKindSortTitle);
    };
    if (t) {
        C_DataSetRow r = tFindRow(t);
        if (r.bIsValid()) {
            C_DataSetTableRef ref(t);
            // Stock grid 2 keeps its layout: a table without the column gains it.
            ref.bAddBinaryColumn("DataSTKSub");
            // The row is looked up again after columns are added, here and below, so that no cell
            // is reached through a row taken before the table changed its shape.
            r = tFindRow(t);
            if (bHas(t, "Data")) vSetBinary(r, "Data", vLayout(m_oClassGrid));
            if (bHas(t, "DataSTK")) vSetBinary(r, "DataSTK", vLayout(m_oKindGrid));
            vSetBinary(r, "DataSTKSub", vLayout(m_oSubKindGrid));
            // The stamp goes with the layouts just written; without it the next load would drop
            // them.
            r.tGetCell("紀錄檔版本").vSetString(kClassQuoSettingsVersion);
            for (const T_Int& s : aScalars)
                if (bHas(t, s.pszColumn)) r.tGetCell(s.pszColumn).vSetInt32(s.iValue);
            vStrings(r);
            for (const T_Int& s : aAdded) {
                ref.bAddInt32Column(s.pszColumn);
                r = tFindRow(t);
                r.tGetCell(s.pszColumn).vSetInt32(s.iValue);
            }
            ref.bAddStringColumn("類股第二畫面自動排序項目", "");
            ref.bAddStringColumn("類股第二畫面排序項目", "");
            r = tFindRow(t);
            r.tGetCell("類股第二畫面自動排序項目").vSetString(m_sSubKindAutoTitle);
            r.tGetCell("類股第二畫面排序項目").vSetString(m_sSubKindSortTitle);
        }
    } else {
        // Built and filled completely before it joins the data set.
        C_DataSetTable n(sName);
        C_DataSetTableRef ref(&n);
        static const char* const kStrings[] = {"名稱", "紀錄檔版本", "自動排序項目", "排序項目", "類股自動排序項目",
                                               "類股排序項目", "類股第二畫面自動排序項目", "類股第二畫面排序項目"};
        // The columns in the table's order (binary, text or int).
        static const char* const kColumns[] = {"名稱", "Data", "DataSTK", "紀錄檔版本", "自動排序開關", "自動排序項目",
                                               "自動排序時間", "排序開關", "排序項目", "排序方式", "類股自動排序開關",
                                               "類股自動排序項目", "類股自動排序時間", "類股排序開關", "類股排序項目",
                                               "類股排序方式", "類股第二畫面自動排序開關", "類股第二畫面自動排序項目",
                                               "類股第二畫面自動排序時間", "類股第二畫面排序開關", "類股第二畫面排序項目",
                                               "類股第二畫面排序方式", "字型大小", "類股畫面開關", "強勢股畫面開關",
                                               "右邊畫面模式", "雙分類股開關", "雙分類股模式", "股名欄位寬度",
                                               "股名欄位位置", "分類股欄位寬度", "分類股欄位位置", "報價更新時間",
                                               "類股畫面連動開關", "類股第二畫面畫面連動開關",
                                               // Stock grid 2's layout, so that it is kept too.
                                               "DataSTKSub"};
        // The type follows from the name: three binary columns, text for those in kStrings, int
        // for the rest. A new text column must go into kStrings too, or it is made an int column.
        for (const char* c : kColumns) {
            const std::string s = c;
            bool bString = false;
            for (const char* p : kStrings) bString = bString || s == p;
            if (s == "Data" || s == "DataSTK" || s == "DataSTKSub") ref.bAddBinaryColumn(s);
            else if (bString) ref.bAddStringColumn(s, "");
            else ref.bAddInt32Column(s);
        }
        C_DataSetRow r = n.tBegin();
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(kRow);
        vSetBinary(r, "Data", vLayout(m_oClassGrid));
        vSetBinary(r, "DataSTK", vLayout(m_oKindGrid));
        vSetBinary(r, "DataSTKSub", vLayout(m_oSubKindGrid));
        r.tGetCell("紀錄檔版本").vSetString(kClassQuoSettingsVersion);
        // These writes do not test for the column, so every name in aScalars and aAdded must also
        // stand in kColumns.
        for (const T_Int& s : aScalars) r.tGetCell(s.pszColumn).vSetInt32(s.iValue);
        for (const T_Int& s : aAdded) r.tGetCell(s.pszColumn).vSetInt32(s.iValue);
        vStrings(r);
        r.tGetCell("類股第二畫面自動排序項目").vSetString(m_sSubKindAutoTitle);
        r.tGetCell("類股第二畫面排序項目").vSetString(m_sSubKindSortTitle);
        ds.bAddTable(n);
    }
    vBuildKindFilters();
    if (C_DataSetTable* sh = ds.pFindTable(kSharedTable)) {
        for (C_DataSetRow r = sh->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "Lower_Status") r.tGetCell("Data").vSetString(pszLowerName(m_iLowerLine));
    } else {
        vAddSharedSettingsTable(ds);
    }
    // A failed write is logged and nothing more: the members keep their values and the caller is
    // not told.
    if (!C_ScreenSetting::bSaveSetting(ds)) iBugOut(0, "[C_ClassQuoMain]SETTING.DAT寫入失敗");
}

}  // namespace N_ClassQuo
