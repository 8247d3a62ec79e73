/*
 * Keeps one integer setting, tagged with a version, in a table of the screen-setting data set.
 * Both functions load the set into a local copy, work on the one table there and hand the set back
 * to be saved. The reader saves only after it has dropped a table of another version, the writer
 * on each call that gets past the pending-reload test.
 */
#include "frame/MarketStatsSetting.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/LayoutScenario.h"

namespace N_Frame {

namespace {
constexpr const char* kRowName = "設定內容";
}

// A missing table gives false and leaves piValue untouched. With a null piValue the version is
// still compared.
bool bReadMarketStatsSetting(int* piValue, const std::string& sVersion) {
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds)) ds.vClear();
    C_DataSetTable* t = ds.pFindTable(kMarketStatsTable);
    if (!t) return false;
    bool bOtherVersion = false;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        if (r.tGetCell("名稱").sGetString() != kRowName) continue;
        if (piValue) *piValue = r.tGetCell("數值").lGetInt32();
        if (r.tGetCell("紀錄檔版本").sGetString() != sVersion) bOtherVersion = true;
    }
    if (bOtherVersion) {
        // Written by another version: its value serves this visit only.
        ds.bRemoveTable(kMarketStatsTable);
        // With a reload pending, the removal stays in this local copy and the stored table is left
        // as it was.
        if (!N_Frame::bLayoutReloadPending()) C_ScreenSetting::bSaveSetting(ds);
    }
    return true;
}

bool bWriteMarketStatsSetting(int iValue, const std::string& sVersion) {
    if (N_Frame::bLayoutReloadPending()) return false;
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds)) ds.vClear();
    if (C_DataSetTable* t = ds.pFindTable(kMarketStatsTable)) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != kRowName) continue;
            r.tGetCell("紀錄檔版本").vSetString(sVersion);
            r.tGetCell("數值").vSetInt32(iValue);
        }
    } else {
        C_DataSetTable* n = ds.pTable(kMarketStatsTable);
        C_DataSetTableRef ref(n);
        ref.bAddStringColumn("名稱", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        ref.bAddInt32Column("數值");
        C_DataSetRow r = n->tBegin();
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(kRowName);
        r.tGetCell("紀錄檔版本").vSetString(sVersion);
        r.tGetCell("數值").vSetInt32(iValue);
    }
    return C_ScreenSetting::bSaveSetting(ds);
}

}  // namespace N_Frame
