/*
 * Loads and saves one screen's grid layout together with a font size the screens share. A layout
 * is the grid's settings, serialised into the binary cell "Data" of the table named after the
 * screen; the shared table beside it carries the version that decides whether such a layout may be
 * used. Loading can set the font size and still report false, since it reads the shared table
 * before it looks for the layout. Saving reads the file back first and replaces its own parts, so
 * the other screens' tables are written out again with it.
 */
#include "fundamentals/BasTableSettings.h"

#include "foundation/AppFolders.h"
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
#include "platform/WinPath.h"

#include <filesystem>
#include <vector>

namespace N_TableBAS {

using N_GUI::N_Controls::C_GridViewEntity;

namespace {

// A missing table or body counts as lacking the column, so a null table may be passed.
bool bBasHasColumn(C_DataSetTable* t, const char* pszColumn) {
    return t && t->pBody() && t->pBody()->iFindColumn(pszColumn) >= 0;
}

// The saved layout applied, or false (tried on a spare grid first: a
// damaged block is no layout).
bool bApplyBasLayout(C_DataSetTable* t, C_GridViewEntity& g) {
    if (!bBasHasColumn(t, "Data")) return false;
    // The first row decides: each way through the body returns, so later rows are not read, and a
    // table without rows gives false.
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        int n = 0;
        const uint8_t* p = r.tGetCell("Data").pGetBinary(n);
        C_DataSet grid;
        C_GridViewEntity probe;
        if (!p || n <= 0 || !bLoadDataSetFromBuffer(p, static_cast<size_t>(n), grid) || !probe.bLoadSettings(grid) ||
            probe.pGetColumns()->empty())
            return false;
        // The grid is touched only after the probe has taken the same settings and shown at least
        // one column, so a refused layout leaves it as it was.
        g.bLoadSettings(grid);
        return true;
    }
    return false;
}

// The column goes in before the rows are filled, an empty table gets one row, and each row then
// takes the same bytes, so the first row, which bApplyBasLayout reads, holds the new layout.
void vPutBasGrid(C_DataSetTable* t, const std::vector<uint8_t>& v) {
    C_DataSetTableRef(t).bAddBinaryColumn("Data");
    C_DataSetRow r = t->tBegin();
    if (!r.bIsValid()) r.vAppendRow();
    for (r = t->tBegin(); r.bIsValid(); ++r) r.tGetCell("Data").vSetBinary(v.data(), static_cast<int>(v.size()));
}

}  // namespace

bool bLoadBasTableSettings(const std::string& sTable, C_GridViewEntity& g, int32_t& iFontSize) {
    C_DataSet ds;
    // A missing file is the first run; only a file that does not read is traced.
    const bool bRead = C_ScreenSetting::bLoadSetting(ds, kBasSettingsFile);
    std::error_code ec;
    if (!bRead && std::filesystem::exists(N_Platform::sNativePath(sWindowSystemFile(kBasSettingsFile)), ec))
        iBugOut(0, "[基本面分析表]BasicTable.set 無法完整讀取，%s使用預設欄位", sTable.c_str());
    std::string sVersion;
    if (C_DataSetTable* s = ds.pFindTable(kBasSharedTable)) {
        for (C_DataSetRow r = s->tBegin(); r.bIsValid(); ++r) {
            if (bBasHasColumn(s, "紀錄檔版本")) sVersion = r.tGetCell("紀錄檔版本").sGetString();
            if (bBasHasColumn(s, "字型大小")) iFontSize = r.tGetCell("字型大小").lGetInt32();
        }
    }
    // The dividend layout was once looked for under another name: an old
    // file's table is read when the screen's own is missing.
    std::string sFound = sTable;
    C_DataSetTable* t = ds.pFindTable(sTable);
    if (!t && sTable == "除權除息增資" && (t = ds.pFindTable(kBasOldDivCashTable))) sFound = kBasOldDivCashTable;
    if (!t) return false;
    if (sVersion != kBasLayoutVersion) {
        iBugOut(0, "[基本面分析表]版本不符(%s)，%s使用預設欄位", sVersion.c_str(), sTable.c_str());
        // sFound names the table that was really read: for a dividend layout kept under the old
        // name, that is the one to drop.
        ds.bRemoveTable(sFound);
        C_ScreenSetting::bSaveSetting(ds, kBasSettingsFile);
        return false;
    }
    if (bApplyBasLayout(t, g)) return true;
    iBugOut(0, "[基本面分析表]%s欄位設定有誤，使用預設欄位", sTable.c_str());
    return false;
}

void vSaveBasTableSettings(const std::string& sTable, C_GridViewEntity& g, int32_t iFontSize) {
    if (N_Frame::bLayoutReloadPending()) return;
    const int32_t iCursor = g.iGetAttribute("游標位置");
    g.vSetAttribute("游標位置", 0);
    std::vector<uint8_t> v;
    {
        C_DataSet grid;
        g.bSaveSettings(grid);
        vSaveDataSetToBuffer(v, grid);
    }
    g.vSetAttribute("游標位置", iCursor);
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds, kBasSettingsFile);
    vPutBasGrid(ds.pTable(sTable), v);
    if (sTable == "除權除息增資") ds.bRemoveTable(kBasOldDivCashTable);
    C_DataSetTable* s = ds.pTable(kBasSharedTable);
    C_DataSetTableRef ref(s);
    ref.bAddInt32Column("字型大小");
    ref.bAddStringColumn("紀錄檔版本", "");
    C_DataSetRow r = s->tBegin();
    if (!r.bIsValid()) r.vAppendRow();
    for (r = s->tBegin(); r.bIsValid(); ++r) {
        r.tGetCell("字型大小").vSetInt32(iFontSize);
        r.tGetCell("紀錄檔版本").vSetString(kBasLayoutVersion);
    }
    C_ScreenSetting::bSaveSetting(ds, kBasSettingsFile);
}

}  // namespace N_TableBAS
