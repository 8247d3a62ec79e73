/*
 * Updates or adds one named row in a settings table of a data set, building the table with its
 * columns when the set has none. Both functions work on the set in memory only; loading and saving
 * it is up to the caller.
 */
#include "foundation/SharedSettingRows.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"

// bAddRow counts only when the table exists without a "Lower_Status" row: false then leaves it
// unchanged. A missing table is built and given the row either way, and pszVersion is used only
// there.
void vSetSharedLowerStatus(C_DataSet& ds, const std::string& sWord, const char* pszTable, bool bAddRow,
                           const char* pszVersion) {
    if (C_DataSetTable* t = ds.pFindTable(pszTable)) {
        bool bFound = false;
        // The loop does not stop at the first match, so two rows of that name both get the word.
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "Lower_Status") {
                r.tGetCell("Data").vSetString(sWord);
                bFound = true;
            }
        if (bFound || !bAddRow) return;
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("Lower_Status");
        r.tGetCell("Data").vSetString(sWord);
        return;
    }
    C_DataSetTable* t = ds.pTable(pszTable);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("名稱", "");
    ref.bAddStringColumn("Data", "");
    if (pszVersion) ref.bAddStringColumn("紀錄檔版本", "");
    C_DataSetRow r = t->tBegin();
    r.vAppendRow();
    r.tGetCell("名稱").vSetString("Lower_Status");
    r.tGetCell("Data").vSetString(sWord);
    if (pszVersion) r.tGetCell("紀錄檔版本").vSetString(pszVersion);
}

void vSetLinkChannelRow(C_DataSet& ds, int32_t iChannel) {
    C_DataSetTable* t = ds.pFindTable("連動機制");
    // A table built here has no rows yet, so the search below finds nothing and the row is
    // appended.
    if (!t) {
        t = ds.pTable("連動機制");
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        ref.bAddInt32Column("Data");
    }
    bool bFound = false;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == "連動") {
            r.tGetCell("Data").vSetInt32(iChannel);
            bFound = true;
        }
    if (bFound) return;
    C_DataSetRow r = t->tBegin();
    r.vAppendRow();
    r.tGetCell("名稱").vSetString("連動");
    r.tGetCell("Data").vSetInt32(iChannel);
}
