/*
 * Loads a stock's fundamentals tables from the database and keeps the newest records of each in
 * fixed slot arrays for the home page. bLoad allocates the arrays, checks the two company records,
 * then for most tables counts the rows, reads them into a temporary array and passes them to a
 * vKeepRecords overload, which selects into the slots by period key and stores the count. The
 * arrays belong to the buffer and must be given back with vFree before another load. The damage
 * notice and the settings file name are shared by all buffers and guarded by one mutex. The
 * constructor reads the settings file, and the destructor frees the arrays and updates that file.
 */
#include "screens/fundamentals/HomePageBuffer.h"

#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/LayoutScenario.h"
#include "fundamentals/BasicSql.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Guards the two hooks below. It is held only while a hook is set or copied, not while the copy is
// used.
std::mutex g_mHomeBufferHooks;
std::function<void(const std::string&)> g_fnHomeBufferNotice;
std::string g_sHomeBufferSettings = "BasicTable.set";

const char* const kHomeOverviewTable = "公司基本面總覽";
const char* const kHomeRevenueRow = "合併營收";

// Returns null instead of throwing when memory runs out, so bAllocate can undo a partial
// allocation. The trailing () zeroes the records, so a slot that is not filled reads as empty.
template <typename T>
T* pNewSlots() {
    return new (std::nothrow) T[C_BAS_HOMEPAGE_BUFFER::kSlots]();
}

// A record's stock code: the quarter and monthly-revenue rows name it
// "szId", the others "id"; fixed fields, not always NUL-ended.
template <typename T>
std::string sRecordId(const T& r) {
    // Picks the member at compile time, so one selection routine serves both record layouts.
    // Either way the copy is one byte longer than the field, which leaves a NUL even when the code
    // fills the whole field.
    if constexpr (requires { r.szId; }) {
        char sz[sizeof r.szId + 1] = {};
        std::memcpy(sz, r.szId, sizeof r.szId);
        return sz;
    } else {
        char sz[sizeof r.id + 1] = {};
        std::memcpy(sz, r.id, sizeof r.id);
        return sz;
    }
}

// The selection of the newest records: key(i) is the period key of record
// i (0 once taken or never to be taken), bTake decides a chosen record,
// vAfter runs on every chosen record. The slots filled.
template <typename T, typename FKey, typename FTake, typename FAfter>
uint16_t uSelectNewest(T* pSlots, int n, const T* p, const std::string& sCode, FKey fnKey, FTake fnTake,
                       FAfter fnAfter) {
    // The result is packed from slot 0, newest first, with the remaining slots zeroed. Slots are
    // cleared before the input is checked, so an empty table also wipes what an earlier selection
    // left.
    if (!pSlots) return 0;
    for (int i = 0; i < C_BAS_HOMEPAGE_BUFFER::kSlots; ++i) pSlots[i] = T{};
    if (!p || n <= 0) return 0;
    std::vector<long> vKeys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) vKeys[i] = fnKey(p[i]);
    // There are at most kSlots rounds, and each takes one record. A rejected record uses up its
    // round too, so fewer than kSlots slots may be filled although older records remain.
    const int m = n < C_BAS_HOMEPAGE_BUFFER::kSlots ? n : C_BAS_HOMEPAGE_BUFFER::kSlots;
    uint16_t uFilled = 0;
    for (int k = 0; k < m; ++k) {
        int iBest = -1;
        // The strict comparison leaves equal keys in the reader's order: with keys 5, 7, 7 the
        // rounds choose index 1, then 2, then 0. Keys of zero or below are never chosen, and the
        // rounds end once no others are left.
        for (int i = 0; i < n; ++i)
            if (vKeys[i] > 0 && (iBest < 0 || vKeys[i] > vKeys[iBest])) iBest = i;
        if (iBest < 0) break;
        const T& r = p[iBest];
        // A record of another code or one the table does not keep takes no
        // slot; it is not chosen again.
        if (sCode == sRecordId(r) && fnTake(r)) pSlots[uFilled++] = r;
        // Cleared whether or not the record was kept, otherwise the next round would choose it
        // again. fnAfter runs afterwards and may clear further keys.
        vKeys[iBest] = 0;
        fnAfter(vKeys, p, iBest);
    }
    return uFilled;
}

