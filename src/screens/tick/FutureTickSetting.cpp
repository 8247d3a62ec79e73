/*
 * Moves the screen's settings between the T_TTickSetting record and three tables of a data set, in
 * memory or through the settings file. Three column lists drive the work: the same array creates
 * missing columns, types each cell read and types each cell written. Reading takes table rows by
 * position, area 0 first, and repairs values the screen could not use. Saving loads the file again
 * and overwrites just these cells, so other tables, columns and rows come through unchanged.
 */
#include "screens/tick/FutureTickSetting.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/LayoutScenario.h"

namespace {

// kFlag is a text column holding "true" or "false"; the other types are integers of the named
// width.
enum E_Type { kInt8, kInt16, kInt32, kFlag };

struct T_Column {
    const char* pszName;
    E_Type eType;
};

// The order is a contract. vReadTTickSetting picks columns by index and vChartValues fills its
// array by the same index, so a column added in the middle shifts both.
const T_Column kChartColumns[] = {
    {"iTickChartStyle", kInt16}, {"iTickChartViewBlockNumber", kInt16}, {"bShowData2", kFlag},
    {"bUpDownLimitScaleY", kFlag}, {"iSecondChartStyle", kInt16},       {"iData2Style", kInt16},
};
// The last three columns split a commodity key: Route is abyKey[3], Index the 16-bit middle part
// and YearMonth abyKey[0]. vAreaValues and the read loop rely on these positions.
const T_Column kAreaColumns[] = {
    {"iFunctionType", kInt16},     {"iMergeTime", kInt16},        {"iScreenCursor", kInt16},
    {"lCursorTickTime", kInt32},   {"bChartToStripFlag", kFlag},  {"bMultipleTickFlag", kFlag},
    {"Route", kInt8},              {"Index", kInt16},             {"YearMonth", kInt8},
};
const T_Column kCommonColumns[] = {
    {"cLowerFlag", kInt8},
    {"iScreenNumber", kInt16},
    {"iActiveScreen", kInt16},
    {"bIsShowInventTitle", kFlag},
};

// N comes from the array itself, so a longer column list needs no change here. A flag column added
// to an older table starts as "false".
template <size_t N>
void vAddColumns(C_DataSetTable* t, const T_Column (&a)[N]) {
    C_DataSetTableRef ref(t);
    // Added only when absent: the adders refuse a taken name.
    for (const T_Column& c : a) {
        switch (c.eType) {
        case kInt8: ref.bAddInt8Column(c.pszName); break;
        case kInt16: ref.bAddInt16Column(c.pszName); break;
        case kInt32: ref.bAddInt32Column(c.pszName); break;
        case kFlag: ref.bAddStringColumn(c.pszName, "false"); break;
        }
    }
}

// A flag counts as 1 for the exact text "true"; other text, an empty cell among it, gives 0.
int32_t iCell(const C_DataSetRow& r, const T_Column& c) {
    const C_DataSetCell cell = r.tGetCell(c.pszName);
    switch (c.eType) {
    case kInt8: return cell.iGetInt8();
    case kInt16: return cell.iGetInt16();
    case kInt32: return cell.lGetInt32();
    case kFlag: return cell.sGetString() == "true" ? 1 : 0;
    }
    return 0;
}

// The counterpart of iCell. A nonzero flag is stored as "true", so a flag of 2 in the record comes
// back as 1.
void vSetCell(C_DataSetRow& r, const T_Column& c, int32_t v) {
    C_DataSetCell cell = r.tGetCell(c.pszName);
    switch (c.eType) {
    case kInt8: cell.vSetInt8(v); break;
    case kInt16: cell.vSetInt16(v); break;
    case kInt32: cell.vSetInt32(v); break;
    case kFlag: cell.vSetString(v ? "true" : "false"); break;
    }
}

// The values of one area's row, in the order of the table's columns.
void vChartValues(const T_TickChartOption& o, int32_t (&a)[6]) {
    a[0] = o.iTickChartStyle;
    a[1] = o.iTickChartViewBlockNumber;
    a[2] = o.bShowData2;
    a[3] = o.bUpDownLimitScaleY;
    a[4] = o.iSecondChartStyle;
    a[5] = o.iData2Style;
}

void vAreaValues(const T_TTickSetting& s, int i, int32_t (&a)[9]) {
    a[0] = s.aiFunctionType[i];
    a[1] = s.aiMergeTime[i];
    a[2] = s.aiScreenCursor[i];
    a[3] = s.alCursorTickTime[i];
    a[4] = s.abChartToStripFlag[i];
    a[5] = s.abMultipleTickFlag[i];
    a[6] = s.atKey[i].abyKey[3];
    a[7] = s.atKey[i].wIndex();
    a[8] = s.atKey[i].abyKey[0];
}

// A missing table with its columns and new rows (the flags "false").
template <size_t N>
C_DataSetTable* pCreate(C_DataSet& ds, const char* pszName, const T_Column (&a)[N], int iRows) {
    // The readers come here after pFindTable found nothing, so this call has to make the table.
    C_DataSetTable* t = ds.pTable(pszName);
    vAddColumns(t, a);
    C_DataSetRow r = t->tBegin();
    for (int i = 0; i < iRows; ++i) r.vAppendRow();
    return t;
}

// A strip period the lists can use: 1, 2, 3, 5, 10, 15, 30 or 60; any other value
// (0 of a new row among them) gives 60, so that nothing divides by it.
int32_t iUsableMergeTime(int32_t v) {
    // 15 stays 15, while 7, 0 or a negative number gives 60.
    for (int32_t p : {1, 2, 3, 5, 10, 15, 30, 60})
        if (v == p) return v;
    return 60;
}

}  // namespace

