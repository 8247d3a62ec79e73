/*
 * Keeps the user's open trades and closed-trade history, with rates and bank accounts, in
 * fixed-size binary files, and computes costs, profits and return rates from them. A partial close
 * splits a row in two; the rows of one trade share an id and must stay adjacent, which editing,
 * deleting and sorting rely on. Operations that invalidate rows finish by compacting, so valid
 * rows stand at the front and row numbers may change. Records whose commodity cannot be resolved
 * are held in separate lists and written back on saving. One process-wide object is created and
 * destroyed through a pointer guarded by a mutex.
 */
#include "lists/StockLedger.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "frame/ScreenFrame.h"
#include "lists/KindCounts.h"
#include "lists/ListNameTable.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace {

// Atomic because pGetStockLedger reads it without the mutex; holding the mutex is what keeps the
// object alive during use from another thread.
std::atomic<C_StockLedger*> g_pLedger{nullptr};
std::mutex g_mxLedgerPointer;   // held while another thread uses the ledger

// The ledger file ends with two flag bytes after its records; the history file has records only.
constexpr size_t kLedgerSize = C_StockLedger::kRows * sizeof(T_TradeRecord) + 2;
constexpr size_t kHistorySize = C_StockLedger::kRows * sizeof(T_TradeRecord);
constexpr size_t kOldLedgerSize = C_StockLedger::kRows * kOldTradeRecordSize + 2;
constexpr size_t kOldHistorySize = C_StockLedger::kRows * kOldTradeRecordSize;
constexpr size_t kSetupSize = 48;
// The extra byte holds the current account number.
constexpr size_t kBankSize = C_StockLedger::kBankSlots * 26 + 1;
constexpr size_t kRateMenuSize = 104;
// These pin the sizes on disk: a layout change in a record stops the build here, where otherwise
// existing files would be turned away as wrong-sized.
static_assert(kLedgerSize == 21602 && kHistorySize == 21600 && kOldLedgerSize == 16002 && kOldHistorySize == 16000);
static_assert(sizeof(T_BankSlot) == 26 && kBankSize == 677);

constexpr float kDefaultRates[kRateCount] = {0.0f,   0.3f, 0.001425f, 0.003f, 0.02f, 0.02f,
                                             0.096f, 0.5f, 1.4f,      0.9f,   0.008f, 1.4f};
constexpr float kDefaultRateMenu[26] = {9.85f, 9.8f, 9.75f, 9.7f, 9.65f, 9.6f, 40,   50,    60,   70,  140, 120,  90,
                                        80,    70,   60,    0.08f, 0.075f, 0.07f, 0.065f, 140, 120, 2.5f, 2.0f, 1.5f, 1.2f};

std::string sNative(const char* pszFile) { return N_Platform::sNativePath(sTaskFile(pszFile)); }

bool bExists(const std::string& sNativeFile) {
    struct stat st;
    return ::stat(sNativeFile.c_str(), &st) == 0;
}

// The whole file, false when it cannot be read.
bool bReadAll(const std::string& sNativeFile, std::string& s) {
    return eReadWholeNative(sNativeFile, s) == E_FileRead::kRead;
}

// The user's own data: one step, this user only.
bool bWritePrivate(const char* pszFile, const std::string& sBytes) {
    const std::string sPath = sTaskFile(pszFile);
    // The folder may not exist yet on the first write, so the part before the last backslash is
    // created first.
    bMakeDirectoryTree(sPath.substr(0, sPath.rfind('\\') == std::string::npos ? 0 : sPath.rfind('\\')));
    if (!bWriteFileAtomic(sPath, sBytes, 0600)) {
        iBugOut(0, "[C_StockLedger] %s 寫入失敗", pszFile);
        return false;
    }
    return true;
}

// A file of the wrong size is never read nor overwritten: it moves aside
// as "<name>.bad" (or .bad2, .bad3 ... when that is taken).
void vSetAside(const char* pszFile, size_t uSize, size_t uWanted) {
    const std::string s = sNative(pszFile);
    std::string sBad = s + ".bad";
    for (int i = 2; bExists(sBad) && i < 100; ++i) sBad = s + ".bad" + std::to_string(i);
    const bool bMoved = ::rename(s.c_str(), sBad.c_str()) == 0;
    iBugOut(0, "[C_StockLedger] %s 大小 %zu 不是 %zu, %s", pszFile, uSize, uWanted,
            bMoved ? "改名為 .bad, 不讀取" : "無法改名, 不讀取也不覆寫");
}

bool bAllZero(const uint8_t* p, size_t n) {
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

int32_t iTrunc(float f) { return static_cast<int32_t>(f); }
// Takes off the part below a thousand: 52345 % 1000 = 345, leaving 52000. Any fraction stays.
float fLessThousands(float x) { return x - static_cast<float>(iTrunc(x) % 1000); }

}  // namespace

void T_TradeRow::vClear() {
    tLoc.vClear();
    // All-ones bytes read as -1 in the signed integer fields, but as NaN in a float, so the float
    // fields are then set to -1 one by one.
    std::memset(&r, 0xFF, sizeof r);
    for (float* p : {&r.fTradeUnits, &r.fUnits, &r.fClosedUnits, &r.fMaintenance, &r.fReserved1, &r.fReserved2,
                     &r.fMarginInterest, &r.fMarginRatio, &r.fMarginMaintenance, &r.fShortDeposit, &r.fShortFee,
                     &r.fShortMaintenance, &r.fShortInterest})
        *p = -1.0f;
    byMark = 0;
}

// ---------------------------------------------------------------- rate menu

void T_RateMenu::vSetDefaults() { std::memcpy(af, kDefaultRateMenu, sizeof af); }

bool T_RateMenu::bLoad() {
    // Defaults go in first, so every failure below leaves a usable menu. A missing, unreadable or
    // wrong-sized file is replaced by these defaults.
    vSetDefaults();
    std::string s;
    if (!bReadAll(sNative("RATEMENU.DAT"), s) || s.size() != kRateMenuSize) {
        vSave();
        return false;
    }
    std::memcpy(af, s.data(), sizeof af);
    return true;
}

void T_RateMenu::vSave() const { bWritePrivate("RATEMENU.DAT", std::string(reinterpret_cast<const char*>(af), sizeof af)); }

// ---------------------------------------------------------------- the object

C_StockLedger::C_StockLedger() { vSetDefaultRates(); }

