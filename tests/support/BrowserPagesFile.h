#pragma once
// Browser.DAT as the page tables hold it: a table a page, its last row the
// one that counts (an older row before it when asked).
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"

#include <cstdint>
#include <string>
#include <vector>

struct T_BrowserPage {
    const char* pszName;
    int16_t iMode;
    const char* pszAddress;
    const char* pszAuth = "";
};

inline bool bWriteBrowserPages(const std::string& sPath, const std::vector<T_BrowserPage>& v,
                               bool bOlderRowFirst = false) {
    C_DataSet set;
    for (const T_BrowserPage& p : v) {
        C_DataSetTable* t = set.pTable(p.pszName);
        C_DataSetTableRef ref(t);
        ref.bAddInt16Column("模式");
        ref.bAddStringColumn("連線網址", "");
        ref.bAddStringColumn("認證網址", "");
        C_DataSetRow row(t);
        if (bOlderRowFirst) {
            row.iAppendRow();
            row.tGetCell("連線網址").vSetString("https://old.example/");
        }
        row.iAppendRow();
        row.tGetCell("模式").vSetInt16(p.iMode);
        row.tGetCell("連線網址").vSetString(p.pszAddress);
        row.tGetCell("認證網址").vSetString(p.pszAuth);
    }
    return bSaveDataSetFile(sPath.c_str(), set, "ZIP");
}