// A table that exists overwrites its part of the record. A table that is missing is created in the
// set, but the record keeps the values the caller passed in, so callers should start from a
// default record.
void vReadTTickSetting(C_DataSet& ds, T_TTickSetting& s) {
    if (C_DataSetTable* t = ds.pFindTable(kTTickChartTable)) {
        C_DataSetRow r = t->tBegin();
        for (int i = 0; i < 2; ++i) {
            T_TickChartOption& o = s.atOption[i];
            // A table with one row fills area 0 and leaves area 1 to the defaults; the cursor is
            // not moved once it is past the end.
            if (!r.bIsValid()) {
                o = T_TickChartOption();
                continue;
            }
            o.iTickChartStyle = iCell(r, kChartColumns[0]);
            o.iTickChartViewBlockNumber = iCell(r, kChartColumns[1]);
            o.bShowData2 = static_cast<uint8_t>(iCell(r, kChartColumns[2]));
            o.bUpDownLimitScaleY = static_cast<uint8_t>(iCell(r, kChartColumns[3]));
            o.iSecondChartStyle = iCell(r, kChartColumns[4]);
            o.iData2Style = iCell(r, kChartColumns[5]);
            ++r;
        }
    } else {
        pCreate(ds, kTTickChartTable, kChartColumns, 2);
    }
    if (C_DataSetTable* t = ds.pFindTable(kTTickAreaTable)) {
        C_DataSetRow r = t->tBegin();
        for (int i = 0; i < 2; ++i) {
            if (!r.bIsValid()) {
                s.aiFunctionType[i] = 0;
                s.aiMergeTime[i] = 60;
                s.aiScreenCursor[i] = 0;
                s.alCursorTickTime[i] = 0;
                s.abChartToStripFlag[i] = 0;
                s.abMultipleTickFlag[i] = 0;
                continue;
            }
            s.aiFunctionType[i] = iCell(r, kAreaColumns[0]);
            // The corrected period goes into the record alone; the cell keeps its old value until
            // the next save.
            s.aiMergeTime[i] = iUsableMergeTime(iCell(r, kAreaColumns[1]));
            s.aiScreenCursor[i] = iCell(r, kAreaColumns[2]);
            s.alCursorTickTime[i] = iCell(r, kAreaColumns[3]);
            s.abChartToStripFlag[i] = static_cast<uint8_t>(iCell(r, kAreaColumns[4]));
            s.abMultipleTickFlag[i] = static_cast<uint8_t>(iCell(r, kAreaColumns[5]));
            // The casts keep the low 8 or 16 bits, so a cell read as -56 becomes the byte 200 and
            // an index read as -1 becomes 65535.
            vSetRouteKey(s.atKey[i], static_cast<uint8_t>(iCell(r, kAreaColumns[6])),
                         static_cast<uint16_t>(iCell(r, kAreaColumns[7])), static_cast<uint8_t>(iCell(r, kAreaColumns[8])));
            ++r;
        }
    } else {
        pCreate(ds, kTTickAreaTable, kAreaColumns, 2);
    }
    if (C_DataSetTable* t = ds.pFindTable(kTTickCommonTable)) {
        C_DataSetRow r = t->tBegin();
        if (r.bIsValid()) {
            s.cLowerFlag = static_cast<uint8_t>(iCell(r, kCommonColumns[0]));
            s.iScreenNumber = iCell(r, kCommonColumns[1]);
            s.iActiveScreen = iCell(r, kCommonColumns[2]);
            s.bIsShowInventTitle = static_cast<uint8_t>(iCell(r, kCommonColumns[3]));
        } else {
            s.cLowerFlag = 5;
            s.iScreenNumber = 0;
            s.iActiveScreen = 0;
            s.bIsShowInventTitle = 1;
        }
        // The active area must be one that exists.
        if (s.iActiveScreen < 0 || s.iActiveScreen > (s.iScreenNumber == 1 ? 1 : 0)) s.iActiveScreen = 0;
    } else {
        C_DataSetRow r = pCreate(ds, kTTickCommonTable, kCommonColumns, 1)->tBegin();
        // The new row gets the same strip flags and title flag as a default record, so the next
        // load from the file agrees with this first run.
        r.tGetCell("cLowerFlag").vSetInt8(15);
        r.tGetCell("bIsShowInventTitle").vSetString("true");
    }
}

