/*
 * Keeps the list of downloadable history kinds, runs their transfers day by day, and stores how
 * far each was converted and what the user chose. Each data row of C_AllHisData owns a C_HisData,
 * which reads its last converted day from a days file shared by all kinds; the day after it
 * becomes the start of the next range offered. Choices and date ranges go through C_TeleSetting,
 * which loads its file on construction and writes it on bSave. Both settings files pass through a
 * small store of the last bytes read, guarded by a mutex, so unchanged files are not unpacked
 * again.
 */
#include "download/TeleHistory.h"

#include "decode/SecondsCount.h"
#include "download/TeleKinds.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/WholeFile.h"
#include "frame/ScreenHelpers.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <sqlite3.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <mutex>

// Process-wide switches, atomic so that threads can set and read them without a lock. bRequestDay
// reads g_bTeleSubs anew for each day, so a change takes effect from the next day requested.
std::atomic<bool> g_bTeleSubs{false};
std::atomic<bool> g_bTeleStockOption{false};
std::atomic<bool> g_bTeleReserve{false};
std::atomic<bool> g_bTeleUserTick{false};

int32_t lTeleToday() {
    const int64_t l = lGetNowSeconds() - kSecondsCountBase;
    // Rounds down for times before the base too: l = -1 gives -kSecondsPerDay / kSecondsPerDay =
    // -1, where plain division would give 0 and merge two days into one.
    return static_cast<int32_t>(l >= 0 ? l / kSecondsPerDay : (l - kSecondsPerDay + 1) / kSecondsPerDay);
}

std::string sTeleDayText(int32_t lDay, bool bDash) {
    // Sixteen bytes hold the longer form "yyyy-mm-dd", ten characters and the terminating zero.
    char sz[16] = {};
    N_Frame::vFormatIsoDate(lDay, sz, sizeof(sz), bDash);
    return sz;
}

namespace N_TeleHistory {

namespace {

constexpr const char* kTeleDateTable = "TeleDate";
constexpr const char* kTeleSetTable = "TeleSet";

// The constructor's check, the loads and bSave all take the path from here, which matters because
// the last-read store compares paths as well as bytes.
std::string sTeleSettingPath(const std::string& sFile) { return sFirstWindowFile(sFile, false); }

}  // namespace

// ---- one kind ------------------------------------------------------------

C_HisData::C_HisData(const T_TeleKindSpec& tSpec) : m_chHisDataUpdate(std::make_unique<N_System::N_Channel::C_Channel>()), m_tSpec(tSpec) {
    m_chHisDataUpdate->iOpenBroadcaster("HisDataUpdate");
}

// Defaulted here, where C_Channel is a complete type, as the unique_ptr that holds the channel
// requires for deleting it.
C_HisData::~C_HisData() = default;

int32_t C_HisData::lInitKind() {
    // The key has to be set first, because bInitTeleDate looks up and writes the row under m_sKey.
    // If the save fails, the day is still returned from memory.
    m_sKey = m_tSpec.pszKey;
    bInitTeleDate();
    return lGetTeleDate(m_sKey);
}

// The base version converts nothing and says so in the trace; a kind that can convert has to
// override it.
bool C_HisData::bConvertDays(int32_t, int32_t, bool) {
    iBugOut(0, "[Download] not built: conversion of kind %s, nothing converted", m_tSpec.pszKey);
    return false;
}

// 0 means no converted day is known. bInitTeleDate then falls back to yesterday, and
// bRaiseTeleDate leaves a later stored day as it is.
int32_t C_HisData::lLastConvertedDay() { return 0; }

namespace {

std::map<std::string, int32_t> mTeleDatesOf(C_DataSet& ds) {
    std::map<std::string, int32_t> m;
    C_DataSetTable* t = ds.pFindTable(kTeleDateTable);
    // A set without the table gives an empty map, which is still a successful load. If a key
    // occurs twice, the later row wins.
    if (!t) return m;
    for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row)
        m[row.tGetCell("Key").sGetString()] = row.tGetCell("Date").lGetInt32();
    return m;
}

// The last bytes a settings file was read or saved as, with what they gave:
// a load that finds the very same bytes takes that instead of unpacking them.
template <class T>
struct T_LastRead {
    // Guards the three fields below as a unit, since path, bytes and value are valid only
    // together.
    std::mutex lock;
    std::string sPath;
    std::string sBytes;
    T value;