// The selection for tables keyed by quarter: sYqtr is the key, and each chosen record of the
// loaded code is kept.
template <typename T>
uint16_t uSelectQuarters(T* pSlots, int n, const T* p, const std::string& sCode) {
    return uSelectNewest(
        pSlots, n, p, sCode, [](const T& r) -> long { return r.sYqtr; }, [](const T&) { return true; },
        [](std::vector<long>&, const T*, int) {});
}

// Takes the pointer by reference to null it. bAllocate relies on null to see that nothing is held,
// and a repeated vFree then does no harm.
template <typename T>
void vFreeSlots(T*& p) {
    delete[] p;
    p = nullptr;
}

}  // namespace

// An empty function brings back the default, the error message box shown by bLoad.
void C_BAS_HOMEPAGE_BUFFER::vSetDamageNotice(std::function<void(const std::string&)> fn) {
    std::lock_guard<std::mutex> h(g_mHomeBufferHooks);
    g_fnHomeBufferNotice = std::move(fn);
}

// An empty name selects the default file. The constructor reads the settings, so the name has to
// be set before a buffer is built to affect what that buffer loads.
void C_BAS_HOMEPAGE_BUFFER::vSetSettingsFile(const std::string& sFile) {
    std::lock_guard<std::mutex> h(g_mHomeBufferHooks);
    g_sHomeBufferSettings = sFile.empty() ? "BasicTable.set" : sFile;
}

C_BAS_HOMEPAGE_BUFFER::C_BAS_HOMEPAGE_BUFFER() { vLoadSettings(); }

C_BAS_HOMEPAGE_BUFFER::~C_BAS_HOMEPAGE_BUFFER() {
    vFree();
    vSaveSettings();
}

// All or nothing: on success every array exists and every count is 0, and on a failed allocation
// none remains.
bool C_BAS_HOMEPAGE_BUFFER::bAllocate() {
    // Refuses while any array is still held, since overwriting the pointers would leak them. This
    // is why a second bLoad fails until vFree has been called.
    if (m_pIncomeStat || m_pBalanceSheet || m_pFinAnalysis || m_pFinSold || m_pFinEarn || m_pFicDiv || m_pFicCash ||
        m_pFicMet || m_pBalanceSheetIfrs || m_pCashFlowIfrs || m_pIncomeStatIfrs || m_pIncomeStatCnsod ||
        m_pBalanceSheetCnsod)
        return false;
    m_pIncomeStat = pNewSlots<T_BAS_INCOME_STAT>();
    m_pBalanceSheet = pNewSlots<T_BAS_BLNC_SHEET>();
    m_pFinAnalysis = pNewSlots<T_BAS_FIN_ANALYSIS>();
    m_pFinSold = pNewSlots<T_BAS_FIN_SOLD>();
    m_pFinEarn = pNewSlots<T_BAS_FIN_EARN>();
    m_pFicDiv = pNewSlots<T_BAS_FIC_DIV>();
    m_pFicCash = pNewSlots<T_BAS_FIC_CASH>();
    m_pFicMet = pNewSlots<T_BAS_FIC_MET>();
    m_pBalanceSheetIfrs = pNewSlots<T_BAS_BLNC_SHEET_IFRS>();
    m_pCashFlowIfrs = pNewSlots<T_BAS_CASH_FLOW_IFRS>();
    m_pIncomeStatIfrs = pNewSlots<T_BAS_INCOME_STAT_IFRS>();
    m_pIncomeStatCnsod = pNewSlots<T_BAS_INCOME_STAT_IFRS>();
    m_pBalanceSheetCnsod = pNewSlots<T_BAS_BLNC_SHEET_IFRS>();
    if (!m_pIncomeStat || !m_pBalanceSheet || !m_pFinAnalysis || !m_pFinSold || !m_pFinEarn || !m_pFicDiv ||
        !m_pFicCash || !m_pFicMet || !m_pBalanceSheetIfrs || !m_pCashFlowIfrs || !m_pIncomeStatIfrs ||
        !m_pIncomeStatCnsod || !m_pBalanceSheetCnsod) {
        vFree();
        return false;
    }
    for (uint16_t& u : m_auCount) u = 0;
    return true;
}