C_StockLedger::~C_StockLedger() {
    // Only what was read (or written since) goes back: a first start or a
    // file set aside never has an empty table written over the user's data.
    if (m_pLedger && m_bLedgerLoaded) vSaveLedgerFile();
    if (m_bSetupLoaded) vSaveSetupFile();
    // vDestroyStockLedger has already cleared the pointer before deleting. The comparison keeps
    // the destruction of one ledger from clearing a pointer that names another.
    std::lock_guard<std::mutex> lock(g_mxLedgerPointer);
    if (g_pLedger == this) g_pLedger = nullptr;
}

void C_StockLedger::vSetDefaultRates() { std::memcpy(m_afRates, kDefaultRates, sizeof m_afRates); }

// The tables are allocated before loading, because bLoadTable writes straight into them. The
// history table is only allocated here; bLoadHistoryFile fills it. A missing file is no error: the
// result is -1 only when memory runs out.
int32_t C_StockLedger::iInitTables() {
    m_pLedger.reset(new (std::nothrow) T_TradeRow[kRows]);
    m_pHistory.reset(new (std::nothrow) T_TradeRow[kRows]);
    if (!m_pLedger || !m_pHistory) return -1;
    m_iLedgerCount = m_iHistoryCount = 0;
    m_vKeptLedger.clear();
    m_vKeptHistory.clear();
    bLoadLedgerFile();
    bLoadSetupFile();
    vClearAndMarkAll();
    if (T_KindCounts* p = pGetKindCounts()) p->vLoadHeldMarks();
    return 1;
}

// Loads either table, from the current file or from the older one. False means nothing was taken
// over; true can still mean that some records went to the kept lists.
bool C_StockLedger::bLoadTable(const char* pszNew, const char* pszOld, bool bLedger) {
    T_TradeRow* pRows = bLedger ? m_pLedger.get() : m_pHistory.get();
    const size_t uNewSize = bLedger ? kLedgerSize : kHistorySize;
    const size_t uOldSize = bLedger ? kOldLedgerSize : kOldHistorySize;
    const std::string sNew = sNative(pszNew), sOld = sNative(pszOld);
    const bool bNew = bExists(sNew), bOld = bExists(sOld);
    // The older form is migrated only when the current file is absent.
    const bool bMigrate = !bNew && bOld;
    if (bNew && bOld) iBugOut(0, "[C_StockLedger] %s 與 %s 並存, 讀取 %s", pszNew, pszOld, pszNew);
    if (!bNew && !bOld) return false;
    const char* pszFile = bMigrate ? pszOld : pszNew;
    std::string s;
    if (!bReadAll(bMigrate ? sOld : sNew, s)) {
        iBugOut(0, "[C_StockLedger] %s 無法開啟", pszFile);
        return false;
    }
    const size_t uWanted = bMigrate ? uOldSize : uNewSize;
    if (s.size() != uWanted) {
        // A wrong-sized older file stays where it is; the current one moves aside.
        if (bMigrate)
            iBugOut(0, "[C_StockLedger] %s 大小 %zu 不是 %zu, 不轉換", pszFile, s.size(), uWanted);
        else
            vSetAside(pszFile, s.size(), uWanted);
        return false;
    }
    const size_t uRec = bMigrate ? kOldTradeRecordSize : sizeof(T_TradeRecord);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(s.data());
    int32_t iNext = 0, iKept = 0;
    for (int32_t i = 0; i < kRows; ++i, p += uRec) {
        // An all-zero record is an empty slot, which is how bSaveTable leaves slots it does not
        // fill.
        if (bAllZero(p, uRec)) continue;
        T_TradeRecord rec;
        // An older record is shorter, so the rest of the structure is zeroed before its bytes are
        // copied in.
        std::memset(&rec, 0, sizeof rec);
        std::memcpy(&rec, p, uRec);
        if (bMigrate) {
            // The seven per-trade rates come from fixed numbers, not from the user's setup:
            // iInitTables reads the setup file only after the ledger.
            rec.fMarginInterest = 0.096f;
            rec.fMarginRatio = 0.5f;
            rec.fMarginMaintenance = 1.4f;
            rec.fShortDeposit = 0.9f;
            rec.fShortFee = 0.008f;
            rec.fShortMaintenance = 1.4f;
            rec.fShortInterest = 0.02f;
        }
        // Ledger rows close up to the front, while history rows keep their slot in the file. A
        // ledger record that cannot be resolved does not advance iNext, so the next one takes its
        // place.
        T_TradeRow& row = pRows[static_cast<size_t>(bLedger ? iNext : i)];
        row.tLoc.vSetKindCode(rec.wKind, rec.wCode);
        if (!row.tLoc.bIsValid()) {
            // Not dropped: a commodity the name tables do not know today
            // (or tables not loaded) comes back when they do.
            row.vClear();
            // Its id stays taken: new trades never share it when it returns.
            if (bLedger && rec.iTradeId > m_wHighestTradeId && rec.iTradeId <= 0xFFFF)
                m_wHighestTradeId = static_cast<uint16_t>(rec.iTradeId);
            if (bLedger)
                m_vKeptLedger.push_back(rec);
            else
                m_vKeptHistory.emplace_back(i, rec);
            ++iKept;
            continue;
        }
        // Labels are indexed by these: out of range reads as unset.
        if (rec.iAccount < 0 || rec.iAccount > 9) rec.iAccount = -1;
        if (rec.iKind < 0 || rec.iKind > 3) rec.iKind = -1;
        row.r = rec;
        row.byMark = 0;
        if (bLedger) {
            // Raises the mark iNewTradeId counts from, so that new trades get ids above those
            // loaded. Ids beyond 16 bits do not fit the counter and are passed over.
            if (rec.iTradeId > m_wHighestTradeId && rec.iTradeId <= 0xFFFF)
                m_wHighestTradeId = static_cast<uint16_t>(rec.iTradeId);
            ++iNext;
        }
    }
    if (bLedger) {
        m_iLedgerCount = iNext;
        // The flags lie after the last record, whose size depends on the form read. Only a byte of
        // exactly 1 sets a flag.
        const uint8_t* pFlags = reinterpret_cast<const uint8_t*>(s.data()) + kRows * uRec;
        m_bySoundOff = pFlags[0] == 1 ? 1 : 0;
        m_byStopOff = pFlags[1] == 1 ? 1 : 0;
        // From here on the destructor may write the ledger back.
        m_bLedgerLoaded = true;
    } else {
        m_iHistoryCount = 0;
        // Counted in a separate pass over the slots, since history rows may have gaps between
        // them.
        for (int32_t i = 0; i < kRows; ++i)
            if (pRows[static_cast<size_t>(i)].bIsValid()) ++m_iHistoryCount;
    }
    // The kept records are in their list by now, so the save of a migrated table below carries
    // them over too.
    if (iKept > 0) iBugOut(0, "[C_StockLedger] %s: %d 筆代碼無法對應, 原樣保留", pszFile, iKept);
    if (bMigrate) {
        // The new file first; the older one goes only once that is written.
        if (bSaveTable(pszNew, bLedger)) {
            ::unlink(sOld.c_str());
            iBugOut(0, "[C_StockLedger] %s 已轉換為 %s", pszOld, pszNew);
        }
    }
    return true;
}