    bool bTake(const std::string& sAt, const std::string& sRead, T& out) {
        std::lock_guard<std::mutex> hold(lock);
        // Empty input never matches, so the state before the first vKeep and after vForget cannot
        // pass for a hit.
        if (sRead.empty() || sPath != sAt || sBytes != sRead) return false;
        out = value;
        return true;
    }
    void vKeep(const std::string& sAt, std::string sRead, const T& v) {
        std::lock_guard<std::mutex> hold(lock);
        sPath = sAt;
        sBytes = std::move(sRead);
        value = v;
    }
    // Nothing kept: the next read unpacks the file as a fresh process does.
    void vForget() {
        std::lock_guard<std::mutex> hold(lock);
        // Swapping with a temporary also gives the memory back, which clear() need not do.
        std::string().swap(sPath);
        std::string().swap(sBytes);
        value = T();
    }
};

// A settings file at sPath into out (fnOf makes it of a data set): its bytes
// through r; not there or not whole, the store's own load of sFile (a damaged
// file is kept aside). out is left alone when nothing loads.
template <class T, class F>
bool bLoadThroughLastRead(T_LastRead<T>& r, const std::string& sPath, const std::string& sFile, F fnOf, T& out) {
    // The file is read in full each time; what a hit saves is the unpacking. Comparing bytes
    // instead of file times means a change made by another process is noticed as well.
    std::string sBytes;
    if (eReadWholeFile(sPath, sBytes) == E_FileRead::kRead) {
        if (r.bTake(sPath, sBytes, out)) return true;
        C_DataSet ds;
        // Bytes that cannot be unpacked are not kept; control falls through to the store's own
        // load below.
        if (C_ScreenSetting::bReadDataSetBytes(ds, sBytes)) {
            out = fnOf(ds);
            r.vKeep(sPath, std::move(sBytes), out);
            return true;
        }
    }
    C_DataSet ds;
    // This result is not kept either, because the bytes it came from are not at hand here to
    // compare with later.
    if (!C_ScreenSetting::bLoadSharedSettingNoRoot(ds, sFile.c_str())) return false;
    out = fnOf(ds);
    return true;
}

// The days file as last read whole, by its path and bytes: every kind of
// the list reads it at the list's load, and the same bytes give the same
// days without being unpacked and read into a set again.
using T_TeleDays = std::shared_ptr<const std::map<std::string, int32_t>>;

// One instance for the whole process. The value is a shared pointer to a const map, so a hit
// copies a pointer and the kinds share a single map.
T_LastRead<T_TeleDays>& rLastTeleDates() {
    static T_LastRead<T_TeleDays> s;
    return s;
}

}  // namespace

bool C_HisData::bLoadTeleDate() {
    // Dropped first, so that a failed load leaves no days from an earlier one and lGetTeleDate
    // answers 0.
    m_pTeleDate.reset();
    // The path the settings store reads it from.
    return bLoadThroughLastRead(
        rLastTeleDates(), sFirstWindowFile(m_sTeleDateFile, false), m_sTeleDateFile,
        [](C_DataSet& ds) { return std::make_shared<const std::map<std::string, int32_t>>(mTeleDatesOf(ds)); },
        m_pTeleDate);
}

void C_HisData::vWriteTeleDateTable(C_DataSetTable& tTable) const {
    // The columns are declared before any row and even when no days are loaded, so the saved table
    // has its full shape also when empty.
    C_DataSetTableRef ref(&tTable);
    ref.bAddStringColumn("Key", "");
    ref.bAddInt32Column("Date");
    if (!m_pTeleDate) return;
    C_DataSetRow row = tTable.tBegin();
    for (const auto& [sKey, lDay] : *m_pTeleDate) {
        row.vAppendRow();
        row.tGetCell("Key").vSetString(sKey);
        row.tGetCell("Date").vSetInt32(lDay);
    }
}

