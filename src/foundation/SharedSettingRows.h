#pragma once
// The rows several screens share in their settings (SETTING.DAT): the lower
// area's mode in the shared table ("共用設定" and its variants, row
// "Lower_Status") and the linkage channel ("連動機制", row "連動").
#include <cstdint>
#include <string>

class C_DataSet;

// Sets each "Lower_Status" row of pszTable to sWord. A table without the row
// gains one only when bAddRow (a table another screen made stays as it was
// otherwise); a missing table is made with the columns 名稱 and Data (and
// 紀錄檔版本, set to pszVersion, when one is given) and the row.
void vSetSharedLowerStatus(C_DataSet& ds, const std::string& sWord, const char* pszTable = "共用設定",
                           bool bAddRow = false, const char* pszVersion = nullptr);

// Sets each "連動" row of "連動機制" to iChannel; the table (名稱, Data as a
// 32-bit number) and the row are made when missing.
void vSetLinkChannelRow(C_DataSet& ds, int32_t iChannel);
