/*
 * Keeps the accounts whose trade reports the user wants to hear about, and raises a notice when
 * one of them has a new deal. m_vList holds the order and the last known file sizes, m_mSet
 * answers lookups, and both change together under m_lock; each change is then handed to the
 * receiver. vNoticeRoutine must be called repeatedly: with bIpxDeal on it reads the report
 * channel, otherwise it compares the sizes of the DEALDATA files. Adding or removing an account
 * does not write ACCOUNT.SAV; that takes a call of bSaveWatchedAccounts.
 */
#include "tradereport/TdAccountWatcher.h"

#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/TdReportFormat.h"
#include "tradereport/TdSettingsFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace N_TradeReport {

// Lower-case letters are refused, so a caller must raise them first.
bool bIsTdAccountKey(int iKey) { return (iKey >= 'A' && iKey <= 'Z') || (iKey >= '0' && iKey <= '9'); }

// Empty for text that is not an account, so such text does not become part of a path.
std::string sTdDealDataPath(const std::string& sAccount) {
    if (!bIsTdAccountText(sAccount)) return {};
    return "DEALDATA\\" + sAccount + ".DAT";
}

// On false dwSize is left untouched, so callers set it beforehand or afterwards. The error_code
// forms report a failing file system without throwing.
bool bTdDealDataSize(const std::string& sAccount, uint32_t& dwSize) {
    const std::string sPath = sTdDealDataPath(sAccount);
    if (sPath.empty()) return false;
    std::error_code ec;
    const std::filesystem::path path(N_Platform::sNativePath(sPath));
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto n = std::filesystem::file_size(path, ec);
    if (ec) return false;
    dwSize = static_cast<uint32_t>(n);
    return true;
}

// The second half handles the 32-bit clock starting again from 0: with a deadline of 0xFFFFFF00
// and a clock of 0x00000010 the plain comparison says no, yet the deadline has passed.
bool bTdTimerDue(uint32_t dwNow, uint32_t dwDeadline) {
    return dwNow >= dwDeadline || (dwDeadline > 0xEFFFFFFFu && dwNow < 0x10000000u);
}

// The cut to 8 bytes also keeps each line of sNoticeText within its 32-byte buffer.
void C_TdNoticeBox::vAdd(const std::string& sAccount, const std::string& sName) {
    m_vNotices.push_back({sAccount.substr(0, 8), sName.substr(0, 8)});
}

// Goes from the newest notice back and stops after kTdNoticeLines.
std::string C_TdNoticeBox::sNoticeText() const {
    std::string s;
    int iLines = 0;
    for (auto it = m_vNotices.rbegin(); it != m_vNotices.rend() && iLines < kTdNoticeLines; ++it, ++iLines) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "帳號:%8s\n", it->sAccount.c_str());
        s += sz;
    }
    return s;
}

// Clears all notices, including older ones that the line limit kept out of the text.
std::string C_TdNoticeBox::sTakeNotices() {
    std::string s = sNoticeText();
    m_vNotices.clear();
    return s;
}

// The hooks must be in place first, because loading the accounts already calls one of them. The
// deadline is set to the present time, so the first notice check is due at once.
C_TdAccountWatcher::C_TdAccountWatcher(T_TdWatcherHooks tHooks) : m_tHooks(std::move(tHooks)) {
    m_dwNextCheck = m_dwLastCheck = m_tHooks.fnNow ? m_tHooks.fnNow() : 0;
    // bLoadAccounts also answers false when part of a damaged file was taken over, so the empty
    // list is what tells that nothing is watched.
    if (g_tConfig.bAutoReadDeal && !bLoadAccounts(true) && m_vList.empty())
        iBugOut(0, "[TdAccountWatcher] ACCOUNT.SAV not read: no account watched");
    m_bStoreOpen = m_oStore.bOpen();
    if (!m_bStoreOpen) iBugOut(0, "[TdAccountWatcher] the password store DEALSYS\\ did not open: accounts are refused");
    m_oListener.iOpenListener(kTdReportChannel);
}

C_TdAccountWatcher::~C_TdAccountWatcher() {
    m_oStore.vClose();
    m_oListener.vClose();
}

// Copies the set under the lock and calls the hook after releasing it. m_lock is not recursive, so
// a hook that called back into this class would otherwise block forever.
void C_TdAccountWatcher::vHandSetToReceiver() {
    if (!g_tConfig.bIpxDeal || !m_tHooks.fnHandToReceiver) return;
    std::map<std::string, uint16_t> mCopy;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        mCopy = m_mSet;
    }
    m_tHooks.fnHandToReceiver(mCopy);
}