// The last-read store is not updated here. The next load finds bytes that differ from the kept
// ones and unpacks the new file.
bool C_HisData::bSaveTeleDate() {
    C_DataSet ds;
    vWriteTeleDateTable(*ds.pTable(kTeleDateTable));
    return C_ScreenSetting::bSaveSharedSettingNoRoot(ds, m_sTeleDateFile.c_str());
}

// 0 stands for both a missing map and a missing key, and bInitTeleDate treats a stored 0 the same
// way.
int32_t C_HisData::lGetTeleDate(const std::string& sKey) const {
    if (!m_pTeleDate) return 0;
    auto it = m_pTeleDate->find(sKey);
    return it == m_pTeleDate->end() ? 0 : it->second;
}

void C_HisData::vSetTeleDate(const std::string& sKey, int32_t lDay) {
    // The map may be shared with other kinds and with the last-read store, so a changed copy
    // replaces the pointer. Writing into the shared map would alter days that others hold, without
    // their having loaded anything.
    auto p = m_pTeleDate ? std::make_shared<std::map<std::string, int32_t>>(*m_pTeleDate)
                         : std::make_shared<std::map<std::string, int32_t>>();
    (*p)[sKey] = lDay;
    m_pTeleDate = std::move(p);
}

bool C_HisData::bInitTeleDate() {
    // A file that has the kind's day already stays as it is.
    if (bLoadTeleDate() && lGetTeleDate(m_sKey) != 0) return true;
    // An unreadable file counts as absent: it is written anew with this row.
    int32_t d = lLastConvertedDay();
    // Yesterday as the last converted day makes the first range start today: with today 20000,
    // 19999 is stored and vFileLastDate offers 20000.
    if (d == 0) d = lTeleToday() - 1;
    vSetTeleDate(m_sKey, d);
    return bSaveTeleDate();
}

bool C_HisData::bRaiseTeleDate() {
    // Loaded afresh so that rows other kinds have saved meanwhile survive the rewrite of the whole
    // file. When the load fails, nothing is written.
    if (!bLoadTeleDate()) return false;
    const int32_t d = lLastConvertedDay();
    // The day moves only forward: stored 20000 with 19990 converted stays 20000. The file is saved
    // in either case.
    if (lGetTeleDate(m_sKey) < d) vSetTeleDate(m_sKey, d);
    return bSaveTeleDate();
}

bool C_HisData::bRequestDay(int32_t lDay) {
    // Some kinds need a second session under another code, either for every day or just while
    // g_bTeleSubs is set.
    const bool bSecond = m_tSpec.eSecond == T_TeleKindSpec::SECOND_ALWAYS ||
                         (m_tSpec.eSecond == T_TeleKindSpec::SECOND_WITH_SUBS && g_bTeleSubs.load());
    // At most five attempts. A failure of the second session also repeats the first one, since an
    // attempt counts only when both succeed.
    for (int iAttempt = 0; iAttempt < 5; ++iAttempt) {
        I_TeleTransfer& rTransfer = rTeleTransfer();
        if (!rTransfer.bRunSession(lDay, lDay, m_tSpec.iCode)) continue;
        if (bSecond && !rTransfer.bRunSession(lDay, lDay, m_tSpec.iSecondCode)) continue;
        return true;
    }
    return false;
}