void C_BAS_HOMEPAGE_BUFFER::vFree() {
    vFreeSlots(m_pIncomeStat);
    vFreeSlots(m_pBalanceSheet);
    vFreeSlots(m_pFinAnalysis);
    vFreeSlots(m_pFinSold);
    vFreeSlots(m_pFinEarn);
    vFreeSlots(m_pFicDiv);
    vFreeSlots(m_pFicCash);
    vFreeSlots(m_pFicMet);
    vFreeSlots(m_pBalanceSheetIfrs);
    vFreeSlots(m_pCashFlowIfrs);
    vFreeSlots(m_pIncomeStatIfrs);
    vFreeSlots(m_pIncomeStatCnsod);
    vFreeSlots(m_pBalanceSheetCnsod);
    for (uint16_t& u : m_auCount) u = 0;
}

// The three income tables share one record type, so the overload cannot tell them apart and the
// table number picks the target. Other numbers are ignored.
void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int iTable, int n, const T_BAS_INCOME_ROW* p) {
    switch (iTable) {
        case 2: m_auCount[CNT_INCOME_STAT] = uSelectQuarters(m_pIncomeStat, n, p, m_sCode); break;
        case 12: m_auCount[CNT_INCOME_STAT_IFRS] = uSelectQuarters(m_pIncomeStatIfrs, n, p, m_sCode); break;
        case 14: m_auCount[CNT_INCOME_STAT_CNSOD] = uSelectQuarters(m_pIncomeStatCnsod, n, p, m_sCode); break;
        default: break;
    }
}

void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int n, const T_BAS_BLNC_SHEET* p) {
    m_auCount[CNT_BLNC_SHEET] = uSelectQuarters(m_pBalanceSheet, n, p, m_sCode);
}

void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int n, const T_BAS_FIN_ANALYSIS* p) {
    m_auCount[CNT_FIN_ANALYSIS] = uSelectQuarters(m_pFinAnalysis, n, p, m_sCode);
}

// Tables 10 and 15 share this record type, so the number decides which array and count are set.
void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int iTable, int n, const T_BAS_BLNC_SHEET_IFRS* p) {
    if (iTable == 10) m_auCount[CNT_BLNC_SHEET_IFRS] = uSelectQuarters(m_pBalanceSheetIfrs, n, p, m_sCode);
    else if (iTable == 15) m_auCount[CNT_BLNC_SHEET_CNSOD] = uSelectQuarters(m_pBalanceSheetCnsod, n, p, m_sCode);
}

void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int n, const T_BAS_CASH_FLOW_IFRS* p) {
    m_auCount[CNT_CASH_FLOW_IFRS] = uSelectQuarters(m_pCashFlowIfrs, n, p, m_sCode);
}

void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int n, const T_BAS_FIN_SOLD* p) {
    // One record per month: the first of the reader's order.
    auto fnAfter = [](std::vector<long>& vKeys, const T_BAS_FIN_SOLD* pRows, int iTaken) {
        // Clears the key of every record of the taken month, so a month fills one slot at most.
        // With months 202403, 202403, 202402 the first record is taken, the second is dropped and
        // 202402 comes next.
        for (size_t i = 0; i < vKeys.size(); ++i)
            if (pRows[i].lYm == pRows[iTaken].lYm) vKeys[i] = 0;
    };
    // Without slots the count stays as it was, while the other overloads would store 0.
    if (!m_pFinSold) return;
    m_auCount[CNT_FIN_SOLD] = uSelectNewest(
        m_pFinSold, n, p, m_sCode, [](const T_BAS_FIN_SOLD& r) -> long { return r.lYm; },
        [](const T_BAS_FIN_SOLD&) { return true; }, fnAfter);
}