// Builds the whole file as a zero-filled image: valid rows go to their own slot first, then the
// kept records fill slots still free. The order matters, as a kept record must not take the place
// of a live row.
bool C_StockLedger::bSaveTable(const char* pszFile, bool bLedger) {
    const T_TradeRow* pRows = bLedger ? m_pLedger.get() : m_pHistory.get();
    if (!pRows) return false;
    std::string s(bLedger ? kLedgerSize : kHistorySize, '\0');
    char* p = s.data();
    std::vector<bool> vUsed(kRows, false);
    for (int32_t i = 0; i < kRows; ++i) {
        const T_TradeRow& row = pRows[static_cast<size_t>(i)];
        if (!row.bIsValid()) continue;
        T_TradeRecord rec = row.r;
        // Kind and code come from the row's locator, which holds the commodity the row stands for
        // now; the copy in the record may differ.
        rec.wKind = static_cast<uint16_t>(row.tLoc.iGetKind());
        rec.wCode = row.tLoc.tKey.wCode();
        std::memcpy(p + static_cast<size_t>(i) * sizeof rec, &rec, sizeof rec);
        vUsed[static_cast<size_t>(i)] = true;
    }
    // Puts a record into its wanted slot, or into the first free one when that is taken or out of
    // range. A wanted slot of -1 asks for any free slot, as the ledger does.
    auto vPlace = [&](int32_t iWanted, const T_TradeRecord& rec) {
        int32_t i = iWanted;
        if (i < 0 || i >= kRows || vUsed[static_cast<size_t>(i)])
            for (i = 0; i < kRows && vUsed[static_cast<size_t>(i)]; ++i) {
            }
        if (i >= kRows) return;
        std::memcpy(p + static_cast<size_t>(i) * sizeof rec, &rec, sizeof rec);
        vUsed[static_cast<size_t>(i)] = true;
    };
    if (bLedger)
        for (const T_TradeRecord& rec : m_vKeptLedger) vPlace(-1, rec);
    else
        for (const auto& kept : m_vKeptHistory) vPlace(kept.first, kept.second);
    if (bLedger) {
        // Written as 0 or 1, the only values the loader tells apart.
        s[kRows * sizeof(T_TradeRecord)] = static_cast<char>(m_bySoundOff ? 1 : 0);
        s[kRows * sizeof(T_TradeRecord) + 1] = static_cast<char>(m_byStopOff ? 1 : 0);
    }
    return bWritePrivate(pszFile, s);
}

bool C_StockLedger::bLoadLedgerFile() { return bLoadTable("BALANCE.DAT", "BALANCED.DAT", true); }
bool C_StockLedger::bLoadHistoryFile() {
    // The loader skips empty slots without touching their rows, so a second load would leave old
    // rows standing between the new ones. The kept list is emptied for the same reason: the loader
    // appends to it.
    if (m_pHistory)
        for (int32_t i = 0; i < kRows; ++i) m_pHistory[static_cast<size_t>(i)].vClear();
    m_vKeptHistory.clear();
    m_iHistoryCount = 0;
    return bLoadTable("INTESTES.DAT", "INTESTE.DAT", false);
}

bool C_StockLedger::vSaveLedgerFile() {
    const bool b = bSaveTable("BALANCE.DAT", true);
    // A written table counts as loaded, so a ledger started without a file is saved at the end as
    // well.
    if (b) m_bLedgerLoaded = true;
    return b;
}
bool C_StockLedger::vSaveHistoryFile() { return bSaveTable("INTESTES.DAT", false); }

bool C_StockLedger::bLoadSetupFile() {
    std::string s;
    const std::string sFile = sNative("BASETUP.DAT");
    // Without a file the default rates are put back; a file that exists but cannot be read leaves
    // the current rates in place.
    if (!bExists(sFile)) {
        vSetDefaultRates();
        return false;
    }
    if (!bReadAll(sFile, s)) return false;
    if (s.size() != kSetupSize) {
        // The rates keep their values (the defaults at start): a fee or tax
        // of 0 would show wrong profits.
        vSetAside("BASETUP.DAT", s.size(), kSetupSize);
        return false;
    }
    std::memcpy(m_afRates, s.data(), kSetupSize);
    // Lets the destructor write the rates back; after a failed load they are not written unless
    // saved explicitly.
    m_bSetupLoaded = true;
    return true;
}

bool C_StockLedger::vSaveSetupFile() {
    const bool b = bWritePrivate("BASETUP.DAT", std::string(reinterpret_cast<const char*>(m_afRates), kSetupSize));
    if (b) m_bSetupLoaded = true;
    return b;
}

bool C_StockLedger::bLoadBankFile() {
    if (!m_pBank) m_pBank.reset(new T_BankSlot[kBankSlots]);
    // Slots and account number are reset before the file is looked at, so each failure below ends
    // with an empty bank table. Only a missing file is written at once; a wrong-sized one is first
    // moved aside and not replaced here.
    std::memset(m_pBank.get(), 0, sizeof(T_BankSlot) * kBankSlots);
    m_iCurrentAccount = 0;
    const std::string sFile = sNative("BANK.DAT");
    if (!bExists(sFile)) {
        vSaveBankFile();
        return false;
    }
    std::string s;
    if (!bReadAll(sFile, s)) return false;
    if (s.size() != kBankSize) {
        vSetAside("BANK.DAT", s.size(), kBankSize);
        return false;
    }
    std::memcpy(m_pBank.get(), s.data(), kBankSize - 1);
    for (int32_t i = 0; i < kBankSlots; ++i) {
        T_BankSlot& b = m_pBank[static_cast<size_t>(i)];
        // The terminator is forced because the strlen below would run past a field that the file
        // fills completely.
        b.szAccount[sizeof b.szAccount - 1] = 0;
        // Bytes after the terminator mean nothing: written back as zeros.
        const size_t n = std::strlen(b.szAccount);
        std::memset(b.szAccount + n, 0, sizeof b.szAccount - n);
    }
    const uint8_t by = static_cast<uint8_t>(s[kBankSize - 1]);
    // Accounts run from 0 to 9; any other byte selects account 0.
    m_iCurrentAccount = by <= 9 ? by : 0;
    return true;
}

