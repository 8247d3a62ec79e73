// Any bytes as the values of the old download settings store SYSTEM\TELE.ST
// (its "tele" table, in the first byte's choice of column order and case,
// filled with the kinds' keys or any text, Y/N or any text, any dates or
// any value), imported as the download list loads it when TELE.SET does
// not exist yet: every kind row takes its choice and dates, the list's
// lines show them, and what the list then saves reads back from the file
// as it was.
// The stores are in memory: TELE.ST (its table made once for each of the
// four layouts), and the lending store
// HIS\OOW\OIBro.DB the margin kind reads its last day from, empty, its
// schema made once. The kinds' days file TELEDATE.SET is made once too.
// The folders stay between inputs, as after a first run (the first input
// makes them); the files go.
#include "download/OIBroDB.h"
#include "download/TeleHistory.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"

#include "FuzzBytes.h"
#include "FuzzFolders.h"
#include "FuzzKindIndex.h"
#include "FuzzMemDb.h"
#include "FuzzSupport.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// An input's start: no file but the lending store, empty (kept by dbs),
// and the user's settings folder.
void vStartTeleHistoryInput(C_FuzzMemDbs& dbs) {
    static const std::string s_sLending = C_FuzzMemDbs::sImageOf("HIS\\OOW\\OIBro.DB", [](sqlite3*) {
        C_OIBroDB db;
        vFuzzRequire(db.bOpen() && db.m_bOpen, "OIBro.DB's schema");
        db.vCommitAndClose();
    });
    vClearFuzzFiles();
    C_FuzzMemDbs::vSetBytes(dbs.pKeep("HIS\\OOW\\OIBro.DB"), s_sLending.data(), s_sLending.size());
    std::error_code ec;
    std::filesystem::create_directories(sFuzzNative("SYSTEM/01"), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize == 0 || uSize > 16384) return 0;
    sFuzzRoot();
    vFuzzLoadKindIndexOnce();
    // The kinds' days file TELEDATE.SET, as the kinds' first load writes it
    // over the same stores (made once: the input does not reach it).
    static const std::pair<std::string, std::string> s_tDays = [] {
        C_FuzzMemDbs dbs;
        vStartTeleHistoryInput(dbs);
        N_TeleHistory::C_AllHisData h;
        h.vLoadChoices();
        for (const auto& e : std::filesystem::recursive_directory_iterator(sFuzzRoot()))
            if (e.path().filename() == "TELEDATE.SET") {
                std::ifstream f(e.path(), std::ios::binary);
                std::ostringstream o;
                o << f.rdbuf();
                return std::make_pair(std::filesystem::relative(e.path(), sFuzzRoot()).string(), o.str());
            }
        vFuzzRequire(false, "TELEDATE.SET");
        return std::pair<std::string, std::string>();
    }();
    static const char* const kSchemas[] = {
        "create table tele(Key text, IsChoice text, StartDate int, EndDate int)",
        "create table tele(EndDate int, StartDate int, IsChoice text, Key text)",
        "create table TELE(key text primary key, ischoice text, startdate int, enddate int, note text)",
        "create table tele(Key text, IsChoice text)",
    };
    // The old store with each table and no row, made once.
    static const std::vector<std::string> s_vOld = [] {
        std::vector<std::string> v;
        for (const char* pszSchema : kSchemas)
            v.push_back(C_FuzzMemDbs::sImageOf("SYSTEM\\TELE.ST", [pszSchema](sqlite3* db) {
                vFuzzRequire(sqlite3_exec(db, pszSchema, nullptr, nullptr, nullptr) == SQLITE_OK, "TELE.ST's table");
            }));
        return v;
    }();
    C_FuzzMemDbs dbs;
    vStartTeleHistoryInput(dbs);
    vPutFuzzFile(s_tDays.first, reinterpret_cast<const uint8_t*>(s_tDays.second.data()), s_tDays.second.size());
    C_FuzzBytes in(pData, uSize);
    const std::string sPath = sFuzzNative("SYSTEM/TELE.ST");
    const std::string& sOld = s_vOld[in.u8() % 4];
    C_FuzzMemDbs::vSetBytes(dbs.pKeep("SYSTEM\\TELE.ST"), sOld.data(), sOld.size());
    const std::map<std::string, std::vector<std::string>> mTexts{
        {"Key", {"DM", "OI", "TWF", "GHR", "TFEINDEX", "SUBS", "USER_TICK", ""}},
        {"key", {"DM", "PQ", "JP", "BAS", "RESERVE"}},
        {"IsChoice", {"Y", "N", "Yes", "y", ""}},
        {"ischoice", {"Y", "N"}}};
    vFuzzFillTables(sPath, in, {}, {0, 1, 19000, 19727, -1, 32767, 2147483647}, mTexts);
    vFuzzReached();
    N_TeleHistory::C_AllHisData h;
    h.vLoadChoices();
    h.vLoadDates();
    if (!std::filesystem::exists(sFuzzNative("SYSTEM/01/TELE.SET"))) std::abort();
    for (int i = 0; i < h.iCount(); ++i) {
        (void)h.bIsDataKind(i);
        if (h.sKindLine(i).size() > 80) std::abort();
    }
    h.vSaveChoices();
    h.vSaveDates();
    // Read back from the file's bytes, as the next start reads them (this
    // process's list would take its own last save's rows): each row's
    // choice and dates.
    C_DataSet back;
    if (!C_ScreenSetting::bLoadSharedSettingNoRoot(back, "TELE.SET")) std::abort();
    std::map<std::string, std::pair<bool, std::pair<int32_t, int32_t>>> mBack;
    if (C_DataSetTable* t = back.pFindTable("TeleSet"))
        for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row)
            mBack[row.tGetCell("Key").sGetString()] = {row.tGetCell("IsChoice").sGetString() == "Y",
                                                       {row.tGetCell("StartDate").lGetInt32(),
                                                        row.tGetCell("EndDate").lGetInt32()}};
    for (int i = 0; i < h.iCount(); ++i) {
        const N_TeleHistory::T_TeleKindItem& r = h.rRow(i);
        auto it = mBack.find(r.sKey);
        if (it == mBack.end() || it->second.first != r.bChosen ||
            it->second.second != std::make_pair(r.lStartDay, r.lEndDay))
            std::abort();
    }
    // The next input meets the list as a fresh start does, and the rows
    // this input left in the list's memory go with it.
    N_TeleHistory::C_TeleSetting::vForgetLastRead();
    return 0;
}