// Three outcomes: a whole file replaces the list and gives true; a damaged one with a copy, at
// start, replaces it with what was read but gives false; anything else gives false and leaves the
// list alone.
bool C_TdAccountWatcher::bLoadAccounts(bool bAtStart) {
    std::vector<std::string> vRead;
    std::string sCopy;
    // Read into a list of its own: a damaged or missing file changes nothing
    // held. At start nothing is: what reads of a damaged file is watched, or
    // the next save would write the accounts out of it.
    const bool bWhole = bLoadTdAccountListWhole(vRead, &sCopy);
    if (!sCopy.empty()) {
        std::lock_guard<std::mutex> hold(m_lock);
        // A copy already reported by sTakeDamagedMessage is not queued again.
        if (!m_setSaid.count(sCopy)) m_sDamagedCopy = sCopy;
    }
    if (!bWhole && (sCopy.empty() || !bAtStart)) {
        iBugOut(0, "[TdAccountWatcher] ACCOUNT.SAV could not be read: the watched accounts stay as they were");
        return false;
    }
    if (!bWhole)
        iBugOut(0, "[TdAccountWatcher] ACCOUNT.SAV does not read whole: the %u accounts that read are watched",
                unsigned(vRead.size()));
    std::vector<T_WatchedAccount> vList;
    std::map<std::string, uint16_t> mSet;
    for (const std::string& s : vRead) {
        const std::string sAccount = sPadTdAccount(s);
        if (mSet.count(sAccount)) continue;  // each account once
        T_WatchedAccount t;
        t.sAccount = sAccount;
        // Recording the present size keeps deals already in the file from raising a notice. Size 0
        // for a missing file lets its first content raise one.
        if (!bTdDealDataSize(sAccount, t.dwSize)) t.dwSize = 0;
        // The number is the position at insertion. vRemoveWatchedAccount does not renumber, so
        // after deleting the second of three accounts the third still carries 2; rely on the keys
        // only.
        mSet.emplace(sAccount, static_cast<uint16_t>(vList.size()));
        vList.push_back(std::move(t));
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_vList = std::move(vList);
        m_mSet = std::move(mSet);
    }
    vHandSetToReceiver();
    return bWhole;
}

std::string C_TdAccountWatcher::sTakeDamagedMessage() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_sDamagedCopy.empty()) return "";
    const std::string sCopy = std::exchange(m_sDamagedCopy, std::string());
    // "-" stands for no copy: said once too.
    m_setSaid.insert(sCopy);
    return sDamagedFileMessage("ACCOUNT.SAV", sCopy);
}

// Copies the accounts first, so the lock is not held during the file write.
bool C_TdAccountWatcher::bSaveWatchedAccounts() {
    std::vector<std::string> v;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const T_WatchedAccount& t : m_vList) v.push_back(t.sAccount.substr(0, 8));
    }
    return bSaveTdAccountList(v);
}

// A listed account is answered before its password is looked at.
C_TdAccountWatcher::E_AddResult C_TdAccountWatcher::eAddWatchedAccount(const std::string& sAccount,
                                                                       const std::string& sPassword) {
    if (!bIsTdAccountText(sAccount)) return kAccountInvalid;
    const std::string sPadded = sPadTdAccount(sAccount);
    if (!bIsNewAccount(sPadded)) return kAccountListed;
    if (!m_oStore.bCheckPassword(sPadded, sPassword)) return kAccountRefused;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Asked again because the password check ran without the lock, and another thread may have
        // added the account meanwhile.
        if (m_mSet.count(sPadded)) return kAccountListed;
        m_mSet.emplace(sPadded, static_cast<uint16_t>(m_vList.size()));
        // Start size 0: an existing DEALDATA file is noticed at the next check.
        m_vList.push_back({sPadded, 0, 0});
    }
    vHandSetToReceiver();
    return kAccountAdded;
}

bool C_TdAccountWatcher::bDeleteWatchedAccountAt(int iIndex) {
    std::string s;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (iIndex < 0 || size_t(iIndex) >= m_vList.size()) return false;
        // Removal goes by text, not by index: once the lock is released the positions may shift,
        // but the text still names the account chosen. The lock must be released because
        // vRemoveWatchedAccount takes it itself.
        s = m_vList[size_t(iIndex)].sAccount.substr(0, 8);
    }
    vRemoveWatchedAccount(s);
    return true;
}

// Expects the padded form that the list and set hold. The first match is enough, since an account
// is listed once.
void C_TdAccountWatcher::vRemoveWatchedAccount(const std::string& sAccount) {
    const std::string s = sAccount.substr(0, 8);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto it = m_vList.begin(); it != m_vList.end(); ++it) {
            if (it->sAccount.substr(0, 8) == s) {
                m_vList.erase(it);
                break;
            }
        }
        m_mSet.erase(s);
    }
    vHandSetToReceiver();
}

bool C_TdAccountWatcher::bIsNewAccount(const std::string& sAccount) {
    const std::string s = sAccount.substr(0, 8);
    std::lock_guard<std::mutex> hold(m_lock);
    for (const T_WatchedAccount& t : m_vList)
        if (t.sAccount.substr(0, 8) == s) return false;
    return true;
}