bool C_StockLedger::vSaveBankFile() {
    // A bank table that was never loaded is not written, so the file keeps its accounts.
    if (!m_pBank) return false;
    std::string s(kBankSize, '\0');
    std::memcpy(s.data(), m_pBank.get(), kBankSize - 1);
    s[kBankSize - 1] = static_cast<char>(m_iCurrentAccount >= 0 && m_iCurrentAccount <= 9 ? m_iCurrentAccount : 0);
    return bWritePrivate("BANK.DAT", s);
}

namespace {

// Moves valid rows to the front in their order and clears the rest: valid rows 0, 2 and 3 become
// 0, 1 and 2, and the count is 3. Row numbers and references taken before the call may then mean
// another row.
void vCompact(T_TradeRow* p, int32_t& iCount) {
    int32_t iTo = 0;
    for (int32_t i = 0; i < C_StockLedger::kRows; ++i)
        if (p[i].bIsValid()) {
            if (iTo != i) p[iTo] = p[i];
            ++iTo;
        }
    for (int32_t i = iTo; i < C_StockLedger::kRows; ++i) p[i].vClear();
    iCount = iTo;
}

}  // namespace

void C_StockLedger::vCompactLedger() { vCompact(m_pLedger.get(), m_iLedgerCount); }
void C_StockLedger::vCompactHistory() { vCompact(m_pHistory.get(), m_iHistoryCount); }

// ---------------------------------------------------------------- arithmetic

int32_t C_StockLedger::iCurrentPrice(const T_TradeRow& t) const {
    if (!t.bIsValid()) return 0;
    // An installed price function replaces the quote record entirely, even when it returns 0.
    if (m_fnPriceOf) return m_fnPriceOf(t.tLoc);
    const uint8_t* p = pGetOldCurRecord(t.tLoc.iGetKind(), t.tLoc.iRow);
    if (!p) return 0;
    int32_t iRef = 0, iLast = 0;
    std::memcpy(&iRef, p + 4, 4);
    std::memcpy(&iLast, p + 36, 4);
    // Until there is a last price the reference price stands in; both are in hundredths, as the
    // amounts below divide by 100.
    return iLast != 0 ? iLast : iRef;
}

float C_StockLedger::fTradeAmount(const T_TradeRow& t) const {
    if (!bUnitsPresent(t.r.fUnits)) return 0;
    return (static_cast<float>(t.r.iTradePrice) / 100.0f) * (t.r.fUnits * 1000.0f);
}

float C_StockLedger::fCloseAmount(const T_TradeRow& t) const {
    if (!bUnitsPresent(t.r.fClosedUnits)) return 0;
    return (static_cast<float>(t.r.iClosePrice) / 100.0f) * (t.r.fClosedUnits * 1000.0f);
}

// What the closed units cost at the trade price. Kind 1 has no cost, which makes its whole closing
// amount profit in fRealizedProfit.
float C_StockLedger::fClosedAtTradePrice(const T_TradeRow& t) const {
    if (!bUnitsPresent(t.r.fClosedUnits)) return 0;
    const float q = t.r.iKind == 1 ? 0.0f : static_cast<float>(t.r.iTradePrice) / 100.0f;
    return q * (t.r.fClosedUnits * 1000.0f);
}

float C_StockLedger::fMarginLoan(const T_TradeRow& t) const {
    // fMarginRatio is the buyer's own share; the rest is lent, with the part below a thousand
    // taken off. A ratio of 0.5 on 105000 gives 52500, then 52000.
    return fLessThousands((1.0f - t.r.fMarginRatio) * fTradeAmount(t));
}

float C_StockLedger::fTradeClosedUnits(const T_TradeRow& t) const {
    float f = 0;
    for (int32_t i = 0; i < kRows; ++i) {
        // Searches the ledger table by trade id, so the sum covers the closed rows of the whole
        // trade, not just t. Kind 0 and unset kinds are left out.
        const T_TradeRecord& o = m_pLedger[static_cast<size_t>(i)].r;
        if (o.iTradeId == t.r.iTradeId && bUnitsPresent(o.fClosedUnits) && o.iKind > 0) f += o.fClosedUnits;
    }
    return f;
}

namespace {

// Uses the units of the trade as first entered. Unlike fUnits they stay the same in the remainder
// rows a split makes.
float fTradeUnitsAmount(const T_TradeRecord& r) {
    if (!bUnitsPresent(r.fTradeUnits)) return 0;
    return (static_cast<float>(r.iTradePrice) / 100.0f) * r.fTradeUnits * 1000.0f;
}

}  // namespace

float C_StockLedger::fShortInterest(const T_TradeRow& t) const {
    const float e = fTradeUnitsAmount(t.r);
    // Dates are day numbers, so their difference is the number of days held.
    const float fDays = static_cast<float>(t.r.nCloseDate - t.r.nTradeDate);
    const float fCosts = fRate(kRateTax) + fRate(kRateFee) + t.r.fShortFee;
    // Interest is earned on the deposit plus the sale amount less costs. An amount of 100000 with
    // deposit 0.9 and costs of 0.012425 gives a base of 188757.5; at 0.02 over 30 days that is
    // about 310.
    return (t.r.fShortDeposit * e + e - fCosts * e) * t.r.fShortInterest * fDays / 365.0f;
}

float C_StockLedger::fHoldingCost(const T_TradeRow& t) const {
    const float a = fTradeAmount(t), fee = fRate(kRateFee);
    switch (t.r.iKind) {
        // The fee is cut to whole money for kind 0 and kept with its fraction for kind 2.
        case 0: return a + static_cast<float>(iTrunc(fee * a));
        // Own money plus fee: 105000 with a loan of 52000 leaves 53000, and a fee rate of 0.001425
        // adds 149.6.
        case 2: return (a - fMarginLoan(t)) + fee * a;
        case 3: {
            // A short sale ties up the deposit and both fees, not the sale amount. The sum is
            // formed in double and 0.5 is added before it goes back to float.
            const double d = static_cast<double>(t.r.fShortDeposit * a) + 0.5 + static_cast<double>(fee * a) +
                             static_cast<double>(t.r.fShortFee * a);
            return static_cast<float>(d);
        }
        // Kind 1 costs nothing, and an unset kind counts as nothing.
        default: return 0;
    }
}