// Keys may come as months or days: 20240315 becomes 202403 and ranks equal to a plain 202403.
// Records of the same month are all eligible here, the earlier in reading order first.
void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int n, const T_BAS_FIN_EARN* p) {
    // A yyyymmdd day compares as its yyyymm. The threshold is the first
    // eight-digit value: a lower one would fold the months of a year.
    auto fnKey = [](const T_BAS_FIN_EARN& r) -> long { return r.ym > 9999999 ? r.ym / 100 : r.ym; };
    m_auCount[CNT_FIN_EARN] = uSelectNewest(
        m_pFinEarn, n, p, m_sCode, fnKey, [](const T_BAS_FIN_EARN&) { return true; },
        [](std::vector<long>&, const T_BAS_FIN_EARN*, int) {});
}

// The last four digits decide: 20240718 leaves 718 and is kept, 20240000 leaves 0 and is not, nor
// is a date of 0. Several records of one div_year can each take a slot.
void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int n, const T_BAS_FIC_DIV* p) {
    // A RISU_DATE without month and day names no ex-rights day: not kept.
    auto fnTake = [](const T_BAS_FIC_DIV& r) { return static_cast<long long>(r.RISU_DATE) % 10000 != 0; };
    m_auCount[CNT_FIC_DIV] = uSelectNewest(
        m_pFicDiv, n, p, m_sCode, [](const T_BAS_FIC_DIV& r) -> long { return r.div_year; }, fnTake,
        [](std::vector<long>&, const T_BAS_FIC_DIV*, int) {});
}

void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int n, const T_BAS_FIC_CASH* p) {
    m_auCount[CNT_FIC_CASH] = uSelectNewest(
        m_pFicCash, n, p, m_sCode, [](const T_BAS_FIC_CASH& r) -> long { return r.cash_date; },
        [](const T_BAS_FIC_CASH&) { return true; }, [](std::vector<long>&, const T_BAS_FIC_CASH*, int) {});
}

void C_BAS_HOMEPAGE_BUFFER::vKeepRecords(int n, const T_BAS_FIC_MET* p) {
    m_auCount[CNT_FIC_MET] = uSelectNewest(
        m_pFicMet, n, p, m_sCode, [](const T_BAS_FIC_MET& r) -> long { return r.meet_date; },
        [](const T_BAS_FIC_MET&) { return true; }, [](std::vector<long>&, const T_BAS_FIC_MET*, int) {});
}

namespace {

// One table: count, read into exactly n zeroed records, keep. False on an
// allocation failure; bDamaged set by a reader's -1.
template <typename T, typename FRead, typename FKeep>
bool bLoadHomeTable(C_BAS_SQL& db, int iTable, const std::string& sCode, bool& bDamaged, FRead fnRead,
                    FKeep fnKeep) {
    const int n = db.iCountStockRows(iTable, sCode);
    // A table without rows is no failure. Its count keeps the 0 set by bAllocate.
    if (n <= 0) return true;
    std::unique_ptr<T[]> p(new (std::nothrow) T[static_cast<size_t>(n)]());
    if (!p) return false;
    // Damage does not stop the load: whatever was read is still selected from. Records the reader
    // left untouched are zeroed, so their key is 0 and they are never chosen.
    if (fnRead(p.get(), n) == -1) bDamaged = true;
    fnKeep(n, p.get());
    return true;
}

}  // namespace

