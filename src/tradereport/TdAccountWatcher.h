#pragma once
// The active-report accounts: the list of accounts whose new trade reports
// are noticed on the first screen and recorded by the receiver, with their
// set, the report listener on "成交回報警示", the pending notices and the
// notice timer. One watcher lives from the start to the stop of the trade
// reports (TradeReportSystem.h).
//
// Lock: m_lock guards the list, the set, the notices and the timer; the
// notice routine takes it on screen 0's thread, the account list screen on
// the thread of the screen that shows it. The receiver gets its own copy of
// the set (vSetWatchedAccounts, under the receiver's lock), handed over
// outside m_lock.
#include "foundation/Channel.h"
#include "tradereport/TdDatagram.h"
#include "tradereport/TdPasswordStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace N_TradeReport {

constexpr int kTdAccountLength = 8;
constexpr uint32_t kTdNoticeIntervalMs = 9900;
constexpr int kTdNoticeShowMs = 1000;
constexpr int kTdNoticeLines = 10;

// The key a prompt's account or password field takes ('A'-'Z', '0'-'9');
// account texts and their padding are TdDatagram.h's.
bool bIsTdAccountKey(int iKey);
// "DEALDATA\<account>.DAT", empty for a text that is no account.
std::string sTdDealDataPath(const std::string& sAccount);
// The account's DEALDATA file: false when it does not exist.
bool bTdDealDataSize(const std::string& sAccount, uint32_t& dwSize);
// A 32-bit timer: due at or past the deadline, or when the deadline lies
// above 0xEFFFFFFF and now below 0x10000000 (the tick count wrapped).
bool bTdTimerDue(uint32_t dwNow, uint32_t dwDeadline);

struct T_WatchedAccount {
    std::string sAccount;
    uint32_t dwSize = 0;  // the DEALDATA file's size at the last look
    uint32_t dwSpare = 0;
};

struct T_TdNotice {
    std::string sAccount;  // at most 8 characters
    std::string sName;     // the commodity name, at most 8 bytes
};

// The notices waiting to be shown.
class C_TdNoticeBox {
public:
    void vAdd(const std::string& sAccount, const std::string& sName);
    size_t uPending() const { return m_vNotices.size(); }
    // One line "帳號:%8s\n" per notice, the newest first, at most ten.
    std::string sNoticeText() const;
    // Takes the text of the pending notices and empties the list (also the
    // notices beyond ten); empty when none was pending.
    std::string sTakeNotices();

private:
    std::vector<T_TdNotice> m_vNotices;
};

// What the watcher needs of the program; tests give their own.
struct T_TdWatcherHooks {
    // Hands the receiver a copy of the set (with "IPX_DEAL" on).
    std::function<void(const std::map<std::string, uint16_t>&)> fnHandToReceiver;
    std::function<uint32_t()> fnNow;
    // Shows a notice text for the given milliseconds (a timed message box).
    std::function<void(const std::string&, int)> fnShowNotice;
};

class C_TdAccountWatcher {
public:
    // Empty list, the timer at now, ACCOUNT.SAV loaded when "AUTO_READ_DEAL"
    // is on, the password store opened, the listener opened last.
    explicit C_TdAccountWatcher(T_TdWatcherHooks tHooks);
    ~C_TdAccountWatcher();
    C_TdAccountWatcher(const C_TdAccountWatcher&) = delete;
    C_TdAccountWatcher& operator=(const C_TdAccountWatcher&) = delete;

    // Reads ACCOUNT.SAV into a new list; each entry starts at its DEALDATA
    // file's size (0 without one). A file that cannot be read keeps the
    // list and the set as they were and hands nothing to the receiver; so
    // does a damaged one (kept aside as ACCOUNT.SAV.bad), except at start
    // (bAtStart), where nothing is held yet: then the accounts of it that
    // read whole are watched, and saved again at the end. False unless the
    // file read whole.
    bool bLoadAccounts(bool bAtStart = false);
    // Once for each damaged ACCOUNT.SAV kept aside: "ACCOUNT.SAV 讀取不完整,
    // 原檔存成 ACCOUNT.SAV.bad", for the screen that lists the accounts to
    // say; "" when there is none or it was said.
    std::string sTakeDamagedMessage();
    bool bSaveWatchedAccounts();

    enum E_AddResult { kAccountAdded, kAccountListed, kAccountRefused, kAccountInvalid };
    // Appends an account (padded to 8) after the store accepted its password.
    E_AddResult eAddWatchedAccount(const std::string& sAccount, const std::string& sPassword);
    bool bDeleteWatchedAccountAt(int iIndex);
    void vRemoveWatchedAccount(const std::string& sAccount);
    // Not yet in the list (first 8 characters compared).
    bool bIsNewAccount(const std::string& sAccount);
    std::string sWatchedAccountAt(int iIndex);
    int iAccountCount();
    bool bInSet(const std::string& sAccount);

    // A screen that opens: the next check is 9900 ms from now.
    void vPostponeNoticeCheck();
    // One pass of a screen loop on screen iScreenIndex.
    void vNoticeRoutine(int iScreenIndex);
    // The counts of new reports; the notices are added to the box.
    int iCheckChannelReports();
    int iCheckFileReports();
    size_t uPendingNotices();

    bool bPasswordStoreOpen() const { return m_bStoreOpen; }
    C_TdPasswordStore& rPasswordStore() { return m_oStore; }

private:
    void vHandSetToReceiver();
    int iCheckChannelReportsLocked(bool bKeep);

    T_TdWatcherHooks m_tHooks;
    std::mutex m_lock;
    N_System::N_Channel::C_Channel m_oListener;
    std::map<std::string, uint16_t> m_mSet;
    std::vector<T_WatchedAccount> m_vList;
    C_TdNoticeBox m_oNotices;
    uint32_t m_dwNextCheck = 0;
    uint32_t m_dwLastCheck = 0;
    C_TdPasswordStore m_oStore;
    bool m_bStoreOpen = false;
    std::string m_sDamagedCopy;          // the copy of a damaged ACCOUNT.SAV not said yet
    std::set<std::string> m_setSaid;     // the copies said
};

}  // namespace N_TradeReport