// The base of the return rate: what was put in for the closed part. Kind 2 counts only the buyer's
// own share, cut to thousands, plus the fee.
float C_StockLedger::fClosedInvestment(const T_TradeRow& t) const {
    const float b = fClosedAtTradePrice(t), fee = fRate(kRateFee);
    switch (t.r.iKind) {
        case 0: return fee * b + b;
        case 2: {
            const float y = b * t.r.fMarginRatio + 0.5f;
            return fLessThousands(y) + static_cast<float>(iTrunc(fee * b));
        }
        case 3: {
            // Takes the closed units of the whole trade. The factor 10 is 1000 units over the 100
            // of the price scale.
            const float z = fTradeClosedUnits(t) * static_cast<float>(t.r.iTradePrice) * 10.0f;
            return t.r.fShortDeposit * z + 0.5f + fee * z + t.r.fShortFee * z;
        }
        default: return 0;
    }
}

float C_StockLedger::fRealizedProfit(const T_TradeRow& t) const {
    // A row counts only once it has a closing price, closed units and a kind; until then its
    // realized profit is 0, which lets totals add open rows.
    if (t.r.iClosePrice <= 0 || !bUnitsPresent(t.r.fClosedUnits) || t.r.iKind < 0) return 0;
    const float s = fCloseAmount(t), b = fClosedAtTradePrice(t);
    const float fee = fRate(kRateFee), tax = fRate(kRateTax);
    switch (t.r.iKind) {
        case 0:
        // Closing amount less cost, less selling fee and tax cut to whole money, less the buying
        // fee. With 121000 against 100000, a fee of 0.001425 and a tax of 0.003 this is 21000 -
        // 535 - 142.5 = 20322.5. For kind 1 the cost b is 0, so only the selling charges come off.
        case 1: return (s - b) - static_cast<float>(iTrunc(s * (fee + tax))) - b * fee;
        case 2: {
            const float fDays = static_cast<float>(t.r.nCloseDate - t.r.nTradeDate);
            // As for kind 0, and also less the interest on the loan for the days held.
            return (s - b) - static_cast<float>(iTrunc(s * (fee + tax))) -
                   fMarginLoan(t) * (fDays * t.r.fMarginInterest / 365.0f) - b * fee;
        }
        case 3:
            // A short sale earns when the price falls, so the amounts change places. Tax and short
            // fee belong to the opening sale b, the buyback s bears only the fee, and the interest
            // earned is added.
            return (b - s) - static_cast<float>(iTrunc(s * fee)) + fShortInterest(t) -
                   (b * t.r.fShortFee + b * (fee + tax));
        default: return 0;
    }
}

float C_StockLedger::fUnrealizedProfit(const T_TradeRow& t) const {
    const int32_t cur = iCurrentPrice(t);
    if (!t.bIsValid() || cur <= 0) return 0;
    // Units times 10 times a price in hundredths is the amount: 2 units at 5250 give 20 * 5250 =
    // 105000. The integer step drops anything finer than a tenth of a unit.
    const int32_t n = static_cast<int32_t>(t.r.fUnits * 10.0f);
    const float fValue = static_cast<float>(n * cur);
    switch (t.r.iKind) {
        case 3: return fTradeAmount(t) - fValue;
        // Kind 1 has no cost, so its whole value is profit.
        case 1: return fValue;
        case 0:
        case 2: return fValue - fTradeAmount(t);
        default: return 0;
    }
}

float C_StockLedger::fMarginMaintenance(const T_TradeRow& t) const {
    if (t.r.iKind != 2 || t.r.iTradePrice <= 0 || !bUnitsPresent(t.r.fUnits)) return 0;
    // The borrowed part of the trade price. Trade price 5000 and ratio 0.5 give 2500; a current
    // price of 4000 is then a maintenance of 160 percent.
    const float fDivisor = (1.0f - t.r.fMarginRatio) * static_cast<float>(t.r.iTradePrice);
    if (fDivisor == 0.0f) return 0;   // a margin ratio of 1: no loan to maintain
    return static_cast<float>(iCurrentPrice(t)) / fDivisor * 100.0f;
}

// Deposit plus sale amount less costs, as a percentage of today's value: 188757.5 against 110000
// is about 171.6. It does not look at the kind, so callers have to choose short rows themselves.
float C_StockLedger::fShortMaintenance(const T_TradeRow& t) const {
    if (t.r.iTradePrice <= 0 || !bUnitsPresent(t.r.fUnits)) return 0;
    const float e = fTradeUnitsAmount(t.r);
    const int32_t n = static_cast<int32_t>(t.r.fUnits * 10.0f);
    const float fDivisor = static_cast<float>(n * iCurrentPrice(t));
    if (fDivisor == 0.0f) return 0;   // no price yet
    const float fCosts = fRate(kRateTax) + fRate(kRateFee) + t.r.fShortFee;
    return (t.r.fShortDeposit * e + e - fCosts * e) / fDivisor * 100.0f;
}

float C_StockLedger::fReturnRate(const T_TradeRow& t) const {
    // Here -1 stands for no rate: no current price, an unset closing price, no closed units or no
    // kind.
    if (iCurrentPrice(t) < 1 || t.r.iClosePrice < 0 || !bUnitsPresent(t.r.fClosedUnits) || t.r.iKind < 0) return -1;
    // Kind 1 has no investment to divide by and is shown as a full gain.
    if (t.r.iKind == 1) return 100.0f;
    const float c = fClosedInvestment(t);
    return c == 0.0f ? 0.0f : fRealizedProfit(t) / c * 100.0f;
}

// Works from the row's units at the trade price, whether or not they are closed. Kind 2 counts the
// amount less its loan.
float C_StockLedger::fHistoryCost(const T_TradeRow& t) const {
    if (t.r.iTradePrice < 0 || !bUnitsPresent(t.r.fUnits)) return 0;
    const float m = t.r.fUnits * 1000.0f * (static_cast<float>(t.r.iTradePrice) / 100.0f);
    const float fee = fRate(kRateFee);
    switch (t.r.iKind) {
        case 0: return fee * m + m;
        case 2: return m - fLessThousands((1.0f - t.r.fMarginRatio) * m) + fee * m;
        case 3: return t.r.fShortDeposit * m + fee * m + t.r.fShortFee * m;
        default: return 0;
    }
}

