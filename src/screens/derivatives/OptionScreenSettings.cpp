/*
 * Keeps what the option screen remembers between runs: the font size and lower-pane mode as a row
 * of the shared settings data set, the cursor row as a four-byte file, and a commodity key handed
 * over in a file of its own. Loaders report failure by false and hand out a value only after
 * checking it. All writes to disk stand back while a layout reload is pending.
 */
#include "screens/derivatives/OptionScreenSettings.h"

#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/LayoutScenario.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct T_FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using T_File = std::unique_ptr<FILE, T_FileCloser>;

// The words must match those bLoadOptionFontSetting compares with. A mode without a word of its
// own is stored as LOWER_NONE.
const char* pszTableWord(int32_t iMode) {
    switch (iMode) {
    case OPTION_LOWER_ALL: return "LOWER_ALL";
    case OPTION_LOWER_NEWS: return "LOWER_NEWS";
    case OPTION_LOWER_LOWER: return "LOWER_LOWER";
    default: return "LOWER_NONE";
    }
}

}  // namespace

bool bLoadOptionFontSetting(int32_t& iFontSize, int32_t& iLowerMode) {
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    C_DataSetTable* t = ds.pFindTable(kOptionSettingTable);
    if (!t) return false;
    // Stays -1 for an unknown word, which the check below turns into a failed load.
    int32_t iMode = -1;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        if (r.tGetCell("名稱").sGetString() != kOptionSettingRow) continue;
        const int32_t iFont = r.tGetCell("字型大小").lGetInt32();
        const std::string sWord = r.tGetCell("新聞列顯示方式").sGetString();
        if (sWord == "LOWER_NEWS") iMode = OPTION_LOWER_NEWS;
        else if (sWord == "LOWER_LOWER") iMode = OPTION_LOWER_LOWER;
        else if (sWord == "LOWER_NONE") iMode = OPTION_LOWER_NONE;
        else if (sWord == "LOWER_ALL") iMode = OPTION_LOWER_ALL;
        if (iFont <= 0 || iMode < 0) return false;
        // Set together, after both passed, so a bad row leaves the caller's defaults untouched.
        iFontSize = iFont;
        iLowerMode = iMode;
        if (r.tGetCell("紀錄檔版本").sGetString() != kOptionSettingVersion) {
            // Written by another version: used this once, then dropped.
            ds.bRemoveTable(kOptionSettingTable);
            // The table is dropped from the loaded copy; only this save carries that to disk, and
            // a pending reload holds it back.
            if (!N_Frame::bLayoutReloadPending()) C_ScreenSetting::bSaveSetting(ds);
            // Leaves at once, since the loop's row belongs to the table just removed.
            return true;
        }
    }
    return true;
}

bool bSaveOptionFontSetting(int32_t iFontSize, int32_t iLowerMode) {
    if (N_Frame::bLayoutReloadPending()) return false;
    const char* pszWord = pszTableWord(iLowerMode);
    C_DataSet ds;
    // The whole set is loaded first because it is saved whole: the other tables in it must go back
    // unchanged.
    C_ScreenSetting::bLoadSetting(ds);
    if (C_DataSetTable* t = ds.pFindTable(kOptionSettingTable)) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != kOptionSettingRow) continue;
            r.tGetCell("紀錄檔版本").vSetString(kOptionSettingVersion);
            r.tGetCell("字型大小").vSetInt32(iFontSize);
            r.tGetCell("新聞列顯示方式").vSetString(pszWord);
        }
    } else {
        C_DataSetTable* n = ds.pTable(kOptionSettingTable);
        C_DataSetTableRef ref(n);
        // The columns are defined before the row is appended, since the cells are then looked up
        // by column name.
        ref.bAddStringColumn("名稱", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        ref.bAddInt32Column("字型大小");
        ref.bAddStringColumn("新聞列顯示方式", "");
        C_DataSetRow r = n->tBegin();
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(kOptionSettingRow);
        r.tGetCell("紀錄檔版本").vSetString(kOptionSettingVersion);
        r.tGetCell("字型大小").vSetInt32(iFontSize);
        r.tGetCell("新聞列顯示方式").vSetString(pszWord);
    }
    return C_ScreenSetting::bSaveSetting(ds);
}

// iRow is written only after a full, non-negative read; a missing or short file leaves it as it
// was.
bool bLoadCursorRowFile(int32_t& iRow) {
    T_File f(N_Platform::pOpenFile(sTaskFile(kOptionScreenFile), "rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    uint8_t a[4];
    if (std::fread(a, 1, sizeof a, f.get()) != sizeof a) return false;
    // Put together byte by byte, so the file reads the same on any host: 2C 01 00 00 is row 300.
    const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(a[0]) | static_cast<uint32_t>(a[1]) << 8 |
                                           static_cast<uint32_t>(a[2]) << 16 | static_cast<uint32_t>(a[3]) << 24);
    if (v < 0) return false;
    iRow = v;
    return true;
}

bool bSaveCursorRowFile(int32_t iRow) {
    // Must precede the open, because "wb" empties the file at once.
    if (N_Frame::bLayoutReloadPending()) return false;
    T_File f(N_Platform::pOpenFile(sTaskFile(kOptionScreenFile), "wb"));
    if (!f || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    const uint32_t u = static_cast<uint32_t>(iRow);
    const uint8_t a[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                          static_cast<uint8_t>(u >> 24)};
    std::fwrite(a, 1, sizeof a, f.get());
    return true;
}

void vWriteComboKey(const T_StockInfoKeys& tKey) {
    if (N_Frame::bLayoutReloadPending()) return;
    // "r+b": an existing file only, neither created nor cut.
    T_File f(N_Platform::pOpenFile(sTaskFile(kComboKeyFile), "r+b"));
    if (!f || std::fseek(f.get(), 0, SEEK_SET) != 0) return;
    // Writes the raw key bytes over the start of the file; bReadComboKey expects the same length.
    std::fwrite(tKey.abyKey, 1, sizeof tKey.abyKey, f.get());
}

bool bReadComboKey(T_StockInfoKeys& tKey) {
    // A file shorter than a key is a broken hand-over: no part of it is
    // taken for a key, which stays all zeros.
    std::memset(tKey.abyKey, 0, sizeof tKey.abyKey);
    T_File f(N_Platform::pOpenFile(sTaskFile(kComboKeyFile), "rb"));
    if (!f) return false;
    // Read into a local buffer first, so a partial read never reaches tKey.
    uint8_t a[sizeof tKey.abyKey];
    if (std::fread(a, 1, sizeof a, f.get()) != sizeof a) return false;
    std::memcpy(tKey.abyKey, a, sizeof a);
    return true;
}