bool C_BAS_HOMEPAGE_BUFFER::bLoad(const char* pszCode, bool bConsolidated) {
    // A null code is refused before anything is allocated. Later failures return with the arrays
    // still held, so the caller needs vFree before trying again.
    if (!pszCode || !bAllocate()) return false;
    std::string sCode = pszCode;
    // Cuts a four-character code at its padding: "2330  " becomes "2330", while "00631L" has no
    // blank at index 4 and stays whole.
    if (sCode.size() > 4 && sCode[4] == ' ') sCode.resize(4);
    // Must be set before the tables are read, because the vKeepRecords overloads drop records
    // whose code differs from m_sCode.
    m_sCode = sCode.substr(0, 20);
    const std::string& s = m_sCode;

    C_BAS_SQL db;
    db.bCnsod = bConsolidated;
    // Both company records are required; if either lookup returns 0, the stock cannot be loaded.
    if (db.iGetCompanyData(s, m_tCompany) == 0 || db.iGetCompanyData2(s, m_tProfile) == 0) return false;
    bool bDamaged = false;
    const auto u16 = [](int n) { return static_cast<uint16_t>(n); };
    // The chain stops at the first table whose temporary array cannot be allocated. Reader damage
    // only sets bDamaged and lets the next table load.
    bool bOk =
        bLoadHomeTable<T_BAS_INCOME_STAT>(
            db, 2, s, bDamaged, [&](T_BAS_INCOME_STAT* p, int n) { return db.iGetIncomeStat(s, u16(n), p); },
            [&](int n, const T_BAS_INCOME_STAT* p) { vKeepRecords(2, n, p); }) &&
        bLoadHomeTable<T_BAS_BLNC_SHEET>(
            db, 3, s, bDamaged, [&](T_BAS_BLNC_SHEET* p, int n) { return db.iGetBalanceSheet(s, u16(n), p); },
            [&](int n, const T_BAS_BLNC_SHEET* p) { vKeepRecords(n, p); }) &&
        bLoadHomeTable<T_BAS_FIN_ANALYSIS>(
            db, 4, s, bDamaged, [&](T_BAS_FIN_ANALYSIS* p, int n) { return db.iGetFinAnalysis(s, n, p); },
            [&](int n, const T_BAS_FIN_ANALYSIS* p) { vKeepRecords(n, p); }) &&
        bLoadHomeTable<T_BAS_FIN_SOLD>(
            db, 5, s, bDamaged, [&](T_BAS_FIN_SOLD* p, int n) { return db.iGetFinSold(s, n, p); },
            [&](int n, const T_BAS_FIN_SOLD* p) { vKeepRecords(n, p); }) &&
        bLoadHomeTable<T_BAS_FIN_EARN>(
            db, 6, s, bDamaged, [&](T_BAS_FIN_EARN* p, int n) { return db.iGetFinEarn(s, u16(n), p); },
            [&](int n, const T_BAS_FIN_EARN* p) { vKeepRecords(n, p); }) &&
        bLoadHomeTable<T_BAS_FIC_DIV>(
            db, 7, s, bDamaged, [&](T_BAS_FIC_DIV* p, int n) { return db.iGetFicDiv(s, u16(n), p); },
            [&](int n, const T_BAS_FIC_DIV* p) { vKeepRecords(n, p); }) &&
        bLoadHomeTable<T_BAS_FIC_CASH>(
            db, 8, s, bDamaged, [&](T_BAS_FIC_CASH* p, int n) { return db.iGetFicCash(s, u16(n), p); },
            [&](int n, const T_BAS_FIC_CASH* p) { vKeepRecords(n, p); }) &&
        bLoadHomeTable<T_BAS_FIC_MET>(
            db, 9, s, bDamaged, [&](T_BAS_FIC_MET* p, int n) { return db.iGetFicMet(s, u16(n), p); },
            [&](int n, const T_BAS_FIC_MET* p) { vKeepRecords(n, p); }) &&
        bLoadHomeTable<T_BAS_BLNC_SHEET_IFRS>(
            db, 10, s, bDamaged,
            [&](T_BAS_BLNC_SHEET_IFRS* p, int n) { return db.iGetBalanceSheetIFRS(s, u16(n), p, 10); },
            [&](int n, const T_BAS_BLNC_SHEET_IFRS* p) { vKeepRecords(10, n, p); }) &&
        bLoadHomeTable<T_BAS_CASH_FLOW_IFRS>(
            db, 11, s, bDamaged, [&](T_BAS_CASH_FLOW_IFRS* p, int n) { return db.iGetCashFlowIFRS(s, u16(n), p); },
            [&](int n, const T_BAS_CASH_FLOW_IFRS* p) { vKeepRecords(n, p); }) &&
        bLoadHomeTable<T_BAS_INCOME_STAT_IFRS>(
            db, 12, s, bDamaged,
            [&](T_BAS_INCOME_STAT_IFRS* p, int n) { return db.iGetIncomeStatIFRS(s, n, p, 12); },
            [&](int n, const T_BAS_INCOME_STAT_IFRS* p) { vKeepRecords(12, n, p); });
    if (!bOk) return false;

    m_vIncomeStatCsin.clear();
    // This table goes into a vector that keeps all its rows, with no slot limit and no check of
    // the code or period here.
    if (db.iGetIncomeStatCSIN(s, m_vIncomeStatCsin) == -1) bDamaged = true;
    m_auCount[CNT_INCOME_STAT_CSIN] = static_cast<uint16_t>(m_vIncomeStatCsin.size());
    // Reverses the reader's order by building a second vector from the reverse iterators and
    // swapping it in.
    std::vector<T_BAS_INCOME_STAT_IFRS>(m_vIncomeStatCsin.rbegin(), m_vIncomeStatCsin.rend()).swap(m_vIncomeStatCsin);

    bOk = bLoadHomeTable<T_BAS_INCOME_STAT_IFRS>(
              db, 14, s, bDamaged,
              [&](T_BAS_INCOME_STAT_IFRS* p, int n) { return db.iGetIncomeStatIFRS(s, n, p, 14); },
              [&](int n, const T_BAS_INCOME_STAT_IFRS* p) { vKeepRecords(14, n, p); }) &&
          bLoadHomeTable<T_BAS_BLNC_SHEET_IFRS>(
              db, 15, s, bDamaged,
              [&](T_BAS_BLNC_SHEET_IFRS* p, int n) { return db.iGetBalanceSheetIFRS(s, u16(n), p, 15); },
              [&](int n, const T_BAS_BLNC_SHEET_IFRS* p) { vKeepRecords(15, n, p); });
    if (!bOk) return false;

    if (bDamaged) {
        char sz[60];
        std::snprintf(sz, sizeof sz, "商品%s基本面資料毀損,請洽客服!", s.c_str());
        std::function<void(const std::string&)> fn;
        {
            // The hook is copied under the lock and called after its release. The mutex is not
            // recursive, so a hook that called vSetDamageNotice under the lock would deadlock.
            std::lock_guard<std::mutex> h(g_mHomeBufferHooks);
            fn = g_fnHomeBufferNotice;
        }
        if (fn) fn(sz);
        else vShowErrorMessage(0, sz, 2.0f);
    }
    return true;
}