bool C_StockLedger::bInPage(const T_TradeRow& t, int32_t iPage) const {
    // Page 0 takes in every account; any other page means the current account, whatever its
    // number.
    return iPage == 0 || t.r.iAccount == m_iCurrentAccount;
}

float C_StockLedger::fTotalInvested(int32_t iPage) const {
    float f = 0;
    for (int32_t i = 0; i < kRows; ++i) {
        const T_TradeRow& t = m_pLedger[static_cast<size_t>(i)];
        // Rows with closed units are left out here, since their result enters through
        // fTotalRealized.
        if (bInPage(t, iPage) && !bUnitsPresent(t.r.fClosedUnits) && t.r.iKind >= 0) f += fHoldingCost(t);
    }
    return f;
}

float C_StockLedger::fTotalUnrealized(int32_t iPage) const {
    float f = 0;
    for (int32_t i = 0; i < kRows; ++i) {
        const T_TradeRow& t = m_pLedger[static_cast<size_t>(i)];
        if (bInPage(t, iPage) && t.r.iTradePrice >= 0 && !bUnitsPresent(t.r.fClosedUnits)) f += fUnrealizedProfit(t);
    }
    return f;
}

float C_StockLedger::fTotalRealized(int32_t iPage) const {
    float f = 0;
    for (int32_t i = 0; i < kRows; ++i) {
        const T_TradeRow& t = m_pLedger[static_cast<size_t>(i)];
        // Open rows pass this test too, but fRealizedProfit gives 0 for them.
        if (bInPage(t, iPage) && bUnitsPresent(t.r.fUnits) && t.r.iKind >= 0) f += fRealizedProfit(t);
    }
    return f;
}

float C_StockLedger::fAvailableFunds(int32_t iPage) const {
    // The deposit entry of the rate table is an amount of money, not a rate. A deposit of 1000000
    // with 300000 invested and 20000 realized leaves 720000.
    return m_afRates[kRateDeposit] - fTotalInvested(iPage) + fTotalRealized(iPage);
}

// The realized total over the capital of the closed rows, so large trades weigh more than in a
// mean of row rates.
float C_StockLedger::fTotalReturnRate(int32_t iPage) const {
    bool bAny = false;
    float fCapital = 0;
    for (int32_t i = 0; i < kRows; ++i) {
        const T_TradeRow& t = m_pLedger[static_cast<size_t>(i)];
        if (bInPage(t, iPage) && t.r.iClosePrice >= 0 && bUnitsPresent(t.r.fClosedUnits) && t.r.iKind >= 0) {
            bAny = true;
            fCapital += fClosedInvestment(t);
        }
    }
    if (!bAny) return 0;
    // Closed rows without capital, as those of kind 1, count as 100 percent; with no closed row at
    // all the result above is 0.
    return fCapital > 0 ? fTotalRealized(iPage) / fCapital * 100.0f : 100.0f;
}

// ---------------------------------------------------------------- operations

int32_t C_StockLedger::iNewTradeId() {
    // Ids handed out begin at 201, or above the highest id seen while loading.
    if (m_wHighestTradeId < 200) m_wHighestTradeId = 200;
    return ++m_wHighestTradeId;
}

void C_StockLedger::vEditUnits(int32_t iRow, float fValue) {
    if (iRow < 0 || iRow >= kRows || !m_pLedger[static_cast<size_t>(iRow)].bIsValid()) return;
    T_TradeRecord& r = m_pLedger[static_cast<size_t>(iRow)].r;
    // The units can be entered only once: as soon as the trade units are present a later value is
    // ignored, because splits and closes are measured against them.
    if (fValue >= 0 && !bUnitsPresent(r.fTradeUnits)) r.fUnits = fValue;
    r.fTradeUnits = r.fUnits;
}

void C_StockLedger::vEditTradePrice(int32_t iRow, int32_t iPrice) {
    if (iRow < 0 || iRow >= kRows || !m_pLedger[static_cast<size_t>(iRow)].bIsValid()) return;
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    // A kind 1 row costs nothing: the given price is ignored, the trade price is fixed at 0, and
    // the high price starts at the current price.
    if (t.r.iKind == 1 && t.r.iTradePrice <= 0) {
        t.r.iTradePrice = 0;
        t.r.iHighPrice = iCurrentPrice(t);
        return;
    }
    if (iPrice >= 0) t.r.iTradePrice = t.r.iHighPrice = iPrice;
}

namespace {

// A close takes a date, a price and units; they can be entered in separate edits, and each edit
// asks here whether the close is now whole.
bool bCloseComplete(const T_TradeRecord& r) {
    return r.nCloseDate > 0 && r.iClosePrice > 0 && bUnitsPresent(r.fClosedUnits);
}

}  // namespace

void C_StockLedger::vCompleteClose(int32_t iRow) {
    // Split first, so the history gets a row that has already been divided. When the split is
    // refused the user is not asked.
    if (vSplitRow(iRow)) vAskAddToHistory(iRow);
}

void C_StockLedger::vEditCloseDate(int32_t iRow, int32_t iDay) {
    if (iRow < 0 || iRow >= kRows || iDay < 0) return;
    T_TradeRecord& r = m_pLedger[static_cast<size_t>(iRow)].r;
    const int16_t nBefore = r.nCloseDate;
    r.nCloseDate = static_cast<int16_t>(iDay);
    // Only the first entry of the date, from a negative unset value, completes the close;
    // correcting a date later must not split the row again. A remainder made by vSplitRow starts
    // at 0, so its close is completed by entering the units.
    if (bCloseComplete(r) && nBefore < 0) vCompleteClose(iRow);
}

void C_StockLedger::vEditClosePrice(int32_t iRow, int32_t iPrice) {
    if (iRow < 0 || iRow >= kRows || iPrice < 0) return;
    T_TradeRecord& r = m_pLedger[static_cast<size_t>(iRow)].r;
    const int32_t iBefore = r.iClosePrice;
    r.iClosePrice = iPrice;
    // The same rule as for the date: a price that was already set is corrected without another
    // split.
    if (bCloseComplete(r) && iBefore < 0) vCompleteClose(iRow);
}

