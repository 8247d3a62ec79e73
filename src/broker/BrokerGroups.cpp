/*
 * Keeps the user's ten broker groups and the ranking screens' font size in one shared settings
 * file. Every call loads that file afresh through eLoadBrkDef into a data set of its own, so no
 * state is held between calls. Setters change one table of the loaded set and save the whole set,
 * which is how the other tables survive. Readers fall back to empty groups or size 20 when the
 * file or table is absent.
 */
#include "broker/BrokerGroups.h"

#include "broker/MaintainSqlFile.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/FolderUtil.h"
#include "foundation/ScreenSetting.h"

#include <cstdio>

namespace {

constexpr const char* kBrkDefFile = "BRKDEF.DAT";
constexpr const char* kGroupTable = "自定券商";
constexpr const char* kFontTable = "券商報價畫面";

// Missing and Damaged both leave an empty data set; they are kept apart because a missing file may
// be created at once, while a damaged one must not be overwritten by a mere read or a font change.
enum class E_BrkDefLoad { Read, Missing, Damaged };

E_BrkDefLoad eLoadBrkDef(C_DataSet& ds) {
    if (C_ScreenSetting::bLoadSharedSetting(ds, kBrkDefFile)) return E_BrkDefLoad::Read;
    if (!bPathExists(sFirstWindowFile(kBrkDefFile, true))) {
        ds.vClear();
        return E_BrkDefLoad::Missing;
    }
    iBugOut(0, "[券商進出] BRKDEF.DAT damaged: read as ten empty groups, not written over");
    ds.vClear();
    return E_BrkDefLoad::Damaged;
}

void vAddGroupTable(C_DataSet& ds) {
    C_DataSetTable* t = ds.pTable(kGroupTable);
    C_DataSetTableRef ref(t);
    ref.bAddInt8Column("名稱");
    ref.bAddStringColumn("Data", " ");
    C_DataSetRow row(t);
    for (int i = 0; i < 10; ++i) {
        row.vAppendRow();
        row.tGetCell("名稱").vSetInt8(i);
        row.tGetCell("Data").vSetString(" ");
    }
}

void vAddFontTable(C_DataSet& ds) {
    C_DataSetTable* t = ds.pTable(kFontTable);
    C_DataSetTableRef ref(t);
    ref.bAddInt8Column("字型");
    C_DataSetRow row(t);
    row.vAppendRow();
    row.tGetCell("字型").vSetInt8(20);
}

// The codes {0x1020, 0x9A00} become "1020 9A00 ". The trailing blank can yield an empty piece when
// the text is split again, so both loaders skip empty pieces.
std::string sGroupText(const std::vector<int32_t>& v) {
    if (v.empty()) return " ";
    std::string s;
    char sz[16];
    for (int32_t l : v) {
        std::snprintf(sz, sizeof sz, "%X ", static_cast<unsigned>(l));
        s += sz;
    }
    return s;
}

}  // namespace

// At most 8 digits are taken, so the value fits 32 bits: "1020" gives 4128 and "FFFFFFFF" gives
// -1. lValue is written only after the last character has passed, so codes 2 and 4 leave it
// untouched.
int iParseHexNumber(const std::string& sText, int32_t& lValue) {
    if (sText.empty()) return 1;
    if (sText.size() > 8) return 2;
    uint32_t v = 0;
    for (char c : sText) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return 4;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    lValue = static_cast<int32_t>(v);
    return 1;
}

bool bLoadUserBrokerGroup(std::vector<std::string>& vOut, int iPseudoCode) {
    C_DataSet ds;
    eLoadBrkDef(ds);
    C_DataSetTable* t = ds.pFindTable(kGroupTable);
    if (!t) return false;
    // 992 asks for group 2. A number that matches no row still returns true, with nothing
    // appended.
    const int iGroup = iPseudoCode - 990;
    for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row) {
        if (row.tGetCell("名稱").iGetInt8() != iGroup) continue;
        std::vector<std::string> v;
        vSplitText(row.tGetCell("Data").sGetString().c_str(), " ", v);
        for (std::string& s : v)
            if (!s.empty()) vOut.push_back(std::move(s));
    }
    return true;
}