void C_BAS_HOMEPAGE_BUFFER::vLoadSettings() {
    std::string sFile;
    {
        std::lock_guard<std::mutex> h(g_mHomeBufferHooks);
        sFile = g_sHomeBufferSettings;
    }
    C_DataSet ds;
    // If the file, the table or the row is missing, m_bConsolidatedRevenue keeps the value it had.
    // Only the first matching row counts, and any nonzero value means true.
    if (!C_ScreenSetting::bLoadSetting(ds, sFile.c_str())) return;
    if (C_DataSetTable* t = ds.pFindTable(kHomeOverviewTable))
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == kHomeRevenueRow) {
                m_bConsolidatedRevenue = r.tGetCell("Data").lGetInt32() != 0;
                break;
            }
}

void C_BAS_HOMEPAGE_BUFFER::vSaveSettings() {
    // While a layout reload is pending the settings file is left untouched.
    if (N_Frame::bLayoutReloadPending()) return;
    std::string sFile;
    {
        std::lock_guard<std::mutex> h(g_mHomeBufferHooks);
        sFile = g_sHomeBufferSettings;
    }
    C_DataSet ds;
    // The file is read again so that its other tables and rows are written back along with the
    // change. If it cannot be read, saving starts from an empty set.
    if (!C_ScreenSetting::bLoadSetting(ds, sFile.c_str())) ds.vClear();
    C_DataSetTable* t = ds.pFindTable(kHomeOverviewTable);
    // A new table needs both columns before a row is appended, since the cells below are addressed
    // by column name.
    if (!t) {
        t = ds.pTable(kHomeOverviewTable);
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        ref.bAddInt32Column("Data");
    }
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == kHomeRevenueRow) {
            r.tGetCell("Data").vSetInt32(1);
            C_ScreenSetting::bSaveSetting(ds, sFile.c_str());
            return;
        }
    // Reached only when no row carries the name, so one is appended. An existing row was updated
    // and saved in the loop above, which keeps the name from being added twice.
    C_DataSetRow r = t->tBegin();
    r.vAppendRow();
    r.tGetCell("名稱").vSetString(kHomeRevenueRow);
    r.tGetCell("Data").vSetInt32(1);
    C_ScreenSetting::bSaveSetting(ds, sFile.c_str());
}