void C_StockLedger::vEditClosedUnits(int32_t iRow, float fValue) {
    if (iRow < 0 || iRow >= kRows) return;
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    T_TradeRecord& r = t.r;
    // Units are accepted only after date and price, so entering them can complete the close at
    // once.
    if (!t.bIsValid() || r.nCloseDate <= 0 || r.iClosePrice <= 0 || r.fUnits <= 0) return;
    const bool bClosedBefore = bUnitsPresent(r.fClosedUnits);
    // Kept as values because vRemoveTradeTail below can empty the close fields and move rows.
    const int16_t nDate = r.nCloseDate;
    const float fOldClosed = r.fClosedUnits;
    const int32_t iClose = r.iClosePrice;
    if (fValue < 0 || fValue == r.fClosedUnits) return;
    // No more can be closed than the row holds; a larger entry becomes a full close.
    r.fClosedUnits = std::min(fValue, r.fUnits);
    if (r.fClosedUnits == r.fUnits) {
        if (!bUnitsPresent(r.fTradeUnits)) r.fTradeUnits = r.fUnits;
        if (bClosedBefore) {
            const float fNew = r.fClosedUnits;
            // A partial close has grown to a full one, so the remainder rows below it no longer
            // stand for anything. They are removed, and the close is then written again into this
            // row.
            vRemoveTradeTail(iRow, fNew, true);
            T_TradeRecord& rr = m_pLedger[static_cast<size_t>(iRow)].r;
            rr.nCloseDate = nDate;
            rr.iClosePrice = iClose;
            rr.fClosedUnits = fNew;
        } else {
            // A full close on first entry leaves no remainder, so there is nothing to split.
            vAskAddToHistory(iRow);
        }
        return;
    }
    if (bClosedBefore) {
        if (!bUnitsPresent(r.fClosedUnits)) {
            // Closed units set back to nothing undo the close, and the rows split off below go
            // with it.
            vRemoveTradeTail(iRow, r.fClosedUnits, true);
        } else if (fOldClosed == r.fUnits) {
            // The row was fully closed and had no remainder below it; now it needs one.
            vCompleteClose(iRow);
        } else {
            // One partial close replaces another, so the units run down the trade again. With 10
            // units, changing the close from 4 to 6 turns the next row from 6 into 4. A row whose
            // units equal its trade units begins another trade and ends the walk.
            for (int32_t i = iRow + 1; i < kRows; ++i) {
                T_TradeRecord& n = m_pLedger[static_cast<size_t>(i)].r;
                if (!m_pLedger[static_cast<size_t>(i)].bIsValid() || n.fUnits == n.fTradeUnits) break;
                const T_TradeRecord& above = m_pLedger[static_cast<size_t>(i - 1)].r;
                n.fUnits = above.fUnits - above.fClosedUnits;
            }
        }
        return;
    }
    vCompleteClose(iRow);
}

// Divides a partly closed row: 5 units with 2 closed stay as they are, and a new row below gets 3
// units while its trade units remain 5. A full close needs no new row. False means refused, with
// no row changed.
bool C_StockLedger::vSplitRow(int32_t iRow) {
    if (iRow < 0 || iRow >= kRows) return false;
    T_TradeRecord& r = m_pLedger[static_cast<size_t>(iRow)].r;
    const int32_t iLast = iLedgerCapacity() - 1;
    if (r.fClosedUnits != r.fUnits && (iRow >= iLast || m_pLedger[static_cast<size_t>(iLast)].bIsValid())) {
        // No free slot for the remainder: the close is refused whole
        // rather than losing the table's last row.
        if (m_fnMessage) m_fnMessage("帳本已滿, 無法分割平倉");
        iBugOut(0, "[C_StockLedger] 帳本已滿 (%d 筆), 平倉未分割", iLedgerCapacity());
        return false;
    }
    // Fixed before the copy, so that both rows carry the trade's original units.
    if (!bUnitsPresent(r.fTradeUnits)) r.fTradeUnits = r.fUnits;
    if (r.fClosedUnits == r.fUnits) return true;
    // Goes from the bottom up, as each row has to be copied before the one above overwrites it.
    // The last step copies iRow itself, which gives the remainder its commodity, trade id and
    // rates.
    for (int32_t i = iLast - 1; i >= iRow; --i)
        if (m_pLedger[static_cast<size_t>(i)].bIsValid())
            m_pLedger[static_cast<size_t>(i + 1)] = m_pLedger[static_cast<size_t>(i)];
    T_TradeRecord& c = m_pLedger[static_cast<size_t>(iRow + 1)].r;
    // The remainder is open again: what is left of the units, with no close and no high price.
    c.fUnits = r.fUnits - r.fClosedUnits;
    c.fClosedUnits = 0;
    c.iClosePrice = 0;
    c.iHighPrice = 0;
    c.nCloseDate = 0;
    m_pLedger[static_cast<size_t>(iRow + 1)].byMark = 0;
    vCompactLedger();
    return true;
}

// Works in two ways on the rows of a trade from iRow down. With bKeepClose all following rows are
// removed and iRow stays; without it only the trade's last row is removed, and the row before it
// is opened again.
void C_StockLedger::vRemoveTradeTail(int32_t iRow, float fAmount, bool bKeepClose) {
    if (iRow < 0 || iRow >= kRows) return;
    T_TradeRecord& r = m_pLedger[static_cast<size_t>(iRow)].r;
    const int32_t iId = r.iTradeId;
    // An amount of 0 also takes back iRow's own close.
    if (bKeepClose && fAmount == 0.0f) {
        r.fClosedUnits = 0;
        r.nCloseDate = 0;
        r.iClosePrice = 0;
    }
    auto bNextOfTrade = [&](int32_t i) {
        // Only neighbours count, so the rows of a trade must be adjacent. An id of 0 or less ties
        // no rows together.
        return iId > 0 && i + 1 < kRows && m_pLedger[static_cast<size_t>(i + 1)].r.iTradeId == iId;
    };
    int32_t i = iRow;
    while (bNextOfTrade(i)) {
        // Clearing wipes this row's id, but the next test looks at the row after it, so the walk
        // goes on.
        if (bKeepClose) m_pLedger[static_cast<size_t>(i + 1)].vClear();
        ++i;
    }
    if (!bKeepClose) {
        m_pLedger[static_cast<size_t>(i)].vClear();
        if (i > 0) {
            // With its remainder gone, the row above must hold its units open again, otherwise
            // they would be missing from the trade.
            T_TradeRecord& above = m_pLedger[static_cast<size_t>(i - 1)].r;
            above.fClosedUnits = 0;
            above.nCloseDate = 0;
            above.iClosePrice = 0;
        }
    }
    vCompactLedger();
}

