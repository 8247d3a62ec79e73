#pragma once
// The road of an alarm hit to the user: the kernel thread adds a message,
// which is sent on the mailbox "N_Alarm::C_AlarmMessage" and kept pending;
// the first screen's routine shows up to six queued messages in one popup
// with the last one's sound, and once a minute writes the pending messages
// to the day's SQLite log "UserAlam\LOG\YYYYMMDD.AM" in one transaction.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class C_DataSetTableBody;
class C_SQLiteDb;
struct sqlite3;

namespace N_System::N_Channel {
class C_Channel;
}

namespace N_Alarm {

// Set while the old alarm-stock setup screen is open on the first screen:
// the message routine then leaves every message queued.
extern std::atomic<bool> g_bAlarmStockScreenOpen;

inline constexpr const char* kszAlarmMessageChannel = "N_Alarm::C_AlarmMessage";

struct T_AlarmMessage {
    std::string sConditionText;
    std::string sAlarmMsg;
    std::string sSound;
    std::string sName;
    std::string sCode;
    std::string sGroupName;
    std::string sDisplayText;
    std::string sTime;
};

// An empty text sets no filter.
struct T_AlarmMessageQuery {
    std::string sStartTime;
    std::string sEndTime;
    std::vector<std::string> vCodes;
    std::string sName;
    std::string sGroupName;
    std::string sConditionText;
};

// The mailbox message: a mark byte, then the display text and the sound,
// each behind its 32-bit little-endian length.
std::string sEncodeAlarmMailbox(const std::string& sDisplay, const std::string& sSound);
// Reads either that form or the older text "display,.sound" with its NUL
// (the sound starts at the first ",." and runs to the NUL). False when the
// bytes carry no sound that begins with ".".
bool bDecodeAlarmMailbox(const unsigned char* p, int iLength, std::string& sDisplay, std::string& sSound);

// Shows one popup text for a number of milliseconds (or until closed).
class I_AlarmPopup {
public:
    virtual ~I_AlarmPopup() = default;
    virtual void vShowPopup(const std::string& sText, int32_t iDisplayMs) = 0;
};

// Plays a wave file (native path) asynchronously; false when it could not.
using T_AlarmSoundPlayer = std::function<bool(const std::string& sNativePath)>;

class C_AlarmMessage {
public:
    C_AlarmMessage();
    ~C_AlarmMessage();
    C_AlarmMessage(const C_AlarmMessage&) = delete;
    C_AlarmMessage& operator=(const C_AlarmMessage&) = delete;

    // The alarm folder in program form (".\UserAlam\" when null); opens
    // the day file of the local date in its "LOG\" folder and deletes every
    // other "*.AM" there.
    bool bOpenDayFile(const char* pszAlarmFolder);
    // Kernel thread: stamps the time, builds the display text, sends the
    // mailbox message and keeps the record pending.
    void vAddMessage(const T_AlarmMessage& tRecord);
    // First screen's thread.
    void vRoutine();
    // The number of records written, or -1 (pending kept).
    int iFlushToLog();
    bool bBeginTransaction();
    bool bCommitTransaction();
    bool bInsertMessage(const std::string& sTime, const std::string& sCode, const std::string& sGroup,
                        const std::string& sConditionText, const std::string& sDisplay, const std::string& sName);
    // Adds the six string columns to the table and a row per match.
    bool bQueryMessages(const T_AlarmMessageQuery& tQuery, C_DataSetTableBody& rOut);

    int32_t iMessageTimer() const { return m_iMessageTimer.load(); }
    void vSetMessageTimer(int32_t i) { m_iMessageTimer.store(i); }
    bool bIsLogOpen();
    size_t uPendingCount();
    const std::string& sDayFilePath() const { return m_sDayFile; }
    // The open log's connection (tests reach SQLite's hooks through it).
    sqlite3* pLogHandle();

    // Null: popups are not shown (the benchmark).
    void vSetPopup(I_AlarmPopup* pPopup) { m_pPopup = pPopup; }
    // By default the beeper's device plays the file, asynchronously.
    void vSetSoundPlayer(T_AlarmSoundPlayer fn) { m_fnSound = std::move(fn); }

private:
    bool bOpenDayFileLocked(const std::string& sFolder, const std::string& sName);
    bool bOpenDatabaseLocked(const std::string& sPath, bool& bDamaged);
    void vDeleteOtherDayFiles(const std::string& sFolder, const std::string& sName);
    void vPlaySound(const std::string& sSound);

    std::vector<T_AlarmMessage> m_vPending;
    std::string m_sLogFolder;
    std::string m_sDayFile;
    std::recursive_mutex m_lock;
    std::atomic<int32_t> m_iMessageTimer{1500};
    // Set while a popup is up: its event loop runs the background routine,
    // which must not open a second popup inside the first.
    std::atomic<bool> m_bShowing{false};
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pMailbox;
    std::unique_ptr<C_SQLiteDb> m_pDb;
    bool m_bOpen = false;
    uint32_t m_dwLastWrite = 0;
    uint32_t m_dwNextWrite = 0;
    I_AlarmPopup* m_pPopup = nullptr;
    T_AlarmSoundPlayer m_fnSound;
};

}  // namespace N_Alarm