void vWriteTTickSetting(C_DataSet& ds, const T_TTickSetting& s) {
    // Each area's row: the first, then the next; appended when there is none.
    auto rRow = [](C_DataSetRow& r, bool bFirst) {
        if (!bFirst) ++r;
        // Stepping past the last row leaves the cursor invalid, and the append then supplies the
        // row. The vSetCell calls that follow write through this same cursor.
        if (!r.bIsValid()) r.vAppendRow();
    };
    {
        C_DataSetTable* t = ds.pTable(kTTickChartTable);
        vAddColumns(t, kChartColumns);
        C_DataSetRow r = t->tBegin();
        for (int i = 0; i < 2; ++i) {
            rRow(r, i == 0);
            int32_t a[6];
            vChartValues(s.atOption[i], a);
            for (int c = 0; c < 6; ++c) vSetCell(r, kChartColumns[c], a[c]);
        }
    }
    {
        C_DataSetTable* t = ds.pTable(kTTickAreaTable);
        vAddColumns(t, kAreaColumns);
        C_DataSetRow r = t->tBegin();
        for (int i = 0; i < 2; ++i) {
            rRow(r, i == 0);
            int32_t a[9];
            vAreaValues(s, i, a);
            for (int c = 0; c < 9; ++c) vSetCell(r, kAreaColumns[c], a[c]);
        }
    }
    {
        C_DataSetTable* t = ds.pTable(kTTickCommonTable);
        vAddColumns(t, kCommonColumns);
        C_DataSetRow r = t->tBegin();
        rRow(r, true);
        // Same order as kCommonColumns, since the loop below pairs the two by index.
        const int32_t a[4] = {s.cLowerFlag, s.iScreenNumber, s.iActiveScreen, s.bIsShowInventTitle};
        for (int c = 0; c < 4; ++c) vSetCell(r, kCommonColumns[c], a[c]);
    }
}

bool bLoadTTickSetting(T_TTickSetting& s) {
    C_DataSet ds;
    // Whatever a failed load left behind is dropped, so that all three tables are created anew.
    if (!C_ScreenSetting::bLoadSetting(ds, kTTickSettingFile)) ds.vClear();
    vReadTTickSetting(ds, s);
    C_ScreenSetting::bSaveSetting(ds, kTTickSettingFile);
    return true;
}

// The file is read again rather than kept from the load, so changes others have made to it since
// then are not overwritten with old content.
bool bSaveTTickSetting(const T_TTickSetting& s) {
    if (N_Frame::bLayoutReloadPending()) return false;
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds, kTTickSettingFile)) ds.vClear();
    vWriteTTickSetting(ds, s);
    return C_ScreenSetting::bSaveSetting(ds, kTTickSettingFile);
}