void C_StockLedger::vDeleteRow(int32_t iRow) {
    if (iRow < 0 || iRow >= kRows) return;
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    const int32_t iId = t.r.iTradeId;
    auto bHasId = [&](int32_t i) {
        return iId > 0 && i >= 0 && i < kRows && m_pLedger[static_cast<size_t>(i)].r.iTradeId == iId;
    };
    // The neighbours are looked at before anything is cleared, since clearing removes the id.
    const bool bPrev = bHasId(iRow - 1), bNext = bHasId(iRow + 1);
    if (!bUnitsPresent(t.r.fClosedUnits)) {
        // An open row below others of its trade is the remainder of the last partial close;
        // removing it undoes that close.
        if (iRow > 0 && bPrev)
            vRemoveTradeTail(iRow - 1, 0, false);
        else
            t.vClear();
    } else if (iRow == 0) {
        // The tail goes first: it is found through row 0's id, which the next line clears.
        if (bNext) vRemoveTradeTail(iRow, 0, false);
        m_pLedger[0].vClear();
    } else {
        // The row stops being valid; its id still ties the trade's rows.
        t.tLoc.vClear();
        for (float* p : {&t.r.fTradeUnits, &t.r.fUnits, &t.r.fClosedUnits, &t.r.fMaintenance, &t.r.fReserved1,
                         &t.r.fReserved2, &t.r.fMarginInterest, &t.r.fMarginRatio, &t.r.fMarginMaintenance,
                         &t.r.fShortDeposit, &t.r.fShortFee, &t.r.fShortMaintenance, &t.r.fShortInterest})
            *p = -1.0f;
        // A row alone in its trade is cleared whole. When rows of the trade follow, its last row
        // is removed too; a closed last row needs no more than the compaction below.
        if (!bPrev && !bNext)
            t.vClear();
        else if (bPrev && bNext)
            vRemoveTradeTail(iRow - 1, 0, false);
        else if (bNext)
            vRemoveTradeTail(iRow, 0, false);
    }
    // Drops the rows made invalid above and renews the count.
    vCompactLedger();
}

void C_StockLedger::vDeleteHistoryRow(int32_t iRow) {
    if (iRow < 0 || iRow >= kRows) return;
    m_pHistory[static_cast<size_t>(iRow)].vClear();
    vCompactHistory();
}

void C_StockLedger::vAskAddToHistory(int32_t iRow) {
    // Without an installed question nothing is added, the same as for a no.
    if (iRow < 0 || iRow >= kRows || !m_fnAskYesNo || !m_fnAskYesNo("是否加入平倉歷史資料？")) return;
    // An unresolved history record goes back to its own slot when saved, so that slot counts as
    // taken although its row is empty.
    auto bKeptSlot = [&](int32_t i) {
        return std::any_of(m_vKeptHistory.begin(), m_vKeptHistory.end(), [i](const auto& k) { return k.first == i; });
    };
    for (int32_t i = 0; i < kRows; ++i)
        if (!m_pHistory[static_cast<size_t>(i)].bIsValid() && !bKeptSlot(i)) {
            // A copy: the trade also stays in the ledger until it is deleted there.
            m_pHistory[static_cast<size_t>(i)] = m_pLedger[static_cast<size_t>(iRow)];
            ++m_iHistoryCount;
            return;
        }
}

void C_StockLedger::vSortTrades(bool bHistory, bool bByCloseDate) {
    T_TradeRow* p = bHistory ? m_pHistory.get() : m_pLedger.get();
    // Only the unbroken run of valid rows at the front is sorted, so the table should be compacted
    // before.
    int32_t n = 0;
    while (n < kRows && p[n].bIsValid()) ++n;
    std::vector<std::vector<T_TradeRow>> vGroups;
    for (int32_t i = 0; i < n; ++i) {
        const T_TradeRecord& r = p[i].r;
        // Rows of one trade move as a group. A row opens a group when its units equal its trade
        // units or none are set; a remainder, say 3 of 5, joins the row above it.
        if (vGroups.empty() || !bUnitsPresent(r.fTradeUnits) || r.fTradeUnits == r.fUnits) vGroups.emplace_back();
        vGroups.back().push_back(p[i]);
    }
    auto nDate = [bByCloseDate](const std::vector<T_TradeRow>& g) {
        return bByCloseDate ? g.front().r.nCloseDate : g.front().r.nTradeDate;
    };
    // Stable, so trades of the same day keep their order. The group's first row supplies the date.
    std::stable_sort(vGroups.begin(), vGroups.end(),
                     [&](const auto& a, const auto& b) { return nDate(a) < nDate(b); });
    int32_t i = 0;
    for (const auto& g : vGroups)
        for (const T_TradeRow& t : g) p[i++] = t;
}

// ---------------------------------------------------------------- the process object

C_StockLedger* pGetStockLedger() { return g_pLedger; }

int32_t bCreateStockLedger() {
    // The old ledger goes first: its destructor writes its files, which the new one then reads.
    vDestroyStockLedger();
    C_StockLedger* p = new (std::nothrow) C_StockLedger();
    if (!p) return 0;
    {
        std::lock_guard<std::mutex> lock(g_mxLedgerPointer);
        g_pLedger = p;
    }
    // The result is 1, or -1 when the tables could not be allocated; 0 above means there is no
    // object at all.
    const int32_t iResult = p->iInitTables();
    iBugOut(0, "[C_StockLedger] 投資帳本載入 %d 筆%s", p->m_iLedgerCount,
            p->m_vKeptLedger.empty() ? "" : (", 另 " + std::to_string(p->m_vKeptLedger.size()) + " 筆代碼無法對應").c_str());
    return iResult;
}

void vDestroyStockLedger() {
    C_StockLedger* p = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mxLedgerPointer);
        p = g_pLedger;
        g_pLedger = nullptr;
    }
    // Deleted after the lock is released, because the destructor takes the same mutex, which is
    // not recursive and would block on itself.
    delete p;
}

void vPollLegacyCommodityNotice(uint16_t wKind, uint16_t wCode) {
    // Calls that cannot name an old-style commodity return before the mutex is taken.
    if (wCode == 0 || wKind > 6) return;
    // The pointer is held while the commodity is queued, so a reset on
    // another thread cannot free the ledger under it.
    std::lock_guard<std::mutex> lock(g_mxLedgerPointer);
    if (!g_pLedger) return;
    T_CommodityLocator t;
    vSetCommodityKey(t.tKey, wKind, wCode);
    g_pLedger.load()->iMarkCommodity(t);
}