bool bEnsureBrkQuoteScreenTable() {
    C_DataSet ds;
    const E_BrkDefLoad e = eLoadBrkDef(ds);
    if (ds.bHasTable(kFontTable)) return true;
    // Saving here would replace the unreadable file, and the user's groups with it, by a lone font
    // table.
    if (e == E_BrkDefLoad::Damaged) return false;
    vAddFontTable(ds);
    C_ScreenSetting::bSaveSharedSetting(ds, kBrkDefFile);
    return false;
}

bool bSetBrkQuoteFontSize(int iSize) {
    if (iSize < 1) return false;
    bEnsureBrkQuoteScreenTable();
    C_DataSet ds;
    if (eLoadBrkDef(ds) != E_BrkDefLoad::Read) return false;
    C_DataSetTable* t = ds.pFindTable(kFontTable);
    if (!t) return false;
    for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row) row.tGetCell("字型").vSetInt8(iSize);
    return C_ScreenSetting::bSaveSharedSetting(ds, kBrkDefFile);
}

int iGetBrkQuoteFontSize() {
    C_DataSet ds;
    eLoadBrkDef(ds);
    C_DataSetTable* t = ds.pFindTable(kFontTable);
    C_DataSetRow row(t);
    row.vSeek(0);
    return row.bIsValid() && row.tGetCell("字型").iGetInt8() > 0 ? row.tGetCell("字型").iGetInt8() : 20;
}

bool bLoadBrokerGroupsForEdit(T_BrokerGroups& aGroups) {
    for (auto& v : aGroups) v.clear();
    C_DataSet ds;
    if (eLoadBrkDef(ds) != E_BrkDefLoad::Read) return false;
    C_DataSetTable* t = ds.pFindTable(kGroupTable);
    C_DataSetRow row(t);
    for (row.vSeek(0); row.bIsValid(); ++row) {
        const int i = row.tGetCell("名稱").iGetInt8();
        if (i < 0 || i > 9) continue;
        std::vector<std::string> v;
        vSplitText(row.tGetCell("Data").sGetString().c_str(), " ", v);
        for (const std::string& s : v) {
            int32_t l = 0;
            // The test for an empty piece is needed: iParseHexNumber returns 1 for it, and a
            // broker code 0 would be added. A piece such as "10G0" returns 4 and is dropped.
            if (!s.empty() && iParseHexNumber(s, l) == 1) aGroups[static_cast<size_t>(i)].push_back(l);
        }
    }
    return true;
}

bool bSaveBrokerGroups(const T_BrokerGroups& aGroups) {
    C_DataSet ds;
    eLoadBrkDef(ds);  // a damaged file is replaced by the user's groups
    if (!ds.bHasTable(kGroupTable)) vAddGroupTable(ds);
    C_DataSetTable* t = ds.pFindTable(kGroupTable);
    int i = 0;
    C_DataSetRow row(t);
    // Rows are filled by position, whereas the loaders go by "名稱"; the two agree as long as the
    // rows stand in the order 0 to 9 in which vAddGroupTable creates them.
    for (row.vSeek(0); row.bIsValid() && i < 10; ++row, ++i)
        row.tGetCell("Data").vSetString(sGroupText(aGroups[static_cast<size_t>(i)]));
    return C_ScreenSetting::bSaveSharedSetting(ds, kBrkDefFile);
}

std::string sBrokerGroupLabel(int iGroup) {
    static const char* const kNames[10] = {"自定一", "自定二", "自定三", "自定四", "自定五",
                                           "自定六", "自定七", "自定八", "自定九", "自定十"};
    if (iGroup < 0 || iGroup > 9) return std::string();
    return std::string(" ") + static_cast<char>('A' + iGroup) + " " + kNames[iGroup] + " ";
}