bool C_HisData::bDownloadDays(int32_t lFirstDay, int32_t lLastDay) {
    rTeleScreen().vClearStatusBox();
    if (lLastDay < lFirstDay) return false;
    // Failed middle days go on to the next; only the last day's result counts.
    bool bResult = false;
    for (int32_t d = lFirstDay; d <= lLastDay; ++d) {
        std::snprintf(m_szDate, sizeof(m_szDate), "%s", sTeleDayText(d).c_str());
        // This text serves the trace lines alone; the request itself uses the day number d.
        const std::string sDay = m_tSpec.bDayNumber ? std::to_string(static_cast<long>(d)) : std::string(m_szDate);
        iBugOut(0, "%s[%s]%s", m_tSpec.pszTracePrefix, sDay.c_str(), m_tSpec.pszTraceSuffix);
        // Tested before each day, because the days already received use up space. Too little space
        // ends the whole run with false, even if earlier days succeeded, after the user has
        // pressed a key.
        if (llTeleDiskFreeBytes() < kTeleDayDiskGuard) {
            const char* pszText = "磁碟空間不足, 請先刪除不必要的檔案後再繼續電傳";
            rTeleScreen().vErrorBox(2, pszText);
            rTeleScreen().iWaitKey();
            rTeleScreen().vStatusBox(pszText);
            return false;
        }
        // Overwritten on each turn: results true, true, false for three days give false, and
        // false, false, true give true.
        bResult = bRequestDay(d);
        // An empty end prefix means the kind writes no closing trace line.
        if (*m_tSpec.pszEndPrefix) iBugOut(0, "%s[%s]%s", m_tSpec.pszEndPrefix, sDay.c_str(), m_tSpec.pszEndSuffix);
    }
    return bResult;
}

// ---- the kinds table -----------------------------------------------------

namespace {

// pszKey ties a row to its handler, to its row in the settings file and to its index in the lookup
// map, so renaming a key loses the stored choice and dates.
struct T_TableRow {
    const char* pszKey;
    const char* pszName;
    bool bChosen;
};

// Position matters: the constructor tells data kinds from option rows by index, so a new data kind
// goes before "SUBS" and kDataKindRows grows with it.
constexpr T_TableRow kTableRows[] = {
    {"DM", "技術分析", true},           {"OI", "融資融券", true},
    {"PQ", "分價量表", true},           {"TWF", "外資分析", true},
    {"JP", "三大法人", true},           {"TFEINDEX", "台指期貨", true},
    {"SIMEX", "富台期貨", true},        {"NATIONAL_INDEX", "國際指數", true},
    {"BAS", "基本分析", true},          {"HIS_NEWS", "個股新聞", true},
    {"IMD", "國際原物料", true},        {"TOP", "券商進出", true},
    {"BigVol", "含鉅額量", true},       {"OCS", "興櫃日線", true},
    {"TFESTOCK", "個股期貨", true},     {"TFE_OPTION", "台指選擇權", true},
    {"STOCK_OPTION", "個股選擇權", false}, {"GHR", "集保庫存", true},
    {"GLOBAL_FINANCE", "國際金融", true}, {"SUBS", "權證資訊", false},
    {"USER_TICK", "自選走勢圖", false},  {"RESERVE", "保留中間檔", false},
};
// Rows 1 to 19 are data kinds, the last three option rows.
constexpr int kDataKindRows = 19;

}  // namespace

C_AllHisData::C_AllHisData() {
    // Sized once, before any row is filled. pFindKind and rRow hand out pointers and references
    // into this vector, which growing it later would invalidate.
    m_vRows.resize(std::size(kTableRows));
    for (int i = 0; i < static_cast<int>(std::size(kTableRows)); ++i) {
        T_TeleKindItem& r = m_vRows[static_cast<size_t>(i)];
        r.sKey = kTableRows[i].pszKey;
        r.sName = kTableRows[i].pszName;
        r.bIsDataKind = i < kDataKindRows;
        // Option rows keep an empty pHisData, which vFileLastDate tests before using it.
        if (r.bIsDataKind) r.pHisData = pMakeTeleKind(r.sKey);
        // Option rows start unchosen whatever the table says; a stored choice can still turn them
        // on in vLoadChoices.
        r.bChosen = r.bIsDataKind && kTableRows[i].bChosen;
        m_mapIndex[r.sKey] = i;
    }
}

C_AllHisData::~C_AllHisData() = default;

T_TeleKindItem& C_AllHisData::rRow(int i) {
    // An index out of range gives the shared default row instead of failing. Anything written to
    // that row is seen by the next caller with a bad index or key.
    return i >= 0 && i < iCount() ? m_vRows[static_cast<size_t>(i)] : m_tDefault;
}