std::string C_TdAccountWatcher::sWatchedAccountAt(int iIndex) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (iIndex < 0 || size_t(iIndex) >= m_vList.size()) return {};
    return m_vList[size_t(iIndex)].sAccount;
}

int C_TdAccountWatcher::iAccountCount() {
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int>(m_vList.size());
}

bool C_TdAccountWatcher::bInSet(const std::string& sAccount) {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_mSet.count(sAccount) != 0;
}

// Puts the next check a full interval from now.
void C_TdAccountWatcher::vPostponeNoticeCheck() {
    const uint32_t dwNow = m_tHooks.fnNow ? m_tHooks.fnNow() : 0;
    std::lock_guard<std::mutex> hold(m_lock);
    m_dwLastCheck = dwNow;
    m_dwNextCheck = dwNow + kTdNoticeIntervalMs;
}

// The caller holds m_lock. Skipped messages are consumed too, because continue still moves the
// loop on to the next one; with bKeep false this simply empties the queue.
int C_TdAccountWatcher::iCheckChannelReportsLocked(bool bKeep) {
    int iCount = 0;
    const unsigned char* p = nullptr;
    int n = 0;
    for (bool bAny = m_oListener.bFront(p, n); bAny; bAny = m_oListener.bNextFront(p, n)) {
        if (!bKeep || n != kTdRecordSize) continue;
        // The first byte selects the layout: '1' means a stock record, anything else is read as a
        // future, whose fields have their own positions.
        const bool bStock = p[0] == '1';
        const T_TdField fAccount = bStock ? N_TdStock::kAccount : N_TdFuture::kAccount;
        const T_TdField fName = bStock ? N_TdStock::kName : N_TdFuture::kName;
        const std::string sAccount = sPadTdAccount(sTdFieldText(p, fAccount));
        if (!m_mSet.count(sAccount.substr(0, 8))) continue;
        m_oNotices.vAdd(sAccount, sTdFieldText(p, fName));
        ++iCount;
    }
    return iCount;
}

int C_TdAccountWatcher::iCheckChannelReports() {
    std::lock_guard<std::mutex> hold(m_lock);
    return iCheckChannelReportsLocked(true);
}

// Used when reports arrive as files. An account added with size 0 whose file holds 640 bytes gives
// one notice; 640 is then stored, and the next check stays silent until the size changes.
int C_TdAccountWatcher::iCheckFileReports() {
    std::vector<std::string> vAccounts;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const T_WatchedAccount& t : m_vList) vAccounts.push_back(t.sAccount);
    }
    // The files are looked at outside the lock; the sizes are stored under it
    // for the entries still listed.
    std::vector<std::pair<std::string, uint32_t>> vSizes;
    for (const std::string& s : vAccounts) {
        uint32_t dwSize = 0;
        if (bTdDealDataSize(s, dwSize)) vSizes.emplace_back(s, dwSize);
    }
    int iCount = 0;
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& [sAccount, dwSize] : vSizes) {
        for (T_WatchedAccount& t : m_vList) {
            // Any difference counts, so a file that became shorter is noticed as well.
            if (t.sAccount != sAccount || t.dwSize == dwSize) continue;
            t.dwSize = dwSize;
            m_oNotices.vAdd(sAccount, "");
            ++iCount;
        }
    }
    return iCount;
}

size_t C_TdAccountWatcher::uPendingNotices() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_oNotices.uPending();
}

// Does its work only for screen index 0. Each locked block ends before the check functions are
// called, because they take m_lock themselves.
void C_TdAccountWatcher::vNoticeRoutine(int iScreenIndex) {
    if (iScreenIndex != 0) return;
    const uint32_t dwNow = m_tHooks.fnNow ? m_tHooks.fnNow() : 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_vList.empty()) {
            // Without accounts nothing is noticed; the channel's messages
            // are dropped so that its queue does not grow all day.
            if (g_tConfig.bIpxDeal) iCheckChannelReportsLocked(false);
            return;
        }
        if (!bTdTimerDue(dwNow, m_dwNextCheck)) return;
    }
    const int iNew = g_tConfig.bIpxDeal ? iCheckChannelReports() : iCheckFileReports();
    std::string sText;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Only a check that finds nothing restarts the interval. After a find the deadline stays
        // in the past, so a burst of reports is followed pass by pass until it ends.
        if (iNew == 0) {
            m_dwLastCheck = dwNow;
            m_dwNextCheck = dwNow + kTdNoticeIntervalMs;
            return;
        }
        // The timer stays: the next pass checks again.
        sText = m_oNotices.sTakeNotices();
    }
    iBugOut(0, "[TdAccountWatcher] %d new trade reports of watched accounts: notice shown", iNew);
    // Called without the lock, so other threads can use the list while the notice is shown.
    if (!sText.empty() && m_tHooks.fnShowNotice) m_tHooks.fnShowNotice(sText, kTdNoticeShowMs);
}

}  // namespace N_TradeReport
