/*
 * Turns a map of list names and keys into a data set and saves it under the given path, making
 * missing parent directories first; the result is that of the save.
 */
#pragma once
// Writes a list file fixture: one table per list, one "ID" row per key.
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/StockInfoKeys.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

inline bool bWriteListFile(const std::string& sPath, const std::map<std::string, std::vector<T_StockInfoKeys>>& lists) {
    C_DataSet set;
    // The map yields the lists sorted by name, whatever order the caller wrote them in.
    for (auto& [name, keys] : lists) {
        C_DataSetTable* p = set.pTable(name);
        // The column is added before the key loop, so a list without keys still gets a table, with
        // no rows.
        C_DataSetTableRef(p).bAddStringColumn("ID", "");
        for (const T_StockInfoKeys& k : keys) {
            C_DataSetRow r(p);
            r.iAppendRow();
            r.tGetCell("ID").vSetString(T_StockInfoKeys::sKeyText(k));
        }
    }
    std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
    return bSaveDataSetFile(sPath.c_str(), set, "");
}