const T_TeleKindItem& C_AllHisData::rRow(int i) const {
    return i >= 0 && i < iCount() ? m_vRows[static_cast<size_t>(i)] : m_tDefault;
}

T_TeleKindItem* C_AllHisData::pFindKind(const std::string& sKey) {
    // find() is used because operator[] would add the unknown key with index 0 and make it point
    // to the first row. The result is never null.
    auto it = m_mapIndex.find(sKey);
    return it == m_mapIndex.end() ? &m_tDefault : &m_vRows[static_cast<size_t>(it->second)];
}

bool C_AllHisData::bIsDataKind(int i) const {
    const T_TeleKindItem& r = rRow(i);
    return r.bIsDataKind && !r.sName.empty();
}

void C_AllHisData::vSetKindDates(int i, int32_t lFirst, int32_t lLast) {
    // Option rows and bad indexes are ignored, which also keeps dates out of the shared default
    // row.
    if (!bIsDataKind(i)) return;
    rRow(i).lStartDay = lFirst;
    rRow(i).lEndDay = lLast;
}

int32_t C_AllHisData::lGetStartDate(int i) const { return rRow(i).sName.empty() ? 0 : rRow(i).lStartDay; }
int32_t C_AllHisData::lGetEndDate(int i) const { return rRow(i).sName.empty() ? 0 : rRow(i).lEndDay; }

std::string C_AllHisData::sKindLine(int i) const {
    const T_TeleKindItem& r = rRow(i);
    std::string s = r.sName;
    // The width is counted in bytes, not characters: a name of 8 bytes gets 3 blanks, and one of
    // 11 or more gets none.
    if (s.size() < 11) s.append(11 - s.size(), ' ');
    // A start day of 0 means no range, and the line then ends after the name.
    if (r.lStartDay != 0) s += sTeleDayText(r.lStartDay, true) + " 至 " + sTeleDayText(r.lEndDay, true);
    return s;
}

void C_AllHisData::vFileLastDate(const std::string& sKey, int32_t& lFirst, int32_t& lLast) {
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    iBugOut(0, "vFileLastDate %s", sKey.c_str());
    lFirst = lLast = 0;
    T_TeleKindItem* p = pFindKind(sKey);
    // Not a pure query: lInitKind may write the days file when the kind has no day in it. The
    // range starts one day after the last converted one, so 19990 gives 19991.
    if (p->pHisData) lFirst = p->pHisData->lInitKind() + 1;
    lLast = lTeleToday();
    // 1 comes from a last day of 0, no day known, and becomes today. A row without a handler keeps
    // 0 as its first day.
    if (lFirst == 1) lFirst = lLast;
    // A kind converted up to today, 20000, starts at 20001; the end is raised to 20001 too, so the
    // range is never reversed.
    if (lLast < lFirst) lLast = lFirst;
    // The unsigned difference stays right when the tick counter wraps round to 0.
    iBugOut(0, "vFileLastDate <<< (%d)", static_cast<int>(N_Platform::dwGetTickCount() - dwStart));
}

void C_AllHisData::vLoadChoices() {
    C_TeleSetting tSetting;
    for (T_TeleKindItem& r : m_vRows) {
        // The range is worked out afresh for each row and stored dates are not used here;
        // vLoadDates brings those in. A key without a stored choice keeps the table's default.
        vFileLastDate(r.sKey, r.lStartDay, r.lEndDay);
        bool b = false;
        if (tSetting.bGetChoice(r.sKey, b)) r.bChosen = b;
    }
}

void C_AllHisData::vLoadDates() {
    C_TeleSetting tSetting;
    // A key that is not stored leaves the row's dates as they were.
    for (T_TeleKindItem& r : m_vRows) tSetting.bGetDates(r.sKey, r.lStartDay, r.lEndDay);
}

void C_AllHisData::vSaveChoices() {
    // Construction loads the stored settings, so changing just the choices keeps the saved dates
    // when the whole file is rewritten. vSaveDates keeps the choices in the same way.
    C_TeleSetting tSetting;
    for (const T_TeleKindItem& r : m_vRows) tSetting.vSetChoice(r.sKey, r.bChosen);
    tSetting.bSave();
}

void C_AllHisData::vSaveDates() {
    C_TeleSetting tSetting;
    for (const T_TeleKindItem& r : m_vRows) tSetting.vSetDates(r.sKey, r.lStartDay, r.lEndDay);
    tSetting.bSave();
}

// ---- TELE.SET --------------------------------------------------------------

C_TeleSetting::C_TeleSetting() {
    // The path looked up once for the check and the load.
    const std::string sPath = sTeleSettingPath(m_sFile);
    // Without the new file the old settings are imported, and the import saves them, so a later
    // construction takes the other branch.
    if (!N_Platform::bPathExists(sPath))
        bImportOldTeleSet();
    else
        bLoadAt(sPath);
}

namespace {

std::map<std::string, C_TeleSetting::T_Choice> mChoicesOf(C_DataSet& ds) {
    std::map<std::string, C_TeleSetting::T_Choice> m;
    if (C_DataSetTable* t = ds.pFindTable(kTeleSetTable)) {
        for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row) {
            C_TeleSetting::T_Choice& c = m[row.tGetCell("Key").sGetString()];
            // rfind with position 0 tests the first character only: "Y" and "Yes" count as chosen,
            // while "y", "N" and an empty text do not.
            c.bChosen = row.tGetCell("IsChoice").sGetString().rfind('Y', 0) == 0;
            c.lFirst = row.tGetCell("StartDate").lGetInt32();
            c.lLast = row.tGetCell("EndDate").lGetInt32();
        }
    }
    return m;
}

// The settings file as last read whole, by its path and bytes: the list
// reads it at its load and at each save, and the same bytes give the same
// choices without being unpacked and read into a set again.
using T_TeleChoices = std::map<std::string, C_TeleSetting::T_Choice>;

// The map is kept by value, so a hit copies it and later edits to a C_TeleSetting do not reach the
// kept copy.
T_LastRead<T_TeleChoices>& rLastTeleSet() {
    static T_LastRead<T_TeleChoices> s;
    return s;
}

}  // namespace

bool C_TeleSetting::bLoad() { return bLoadAt(sTeleSettingPath(m_sFile)); }

bool C_TeleSetting::bLoadAt(const std::string& sPath) {
    // Emptied first: after a failed load the object holds no settings instead of those of an
    // earlier load.
    m_map.clear();
    return bLoadThroughLastRead(rLastTeleSet(), sPath, m_sFile,
                                [](C_DataSet& ds) { return mChoicesOf(ds); }, m_map);
}

// Clears the kept readings of both the choices file and the days file, so the next load of each
// unpacks it from the disk.
void C_TeleSetting::vForgetLastRead() {
    rLastTeleSet().vForget();
    rLastTeleDates().vForget();
}

bool C_TeleSetting::bSave() {
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable(kTeleSetTable);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("Key", "");
    ref.bAddStringColumn("IsChoice", "");
    ref.bAddInt32Column("StartDate");
    ref.bAddInt32Column("EndDate");
    C_DataSetRow row = t->tBegin();
    for (const auto& [sKey, c] : m_map) {
        row.vAppendRow();
        row.tGetCell("Key").vSetString(sKey);
        row.tGetCell("IsChoice").vSetString(c.bChosen ? "Y" : "N");
        row.tGetCell("StartDate").vSetInt32(c.lFirst);
        row.tGetCell("EndDate").vSetInt32(c.lLast);
    }
    // What was written is what the next load of these bytes reads.
    const std::string sPath = sTeleSettingPath(m_sFile);
    std::string sBytes;
    // The bytes are made in memory and then written, so exactly the bytes that went to the file
    // can be kept. A failure in either step returns before vKeep, and the earlier reading stays.
    if (!bDataSetFileBytes(ds, "ZIP", sBytes) || !C_ScreenSetting::bSaveDataSetBytes(sBytes, sPath)) return false;
    rLastTeleSet().vKeep(sPath, std::move(sBytes), m_map);
    return true;
}

bool C_TeleSetting::bImportOldTeleSet() {
    m_map.clear();
    const std::string sOld = sSystemFile("TELE.ST");
    if (N_Platform::bPathExists(sOld)) {
        // A fixed statement; only the four named columns are read.
        std::map<std::string, T_Choice> m;
        // Declared outside the try block so that the handler can finalize the statement after an
        // exception.
        sqlite3_stmt* pStmt = nullptr;
        try {
            CppSQLite3DB db;
            db.vOpen(sOld.c_str());
            pStmt = db.pCompile("select * from tele");
            // Columns are found by name, ignoring case, and -1 marks a missing one, which later
            // reads as empty text or 0. The test for a value below 0 lets the first of two equal
            // names win.
            int aiColumn[4] = {-1, -1, -1, -1};
            const char* apszNames[4] = {"Key", "IsChoice", "StartDate", "EndDate"};
            for (int i = 0; pStmt && i < sqlite3_column_count(pStmt); ++i)
                for (int k = 0; k < 4; ++k)
                    if (const char* psz = sqlite3_column_name(pStmt, i); psz && ::strcasecmp(psz, apszNames[k]) == 0 &&
                                                                          aiColumn[k] < 0)
                        aiColumn[k] = i;
            int rc = SQLITE_DONE;
            while (pStmt && (rc = sqlite3_step(pStmt)) == SQLITE_ROW) {
                auto sText = [&](int k) {
                    // SQL NULL comes back as a null pointer and becomes an empty string. The text
                    // is copied because SQLite's pointer does not outlast the next step.
                    const unsigned char* p = aiColumn[k] < 0 ? nullptr : sqlite3_column_text(pStmt, aiColumn[k]);
                    return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
                };
                auto lInt = [&](int k) { return aiColumn[k] < 0 ? 0 : sqlite3_column_int(pStmt, aiColumn[k]); };
                T_Choice& c = m[sText(0)];
                c.bChosen = sText(1).rfind('Y', 0) == 0;
                c.lFirst = lInt(2);
                c.lLast = lInt(3);
            }
            if (pStmt) sqlite3_finalize(pStmt);
            // Cleared before the throw below, so that the handler does not finalize the same
            // statement a second time.
            pStmt = nullptr;
            if (rc != SQLITE_DONE) throw CppSQLite3Exception(rc, "step");
            // Rows are gathered in m and taken over only once the table was read to its end, so an
            // error midway does not leave half of the old settings.
            m_map = std::move(m);
        } catch (const CppSQLite3Exception& e) {
            if (pStmt) sqlite3_finalize(pStmt);
            iBugOut(0, "[TELE] SYSTEM\\TELE.ST not read (%s): the download settings start empty", e.szErrorMessage());
        }
    }
    // Saved also when the old file is absent or unreadable. The new file then exists, if only with
    // an empty table, and the import is not tried again.
    return bSave();
}

// Adds the key when it is new and otherwise leaves its dates alone. Nothing reaches the disk
// before bSave.
void C_TeleSetting::vSetChoice(const std::string& sKey, bool bChosen) { m_map[sKey].bChosen = bChosen; }

void C_TeleSetting::vSetDates(const std::string& sKey, int32_t lFirst, int32_t lLast) {
    T_Choice& c = m_map[sKey];
    c.lFirst = lFirst;
    c.lLast = lLast;
}

bool C_TeleSetting::bGetChoice(const std::string& sKey, bool& bChosen) const {
    auto it = m_map.find(sKey);
    // An unknown key leaves bChosen untouched, so a caller can tell a stored "N" from no entry;
    // vLoadChoices relies on this to keep defaults.
    if (it == m_map.end()) return false;
    bChosen = it->second.bChosen;
    return true;
}

bool C_TeleSetting::bGetDates(const std::string& sKey, int32_t& lFirst, int32_t& lLast) const {
    auto it = m_map.find(sKey);
    // Both dates are set or neither is, which lets vLoadDates pass the row's own fields as
    // outputs.
    if (it == m_map.end()) return false;
    lFirst = it->second.lFirst;
    lLast = it->second.lLast;
    return true;
}

}  // namespace N_TeleHistory
